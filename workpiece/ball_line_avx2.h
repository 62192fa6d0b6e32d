// AVX2 forms of the ball line's row passes, with the contracts of mark_ball_row (without
// the scratch, which the lanes do not need) and cut_ball_columns (ball_line.h). Call them
// only where sweep_lanes (sweep_lanes.h) chose SWEEP_LANES_AVX2.
#pragma once

#include <cstdint>

#include "workpiece/sweep_frame.h"

struct BallSegment;

int mark_ball_row_avx2(const SweepFrame& f, const BallSegment& b, int j, int i0, int i1,
                       std::int32_t* columns);

// The exact surfaces of the n nodes of row j in columns (room for n + 3 entries in z and
// d2): z (mm) as ball_line_height gives it for a node within the cutting radius of the
// plan segment that the ball reaches, else +inf; d2 (mm²) the squared plan distance that
// gave it. For a one-ball tool and a segment with plan motion.
void ball_surfaces_avx2(const SweepFrame& f, const BallSegment& b, int j,
                        const std::int32_t* columns, int n, double* z, double* d2);

void cut_ball_columns_avx2(SweepFrame& f, const BallSegment& b, int j, const std::int32_t* columns,
                           int n);
