// Corner resolution of the cutter compensation. Corner points of an outer corner stand at
// the height N starts from (after any deferred normal-axis moves); a trimmed arc keeps the
// share of its angle and length up to (or from) the crossing.
#include "nc/corner_resolution.h"

#include <cmath>

#include "definitions/controller_definition.h"
#include "nc/alarm_log.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/offset_geometry.h"
#include "nc/program_statistics.h"

namespace {

// The limit applies to each in-plane axis separately, so offsets of 0.008 mm on both axes stay
// below it although the points are about 0.011 mm apart.
constexpr double ALARM_GAP = 0.01;  // mm, in-plane gap of an unresolved inner corner

// Appends one move that ends at the given point. Once the list is full, further moves are dropped
// silently, so ready_count never exceeds COMP_SEGMENT_CAPACITY. A segment stores no centre, which
// is why an arc's centre has to be left in corner_arc_centre.
void add_segment(int type, const double end[3]) {
    CompensationState& c = compensation_state;
    if (c.ready_count >= COMP_SEGMENT_CAPACITY) return;
    OffsetSegment& s = c.ready_segments[c.ready_count++];
    s.line = c.next.line;
    s.queue_line = c.next.queue_line;
    s.type = type;
    s.feed = nc_modal_state.modal_feed;
    for (int a = 0; a < 3; ++a) s.end[a] = end[a];
}

// The offset path of snapshot s as a crossing segment; the circle of an arc is taken at
// the end that meets the corner.
PathSegment segment_of(const MoveSnapshot& s, bool corner_at_end) {
    PathSegment g;
    g.type = s.type;
    for (int a = 0; a < 3; ++a) {
        g.start[a] = s.offset_start[a];
        g.end[a] = s.offset_end[a];
        g.centre[a] = s.centre[a];
    }
    // The start and end radii of an offset arc are kept separately and may differ, so the crossing
    // is sought on the circle that holds at the corner.
    g.radius = corner_at_end ? s.offset_r2 : s.offset_r1;
    g.angle = s.offset_angle;
    return g;
}

// Unit vector from the arc centre to p (in the plane) and its length.
double radius_vector(const MoveSnapshot& s, const double p[3], double u[3]) {
    const int i0 = nc_modal_state.plane_axes[0], i1 = nc_modal_state.plane_axes[1];
    const double d0 = p[i0] - s.centre[i0], d1 = p[i1] - s.centre[i1];
    const double len = std::hypot(d0, d1);
    u[0] = u[1] = u[2] = 0.0;
    // A point on the centre has no direction: the vector stays zero and the division is skipped.
    if (len > 0.0) {
        u[i0] = d0 / len;
        u[i1] = d1 / len;
    }
    return len;
}

// Here t is the share of the path before the crossing, which is kept: an angle of 1.2 with t =
// 0.75 becomes 0.9. The end radius and unit vector are then taken again from the new end point, so
// that they agree with it.
void trim_end(MoveSnapshot& s, const double p[3], double t) {
    for (int a = 0; a < 3; ++a) s.offset_end[a] = p[a];
    if (!is_arc_move(s.type)) return;
    s.offset_angle *= t;
    s.offset_length *= t;
    s.offset_r2 = radius_vector(s, p, s.offset_u2);
}

void trim_start(MoveSnapshot& s, const double p[3], double t) {
    for (int a = 0; a < 3; ++a) s.offset_start[a] = p[a];
    if (!is_arc_move(s.type)) return;
    s.offset_angle *= 1.0 - t;
    s.offset_length *= 1.0 - t;
    s.offset_r1 = radius_vector(s, p, s.offset_u1);
}

int outer_corner() {
    CompensationState& c = compensation_state;
    NcModalState& m = nc_modal_state;
    const int i0 = m.plane_axes[0], i1 = m.plane_axes[1], n = m.plane_axes[2];
    const double r = m.comp_radius;
    // The sign of the compensation radius decides which way the corner is rounded; the envelope
    // call below therefore gets only its magnitude.
    const int direction = r > 0.0 ? MOVE_CW_ARC : MOVE_CCW_ARC;
    const double* corner = c.previous.end;
    // The request is cleared as it is used, so one request rounds a single corner. The arc runs
    // from P's offset end to N's offset start about the programmed corner.
    if (m.corner_arc_pending) {
        m.corner_arc_pending = 0;
        for (int a = 0; a < 3; ++a) c.corner_arc_centre[a] = corner[a];
        add_segment(direction, c.next.offset_start);
        return c.ready_count;
    }
    CannedCycleBuffer points;
    arc_envelope_points(direction, c.previous.offset_end, c.next.offset_start, corner, std::fabs(r),
                        i0, i1, points);
    for (int k = 0; k < points.count; ++k) {
        double p[3];
        for (int a = 0; a < 3; ++a) p[a] = points.points[static_cast<std::size_t>(k)][a];
        p[n] = c.next.offset_start[n];
        add_segment(MOVE_LINEAR, p);
    }
    return c.ready_count;
}

// Tries the cheapest outcome first: ends that already meet in the plane need no crossing search. A
// valid crossing trims both paths and inserts nothing. In the remaining cases a connecting move
// closes whatever difference is left.
int inner_corner() {
    CompensationState& c = compensation_state;
    const NcModalState& m = nc_modal_state;
    const int i0 = m.plane_axes[0], i1 = m.plane_axes[1];
    MoveSnapshot& p = c.previous;
    MoveSnapshot& q = c.next;
    if (!same_at_increment(p.offset_end, q.offset_start, false)) {
        SegmentCrossing x =
            intersect_path_segments(segment_of(p, true), segment_of(q, false), i0, i1);
        if (x.found && x.status == CROSSING_VALID) {
            trim_end(p, x.point1, x.t1);
            trim_start(q, x.point2, x.t2);
            return 0;
        }
    }
    // This test includes the normal axis, so ends that meet in the plane but differ in height
    // still get a connecting move, though no alarm.
    if (same_at_increment(p.offset_end, q.offset_start, true)) return 0;
    add_segment(MOVE_LINEAR, q.offset_start);
    const bool gap = std::fabs(p.offset_end[i0] - q.offset_start[i0]) > ALARM_GAP ||
                     std::fabs(p.offset_end[i1] - q.offset_start[i1]) > ALARM_GAP;
    // The connecting move is already in the list, so the setting and the prescan only suppress the
    // alarm and never change the path.
    if (gap && controller_definition.radius_offset_check && !program_statistics.prescan_running) {
        raise_compensation_alarm(m.comp_radius, nc_source.main_line, nc_source.block_text);
        controller_definition.compensation_alarm = 1;
    }
    return c.ready_count;
}

}  // namespace

// Relies on plane_axes listing the two in-plane axes before the normal one. Comparing rounded
// values keeps floating-point noise from counting as a gap.
int same_at_increment(const double a[3], const double b[3], bool all_axes) {
    const int* axes = nc_modal_state.plane_axes;
    const int checked = all_axes ? 3 : 2;
    for (int k = 0; k < checked; ++k) {
        if (round_to_increment(a[axes[k]]) != round_to_increment(b[axes[k]])) return 0;
    }
    return 1;
}

int resolve_corner() {
    CompensationState& c = compensation_state;
    // The list is emptied before either branch runs, because both append to it and an inner corner
    // may add nothing; leftovers of the last corner would otherwise be handed out again.
    c.ready_count = 0;
    c.ready_index = 0;
    return offset_turn_direction() ? outer_corner() : inner_corner();
}
