// The full render of the workpiece into the memory picture: the displayed grid back to
// front as shaded quadrilaterals and triangles in batches of one brush (at most 300
// pending points, each polygon filled on its own by the even-odd rule with the null pen),
// or a wireframe in mesh mode, or an uncut block as three faces; then the front walls.
// Cells that degenerate to a line on screen, and cells wholly outside the view unless
// the whole grid is inside it, are skipped before any shading.
#pragma once

#include "platform/drawing/canvas.h"

// Most points a batch holds before it is drawn; a batch never exceeds this plus one quad.
constexpr int BATCH_POINT_LIMIT = 300;

// Full shaded render (or the wireframe in mesh mode) into the memory picture.
void render_height_map();

// Full render of an uncut block: the top face and the two front faces.
void render_uncut_block();

// Wire mesh of the displayed grid in the work colour, with the bottom outline and the
// vertical corner edges, on `dc` (clipped to the view by the caller); lifts the clip.
void draw_wireframe(platform::Canvas& dc);

// The front walls (row and column) in the work ramp by their outward normals; walls whose
// grid edge lies outside the visible window are left out.
void draw_front_walls(platform::Canvas& dc);
