// Snapshots and hand-outs of the cutter compensation. The move generator hands the
// CurrentMove to the run after each call; every hand-out here leaves one complete move in
// it, starting where the previous one ended.
#include "nc/compensation_moves.h"

#include <cmath>

#include "nc/arc_geometry.h"
#include "nc/compensation_state.h"
#include "nc/corner_resolution.h"
#include "nc/current_move.h"
#include "nc/local_shift_rule.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/offset_geometry.h"

namespace {

void copy3(double* to, const double* from) {
    for (int a = 0; a < 3; ++a) to[a] = from[a];
}

// The signed angle (in the arc's direction) that turns vector a into vector b.
double turn_between(int type, const double a[3], const double b[3]) {
    // atan2 of cross and dot product gives the shortest turn, within half a turn either way,
    // counter-clockwise positive. From (1,0) to (0,1) is +pi/2 for a counter-clockwise arc and
    // -pi/2 for a clockwise one.
    const int i0 = nc_modal_state.plane_axes[0], i1 = nc_modal_state.plane_axes[1];
    double turn = std::atan2(a[i0] * b[i1] - a[i1] * b[i0], a[i0] * b[i0] + a[i1] * b[i1]);
    return type == MOVE_CW_ARC ? -turn : turn;
}

// Moves the end of snapshot s's offset path to p in the plane (the normal-axis coordinate
// stays); an arc keeps its centre and takes its end vector, radius, angle and length
// from p.
void move_offset_end(MoveSnapshot& s, const double p[3]) {
    const int i0 = nc_modal_state.plane_axes[0], i1 = nc_modal_state.plane_axes[1];
    s.offset_end[i0] = p[i0];
    s.offset_end[i1] = p[i1];
    if (!is_arc_move(s.type)) return;
    const double d0 = p[i0] - s.centre[i0], d1 = p[i1] - s.centre[i1];
    const double len = std::hypot(d0, d1);
    // A point on the centre has no direction, so the arc keeps its old end vector, radius, angle
    // and length.
    if (len == 0.0) return;
    double u[3] = {};
    u[i0] = d0 / len;
    u[i1] = d1 / len;
    // Must run before offset_u2 is overwritten, as the correction is measured from the old end
    // vector. A half-turn arc trimmed back by a quarter turn goes from pi to pi/2.
    s.offset_angle += turn_between(s.type, s.offset_u2, u);
    copy3(s.offset_u2, u);
    s.offset_r2 = len;
    // Mean radius times angle; offset_r1 may be negative, so its size is taken. Radii 4 and 6 with
    // angle 2 give 10 mm.
    s.offset_length = s.offset_angle * (std::fabs(s.offset_r1) + len) / 2.0;
}

}  // namespace

void advance_move_snapshots() {
    compensation_state.previous = compensation_state.next;
}

void save_move_snapshot(MoveSnapshot& s, int line, int queue_line) {
    const CurrentMove& mv = current_move;
    const OffsetGeometry& g = compensation_state.offset;
    s.line = line;
    s.queue_line = queue_line;
    s.type = mv.type;
    copy3(s.start, mv.start);
    copy3(s.end, mv.end);
    copy3(s.centre, mv.centre);
    copy3(s.u1, mv.u1);
    copy3(s.u2, mv.u2);
    copy3(s.normal, mv.normal);
    copy3(s.v, mv.v);
    s.r1 = mv.r1;
    s.r2 = mv.r2;
    s.angle = mv.angle;
    s.length = mv.length;
    s.feed = mv.feed;
    copy3(s.offset_start, g.offset_start);
    copy3(s.offset_end, g.offset_end);
    // The offset path starts out with the move's own vectors and angle; move_offset_end corrects
    // the end vector and angle if the corner moves the end.
    copy3(s.offset_u1, mv.u1);
    copy3(s.offset_u2, mv.u2);
    s.offset_r1 = g.offset_r1;
    s.offset_r2 = g.offset_r2;
    s.offset_angle = mv.angle;
    s.offset_length = g.offset_length;
    s.offset_feed = g.offset_feed;
}

void restore_next_move() {
    const CompensationState& c = compensation_state;
    CurrentMove& mv = current_move;
    mv.type = c.next.type;
    copy3(mv.start, c.next.start);
    // Not next.end: blocks deferred since then may have moved the normal axis. If the held move
    // ends at Z0 and a later block went to Z-5, reading goes on from Z-5.
    copy3(mv.end, c.programmed_end);
    copy3(mv.centre, c.next.centre);
    copy3(mv.u1, c.next.u1);
    copy3(mv.u2, c.next.u2);
    mv.r1 = c.next.r1;
    mv.r2 = c.next.r2;
}

void hand_out_snapshot(const MoveSnapshot& s, bool offset_path, int shift_mode) {
    CurrentMove& mv = current_move;
    double shift[3] = {};
    if (shift_mode != COMP_SHIFT_NONE) apply_local_shift_rule(shift_mode == COMP_SHIFT_LAST, shift);
    mv.type = s.type;
    mv.motion = 1;
    mv.compensated = offset_path ? 1 : 0;
    const double* from = offset_path ? s.offset_start : s.start;
    const double* to = offset_path ? s.offset_end : s.end;
    // Start, end and centre take the same shift, so the radii, vectors, angle and length below
    // stay valid.
    for (int a = 0; a < 3; ++a) {
        mv.start[a] = from[a] + shift[a];
        mv.end[a] = to[a] + shift[a];
        mv.centre[a] = s.centre[a] + shift[a];
    }
    copy3(mv.u1, offset_path ? s.offset_u1 : s.u1);
    copy3(mv.u2, offset_path ? s.offset_u2 : s.u2);
    copy3(mv.normal, s.normal);
    copy3(mv.v, s.v);
    mv.r1 = offset_path ? s.offset_r1 : s.r1;
    mv.r2 = offset_path ? s.offset_r2 : s.r2;
    mv.angle = offset_path ? s.offset_angle : s.angle;
    mv.length = offset_path ? s.offset_length : s.length;
    mv.feed = offset_path ? s.offset_feed : s.feed;
    const int n = nc_modal_state.plane_axes[2];
    mv.rise = mv.end[n] - mv.start[n];
    nc_source.move_line = s.line;
}

void restore_previous_move() {
    hand_out_snapshot(compensation_state.previous, true, COMP_SHIFT_NONE);
}

void finish_in_end_mode(MoveSnapshot& s) {
    copy3(s.offset_end, s.end);
    if (!is_arc_move(s.type)) return;
    copy3(s.offset_u2, s.u2);
    s.offset_r2 = s.r2;
    // The mean offset radius times the angle, scaled by the programmed mean radius over r1. With
    // r1 = r2 = 10, offset radii 8 and 10 and angle 1 this gives 9 mm. A zero r1 would divide by
    // zero, so the old length stays.
    s.offset_length = s.r1 != 0.0 ? std::fabs(s.offset_r1 + s.offset_r2) * s.offset_angle *
                                        (s.r1 + s.r2) / 2.0 / s.r1 / 2.0
                                  : s.offset_length;
}

int finish_previous_move(int mode, int line, int queue_line) {
    CompensationState& c = compensation_state;
    // The order matters: the offset is computed from the CurrentMove, the held snapshot moves to
    // previous before next is overwritten, and the new move is saved before restore_previous_move
    // replaces the CurrentMove. In end mode no corner is resolved and 0 is returned.
    offset_move_geometry(mode);
    advance_move_snapshots();
    save_move_snapshot(c.next, line, queue_line);
    int made = 0;
    if (mode == OFFSET_MODE_RUN) {
        if (c.held_first) {
            move_offset_end(c.previous, c.next.offset_start);
        } else {
            made = resolve_corner();
        }
    }
    c.held_first = 0;
    restore_previous_move();
    return made;
}

int hand_out_deferred(bool pre_read, int& queue_line) {
    CompensationState& c = compensation_state;
    if ((pre_read && !c.deferred_ready) || c.deferred_index >= c.deferred_count) return 0;
    // The index advances here, so the comparison below is true just for the last move: of three,
    // the third call sees 3 == 3.
    const DeferredMove d = c.deferred[static_cast<std::size_t>(c.deferred_index++)];
    CurrentMove& mv = current_move;
    double shift[3] = {};
    apply_local_shift_rule(c.deferred_index == c.deferred_count, shift);
    // The end of the move handed out before becomes the start, and its in-plane coordinates stay
    // as the end; only the normal axis changes.
    copy3(mv.start, mv.end);
    const int n = nc_modal_state.plane_axes[2];
    mv.end[n] = d.value + shift[n];
    mv.type = d.type;
    mv.motion = 1;
    mv.compensated = pre_read ? 1 : 0;
    mv.feed = d.feed;
    mv.angle = mv.length = 0.0;
    mv.rise = mv.end[n] - mv.start[n];
    nc_source.move_line = d.line;
    queue_line = d.queue_line;
    return 1;
}

int deliver_offset_segment(int& queue_line) {
    CompensationState& c = compensation_state;
    if (c.ready_index >= c.ready_count) return 0;
    const OffsetSegment s = c.ready_segments[c.ready_index++];
    // Taking the last segment empties the list; s is a copy, so it stays usable.
    if (c.ready_index >= c.ready_count) c.ready_count = c.ready_index = 0;
    CurrentMove& mv = current_move;
    copy3(mv.start, mv.end);
    copy3(mv.end, s.end);
    mv.type = s.type;
    mv.motion = 1;
    mv.compensated = 1;
    mv.feed = s.feed;
    mv.angle = mv.length = 0.0;
    nc_source.move_line = s.line;
    queue_line = s.queue_line;
    const int i0 = nc_modal_state.plane_axes[0], i1 = nc_modal_state.plane_axes[1];
    const bool closed = mv.start[i0] == mv.end[i0] && mv.start[i1] == mv.end[i1];
    // A corner arc that ends exactly where it starts in the plane goes out as a line, without
    // centre or arc data.
    if (is_arc_move(s.type) && closed) mv.type = MOVE_LINEAR;
    if (is_arc_move(mv.type)) {
        copy3(mv.centre, c.corner_arc_centre);
        compute_arc_from_centre();
    }
    const int n = nc_modal_state.plane_axes[2];
    mv.rise = mv.end[n] - mv.start[n];
    return 1;
}

void leave_no_move(const double point[3]) {
    CurrentMove& mv = current_move;
    // point may be current_move.start itself, as hold_first_move_pre_read passes it; the self-copy
    // changes nothing.
    copy3(mv.start, point);
    copy3(mv.end, point);
    mv.motion = 0;
    mv.compensated = 0;
    mv.angle = mv.length = 0.0;
    if (is_arc_move(mv.type) || mv.type == MOVE_NURBS) mv.type = MOVE_LINEAR;
}

int compensation_output_waiting() {
    const CompensationState& c = compensation_state;
    // Deferred moves count only once released, and c.holding is not included; after_hand_out tests
    // it separately.
    return (c.ready_index < c.ready_count || c.final_move != COMP_FINAL_NONE ||
            (c.deferred_ready && c.deferred_index < c.deferred_count))
               ? 1
               : 0;
}

void release_deferred_moves() {
    compensation_state.deferred_ready = 1;
}

void end_compensation() {
    // The deferred list is left alone, because without PRE READ its released moves are still
    // handed out after this call.
    CompensationState& c = compensation_state;
    c.state = 0;
    c.holding = c.held_first = 0;
    c.final_move = COMP_FINAL_NONE;
    c.ready_count = c.ready_index = 0;
    clear_lookahead();
}
