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
// at once, its logs are closed and its tool-check line marks the stop; a paused fast run
// also leaves the fast-run flag 0 and the tool's clearance that of a normal run. In
// synchronisation mode 1 only the end is requested (the run ends at its next meeting).
void abandon_paused_run();

// Pieces of the end shared by the fast run and the simulation plug-in run.

// Closes the NC source (the reader plug-in's CLOSE or the NC file) and empties the
// sub-program stack.
void close_nc_source();

// Steps 2 to 11 of the end, shared with the fast run: the synchronisation block marked
// ended, the pause cleared, the NC source, the cutting pool and the NURBS buffers closed,
// the NC and stop-mode panes, the tool left at the run's start after an interference, a
// stop, an NC error or a path display (its stopped position kept), the outcome (the stop
// reason from stop_reason_of for a run that interfered or has an NC error, 3 for a
// program without its start code) reported with its sound, the progress box closed and
// run mode 3's full repaint. The logs, outputs and run mode are the caller's.
void end_run_and_report(int (*stop_reason_of)());

// The outcome into machining_run (ended, stopped, stop reason) and the exit-code request
// of a run that ended early when the command line asked for exit codes.
void record_outcome();
