// Repainting only what changed: the cells that overlap the changed rectangle (widened by a
// cell's width in pixels and clipped to the view) are drawn again, one by one and in the
// order of the full render, into the memory picture, and that rectangle is copied to the
// window (or handed to the tool's screen box when the tool redraw copies it). The node
// table must already hold the changed nodes' new screen points.
#pragma once

#include "platform/drawing/canvas.h"

// Draws one displayed cell (corner (i0, j0), width w, height h in nodes) on `dc` with
// the null pen: one quadrilateral when both triangles share a brush and face the viewer,
// else each facing triangle in its own brush (triangle b first in sectors 0-4, a first in
// 5-11, as the full render draws them).
void draw_cell(platform::Canvas& dc, int i0, int i1, int w, int j0, int j1, int h);

// Repaints the changed rectangle into `dc` (the memory picture) and copies it to the
// window; with defer set the copy rectangle is merged into tool_screen_box instead.
// Nothing when the changed rectangle is empty. The changed rectangle is not reset here.
void redraw_changed_region(platform::Canvas& dc, int defer);
