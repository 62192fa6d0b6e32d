// The earlier row scan of the stamp, unchanged: see reference_row_scan.h.
#include "reference_row_scan.h"

#include <algorithm>

#include "workpiece/cell_range.h"
#include "workpiece/current_tool.h"
#include "workpiece/stamp_checks.h"
#include "workpiece/tool_stamp.h"

namespace {

// Distance rules of a half row.
constexpr int DISTANCE_FULL = 0;     // rho² = du² + dv²
constexpr int DISTANCE_DV_ONLY = 1;  // swept along u: rho² = dv²
constexpr int DISTANCE_DU_ONLY = 2;  // swept along v: rho² = du²

// One half row, outward from the axis. MODE is the distance rule of the half row.
template <int MODE>
void scan_half_row(BandResult& band, const StampParams& p, const CutGrid& g, int row, double dv,
                   double row_weight, int direction, double& row_volume, double& row_moment) {
    const double c_sq = p.cutting_radius_sq;
    const double shank_sq = cutter_geometry.shank_radius_sq;
    // When set, nodes in the ring between the cutting radius and the shank radius are evaluated
    // even if they lie below the running surface.
    const bool shank_always = p.arbor_check == 1 && p.required.total_length >= 0.0;
    const double u = p.tool_point[0];
    // An axis outside the column range starts at the nearest column inside it: going left with
    // centre_column_left 120 and last_column 99, the scan starts at 99. If the range has no column
    // on this side, the loop body does not run.
    const int start = direction < 0 ? std::min(p.centre_column_left, p.last_column)
                                    : std::max(p.centre_column_right, p.first_column);
    const int end = direction < 0 ? p.first_column : p.last_column;
    const int row_start = row * g.nx;
    const float* heights = g.heights;
    const double dv_sq = dv * dv;
    RowTally tally = start_tally(band);
    // Height of the tool surface at the last evaluated node. A node no higher than this is skipped
    // without computing its own surface, which holds only while the surface does not drop on the
    // way outward.
    double running = p.tool_point[2];
    for (int i = start; direction < 0 ? i >= end : i <= end; i += direction) {
        const double du = u - i * g.pitch;
        double rho_sq = du * du + dv_sq;
        // With du 4 and dv 3 the full rule gives 25, this one 9, so at a cutting radius of 4 the
        // node counts as under the cutter. cut_node still gets the true du.
        if constexpr (MODE == DISTANCE_DV_ONLY) rho_sq = dv_sq;
        if constexpr (MODE == DISTANCE_DU_ONLY) rho_sq = du * du;
        const int index = row_start + i;
        const float h = heights[index];
        if (!(h > running) && !(shank_always && rho_sq > c_sq && rho_sq <= shank_sq)) continue;
        float s;
        if (rho_sq <= c_sq) {
            if (p.clearance_flag) profile_clearance_test(band, p, rho_sq, h);
            s = cutting_surface(p, rho_sq);
        } else {
            const int zone = outer_zone_surface(band, p, du, dv, rho_sq, h, s);
            if (zone == OUTER_END) break;
            if (p.clearance_flag) profile_clearance_test(band, p, rho_sq, h);
            // s may be read only once OUTER_END and OUTER_SKIP are ruled out. OUTER_KEEP raises
            // the running surface but leaves the node uncut.
            if (zone == OUTER_SKIP) continue;
            running = s;
            if (zone == OUTER_KEEP) continue;
        }
        running = s;
        if (s < h) {
            cut_node(band, tally, p, g, index, i, row, du, dv, rho_sq, h, s, row_weight,
                     row_volume, row_moment);
        }
    }
    // The break above also lands here, so a half row that ends early still hands its tally to the
    // band.
    write_back_tally(band, tally);
}

// Picks the distance rule once per half row, so the node loop carries no test for it. For a +u
// step the left half trails the tool; for a +v step the rows with dv >= 0 do.
void scan_half_row(BandResult& band, const StampParams& p, const CutGrid& g, int row, double dv,
                   double row_weight, int direction, double& row_volume, double& row_moment) {
    if ((p.step_case == STEP_CASE_PLUS_U && direction < 0) ||
        (p.step_case == STEP_CASE_MINUS_U && direction > 0)) {
        scan_half_row<DISTANCE_DV_ONLY>(band, p, g, row, dv, row_weight, direction, row_volume,
                                        row_moment);
    } else if ((p.step_case == STEP_CASE_PLUS_V && dv >= 0.0) ||
               (p.step_case == STEP_CASE_MINUS_V && dv <= 0.0)) {
        scan_half_row<DISTANCE_DU_ONLY>(band, p, g, row, dv, row_weight, direction, row_volume,
                                        row_moment);
    } else {
        scan_half_row<DISTANCE_FULL>(band, p, g, row, dv, row_weight, direction, row_volume,
                                     row_moment);
    }
}

}  // namespace

void reference_scan_stamp_rows(BandResult& band, int first_row, int last_row) {
    // Local copies: nothing a cut writes can then alias the values the scan reads.
    const StampParams p = stamp_params;
    const CutGrid g = cut_grid;
    for (int j = first_row; j <= last_row; ++j) {
        // Border rows count half: a cell_area of 0.01 gives a weight of 0.005.
        const double row_weight = (j == 0 || j == g.ny_1) ? 0.5 * g.cell_area : g.cell_area;
        const double dv = p.tool_point[1] - j * g.pitch;
        double volume = 0.0;
        double moment = 0.0;
        if (p.left_flag) scan_half_row(band, p, g, j, dv, row_weight, -1, volume, moment);
        if (p.right_flag) scan_half_row(band, p, g, j, dv, row_weight, +1, volume, moment);
        // Slots count from the stamp's first row, not the band's: with p.first_row 40, a band
        // starting at row 60 writes from slot 20. A row with neither half scanned stores zero,
        // replacing any earlier value.
        stamp_row_volumes[static_cast<std::size_t>(j - p.first_row)] = volume;
        stamp_row_moments[static_cast<std::size_t>(j - p.first_row)] = moment;
    }
}
