// End processing of a machining run; see run_end.h. The outcome is reported before the
// run mode is cleared, so a result-display run that the user started reports it too, and
// a run that ended early asks for the exit code -1 when the command line asked for exit
// codes (a check, the stop key or an NC error: a broken program is never a success).
#include "nc/run_end.h"

#include <string>

#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "nc/alarm_log.h"
#include "nc/current_move.h"
#include "nc/instance_sync.h"
#include "nc/interference_log.h"
#include "nc/limit_log.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/nurbs_curve.h"
#include "nc/optimised_nc.h"
#include "nc/plugin_tool_loaders.h"
#include "nc/reader_plugin.h"
#include "nc/run_messages.h"
#include "nc/run_pending_links.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "nc/tool_check_log.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/stamp_result.h"

namespace {

constexpr int BOTTOM_FILTER_YES = 2;

// Both ways of ending a run call this, and either resource may never have been set up, hence the
// test before each release.
void release_run_resources() {
    if (cut_worker_pool.running) stop_cut_workers();
    if (nurbs_curve.allocated) free_nurbs_buffers();
}

int spindle_stopped() {
    return current_move.spindle == 0 ? 1 : 0;
}

// The optimised program and the cut data (OPT-NC OPEN, CUT-DATA 2 or 4) in the editor.
void open_opt_nc_results() {
    // The array has two places, so opt_nc_outputs_to_open must not return more than 2.
    std::string paths[2];
    const int n = opt_nc_outputs_to_open(paths);
    for (int i = 0; i < n; ++i) run_pending::open_in_editor(paths[i]);
}

// Steps 12 to 16: the logs and outputs of the run.
void close_run_logs() {
    const RunState& r = run_state;
    // Uses the stop flag and reason that end_run_and_report left behind, so it must run after that
    // function and before end_machining_run clears stopped. The line also has to be written before
    // its file is closed below.
    write_tool_check_line(r.stopped, r.stop_reason);
    if (tool_check_log.file) close_tool_check_log();
    if (check_modes.optimise) {
        close_opt_nc_outputs();
        // The outputs are closed first, so the editor is given finished files. With a run log
        // active no editor is opened.
        if (!r.run_log_active) open_opt_nc_results();
    }
    close_limit_log();
    close_alarm_log();
    close_interference_log();
    if (settings.sync.sync_mode == SYNC_MODE_MAPFILE && !check_modes.optimise) sync_record_ended();
}

// Step 6: where the tool is left.
void restore_position() {
    RunState& r = run_state;
    MachinePosition& p = machine_position;
    // True for every run that did not simply finish, and for run modes above RUN_MODE_RESULT in
    // any case; the tool then goes back to where the run started.
    const bool back = r.cutting_state == CUTTING_INTERFERENCE || r.stopped ||
                      r.run_mode > RUN_MODE_RESULT || nc_modal_state.error_code;
    // An optimising run with a tool number set also returns to its start. This test must precede
    // the block below, which resets that number to -1.
    if (back || (engagement_stats.tool_number >= 0 && check_modes.optimise)) {
        // The place where the run stopped has to be saved before the loop below overwrites the
        // program position with the start position.
        if (r.stopped) {
            for (int a = 0; a < 3; ++a) r.stop_position[a] = p.program_position[a];
        }
        for (int a = 0; a < 3; ++a) {
            p.program_position[a] = r.start_position[a];
            p.work_offset[a] = r.start_work_offset[a];
        }
    }
    if (!back && engagement_stats.tool_number >= 0) {
        engagement_stats.tool_number = -1;
        run_shell::repaint_tool_panel(TOOL_PANEL_PLAIN);
    }
}

// Step 7: the panes and the tool at the program position.
void draw_final_tool(bool troubled) {
    // Drawing uses the program position as restore_position left it, so it has to be called after
    // that function. A batch run skips all of it.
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

// Step 9: the outcome of a run that interfered or has an NC error, reported in modes 1, 2
// (and 4, 5 for an NC error); mode 3 reports after its repaint.
void report_run_trouble(platform::WindowId window, int (*stop_reason_of)()) {
    RunState& r = run_state;
    // Cleared before stop_reason_of is called, so a callback cannot learn of the interference from
    // cutting_state. run_stop_reason works from the contact flags in stamp_result instead.
    r.cutting_state = CUTTING_NONE;
    run_shell::repaint_tool_panel(TOOL_PANEL_PLAIN);
    run_shell::play_sound(RUN_SOUND_SYSTEM_HAND);
    r.stop_reason = stop_reason_of();
    // Reasons above 100 are NC errors, formed as 100 plus the error code: code 7 arrives as 107.
    // Contact, spindle and rapid reasons lie between 1 and 10.
    const bool nc_error = r.stop_reason > 100;
    if (r.run_mode < RUN_MODE_RESULT || (r.run_mode > RUN_MODE_RESULT && nc_error))
        report_nc_error(window, r.run_log_active, nc_source.nc_path, r.stop_reason);
}

// Step 11: run mode 3 repaints in full, then reports.
void show_run_result(platform::WindowId window) {
    RunState& r = run_state;
    if (!batch_mode) {
        run_shell::project_grid_nodes();
        run_shell::mark_picture_stale();
        // The mode is reset before the window is updated, so painting done during the update
        // already finds the run idle. A batch run skips this block and has its mode cleared by
        // end_machining_run.
        r.run_mode = RUN_MODE_IDLE;
        platform::invalidate_rect(window, nullptr);
        platform::update_window(window);
        if (define_settings.tool_display && r.overload)
            run_shell::draw_tool(engagement_stats.tool_position);
    }
    // Also reached in batch mode and after a run without trouble; the reason is then still the 0
    // set by end_run_and_report.
    report_nc_error(window, r.run_log_active, nc_source.nc_path, r.stop_reason);
}

}  // namespace

void close_nc_source() {
    // The flag decides which source is closed, so it must still describe the reader that opened
    // the program when this is called.
    if (reader_registers.active) {
        close_reader_plugin_source();
    } else {
        close_nc_main_file();
    }
    clear_subprogram_stack();
}

// Needs stopped and stop_reason as the run left them, so end_machining_run calls it before
// clearing stopped. The exit code request is only ever set here; a run that finished normally
// leaves an earlier request standing.
void record_outcome() {
    MachiningRun& m = machining_run;
    const RunState& r = run_state;
    m.ended = 1;
    m.outcome_stopped = r.stopped;
    m.outcome_reason = r.stop_reason;
    const bool early = r.stopped || m.aborted_by_check || nc_modal_state.error_code;
    if (batch_request.exit_code_mode && early) m.exit_code_request = 1;
}

// The order of the tests is the order of priority, and the first match is returned. With
// arbor_check at 3 and both shank and holder in contact the answer is 5, not 2. A contact whose
// check has another setting is passed over.
int run_stop_reason() {
    const StampResult& s = stamp_result;
    const CheckModes& c = check_modes;
    const bool removed = s.material_removed != 0;
    // Speed limits count only while material is being removed with a turning spindle; a stopped
    // spindle is left to reason 9.
    const bool limits = removed && c.spindle_limits_given && !spindle_stopped();
    const double speed = nc_modal_state.spindle_speed;
    if (s.shank_contact && c.arbor_check == 3) return 5;
    if (s.beyond_holder_contact && c.arbor_check == 3) return 8;
    if (s.holder_contact && c.arbor_check == 3) return 2;
    if (s.length_contact && c.length_check == 2) return 3;
    if (s.tip_contact && c.tip_check == 2) return 4;
    if (c.spindle_check == 1 && spindle_stopped() && removed) return 9;
    // The limits themselves are allowed: with a range of 500 to 8000, a speed of 8000 passes and
    // 8001 gives 10.
    if (c.spindle_check > 0 && limits && (speed < c.spindle_min || speed > c.spindle_max))
        return 10;
    if (nc_modal_state.error_code) return 100 + nc_modal_state.error_code;
    // From here on the function also makes a sound, so it should be called once per ended run and
    // not as a plain query.
    run_shell::play_sound(RUN_SOUND_CHIME);
    if (current_move.type == MOVE_RAPID && c.rapid_check == 1) return 1;
    return run_state.overload ? 7 : 6;
}

void end_run_and_report(int (*stop_reason_of)()) {
    RunState& r = run_state;
    const platform::WindowId window = machining_run.window;
    if (settings.sync.sync_mode == SYNC_MODE_SYNC) sync_mark_ended();
    r.paused = 0;
    nc_modal_state.g_code = 0;
    close_nc_source();
    release_run_resources();
    if (r.run_mode < RUN_MODE_RESULT)
        run_shell::draw_nc_panel(nc_pane_line(), nc_source.block_text.c_str());
    if (!batch_mode) run_shell::draw_stop_mode_panels();
    // Taken before the steps below change what it depends on. A missing start code is turned into
    // an error only after the tool is drawn, so it is reported without influencing the drawing.
    const bool troubled =
        r.cutting_state == CUTTING_INTERFERENCE || r.stopped || nc_modal_state.error_code;
    restore_position();
    draw_final_tool(troubled);
    // A run that was merely stopped, without interference or NC error, keeps this 0 as its reason.
    r.stop_reason = 0;
    // A program that never started counts as an NC error, unless another error is already
    // recorded. Setting the code before the next test sends it through report_run_trouble, and
    // record_outcome later treats the run as ended early.
    if (!nc_modal_state.started && !nc_modal_state.error_code)
        nc_modal_state.error_code = NC_ERROR_NO_START_CODE;
    if (r.cutting_state == CUTTING_INTERFERENCE || nc_modal_state.error_code) {
        report_run_trouble(window, stop_reason_of);
    } else if (r.run_mode < RUN_MODE_RESULT && !r.stopped) {
        run_shell::stop_sounds();
        run_shell::play_sound(RUN_SOUND_TOOL_CHANGE);
    }
    if (define_settings.progress_bar) run_shell::close_progress_box();
    r.cutting_state = CUTTING_NONE;
    // The run mode must survive until here, because the reporting above and this test depend on
    // it.
    if (r.run_mode == RUN_MODE_RESULT) show_run_result(window);
}

void end_machining_run() {
    RunState& r = run_state;
    // The grid is clamped before the end processing, so the repaint of a result run is made from
    // the clamped heights.
    if (settings.dmf.bottom_filter == BOTTOM_FILTER_YES) clamp_grid_to_bottom();
    end_run_and_report(run_stop_reason);
    close_run_logs();
    record_outcome();
    run_shell::set_default_cursor();
    r.run_mode = RUN_MODE_IDLE;
    // Cleared last, since both the logs and the recorded outcome read it.
    r.stopped = 0;
}

void abandon_paused_run() {
    RunState& r = run_state;
    // Only a paused run that is still active and has no wait pending can be abandoned; in any
    // other state the call changes nothing.
    if (!r.paused || r.run_mode == RUN_MODE_IDLE || r.wait_pending) return;
    close_alarm_log();
    close_interference_log();
    // In this mode only the end request is sent. The source, the worker threads, the paused flag
    // and the run mode stay as they are, and no outcome is recorded here.
    if (settings.sync.sync_mode == SYNC_MODE_SYNC) {
        sync_request_end();
        return;
    }
    run_shell::stop_sounds();
    run_shell::end_view_spin();
    run_shell::kill_run_watch();
    close_nc_source();
    release_run_resources();
    if (define_settings.progress_bar) run_shell::close_progress_box();
    run_shell::editor_goto_line(1);
    r.paused = 0;
    run_shell::update_title();
    run_shell::enable_menus();
    run_shell::draw_nc_panel(nc_pane_line(), nc_source.block_text.c_str());
    run_shell::draw_stop_mode_panels();
    // The arguments stand for stopped and reason 0, given directly because this path does not go
    // through end_run_and_report. The line must be written before the log is closed.
    write_tool_check_line(1, 0);
    if (tool_check_log.file) close_tool_check_log();
    close_limit_log();
    // The outcome is filled in by hand instead of through record_outcome, which would copy
    // run_state.stopped, a flag this path never sets. An abandoned run always counts as ended
    // early, so the exit code mode alone decides the request.
    MachiningRun& m = machining_run;
    if (batch_request.exit_code_mode) m.exit_code_request = 1;
    m.ended = 1;
    m.outcome_stopped = 1;
    m.outcome_reason = 0;
    r.run_mode = RUN_MODE_IDLE;
    check_modes.fast_run = 0;
    compute_tool_clearance();  // a paused fast run's clearance depended on its flag
}
