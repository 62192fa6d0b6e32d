// The end of a machining run and the abandoning of a paused one. Every run that starts
// ends here: the grid is clamped when asked, the NC source, the cutting pool and the NURBS
// buffers are closed, the program position returns to the run's start after an
// interference, a stop, an NC error or a path display, the outcome is reported and the
// logs are closed; afterwards run_mode is 0 and nothing of the run is open.
#pragma once

// The outcome code of a run that interfered or has an NC error (the first that applies):
// 5 shank, 8 beyond-holder, 2 holder contact (arbor check 3), 3 effective length (length
// check 2), 4 tip (tip check 2), 9 spindle stopped, 10 spindle speed out of range, 100 + the
// NC error, else 1 for a rapid move under rapid check 1, 7 after an over-load, 6.
int run_stop_reason();

// End of the run (the run's end processing), with the outcome in machining_run.
void end_machining_run();

// The stop key (or the ESC button) on a paused run without a pending wait: the run ends
// at once, its logs are closed and its tool-check line marks the stop. In synchronisation
// mode 1 only the end is requested (the run ends at its next meeting).
void abandon_paused_run();
