// Straight moves of the sweep. Level lines along a grid axis walk each line of nodes
// across the band from the start toward and past the end; oblique level lines scan the
// box of the band row by row, ending a row at the first node outside once one was taken
// (the band with its end disc, cut off at the start, is convex). Ball lines evaluate the
// lowest point of the swept ball in closed form: the lower root of the cylinder around
// the ball-centre segment where its foot lies on the segment, else the ball at the end
// nearer the foot; a node that lies below a cheap lower bound of that is not evaluated.
#include "workpiece/sweep_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "workpiece/cell_range.h"

namespace {

// Shortest plan length of an oblique level line that is swept.
constexpr double MIN_PLAN_LENGTH = 0.0001;  // mm
// How far the float pre-pass of a ball line widens the capsule and lowers the bound of
// the swept surface: far beyond float rounding of offsets and heights of a few hundred mm.
constexpr double MARK_SLACK_SQ = 1e-2;  // mm²
constexpr double MARK_SLACK = 1e-2;     // mm

int node_index(int along, int m, int n) {
    return along == 0 ? m : n;
}

// A level line along grid axis `along` (0 u, 1 v): the band rows within the segment take
// the profile at the distance across, the rows past the end the profile at the distance
// from the end.
void sweep_along_axis(SweepFrame& f, int along) {
    const int across = 1 - along;
    const double p = f.pitch;
    const double rs = f.r_sweep;
    const int dir = f.e[along] < f.s[along] ? -1 : 1;
    const int across_count = across == 0 ? f.nx : f.ny;
    const int along_count = along == 0 ? f.nx : f.ny;
    int n0 = first_index(f.s[across] - rs, p);
    int n1 = centre_index(f.s[across] + rs, p);
    int m_low = dir < 0 ? first_index(f.e[along] - rs, p) : first_index(f.s[along], p);
    int m_high = dir < 0 ? centre_index(f.s[along], p) : centre_index(f.e[along] + rs, p);
    if (n0 >= across_count || n1 < 0 || m_low >= along_count || m_high < 0) return;
    clamp_index_range(n0, n1, across_count);
    clamp_index_range(m_low, m_high, along_count);
    const int m_start = dir < 0 ? m_high : m_low;
    const int m_stop = dir < 0 ? m_low : m_high;
    for (int n = n0; n <= n1; ++n) {
        const double d = std::fabs(f.s[across] - n * p);
        const double d_sq = d * d;
        const float z_band = sweep_profile(f, f.s[2], d);
        for (int m = m_start; dir < 0 ? m >= m_stop : m <= m_stop; m += dir) {
            const double x = m * p;
            const int i = node_index(along, m, n);
            const int j = node_index(along, n, m);
            if (dir < 0 ? x >= f.e[along] : x <= f.e[along]) {
                sweep_offer(f, i, j, z_band, d_sq);
                continue;
            }
            const double beyond = x - f.e[along];
            const double d2 = d_sq + beyond * beyond;
            if (d2 > f.r_sweep_sq) break;  // farther rows past the end lie farther still
            sweep_offer(f, i, j, sweep_profile_sq(f, f.e[2], d2), d2);
        }
    }
}

// A move that ends where it starts: the tool stands at the end, its whole disc is cut.
void sweep_standing_tool(SweepFrame& f) {
    const double rs = f.r_sweep;
    int i0, i1, j0, j1;
    if (!sweep_node_range(f, f.e[0] - rs, f.e[0] + rs, f.e[1] - rs, f.e[1] + rs, i0, i1, j0, j1))
        return;
    for (int j = j0; j <= j1; ++j) {
        const double dv = j * f.pitch - f.e[1];
        for (int i = i0; i <= i1; ++i) {
            const double du = i * f.pitch - f.e[0];
            const double d2 = du * du + dv * dv;
            if (d2 <= f.r_sweep_sq) sweep_offer(f, i, j, sweep_profile_sq(f, f.e[2], d2), d2);
        }
    }
}

// Candidate of an oblique level line at node offset (dx, dy) from the start; returns 0
// when the node lies outside the swept area.
int oblique_candidate(const SweepFrame& f, double du, double dv, double length, double dx,
                      double dy, float& z, double& d2) {
    const double l_sq = length * length;
    const double t = (dx * du + dy * dv) / l_sq;
    if (t <= 0.0) return 0;
    if (t <= 1.0) {
        const double d = std::fabs(dx * dv - dy * du) / length;
        if (d > f.r_sweep) return 0;
        z = sweep_profile(f, f.e[2], d);
        d2 = d * d;
        return 1;
    }
    if (t > (f.r_sweep + length) / length) return 0;
    const double eu = dx - du;
    const double ev = dy - dv;
    d2 = eu * eu + ev * ev;
    if (d2 > f.r_sweep_sq) return 0;
    z = sweep_profile_sq(f, f.e[2], d2);
    return 1;
}

void sweep_oblique(SweepFrame& f) {
    const double du = f.e[0] - f.s[0];
    const double dv = f.e[1] - f.s[1];
    const double length = std::sqrt(du * du + dv * dv);
    if (length < MIN_PLAN_LENGTH) return;
    const double rs = f.r_sweep;
    const double nu = -dv / length * rs;
    const double nv = du / length * rs;
    const double low_u = std::min({f.s[0] + nu, f.s[0] - nu, f.e[0] - rs});
    const double high_u = std::max({f.s[0] + nu, f.s[0] - nu, f.e[0] + rs});
    const double low_v = std::min({f.s[1] + nv, f.s[1] - nv, f.e[1] - rs});
    const double high_v = std::max({f.s[1] + nv, f.s[1] - nv, f.e[1] + rs});
    int i0, i1, j0, j1;
    if (!sweep_node_range(f, low_u, high_u, low_v, high_v, i0, i1, j0, j1)) return;
    for (int j = j0; j <= j1; ++j) {
        const double dy = j * f.pitch - f.s[1];
        int taken = 0;
        for (int i = i0; i <= i1; ++i) {
            float z = 0.0f;
            double d2 = 0.0;
            if (oblique_candidate(f, du, dv, length, i * f.pitch - f.s[0], dy, z, d2)) {
                sweep_offer(f, i, j, z, d2);
                taken = 1;
            } else if (taken) {
                break;
            }
        }
    }
}

// The ball of a ball line: ball centre path from c0 (start) along (du, dv, dw), with the
// quotients every node needs worked out once.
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

// Surface of the ball standing at end `end` (0 start, 1 end) at squared plan distance
// q_sq from its centre: the sphere in closed form for a one-ball tool, else the profile.
double end_ball_z(const SweepFrame& f, const BallSegment& b, int end, double q_sq) {
    const double centre_z = b.c0[2] + end * b.d[2];
    if (f.ball_form) return centre_z - std::sqrt(std::max(b.rb_sq - q_sq, 0.0));
    return sweep_profile_sq(f, centre_z - f.corner_height, q_sq);
}

// Lowest point of the swept ball above plan offset (au, av) from the start (mm), with the
// squared plan distance to the ball centre that gives it. Returns 0 when the ball does not
// reach the node. Along the segment the ball's lowest point over a node is a convex
// function of the ball's position, so where the foot of the cylinder around the centre
// path lies on the segment it is the minimum, and otherwise the end nearer the foot is.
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

// Squared plan distance from offset (au, av) to the plan segment of b, without branches.
double plan_segment_distance_sq(const BallSegment& b, double au, double av) {
    const double t = std::clamp((au * b.d[0] + av * b.d[1]) * b.inv_plan_sq, 0.0, 1.0);
    const double qu = au - t * b.d[0];
    const double qv = av - t * b.d[1];
    return qu * qu + qv * qv;
}

// Marks the columns i0..i1 of row j that the ball may lower: within the cutting radius of
// the plan segment and above the lower bound of the swept surface. It runs in float
// without branches, so that the compiler vectorises it, and errs only toward marking: the
// capsule is widened and the bound lowered by far more than float rounding, and every
// marked node is then checked and evaluated in double.
void mark_ball_row(const SweepFrame& f, const BallSegment& b, int j, int i0, int i1,
                   std::uint8_t* mark) {
    const float* row = f.heights + static_cast<long>(j) * f.nx + i0;
    const float pitch = static_cast<float>(f.pitch);
    const float au0 = static_cast<float>(i0 * f.pitch - f.s[0]);
    const float av = static_cast<float>(j * f.pitch - f.s[1]);
    const float du = static_cast<float>(b.d[0]);
    const float dv = static_cast<float>(b.d[1]);
    const float k0 = av * dv;
    const float inv_plan_sq = static_cast<float>(b.inv_plan_sq);
    const float reach_sq = static_cast<float>(f.r_cut_sq + MARK_SLACK_SQ);
    const float floor = static_cast<float>(b.floor_z - MARK_SLACK);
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
        mark[c] = static_cast<std::uint8_t>(inside & above);
    }
}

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

}  // namespace

void sweep_level_line(SweepFrame& f) {
    if (f.s[2] > f.top_z && f.e[2] > f.top_z) return;
    const bool same_u = f.s[0] == f.e[0];
    const bool same_v = f.s[1] == f.e[1];
    if (same_u && same_v) {
        sweep_standing_tool(f);
    } else if (same_u) {
        sweep_along_axis(f, 1);
    } else if (same_v) {
        sweep_along_axis(f, 0);
    } else {
        sweep_oblique(f);
    }
}

void sweep_ball_line(SweepFrame& f) {
    if (f.s[2] > f.top_z && f.e[2] > f.top_z) return;
    const BallSegment b = ball_segment(f);
    const double r = f.r_cut;
    int i0, i1, j0, j1;
    if (!sweep_node_range(f, std::min(f.s[0], f.e[0]) - r, std::max(f.s[0], f.e[0]) + r,
                          std::min(f.s[1], f.e[1]) - r, std::max(f.s[1], f.e[1]) + r, i0, i1, j0,
                          j1)) {
        return;
    }
    f.row_marks.resize(static_cast<std::size_t>(i1 - i0 + 1));
    std::uint8_t* mark = f.row_marks.data();
    f.row_columns.resize(f.row_marks.size());
    std::int32_t* columns = f.row_columns.data();
    for (int j = j0; j <= j1; ++j) {
        const double av = j * f.pitch - f.s[1];
        mark_ball_row(f, b, j, i0, i1, mark);
        const int count = i1 - i0 + 1;
        int n = 0;
        for (int c = 0; c < count; ++c) {  // the marked columns, without a jump per column
            columns[n] = i0 + c;
            n += mark[c];
        }
        for (int m = 0; m < n; ++m) {
            const int i = columns[m];
            const double au = i * f.pitch - f.s[0];
            if (plan_segment_distance_sq(b, au, av) > f.r_cut_sq) continue;
            double z = 0.0, d2 = 0.0;
            if (ball_line_height(f, b, au, av, z, d2))
                sweep_offer(f, i, j, static_cast<float>(z), d2);
        }
    }
}
