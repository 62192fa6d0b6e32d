// Arc geometry in the working plane (i0, i1 the in-plane axes, n the normal axis).
// Start and end that coincide in the plane make a full circle when the centre came from
// I, J, K in the block, and an arc of angle 0 when it came from R or from the previous arc.
#include "nc/arc_geometry.h"

#include <cmath>

#include "definitions/controller_definition.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"

namespace {

constexpr double TWO_PI = 6.283185307179586476925286766559;

struct PlaneAxes {
    int i0, i1, n;
};

PlaneAxes plane_axes() {
    const int* p = nc_modal_state.plane_axes;
    return {p[0], p[1], p[2]};
}

bool coincide_in_plane(const CurrentMove& m, PlaneAxes ax) {
    return m.start[ax.i0] == m.end[ax.i0] && m.start[ax.i1] == m.end[ax.i1];
}

void set_rise_and_normal(CurrentMove& m, PlaneAxes ax) {
    m.rise = m.end[ax.n] - m.start[ax.n];
    for (int a = 0; a < 3; ++a) m.normal[a] = a == ax.n ? 1.0 : 0.0;
}

// Centre and u1 from the R value held in r1 (negative R: the larger arc).
void centre_from_radius(CurrentMove& m, PlaneAxes ax) {
    double r = m.r1;
    double h0 = (m.end[ax.i0] - m.start[ax.i0]) / 2.0;
    double h1 = (m.end[ax.i1] - m.start[ax.i1]) / 2.0;
    double dd = r * r - (h0 * h0 + h1 * h1);
    double d = dd > 0.0 ? std::sqrt(dd) : 0.0;
    double len = std::sqrt(h0 * h0 + h1 * h1);
    double p0 = h1 / len, p1 = -h0 / len;
    bool clockwise = m.type == MOVE_CW_ARC;
    if ((clockwise && r < 0.0) || (!clockwise && r > 0.0)) {
        p0 = -p0;
        p1 = -p1;
    }
    m.centre[ax.i0] = m.start[ax.i0] + h0 + d * p0;
    m.centre[ax.i1] = m.start[ax.i1] + h1 + d * p1;
    m.u1[ax.i0] = m.start[ax.i0] - m.centre[ax.i0];
    m.u1[ax.i1] = m.start[ax.i1] - m.centre[ax.i1];
}

void clear_arc(CurrentMove& m) {
    m.angle = 0.0;
    m.length = 0.0;
}

// Radius test, normalisation, angle and length once centre and u1 are known.
void finish_arc(CurrentMove& m, PlaneAxes ax) {
    m.centre[ax.n] = m.start[ax.n];
    m.u1[ax.n] = 0.0;
    m.u2[ax.i0] = m.end[ax.i0] - m.centre[ax.i0];
    m.u2[ax.i1] = m.end[ax.i1] - m.centre[ax.i1];
    m.u2[ax.n] = 0.0;
    double r1 = std::hypot(m.u1[ax.i0], m.u1[ax.i1]);
    double r2 = std::hypot(m.u2[ax.i0], m.u2[ax.i1]);
    if (!(r1 > 0.0) || !(r2 > 0.0)) {
        nc_modal_state.error_code = NC_ERROR_RADIUS;
        for (int a = 0; a < 3; ++a) m.u1[a] = m.u2[a] = 0.0;
        m.r1 = m.r2 = 0.0;
        m.motion = 0;
        clear_arc(m);
        return;
    }
    if (std::fabs(r1 - r2) >= static_cast<double>(controller_definition.r_tolerance)) {
        nc_modal_state.error_code = NC_ERROR_RADIUS;
    }
    for (int i : {ax.i0, ax.i1}) {
        m.u1[i] /= r1;
        m.u2[i] /= r2;
    }
    m.r1 = r1;
    m.r2 = r2;
    if (coincide_in_plane(m, ax)) {
        m.angle = TWO_PI;
    } else {
        double dot = m.u1[ax.i0] * m.u2[ax.i0] + m.u1[ax.i1] * m.u2[ax.i1];
        dot = dot > 1.0 ? 1.0 : (dot < -1.0 ? -1.0 : dot);
        m.angle = std::acos(dot);
        double c = m.u1[ax.i0] * m.u2[ax.i1] - m.u1[ax.i1] * m.u2[ax.i0];
        bool clockwise = m.type == MOVE_CW_ARC;
        if ((clockwise && c > 0.0) || (!clockwise && c < 0.0)) m.angle = TWO_PI - m.angle;
        if (m.angle == 0.0) m.angle = TWO_PI;
    }
    m.length = m.angle * (m.r1 + m.r2) / 2.0;
}

}  // namespace

void compute_block_arc() {
    CurrentMove& m = current_move;
    NcModalState& s = nc_modal_state;
    PlaneAxes ax = plane_axes();
    bool heidenhain = controller_definition.dialect == DIALECT_HEIDENHAIN;
    bool block_ijk = s.ijk_state == 1;
    if (heidenhain && block_ijk) {
        for (int i : {ax.i0, ax.i1}) m.centre[i] = s.incremental ? m.start[i] + s.ijk[i] : s.ijk[i];
        s.ijk_state = 2;
    }
    set_rise_and_normal(m, ax);
    bool from_radius = s.centre_mode != 1;
    if (s.centre_mode == 1) {
        if (heidenhain) {
            for (int i : {ax.i0, ax.i1}) m.u1[i] = m.start[i] - m.centre[i];
        } else if (block_ijk) {
            for (int i : {ax.i0, ax.i1}) {
                m.centre[i] = m.start[i] + s.ijk[i];
                m.u1[i] = -s.ijk[i];
            }
        }
    } else if (!coincide_in_plane(m, ax)) {
        centre_from_radius(m, ax);
    }
    if ((from_radius || !block_ijk) && coincide_in_plane(m, ax)) {
        m.centre[ax.n] = m.start[ax.n];
        m.u1[ax.n] = 0.0;
        clear_arc(m);
        return;
    }
    finish_arc(m, ax);
    // A full circle written with its centre words only has no axis word, yet it moves.
    if (m.length > 0.0) m.motion = 1;
}

void compute_arc_from_centre() {
    CurrentMove& m = current_move;
    PlaneAxes ax = plane_axes();
    set_rise_and_normal(m, ax);
    for (int i : {ax.i0, ax.i1}) m.u1[i] = m.start[i] - m.centre[i];
    finish_arc(m, ax);
}

double arc_path_length(const CurrentMove& mv) {
    double rise = 0.0;
    for (int a = 0; a < 3; ++a)
        rise += (mv.transformed_end[a] - mv.transformed_start[a]) * mv.normal[a];
    return std::sqrt(mv.length * mv.length + rise * rise);
}
