// The G52 rule for the moves a G52 block queues (canned-cycle points, moves the cutter
// compensation holds or defers): they are cut in the work offset before the block until
// the last one, which is taken into the new system so that the machine path stays
// continuous.
#pragma once

// Does nothing (shift 0) unless the block being handed out is a G52 block. Otherwise the
// work offset becomes offset_before_g52, or for the last move (last set) offset_after_g52
// with the CurrentMove's end and transformed end (the next move's start) shifted by the
// difference of the two; shift (mm, per axis) gets that difference (0 before the last
// move), for the caller to add to the points it sets.
void apply_local_shift_rule(bool last, double shift[3]);
