// The move generator: each call leaves exactly one move in the CurrentMove. Whatever a
// block expands into (rapid sub-steps, the compensation's deferred moves, canned-cycle
// points, the second phase of a reference return) is queued in module state and handed
// out by the following calls before the next block is read.
#pragma once

// Leaves the next move in the CurrentMove, or no move (motion 0) when a block produced
// none. The caller checks error_code and end_state after each call.
void next_move();
