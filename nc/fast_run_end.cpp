// End processing of the fast run; see fast_run_end.h. As in the normal run, the outcome is
// reported before the run mode is cleared, and a run that ended early (stop key, check,
// NC error) asks for the exit code -1 when the command line asked for exit codes.
#include "nc/fast_run_end.h"

#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "nc/alarm_log.h"
#include "nc/current_move.h"
#include "nc/interference_log.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/nurbs_curve.h"
#include "nc/reader_plugin.h"
#include "nc/run_messages.h"
#include "nc/run_pending_links.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/machine_position.h"
#include "workpiece/stamp_result.h"

namespace {

int nc_pane_line() {
    return subprogram_stack.depth == 0 ? nc_source.main_line : current_subprogram_level().line;
}

void close_nc_source() {
    if (reader_registers.active) {
        run_pending::close_reader_plugin_source();
    } else {
        close_nc_main_file();
    }
    clear_subprogram_stack();
}

// Where the tool is left: back at the run's start after an interference, a stop or an
// NC error (the stopped position kept); otherwise an over-load record is cleared.
void restore_position(bool troubled) {
    RunState& r = run_state;
    MachinePosition& p = machine_position;
    if (troubled) {
        if (r.stopped) {
            for (int a = 0; a < 3; ++a) r.stop_position[a] = p.program_position[a];
        }
        for (int a = 0; a < 3; ++a) {
            p.program_position[a] = r.start_position[a];
            p.work_offset[a] = r.start_work_offset[a];
        }
    } else if (engagement_stats.tool_number >= 0) {
        engagement_stats.tool_number = -1;
        run_shell::repaint_tool_panel(TOOL_PANEL_PLAIN);
    }
}

void draw_final_tool(bool troubled) {
    if (batch_mode) return;
    const double* position = machine_position.program_position;
    run_shell::show_position_panes(0);
    if (define_settings.tool_display) {
        if (troubled) {
            run_shell::draw_tool(position);
        } else {
            run_shell::redraw_tool(position);
        }
    }
    run_shell::draw_axis_triad();
    run_shell::end_pane_drawing();
}

void report_trouble(platform::WindowId window) {
    RunState& r = run_state;
    r.cutting_state = CUTTING_NONE;
    run_shell::repaint_tool_panel(TOOL_PANEL_PLAIN);
    run_shell::play_sound(RUN_SOUND_SYSTEM_HAND);
    r.stop_reason = fast_stop_reason();
    if (r.run_mode < RUN_MODE_RESULT)
        report_nc_error(window, r.run_log_active, nc_source.nc_path, r.stop_reason);
}

// Run mode 3: one full repaint, then the outcome.
void show_result(platform::WindowId window) {
    RunState& r = run_state;
    if (!batch_mode) {
        run_shell::project_grid_nodes();
        run_shell::mark_picture_stale();
        r.run_mode = RUN_MODE_IDLE;
        platform::invalidate_rect(window, nullptr);
        platform::update_window(window);
    }
    report_nc_error(window, r.run_log_active, nc_source.nc_path, r.stop_reason);
}

void record_outcome() {
    MachiningRun& m = machining_run;
    const RunState& r = run_state;
    m.ended = 1;
    m.outcome_stopped = r.stopped;
    m.outcome_reason = r.stop_reason;
    const bool early = r.stopped || m.aborted_by_check || nc_modal_state.error_code;
    if (batch_request.exit_code_mode && early) m.exit_code_request = 1;
}

}  // namespace

int fast_stop_reason() {
    const StampResult& s = stamp_result;
    const CheckModes& c = check_modes;
    const bool removed = s.material_removed != 0;
    const bool stopped_spindle = current_move.spindle == 0;
    const double speed = nc_modal_state.spindle_speed;
    if (s.shank_contact) return 5;
    if (s.beyond_holder_contact) return 8;
    if (s.holder_contact) return 2;
    if (s.length_contact) return 3;
    if (s.tip_contact) return 4;
    if (c.spindle_check == 1 && stopped_spindle && removed) return 9;
    if (c.spindle_check > 0 && removed && c.spindle_limits_given && !stopped_spindle &&
        (speed < c.spindle_min || speed > c.spindle_max)) {
        return 10;
    }
    if (nc_modal_state.error_code) return 100 + nc_modal_state.error_code;
    run_shell::play_sound(RUN_SOUND_CHIME);
    return current_move.type == MOVE_RAPID ? 1 : 6;
}

void end_fast_run() {
    RunState& r = run_state;
    const platform::WindowId window = machining_run.window;
    if (settings.sync.sync_mode == SYNC_MODE_SYNC) run_pending::sync_mark_ended();
    r.paused = 0;
    nc_modal_state.g_code = 0;
    close_nc_source();
    if (nurbs_curve.allocated) free_nurbs_buffers();
    if (r.run_mode < RUN_MODE_RESULT)
        run_shell::draw_nc_panel(nc_pane_line(), nc_source.block_text.c_str());
    if (!batch_mode) run_shell::draw_stop_mode_panels();
    const bool troubled = r.cutting_state == CUTTING_INTERFERENCE || r.stopped ||
                          nc_modal_state.error_code;
    restore_position(troubled);
    draw_final_tool(troubled);
    r.stop_reason = 0;
    if (!nc_modal_state.started && !nc_modal_state.error_code)
        nc_modal_state.error_code = NC_ERROR_NO_START_CODE;
    if (r.cutting_state == CUTTING_INTERFERENCE || nc_modal_state.error_code) {
        report_trouble(window);
    } else if (r.run_mode < RUN_MODE_RESULT && !r.stopped) {
        run_shell::stop_sounds();
        run_shell::play_sound(RUN_SOUND_TOOL_CHANGE);
    }
    if (define_settings.progress_bar) run_shell::close_progress_box();
    r.cutting_state = CUTTING_NONE;
    if (r.run_mode == RUN_MODE_RESULT) show_result(window);
    close_alarm_log();
    close_interference_log();
    run_shell::set_default_cursor();
    if (settings.sync.sync_mode == SYNC_MODE_MAPFILE) run_pending::sync_record_ended();
    record_outcome();
    r.run_mode = RUN_MODE_IDLE;
    r.stopped = 0;
    check_modes.fast_run = 0;
    compute_tool_clearance();
}
