// The tool over the view: its mesh projected at a program position, drawn as meridians and
// rings (cutting part in the tool-top pen, shank in the tool-side pen, holder in the arbor
// pen, attachments as boxes), and erased by copying the memory picture back over the box
// it covered. The box (tool_screen_box) is sized by everything drawn, so the copy-back
// leaves nothing of the old tool; a deferred partial redraw merges its rectangle into it.
#pragma once

#include "platform/drawing/canvas.h"

// Projects the mesh with the tool tip at program position `position` (mm), the work
// offset and the tool's shift applied; also the attachment boxes when one is mounted.
void project_tool_mesh(const double position[3]);

// The screen box (px, inclusive) of the projected tool into tool_screen_box.
void tool_screen_bounds();

// Draws the projected tool on `dc` (clipped to the view), then tool_screen_bounds. Nothing
// for an undefined tool. On the pane context the box is marked for showing.
void draw_tool(platform::Canvas& dc);

// Copies `memory` over the old tool box (and any deferred rectangle in it) on `window_dc`,
// then projects and draws the tool at `position`. Without a defined tool only the copy.
void redraw_tool(platform::Canvas& window_dc, const platform::Surface& memory,
                 const double position[3]);
