// The machining-run commands of the main window and the shell's side of a run: the hook
// table through which the run (nc/) reaches the pump, the progress box, the menus, the
// title, timer 5 and the view, the end of a paused run by the stop key, and the wait of the
// batch driver until a run it started has ended.
//   CMD_RUN_REAL, CMD_RUN_SKIP, CMD_RUN_RESULT, CMD_TIP_PATH, CMD_COMMAND_PATH,
//   CMD_RUN_OPTIMIZE -> run_command
#pragma once

#include "platform/shell/shell_types.h"
#include "view/status_panes.h"

struct RunCommandState {
    int run_idle = 1;  // 1 while no run is running or paused (read by wait_for_run_end)
};

extern RunCommandState run_command_state;

void reset_run_commands();

// 32774..32778 and 32831: runs (or resumes) the machining run, then takes over its exit
// code request into the program's exit code. Without a selected program it says so.
void run_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);

// Fills run_shell_hooks with the shell's and the view's functions (and the paint's status
// panes and difference lines) (start-up, after the
// view's resources exist). Entries whose module is not connected yet stay empty.
void install_run_shell_hooks();

// What the status panes read of the shell: the blink phase and the mouse tool.
PaneShellView pane_shell_view();

// The stop key or the ESC button on a paused run: ends it (see abandon_paused_run).
void abandon_run_command(platform::WindowId window);

// After the batch driver sent a run command: keeps the message loop running while the run
// is paused (timer 5, a wait file or the G key resume it) until it has ended. A run that
// can never resume (nothing left that could post its command) is abandoned. Returns 1 when
// the run ended by itself, 0 when it had to be abandoned.
int wait_for_run_end(platform::WindowId window);
