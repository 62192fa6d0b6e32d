// Origin marks and grid box. Axis lengths are 30 pixels at the current scale.
#include "view/origin_marks.h"

#include <algorithm>
#include <cstdlib>

#include "definitions/define_settings.h"
#include "view/drawing_resources.h"
#include "view/pane_dc.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

// Projects and draws the origin axes, the tool-point cross and the grid's box.
// compute_origin_marks turns the work offset and program position into pixels in origin_marks;
// draw_origin_marks and near_control_point_mark call it first, so both follow the current view and
// overwrite the shared marks. The box does not use origin_marks but projects its corners straight
// from the grid's size and heights. Lines go through draw_segments, which takes them as pairs of
// points and uses the pen already set on the canvas.
OriginMarks origin_marks;

namespace {

using platform::Canvas;
using platform::PixelPoint;

constexpr double MARK_AXIS_PIXELS = 30.0;

PixelPoint project(double x, double y, double z) {
    PixelPoint p;
    project_to_screen_int(x, y, z, &p.x, &p.y);
    return p;
}

bool workpiece_exists() {
    return height_grid.state != MODEL_STATE_NONE && height_grid.heights != nullptr;
}

bool work_offset_zero() {
    const double* w = machine_position.work_offset;
    // The comparison is exact: an offset of 0.001 on one axis already counts as non-zero and gives
    // solid axes.
    return w[0] == 0.0 && w[1] == 0.0 && w[2] == 0.0;
}

// Draws the segments and marks their bounding box on the pane context.
void draw_segments(Canvas& dc, const PixelPoint* from_to, int segments) {
    // Starts from the first point, so at least one segment is needed.
    platform::PixelRect box{from_to[0].x, from_to[0].y, from_to[0].x, from_to[0].y};
    for (int s = 0; s < segments; ++s) {
        platform::canvas_polyline(dc, from_to + 2 * s, 2);
        for (int e = 0; e < 2; ++e) {
            // Segment s owns points 2s and 2s + 1; segment 2 joins points 4 and 5.
            const PixelPoint p = from_to[2 * s + e];
            box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                   std::max(box.bottom, p.y)};
        }
    }
    const int reach = std::max(1, dc.pen.width);
    // Only the pane context keeps a marked area; on another canvas the segments are drawn without
    // marking.
    if (&dc == &pane_dc.canvas)
        pane_dc_mark(platform::PixelRect{box.left - reach, box.top - reach, box.right + reach + 1,
                                         box.bottom + reach + 1});
}

void draw_axes(Canvas& dc, PixelPoint origin, const PixelPoint ends[3]) {
    const PixelPoint s[6] = {origin, ends[0], origin, ends[1], origin, ends[2]};
    draw_segments(dc, s, 3);
}

}  // namespace

void reset_origin_marks() {
    origin_marks = OriginMarks{};
}

void compute_origin_marks() {
    OriginMarks& m = origin_marks;
    const HeightGrid& g = height_grid;
    // Dividing by the scale keeps the axes the same size at any zoom: at scale 2 they are 15 mm
    // long. A scale of zero or less counts as 1.
    const double len = MARK_AXIS_PIXELS / (view_state.scale > 0.0 ? view_state.scale : 1.0);
    const double* w = machine_position.work_offset;
    const double* p = machine_position.program_position;
    // Projection takes coordinates relative to the grid's corner, so machine zero lies at minus
    // the grid origin: with x0 = -50 it is 50 mm along grid X.
    const double mo[3] = {-g.x0, -g.y0, 0.0};
    const double wo[3] = {w[0] - g.x0, w[1] - g.y0, w[2]};
    m.machine_origin = project(mo[0], mo[1], mo[2]);
    m.work_origin = project(wo[0], wo[1], wo[2]);
    for (int a = 0; a < 3; ++a) {
        const double d[3] = {a == 0 ? len : 0.0, a == 1 ? len : 0.0, a == 2 ? len : 0.0};
        m.machine_axes[a] = project(mo[0] + d[0], mo[1] + d[1], mo[2] + d[2]);
        m.work_axes[a] = project(wo[0] + d[0], wo[1] + d[1], wo[2] + d[2]);
    }
    // The program position counts from the work origin, so the offset is added: position 10,
    // offset 100 and x0 60 give 50 in the grid.
    m.tool_point = project(p[0] + w[0] - g.x0, p[1] + w[1] - g.y0, p[2] + w[2]);
}

int near_control_point_mark(PixelPoint at) {
    compute_origin_marks();
    const PixelPoint& p = origin_marks.tool_point;
    // The hit area is a diamond: distances of 12 and 8 add up to 20 and hit, 15 and 10 miss. There
    // is no test for a workpiece here.
    return std::abs(at.x - p.x) + std::abs(at.y - p.y) <= 20 ? 1 : 0;
}

void draw_origin_marks(Canvas& dc) {
    // Runs before the early return, so origin_marks is up to date even when nothing is drawn.
    compute_origin_marks();
    if (!workpiece_exists() || !define_settings.basic_axis) return;
    const OriginMarks& m = origin_marks;
    platform::canvas_set_clip(dc, view_bitmap.view_region);
    platform::canvas_set_pen(dc, drawing_pens.green);
    draw_axes(dc, m.machine_origin, m.machine_axes);
    // With a zero offset both origins project to the same pixels, so the red axes fall exactly on
    // the green ones drawn before; transparent dots let the green remain between them.
    if (work_offset_zero()) {
        const platform::BackgroundMode mode = dc.background_mode;
        platform::canvas_set_background_mode(dc, platform::BackgroundMode::transparent);
        platform::canvas_set_pen(dc, drawing_pens.red_dot);
        draw_axes(dc, m.work_origin, m.work_axes);
        platform::canvas_set_background_mode(dc, mode);
    } else {
        platform::canvas_set_pen(dc, drawing_pens.red);
        draw_axes(dc, m.work_origin, m.work_axes);
    }
    // Selected again because the zero-offset branch leaves the dotted pen on the canvas.
    platform::canvas_set_pen(dc, drawing_pens.red);
    const PixelPoint t = m.tool_point;
    const PixelPoint cross[4] = {{t.x - 2, t.y}, {t.x + 3, t.y}, {t.x, t.y - 2}, {t.x, t.y + 3}};
    draw_segments(dc, cross, 2);
    platform::canvas_clear_clip(dc);
}

void draw_grid_box(Canvas& dc) {
    if (!workpiece_exists()) return;
    const HeightGrid& g = height_grid;
    // The corners go round the rectangle in order, so joining corner c to c + 1 gives its sides
    // and no diagonal.
    const double xs[4] = {0.0, g.nx_1 * g.pitch, g.nx_1 * g.pitch, 0.0};
    const double ys[4] = {0.0, 0.0, g.ny_1 * g.pitch, g.ny_1 * g.pitch};
    PixelPoint low[5], high[5];
    for (int c = 0; c < 4; ++c) {
        low[c] = project(xs[c], ys[c], g.lowest_z);
        high[c] = project(xs[c], ys[c], g.top_z);
    }
    // Repeating the first corner lets the edge from corner 3 close the loop without wrapping the
    // index.
    low[4] = low[0];
    high[4] = high[0];
    const platform::BackgroundMode mode = dc.background_mode;
    platform::canvas_set_clip(dc, view_bitmap.view_region);
    platform::canvas_set_background_mode(dc, platform::BackgroundMode::transparent);
    platform::canvas_set_pen(dc, drawing_pens.red_dot_wide);
    // Points 0 to 7 hold the lower edges and 8 to 15 the upper ones; for c = 3 these are points 6
    // and 7, and 14 and 15.
    PixelPoint edges[16];
    for (int c = 0; c < 4; ++c) {
        edges[2 * c] = low[c];
        edges[2 * c + 1] = low[c + 1];
        edges[8 + 2 * c] = high[c];
        edges[8 + 2 * c + 1] = high[c + 1];
    }
    draw_segments(dc, edges, 8);
    PixelPoint verticals[8];
    for (int c = 0; c < 4; ++c) {
        verticals[2 * c] = low[c];
        verticals[2 * c + 1] = high[c];
    }
    draw_segments(dc, verticals, 4);
    // Mode is restored and the clip removed, but the wide dotted pen stays selected, so whatever
    // draws next on this canvas must set its own.
    platform::canvas_set_background_mode(dc, mode);
    platform::canvas_clear_clip(dc);
}
