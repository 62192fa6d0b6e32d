// The paint cycle. A full render draws the grid as a height map when it is cut or carries
// paint marks on some nodes, and an uncut block as three faces; with no workpiece the view
// is only cleared. The window shows what the paint drew: the paint area plus the view
// rectangle whenever the view was copied or rendered.
#include "view/paint_view.h"

#include "definitions/define_settings.h"
#include "nc/run_state.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/height_map_render.h"
#include "view/pane_dc.h"
#include "view/projected_grid.h"
#include "view/shading.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"
#include "workpiece/height_grid.h"

namespace {

bool workpiece_exists() {
    return height_grid.state != MODEL_STATE_NONE && height_grid.heights != nullptr;
}

void fill_view_on_window() {
    platform::canvas_fill_rect(pane_dc.canvas, view_bitmap.view_region, drawing_pens.background);
    pane_dc_mark(view_bitmap.view_region);
}

}  // namespace

void copy_view_to_window() {
    const ViewBitmap& b = view_bitmap;
    platform::canvas_copy(pane_dc.canvas, b.view_left, b.view_top, b.view_width, b.view_height,
                          b.picture, b.view_left, b.view_top);
    pane_dc_mark(b.view_region);
}

ViewPaintHooks view_paint_hooks;

int run_in_progress() {
    return run_state.run_mode != RUN_MODE_IDLE && !run_state.paused;
}

void render_view_picture(int project) {
    if (batch_mode) return;
    ViewBitmap& b = view_bitmap;
    platform::Canvas& dc = b.memory;
    platform::canvas_set_pen(dc, drawing_pens.null_pen);
    const float up[3] = {0.0f, 0.0f, 1.0f};
    flat_level = shade_level(up);
    b.picture_step = projected_grid.step;
    b.picture_mesh_mode = define_settings.mesh_mode;
    if (workpiece_exists()) {
        apply_display_step_request();
        if (project) project_grid_nodes();
    }
    const HeightGrid& g = height_grid;
    if (workpiece_exists() &&
        (g.state == MODEL_STATE_CUT || g.attribute_colouring == ATTRIBUTE_COLOURING_SOME))
        render_height_map();
    else if (workpiece_exists() && g.state == MODEL_STATE_UNCUT)
        render_uncut_block();
    else
        platform::canvas_fill_rect(dc, b.picture_rect, drawing_pens.background);
    if (workpiece_exists() && view_paint_hooks.draw_picture_overlays)
        view_paint_hooks.draw_picture_overlays();
    redraw_flags.rotated = 0;
    redraw_flags.zoomed_out = 0;
    redraw_flags.stale = 0;
}

void paint_view(platform::WindowId window) {
    if (batch_mode) return;
    platform::PaintInfo paint = platform::begin_paint(window);
    if (paint.surface == nullptr) return;
    begin_paint_context(window, paint.surface, paint.area);
    if ((!redraw_flags.view_only || redraw_flags.panes) && view_paint_hooks.draw_status_panels)
        view_paint_hooks.draw_status_panels();
    redraw_flags.view_only = 0;
    redraw_flags.panes = 0;
    if (run_in_progress() || redraw_flags.stale) {
        render_view_picture(redraw_flags.stale);
        copy_view_to_window();
    } else if (!workpiece_exists()) {
        fill_view_on_window();
    } else {
        copy_view_to_window();
    }
    if (view_paint_hooks.draw_overlays) view_paint_hooks.draw_overlays();
    paint.area = end_paint_context();
    platform::end_paint(window, paint);
}
