// The tool exchange form of the plug-ins in the export direction (the current tool handed
// to a simulation plug-in) and the shape fields that follow from a tool's type, filled
// after every import and after a plug-in changed an exported tool. Pure functions on the
// records given; the exchange buffers are the ones in plugin_tool_state.
#pragma once

#include "workpiece/tool_records.h"

// Exports shape: code := type (+ 100 when the shape has a taper limit), radii[0] := R,
// taper[0] := taper angle, taper[1] := taper limit; for a T-throw tool (type 7) radii[1]
// := the second radius and widths[0..1] := its two extra values, for every other type
// widths[0] := the tip width. Other buffer entries are left as they are.
void export_tool_record(const ToolShape& shape, int& code, float radii[2], float taper[2],
                        float widths[2]);

// Exports the length record's extra values: extra[0] := value 5; for kind 3 (LENGTH3)
// also extra[1] := value 3 and extra[2] := value 4.
void export_tool_length(const ToolLength& length, float extra[3]);

// Fills the fields that follow from the type: ball R and corner height from D; bull nose
// corner offset and height from D and R; taper ball D from R and the taper angle (bottom
// angle 0, taper limit bounded); radius form corner offset as its flat width; general
// tool taper limit bounded. Other types are left unchanged.
void derive_tool_geometry(ToolShape& shape);
