// The fast run: the handler of commands 32881 (fast skip machining, run mode 2) and 32882
// (fast machining with result display, run mode 3). It shares the normal run's RunState,
// loop, pauses and stop modes, but cuts each move it can with one whole-move sweep
// (fast_run_moves.h) and ends without the normal run's tool-check, limit and optimised
// outputs (fast_run_end.h). check_modes.fast_run is 1 from its start to its end, so a
// paused fast run is resumed by its own command (32879 + run mode).
#pragma once

#include "platform/shell/shell_types.h"

constexpr int FAST_COMMAND_SKIP = 32881;    // run mode 2
constexpr int FAST_COMMAND_RESULT = 32882;  // run mode 3 (F7)
constexpr int FAST_COMMAND_BASE = 32879;    // the command of run mode m is this + m

// The run mode of a fast-run command: 2 or 3; 0 for any other id.
int fast_run_mode_of_command(int command);

// The fast-run command (inside WM_COMMAND): a fresh fast run, or the resumption of a
// paused one. Does nothing without a workpiece or for another command id. Returns 0 in
// every case (end, pause, refusal).
int run_fast_machining(platform::WindowId window, int command);
