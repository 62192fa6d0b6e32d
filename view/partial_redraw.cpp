// Partial redraw of the memory picture after the grid changed under a known screen
// rectangle. Cells are drawn singly (no batching) in the full render's order, and the
// walls are rebuilt from the node table, so the repainted pixels match a full render.
// Rectangles here are inclusive pixel ranges until they are handed to the canvas.
#include "view/partial_redraw.h"

#include <algorithm>
#include <cmath>

#include "platform/switches.h"
#include "view/cell_walk.h"
#include "view/drawing_resources.h"
#include "view/height_map_render.h"
#include "view/pane_dc.h"
#include "view/shading.h"
#include "view/tool_screen_box.h"
#include "view/view_bitmap.h"
#include "workpiece/display_hooks.h"

namespace {

using platform::Canvas;
using platform::PixelPoint;
using platform::PixelRect;

struct InclusiveRect {
    int left, top, right, bottom;
};

// The changed rectangle widened by `margin` and clipped to the view rectangle.
InclusiveRect widened_in_view(int margin) {
    const ViewBitmap& b = view_bitmap;
    const DirtyRect& d = dirty_rect;
    return InclusiveRect{
        std::max(b.view_left, d.min_x - margin), std::max(b.view_top, d.min_y - margin),
        std::min(b.view_right, d.max_x + margin), std::min(b.view_bottom, d.max_y + margin)};
}

PixelRect exclusive(const InclusiveRect& r) {
    const ViewBitmap& b = view_bitmap;
    const PixelRect pr{r.left, r.top, r.right + 1, r.bottom + 1};
    return platform::intersect_pixel_rects(pr, b.view_region);
}

void fill_polygon(Canvas& dc, int brush, const PixelPoint* pts, int n) {
    brush = std::clamp(brush, 0, SHADE_BRUSH_COUNT - 1);
    platform::canvas_set_brush(
        dc, platform::Brush{platform::BrushStyle::solid, shade_brushes.brushes[brush]});
    platform::canvas_polygon(dc, pts, n);
}

bool overlaps(const DisplayCell& c, const InclusiveRect& r) {
    const int min_x = std::min({c.x[0], c.x[1], c.x[2], c.x[3]});
    const int max_x = std::max({c.x[0], c.x[1], c.x[2], c.x[3]});
    const int min_y = std::min({c.y[0], c.y[1], c.y[2], c.y[3]});
    const int max_y = std::max({c.y[0], c.y[1], c.y[2], c.y[3]});
    return max_x >= r.left && min_x <= r.right && max_y >= r.top && min_y <= r.bottom;
}

void draw_loaded_cell(Canvas& dc, const DisplayCell& cell) {
    int brush[2] = {0, 0};
    float fa = 0.0f, fb = 0.0f;
    cell_shade_colours(cell.i0, cell.i1, cell.w, cell.j0, cell.j1, cell.h, brush, &fa, &fb);
    const PixelPoint p[4] = {{cell.x[0], cell.y[0]},
                             {cell.x[1], cell.y[1]},
                             {cell.x[2], cell.y[2]},
                             {cell.x[3], cell.y[3]}};
    if (brush[0] == brush[1] && fa > 0.0f && fb > 0.0f) {
        fill_polygon(dc, brush[0], p, 4);
        return;
    }
    const PixelPoint ta[3] = {p[0], p[1], p[3]};
    const PixelPoint tb[3] = {p[2], p[3], p[1]};
    // The full render's order: where a perspective view folds a cell the triangles
    // overlap, and the later one must win in both renders.
    const bool a_first = view_state.sector > 4;
    for (int k = 0; k < 2; ++k) {
        const bool is_a = (k == 0) == a_first;
        if ((is_a ? fa : fb) > 0.0f) fill_polygon(dc, brush[is_a ? 0 : 1], is_a ? ta : tb, 3);
    }
}

struct CellBox {
    int c_lo, c_hi, r_lo, r_hi;
};

// The cells whose surface can show inside r: the plan region under r between the lowest
// and the highest surface height, widened by a cell. All cells when it cannot be bounded.
CellBox cells_behind(const InclusiveRect& r) {
    const ProjectedGrid& p = projected_grid;
    const CellBox all{0, p.columns_2, 0, p.rows_2};
    float low = 0.0f, high = 0.0f;
    if (!surface_height_range(&low, &high)) return all;
    const double xs[2] = {r.left - 1.0, r.right + 2.0}, ys[2] = {r.top - 1.0, r.bottom + 2.0};
    const double zs[2] = {low, high};
    double x_lo = 1e300, x_hi = -1e300, y_lo = 1e300, y_hi = -1e300;
    for (int k = 0; k < 8; ++k) {
        double x = 0.0, y = 0.0;
        if (!screen_to_plan_at_height(xs[k & 1], ys[(k >> 1) & 1], zs[k >> 2], &x, &y)) return all;
        x_lo = std::min(x_lo, x);
        x_hi = std::max(x_hi, x);
        y_lo = std::min(y_lo, y);
        y_hi = std::max(y_hi, y);
    }
    const double cell = height_grid.pitch * p.step;
    auto index = [cell](double v, int last) {
        const double c = std::floor(v / cell);
        return static_cast<int>(std::clamp(c, -1.0, last + 1.0));
    };
    return CellBox{std::max(0, index(x_lo, p.columns_2) - 1),
                   std::min(p.columns_2, index(x_hi, p.columns_2) + 1),
                   std::max(0, index(y_lo, p.rows_2) - 1),
                   std::min(p.rows_2, index(y_hi, p.rows_2) + 1)};
}

// The window copy of the changed area, or its hand-over to the tool redraw.
void show_changed_area(Canvas& dc, int defer) {
    const ViewBitmap& b = view_bitmap;
    const DirtyRect& d = dirty_rect;
    if (!(b.view_left < d.max_x && 0 < d.max_y && d.min_x < b.view_right &&
          d.min_y < b.client_rect.bottom))
        return;
    const int margin2 = static_cast<int>(std::trunc(height_grid.pitch * view_state.scale + 0.5));
    const InclusiveRect r2 = widened_in_view(margin2);
    if (r2.left > r2.right || r2.top > r2.bottom) return;
    if (defer) {
        ToolScreenBox& t = tool_screen_box;
        t.min_x = std::min(t.min_x, r2.left);
        t.min_y = std::min(t.min_y, r2.top);
        t.max_x = std::max(t.max_x, r2.right);
        t.max_y = std::max(t.max_y, r2.bottom);
        return;
    }
    if (dc.surface == nullptr) return;
    const bool opened = !pane_dc_open() && begin_pane_drawing(b.window);
    if (pane_dc_open()) {
        const PixelRect area = exclusive(r2);
        platform::canvas_copy(pane_dc.canvas, area.left, area.top, area.right - area.left,
                              area.bottom - area.top, *dc.surface, area.left, area.top);
        pane_dc_mark(area);
    }
    if (opened) end_pane_drawing(b.window);
}

}  // namespace

void draw_cell(Canvas& dc, int i0, int i1, int w, int j0, int j1, int h) {
    if (batch_mode) return;
    const int step = std::max(1, projected_grid.step);
    DisplayCell cell;
    load_display_cell(i0 / step, j0 / step, cell);
    cell.i1 = i1;
    cell.j1 = j1;
    if (cell.w != w || cell.h != h) return;  // not a displayed cell
    draw_loaded_cell(dc, cell);
}

void redraw_changed_region(Canvas& dc, int defer) {
    if (batch_mode || dirty_rect_empty(dirty_rect)) return;
    const HeightGrid& g = height_grid;
    if (g.heights == nullptr || g.projected_nodes == nullptr || projected_grid.columns < 2) return;
    const int margin = std::max(1, static_cast<int>(std::trunc(g.pitch * view_state.scale)));
    const InclusiveRect r = widened_in_view(margin);
    const PixelRect area = exclusive(r);
    if (!platform::pixel_rect_empty(area)) {
        platform::canvas_set_clip(dc, area);
        platform::canvas_fill_rect(dc, area, drawing_pens.background);
        platform::canvas_set_pen(dc, drawing_pens.null_pen);
        DisplayCell cell;
        const CellBox box = cells_behind(r);
        walk_visible_cells_within(box.c_lo, box.c_hi, box.r_lo, box.r_hi, [&](int c, int row) {
            load_display_cell(c, row, cell);
            if (overlaps(cell, r)) draw_loaded_cell(dc, cell);
        });
        rebuild_front_walls();
        draw_front_walls(dc);
        platform::canvas_clear_clip(dc);
    }
    if (&dc != &pane_dc.canvas) show_changed_area(dc, defer);
}
