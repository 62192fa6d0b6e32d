// The tool exchange form of the plug-ins in the import direction: a ToolShape as a plug-in
// left it (its type code in `type`, the paired values in the exchange buffers) turned into
// a proper record, and the length record's extra values taken over. Pure functions on the
// records given; derive_tool_geometry (plugin_tool_export.h) completes a shape afterwards.
#pragma once

#include "workpiece/tool_records.h"

// Sets R := radii[0], taper angle := taper[0], tip width := widths[0], then by the code in
// shape.type: 1100 a general tool with the bottom-angle limit as written and taper limit
// taper[1]; 1000 the same without taper limit; 100 + t type t with taper limit taper[1];
// below 100 the type kept without limits. A T-throw tool (7) keeps its second radius and
// extra values and becomes flat (R 0), ball (D = 2R) or bull nose, corner at (D/2 - R, R),
// cutting length at least R; any other type has them cleared.
void import_plugin_tool(ToolShape& shape, const float radii[2], const float taper[2],
                        const float widths[2]);

// Value 5 := extra[0]; for kind 3 (LENGTH3) also value 3 := extra[1] and value 4 := extra[2].
void import_plugin_tool_length(ToolLength& length, const float extra[3]);
