// Scaling of single axis values and the transform of the CurrentMove into its cut copy.
// Axis indices are those of the CurrentMove; the tool axis is the GridAxisMap's w axis.
// The cut copy (transformed end and centre) is recomputed from the program move at every
// call that hands out a move (a call without one keeps it where it is); the arc's radius vector,
// normal and second vector describe the arc that is cut and are turned and mirrored once per arc
// handed out (arc_transform_pending), so that calls without a new move never turn them again. The
// program end and centre stay, except when G69 takes the tool where the rotated moves left it.
#include "nc/coordinate_transform.h"

#include <algorithm>
#include <cmath>

#include "definitions/controller_definition.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "workpiece/height_grid.h"

CoordinateTransform coordinate_transform;

namespace {

int tool_axis() {
    return std::clamp(grid_axis_map.axis[2], 0, 2);
}

double length_offset_in_force() {
    return nc_modal_state.length_comp != 0 ? nc_modal_state.length_offset : 0.0;
}

bool is_arc(int type) {
    return type == MOVE_CW_ARC || type == MOVE_CCW_ARC;
}

// The rotation's centre with its in-plane coordinates scaled.
void rotation_centre(const Rotation& r, double centre[3]) {
    double scaled[2];
    scale_point(r.plane_axes[0], r.plane_axes[1], r.centre, scaled);
    for (int a = 0; a < 3; ++a) centre[a] = r.centre[a];
    centre[r.plane_axes[0]] = scaled[0];
    centre[r.plane_axes[1]] = scaled[1];
}

void turn_vector(const Rotation& r, double v[3]) {
    int p0 = r.plane_axes[0], p1 = r.plane_axes[1];
    double x = v[p0], y = v[p1];
    v[p0] = x * r.cosine - y * r.sine;
    v[p1] = x * r.sine + y * r.cosine;
}

// A plane rotation turns the point about the centre; an axis rotation turns it about the
// origin and then adds the centre vector.
void turn_point(const Rotation& r, const double centre[3], double p[3]) {
    if (r.axis_choice == 0) {
        int p0 = r.plane_axes[0], p1 = r.plane_axes[1];
        double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        turn_vector(r, d);
        p[p0] = centre[p0] + d[p0];
        p[p1] = centre[p1] + d[p1];
        return;
    }
    turn_vector(r, p);
    for (int a = 0; a < 3; ++a) p[a] += centre[a];
}

void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void rotate_move(CurrentMove& mv, bool arc_vectors) {
    const CoordinateTransform& t = coordinate_transform;
    bool arc = is_arc(mv.type);
    for (int k = t.rotation_count - 1; k >= 0; --k) {
        const Rotation& r = t.rotations[k];
        double centre[3];
        rotation_centre(r, centre);
        turn_point(r, centre, mv.transformed_end);
        if (!arc) continue;
        turn_point(r, centre, mv.transformed_centre);
        if (!arc_vectors) continue;
        turn_vector(r, mv.u1);
        turn_vector(r, mv.normal);
        cross(mv.normal, mv.u1, mv.v);
    }
}

void mirror_move(CurrentMove& mv, bool arc_vectors) {
    const CoordinateTransform& t = coordinate_transform;
    bool arc = is_arc(mv.type);
    for (int a = 0; a < 3; ++a) {
        if (!t.mirror_on[a]) continue;
        double twice = 2.0 * t.mirror_positions[a];
        mv.transformed_end[a] = twice - mv.transformed_end[a];
        if (!arc) continue;
        mv.transformed_centre[a] = twice - mv.transformed_centre[a];
        if (!arc_vectors) continue;
        mv.u1[a] = -mv.u1[a];
        nc_modal_state.ijk[a] = -nc_modal_state.ijk[a];
    }
    if (arc && mv.arc_flip_pending && mirror_flips_arcs()) {
        mv.type = mv.type == MOVE_CW_ARC ? MOVE_CCW_ARC : MOVE_CW_ARC;
        mv.arc_flip_pending = 0;
        nc_modal_state.comp_side = -nc_modal_state.comp_side;
    }
}

// G69: the tool stays where the rotated moves left it; the program end takes the cut
// position (a plane rotation's two in-plane coordinates, an axis rotation's three).
void cancel_rotation(CurrentMove& mv) {
    CoordinateTransform& t = coordinate_transform;
    const Rotation& first = t.rotations[0];
    int w = tool_axis();
    for (int a = 0; a < 3; ++a) {
        bool taken = first.axis_choice != 0 || a == first.plane_axes[0] || a == first.plane_axes[1];
        if (!taken) continue;
        double v = mv.transformed_end[a];
        if (a == w) v -= length_offset_in_force();
        mv.end[a] = v;
        work_coordinates.programmed_position[a] = v;
    }
    t.rotation_count = 0;
    t.rotation_state = ROTATION_NONE;
    for (Rotation& r : t.rotations) r.axis_choice = 0;
}

}  // namespace

void scale_axis_value(int a, double& value) {
    if (a < 0 || a > 2 || !controller_definition.scale_effect[a]) return;
    const CoordinateTransform& t = coordinate_transform;
    double factor = t.common_factor_in_use ? t.common_factor : t.axis_factors[a];
    value = t.scaling_centre[a] + (value - t.scaling_centre[a]) * factor;
}

void scale_point(int a0, int a1, const double point[3], double out[2]) {
    out[0] = point[a0];
    out[1] = point[a1];
    if (!coordinate_transform.scaling_on || nc_modal_state.g_code == 92) return;
    scale_axis_value(a0, out[0]);
    scale_axis_value(a1, out[1]);
}

void transform_current_move() {
    CurrentMove& mv = current_move;
    CoordinateTransform& t = coordinate_transform;
    for (int a = 0; a < 3; ++a) mv.transformed_start[a] = mv.transformed_end[a];
    if (t.rotation_state == ROTATION_CANCEL) {
        if (t.rotation_count > 0) {
            cancel_rotation(mv);
            return;
        }
        t.rotation_state = ROTATION_NONE;  // nothing was rotated: the move is cut as given
    }
    // A call without a move leaves the tool where it is: a block that only changes the
    // mirror, the rotation or the length offset must not make the cut copy jump.
    if (!mv.motion) return;
    for (double& v : mv.end) {
        if (std::fabs(v) < 0.000001) v = 0.0;
    }
    int w = tool_axis();
    double offset = length_offset_in_force();
    for (int a = 0; a < 3; ++a) {
        mv.transformed_end[a] = mv.end[a] + (a == w ? offset : 0.0);
        if (is_arc(mv.type)) mv.transformed_centre[a] = mv.centre[a] + (a == w ? offset : 0.0);
    }
    bool arc_vectors = mv.arc_transform_pending != 0;
    mv.arc_transform_pending = 0;
    if (t.rotation_state == ROTATION_ACTIVE && nc_modal_state.g_code != 68)
        rotate_move(mv, arc_vectors);
    if (t.mirror_in_force) mirror_move(mv, arc_vectors);
}

void transform_point(double point[3]) {
    const CoordinateTransform& t = coordinate_transform;
    if (t.rotation_state == ROTATION_ACTIVE) {
        for (int k = t.rotation_count - 1; k >= 0; --k) {
            double centre[3];
            rotation_centre(t.rotations[k], centre);
            turn_point(t.rotations[k], centre, point);
        }
    }
    if (!t.mirror_in_force) return;
    for (int a = 0; a < 3; ++a) {
        if (t.mirror_on[a]) point[a] = 2.0 * t.mirror_positions[a] - point[a];
    }
}

int mirror_flips_arcs() {
    const int* on = coordinate_transform.mirror_on;
    int plane = std::abs(nc_modal_state.plane);
    int a0 = plane == PLANE_XY ? 0 : (plane == PLANE_ZX ? 2 : 1);
    int a1 = plane == PLANE_XY ? 1 : (plane == PLANE_ZX ? 0 : 2);
    return (on[a0] != 0) != (on[a1] != 0) ? 1 : 0;
}

void reset_coordinate_transform() {
    coordinate_transform = CoordinateTransform{};
    for (int a = 0; a < 3; ++a) {
        coordinate_transform.axis_factors[a] = controller_definition.scale_factors[a];
    }
}
