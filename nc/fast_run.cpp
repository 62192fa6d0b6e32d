// The fast-run command: its set-up and entry; the loop with its pause requests, stop modes
// and pauses is the normal run's (drive_run_loop), given the fast run's move processing
// (fast_run_moves.cpp) and end (fast_run_end.cpp). The loop head tests the stop key only
// in run mode 3 (in run mode 2 only after each sweep or stamp); no step depends on the
// optimise flag, which a fast run clears at its start and never sets.
#include "nc/fast_run.h"

#include "definitions/define_settings.h"
#include "definitions/tool_selection.h"
#include "nc/alarm_log.h"
#include "nc/fast_run_end.h"
#include "nc/fast_run_moves.h"
#include "nc/interference_log.h"
#include "nc/interpreter_reset.h"
#include "nc/limit_log.h"
#include "nc/machining_run.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "workpiece/check_modes.h"
#include "workpiece/height_grid.h"

namespace {

void fresh_setup(int mode) {
    RunState& r = run_state;
    begin_fresh_run();
    check_modes.optimise = 0;
    clear_run_flags();
    r.overload = 0;
    r.cutting_state = CUTTING_MATERIAL;
    reset_fast_run();
    compute_tool_clearance();
    if (define_settings.progress_bar) run_shell::open_progress_box("加工状況", "Cutting");
    backup_model();
    r.run_mode = mode;
    reset_interpreter();
    forget_interference_log();
    forget_alarm_log();
    forget_limit_log();
    share_and_sync_setup();
    open_nc_source();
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
    const RunLoopVariant fast = {fast_process_move, end_fast_run, mode == RUN_MODE_RESULT};
    drive_run_loop(fast, mode);
    return 0;
}
