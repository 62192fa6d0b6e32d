// The fast-run command: set-up, the loop head with its pause requests and stop modes, the
// pause and the resumption; each move goes to fast_run_moves.cpp and every end to
// fast_run_end.cpp. The loop head is the normal run's, except that the stop key is tested
// there only in run mode 3 (in run mode 2 only after each sweep or stamp) and that no
// step depends on the optimise flag, which a fast run never sets. As in the normal run,
// a stop block in batch mode is executed instead of pausing unless a wait will resume it.
#include "nc/fast_run.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "definitions/batch_request.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "nc/alarm_log.h"
#include "nc/cutter_compensation.h"
#include "nc/fast_run_end.h"
#include "nc/fast_run_moves.h"
#include "nc/interference_log.h"
#include "nc/interpreter_reset.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/move_generator.h"
#include "nc/nc_source.h"
#include "nc/reader_plugin.h"
#include "nc/run_pending_links.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/stop_modes.h"
#include "nc/subprogram_stack.h"
#include "platform/shell/keys.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/height_grid.h"

namespace {

constexpr unsigned PAUSE_BLINK_MS = 500;
constexpr unsigned PAUSE_WAIT_FILE_MS = 100;
constexpr unsigned PAUSE_RUN_RECORD_MS = 0;
constexpr int TAB_REFRESH_SLEEP_MS = 100;

// What one pass of the loop leads to.
constexpr int LOOP_NEXT = 0;
constexpr int LOOP_PAUSE = 1;
constexpr int LOOP_END = 2;
constexpr int LOOP_READ_AGAIN = 3;  // no block was read; the next pass reads again

int sync_mode() {
    return settings.sync.sync_mode;
}

int main_window_in_front() {
    return platform::get_foreground_window() == machining_run.window ? 1 : 0;
}

int nc_pane_line() {
    return subprogram_stack.depth == 0 ? nc_source.main_line : current_subprogram_level().line;
}

void show_nc_pane() {
    if (run_state.run_mode < RUN_MODE_RESULT)
        run_shell::draw_nc_panel(nc_pane_line(), nc_source.block_text.c_str());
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

void clear_run_flags() {
    RunState& r = run_state;
    r.stopped = 0;
    r.stop_reason = 0;
    r.pause_request = 0;
    r.wait_pending = 0;
    r.pure_axis_move = 0;
    r.overload = 0;
    r.cutting_state = CUTTING_MATERIAL;
    MachiningRun& m = machining_run;
    m.measured_point_cut = 0;
    m.aborted_by_check = 0;
    m.exit_code_request = 0;
    m.pool_bands = 0;
    reset_fast_run();
}

void fresh_setup(int mode) {
    RunState& r = run_state;
    r.shift_at_start = platform::key_is_down(platform::VK_SHIFT);
    run_shell::end_view_spin();
    open_driver_run_log();
    check_modes.optimise = 0;
    clear_run_flags();
    compute_tool_clearance();
    if (define_settings.progress_bar) run_shell::open_progress_box("加工状況", "Cutting");
    backup_model();
    r.run_mode = mode;
    reset_interpreter();
    forget_interference_log();
    forget_alarm_log();
    r.refresh_interval = grid_config.share_mode ? settings.dmf.sync_display : 0;
    if (grid_config.share_mode) r.refresh_counter = 0;
    if (sync_mode() == SYNC_MODE_SYNC) run_pending::sync_clear_block();
    if (reader_registers.active) {
        run_pending::open_reader_plugin_source();
    } else {
        open_nc_main_file();
    }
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
    const RunStopOptions& w = run_stop_options;
    for (int k = 0; k < w.wait_count && k < MAX_WAIT_ENTRIES; ++k) {
        if (w.wait_m_codes[k] != nc_modal_state.m_code) continue;
        if (std::FILE* f = std::fopen(w.wait_file_names[k].c_str(), "wb")) std::fclose(f);
        run_state.wait_pending = 1;
        run_state.wait_index = k;
        return true;
    }
    return false;
}

// The pause requests of the loop head, the first that applies.
void request_pauses() {
    RunState& r = run_state;
    MachiningRun& m = machining_run;
    const bool attended = !r.run_log_active;
    if (main_window_in_front() && platform::key_is_down(define_settings.hold_key) &&
        !batch_mode && attended && sync_mode() == SYNC_MODE_NONE) {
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

// The synchronisation step of the loop head; false when the run ends.
bool synchronise() {
    RunState& r = run_state;
    if (sync_mode() == SYNC_MODE_SYNC) {
        const int meeting = run_pending::sync_rendezvous();
        if (meeting == 3) r.pause_request = 1;
        if (meeting == 4) {
            r.stopped = 1;
            return false;
        }
    } else if (sync_mode() == SYNC_MODE_MAPFILE) {
        run_pending::sync_write_run_record();
        r.wait_pending = 1;
        r.pause_request = 1;
    }
    return true;
}

// The next move, or a pause before the next block.
int next_move_or_pause() {
    RunState& r = run_state;
    const bool go_on = r.pause_request == 0 &&
                       (run_stop_options.stop_mode == STOP_MODE_NONE || block_moves_pending());
    if (go_on || (controller_definition.pre_read && compensation_move_pending())) {
        next_move();
        show_nc_pane();
        return LOOP_NEXT;
    }
    if (!read_next_nc_line()) {
        return nc_modal_state.end_state == END_STATE_ENDED || nc_modal_state.error_code
                   ? LOOP_END
                   : LOOP_READ_AGAIN;
    }
    r.paused = 1;
    const int stop = stop_at_current_block();
    if (stop && (!batch_mode || r.wait_pending)) return LOOP_PAUSE;
    next_move();
    show_nc_pane();
    return LOOP_NEXT;
}

int after_next_move() {
    if (fast_process_move() == FAST_MOVE_END_RUN) return LOOP_END;
    if (nc_modal_state.end_state == END_STATE_ENDED) return LOOP_END;
    return LOOP_NEXT;
}

int loop_iteration() {
    if (run_state.run_mode == RUN_MODE_RESULT && stop_key_ends_run()) return LOOP_END;
    tab_refresh();
    share_mode_refresh();
    request_pauses();
    if (!synchronise()) return LOOP_END;
    const int next = next_move_or_pause();
    if (next == LOOP_READ_AGAIN) return LOOP_NEXT;
    if (next != LOOP_NEXT) return next;
    return after_next_move();
}

int resumed_iteration(int mode) {
    run_state.run_mode = mode;
    if (sync_mode() == SYNC_MODE_NONE) run_shell::enable_menus();
    next_move();
    show_nc_pane();
    if (sync_mode() == SYNC_MODE_NONE) run_shell::update_title();
    return after_next_move();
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

int run_loop(int mode) {
    if (run_state.paused && resumed_iteration(mode) == LOOP_END) return LOOP_END;
    for (;;) {
        const int next = loop_iteration();
        if (next != LOOP_NEXT) return next;
    }
}

}  // namespace

int fast_run_mode_of_command(int command) {
    if (command == FAST_COMMAND_SKIP) return RUN_MODE_SKIP;
    if (command == FAST_COMMAND_RESULT) return RUN_MODE_RESULT;
    return 0;
}

int run_fast_machining(platform::WindowId window, int command) {
    const int mode = fast_run_mode_of_command(command);
    const HeightGrid& g = height_grid;
    if (mode == 0 || !g.allocated || g.state == MODEL_STATE_NONE) return 0;
    MachiningRun& m = machining_run;
    m.window = window;
    m.ended = 0;
    check_modes.fast_run = 1;
    hand_grid_to_kernel();
    compute_tool_clearance();
    run_shell::set_wait_cursor();
    if (run_state.paused) {
        run_shell::editor_goto_line(nc_pane_line());
    } else {
        fresh_setup(mode);
    }
    m.command = command;
    start_loop();
    if (nc_modal_state.end_state == END_STATE_ENDED) {
        end_fast_run();
        return 0;
    }
    if (run_loop(mode) == LOOP_PAUSE) {
        pause_run();
        return 0;
    }
    end_fast_run();
    return 0;
}
