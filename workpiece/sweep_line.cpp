// Straight moves of the sweep. Level lines along a grid axis walk each line of nodes
// across the band from the start toward and past the end; oblique level lines scan the
// box of the band row by row, ending a row at the first node outside once one was taken
// (the band with its end disc, cut off at the start, is convex). Ball lines evaluate the
// lowest point of the swept ball in closed form: the lower root of the cylinder around
// the ball-centre segment where its foot lies on the segment, else the lower end's ball.
#include "workpiece/sweep_line.h"

#include <algorithm>
#include <cmath>

#include "workpiece/cell_range.h"

namespace {

// Shortest plan length of an oblique level line that is swept.
constexpr double MIN_PLAN_LENGTH = 0.0001;  // mm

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

// The ball of a ball line: ball centre path from c0 (start) along (du, dv, dw).
struct BallSegment {
    double c0[3];
    double d[3];
    double plan_sq;  // du² + dv²
    double len_sq;   // plan_sq + dw²
};

// Lowest point of the swept ball above plan offset (au, av) from the start (mm), with
// the squared plan distance to the ball centre that gives it. Returns 0 when the ball
// does not reach the node.
int ball_line_height(const SweepFrame& f, const BallSegment& b, double au, double av, double& z,
                     double& d2) {
    const double rb_sq = f.corner_radius * f.corner_radius;
    int found = 0;
    for (int end = 0; end <= 1; ++end) {
        const double eu = au - end * b.d[0];
        const double ev = av - end * b.d[1];
        const double q_sq = eu * eu + ev * ev;
        if (q_sq > rb_sq) continue;
        const double tip = b.c0[2] - f.corner_height + end * b.d[2];
        const double zc = sweep_profile_sq(f, tip, q_sq);
        if (!found || zc < z) {
            z = zc;
            d2 = q_sq;
            found = 1;
        }
    }
    if (b.plan_sq <= 0.0) return found;
    const double k = au * b.d[0] + av * b.d[1];
    const double cross = au * b.d[1] - av * b.d[0];
    const double perp_sq = cross * cross / b.plan_sq;
    if (perp_sq > rb_sq) return found;
    const double root = std::sqrt(b.len_sq * b.plan_sq * (rb_sq - perp_sq));
    const double x = (k * b.d[2] - root) / b.plan_sq;
    const double t = (k + x * b.d[2]) / b.len_sq;
    if (t < 0.0 || t > 1.0) return found;
    if (!found || b.c0[2] + x < z) {
        z = b.c0[2] + x;
        const double qu = au - t * b.d[0];
        const double qv = av - t * b.d[1];
        d2 = qu * qu + qv * qv;
        found = 1;
    }
    return found;
}

// Squared plan distance from offset (au, av) to the plan segment of b.
double plan_segment_distance_sq(const BallSegment& b, double au, double av) {
    double t = 0.0;
    if (b.plan_sq > 0.0) t = std::clamp((au * b.d[0] + av * b.d[1]) / b.plan_sq, 0.0, 1.0);
    const double qu = au - t * b.d[0];
    const double qv = av - t * b.d[1];
    return qu * qu + qv * qv;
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
    BallSegment b{};
    for (int k = 0; k < 3; ++k) b.d[k] = f.e[k] - f.s[k];
    b.c0[0] = f.s[0];
    b.c0[1] = f.s[1];
    b.c0[2] = f.s[2] + f.corner_height;
    b.plan_sq = b.d[0] * b.d[0] + b.d[1] * b.d[1];
    b.len_sq = b.plan_sq + b.d[2] * b.d[2];
    const double r = f.r_cut;
    int i0, i1, j0, j1;
    if (!sweep_node_range(f, std::min(f.s[0], f.e[0]) - r, std::max(f.s[0], f.e[0]) + r,
                          std::min(f.s[1], f.e[1]) - r, std::max(f.s[1], f.e[1]) + r, i0, i1, j0,
                          j1)) {
        return;
    }
    for (int j = j0; j <= j1; ++j) {
        const double av = j * f.pitch - f.s[1];
        int taken = 0;
        for (int i = i0; i <= i1; ++i) {
            const double au = i * f.pitch - f.s[0];
            if (plan_segment_distance_sq(b, au, av) > f.r_cut_sq) {
                if (taken) break;  // the plan capsule is convex
                continue;
            }
            taken = 1;
            double z = 0.0, d2 = 0.0;
            if (ball_line_height(f, b, au, av, z, d2))
                sweep_offer(f, i, j, static_cast<float>(z), d2);
        }
    }
}
