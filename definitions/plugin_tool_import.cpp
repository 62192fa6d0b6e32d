// Import of a tool from the plug-ins' exchange form; see plugin_tool_import.h.
#include "definitions/plugin_tool_import.h"

#include <algorithm>

#include "include/plugin_api/kx_common.h"

namespace {

// Turns a tool as a plug-in wrote it into the program's own record. The entry function copies the
// first value of each exchange array, splits the type code into type and limits, and then tests
// for a T-throw tool. That test needs the plain type, so it has to follow the split. Tool lengths
// take a separate path.
void import_limits(ToolShape& s, const float taper[2]) {
    const int code = s.type;
    // Tested first, because 1000 and 1100 would also pass the taper-limit test below.
    if (code == KX_TOOL_CODE_BOTH_LIMITS || code == KX_TOOL_CODE_BOTTOM_LIMIT) {
        s.type = TOOL_TYPE_GENERAL;  // the bottom-angle limit stays as the plug-in wrote it
        s.taper_limit = code == KX_TOOL_CODE_BOTH_LIMITS ? taper[1] : 0.0f;
        return;
    }
    s.bottom_angle_limit = 0.0f;
    // Code 107 becomes type 7 with its limit in taper[1], so it still reaches the T-throw step.
    if (code >= KX_TOOL_CODE_TAPER_LIMIT) {
        s.type = code - KX_TOOL_CODE_TAPER_LIMIT;
        s.taper_limit = taper[1];
    } else {
        s.taper_limit = 0.0f;
    }
}

// A T-throw tool becomes the flat, ball or bull-nose tool of its D and R.
void import_t_throw(ToolShape& s, const float radii[2], const float widths[2]) {
    const float R = s.corner_radius;
    s.second_radius = radii[1];
    s.plugin_value_1 = widths[0];
    s.plugin_value_2 = widths[1];
    s.length = std::max(s.length, R);
    s.corner_height = R;
    // D 20 with R 4 gives offset 6, a bull nose; D 8 with R 4 gives 0, a ball.
    s.corner_offset = s.diameter / 2.0f - R;
    s.tip_width = s.taper_angle = s.bottom_angle = 0.0f;
    if (R == 0.0f) {
        s.type = TOOL_TYPE_FLAT;
    } else if (s.diameter == 2.0f * R) {
        s.type = TOOL_TYPE_BALL;
    } else {
        s.type = TOOL_TYPE_BULL;
    }
}

}  // namespace

void import_plugin_tool(ToolShape& s, const float radii[2], const float taper[2],
                        const float widths[2]) {
    s.corner_radius = radii[0];
    s.taper_angle = taper[0];
    s.tip_width = widths[0];
    import_limits(s, taper);
    if (s.type == KX_TOOL_CODE_T_THROW) {
        import_t_throw(s, radii, widths);
    } else {
        s.second_radius = s.plugin_value_1 = s.plugin_value_2 = 0.0f;
    }
}

void import_plugin_tool_length(ToolLength& length, const float extra[3]) {
    length.values[5] = extra[0];
    if (length.kind == LENGTH_KIND_LENGTH3) {
        length.values[3] = extra[1];
        length.values[4] = extra[2];
    }
}
