// Export of a tool into the plug-ins' exchange form and the type-dependent shape fields.
// Computations run in double and are stored as float, as the tool file reader does.
#include "definitions/plugin_tool_export.h"

#include <cmath>

#include "definitions/tool_shape_math.h"
#include "include/plugin_api/kx_common.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Diameter of a taper ball tool's flank cone at the tip height: 2R(cos B + sin B tan B -
// tan B) for corner radius R and taper angle B in degrees.
float taper_ball_diameter(float R, float B) {
    const double b = B * PI / 180.0;
    return static_cast<float>(2.0 * R * (std::cos(b) + std::sin(b) * std::tan(b) - std::tan(b)));
}

}  // namespace

void export_tool_record(const ToolShape& shape, int& code, float radii[2], float taper[2],
                        float widths[2]) {
    code = shape.type + (shape.taper_limit > 0.0f ? KX_TOOL_CODE_TAPER_LIMIT : 0);
    radii[0] = shape.corner_radius;
    taper[0] = shape.taper_angle;
    // the limit travels with the code, so a plug-in never sees a stale one from an earlier import
    taper[1] = shape.taper_limit;
    if (shape.type == KX_TOOL_CODE_T_THROW) {
        radii[1] = shape.second_radius;
        widths[0] = shape.plugin_value_1;
        widths[1] = shape.plugin_value_2;
    } else {
        widths[0] = shape.tip_width;
    }
}

void export_tool_length(const ToolLength& length, float extra[3]) {
    extra[0] = length.values[5];
    if (length.kind == LENGTH_KIND_LENGTH3) {
        extra[1] = length.values[3];
        extra[2] = length.values[4];
    }
}

void derive_tool_geometry(ToolShape& s) {
    switch (s.type) {
        case TOOL_TYPE_BALL:
            s.corner_radius = s.diameter / 2.0f;
            s.corner_height = s.diameter / 2.0f;
            break;
        case TOOL_TYPE_BULL:
            s.corner_offset = s.diameter / 2.0f - s.corner_radius;
            s.corner_height = s.corner_radius;
            break;
        case TOOL_TYPE_TAPER_BALL:
            s.diameter = taper_ball_diameter(s.corner_radius, s.taper_angle);
            s.bottom_angle = 0.0f;
            if (s.taper_limit > 0.0f)
                taper_tool_limit(s.diameter, s.corner_radius, 0.0f, s.taper_angle, s.length,
                                 s.taper_limit);
            break;
        case TOOL_TYPE_RADIUS:
            s.corner_offset = radius_tool_flat_width(s.diameter, s.corner_radius, s.corner_height);
            break;
        case TOOL_TYPE_GENERAL:
            if (s.taper_limit > 0.0f)
                taper_tool_limit(s.diameter, s.corner_radius, s.bottom_angle, s.taper_angle,
                                 s.length, s.taper_limit);
            break;
        default:
            break;
    }
}
