// Stepping a move in batches of stamps over the cutting pool: the stamps' parameters are
// computed in order, the pool cuts a batch at once (stamp_batch.h), and the run then takes
// the stamps in order exactly as if each had just been cut alone: its results, the load,
// the optimiser, the cutting state, the checks. When the run ends after a stamp, the later
// stamps of its batch are undone, so the grid holds what the stamp-by-stamp run leaves.
#pragma once

struct CurrentMove;

// Stamps first..last of the rapid, linear or arc move mv of r stamps with the increments
// inc, in batches, where stamp_batching_allowed holds. next receives the first stamp not
// yet cut: last + 1, or the stamp after one that set paint marks, from which the caller
// goes on one stamp at a time. STEP_END_RUN when the run is to end, else STEP_GO_ON.
int step_stamps_in_batches(const CurrentMove& mv, int first, int last, int r, const double inc[3],
                           int& next);
