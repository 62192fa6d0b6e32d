// End processing of the fast run; see fast_run_end.h. Up to its logs it is the normal
// run's end (end_run_and_report) with the fast run's outcome codes: the outcome is
// reported before the run mode is cleared, and a run that ended early (stop key, check,
// NC error) asks for the exit code -1 when the command line asked for exit codes.
#include "nc/fast_run_end.h"

#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "nc/alarm_log.h"
#include "nc/current_move.h"
#include "nc/instance_sync.h"
#include "nc/interference_log.h"
#include "nc/modal_state.h"
#include "nc/run_end.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "workpiece/check_modes.h"
#include "workpiece/stamp_result.h"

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
    end_run_and_report(fast_stop_reason);
    close_alarm_log();
    close_interference_log();
    run_shell::set_default_cursor();
    if (settings.sync.sync_mode == SYNC_MODE_MAPFILE) sync_record_ended();
    record_outcome();
    r.run_mode = RUN_MODE_IDLE;
    r.stopped = 0;
    check_modes.fast_run = 0;
    compute_tool_clearance();
}
