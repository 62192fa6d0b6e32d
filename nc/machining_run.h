// The normal machining run: the handler of the run commands 32774 to 32778 and 32831. It
// interprets the selected NC program move by move and cuts, draws or only traces each move
// (move_processing.h) on the user-interface thread inside the command message. A pause is
// a return with everything kept (RunState, the interpreter's state, the open NC source and
// logs, the parked cutting workers); the same command posted again resumes the run where
// it stopped, and the block held at the pause is executed first. Every end of a run goes
// through end_machining_run (run_end.h), which leaves run_mode 0.
#pragma once

#include "platform/shell/shell_types.h"

// Run commands; the run mode is the command - 32773 (32831 is machining with result
// display and the optimised NC output).
constexpr int RUN_COMMAND_REAL = 32774;
constexpr int RUN_COMMAND_SKIP = 32775;
constexpr int RUN_COMMAND_RESULT = 32776;
constexpr int RUN_COMMAND_TIP_PATH = 32777;
constexpr int RUN_COMMAND_COMMAND_PATH = 32778;
constexpr int RUN_COMMAND_OPTIMIZE = 32831;

// What the run keeps besides RunState, for its own steps and for the shell.
struct MachiningRun {
    platform::WindowId window = 0;  // the main window the run was started from
    int command = 0;                // the command being executed
    int measured_point_cut = 0;     // a stamp cut the measured node: pause at the next block
    int aborted_by_check = 0;       // an abort-mode check (or an over-load) ended the run
    int exit_code_request = 0;      // the program is to end with exit code -1
    int pool_bands = 0;             // bands of the cutting pool in this run, 0 without pool
    int ended = 0;                  // 1 when the last call ended the run (0: paused, refused)
    int outcome_stopped = 0;        // of the last run that ended: stopped early
    int outcome_reason = 0;         // and its stop reason (0, 1..10, 101..109)
};

extern MachiningRun machining_run;

// Back to no run (the run's own record only).
void reset_machining_run();

// The run mode of a run command: 1..5, 3 for 32831; 0 for any other id.
int run_mode_of_command(int command);

// The run command (inside WM_COMMAND): a fresh run, or the resumption of a paused one.
// Does nothing without a workpiece. Returns 0 in every case (end, pause, refusal).
int run_machining(platform::WindowId window, int command);

// 1 when the interpreter still has moves of the current block to deliver (rapid sub-steps,
// canned-cycle points, deferred normal-axis moves, compensation segments, a reference
// return's second phase, the pending end of the program).
int block_moves_pending();

// The stop key ends the run: held, no synchronisation, the main window in front; a close
// of the main window (run_shell::stop_requested) ends it the same way. Sets stopped and,
// in a batch run that asks for exit codes, the exit-code request; returns 1.
int stop_key_ends_run();

// Outside batch mode the main window takes the focus.
void focus_main_window();

// Pieces of the run shared by the fast run and the simulation plug-in run.

// The NC pane's line: the main program's line at depth 0, else the sub-program's counter.
int nc_pane_line();

// A batch run of modes 5 to 7 opens the run log and logs the NC path (run_log_active 1,
// else 0); the batch request's run mode is consumed (-1).
void open_driver_run_log();

// Shift at the start, the view spin ended, the driver's run log: the first steps of every
// fresh machining run.
void begin_fresh_run();

// Run-scoped flags that a previous run may have left: stopped, stop reason, pause and wait
// requests, the pure-axis flag, the measured-point, check-abort and exit-code marks, the
// pool bands and the over-load's cut kind.
void clear_run_flags();

// Share mode: refresh_interval from SYNC DISPLAY and the refresh counter 0; synchronisation
// mode 1: the meeting block zeroed.
void share_and_sync_setup();

// Opens the NC program: through the reader plug-in when one is in use, else the NC file.
void open_nc_source();

// How a run variant differs in the shared loop.
struct RunLoopVariant {
    int (*process_move)() = nullptr;  // after each next_move: MOVE_NEXT or MOVE_END_RUN
    void (*end_run)() = nullptr;      // the variant's end of the run
    int stop_key_at_head = 1;         // 1 when the loop head tests the stop key
};

// The run from the start of its loop (fresh or resumed; run_mode is the mode of the
// command that entered) to a pause, with the run's state kept and timer 5 armed, or to its
// end through variant.end_run. The loop head, its pause requests, stop modes and
// synchronisation are the same for every variant.
void drive_run_loop(const RunLoopVariant& variant, int run_mode);
