// The side view of one tool in the tool panel: its silhouette drawn from the tip upward in
// the tool's pen colour, right half and its mirror image, scaled into a rectangle (heights
// grow upward from 5 px above the rectangle's bottom), the holder sections as filled
// polygons, a dotted guide at the effective length, the diameter, the required projection
// length and the tool number as texts, and red crosses at the recorded engagement points.
// Profile points are (rho, z) in mm taken to integer picture points by value x scale + 0.5;
// a point equal to the one before is dropped.
#pragma once

#include <vector>

#include "platform/drawing/canvas.h"
#include "workpiece/current_tool.h"

// How much of the tool the picture shows (the panel's picture mode).
constexpr int PICTURE_WHOLE_HOLDER = 0;  // the tool with its whole holder
constexpr int PICTURE_HOLDER_BASE = 1;   // the tool and the holder's base section
constexpr int PICTURE_CUTTING_END = 2;   // a square of the tool's width at its tip
constexpr int PICTURE_MODE_COUNT = 3;

using PicturePoints = std::vector<platform::PixelPoint>;

// Appends (rho, z) x scale rounded half up, unless it equals the last point.
void add_picture_point(PicturePoints& points, double rho, double z, double scale);

// The oval bottom: 11 points on the ellipse (e sin t, f - f cos t) for t from 0 to
// asin(r1 / e) when D/2 < e, else to 90 degrees.
void tool_arc_points(PicturePoints& points, const ToolShape& s, double r1, double scale);
// The upper corner of a T-throw tool (radius: its second radius, > 0): 11 points of the
// quarter circle centred at (D/2 - R, h - R), h its first plug-in value.
void tool_corner_arc_points(PicturePoints& points, const ToolShape& s, double scale);
// A concave corner (R not positive): 11 points of the arc of radius |R| about the corner
// centre from the bottom's end (rho1, z1) to the flank's start (rho2, z2).
void holder_arc_points(PicturePoints& points, const CutterGeometry& g, double rho1, double z1,
                       double rho2, double z2, double scale);
// The corner arc about the corner centre: RADIUS tools the full circle (41 points), OVAL
// tools from asin((r1 - rho_c) / R) to 90 degrees (none for R = 0), others from the bottom
// angle to 90 degrees minus the taper angle (11 points each).
void profile_arc_points(PicturePoints& points, const ToolShape& s, const CutterGeometry& g,
                        double scale);

// A polyline through (x0 + px, y0 - py); the mirrored form runs through (x0 - px, y0 - py)
// in reverse order.
void draw_point_chain(platform::Canvas& c, int x0, int y0, const PicturePoints& points);
void draw_point_chain_mirrored(platform::Canvas& c, int x0, int y0, const PicturePoints& points);

// The right half of the silhouette at `scale` px/mm, from the tip to the top of the shank.
PicturePoints tool_silhouette_points(const ToolShape& s, const ToolLength& l,
                                     const CutterGeometry& g, double top, double scale);

// The picture's size in mm: W (twice the larger of the cutting and shank radii, or the
// holder's width) and H by the picture mode.
struct PictureExtent {
    double width = 0.0;
    double height = 0.0;
};
PictureExtent tool_picture_extent(const ToolLength& l, const ArborProfile& a,
                                  const CutterGeometry& g, int picture_mode);

// What one picture shows: the tool's records, its derived geometry and where it stands.
struct ToolPictureInput {
    int tool_number = 0;
    const ToolShape* shape = nullptr;
    const ToolLength* length = nullptr;
    const ArborProfile* arbor = nullptr;  // the slot's holder, unwidened
    const CutterGeometry* geometry = nullptr;
    int pen = 0;                   // 0..7
    bool from_nc_program = false;  // no tool number is shown
    int picture_mode = PICTURE_WHOLE_HOLDER;
};

// Draws the tool into rect (clipped to it).
void draw_tool_picture(platform::Canvas& c, const platform::PixelRect& rect,
                       const ToolPictureInput& tool);
