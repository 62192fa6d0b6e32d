// The entry points through which the move generator and the run use the cutter radius
// compensation. The compensation holds one move back: it reads on to the next move in the
// working plane, offsets both, resolves the corner between them and only then hands the
// earlier move out. Without PRE READ it runs inside next_move (states 0 to 2); with PRE
// READ compensation_pre_read_move runs at the start of every call (states 0 to 5) and
// keeps the blocks read ahead in the lookahead queue.
#pragma once

// With the controller's PRE READ on, the compensation's share of next_move, asked after
// the per-call registers are cleared: what it holds (deferred moves, corner segments, the
// held or the G40 move) is handed out, or, while a move is held, one block is read. Returns
// 1 when it left the call's move (or no move, for a block it holds back) in the
// CurrentMove; 0 when the move generator's own call is to run (nothing held, or rapid
// sub-steps pending).
int compensation_pre_read_move();

// The move of a block read while the compensation is on but holds no move (state 1, just
// after G41/G42 or after a restart). Returns 1 when it left the move (or, with PRE READ,
// no move) in the CurrentMove; 0 when the block moves only along the normal axis or not
// at all: its move is then cut as interpreted, never offset.
int compensation_start_move();

// The call's move while the compensation is on (state not 0), after the generator's own
// queues: corner segments, the G40 move, or the held move finished by reading on to the
// next move. Returns 1 when it left the move (or no move) in the CurrentMove, 0 when the
// call goes on as without compensation (nothing is held: the next block is read as usual
// and comes back through compensation_start_move).
int compensation_next_move();

// A canned-cycle block was expanded: the move snapshots advance past it.
void compensation_cycle_block();

// Without PRE READ: the next normal-axis move held behind the move handed out before it
// (not marked compensated) becomes the CurrentMove. Returns 0 when none waits.
int compensation_deferred_move();

// 1 while a move of the current block is still to be handed out (the run asks before it
// reads and stop-tests the next block): in states 1 and 2, and with PRE READ while held
// moves, corner segments or deferred moves wait or a G40 sequence is being finished.
int compensation_move_pending();

// With PRE READ: 1 when the last call read a block and held its moves back (it left no
// move; the run and the pre-scan skip it). 0 without PRE READ.
int compensation_block_pending();
