// The ball line's geometry and its portable row passes. The lowest point of the swept
// ball over a node is, in closed form, the lower root of the cylinder around the
// ball-centre segment where its foot lies on the segment, else the ball at the end
// nearer the foot. The float pass is written for the compiler's vectoriser (SSE2 on
// x86-64): no branches, float selects only.
#include "workpiece/ball_line.h"

#include <algorithm>
#include <cmath>

#include "workpiece/sweep_frame.h"

namespace {

// Surface of the ball standing at end `end` (0 start, 1 end) at squared plan distance
// q_sq from its centre: the sphere in closed form for a one-ball tool, else the profile.
double end_ball_z(const SweepFrame& f, const BallSegment& b, int end, double q_sq) {
    const double centre_z = b.c0[2] + end * b.d[2];
    if (f.ball_form) return centre_z - std::sqrt(std::max(b.rb_sq - q_sq, 0.0));
    return sweep_profile_sq(f, centre_z - f.corner_height, q_sq);
}

// Extends low .. high by the chord of the circle of radius r about (cu, cv) on the row at
// av, when the row meets it.
void widen_by_circle(double cu, double cv, double r, double av, int& found, double& low,
                     double& high) {
    const double dv = av - cv;
    const double q = r * r - dv * dv;
    if (q < 0.0) return;
    const double half = std::sqrt(q);
    low = found ? std::min(low, cu - half) : cu - half;
    high = found ? std::max(high, cu + half) : cu + half;
    found = 1;
}

}  // namespace

BallSegment ball_segment(const SweepFrame& f) {
    BallSegment b{};
    for (int k = 0; k < 3; ++k) b.d[k] = f.e[k] - f.s[k];
    b.c0[0] = f.s[0];
    b.c0[1] = f.s[1];
    b.c0[2] = f.s[2] + f.corner_height;
    b.plan_sq = b.d[0] * b.d[0] + b.d[1] * b.d[1];
    b.len_sq = b.plan_sq + b.d[2] * b.d[2];
    b.inv_plan_sq = b.plan_sq > 0.0 ? 1.0 / b.plan_sq : 0.0;
    b.inv_len_sq = b.len_sq > 0.0 ? 1.0 / b.len_sq : 0.0;
    b.root_scale = std::sqrt(b.len_sq * b.plan_sq);
    b.rb_sq = f.corner_radius * f.corner_radius;
    b.floor_z = std::min(f.s[2], f.e[2]);
    if (f.ball_form && b.rb_sq > 0.0) {
        b.rb = f.corner_radius;
        b.inv_rb_sq = 1.0 / b.rb_sq;
    }
    return b;
}

// Along the segment the ball's lowest point over a node is a convex function of the
// ball's position, so where the foot of the cylinder around the centre path lies on the
// segment it is the minimum, and otherwise the end nearer the foot is.
int ball_line_height(const SweepFrame& f, const BallSegment& b, double au, double av, double& z,
                     double& d2) {
    int end = 0;
    if (b.plan_sq > 0.0) {
        const double k = au * b.d[0] + av * b.d[1];
        const double cross = au * b.d[1] - av * b.d[0];
        const double perp_sq = cross * cross * b.inv_plan_sq;
        if (perp_sq > b.rb_sq) return 0;  // neither the cylinder nor an end ball reaches it
        const double root = b.root_scale * std::sqrt(b.rb_sq - perp_sq);
        const double x = (k * b.d[2] - root) * b.inv_plan_sq;
        const double t = (k + x * b.d[2]) * b.inv_len_sq;
        if (t >= 0.0 && t <= 1.0) {
            z = b.c0[2] + x;
            const double qu = au - t * b.d[0];
            const double qv = av - t * b.d[1];
            d2 = qu * qu + qv * qv;
            return 1;
        }
        end = t > 1.0 ? 1 : 0;
    } else {
        end = b.d[2] < 0.0 ? 1 : 0;  // a plunge: the lower ball
    }
    const double eu = au - end * b.d[0];
    const double ev = av - end * b.d[1];
    const double q_sq = eu * eu + ev * ev;
    if (q_sq > b.rb_sq) return 0;
    z = end_ball_z(f, b, end, q_sq);
    d2 = q_sq;
    return 1;
}

double plan_segment_distance_sq(const BallSegment& b, double au, double av) {
    const double t = std::clamp((au * b.d[0] + av * b.d[1]) * b.inv_plan_sq, 0.0, 1.0);
    const double qu = au - t * b.d[0];
    const double qv = av - t * b.d[1];
    return qu * qu + qv * qv;
}

// The capsule is convex, so its row is one span, and each end of the span lies on its
// boundary: on one of the two end circles or on one of the two straight sides (the
// segment moved by radius along its normal). Every such point lies in the capsule, so the
// span runs from the lowest of them to the highest.
int capsule_row_span(double du, double dv, double radius, double av, double& low, double& high) {
    int found = 0;
    widen_by_circle(0.0, 0.0, radius, av, found, low, high);
    widen_by_circle(du, dv, radius, av, found, low, high);
    const double length = std::sqrt(du * du + dv * dv);
    if (dv == 0.0 || !(length > 0.0)) return found;  // level sides meet the row at the circles
    for (const double side : {-1.0, 1.0}) {
        // Side point t (du, dv) + side radius (-dv, du) / length on the row.
        const double t = (av - side * radius * du / length) / dv;
        if (!(t >= 0.0 && t <= 1.0)) continue;
        const double u = t * du - side * radius * dv / length;
        low = found ? std::min(low, u) : u;
        high = found ? std::max(high, u) : u;
        found = 1;
    }
    return found;
}

// Keeps the columns within the cutting radius of the plan segment whose node lies above
// the lower bound of the swept surface. The capsule is widened and the bound lowered by
// far more than float rounding, and every kept node is then checked and evaluated in
// double.
int mark_ball_row(const SweepFrame& f, const BallSegment& b, int j, int i0, int i1,
                  std::uint8_t* marks, std::int32_t* columns) {
    const float* row = f.heights + static_cast<long>(j) * f.nx + i0;
    const float pitch = static_cast<float>(f.pitch);
    const float au0 = static_cast<float>(i0 * f.pitch - f.s[0]);
    const float av = static_cast<float>(j * f.pitch - f.s[1]);
    const float du = static_cast<float>(b.d[0]);
    const float dv = static_cast<float>(b.d[1]);
    const float k0 = av * dv;
    const float inv_plan_sq = static_cast<float>(b.inv_plan_sq);
    const float reach_sq = static_cast<float>(f.r_cut_sq + BALL_MARK_SLACK_SQ);
    const float floor = static_cast<float>(b.floor_z - BALL_MARK_SLACK);
    const float rb = static_cast<float>(b.rb);
    const float inv_rb_sq = static_cast<float>(b.inv_rb_sq);
    const int count = i1 - i0 + 1;
    for (int c = 0; c < count; ++c) {
        const float au = au0 + static_cast<float>(c) * pitch;
        float t = (au * du + k0) * inv_plan_sq;
        t = t > 0.0f ? t : 0.0f;
        t = t < 1.0f ? t : 1.0f;
        const float qu = au - t * du;
        const float qv = av - t * dv;
        const float rho_sq = qu * qu + qv * qv;
        const float x = rho_sq * inv_rb_sq;
        const float bound = floor + rb * x * (0.5f + x * (0.125f + x * (0.0625f + x * 0.0390625f)));
        const int inside = rho_sq <= reach_sq ? 1 : 0;
        const int above = row[c] > bound ? 1 : 0;
        marks[c] = static_cast<std::uint8_t>(inside & above);
    }
    int n = 0;
    for (int c = 0; c < count; ++c) {  // the marked columns, without a jump per column
        columns[n] = i0 + c;
        n += marks[c];
    }
    return n;
}

void cut_ball_columns(SweepFrame& f, const BallSegment& b, int j, const std::int32_t* columns,
                      int n) {
    const double av = j * f.pitch - f.s[1];
    for (int m = 0; m < n; ++m) {
        const int i = columns[m];
        const double au = i * f.pitch - f.s[0];
        if (plan_segment_distance_sq(b, au, av) > f.r_cut_sq) continue;
        double z = 0.0, d2 = 0.0;
        if (ball_line_height(f, b, au, av, z, d2)) sweep_offer(f, i, j, static_cast<float>(z), d2);
    }
}
