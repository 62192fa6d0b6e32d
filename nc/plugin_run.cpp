// The simulation plug-in run; see plugin_run.h. The plug-in gets copies of the grid's
// extent, origin, pitch and node counts, so a plug-in that writes other sizes cannot make
// the run read or write past the grid's layers; it cuts the layers in place. A set-up
// that the plug-in refuses leaves the run idle again. While another run is paused the
// command does nothing: it would take over that run's held block and open source.
#include "nc/plugin_run.h"

#include <climits>
#include <cstdint>

#include "definitions/batch_request.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_table.h"
#include "definitions/settings_records.h"
#include "definitions/tool_table.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/instance_sync.h"
#include "nc/interpreter_reset.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/move_generator.h"
#include "nc/move_processing.h"
#include "nc/nc_source.h"
#include "nc/plugin_run_moves.h"
#include "nc/run_end.h"
#include "nc/run_messages.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/tool_change.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

PluginRun plugin_run;

namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "line tags are handed over as int");

constexpr int G_CODE_G92 = 92;

const SimulatorEntries& entries() {
    return plugin_table.simulator_entries[plugin_move_state.simulator];
}

bool is_arc(int type) {
    return type == MOVE_CW_ARC || type == MOVE_CCW_ARC;
}

// The error code of a negative answer; one that has no code (INT_MIN) reports nothing.
int failure_code_of(int ok) {
    return ok == INT_MIN ? 0 : -ok;
}

// Refused set-up: the run is idle again.
void leave_idle() {
    run_state.run_mode = RUN_MODE_IDLE;
    run_shell::set_default_cursor();
}

// PARAMETER, PATHTYPE, GETWORK and START; false when the plug-in refused.
bool plugin_setup() {
    const SimulatorEntries& e = entries();
    PluginPathOptions& o = plugin_move_state.options;
    int ok = 1;
    if (e.parameter) e.parameter(&ok);
    if (ok == 0) return false;
    o = PluginPathOptions{};
    if (e.path_type) e.path_type(&o.whole_arcs, &o.other_axis_arcs, &o.helical_arcs);
    run_shell::end_view_spin();
    backup_model();
    run_shell::set_wait_cursor();
    HeightGrid& g = height_grid;
    double box[3] = {g.max_x, g.max_y, g.top_z};
    double origin[3] = {g.x0, g.y0, g.bottom_z};
    double pitch = g.pitch;
    int nx = g.nx, ny = g.ny;
    int* tags = grid_config.line_layer_enabled ? reinterpret_cast<int*>(g.line_tags) : nullptr;
    ok = 1;
    e.get_work(box, origin, &pitch, &nx, &ny, g.heights, g.attributes, tags, &ok);
    if (ok == 0) return false;
    ok = 1;
    if (e.start) e.start(&ok);
    if (ok == 0) {
        if (e.end) e.end();
        return false;
    }
    return true;
}

// One move of the loop: what is passed over, the tool change, the move to the plug-in.
// Returns the plug-in's status (1 for a move it did not see).
int process_plugin_move() {
    NcModalState& m = nc_modal_state;
    CurrentMove& mv = current_move;
    if (!m.started || m.skip) return 1;
    if (m.tool_to_change != 0) {
        process_tool_change(0);
        if (m.tool_to_change == 0) export_tool_to_plugin();
    }
    if (m.g_code == G_CODE_G92 || (is_arc(mv.type) && mv.length == 0.0)) return 1;
    transform_current_move();
    if (!batch_mode) run_shell::pump_messages();
    for (int a = 0; a < 3; ++a) machine_position.program_position[a] = mv.transformed_end[a];
    if (define_settings.path_result) run_shell::draw_move_path(PATH_PENS_CUT);
    if (mv.type > MOVE_CCW_ARC && mv.type != MOVE_NURBS) return 1;
    if (mv.type != MOVE_NURBS && cut_move_length() < controller_definition.rounding_tolerance)
        return 1;
    return hand_move_to_plugin();
}

// The loop until the program's end, an NC error or the plug-in's end; the last status.
int run_plugin_loop() {
    if (!batch_mode) run_shell::begin_pane_drawing();
    int ok = 1;
    while (nc_modal_state.end_state != END_STATE_ENDED) {
        next_move();
        if (nc_modal_state.error_code) break;
        ok = process_plugin_move();
        if (ok <= 0) break;
    }
    return ok;
}

bool grid_was_cut() {
    const HeightGrid& g = height_grid;
    for (int k = 1; k < g.cells; ++k) {
        if (g.heights[k] != g.heights[0]) return true;
    }
    return false;
}

void show_tool(bool failed) {
    if (batch_mode || !define_settings.tool_display) return;
    if (failed) {
        run_shell::draw_tool(machine_position.program_position);
    } else {
        run_shell::redraw_tool(machine_position.program_position);
    }
}

void show_panes(bool failed) {
    run_shell::draw_nc_panel(nc_pane_line(), nc_source.block_text.c_str());
    if (batch_mode) return;
    run_shell::draw_stop_mode_panels();
    run_shell::show_position_panes(0);
    show_tool(failed);
}

// After a failure the tool's record and position go back to the run's start.
void settle_position(bool failed) {
    EngagementStats& s = engagement_stats;
    MachinePosition& p = machine_position;
    if (!failed) {
        s.tool_number = -1;
        return;
    }
    s.tool_number = tool_table.current_tool_number;
    for (int a = 0; a < 3; ++a) s.tool_position[a] = p.program_position[a];
    s.min_distance = s.max_distance = 0.0;
    s.min_z_difference = s.max_z_difference = 0.0;
    for (int a = 0; a < 3; ++a) {
        p.program_position[a] = run_state.start_position[a];
        p.work_offset[a] = run_state.start_work_offset[a];
    }
}

void report_outcome(platform::WindowId window, int ok) {
    RunState& r = run_state;
    r.stop_reason = 0;
    r.run_mode = RUN_MODE_IDLE;
    NcModalState& m = nc_modal_state;
    if (!m.started && !m.error_code) m.error_code = NC_ERROR_NO_START_CODE;
    if (m.error_code) {
        r.cutting_state = CUTTING_NONE;
        run_shell::repaint_tool_panel(TOOL_PANEL_PLAIN);
        run_shell::play_sound(RUN_SOUND_SYSTEM_HAND);
        r.stop_reason = 100 + m.error_code;
        report_nc_error(window, r.run_log_active, nc_source.nc_path, r.stop_reason);
    } else if (ok < 0) {
        r.stop_reason = plugin_run.failure_code;
        report_nc_error(window, r.run_log_active, nc_source.nc_path, r.stop_reason);
    }
}

void end_plugin_run(platform::WindowId window, int ok) {
    const SimulatorEntries& e = entries();
    PluginRun& p = plugin_run;
    if (e.end) e.end();
    close_nc_source();
    if (grid_was_cut()) height_grid.state = MODEL_STATE_CUT;
    p.ended_by_plugin = ok <= 0 ? 1 : 0;
    p.failure_code = ok < 0 ? failure_code_of(ok) : 0;
    const bool failed = ok < 0 || nc_modal_state.error_code;
    run_shell::draw_nc_panel(nc_pane_line(), nc_source.block_text.c_str());
    if (!batch_mode) run_shell::draw_stop_mode_panels();
    settle_position(failed);
    if (!batch_mode) {
        run_shell::show_position_panes(0);
        show_tool(failed);
        run_shell::draw_axis_triad();
    }
    report_outcome(window, ok);
    const bool failure = ok < 0 || nc_modal_state.error_code != 0;  // now with error 3
    show_panes(failure);
    if (!batch_mode) {
        run_shell::end_pane_drawing();
        run_shell::project_grid_nodes();
        run_shell::mark_picture_stale();
        platform::invalidate_rect(window, nullptr);
        platform::update_window(window);
    }
    run_shell::set_default_cursor();
    if (batch_request.exit_code_mode && failure) machining_run.exit_code_request = 1;
}

}  // namespace

void reset_plugin_run() {
    plugin_run = PluginRun{};
}

int run_simulation_plugin(platform::WindowId window, int command) {
    const int index = command - PLUGIN_RUN_FIRST_COMMAND;
    const HeightGrid& g = height_grid;
    if (index < 0 || index >= PLUGIN_MAX_MODULES || index >= plugin_table.simulator_count) return 0;
    if (!g.allocated || g.state == MODEL_STATE_NONE || !plugin_table.simulator_modules[index])
        return 0;
    const SimulatorEntries& e = plugin_table.simulator_entries[index];
    if (!e.get_work || !e.cut_work || run_state.run_mode != RUN_MODE_IDLE) return 0;
    reset_plugin_run();
    reset_plugin_move_state();
    plugin_move_state.simulator = index;
    machining_run.exit_code_request = 0;
    open_driver_run_log();
    run_state.run_mode = RUN_MODE_RESULT;
    if (!plugin_setup()) {
        leave_idle();
        return 0;
    }
    plugin_run.started = 1;
    export_tool_to_plugin();
    reset_interpreter();
    if (grid_config.share_mode) run_state.refresh_counter = 0;
    if (settings.sync.sync_mode == SYNC_MODE_SYNC) sync_clear_block();
    open_nc_source();
    end_plugin_run(window, run_plugin_loop());
    return 0;
}
