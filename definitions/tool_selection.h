// Making a magazine slot the current tool and deriving its cutting geometry: the profile
// radii and heights, the shank and neck, the holder sections and the attachment, widened
// by ARBOR CLEARANCE when a pitch is given, and the clearance-dependent radii. Selecting an
// undefined slot replaces only the shape copy and keeps everything else. The display side
// (tool picture, tool-top colour, tool panel) is not drawn from here: the requests below
// are set and the view applies them right after the call.
#pragma once

#include "workpiece/current_tool.h"

// What the tool display has to do after a tool file reading or a selection.
struct ToolDisplayRequests {
    int alloc_tool_mesh = 0;         // 1: the tool mesh buffers must exist (not in batch mode)
    int rebuild_tool_picture = 0;    // 1: rebuild the tool picture from the current holder
    int tool_top_colour_changed = 0;  // 1: the effective tool-top colour changed (new pen)
    int reset_tool_panel_picture = 0;  // 1: the tool panel's picture state is to be cleared
};

extern ToolDisplayRequests tool_display_requests;

// Returns the display requests to none.
void reset_tool_display_requests();

// Makes slot n current and derives the geometry. display != 0 asks for the tool picture
// (when TOOL DISPLAY is on); pitch > 0 applies ARBOR CLEARANCE with that grid pitch (mm).
// A number outside the allocated table changes nothing.
void select_tool(int n, int display, double pitch);

// Recomputes the tool and shank clearances and the effective-length check radii from the
// current geometry, the TOOL CLEARANCE and LENGTH TYPE settings, the run's fast and
// optimise flags and the grid pitch (grid_config.work_pitch).
void compute_tool_clearance();

// Holder diameter d (mm) widened by ARBOR CLEARANCE: mode 2 adds twice the clearance value,
// otherwise 2 x sqrt((d/2 + p)^2 + (p/2)^2) with p the grid pitch (mm).
float arbor_diameter_with_clearance(float d, double pitch);

// Lower tangent radius (mm) of an oval tool with half-axes a (across) and b (along the
// axis), corner radius r and diameter D: the first root of the tangency equation, in the
// solver's order, that lies strictly between D/2 - r and D/2; 0 when none does.
double oval_tool_profile_point(double a, double b, double r, double D);
