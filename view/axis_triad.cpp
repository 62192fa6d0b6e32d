// The triad's points and strokes. The unit vector of an axis is taken only for an axis
// with a length on screen, so an end-on axis never divides by zero.
#include "view/axis_triad.h"

#include <cmath>

#include "definitions/pane_layout.h"
#include "view/drawing_resources.h"
#include "view/origin_marks.h"
#include "view/pane_dc.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"

// Projects the three model axes into a small corner figure and draws it with the pen and clip of
// the given canvas. draw_axis_triad recomputes the shared axis_triad on each call, so its points
// follow view_state and the pane layout, then strokes the axes marked as shown. compute_axis_triad
// can also run alone when only the points are wanted.
AxisTriad axis_triad;

namespace {

using platform::Canvas;
using platform::PixelPoint;

constexpr int LETTER_GAP = 6;    // px from the axis end to the letter's centre
constexpr int LETTER_REACH = 4;  // px the strokes reach from the letter's centre

// Cuts toward zero, so 20.9 and -20.9 give lengths of 20 either way and opposite directions stay
// symmetric.
int trunc_int(double v) {
    return static_cast<int>(std::trunc(v));
}

void line(Canvas& dc, PixelPoint a, PixelPoint b) {
    const PixelPoint pts[2] = {a, b};
    platform::canvas_polyline(dc, pts, 2);
}

// The strokes stay within LETTER_REACH of p; a longer stroke needs that constant raised, because
// the marked rectangle is sized from it.
void draw_letter(Canvas& dc, int axis, PixelPoint p) {
    switch (axis) {
        case 0:
            line(dc, {p.x - 3, p.y - 3}, {p.x + 4, p.y + 4});
            line(dc, {p.x + 3, p.y - 3}, {p.x - 4, p.y + 4});
            break;
        case 1: {
            const PixelPoint stem[3] = {{p.x - 3, p.y - 3}, {p.x, p.y}, {p.x, p.y + 4}};
            platform::canvas_polyline(dc, stem, 3);
            line(dc, {p.x, p.y}, {p.x + 4, p.y - 4});
            break;
        }
        default: {
            const PixelPoint z[4] = {
                {p.x - 3, p.y - 3}, {p.x + 3, p.y - 3}, {p.x - 3, p.y + 3}, {p.x + 4, p.y + 3}};
            platform::canvas_polyline(dc, z, 4);
            break;
        }
    }
}

}  // namespace

void reset_axis_triad() {
    axis_triad = AxisTriad{};
}

void compute_axis_triad() {
    AxisTriad& t = axis_triad;
    const ViewState& v = view_state;
    const double len = TRIAD_AXIS_LENGTH;
    const PixelPoint o{view_bitmap.view_left + TRIAD_ORIGIN_INSET,
                       pane_layout.status_column.bottom - TRIAD_ORIGIN_INSET};
    t.origin = o;
    // Screen y grows downward, hence the subtractions. With cos_az = 1, sin_az = 0, cos_tilt = 1
    // and sin_tilt = 0, X ends 30 px right, Y 30 px up and Z on the origin.
    t.ends[0] = {o.x + trunc_int(v.cos_az * len), o.y - trunc_int(v.sin_az * len * v.cos_tilt)};
    t.ends[1] = {o.x - trunc_int(v.sin_az * len), o.y - trunc_int(v.cos_az * len * v.cos_tilt)};
    t.ends[2] = {o.x, o.y + trunc_int(len * v.sin_tilt)};
    for (int a = 0; a < 3; ++a) {
        const double dx = t.ends[a].x - o.x, dy = t.ends[a].y - o.y;
        const double n = std::hypot(dx, dy);
        // Tested after truncation, so an axis under one pixel in both directions is hidden too.
        t.shown[a] = n > 0.0 ? 1 : 0;
        t.letters[a] = t.ends[a];
        if (!t.shown[a]) continue;
        t.letters[a] = {t.ends[a].x + trunc_int(LETTER_GAP * dx / n),
                        t.ends[a].y + trunc_int(LETTER_GAP * dy / n)};
    }
}

void draw_axis_triad(Canvas& dc) {
    compute_axis_triad();
    const AxisTriad& t = axis_triad;
    platform::canvas_set_clip(dc, view_bitmap.view_region);
    platform::canvas_set_pen(dc, drawing_pens.red);
    for (int a = 0; a < 3; ++a) {
        if (!t.shown[a]) continue;
        line(dc, t.origin, t.ends[a]);
        draw_letter(dc, a, t.letters[a]);
    }
    platform::canvas_clear_clip(dc);
    if (&dc == &pane_dc.canvas) {
        // 30 + 6 + 4 + 1 = 41 px, enough for an axis and its letter in whatever direction they
        // point.
        const int reach = TRIAD_AXIS_LENGTH + LETTER_GAP + LETTER_REACH + 1;
        pane_dc_mark(platform::PixelRect{t.origin.x - reach, t.origin.y - reach,
                                         t.origin.x + reach + 1, t.origin.y + reach + 1});
    }
    draw_origin_marks(dc);
}
