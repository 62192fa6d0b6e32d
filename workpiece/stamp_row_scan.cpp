// The rows of a profile tool's stamp. Each half row is scanned outward from the tool axis
// with the tip as its first running surface; a node not above the running surface cannot
// be cut (the profile only rises outward) and is skipped without evaluating the profile,
// and an evaluated node's surface becomes the running surface. The skipped nodes are
// found by the row search (stamp_simd.h) many at a time, with the same comparison the scan
// makes node by node, so the nodes evaluated, and everything they cut, record and check,
// are the same as in a scan of every node. Only where nodes must be evaluated below the
// running surface (the required total length of arbor check 1) is every node visited.
#include <algorithm>
#include <cmath>

#include "workpiece/cell_range.h"
#include "workpiece/current_tool.h"
#include "workpiece/stamp_checks.h"
#include "workpiece/stamp_simd.h"
#include "workpiece/tool_stamp.h"

StampRowScan stamp_row_scan = scan_stamp_rows;

namespace {

// Distance rules of a half row.
constexpr int DISTANCE_FULL = 0;     // rho² = du² + dv²
constexpr int DISTANCE_DV_ONLY = 1;  // swept along u: rho² = dv²
constexpr int DISTANCE_DU_ONLY = 2;  // swept along v: rho² = du²

// The next column from i toward end (DIRECTION +1 or -1) whose height lies above level,
// or one past end.
template <int DIRECTION>
int next_above(const float* row_heights, int i, int end, float level) {
    if constexpr (DIRECTION > 0) return next_above_upward(row_heights, i, end, level);
    return next_above_downward(row_heights, i, end, level);
}

template <int MODE>
double rho_sq_at(double du, double dv_sq) {
    if constexpr (MODE == DISTANCE_DV_ONLY) return dv_sq;
    if constexpr (MODE == DISTANCE_DU_ONLY) return du * du;
    return du * du + dv_sq;
}

// One half row, outward from the axis, node by node with the running surface. MODE is the
// distance rule of the half row; SEARCH says that only nodes above the running surface are
// evaluated, so they can be searched.
template <int MODE, int DIRECTION, bool SEARCH>
void scan_nodes(BandResult& band, const StampParams& p, const CutGrid& g, int row, double dv,
                double row_weight, double& row_volume, double& row_moment) {
    const double c_sq = p.cutting_radius_sq;
    const double shank_sq = cutter_geometry.shank_radius_sq;
    const double u = p.tool_point[0];
    const int start = DIRECTION < 0 ? std::min(p.centre_column_left, p.last_column)
                                    : std::max(p.centre_column_right, p.first_column);
    const int end = DIRECTION < 0 ? p.first_column : p.last_column;
    const int row_start = row * g.nx;
    const float* row_heights = g.heights + row_start;
    const double dv_sq = dv * dv;
    RowTally tally = start_tally(band);
    // The running surface: the tip, then the surface of the last evaluated node (a float).
    float level = level_below(p.tool_point[2]);
    for (int i = start; DIRECTION < 0 ? i >= end : i <= end; i += DIRECTION) {
        if constexpr (SEARCH) {
            i = next_above<DIRECTION>(row_heights, i, end, level);
            if (DIRECTION < 0 ? i < end : i > end) break;
        }
        const double du = u - i * g.pitch;
        const double rho_sq = rho_sq_at<MODE>(du, dv_sq);
        const int index = row_start + i;
        const float h = row_heights[i];
        if constexpr (!SEARCH) {
            if (!(h > level) && !(rho_sq > c_sq && rho_sq <= shank_sq)) continue;
        }
        float s;
        if (rho_sq <= c_sq) {
            if (p.clearance_flag) profile_clearance_test(band, p, rho_sq, h);
            s = cutting_surface(p, rho_sq);
        } else {
            const int zone = outer_zone_surface(band, p, du, dv, rho_sq, h, s);
            if (zone == OUTER_END) break;
            if (p.clearance_flag) profile_clearance_test(band, p, rho_sq, h);
            if (zone == OUTER_SKIP) continue;
            level = s;
            if (zone == OUTER_KEEP) continue;
        }
        level = s;
        if (s < h) {
            cut_node(band, tally, p, g, index, i, row, du, dv, rho_sq, h, s, row_weight, row_volume,
                     row_moment);
        }
    }
    write_back_tally(band, tally);
}

// Nodes of the chord whose surfaces are computed together once the search has found one
// above the running surface.
constexpr int GROUP_NODES = 8;

// The chord of a half row for a tool whose cutting surface never falls outward (see
// monotone_cutting_part): a node is cut exactly when its surface lies below its height,
// since every surface before it, and so the running surface, is not above its own. The
// search skips the nodes not above the surface of the last computed node; the surfaces of
// the next GROUP_NODES nodes are then computed together, and their cuts made in scan order.
template <int MODE, int DIRECTION>
void cut_chord(BandResult& band, const StampParams& p, const CutGrid& g, int row, double dv,
               double row_weight, double& row_volume, double& row_moment) {
    const double u = p.tool_point[0];
    const double c_sq = p.cutting_radius_sq;
    const double dv_sq = dv * dv;
    const int start = DIRECTION < 0 ? std::min(p.centre_column_left, p.last_column)
                                    : std::max(p.centre_column_right, p.first_column);
    const int end = DIRECTION < 0 ? p.first_column : p.last_column;
    const int row_start = row * g.nx;
    const float* row_heights = g.heights + row_start;
    RowTally tally = start_tally(band);
    float level = level_below(p.tool_point[2]);
    double rho_sq[GROUP_NODES];
    float surface[GROUP_NODES];
    for (int i = start; DIRECTION < 0 ? i >= end : i <= end; i += GROUP_NODES * DIRECTION) {
        i = next_above<DIRECTION>(row_heights, i, end, level);
        if (DIRECTION < 0 ? i < end : i > end) break;
        // The group ends where the chord does; rho² never falls outward.
        int n = 0;
        const int most = std::min(GROUP_NODES, (end - i) * DIRECTION + 1);
        for (; n < most; ++n) {
            rho_sq[n] = rho_sq_at<MODE>(u - (i + n * DIRECTION) * g.pitch, dv_sq);
            if (!(rho_sq[n] <= c_sq)) break;
        }
        if (n == 0) break;
        cutting_surfaces(p, rho_sq, surface, n);
        for (int k = 0; k < n; ++k) {
            const int column = i + k * DIRECTION;
            const float h = row_heights[column];
            if (!(surface[k] < h)) continue;
            cut_node(band, tally, p, g, row_start + column, column, row, u - column * g.pitch, dv,
                     rho_sq[k], h, surface[k], row_weight, row_volume, row_moment);
        }
        if (n < most) break;
        level = surface[n - 1];
    }
    write_back_tally(band, tally);
}

// 1 when the cutting part's surface, as cutting_surface gives it, never falls as rho²
// grows and never lies below the tip: the flat form, and the ball form whose arc starts
// at or above the tip height (a ball tool's corner centre lies its radius above the tip).
int monotone_cutting_part(const StampParams& p) {
    if (p.profile_form == PROFILE_FORM_FLAT) return 1;
    if (p.profile_form != PROFILE_FORM_BALL) return 0;
    return p.flat_surface <= cutting_surface_off_axis(p);
}

// 1 when no node beyond the cutting radius can be cut, checked or counted: the scan of the
// original ends at the first node there that it evaluates.
int nothing_beyond_cutting_part(const StampParams& p) {
    if (p.clearance_flag) return 0;
    if (p.arbor_check == 0) return 1;
    const CutterGeometry& geometry = cutter_geometry;
    if (p.attachment_check) return 0;
    if (geometry.holder_radius_sq <= p.cutting_radius_sq) return 1;
    return current_tool.arbor.defined == 0 && geometry.shank_radius_sq <= p.cutting_radius_sq;
}

template <int MODE, int DIRECTION>
void scan_half_row(BandResult& band, const StampParams& p, const CutGrid& g, int chord_only,
                   int row, double dv, double row_weight, double& row_volume, double& row_moment) {
    if (chord_only) {
        cut_chord<MODE, DIRECTION>(band, p, g, row, dv, row_weight, row_volume, row_moment);
    } else if (p.arbor_check == 1 && p.required.total_length >= 0.0) {
        // Shank-zone nodes below the running surface count for the required total length.
        scan_nodes<MODE, DIRECTION, false>(band, p, g, row, dv, row_weight, row_volume, row_moment);
    } else {
        scan_nodes<MODE, DIRECTION, true>(band, p, g, row, dv, row_weight, row_volume, row_moment);
    }
}

template <int DIRECTION>
void scan_half_row(BandResult& band, const StampParams& p, const CutGrid& g, int chord_only,
                   int row, double dv, double row_weight, double& row_volume, double& row_moment) {
    if ((p.step_case == STEP_CASE_PLUS_U && DIRECTION < 0) ||
        (p.step_case == STEP_CASE_MINUS_U && DIRECTION > 0)) {
        scan_half_row<DISTANCE_DV_ONLY, DIRECTION>(band, p, g, chord_only, row, dv, row_weight,
                                                   row_volume, row_moment);
    } else if ((p.step_case == STEP_CASE_PLUS_V && dv >= 0.0) ||
               (p.step_case == STEP_CASE_MINUS_V && dv <= 0.0)) {
        scan_half_row<DISTANCE_DU_ONLY, DIRECTION>(band, p, g, chord_only, row, dv, row_weight,
                                                   row_volume, row_moment);
    } else {
        scan_half_row<DISTANCE_FULL, DIRECTION>(band, p, g, chord_only, row, dv, row_weight,
                                                row_volume, row_moment);
    }
}

}  // namespace

void cut_stamp_rows(BandResult& band, int first_row, int last_row) {
    stamp_row_scan(band, first_row, last_row);
}

void scan_stamp_rows(BandResult& band, int first_row, int last_row) {
    // Local copies: nothing a cut writes can then alias the values the scan reads.
    const StampParams p = stamp_params;
    const CutGrid g = cut_grid;
    const int chord_only = monotone_cutting_part(p) && nothing_beyond_cutting_part(p);
    for (int j = first_row; j <= last_row; ++j) {
        const double row_weight = (j == 0 || j == g.ny_1) ? 0.5 * g.cell_area : g.cell_area;
        const double dv = p.tool_point[1] - j * g.pitch;
        double volume = 0.0;
        double moment = 0.0;
        if (p.left_flag)
            scan_half_row<-1>(band, p, g, chord_only, j, dv, row_weight, volume, moment);
        if (p.right_flag)
            scan_half_row<+1>(band, p, g, chord_only, j, dv, row_weight, volume, moment);
        stamp_row_volumes[static_cast<std::size_t>(j - p.first_row)] = volume;
        stamp_row_moments[static_cast<std::size_t>(j - p.first_row)] = moment;
    }
}
