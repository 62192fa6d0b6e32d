// Straight moves of the sweep. Level lines along a grid axis walk each line of nodes
// across the band from the start toward and past the end; oblique level lines scan the
// box of the band row by row, ending a row at the first node outside once one was taken
// (the band with its end disc, cut off at the start, is convex). Ball lines visit each
// row only across the capsule of the segment and cut it with the row passes of
// ball_line.h, in the lanes that sweep_lanes chose.
#include "workpiece/sweep_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "workpiece/ball_line.h"
#include "workpiece/ball_line_avx2.h"
#include "workpiece/cell_range.h"
#include "workpiece/sweep_lanes.h"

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
    const bool avx2 = sweep_lanes.kind == SWEEP_LANES_AVX2;
    f.row_marks.resize(static_cast<std::size_t>(i1 - i0 + 1));
    f.row_columns.resize(f.row_marks.size() + 8);  // the lanes store eight at a time
    std::int32_t* columns = f.row_columns.data();
    // Each row is visited only across the capsule that the float pass keeps columns of.
    const double reach = std::sqrt(f.r_cut_sq + BALL_MARK_SLACK_SQ);
    for (int j = j0; j <= j1; ++j) {
        double low = 0.0, high = 0.0;
        if (!capsule_row_span(b.d[0], b.d[1], reach, j * f.pitch - f.s[1], low, high)) continue;
        const int c0 = std::max(i0, first_index(f.s[0] + low, f.pitch));
        const int c1 = std::min(i1, centre_index(f.s[0] + high, f.pitch));
        if (c0 > c1) continue;
        if (avx2) {
            const int n = mark_ball_row_avx2(f, b, j, c0, c1, columns);
            cut_ball_columns_avx2(f, b, j, columns, n);
        } else {
            const int n = mark_ball_row(f, b, j, c0, c1, f.row_marks.data(), columns);
            cut_ball_columns(f, b, j, columns, n);
        }
    }
}
