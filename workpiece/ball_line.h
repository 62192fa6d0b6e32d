// The ball line of the sweep, row by row: the ball of corner radius rb moving along a
// straight segment whose height changes. Each row of the swept capsule is cut in two
// passes. The first, in float, keeps only the columns whose node lies above a proven
// lower bound of the swept surface (and within the cutting radius of the segment); it
// errs only toward keeping a node. The second evaluates the exact surface in double for
// the kept columns and offers it to the node. The passes come in two forms, portable and
// AVX2 (sweep_lanes.h); the double pass makes the same IEEE operations on every node in
// both, so both cut the same nodes to the same heights bit for bit.
#pragma once

#include <cstdint>

#include "workpiece/sweep_frame.h"

// The ball of a ball line: ball centre path from c0 (start) along (du, dv, dw), with the
// quotients every node needs worked out once per move.
struct BallSegment {
    double c0[3];
    double d[3];
    double plan_sq;      // du² + dv²
    double len_sq;       // plan_sq + dw²
    double inv_plan_sq;  // 1 / plan_sq (0 without plan motion)
    double inv_len_sq;   // 1 / len_sq
    double root_scale;   // sqrt(len_sq x plan_sq)
    double rb_sq;        // the ball's radius squared
    double floor_z;      // the lower tip height of the two ends
    // The lower bound of the surface over a node at plan distance rho from the segment: no
    // ball position comes lower than floor + rb - sqrt(rb² - rho²), and with x = rho²/rb²
    // that rise is rb (x/2 + x²/8 + x³/16 + 5x⁴/128 + ...), a series of positive terms, so
    // its first four terms bound it from below without a square root. A tool that is not
    // one ball has rb = 0: its surface never lies below its tip.
    double rb;         // mm
    double inv_rb_sq;  // 1 / rb², 0 with rb = 0
};

// The ball line of the frame's move.
BallSegment ball_segment(const SweepFrame& f);

// Lowest point of the swept ball above plan offset (au, av) from the start (mm), with the
// squared plan distance to the ball centre that gives it. Returns 0 when the ball does not
// reach the node.
int ball_line_height(const SweepFrame& f, const BallSegment& b, double au, double av, double& z,
                     double& d2);

// Squared plan distance from offset (au, av) to the plan segment of b.
double plan_segment_distance_sq(const BallSegment& b, double au, double av);

// The span low .. high (mm, along u, relative to the start) of the row at offset av (mm)
// from the start that lies within radius (mm) of the plan segment from (0, 0) to (du, dv).
// Returns 0 when the row misses that capsule.
int capsule_row_span(double du, double dv, double radius, double av, double& low, double& high);

// How far the float pass widens the capsule and lowers the bound of the swept surface: far
// beyond float rounding of offsets and heights of a few hundred mm.
constexpr double BALL_MARK_SLACK_SQ = 1e-2;  // mm²
constexpr double BALL_MARK_SLACK = 1e-2;     // mm

// The float pass over columns i0 .. i1 of row j: writes the columns it keeps, in
// increasing order, to columns and returns their count. marks is scratch; both have room
// for i1 - i0 + 1 entries.
int mark_ball_row(const SweepFrame& f, const BallSegment& b, int j, int i0, int i1,
                  std::uint8_t* marks, std::int32_t* columns);

// The double pass: offers the exact surface to the n nodes of row j in columns.
void cut_ball_columns(SweepFrame& f, const BallSegment& b, int j, const std::int32_t* columns,
                      int n);
