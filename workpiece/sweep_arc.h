// Arcs of the whole-move sweep. An arc in the grid's plan plane (constant tip height)
// sweeps the annulus of half-width Rs about its path from the start to the end angle and
// the disc around its end; an arc in a vertical plane (BALL tools only) sweeps the ball
// along the arc, each line of nodes parallel to the plane lowered to the envelope of the
// ball's sections. Nothing behind the start point is visited.
#pragma once

#include "workpiece/sweep_frame.h"

// An arc as the sweep reads it, in grid coordinates.
struct SweepArc {
    int clockwise = 0;    // 1 when the arc turns clockwise seen in its own plane's sense
    double radius = 0.0;  // mm, positive
    double angle = 0.0;   // radians, swept angle
    double start_unit[2] = {0.0, 0.0};  // plan arcs: unit vector centre -> start along u, v
};

// Sweeps an arc in the u-v plane (f.s[2] == f.e[2]) about f.c.
void sweep_level_arc(SweepFrame& f, const SweepArc& arc);

// Sweeps an arc in the vertical plane of constant grid coordinate normal_axis (0 u, 1 v)
// with the ball of f.corner_radius. box_low_h and box_high_h are the arc's extent along
// the plane's horizontal axis, box_low_w its lowest tip height, over 1 when the arc runs
// over its centre, -1 under it, 0 when its horizontal extent is not spanned by its end
// points. Returns SWEEP_DONE, or SWEEP_REFUSED (nothing cut) for an arc with over 0 that
// comes within reach of the grid.
int sweep_upright_arc(SweepFrame& f, const SweepArc& arc, int normal_axis, double box_low_h,
                      double box_high_h, double box_low_w, int over);
