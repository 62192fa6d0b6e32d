// Drag, wheel and ratio zoom of the view; see view_navigation.h.
#include "view/view_navigation.h"

#include <cmath>
#include <cstdlib>

#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"
#include "workpiece/view_fit.h"

// Turns mouse movement into changes of azimuth, tilt, scale or view centre. drag_view measures the
// move from the last accepted cursor and hands it to one of three steps; an accepted step moves
// that cursor on and marks the picture stale. Moves too small to count leave the cursor where it
// was, so a slow drag adds up until it takes effect. Projecting the grid is left to the caller.
ViewDrag view_drag;

namespace {

// Steps of 2.5 degrees for a move of d px against the half-size c px of the view.
int turn_steps(int d, double per_half, int c) {
    if (c <= 0) return 0;
    // With 72 steps per half-size and c = 570, a move of 3 px gives 0.88 and so no step, while 4
    // px gives 1.005 and one step.
    return static_cast<int>(std::abs(d) * per_half / c + 0.5);
}

// Corrects by a single turn, so the sum passed in must lie in [-360, 720).
float wrapped_azimuth(float a) {
    if (a < 0.0f) a += 360.0f;
    // Not an else: a tiny negative angle can round to exactly 360 in the addition above, and is
    // brought to 0 here.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// 1 when the view turned; 0 when the step ends without a change (last cursor kept unless
// the tilt is at its limit).
int turn_step(int dx, int dy, int cx, int cy, platform::PixelPoint cursor) {
    ViewState& v = view_state;
    if (std::abs(dx) > std::abs(dy)) {
        int n = turn_steps(dx, 72.0, cx);
        if (n == 0) return 0;
        if (dx < 0) n = -n;
        v.azimuth = wrapped_azimuth(static_cast<float>(n * VIEW_TURN_STEP_DEGREES) + v.azimuth);
        view_drag.spin_axis = 1;
        view_drag.spin_sign = n > 0 ? 1 : -1;
    } else {
        // 36 steps of 2.5 degrees are 90 degrees, so a drag over half the view's height covers the
        // whole tilt range.
        int n = turn_steps(dy, 36.0, cy);
        if (n == 0) return 0;
        if (dy > 0) n = -n;  // dragging down lowers the tilt
        float tilt = static_cast<float>(n * VIEW_TURN_STEP_DEGREES) + v.tilt;
        tilt = tilt < 0.0f ? 0.0f : (tilt > 90.0f ? 90.0f : tilt);
        // At the limit the cursor is taken along, so dragging back responds at once instead of
        // first undoing the overshoot.
        if (tilt == v.tilt) {
            view_drag.last_cursor = cursor;
            return 0;
        }
        v.tilt = tilt;
        view_drag.spin_axis = 2;
        view_drag.spin_sign = n > 0 ? 1 : -1;
    }
    redraw_flags.rotated = 1;
    setup_view();
    return 1;
}

void zoom_step(int dx, int dy, int cx, int cy) {
    const bool across = std::abs(dx) > std::abs(dy);
    const int d = across ? dx : dy;
    const int c = across ? cx : cy;
    // A drag over one half-size scales by 1.1 to the power 20, about 6.7; a zero half-size counts
    // as 1 to avoid dividing by zero.
    const double power = std::pow(VIEW_ZOOM_FACTOR, std::abs(d) * 20.0 / (c > 0 ? c : 1));
    if (d <= 0) {
        view_state.scale /= power;
        redraw_flags.zoomed_out = 1;
    } else {
        view_state.scale *= power;
        projected_grid.zoomed_in = 1;
    }
    set_display_step(1);
}

void pan_step(int dx, int dy) {
    const ViewState& v = view_state;
    // The centre moves against the drag so that the model follows the cursor: at azimuth 0, tilt 0
    // and scale 2, dragging 10 px right lowers centre.x by 5 mm.
    const double a = dy / v.scale;
    const double b = -dx / v.scale;
    view_fit.centre.x += static_cast<float>(v.cos_az * b + v.sin_az * v.cos_tilt * a);
    view_fit.centre.y += static_cast<float>(-v.sin_az * b + v.cos_az * v.cos_tilt * a);
    view_fit.centre.z += static_cast<float>(-v.sin_tilt * a);
    redraw_flags.rotated = 1;
}

}  // namespace

void reset_view_drag() {
    view_drag = ViewDrag{};
}

int drag_view(int tool, platform::PixelPoint cursor, std::uint32_t now_ms) {
    // Stored before the dead-zone test, so a resting cursor still refreshes the tick.
    view_drag.last_step_ms = now_ms;
    const int dx = cursor.x - view_drag.last_cursor.x;
    const int dy = cursor.y - view_drag.last_cursor.y;
    if (std::abs(dx) + std::abs(dy) <= VIEW_DRAG_DEAD_ZONE) return 0;
    const int cx = static_cast<int>(view_state.screen_centre[0]);
    const int cy = static_cast<int>(view_state.screen_centre[1]);
    if (tool == VIEW_DRAG_ROTATE) {
        if (!turn_step(dx, dy, cx, cy, cursor)) return 0;
    } else if (tool == VIEW_DRAG_ZOOM) {
        zoom_step(dx, dy, cx, cy);
        view_drag.last_step_ms = 0;
    } else {
        pan_step(dx, dy);
        view_drag.last_step_ms = 0;
    }
    view_drag.last_cursor = cursor;
    redraw_flags.view_only = 1;
    redraw_flags.stale = 1;
    return 1;
}

void zoom_view_by_wheel(int steps) {
    if (steps == 0) return;
    // The ratio is at least 1 and the direction travels separately: steps = -2 divides the scale
    // by 1.21.
    zoom_view_by_ratio(std::pow(VIEW_ZOOM_FACTOR, std::abs(steps)), steps > 0);
}

int zoom_view_by_ratio(double ratio, int zoom_in) {
    const double scale = zoom_in ? view_state.scale * ratio : view_state.scale / ratio;
    // The negated comparison also catches NaN; a refused scale leaves the state and the flags
    // untouched.
    if (!(scale > 0.0) || !std::isfinite(scale)) return 0;
    view_state.scale = scale;
    if (zoom_in)
        projected_grid.zoomed_in = 1;
    else
        redraw_flags.zoomed_out = 1;
    set_display_step(1);
    redraw_flags.view_only = 1;
    redraw_flags.stale = 1;
    return 1;
}
