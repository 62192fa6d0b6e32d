// The PRE READ form of the cutter compensation: next_move_compensated (declared with the
// other entry points) and the start of a held sequence.
#pragma once

// The first move in the plane after G41/G42 is held back (state 2) and its block queued;
// the call leaves no move. Returns 1.
int hold_first_move_pre_read();
