// View angles, projection and its inverse, and the view centre. The projection turns the
// plan by the azimuth (u across the screen, v into it), tilts it about u and scales it;
// perspective divides by the distance to the eye, which sits eye_distance from the centre
// along view_dir. Grid nodes use a single-precision twin of the same formulas.
#include "view/view_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "definitions/define_settings.h"
#include "platform/switches.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

// Maps model points to screen pixels and back, and places the view centre. setup_view has to run
// after either angle changes, because the projections read the copies and trigonometry it stores
// and not the angles themselves. Centre and eye distance are read from view_fit at each call, so
// moving the centre takes effect without it, though points projected earlier must be projected
// again. Forward and inverse mappings choose their formula through projection_mode, apart from
// screen_to_model_point, which has one formula.
ViewState view_state;

namespace {

constexpr double DEG = 3.14159265358979323846 / 180.0;

enum class ProjectionMode { plan, side, orthographic, perspective };

// The plan and side tests come first and win over the perspective setting. With perspective on,
// 315 / 45 is drawn in perspective but 270 / 45 is orthographic.
ProjectionMode projection_mode() {
    const ViewState& v = view_state;
    if (v.tilt_d == 0.0) return ProjectionMode::plan;
    if (v.tilt_d == 90.0) return ProjectionMode::side;
    const double a = v.azimuth_d;
    if (v.perspective && a != 0.0 && a != 90.0 && a != 180.0 && a != 270.0)
        return ProjectionMode::perspective;
    return ProjectionMode::orthographic;
}

// scale x eye / (eye - depth), the divisor kept at least a small part of the eye distance.
double perspective_factor(double depth) {
    const double eye = view_fit.eye_distance;
    double d = eye - depth;
    const double least = std::abs(eye) * PERSPECTIVE_MIN_DEPTH_RATIO;
    // For an eye distance of 1000 the divisor never falls below 10, so a point at depth 995 is
    // enlarged 100 times, not 200. The negated test also catches NaN, and 1e-9 avoids dividing by
    // zero when the eye distance is 0.
    if (!(d >= least)) d = least > 0.0 ? least : 1e-9;
    return view_state.scale * eye / d;
}

}  // namespace

int saturate_to_int(double v) {
    // NaN is the one value unequal to itself. It and the out-of-range values must be sorted out
    // before the cast, which is undefined for them.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::int16_t saturate_to_int16(double v) {
    // Passing through int settles NaN and huge values first: 40000.7 becomes 40000, then 32767.
    const int i = saturate_to_int(v);
    return static_cast<std::int16_t>(std::clamp(i, -32768, 32767));
}

void reset_view_state() {
    view_state = ViewState{};
}

void take_view_settings() {
    ViewState& v = view_state;
    // Only the float angles change here; setup_view must follow before anything is projected.
    v.azimuth = v.initial_azimuth = define_settings.angle_a;
    v.tilt = v.initial_tilt = define_settings.angle_b;
    v.perspective = define_settings.perspective ? 1 : 0;
}

// Expects an azimuth already wrapped into [0, 360): a negative one would land in sector 1, and 360
// in sector 11.
int view_sector(double a) {
    if (a == 0.0) return 0;
    if (a < 45.0) return 1;
    if (a < 90.0) return 2;
    if (a == 90.0) return 3;
    if (a < 135.0) return 4;
    if (a < 180.0) return 5;
    if (a == 180.0) return 6;
    if (a < 225.0) return 7;
    if (a < 270.0) return 8;
    if (a == 270.0) return 9;
    if (a < 315.0) return 10;
    return 11;
}

void setup_view() {
    if (batch_mode) return;
    ViewState& v = view_state;
    // Widening a float to double is exact, so angles such as 0, 90 or 270 still pass the equality
    // tests in projection_mode.
    v.azimuth_d = v.azimuth;
    v.tilt_d = v.tilt;
    v.cos_az = std::cos(v.azimuth_d * DEG);
    v.sin_az = std::sin(v.azimuth_d * DEG);
    v.cos_tilt = std::cos(-v.tilt_d * DEG);
    // The minus sign makes sin_tilt zero or negative, about -0.707 at a tilt of 45; the signs in
    // all the projection formulas rely on it.
    v.sin_tilt = std::sin(-v.tilt_d * DEG);
    v.view_dir[0] = v.sin_az * v.sin_tilt;
    v.view_dir[1] = v.cos_az * v.sin_tilt;
    v.view_dir[2] = v.cos_tilt;
    v.cos_az_f = static_cast<float>(v.cos_az);
    v.sin_az_f = static_cast<float>(v.sin_az);
    v.cos_tilt_f = static_cast<float>(v.cos_tilt);
    v.sin_tilt_f = static_cast<float>(v.sin_tilt);
    // Without a workpiece the sector keeps its previous value.
    if (height_grid.state != MODEL_STATE_NONE) {
        choose_draw_order();
        v.sector = view_sector(v.azimuth_d);
    }
}

void project_to_screen_exact(double x, double y, double z, double* sx, double* sy) {
    const ViewState& v = view_state;
    const Vec3& c = view_fit.centre;
    const double dx = x - c.x, dy = y - c.y, dz = z - c.z;
    // At azimuth 90 a point 10 mm along +y gets u = -10, and one 10 mm along +x gets depth 10.
    const double u = dx * v.cos_az - dy * v.sin_az;
    const double depth = dx * v.sin_az + dy * v.cos_az;
    // Height above the centre on the screen; as sin_tilt is not positive, subtracting its product
    // raises higher points.
    const double w = depth * v.cos_tilt - dz * v.sin_tilt;
    switch (projection_mode()) {
        case ProjectionMode::plan:
            *sx = u * v.scale + v.screen_centre[0];
            *sy = -depth * v.scale + v.screen_centre[1];
            return;
        // Uses the height alone. The general formula would leave a trace of depth, since the
        // computed cosine of 90 degrees is not exactly 0.
        case ProjectionMode::side:
            *sx = u * v.scale + v.screen_centre[0];
            *sy = -dz * v.scale + v.screen_centre[1];
            return;
        case ProjectionMode::orthographic:
            *sx = u * v.scale + v.screen_centre[0];
            *sy = -w * v.scale + v.screen_centre[1];
            return;
        case ProjectionMode::perspective: {
            // The argument is the offset's component along view_dir, so points nearer the eye get
            // a larger factor.
            const double f = perspective_factor(depth * v.sin_tilt + dz * v.cos_tilt);
            *sx = u * f + v.screen_centre[0];
            *sy = -w * f + v.screen_centre[1];
            return;
        }
    }
}

void project_to_screen(double x, double y, double z, std::int16_t* sx, std::int16_t* sy) {
    double fx = 0.0, fy = 0.0;
    project_to_screen_exact(x, y, z, &fx, &fy);
    *sx = saturate_to_int16(fx);
    *sy = saturate_to_int16(fy);
}

void project_to_screen_int(double x, double y, double z, int* sx, int* sy) {
    double fx = 0.0, fy = 0.0;
    project_to_screen_exact(x, y, z, &fx, &fy);
    *sx = saturate_to_int(fx);
    *sy = saturate_to_int(fy);
}

void project_node(double x, double y, double z, std::int16_t* sx, std::int16_t* sy) {
    const ViewState& v = view_state;
    const Vec3& c = view_fit.centre;
    // The centre is subtracted before rounding, so float precision is spent on the offset and not
    // on the full coordinate.
    const float dx = static_cast<float>(x - c.x);
    const float dy = static_cast<float>(y - c.y);
    const float dz = static_cast<float>(z - c.z);
    const float u = dx * v.cos_az_f - dy * v.sin_az_f;
    const float depth = dx * v.sin_az_f + dy * v.cos_az_f;
    double fx = 0.0, fy = 0.0;
    switch (projection_mode()) {
        case ProjectionMode::plan:
            fx = double(u) * v.scale + v.screen_centre[0];
            fy = -double(depth) * v.scale + v.screen_centre[1];
            break;
        case ProjectionMode::side:
            fx = double(u) * v.scale + v.screen_centre[0];
            fy = -double(dz) * v.scale + v.screen_centre[1];
            break;
        case ProjectionMode::orthographic: {
            const float w = depth * v.cos_tilt_f - dz * v.sin_tilt_f;
            fx = double(u) * v.scale + v.screen_centre[0];
            fy = -double(w) * v.scale + v.screen_centre[1];
            break;
        }
        case ProjectionMode::perspective: {
            const float w = depth * v.cos_tilt_f - dz * v.sin_tilt_f;
            const float eye_depth = depth * v.sin_tilt_f + dz * v.cos_tilt_f;
            // Takes the float depth but computes in double, with the same limit near the eye as
            // the exact projection.
            const double f = perspective_factor(eye_depth);
            fx = double(u) * f + v.screen_centre[0];
            fy = -double(w) * f + v.screen_centre[1];
            break;
        }
    }
    *sx = saturate_to_int16(fx);
    *sy = saturate_to_int16(fy);
}

int screen_to_plan_at_height(double sx, double sy, double z, double* x, double* y) {
    const ViewState& v = view_state;
    const Vec3& c = view_fit.centre;
    // Also refuses a NaN scale; the outputs stay untouched.
    if (!(v.scale > 0.0)) return 0;
    const double across = sx - v.screen_centre[0];
    const double up = -(sy - v.screen_centre[1]);
    const double dz = z - c.z;
    double u = 0.0, depth = 0.0;
    switch (projection_mode()) {
        case ProjectionMode::plan:
            u = across / v.scale;
            depth = up / v.scale;
            break;
        case ProjectionMode::side:
            return 0;
        case ProjectionMode::orthographic:
            u = across / v.scale;
            // Solves up / scale = depth x cos_tilt - dz x sin_tilt for depth. The side view has
            // already returned, so a tilt of exactly 90 never reaches this division.
            depth = (up / v.scale + dz * v.sin_tilt) / v.cos_tilt;
            break;
        case ProjectionMode::perspective: {
            const double eye = view_fit.eye_distance;
            const double se = v.scale * eye;
            // Comes from setting up = w x se / (eye - eye depth) and collecting the depth terms.
            // As sin_tilt is negative, den shrinks for rows higher on the screen and reaches 0
            // where the line of sight runs level and never meets the height.
            const double den = se * v.cos_tilt + up * v.sin_tilt;
            if (!(den > 0.0)) return 0;
            depth = (up * eye - up * dz * v.cos_tilt + se * dz * v.sin_tilt) / den;
            const double to_eye = eye - (depth * v.sin_tilt + dz * v.cos_tilt);
            // Nearer than this, perspective_factor holds its divisor fixed, so the inverse would
            // no longer match the forward projection.
            if (!(to_eye > std::abs(eye) * PERSPECTIVE_MIN_DEPTH_RATIO)) return 0;
            u = across * to_eye / se;
            break;
        }
    }
    *x = c.x + u * v.cos_az + depth * v.sin_az;
    *y = c.y - u * v.sin_az + depth * v.cos_az;
    // x and y are already written at this point, so after a 0 the caller must not use them.
    return std::isfinite(*x) && std::isfinite(*y) ? 1 : 0;
}

void screen_to_model_point(int sx, int sy, double point[3]) {
    if (batch_mode) return;
    const ViewState& v = view_state;
    const ViewBitmap& b = view_bitmap;
    // A zero scale counts as 1 to avoid dividing by zero.
    const double scale = v.scale != 0.0 ? v.scale : 1.0;
    // Measured from the whole centre pixel, without the half in screen_centre, so a click on that
    // pixel gives exactly view_fit.centre.
    const double a = (sx - (b.view_left + b.view_width / 2)) / scale;
    const double bb = -(sy - (b.view_top + b.view_height / 2)) / scale;
    const Vec3& c = view_fit.centre;
    // Moves a mm along the screen's right direction and bb mm along its up direction, both written
    // in model axes.
    point[0] = c.x + v.cos_az * a + v.sin_az * v.cos_tilt * bb;
    point[1] = c.y - v.sin_az * a + v.cos_az * v.cos_tilt * bb;
    point[2] = c.z - v.sin_tilt * bb;
}

void centre_view_on_workpiece() {
    if (batch_mode) return;
    const HeightGrid& g = height_grid;
    Vec3& c = view_fit.centre;
    if (view_fit.target_area) {
        // The box is brought into grid-local x and y by taking off the grid origin: 100 to 300
        // with x0 = 50 gives 150. Heights have no such origin.
        c.x = (view_fit.target_min.x + view_fit.target_max.x) / 2.0 - g.x0;
        c.y = (view_fit.target_min.y + view_fit.target_max.y) / 2.0 - g.y0;
        c.z = (view_fit.target_min.z + view_fit.target_max.z) / 2.0;
    } else {
        c.x = g.nx * g.pitch / 2.0;
        c.y = g.ny * g.pitch / 2.0;
        c.z = (g.top_z + g.lowest_z) / 2.0;
    }
}

void centre_view_on_cell(int i, int j) {
    if (batch_mode) return;
    const HeightGrid& g = height_grid;
    view_fit.centre.x = i * g.pitch;
    view_fit.centre.y = j * g.pitch;
    // x and y have already moved here; without a height table only z keeps its old value.
    if (g.heights == nullptr || g.nx < 1 || g.ny < 1) return;
    const int ic = std::clamp(i, 0, g.nx - 1);
    const int jc = std::clamp(j, 0, g.ny - 1);
    // Heights lie row by row, nx to a row. The cast comes before the multiplication so that the
    // index is not computed in int.
    view_fit.centre.z = g.heights[static_cast<std::size_t>(jc) * g.nx + ic];
}

void centre_view_on_picked_point() {
    if (batch_mode) return;
    const double* p = view_state.picked_point;
    // Copied without an offset, because picked_point is already grid-local.
    view_fit.centre = Vec3{p[0], p[1], p[2]};
}

void centre_view_on_control_point() {
    if (batch_mode) return;
    const double* p = machine_position.program_position;
    const double* w = machine_position.work_offset;
    // Program position 10 with work offset 200 and x0 = 150 gives a grid-local x of 60; z takes
    // the offset but no origin.
    view_fit.centre = Vec3{p[0] + w[0] - height_grid.x0, p[1] + w[1] - height_grid.y0, p[2] + w[2]};
}
