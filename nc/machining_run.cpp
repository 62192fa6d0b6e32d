// The run command: fresh set-up, the loop head with its pause requests and stop modes, the
// pause, and the resumption. What happens to each move is move_processing.cpp; the end of
// the run is run_end.cpp. The loop is shared with the fast run, which passes its own move
// processing and end (RunLoopVariant). In batch mode nobody can press G, so a stop block is
// executed instead of pausing unless a wait (a wait file, a synchronisation partner) will
// resume it.
#include "nc/machining_run.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "definitions/batch_request.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/alarm_log.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/current_move.h"
#include "nc/cutter_compensation.h"
#include "nc/instance_sync.h"
#include "nc/interference_log.h"
#include "nc/interpreter_reset.h"
#include "nc/limit_log.h"
#include "nc/modal_state.h"
#include "nc/move_generator.h"
#include "nc/move_processing.h"
#include "nc/nc_source.h"
#include "nc/optimised_nc.h"
#include "nc/plugin_tool_loaders.h"
#include "nc/reader_plugin.h"
#include "nc/run_end.h"
#include "nc/run_messages.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/stop_modes.h"
#include "nc/subprogram_scan.h"
#include "nc/subprogram_stack.h"
#include "nc/tool_check_log.h"
#include "nc/wait_files.h"
#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/height_grid.h"
#include "workpiece/tool_stamp.h"

MachiningRun machining_run;

namespace {

struct RunCommandRow {
    int command;
    int run_mode;
    int optimise;  // 1 for the optimised NC output
    int backup;    // 1 when the run backs the model up (it cuts)
    const char* caption_jp;
    const char* caption_en;
};

const RunCommandRow RUN_COMMANDS[] = {
    {RUN_COMMAND_REAL, RUN_MODE_REAL, 0, 1, "加工中", "Cutting"},
    {RUN_COMMAND_SKIP, RUN_MODE_SKIP, 0, 1, "加工中", "Cutting"},
    {RUN_COMMAND_RESULT, RUN_MODE_RESULT, 0, 1, "加工中", "Cutting"},
    {RUN_COMMAND_TIP_PATH, RUN_MODE_TIP_PATH, 0, 0, "指令点パス表示", "Drawing Path"},
    {RUN_COMMAND_COMMAND_PATH, RUN_MODE_COMMAND_PATH, 0, 0, "工具先端パス表示", "Drawing Path"},
    {RUN_COMMAND_OPTIMIZE, RUN_MODE_RESULT, 1, 1, "最適化中", "Optimizing"},
};

constexpr unsigned PAUSE_BLINK_MS = 500;
constexpr unsigned PAUSE_WAIT_FILE_MS = 100;
constexpr unsigned PAUSE_RUN_RECORD_MS = 0;
constexpr int TAB_REFRESH_SLEEP_MS = 100;

// What one pass of the loop leads to.
constexpr int LOOP_NEXT = 0;
constexpr int LOOP_PAUSE = 1;
constexpr int LOOP_END = 2;
constexpr int LOOP_READ_AGAIN = 3;  // no block was read; the next pass reads again

const RunCommandRow* find_row(int command) {
    for (const RunCommandRow& row : RUN_COMMANDS) {
        if (row.command == command) return &row;
    }
    return nullptr;
}

int sync_mode() {
    return settings.sync.sync_mode;
}

int main_window_in_front() {
    return platform::get_foreground_window() == machining_run.window ? 1 : 0;
}

void show_nc_pane() {
    if (run_state.run_mode < RUN_MODE_RESULT)
        run_shell::draw_nc_panel(nc_pane_line(), nc_source.block_text.c_str());
}

// Starts the pool with the configured bands; when threads cannot be started the pool
// shrinks to the largest band count that starts, and the user is told.
void start_cutting_pool() {
    const int wanted = define_settings.cut_thread_count;
    int started = 0;
    for (int bands = wanted; bands >= 1 && !started; --bands) {
        if (start_cut_workers(bands)) started = bands;
    }
    machining_run.pool_bands = started;
    if (started == wanted) return;
    char en[128];
    char jp[160];
    std::snprintf(en, sizeof en, "Only %d of %d cutting threads could be started.", started,
                  wanted);
    std::snprintf(jp, sizeof jp, "切削スレッドは%d本中%d本しか起動できませんでした", wanted,
                  started);
    report_message(machining_run.window, run_state.run_log_active, nc_source.nc_path, en, jp);
}

// Steps 3 and 4 of the set-up; false when the optimisation dialog was cancelled.
bool set_run_kind(const RunCommandRow& row) {
    RunState& r = run_state;
    check_modes.optimise = 0;
    r.overload = 0;
    compute_tool_clearance();
    r.cutting_state = CUTTING_MATERIAL;
    if (row.optimise) {
        if (!batch_mode && !run_shell::optimise_dialog()) return false;
        run_shell::set_wait_cursor();
    }
    if (define_settings.progress_bar) run_shell::open_progress_box(row.caption_jp, row.caption_en);
    if (row.backup) backup_model();
    r.run_mode = row.run_mode;
    if (row.optimise) {
        r.opt_header_pending = 1;
        check_modes.optimise = 1;
        compute_tool_clearance();
    }
    return true;
}

// The fresh set-up; false when the command ends without a run.
bool fresh_setup(const RunCommandRow& row) {
    RunState& r = run_state;
    begin_fresh_run();
    if (!set_run_kind(row)) return false;
    clear_run_flags();
    if (r.run_mode < RUN_MODE_TIP_PATH && tool_check_computes()) open_tool_check_log();
    build_subprogram_index();
    reset_interpreter();
    forget_interference_log();
    forget_alarm_log();
    if (define_settings.cut_thread_count > 0) start_cutting_pool();
    share_and_sync_setup();
    if (check_modes.optimise) open_opt_nc_outputs();
    forget_limit_log();
    open_limit_log(tool_table.current_tool_number);
    open_nc_source();
    return true;
}

void start_loop() {
    if (!batch_mode && sync_mode() == SYNC_MODE_NONE) {
        platform::set_foreground_window(machining_run.window);
        platform::set_focus(machining_run.window);
    }
    if (!batch_mode) run_shell::begin_pane_drawing();
    for (double& v : run_state.step_increments) v = 0.0;
}

// Tab held: the status column, the view, the command bar and the tool panel in full.
void tab_refresh() {
    if (batch_mode || !main_window_in_front() || !platform::key_is_down(platform::VK_TAB)) return;
    const auto pause = std::chrono::milliseconds(TAB_REFRESH_SLEEP_MS);
    run_shell::draw_status_panels();
    std::this_thread::sleep_for(pause);
    run_shell::project_grid_nodes();
    std::this_thread::sleep_for(pause);
    run_shell::repaint_view();
    std::this_thread::sleep_for(pause);
    run_shell::repaint_command_bar();
    std::this_thread::sleep_for(pause);
    run_shell::repaint_tool_panel(TOOL_PANEL_PLAIN);
    std::this_thread::sleep_for(pause);
}

void share_mode_refresh() {
    RunState& r = run_state;
    if (r.refresh_interval <= 0 || r.run_mode >= RUN_MODE_RESULT) return;
    if (++r.refresh_counter < r.refresh_interval) return;
    r.refresh_counter = 0;
    run_shell::project_grid_nodes();
    run_shell::repaint_view();
}

// A WAIT M-CODE of the block just executed: its wait file is created and the run waits.
bool wait_at_m_code() {
    const int k = wait_entry_of_m_code(nc_modal_state.m_code);
    if (k < 0) return false;
    create_wait_file(k);
    run_state.wait_pending = 1;
    run_state.wait_index = k;
    return true;
}

// The pause requests of the loop head, the first that applies.
void request_pauses() {
    RunState& r = run_state;
    MachiningRun& m = machining_run;
    const bool attended = !check_modes.optimise && !r.run_log_active;
    if (main_window_in_front() && platform::key_is_down(define_settings.hold_key) && !batch_mode &&
        !r.run_log_active && sync_mode() == SYNC_MODE_NONE) {
        r.pause_request = 1;
    } else if (attended && controller_definition.radius_offset_stop && consume_alarm_pause()) {
        m.measured_point_cut = 0;
        r.pause_request = 1;
    } else if (attended && r.interference_pause && consume_interference_pause()) {
        m.measured_point_cut = 0;
        r.pause_request = 1;
    } else if (m.measured_point_cut) {
        m.measured_point_cut = 0;
        r.pause_request = 1;
    } else if (run_stop_options.wait_count > 0 && attended && wait_at_m_code()) {
        r.pause_request = 1;
    }
}

// Step 4 of the loop head; false when the run ends.
bool synchronise() {
    RunState& r = run_state;
    if (sync_mode() == SYNC_MODE_SYNC) {
        const int meeting = sync_rendezvous();
        if (meeting == 3) r.pause_request = 1;
        if (meeting == 4) {
            r.stopped = 1;
            return false;
        }
    } else if (sync_mode() == SYNC_MODE_MAPFILE && !check_modes.optimise) {
        sync_write_run_record();
        r.wait_pending = 1;
        r.pause_request = 1;
    }
    return true;
}

// A stop block pauses the run; in batch mode only while a wait will resume it.
bool pause_taken(int stop) {
    if (!stop) return false;
    return !batch_mode || run_state.wait_pending;
}

// Step 5 of the loop head: the next move, or a pause before the next block.
int next_move_or_pause() {
    RunState& r = run_state;
    const bool optimise = check_modes.optimise != 0;
    const bool go_on = r.pause_request == 0 &&
                       (run_stop_options.stop_mode == STOP_MODE_NONE || block_moves_pending());
    if (go_on || optimise || (controller_definition.pre_read && compensation_move_pending())) {
        next_move();
        show_nc_pane();
        return LOOP_NEXT;
    }
    if (!read_next_nc_line()) {
        // A sub-program file ended (the next read goes on in its caller) or the program did.
        return nc_modal_state.end_state == END_STATE_ENDED || nc_modal_state.error_code
                   ? LOOP_END
                   : LOOP_READ_AGAIN;
    }
    r.paused = 1;
    if (pause_taken(stop_at_current_block())) return LOOP_PAUSE;
    next_move();
    show_nc_pane();
    return LOOP_NEXT;
}

// The moves of one block are processed; LOOP_END when the run is over.
int after_next_move(const RunLoopVariant& v) {
    if (v.process_move() == MOVE_END_RUN) return LOOP_END;
    if (nc_modal_state.end_state == END_STATE_ENDED) return LOOP_END;
    return LOOP_NEXT;
}

int loop_iteration(const RunLoopVariant& v) {
    RunState& r = run_state;
    if (v.stop_key_at_head && stop_key_ends_run()) return LOOP_END;
    if (r.run_mode < RUN_MODE_TIP_PATH) {
        tab_refresh();
        share_mode_refresh();
        request_pauses();
    }
    if (!synchronise()) return LOOP_END;
    const int next = next_move_or_pause();
    if (next == LOOP_READ_AGAIN) return LOOP_NEXT;
    if (next != LOOP_NEXT) return next;
    return after_next_move(v);
}

int resumed_iteration(const RunLoopVariant& v, int run_mode) {
    run_state.run_mode = run_mode;
    if (sync_mode() == SYNC_MODE_NONE) run_shell::enable_menus();
    next_move();
    show_nc_pane();
    if (sync_mode() == SYNC_MODE_NONE) run_shell::update_title();
    return after_next_move(v);
}

void pause_run() {
    RunState& r = run_state;
    run_shell::draw_nc_panel(nc_pane_line(), nc_source.block_text.c_str());
    if (sync_mode() != SYNC_MODE_MAPFILE) {
        run_shell::disable_menus();
        run_shell::project_grid_nodes();
        run_shell::mark_picture_stale();
        platform::invalidate_rect(machining_run.window, nullptr);
        platform::update_window(machining_run.window);
        run_shell::set_default_cursor();
    }
    if (r.cutting_state != CUTTING_NONE && define_settings.sound && r.run_mode < RUN_MODE_RESULT) {
        run_shell::stop_sounds();
        if (r.cutting_state == CUTTING_AIR) run_shell::play_sound(RUN_SOUND_AIR_ONCE);
        r.cutting_state = CUTTING_NONE;
    }
    unsigned interval = PAUSE_BLINK_MS;
    if (r.wait_pending)
        interval = sync_mode() == SYNC_MODE_MAPFILE ? PAUSE_RUN_RECORD_MS : PAUSE_WAIT_FILE_MS;
    run_shell::arm_run_watch(interval);
    if (!batch_mode) run_shell::end_pane_drawing();
}

int run_loop(const RunLoopVariant& v, int run_mode) {
    if (run_state.paused && resumed_iteration(v, run_mode) == LOOP_END) return LOOP_END;
    for (;;) {
        const int next = loop_iteration(v);
        if (next != LOOP_NEXT) return next;
    }
}

// The normal run: its move processing and end; the stop key is tested at every block head.
const RunLoopVariant NORMAL_RUN = {process_move, end_machining_run, 1};

}  // namespace

void reset_machining_run() {
    machining_run = MachiningRun{};
}

int run_mode_of_command(int command) {
    const RunCommandRow* row = find_row(command);
    return row ? row->run_mode : 0;
}

int block_moves_pending() {
    const CompensationState& c = compensation_state;
    return rapid_steps.index < rapid_steps.count || cycle_points_pending() ||
                   c.deferred_index < c.deferred_count || compensation_move_pending() ||
                   nc_modal_state.ref_phase == 1 || nc_modal_state.end_state == END_STATE_ENDING
               ? 1
               : 0;
}

int stop_key_ends_run() {
    const bool closing = run_shell::stop_requested() != 0;
    if (!closing && (!platform::key_is_down(define_settings.stop_key) ||
                     sync_mode() != SYNC_MODE_NONE || !main_window_in_front())) {
        return 0;
    }
    run_shell::stop_sounds();
    run_state.stopped = 1;
    if (batch_request.exit_code_mode) machining_run.exit_code_request = 1;
    return 1;
}

void focus_main_window() {
    if (!batch_mode) platform::set_focus(machining_run.window);
}

int nc_pane_line() {
    return subprogram_stack.depth == 0 ? nc_source.main_line : current_subprogram_level().line;
}

void open_driver_run_log() {
    RunState& r = run_state;
    const int requested = batch_request.run_mode;
    r.run_log_active = 0;
    if (requested >= 5 && requested <= 7) {
        open_run_log();
        write_run_log_line(nc_source.nc_path);
        r.run_log_active = 1;
    }
    batch_request.run_mode = -1;
}

void begin_fresh_run() {
    run_state.shift_at_start = platform::key_is_down(platform::VK_SHIFT);
    run_shell::end_view_spin();
    open_driver_run_log();
}

void clear_run_flags() {
    RunState& r = run_state;
    r.stopped = 0;
    r.stop_reason = 0;
    r.pause_request = 0;
    r.wait_pending = 0;
    r.pure_axis_move = 0;
    MachiningRun& m = machining_run;
    m.measured_point_cut = 0;
    m.aborted_by_check = 0;
    m.exit_code_request = 0;
    m.pool_bands = 0;
    run_messages.overload_cut_kind = -1;
}

void share_and_sync_setup() {
    RunState& r = run_state;
    r.refresh_interval = grid_config.share_mode ? settings.dmf.sync_display : 0;
    if (grid_config.share_mode) r.refresh_counter = 0;
    if (sync_mode() == SYNC_MODE_SYNC) sync_clear_block();
}

void open_nc_source() {
    if (reader_registers.active) {
        load_reader_plugin_tool_data();
    } else {
        open_nc_main_file();
    }
}

void drive_run_loop(const RunLoopVariant& variant, int run_mode) {
    start_loop();
    if (nc_modal_state.end_state == END_STATE_ENDED) {
        variant.end_run();
        return;
    }
    if (run_loop(variant, run_mode) == LOOP_PAUSE) {
        pause_run();
        return;
    }
    variant.end_run();
}

int run_machining(platform::WindowId window, int command) {
    const RunCommandRow* row = find_row(command);
    const HeightGrid& g = height_grid;
    if (!row || !g.allocated || g.state == MODEL_STATE_NONE) return 0;
    MachiningRun& m = machining_run;
    m.window = window;
    m.ended = 0;
    run_shell::set_wait_cursor();
    set_cut_grid(g.heights, g.attributes, grid_config.line_layer_enabled ? g.line_tags : nullptr,
                 g.nx, g.ny, g.nx_1, g.ny_1, g.cell_area);
    if (run_state.paused) {
        run_shell::editor_goto_line(nc_pane_line());
    } else if (!fresh_setup(*row)) {
        run_shell::set_default_cursor();
        return 0;
    }
    m.command = command;
    drive_run_loop(NORMAL_RUN, row->run_mode);
    return 0;
}
