// Overlays the shell draws over the main window outside the paint message: the quick
// picture of a drag or a wheel zoom (the last rendered picture with the tool, the triad and
// the grid box of the new view over it), the zoom box's rubber band, the tool at a chosen
// position, the difference segments at once, and the view with its overlays as a picture.
// The memory picture is never drawn into here, so copying it back always erases what was
// drawn. Nothing happens in batch mode.
#pragma once

#include "platform/drawing/pixel_rect.h"
#include "platform/drawing/surface.h"
#include "platform/shell/shell_types.h"

// The view of the memory picture, the tool (TOOL DISPLAY on, with a workpiece), the triad
// and the grid box as the current view projects them.
void window_show_picture_with_grid_box(platform::WindowId window);

// The rubber band of the zoom box, a rectangle from anchor to corner (client px) in the red
// dotted pen; the band last drawn to `previous` is erased first and the tool and the triad
// are drawn again over both.
void window_draw_zoom_box(platform::WindowId window, platform::PixelPoint anchor,
                          platform::PixelPoint previous, platform::PixelPoint corner);
// Erases the band from anchor to corner (the memory picture copied back over its border).
void window_erase_zoom_box(platform::WindowId window, platform::PixelPoint anchor,
                           platform::PixelPoint corner);

// The tool erased where it was drawn and drawn with its tip at program position (mm).
void window_redraw_tool_at(platform::WindowId window, const double position[3]);

// The difference segments of direction (DIFFERENCE_*) over the view of the window.
void window_draw_difference_lines(platform::WindowId window, int direction);

// 1 when the picture was last rendered thinned: a display step above 1, not as a mesh.
int view_picture_thinned();

// The view as a picture of view size in `out`: the view rectangle of the memory picture
// (rendered once at full detail without the mesh first when full_detail is set and the
// picture is thinned; the next paint renders it again as the settings ask) with the tool
// (TOOL DISPLAY on, with a workpiece) and the triad. Returns 1, or 0 without a view.
int capture_view_picture(platform::Surface& out, int full_detail);
