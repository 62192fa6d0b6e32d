// The entry points of the cutter compensation. Without PRE READ it runs inside next_move
// (state 1 runs, state 2 follows a G40): a call reads on through the blocks without
// in-plane motion (their normal-axis changes become deferred moves, handed out by the move
// generator after the held move) to the next move in the plane, then hands out the held
// move; the corner segments and the G40 move follow in later calls. With PRE READ each
// call hands out what is ready or reads one block, while the move generator does the rest.
#include "nc/cutter_compensation.h"

#include "definitions/controller_definition.h"
#include "nc/compensation_moves.h"
#include "nc/compensation_pre_read.h"
#include "nc/compensation_reading.h"
#include "nc/compensation_state.h"
#include "nc/compensation_steps.h"
#include "nc/current_move.h"
#include "nc/lookahead_queue.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/offset_geometry.h"
#include "nc/rapid_path.h"

namespace {

// Reads on while the held move waits for the next move in the plane; point is where the
// tool stands (no move is left there when an NC error stops the reading).
int read_on_to_next_move(const double point[3]) {
    bool restore = true;
    for (;;) {
        int line = 0, queue_line = 0;
        const int outcome = read_held_block(restore, false, line, queue_line);
        restore = false;
        if (outcome == COMP_READ_DEFERRED) continue;
        if (outcome == COMP_READ_NONE) {
            if (!nc_modal_state.error_code) continue;  // a sub-program level ended
            leave_no_move(point);
            return 1;
        }
        finish_held_move(outcome, false, line, queue_line);
        return 1;
    }
}

}  // namespace

void compensation_cycle_block() {
    advance_move_snapshots();
}

int compensation_deferred_move() {
    int queue_line = 0;
    return hand_out_deferred(false, queue_line);
}

int compensation_start_move() {
    if (!move_has_plane_motion()) return 0;
    CompensationState& c = compensation_state;
    const CurrentMove& mv = current_move;
    offset_move_geometry(OFFSET_MODE_START);
    save_move_snapshot(c.next, nc_source.move_line, nc_source.main_line);
    for (int a = 0; a < 3; ++a) c.programmed_end[a] = mv.end[a];
    c.holding = c.held_first = 1;
    c.final_move = COMP_FINAL_NONE;
    if (controller_definition.pre_read) return hold_first_move_pre_read();
    const double start[3] = {mv.start[0], mv.start[1], mv.start[2]};
    return read_on_to_next_move(start);
}

int compensation_pre_read_move() {
    CompensationState& c = compensation_state;
    c.block_held = 0;
    if (c.state == 0 && !compensation_output_waiting()) return 0;
    if (rapid_steps.index < rapid_steps.count) return 0;
    if (hand_out_ready_pre_read()) return 1;
    if (!c.holding) {
        // Nothing held: the compensation waits for a move in the plane (or is over).
        if (c.state >= 4) end_compensation();
        if (lookahead_queue.count > 0) clear_lookahead();
        return 0;
    }
    if (nc_modal_state.end_state != END_STATE_RUNNING) {
        finish_held_move(COMP_READ_END, true, 0, 0);
        return 1;
    }
    read_block_pre_read();
    return 1;
}

int compensation_next_move() {
    if (controller_definition.pre_read) return 0;
    CompensationState& c = compensation_state;
    int queue_line = 0;
    if (deliver_offset_segment(queue_line)) {
        after_hand_out(false, queue_line);
        return 1;
    }
    if (c.final_move != COMP_FINAL_NONE) {
        hand_out_final_move(false);
        return 1;
    }
    if (!c.holding) {
        if (c.state == 2) end_compensation();
        return 0;
    }
    if (nc_modal_state.end_state != END_STATE_RUNNING) {
        finish_held_move(COMP_READ_END, false, 0, 0);
        return 1;
    }
    const CurrentMove& mv = current_move;
    const double point[3] = {mv.end[0], mv.end[1], mv.end[2]};
    return read_on_to_next_move(point);
}

int compensation_move_pending() {
    const CompensationState& c = compensation_state;
    if (c.state <= 0) return compensation_output_waiting();
    if (c.state <= 2) return 1;
    if (!controller_definition.pre_read) return 0;
    return (c.state >= 4 || compensation_output_waiting()) ? 1 : 0;
}

int compensation_block_pending() {
    return controller_definition.pre_read ? compensation_state.block_held : 0;
}
