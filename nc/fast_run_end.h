// The end of a fast run. It is the normal run's end without what the fast run never opens
// or does (bottom clamp, cutting workers, tool-check line, optimised outputs, LimitLog)
// and with an outcome that does not ask the check modes which contacts abort. Afterwards
// run_mode, stopped and the fast-run flag are 0 and the tool's clearance is that of a
// normal run again.
#pragma once

// The outcome code of a fast run that interfered or has an NC error (the first that
// applies): 5 shank, 8 beyond-holder, 2 holder, 3 effective-length, 4 tip contact, 9 the
// spindle stopped while cutting (spindle check 1), 10 spindle speed outside its limits,
// 100 + the NC error, else 1 when the last move is rapid, 6 otherwise.
int fast_stop_reason();

// End processing of the fast run, with the outcome in machining_run.
void end_fast_run();
