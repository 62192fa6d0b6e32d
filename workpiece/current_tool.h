// The current tool: a copy of one magazine slot with the machine's attachment, and the
// cutting geometry derived from it (radii, heights, slopes and squared zone limits) that
// the profile of revolution, the stamp and the holder checks evaluate. Tool selection
// (definitions layer) writes both records; the cutting kernel only reads them.
// Distances are mm, measured from the tool axis (rho) and up from the tool tip (Z).
#pragma once

#include <cstdint>

#include "workpiece/attachment.h"
#include "workpiece/tool_records.h"

// Shift value that marks "no shift given" in slot 0 (tools from plug-ins).
constexpr float TOOL_SHIFT_NOT_GIVEN = -0.0123f;

struct CurrentTool {
    ToolShape shape;               // copy of the slot's shape (length h may be raised)
    ToolLength length;             // copy of the slot's length record
    ArborProfile arbor;            // copy of the slot's holder, widened by ARBOR CLEARANCE
    ToolFeedTable feeds;           // copy of the slot's feed tables
    ToolLoadLimit limit;           // copy of the slot's load limits
    float shift = 0.0f;            // length shift along the tool axis, mm
    int pen = 0;                   // pen 0..7
    std::uint8_t pen_colour = 0;   // attribute pen byte of the pen (pen x 2)
    Attachment attachment;         // the machine's selected attachment, widened
    int attachment_check = 0;      // 1 when the attachment takes part in the holder check
    double tool_clearance = 0.0;   // mm, see compute_tool_clearance
    double shank_clearance = 0.0;  // mm
    float opt_feed_floor = 50.0f;     // lowest feed of the optimised NC output, mm/min
    float opt_feed_ceiling = 10000.0f;  // highest feed of the optimised NC output, mm/min
};

constexpr int HOLDER_RADIUS_COUNT = ARBOR_MAX_SECTIONS + 2;  // radius[0..count+1]
constexpr int HOLDER_HEIGHT_COUNT = ARBOR_MAX_SECTIONS + 1;  // height[0..count]

struct CutterGeometry {
    // bottom
    double flat_tip_radius = 0.0;     // flat tip of a pointed general tool
    double flat_tip_radius_sq = 0.0;
    double bottom_slope = 0.0;        // dZ/drho of the bottom cone; -1 for an oval tool
    // oval
    double oval_radius = 0.0;         // a, across the axis
    double oval_radius_sq = 0.0;
    double oval_height = 0.0;         // b, along the axis
    double oval_tangent_height = 0.0;  // Z where the corner arc meets the ellipse
    // corner
    double corner_radius = 0.0;       // r = |R|
    double corner_radius_sq = 0.0;
    double corner_centre_radius = 0.0;  // rho of the corner arc's centre
    double corner_centre_height = 0.0;  // Z of the corner arc's centre
    double lower_tangent_radius = 0.0;  // bottom meets corner arc
    double lower_tangent_radius_sq = 0.0;
    double upper_tangent_radius = 0.0;  // corner arc meets flank
    double upper_tangent_radius_sq = 0.0;
    // flank: Z = flank_offset + flank_slope x rho
    double flank_slope = 0.0;
    double flank_offset = 0.0;
    double cutting_radius = 0.0;      // flank's rho at the top of the cutting length
    double cutting_radius_sq = 0.0;
    double cutting_radius_with_clearance = 0.0;
    // neck (LENGTH3)
    double neck_radius = 0.0;
    double neck_radius_sq = 0.0;
    double neck_slope = 0.0;
    // shank
    double shank_radius = 0.0;
    double shank_radius_sq = 0.0;
    double shank_slope = 0.0;
    double shank_taper_top = 0.0;     // LENGTH3: top of the shank cone above values[1]
    // holder: section i spans radii up to radius[i] from height[i-1] to height[i]
    double holder_section_radius[HOLDER_RADIUS_COUNT] = {};
    double holder_section_radius_sq[HOLDER_RADIUS_COUNT] = {};
    double holder_section_height[HOLDER_HEIGHT_COUNT] = {};
    double holder_radius = 0.0;       // outermost holder radius
    double holder_radius_sq = 0.0;
    double holder_top = 0.0;          // top of the last section
    // tip
    double vertical_limit_sq = 0.0;   // VERTICAL tools: (D/2 - tip width)^2, else 0
    double radius_flat_sq = 0.0;      // RADIUS tools: corner offset e squared, else 0
    // attachment: [0] = holder radius and top; section i: half width, cumulative height
    double attachment_radius[ATTACHMENT_MAX_SECTIONS + 1] = {};
    double attachment_height[ATTACHMENT_MAX_SECTIONS + 1] = {};
    double attachment_outer_radius = 0.0;
    double attachment_display_radius[ATTACHMENT_MAX_SECTIONS] = {};  // unwidened halves
    // effective-length check radii, widened by a pitch-based clearance
    double check_radius_cutting = 0.0;
    double check_radius_neck = 0.0;
    double check_radius_shank = 0.0;
    double check_radius_cutting_sq = 0.0;
    double check_radius_neck_sq = 0.0;
    double check_radius_shank_sq = 0.0;
    double check_clearance_cutting = 0.0;
    double check_clearance_neck = 0.0;
    double check_clearance_shank = 0.0;
};

extern CurrentTool current_tool;
extern CutterGeometry cutter_geometry;

// Returns the current tool and its geometry to their start values (nothing selected).
void reset_current_tool();
