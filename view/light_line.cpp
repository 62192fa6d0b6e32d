// The light drag and the light line; see light_line.h.
#include "view/light_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "definitions/shading_light.h"
#include "view/drawing_resources.h"
#include "view/view_bitmap.h"
#include "view/view_navigation.h"
#include "view/view_state.h"
#include "workpiece/view_fit.h"

namespace {

// Turns the shading light with the mouse and draws its direction. drag_light_direction measures
// the cursor against view_drag.last_cursor and passes the larger movement to turn_azimuth or
// turn_tilt, which change the angles in shading_light and have set_light_direction rebuild the
// vector. turn_tilt must store the reference angle and the horizontal and vertical parts before
// that call, because the relative mode reads them. draw_light_line reads the finished vector.
constexpr double RADIANS = std::numbers::pi / 180.0;

// Rounds to the nearest whole step, per_half steps for a drag of c pixels: with 72 and c = 360, 10
// px give 2 steps and 2 px give 0. The sign is dropped, so callers put it back. A c of zero or
// less gives no step and avoids the division.
int turn_steps(int d, double per_half, int c) {
    if (c <= 0) return 0;
    return static_cast<int>(std::abs(d) * per_half / c + 0.5);
}

int turn_azimuth(int dx, int cx) {
    int n = turn_steps(dx, 72.0, cx);
    if (n == 0) return 0;
    if (dx < 0) n = -n;
    ShadingLight& l = shading_light;
    float a = static_cast<float>(n * VIEW_TURN_STEP_DEGREES) + static_cast<float>(l.azimuth);
    // Brings the angle back into 0 to 360: azimuth 3 turned by two 2.5 degree steps to the left is
    // -2 and becomes 358.
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    l.azimuth = a;
    view_drag.spin_axis = 1;
    view_drag.spin_sign = n > 0 ? 1 : -1;
    set_light_direction(LIGHT_FROM_ANGLES);
    return 1;
}

// 1 when the light tilted; 0 when the step ends (the last cursor kept unless the tilt is
// at its limit).
int turn_tilt(int dy, int cy, platform::PixelPoint cursor) {
    ShadingLight& l = shading_light;
    // A view azimuth of 30 gives 240, then 330 as the reference angle.
    double reference = 270.0 - view_state.azimuth;
    if (reference < 0.0) reference += 360.0;
    reference += 90.0;
    if (reference >= 360.0) reference -= 360.0;
    l.reference_angle = reference;
    double relative = l.azimuth - reference;
    if (relative >= 180.0) relative -= 360.0;
    l.drag_azimuth = relative;
    const double h = std::sqrt(l.vector[0] * l.vector[0] + l.vector[1] * l.vector[1]);
    // The vector is split into a part along the reference direction, which the tilt leaves alone,
    // and a part of length v in the plane across it, which the tilt rotates.
    l.horizontal_part = std::cos(relative * RADIANS) * h;
    const double s = std::sin(relative * RADIANS) * h;
    const double v = std::sqrt(s * s + l.vector[2] * l.vector[2]);
    // The light lies wholly along the reference direction, so there is no tilt angle to change and
    // s / v would divide by zero.
    if (v == 0.0) return 0;
    l.vertical_part = v;
    const double t = std::asin(std::clamp(s / v, -1.0, 1.0)) / RADIANS;
    int n = turn_steps(dy, 36.0, cy);
    // The caller keeps the last cursor when 0 comes back, so small movements add up until they
    // make a step.
    if (n == 0) {
        l.drag_elevation = t;
        return 0;
    }
    if (dy > 0) n = -n;
    const float tilted =
        std::clamp(static_cast<float>(n * VIEW_TURN_STEP_DEGREES + t), -90.0f, 90.0f);
    // The tilt is already at its limit. Taking over the cursor drops the excess movement, so a
    // drag the other way acts at once.
    if (tilted == static_cast<float>(t)) {
        view_drag.last_cursor = cursor;
        return 0;
    }
    l.drag_elevation = tilted;
    view_drag.spin_axis = 2;
    view_drag.spin_sign = n > 0 ? 1 : -1;
    set_light_direction(LIGHT_FROM_RELATIVE);
    return 1;
}

}  // namespace

int drag_light_direction(platform::PixelPoint cursor, std::uint32_t now_ms) {
    view_drag.last_step_ms = now_ms;
    const int dx = cursor.x - view_drag.last_cursor.x;
    const int dy = cursor.y - view_drag.last_cursor.y;
    // The sum of both distances counts, and a movement equal to the dead zone still does nothing.
    if (std::abs(dx) + std::abs(dy) <= VIEW_DRAG_DEAD_ZONE) return 0;
    const int cx = static_cast<int>(view_state.screen_centre[0]);
    const int cy = static_cast<int>(view_state.screen_centre[1]);
    // Equal movement on both axes goes to the tilt.
    const int turned =
        std::abs(dx) > std::abs(dy) ? turn_azimuth(dx, cx) : turn_tilt(dy, cy, cursor);
    if (!turned) return 0;
    view_drag.last_cursor = cursor;
    redraw_flags.view_only = 1;
    redraw_flags.stale = 1;
    return 1;
}

void set_light_direction(int mode) {
    ShadingLight& l = shading_light;
    if (mode == LIGHT_FROM_ANGLES) {
        const double a = l.azimuth * RADIANS, e = l.elevation * RADIANS;
        l.vector[0] = std::cos(a) * std::sin(e);
        l.vector[1] = std::sin(a) * std::sin(e);
        l.vector[2] = std::cos(e);
        return;
    }
    const double rho = l.reference_angle * RADIANS, t = l.drag_elevation * RADIANS;
    const double a = l.horizontal_part, v = l.vertical_part;
    double x = a * std::cos(rho) - v * std::sin(t) * std::sin(rho);
    double y = a * std::sin(rho) + v * std::sin(t) * std::cos(rho);
    double z = v * std::cos(t);
    const double length = std::sqrt(x * x + y * y + z * z);
    // Also true for a length that is not a number; the old vector then stays.
    if (!(length > 0.0)) return;
    l.vector[0] = x / length;
    l.vector[1] = y / length;
    l.vector[2] = z / length;
    const double h = std::sqrt(l.vector[0] * l.vector[0] + l.vector[1] * l.vector[1]);
    // A vertical light has no azimuth, so both angles are set to 0.
    if (h == 0.0) {
        l.azimuth = l.elevation = 0.0;
        return;
    }
    // acos covers 0 to 180 only, so the sign of y picks the half: (0, -1, 0) gives 90 and becomes
    // 270.
    l.azimuth = std::acos(std::clamp(l.vector[0] / h, -1.0, 1.0)) / RADIANS;
    if (l.vector[1] < 0.0) l.azimuth = 360.0 - l.azimuth;
    l.elevation = std::asin(std::clamp(h, -1.0, 1.0)) / RADIANS;
}

platform::PixelRect draw_light_line(platform::Canvas& dc, int thick) {
    // Half the view height in mm: 600 px at scale 2 give 150, so the line runs from 50 to 150 mm
    // from the centre.
    const double k = view_bitmap.view_height / view_state.scale * 0.5;
    const Vec3& c = view_fit.centre;
    const double* L = shading_light.vector;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    project_to_screen_int(c.x + L[0] * k / 3.0, c.y + L[1] * k / 3.0, c.z + L[2] * k / 3.0, &x0,
                          &y0);
    project_to_screen_int(c.x + L[0] * k, c.y + L[1] * k, c.z + L[2] * k, &x1, &y1);
    const platform::BackgroundMode mode = dc.background_mode;
    // Transparent mode keeps the gaps of the dotted pen unpainted; the caller's mode is put back
    // after the line.
    platform::canvas_set_background_mode(dc, platform::BackgroundMode::transparent);
    platform::canvas_set_pen(dc, thick ? drawing_pens.red_dot_wide : drawing_pens.red_dot);
    platform::canvas_move_to(dc, x0, y0);
    platform::canvas_line_to(dc, x1, y1);
    platform::canvas_set_background_mode(dc, mode);
    const int reach = thick ? 2 : 1;
    return platform::PixelRect{std::min(x0, x1) - reach, std::min(y0, y1) - reach,
                               std::max(x0, x1) + reach + 1, std::max(y0, y1) + reach + 1};
}
