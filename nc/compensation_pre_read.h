// The PRE READ form of the cutter compensation: its steps, which the entry point
// compensation_pre_read_move runs in order.
#pragma once

// The first move in the plane after G41/G42 is held back (state 2) and its block queued;
// the call leaves no move. Returns 1.
int hold_first_move_pre_read();

// Hands out what is ready: a released deferred move, a corner segment, or the move that
// ends the held sequence. Returns 0 when nothing is ready.
int hand_out_ready_pre_read();

// Reads one block while a move is held: a block without in-plane motion is held back and
// the call leaves no move (compensation_block_pending); a move in the plane finishes the
// held one and hands it out.
void read_block_pre_read();
