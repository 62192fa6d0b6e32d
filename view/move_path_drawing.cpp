// Move paths. Arc chord points are the run's own stamp points (arc_stamp_point), so the
// drawn arc passes through where the tool cut, rotations and spirals included.
#include "view/move_path_drawing.h"

#include <algorithm>
#include <cmath>

#include "definitions/define_settings.h"
#include "nc/current_move.h"
#include "nc/move_stepping.h"
#include "nc/nurbs_drawing.h"
#include "nc/run_state.h"
#include "view/drawing_resources.h"
#include "view/nc_drawing_hooks.h"
#include "view/pane_dc.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"
#include "workpiece/current_tool.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

using platform::PixelPoint;

// Decides how current_move looks and draws it on the pane canvas. draw_move_path picks the pen
// from move type and feed, then hands a NURBS move to the NC side, draws one chord for a straight
// move or lets draw_arc chain several. Program points pass through screen_point, which shifts them
// into the grid's frame before projecting. Chords and squares mark the pixels they cover on the
// pane context as they are drawn, so no separate marking step follows.
constexpr int MAX_ARC_CHORDS = 100000;

// A program point (grid axes) on the screen: plus the work offset, minus the grid origin,
// lowered by the tool's shift except for the command-point path.
PixelPoint screen_point(const double p[3]) {
    double q[3] = {p[0], p[1], p[2]};
    // The shift acts along the grid axis that axis[2] names, which need not be grid Z; the clamp
    // keeps the index inside q.
    const int w = std::clamp(grid_axis_map.axis[2], 0, 2);
    if (run_state.run_mode != RUN_MODE_COMMAND_PATH) q[w] -= current_tool.shift;
    const double* off = machine_position.work_offset;
    PixelPoint s;
    project_to_screen_int(q[0] + off[0] - height_grid.x0, q[1] + off[1] - height_grid.y0,
                          q[2] + off[2], &s.x, &s.y);
    return s;
}

void mark(const PixelPoint& a, const PixelPoint& b, int reach) {
    // Right and bottom are exclusive edges, hence the extra 1: x values 10 and 20 with reach 1
    // mark columns 9 to 21.
    pane_dc_mark(platform::PixelRect{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                                     std::max(a.x, b.x) + reach + 1,
                                     std::max(a.y, b.y) + reach + 1});
}

void chord(platform::Canvas& dc, const PixelPoint& a, const PixelPoint& b) {
    const PixelPoint pts[2] = {a, b};
    platform::canvas_polyline(dc, pts, 2);
    mark(a, b, std::max(1, dc.pen.width));
}

void construction_square(platform::Canvas& dc, const PixelPoint& p) {
    const platform::PixelRect r{p.x - 1, p.y - 1, p.x + 2, p.y + 2};
    platform::canvas_fill_rect(
        dc, r, platform::Brush{platform::BrushStyle::solid, drawing_pens.construction.color});
    pane_dc_mark(r);
}

void draw_arc(platform::Canvas& dc, const CurrentMove& mv) {
    const int n = arc_path_chords(mv.length, mv.rise, grid_config.move_pitch);
    PixelPoint previous = screen_point(mv.transformed_start);
    // Point 0 is transformed_start, so the loop begins at 1. Each chord starts on the pixel where
    // the last one ended, which leaves no gaps from rounding.
    for (int k = 1; k <= n; ++k) {
        double p[3];
        arc_stamp_point(mv, k, n, p);
        const PixelPoint next = screen_point(p);
        chord(dc, previous, next);
        previous = next;
    }
}

}  // namespace

int arc_path_chords(double arc_length, double rise, double move_pitch) {
    const double length = std::hypot(arc_length, rise);
    // Written as negated comparisons so that NaN also ends here, along with a zero pitch that
    // would otherwise divide by zero.
    if (!(move_pitch > 0.0) || !(length > 0.0)) return 3;
    const double n = std::ceil(length / move_pitch);
    // Arc length 30 with rise 40 is 50 mm of path; at pitch 0.7 that is 71.4, so 72 chords. The
    // clamp runs on the double, before the cast, because a huge quotient would not fit an int.
    return static_cast<int>(std::clamp(n, 3.0, static_cast<double>(MAX_ARC_CHORDS)));
}

void draw_move_path(int pens) {
    if (!pane_dc_open()) return;
    const CurrentMove& mv = current_move;
    platform::Canvas& dc = pane_dc.canvas;
    const bool rapid = mv.type == MOVE_RAPID;
    if (rapid && run_state.shift_at_start) return;
    // Has to come before the type test below, which would reject a NURBS move. It is passed a pen
    // id, not a pen, and is solid at any feed.
    if (mv.type == MOVE_NURBS) {
        draw_nurbs_curve(nc_path_pen_id(pens, PATH_STYLE_SOLID));
        return;
    }
    const bool arc = mv.type == MOVE_CW_ARC || mv.type == MOVE_CCW_ARC;
    if (!rapid && !arc && mv.type != MOVE_LINEAR) return;
    // Only linear moves can count as fast; an arc stays solid whatever its feed.
    const bool fast_feed = mv.type == MOVE_LINEAR && mv.feed >= define_settings.rapid_feedrate;
    const int style = rapid ? PATH_STYLE_DOT : fast_feed ? PATH_STYLE_DASH_DOT : PATH_STYLE_SOLID;
    const platform::Pen* pen = nc_path_pen(nc_path_pen_id(pens, style));
    // Leaves before the canvas is touched, so an unknown pen set changes no drawing state.
    if (pen == nullptr) return;
    const platform::BackgroundMode mode = dc.background_mode;
    platform::canvas_set_clip(dc, view_bitmap.view_region);
    platform::canvas_set_background_mode(dc, platform::BackgroundMode::transparent);
    platform::canvas_set_pen(dc, *pen);
    if (arc)
        draw_arc(dc, mv);
    else
        chord(dc, screen_point(mv.transformed_start), screen_point(mv.transformed_end));
    // A line at or above the rapid feedrate gets no square, while rapids, arcs and slower lines
    // do.
    if (define_settings.construction_point && !fast_feed)
        construction_square(dc, screen_point(mv.transformed_end));
    platform::canvas_clear_clip(dc);
    platform::canvas_set_background_mode(dc, mode);
    platform::canvas_set_pen(dc, drawing_pens.null_pen);
}
