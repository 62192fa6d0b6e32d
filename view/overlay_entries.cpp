// Window-bracketed overlays and the view as a picture; see overlay_entries.h.
#include "view/overlay_entries.h"

#include <algorithm>

#include "definitions/define_settings.h"
#include "platform/switches.h"
#include "view/axis_triad.h"
#include "view/difference_lines.h"
#include "view/drawing_resources.h"
#include "view/origin_marks.h"
#include "view/overlay_hooks.h"
#include "view/paint_view.h"
#include "view/pane_dc.h"
#include "view/projected_grid.h"
#include "view/tool_drawing.h"
#include "view/tool_screen_box.h"
#include "view/view_bitmap.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

using platform::PixelPoint;
using platform::PixelRect;

// Draws overlays on the main window on request, each inside one begin/end bracket of the pane
// context, so that what was marked appears when the bracket closes. In batch mode, or when the
// bracket cannot be opened, the drawing is skipped. A zoom band is erased by copying
// view_bitmap.picture back over it, after which the tool and the triad are drawn again.
// capture_view_picture needs no bracket: it composes the overlays on a copy of that picture.
template <typename Draw>
void on_window(platform::WindowId window, Draw draw) {
    if (batch_mode || !begin_pane_drawing(window)) return;
    draw();
    end_pane_drawing(window);
}

bool workpiece_exists() {
    return height_grid.state != MODEL_STATE_NONE && height_grid.heights != nullptr;
}

// The band's rectangle, both corners included (right and bottom exclusive).
PixelRect band_rect(PixelPoint a, PixelPoint b) {
    // The corners may come in any order: (10,40) and (30,20) give left 10, top 20, right 31,
    // bottom 41. Equal corners still give one pixel.
    return PixelRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                     std::max(a.y, b.y) + 1};
}

// The memory picture copied back over the border of the band's rectangle.
void erase_band(PixelPoint a, PixelPoint b) {
    const PixelRect r = band_rect(a, b);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The band is only an outline, so four strips one pixel thick restore it and the inside is
    // left alone.
    const PixelRect strips[4] = {{r.left, r.top, r.right, r.top + 1},
                                 {r.left, r.bottom - 1, r.right, r.bottom},
                                 {r.left, r.top, r.left + 1, r.bottom},
                                 {r.right - 1, r.top, r.right, r.bottom}};
    platform::Canvas& dc = pane_dc.canvas;
    // A corner may lie outside the view; the clip keeps the copy off whatever surrounds it.
    platform::canvas_set_clip(dc, view_bitmap.view_region);
    for (const PixelRect& s : strips)
        platform::canvas_copy(dc, s.left, s.top, s.right - s.left, s.bottom - s.top,
                              view_bitmap.picture, s.left, s.top);
    platform::canvas_clear_clip(dc);
    if (w > 0 && h > 0) pane_dc_mark(platform::intersect_pixel_rects(r, view_bitmap.view_region));
}

}  // namespace

void window_show_picture_with_grid_box(platform::WindowId window) {
    on_window(window, [] {
        copy_view_to_window();
        draw_paint_overlays();
        draw_grid_box(pane_dc.canvas);
    });
}

void window_draw_zoom_box(platform::WindowId window, PixelPoint anchor, PixelPoint previous,
                          PixelPoint corner) {
    on_window(window, [&] {
        // The old band goes first: both bands start at the anchor, so erasing later would wipe the
        // new edges where they run over the old ones.
        erase_band(anchor, previous);
        platform::Canvas& dc = pane_dc.canvas;
        platform::canvas_set_clip(dc, view_bitmap.view_region);
        platform::canvas_set_pen(dc, drawing_pens.red_dot);
        const PixelPoint band[5] = {
            anchor, {corner.x, anchor.y}, corner, {anchor.x, corner.y}, anchor};
        platform::canvas_polyline(dc, band, 5);
        platform::canvas_clear_clip(dc);
        // erase_band marked only the old rectangle, and the new one may reach beyond it.
        pane_dc_mark(
            platform::intersect_pixel_rects(band_rect(anchor, corner), view_bitmap.view_region));
        draw_paint_overlays();
    });
}

void window_erase_zoom_box(platform::WindowId window, PixelPoint anchor, PixelPoint corner) {
    on_window(window, [&] {
        erase_band(anchor, corner);
        draw_paint_overlays();
    });
}

void window_redraw_tool_at(platform::WindowId window, const double position[3]) {
    on_window(window, [&] { redraw_tool(pane_dc.canvas, view_bitmap.picture, position); });
}

void window_draw_difference_lines(platform::WindowId window, int direction) {
    on_window(window, [&] {
        draw_reference_difference_lines(pane_dc.canvas, direction);
        pane_dc_mark(view_bitmap.view_region);
    });
}

// Answers from the values stored at the last render, so a mesh setting changed since then does not
// count until the picture is rendered again.
int view_picture_thinned() {
    return view_bitmap.picture_step > 1 && !view_bitmap.picture_mesh_mode;
}

int capture_view_picture(platform::Surface& out, int full_detail) {
    const ViewBitmap& b = view_bitmap;
    if (batch_mode || b.view_width <= 0 || b.view_height <= 0 || b.picture.width == 0) return 0;
    if (full_detail && view_picture_thinned() && workpiece_exists()) {
        const int mesh = define_settings.mesh_mode;
        define_settings.mesh_mode = 0;
        set_display_step(0);
        render_view_picture(1);
        define_settings.mesh_mode = mesh;
        set_display_step(1);
        // render_view_picture has just cleared this flag, so it is set after the call; otherwise
        // the next paint could go on copying the full-detail picture.
        redraw_flags.stale = 1;
    }
    // The overlays go onto a copy: the memory picture must stay free of them, since
    // copying it back is how the tool and the bands are erased.
    platform::Surface copy = b.picture;
    platform::Canvas dc;
    platform::init_canvas(dc, &copy);
    // The box describes the tool on the window; it is put back after the drawing on the copy,
    // which must not change it.
    const ToolScreenBox shown = tool_screen_box;
    if (define_settings.tool_display && workpiece_exists()) {
        project_tool_mesh(machine_position.program_position);
        draw_tool(dc);
    }
    draw_axis_triad(dc);
    tool_screen_box = shown;
    if (out.ensure_size(b.view_width, b.view_height) < 0) return 0;
    platform::copy_surface_pixels(out, 0, 0, copy, b.view_left, b.view_top, b.view_width,
                                  b.view_height);
    return 1;
}
