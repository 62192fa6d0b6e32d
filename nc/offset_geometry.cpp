// Offset paths, turn direction and segment crossings of the cutter compensation. Only the
// two in-plane coordinates take part in the geometry; the normal-axis coordinate of a
// point is carried along (or interpolated by the fraction along its segment).
#include "nc/offset_geometry.h"

#include <cmath>

#include "definitions/controller_definition.h"
#include "nc/compensation_state.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"

namespace {

// Computes the offset path of the current move, judges the corner between two moves and finds
// where two offset segments cross. offset_move_geometry hands the move to line_offset or
// arc_offset, which fill compensation_state.offset; offset_turn_direction compares the previous
// and next snapshots held in the same state. Both take the plane axes from nc_modal_state. The
// crossing routines work only on their arguments: intersect_path_segments picks one by type, and
// each point found goes through crossing_at, which sets its status from the two fractions.
constexpr double TWO_PI = 6.283185307179586476925286766559;
constexpr double FRACTION_SLACK = 1e-9;  // rounding room at the ends of a segment

int normal_axis(int i0, int i1) {
    // The axis numbers 0, 1 and 2 add up to 3, so axes 2 and 0 leave 1. The two arguments must
    // differ.
    return 3 - i0 - i1;
}

bool within_unit(double t) {
    return t >= -FRACTION_SLACK && t <= 1.0 + FRACTION_SLACK;
}

// Shifts the line along its left normal (-d1, d0), scaled to R. A move of 10 along i0 with R = 5
// gets the shift 0 on i0 and +5 on i1; a negative R shifts to the right.
void line_offset(const CurrentMove& mv, int mode, int i0, int i1, OffsetGeometry& g) {
    const double r = nc_modal_state.comp_radius;
    // The direction is taken in single precision, as the controller computes it.
    const float d0 = static_cast<float>(mv.end[i0] - mv.start[i0]);
    const float d1 = static_cast<float>(mv.end[i1] - mv.start[i1]);
    const double len = std::sqrt(static_cast<double>(d0) * d0 + static_cast<double>(d1) * d1);
    double o[3] = {};
    // Without in-plane length there is no direction; the shift stays 0 and the division by zero is
    // avoided.
    if (len > 0.0) {
        o[i0] = -static_cast<double>(d1) * r / len;
        o[i1] = static_cast<double>(d0) * r / len;
    }
    // In end mode the move starts where the previous offset path ended (in the plane; on
    // the normal axis where the move itself starts, after any deferred moves).
    const double* before = compensation_state.next.offset_end;
    for (int a = 0; a < 3; ++a) {
        const bool in_plane = a == i0 || a == i1;
        if (mode == OFFSET_MODE_START) g.offset_start[a] = mv.start[a];
        if (mode == OFFSET_MODE_RUN) g.offset_start[a] = mv.start[a] + o[a];
        if (mode == OFFSET_MODE_END) g.offset_start[a] = in_plane ? before[a] : mv.start[a];
        g.offset_end[a] = mode == OFFSET_MODE_END ? mv.end[a] : mv.end[a] + o[a];
    }
    // The record is shared by all moves, so the arc values are cleared for a line.
    g.offset_r1 = g.offset_r2 = 0.0;
    g.offset_length = 0.0;
}

// Moves each end along its radial direction u1 or u2 and changes the radius by the same amount, so
// the centre stays put. Start mode leaves the start point and r1 as programmed, end mode the end
// point and r2.
void arc_offset(const CurrentMove& mv, int mode, OffsetGeometry& g) {
    const double r = nc_modal_state.comp_radius;
    // Left of clockwise travel is away from the centre: with R = 2 a radius of 10 becomes 12 on a
    // clockwise arc and 8 on a counter-clockwise one.
    const double ro = mv.type == MOVE_CW_ARC ? r : -r;
    const bool start_moves = mode != OFFSET_MODE_START;
    const bool end_moves = mode != OFFSET_MODE_END;
    g.offset_r1 = start_moves ? mv.r1 + ro : mv.r1;
    g.offset_r2 = end_moves ? mv.r2 + ro : mv.r2;
    for (int a = 0; a < 3; ++a) {
        g.offset_start[a] = mv.start[a] + (start_moves ? mv.u1[a] * ro : 0.0);
        g.offset_end[a] = mv.end[a] + (end_moves ? mv.u2[a] * ro : 0.0);
    }
    // Scales the length by the mean offset radius over r1: radii 10 and 8 on a 10 mm arc of length
    // 30 give 27. With r1 = 0 the programmed length is kept.
    g.offset_length =
        mv.r1 != 0.0 ? std::fabs(g.offset_r1 + g.offset_r2) * mv.length / mv.r1 / 2.0 : mv.length;
    const ControllerDefinition& c = controller_definition;
    const double increment = 1.0 / static_cast<double>(c.length_unit > 0 ? c.length_unit : 1000);
    // Overrides the programmed feed the caller has already stored. Radius 10 offset to 8 turns
    // feed 500 into 400; a radius within one increment of 0 is left out, as it would bring the
    // feed almost to a stop.
    if (c.concave_arc_feed && ro < 0.0 && std::fabs(g.offset_r1) > increment && mv.r1 != 0.0) {
        g.offset_feed = std::fabs(g.offset_r1) * mv.feed / mv.r1;
    }
    if (c.check_reverse_arc &&
        (round_to_increment(g.offset_r1) < 0 || round_to_increment(g.offset_r2) < 0)) {
        nc_modal_state.error_code = NC_ERROR_REVERSE_ARC;
    }
}

// Direction of travel at the end (at_end) or the start of a programmed move.
void travel_direction(const MoveSnapshot& s, bool at_end, int i0, int i1, double out[2]) {
    const double* u = at_end ? s.u2 : s.u1;
    if (s.type == MOVE_CW_ARC) {
        out[0] = u[i1];
        out[1] = -u[i0];
    } else if (s.type == MOVE_CCW_ARC) {
        out[0] = -u[i1];
        out[1] = u[i0];
    } else {
        out[0] = s.end[i0] - s.start[i0];
        out[1] = s.end[i1] - s.start[i1];
    }
}

// Carries the normal-axis coordinate of point (on segment s at fraction t).
void interpolate_normal(const PathSegment& s, double t, int n, double point[3]) {
    point[n] = s.start[n] + t * (s.end[n] - s.start[n]);
}

// Both points share the in-plane position q but may differ on the normal axis, since each follows
// its own segment. A crossing beyond an end still has found = 1 and its coordinates; only the
// status tells it apart.
SegmentCrossing crossing_at(const PathSegment& p, const PathSegment& n, const double q[2],
                            double t1, double t2, int i0, int i1) {
    SegmentCrossing x;
    x.found = 1;
    x.t1 = t1;
    x.t2 = t2;
    x.point1[i0] = x.point2[i0] = q[0];
    x.point1[i1] = x.point2[i1] = q[1];
    const int k = normal_axis(i0, i1);
    interpolate_normal(p, t1, k, x.point1);
    interpolate_normal(n, t2, k, x.point2);
    x.status = within_unit(t1) && within_unit(t2) ? CROSSING_VALID : CROSSING_OUTSIDE;
    return x;
}

double line_fraction(const PathSegment& s, const double q[2], int i0, int i1) {
    const double d0 = s.end[i0] - s.start[i0];
    const double d1 = s.end[i1] - s.start[i1];
    // Dividing by the larger component avoids a tiny or zero divisor; a segment without length
    // gives 0.
    if (std::fabs(d0) >= std::fabs(d1)) return d0 != 0.0 ? (q[0] - s.start[i0]) / d0 : 0.0;
    return (q[1] - s.start[i1]) / d1;
}

}  // namespace

void offset_move_geometry(int mode) {
    const CurrentMove& mv = current_move;
    OffsetGeometry& g = compensation_state.offset;
    // Set before the dispatch, because arc_offset replaces it only in the concave case.
    g.offset_feed = mv.feed;
    const int i0 = nc_modal_state.plane_axes[0];
    const int i1 = nc_modal_state.plane_axes[1];
    if (is_arc_move(mv.type)) {
        arc_offset(mv, mode, g);
    } else {
        line_offset(mv, mode, i0, i1, g);
    }
}

int offset_turn_direction() {
    CompensationState& c = compensation_state;
    const int i0 = nc_modal_state.plane_axes[0];
    const int i1 = nc_modal_state.plane_axes[1];
    double a[2], b[2];
    travel_direction(c.previous, true, i0, i1, a);
    travel_direction(c.next, false, i0, i1, b);
    // Positive for a left turn: (1, 0) followed by (0, 1) gives 1, which is outward for R = -5 and
    // not for R = 5. Straight on, an exact reversal or R = 0 all give 0.
    const double cross = a[0] * b[1] - a[1] * b[0];
    const double r = nc_modal_state.comp_radius;
    c.turns_outward = ((r < 0.0 && cross > 0.0) || (r > 0.0 && cross < 0.0)) ? 1 : 0;
    return c.turns_outward;
}

// The angle from the arc's start to q, seen from the centre and counted in the arc's direction;
// the distance of q does not matter. A quarter turn on a half circle gives 0.5, and a point before
// the start gives a value above 1 once it passes the arc's end.
double arc_fraction(const PathSegment& a, const double q[3], int i0, int i1) {
    const double s0 = a.start[i0] - a.centre[i0], s1 = a.start[i1] - a.centre[i1];
    const double p0 = q[i0] - a.centre[i0], p1 = q[i1] - a.centre[i1];
    double turn = std::atan2(s0 * p1 - s1 * p0, s0 * p0 + s1 * p1);  // counter-clockwise
    if (a.type == MOVE_CW_ARC) turn = -turn;
    if (turn < 0.0) turn += TWO_PI;
    // Rounding can put the start point just short of a full turn, which would place it outside the
    // arc. On a full circle the end point therefore also gives 0.
    if (turn > TWO_PI - FRACTION_SLACK) turn = 0.0;
    return a.angle > 0.0 ? turn / a.angle : 0.0;
}

SegmentCrossing intersect_line_line(const PathSegment& p, const PathSegment& n, int i0, int i1) {
    const double a0 = p.end[i0] - p.start[i0], a1 = p.end[i1] - p.start[i1];
    const double b0 = n.end[i0] - n.start[i0], b1 = n.end[i1] - n.start[i1];
    const double den = a0 * b1 - a1 * b0;
    // Parallel lines or a segment without length return the defaults, found = 0 and
    // CROSSING_PARALLEL.
    if (den == 0.0) return SegmentCrossing{};
    const double w0 = n.start[i0] - p.start[i0], w1 = n.start[i1] - p.start[i1];
    // For p from (0, 0) to (10, 0) and n from (4, -5) to (4, 5), den is 100, t1 is 0.4 and the
    // point is (4, 0), with t2 = 0.5.
    const double t1 = (w0 * b1 - w1 * b0) / den;
    const double q[2] = {p.start[i0] + t1 * a0, p.start[i1] + t1 * a1};
    return crossing_at(p, n, q, t1, line_fraction(n, q, i0, i1), i0, i1);
}

SegmentCrossing intersect_line_arc(const PathSegment& line, const PathSegment& arc, int i0,
                                   int i1) {
    const double d0 = line.end[i0] - line.start[i0], d1 = line.end[i1] - line.start[i1];
    const double a = d0 * d0 + d1 * d1;
    if (a == 0.0) return SegmentCrossing{};
    const double f0 = line.start[i0] - arc.centre[i0], f1 = line.start[i1] - arc.centre[i1];
    // An offset can make the radius negative; the circle needs only its size.
    const double r = std::fabs(arc.radius);
    const double b = 2.0 * (f0 * d0 + f1 * d1);
    const double cc = f0 * f0 + f1 * f1 - r * r;
    const double disc = b * b - 4.0 * a * cc;
    if (disc < 0.0) return SegmentCrossing{};
    const double root = std::sqrt(disc);
    SegmentCrossing first;
    // a is positive, so the smaller t comes first. A line from -10 to 10 through the centre of a
    // circle of radius 5 gives 0.25, then 0.75. If neither point lies on both segments, the first
    // is returned as CROSSING_OUTSIDE.
    for (double t : {(-b - root) / (2.0 * a), (-b + root) / (2.0 * a)}) {
        double point[3] = {};
        point[i0] = line.start[i0] + t * d0;
        point[i1] = line.start[i1] + t * d1;
        const double qq[2] = {point[i0], point[i1]};
        SegmentCrossing x = crossing_at(line, arc, qq, t, arc_fraction(arc, point, i0, i1), i0, i1);
        if (x.status == CROSSING_VALID) return x;
        if (!first.found) first = x;
    }
    return first;
}

SegmentCrossing intersect_arc_arc(const PathSegment& p, const PathSegment& n, int i0, int i1) {
    const double r1 = std::fabs(p.radius), r2 = std::fabs(n.radius);
    if (r1 == 0.0 || r2 == 0.0) return SegmentCrossing{};
    const double e0 = n.centre[i0] - p.centre[i0], e1 = n.centre[i1] - p.centre[i1];
    const double dist = std::hypot(e0, e1);
    if (dist == 0.0 || dist > r1 + r2) return SegmentCrossing{};
    if (dist < std::fabs(r1 - r2)) return SegmentCrossing{};  // one circle inside the other
    // Distance from p's centre to the chord through both crossings: radii 5 and 5 at distance 6
    // give along = 3 and h = 4.
    const double along = (r1 * r1 - r2 * r2 + dist * dist) / (2.0 * dist);
    const double h2 = r1 * r1 - along * along;
    // Where the circles just touch, rounding can make h2 slightly negative; 0 then gives the
    // single touching point.
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    const double base0 = p.centre[i0] + along * e0 / dist;
    const double base1 = p.centre[i1] + along * e1 / dist;
    SegmentCrossing first;
    // The point to the left of the line from p's centre to n's is tried first, and wins when both
    // lie on both arcs.
    for (double side : {1.0, -1.0}) {
        double point[3] = {};
        point[i0] = base0 - side * h * e1 / dist;
        point[i1] = base1 + side * h * e0 / dist;
        const double q[2] = {point[i0], point[i1]};
        SegmentCrossing x = crossing_at(p, n, q, arc_fraction(p, point, i0, i1),
                                        arc_fraction(n, point, i0, i1), i0, i1);
        if (x.status == CROSSING_VALID) return x;
        if (!first.found) first = x;
    }
    return first;
}

SegmentCrossing intersect_path_segments(const PathSegment& p, const PathSegment& n, int i0,
                                        int i1) {
    const bool p_arc = is_arc_move(p.type), n_arc = is_arc_move(n.type);
    if (!p_arc && !n_arc) return intersect_line_line(p, n, i0, i1);
    if (p_arc && n_arc) return intersect_arc_arc(p, n, i0, i1);
    if (!p_arc) return intersect_line_arc(p, n, i0, i1);
    // intersect_line_arc wants the line first, so an arc followed by a line is passed in reverse
    // and the results exchanged, keeping t1 and point1 with p. The copy carries found and status
    // over unchanged.
    SegmentCrossing x = intersect_line_arc(n, p, i0, i1);
    SegmentCrossing swapped = x;
    swapped.t1 = x.t2;
    swapped.t2 = x.t1;
    for (int a = 0; a < 3; ++a) {
        swapped.point1[a] = x.point2[a];
        swapped.point2[a] = x.point1[a];
    }
    return swapped;
}
