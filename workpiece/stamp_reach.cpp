// Reach of the current tool's stamps; see stamp_reach.h. The footprint of a stamp is a
// square of half-width equal to its radius around the tool axis (widened backward by the
// swept strip of the step cases, which the caller's spread covers), so a stamp may touch the
// grid only where that square, grown by one pitch against rounding, overlaps the nodes.
#include "workpiece/stamp_reach.h"

#include <algorithm>

#include "workpiece/current_tool.h"
#include "workpiece/height_grid.h"
#include "workpiece/tool_stamp.h"

double stamp_reach_radius() {
    const CutterGeometry& g = cutter_geometry;
    double reach = std::max({g.cutting_radius, g.cutting_radius_with_clearance, g.neck_radius,
                             g.shank_radius, g.holder_radius, g.attachment_outer_radius});
    for (const double r : g.holder_section_radius) reach = std::max(reach, r);
    for (const double r : g.attachment_radius) reach = std::max(reach, r);
    return reach;
}

int stamps_may_reach_grid(const double program_position[3], double spread, double reach) {
    const HeightGrid& g = height_grid;
    double point[3];
    tool_point_at(program_position, point);
    const bool scriber = current_tool.shape.type == TOOL_TYPE_SCRIBER;
    if (!scriber && point[2] - spread > g.top_z) return 0;
    const double margin = spread + reach + g.pitch;
    const double extent[2] = {g.nx_1 * g.pitch, g.ny_1 * g.pitch};
    for (int k = 0; k < 2; ++k) {
        if (point[k] + margin < 0.0 || point[k] - margin > extent[k]) return 0;
    }
    return 1;
}
