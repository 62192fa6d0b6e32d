// Straight moves of the whole-move sweep. A line that keeps its height sweeps a band of
// half-width Rs along the segment and the disc of radius Rs around its end; a line that
// changes height (BALL tools only) sweeps the ball along the segment, each node lowered to
// the lowest point of the moving ball above it. Nothing behind the start point is visited.
#pragma once

#include "workpiece/sweep_frame.h"

// Sweeps a line with f.s[2] == f.e[2] using the profile out to f.r_sweep.
void sweep_level_line(SweepFrame& f);

// Sweeps a line whose tip height changes, with the ball of f.corner_radius centred
// f.corner_height above the tip; only nodes within f.r_cut of the plan segment are visited.
void sweep_ball_line(SweepFrame& f);
