// The tool as a wire model of revolution: its profile (radius and height pairs rising from
// the tip at (0, 0)) built from the current tool and its holder, and the mesh of 36 points
// per profile point on the ring of that radius. The profile has at most TOOL_PROFILE_MAX
// points; the cutting part is points 0 .. cutting_count - 1, the holder starts at
// holder_start. The buffers exist from the first tool file reading to the window's end.
#pragma once

#include <cstdint>
#include <vector>

#include "workpiece/attachment.h"
#include "workpiece/tool_records.h"

constexpr int TOOL_PROFILE_MAX = 47;
constexpr int TOOL_RING_POINTS = 36;  // one every 10 degrees

struct ToolMesh {
    int allocated = 0;                             // 1 between alloc_tool_mesh and free_tool_mesh
    int count = 0;                                 // profile points
    int cutting_count = 0;                         // points of the cutting part
    int holder_start = 0;                          // index of the first holder point
    double r[TOOL_PROFILE_MAX] = {};               // mm from the axis
    double z[TOOL_PROFILE_MAX] = {};               // mm above the tip
    std::vector<double> mesh_x, mesh_y;            // mm, ring k point j at k * 36 + j
    std::vector<std::int16_t> screen_x, screen_y;  // px, the projected mesh
    // Attachment boxes: per section the 4 bottom corners, then the 4 top corners (px).
    int attachment_sections = 0;
    int attachment_x[ATTACHMENT_MAX_SECTIONS][8] = {};
    int attachment_y[ATTACHMENT_MAX_SECTIONS][8] = {};
    int tip_x = 0, tip_y = 0;  // px, the projected tool tip
};

extern ToolMesh tool_mesh;

// Empty, unallocated mesh.
void reset_tool_mesh();

// The mesh buffers (47 x 36 points); a second call keeps them.
void alloc_tool_mesh();
void free_tool_mesh();

// Builds the profile of the current tool (current_tool, cutter_geometry, the grid pitch)
// with `arbor` as its holder, then the mesh. Allocates the buffers when needed.
void build_tool_profile(const ArborProfile& arbor);

// The largest ring radius of the profile (mm); 0 for an empty profile.
double tool_profile_max_radius();
