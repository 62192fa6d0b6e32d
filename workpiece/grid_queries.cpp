// Grid queries: first node above a height, the drop of the tool, material along a move.
// The drop scans each half row outward from the axis like the stamp; a node not above the
// running surface of its half row cannot lift the tool (the profile only rises outward).
#include "workpiece/grid_queries.h"

#include <algorithm>
#include <cmath>

#include "workpiece/cell_range.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_result.h"

namespace {

// Most drop points along one move; a PITCH(MOVE) of 0 would otherwise ask for infinitely many.
constexpr double MAX_DROP_POINTS = 1.0e6;

double offset_of(int k) {
    // The clamp keeps an axis entry outside 0 to 2 from indexing past the three offsets.
    return machine_position.work_offset[std::clamp(grid_axis_map.axis[k], 0, 2)];
}

bool grid_present() {
    const HeightGrid& g = height_grid;
    return g.state != MODEL_STATE_NONE && g.heights != nullptr && g.nx > 0 && g.ny > 0;
}

// Program point to grid coordinates (u, v relative to the origin; w minus the shift).
void to_grid(const double p[3], double out[3]) {
    out[0] = p[0] + offset_of(0) - height_grid.x0;
    out[1] = p[1] + offset_of(1) - height_grid.y0;
    out[2] = p[2] + offset_of(2) - current_tool.shift;
}

// The tool's reach for the drop and the move box (mm).
double tool_reach() {
    const CutterGeometry& g = cutter_geometry;
    const ArborProfile& arbor = current_tool.arbor;
    // Without a holder to check, the wider of cutter and shank decides how far out a node can
    // matter.
    const double r0 = std::max(g.cutting_radius_with_clearance, g.shank_radius);
    if (check_modes.arbor_check == 0) return r0;
    // The attachment takes precedence over the arbor, whose sections are then not consulted for
    // the reach.
    if (current_tool.attachment_check) return g.attachment_outer_radius;
    if (arbor.defined) {
        // The clamp bounds the index into the section radii. A flagged last section of an ARBOR3
        // uses the entry after it.
        const int count = std::clamp(arbor.count, 0, ARBOR_MAX_SECTIONS);
        const bool widest = arbor.kind == ARBOR_KIND_ARBOR3 && count > 0 && arbor.flags[count - 1];
        return widest ? g.holder_section_radius[count + 1] : g.holder_section_radius[count];
    }
    return r0;
}

// Shank surface over the tip t with the effective-length check radii.
double drop_shank_z(double t, double rho, double rho_sq) {
    const CutterGeometry& g = cutter_geometry;
    const ToolLength& len = current_tool.length;
    // Each zone is flat up to its check radius and then rises with its slope. With v1 = 30, a
    // check radius of 5 and a shank slope of 2, rho = 6 outside the LENGTH3 case gives t + 30 + 1
    // * 2 = t + 32.
    const double v1 = len.values[1];
    if (len.kind == LENGTH_KIND_LENGTH3) {
        if (rho_sq <= g.neck_radius_sq) {
            if (rho_sq <= g.check_radius_cutting_sq) return t + v1;
            return t + v1 + (rho - g.check_radius_cutting) * g.neck_slope;
        }
        if (rho_sq <= g.check_radius_neck_sq) return t + v1 + len.values[2];
        return t + v1 + len.values[2] + (rho - g.check_radius_neck) * g.shank_slope;
    }
    if (rho_sq <= g.check_radius_cutting_sq) return t + v1;
    return t + v1 + (rho - g.check_radius_cutting) * g.shank_slope;
}

// Results of drop_surface besides a surface.
constexpr int DROP_SURFACE = 0;
// No surface over this node, but the scan goes on to the next one.
constexpr int DROP_SKIP = 1;
// No surface here or farther out in the half row, so the scan stops.
constexpr int DROP_END = 2;

// Picks the zone by distance from the axis, cutter first, and writes s only when it returns
// DROP_SURFACE. The order of the tests matters: the shank test below relies on the cutter and the
// region beyond the holder having been dealt with.
int drop_surface(double t, double du, double dv, double rho, double rho_sq, double& s) {
    const CutterGeometry& g = cutter_geometry;
    if (rho_sq <= g.cutting_radius_sq) {
        s = tool_z_at_distance(t, t + g.corner_centre_height, rho, rho_sq);
        return DROP_SURFACE;
    }
    if (check_modes.arbor_check == 0) return DROP_END;
    // Without a defined arbor there is nothing between shank and attachment, so the region beyond
    // starts at the shank radius.
    const bool beyond = rho_sq > g.holder_radius_sq ||
                        (rho_sq > g.shank_radius_sq && current_tool.arbor.defined == 0);
    if (beyond) {
        if (!current_tool.attachment_check) return DROP_END;
        const double adu = std::fabs(du);
        const double adv = std::fabs(dv);
        if (adu > g.attachment_outer_radius || adv > g.attachment_outer_radius) return DROP_SKIP;
        const int count = std::clamp(current_tool.attachment.count, 0, ATTACHMENT_MAX_SECTIONS);
        // Sections are square in plan, so both offsets are compared separately and without the
        // clearance. The first section that covers the node wins: with half widths 20 and 40,
        // offsets 30 and 10 select i = 2 and height entry 1.
        for (int i = 1; i <= count; ++i) {
            if (adu <= g.attachment_radius[i] && adv <= g.attachment_radius[i]) {
                s = t + g.attachment_height[i - 1];
                return DROP_SURFACE;
            }
        }
        return DROP_SKIP;
    }
    if (rho_sq <= g.shank_radius_sq) {
        s = drop_shank_z(t, rho, rho_sq);
        return DROP_SURFACE;
    }
    s = tool_z_at_distance(t, t + g.corner_centre_height, rho, rho_sq);
    // Moves the holder so that its first section height is replaced by the required projection
    // length: 80 against 60 raises the surface by 20.
    if (check_modes.arbor_check == 1)
        s += required_values.projection_length - g.holder_section_height[0];
    return DROP_SURFACE;
}

// Lifts the tip t so that no node of the half row rises above the tool.
void drop_half_row(int row, double u, double dv, int start, int end, int direction, double& t) {
    const HeightGrid& g = height_grid;
    const double clearance = current_tool.tool_clearance;
    double running = t;
    for (int i = start; direction < 0 ? i >= end : i <= end; i += direction) {
        const double h = g.heights[static_cast<long>(row) * g.nx + i];
        if (!(h > running)) continue;
        const double du = u - i * g.pitch;
        // The clearance is taken off the distance, which makes the tool that much wider; near the
        // axis the result is held at 0.
        const double rho = std::max(0.0, std::sqrt(du * du + dv * dv) - clearance);
        double s = 0.0;
        const int zone = drop_surface(t, du, dv, rho, rho * rho, s);
        if (zone == DROP_END) break;
        if (zone == DROP_SKIP) continue;
        // The tip rises by just the overlap, after which the surface touches this node. With t =
        // 10, s = 12 and h = 14 the tip goes to 12 and running to 14, so a next node at 13 is
        // skipped without computing its surface.
        if (h > s) {
            t += h - s;
            s = h;
        }
        running = s;
    }
}

}  // namespace

int first_cell_above(const double p1[2], const double p2[2], double z, double out[2]) {
    const HeightGrid& g = height_grid;
    if (!grid_present() || stamp_context.run_mode > STAMP_RUN_MODE_NO_DRAWING) return 0;
    // The inverse of the header's mapping is avoided in the loop by bringing z to grid height
    // once; only a hit is converted back.
    const double zt = z + offset_of(2) - current_tool.shift;
    const double x1 = p1[0] + offset_of(0) - g.x0;
    const double x2 = p2[0] + offset_of(0) - g.x0;
    const double y1 = p1[1] + offset_of(1) - g.y0;
    const double y2 = p2[1] + offset_of(1) - g.y0;
    int first_column = first_index(std::min(x1, x2), g.pitch);
    int last_column = last_index(std::max(x1, x2), g.pitch);
    int first_row = first_index(std::min(y1, y2), g.pitch);
    int last_row = last_index(std::max(y1, y2), g.pitch);
    // A rectangle wholly off the grid is answered before the clamp, which then only trims one that
    // overlaps it.
    if (first_column >= g.nx || last_column < 0 || first_row >= g.ny || last_row < 0) return 0;
    clamp_index_range(first_column, last_column, g.nx);
    clamp_index_range(first_row, last_row, g.ny);
    for (int j = first_row; j <= last_row; ++j) {
        const float* line = g.heights + static_cast<long>(j) * g.nx;
        for (int i = first_column; i <= last_column; ++i) {
            // Strictly above: a node exactly at z is no hit. The search ends at the first hit,
            // which need not be the highest node.
            if (line[i] > zt) {
                out[0] = g.x0 - offset_of(0) + i * g.pitch;
                out[1] = g.y0 - offset_of(1) + j * g.pitch;
                return 1;
            }
        }
    }
    return 0;
}

float max_height_under_tool(const double point[3]) {
    const HeightGrid& g = height_grid;
    double t = point[2];
    if (!grid_present()) return static_cast<float>(t);
    int first_column, last_column, first_row, last_row;
    if (!cell_range_for_radius(point, tool_reach(), g.pitch, g.nx, g.ny, STEP_CASE_NONE, 0.0, 0.0,
                               first_column, last_column, first_row, last_row)) {
        return static_cast<float>(t);
    }
    clamp_index_range(first_column, last_column, g.nx);
    clamp_index_range(first_row, last_row, g.ny);
    const CentreColumns centre = centre_columns(point[0], g.pitch, g.nx);
    // Rows need no second pass after a later lift, since raising the tip also raises the surface
    // over the nodes already scanned.
    for (int j = first_row; j <= last_row; ++j) {
        const double dv = point[1] - j * g.pitch;
        // Each half starts next to the axis, or at the nearest edge of the covered columns when
        // the axis lies outside them.
        if (centre.left_flag)
            drop_half_row(j, point[0], dv, std::min(centre.left, last_column), first_column, -1, t);
        if (centre.right_flag)
            drop_half_row(j, point[0], dv, std::max(centre.right, first_column), last_column, +1, t);
    }
    return static_cast<float>(t);
}

float max_height_along_move(const double start[3], const double end[3]) {
    const HeightGrid& g = height_grid;
    double s[3], e[3];
    to_grid(start, s);
    to_grid(end, e);
    // A slanted move is answered from its box alone, which may include material the tool does not
    // pass over. Moves along one axis, or with no change in plan, go on to the drops below.
    if (start[0] != end[0] && start[1] != end[1]) {
        const double r = tool_reach();
        int first_column = first_index(std::min(s[0], e[0]) - r, g.pitch);
        int last_column = last_index(std::max(s[0], e[0]) + r, g.pitch);
        int first_row = first_index(std::min(s[1], e[1]) - r, g.pitch);
        int last_row = last_index(std::max(s[1], e[1]) + r, g.pitch);
        if (!grid_present() || first_column >= g.nx || last_column < 0 || first_row >= g.ny ||
            last_row < 0) {
            return static_cast<float>(std::max(s[2], e[2]));
        }
        clamp_index_range(first_column, last_column, g.nx);
        clamp_index_range(first_row, last_row, g.ny);
        float highest = NO_MATERIAL_HEIGHT;
        for (int j = first_row; j <= last_row; ++j) {
            const float* line = g.heights + static_cast<long>(j) * g.nx;
            for (int i = first_column; i <= last_column; ++i) highest = std::max(highest, line[i]);
        }
        return highest;
    }
    const double length = std::hypot(e[0] - s[0], e[1] - s[1]);
    // A length of 10 with a pitch of 4 gives 3 steps, so 4 drops spaced 3.33 apart.
    double steps = length == 0.0 ? 0.0 : std::ceil(length / grid_config.move_pitch);
    // A negative pitch can bring the count below zero; no drop is made then.
    if (steps < 0.0) return NO_MATERIAL_HEIGHT;
    // NaN would pass through the min below and make the cast to int undefined; one step still
    // tests both ends.
    if (std::isnan(steps)) steps = 1.0;
    const int n = static_cast<int>(std::min(steps, MAX_DROP_POINTS));
    // Without length, last is 0 and the end point is used at once, so the division by last is not
    // reached.
    const int last = length == 0.0 ? 0 : std::max(n, 1);
    float highest = NO_MATERIAL_HEIGHT;
    for (int i = 0; i <= last; ++i) {
        double p[3];
        for (int k = 0; k < 2; ++k) p[k] = i == last ? e[k] : s[k] + i * (e[k] - s[k]) / last;
        // Each drop starts from the best height so far, so it can only confirm or raise it. The
        // heights of start and end play no part here.
        p[2] = highest;
        highest = std::max(highest, max_height_under_tool(p));
    }
    return highest;
}
