// The entry points through which the move generator hands moves to the cutter radius
// compensation. These bodies leave every move uncompensated: switching the compensation
// on returns it to the off state at once, so each block's move is cut as programmed;
// the offset geometry replaces them in place.
#pragma once

// next_move with the controller's PRE READ on: reads, interprets and hands out one move.
void next_move_compensated();

// The move of a block that has just switched the compensation on (state 1). Returns 1
// when it left the move in the CurrentMove, 0 when the block's move is to be taken as
// interpreted (the caller goes on as for an uncompensated block).
int compensation_start_move();

// The move while the compensation runs or after G40 (state 1 or 2 when the next block
// was due; in state 2 no block was read). Returns 1 when it left the move (or no move) in
// the CurrentMove, 0 when the block just read is to be interpreted as uncompensated.
int compensation_next_move();

// Moves the next move snapshot to the previous one (a canned-cycle block is expanded).
void advance_move_snapshots();

// 1 while a move of the current block is still to be handed out (the run asks before it
// reads and stop-tests the next block).
int compensation_move_pending();

// 1 while the block at move_line still holds moves (the run cuts nothing meanwhile).
int compensation_block_pending();
