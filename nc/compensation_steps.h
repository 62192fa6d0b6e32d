// What the cutter compensation does with a block read while it holds a move, shared by
// the form inside next_move and the PRE READ form (pre_read picks the state numbers and
// the lookahead bookkeeping). Each step hands out exactly one move.
#pragma once

// The held move is finished by what read_held_block found (COMP_READ_MOVE, _END,
// _CANCEL, _SHIFT or _PASS); line and queue_line are the block's lines.
void finish_held_move(int outcome, bool pre_read, int line, int queue_line);

// Hands out the move that ends the held sequence (the G40 move, the last move at the end
// of the program, or a move that is not offset).
void hand_out_final_move(bool pre_read);

// After a hand-out: with PRE READ the lookahead queue and the editor follow the block of
// the move (queue_line), and the compensation ends once its last moves are out; the end
// state stays 1 while moves are still to come, else 2.
void after_hand_out(bool pre_read, int queue_line);
