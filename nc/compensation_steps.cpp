// The steps that finish a held move. A new move in the plane finishes the corner and hands
// out the move before it; a G40 move is offset in end mode and follows it; the end of the
// program, a G40 under ONLY G40 RESET, a G52 block and a NURBS move hand the held move out
// at once (ending at its programmed end where the offset stops there), so no move is lost.
#include "nc/compensation_steps.h"

#include "nc/compensation_moves.h"
#include "nc/compensation_reading.h"
#include "nc/compensation_state.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/offset_geometry.h"
#include "nc/run_hooks.h"

namespace {

constexpr int PRE_READ_RUNNING = 3;
constexpr int PRE_READ_LAST_MOVES = 5;
constexpr int STATE_WAITING = 1;

// The held sequence ends: with PRE READ the last moves are handed out in state 5; without
// it the compensation is off at once (the move generator hands out the deferred moves).
void enter_last_moves(bool pre_read) {
    if (pre_read) {
        compensation_state.state = PRE_READ_LAST_MOVES;
    } else {
        end_compensation();
    }
}

void on_new_move(bool pre_read, int line, int queue_line) {
    CompensationState& c = compensation_state;
    const bool ending = cancel_was_read(pre_read) != 0;
    finish_previous_move(ending ? OFFSET_MODE_END : OFFSET_MODE_RUN, line, queue_line);
    const int shown = c.previous.queue_line;
    release_deferred_moves();
    if (ending || nc_modal_state.end_state != END_STATE_RUNNING) {
        c.final_move = COMP_FINAL_OFFSET;
        if (pre_read) c.state = PRE_READ_LAST_MOVES;
    } else if (pre_read) {
        c.state = PRE_READ_RUNNING;
    }
    after_hand_out(pre_read, shown);
}

// The held move is handed out now: at its programmed end when the offset stops there.
void hand_out_held(bool end_mode, int shift_mode) {
    CompensationState& c = compensation_state;
    if (end_mode) finish_in_end_mode(c.next);
    release_deferred_moves();
    hand_out_snapshot(c.next, true, shift_mode);
    c.holding = 0;
    c.held_first = 0;
}

void on_end(bool pre_read, bool end_mode) {
    hand_out_held(end_mode, COMP_SHIFT_NONE);
    enter_last_moves(pre_read);
    after_hand_out(pre_read, compensation_state.next.queue_line);
}

// G52: the held move is cut in the old work offset (the last move of the block moves into
// the new one) and the compensation starts again with the next move in the plane.
void on_shift(bool pre_read) {
    CompensationState& c = compensation_state;
    const bool deferred_left = c.deferred_index < c.deferred_count;
    hand_out_held(true, deferred_left ? COMP_SHIFT_OLD : COMP_SHIFT_LAST);
    c.state = STATE_WAITING;
    after_hand_out(pre_read, c.next.queue_line);
}

// A move that is not offset (NURBS): the held move ends at its programmed end, the move
// follows as programmed and the compensation starts again after it.
void on_pass(bool pre_read, int line, int queue_line) {
    CompensationState& c = compensation_state;
    MoveSnapshot passed;
    save_move_snapshot(passed, line, queue_line);
    hand_out_held(true, COMP_SHIFT_NONE);
    const int shown = c.next.queue_line;
    c.next = passed;
    c.holding = 1;
    c.final_move = COMP_FINAL_PROGRAMMED;
    after_hand_out(pre_read, shown);
}

}  // namespace

void finish_held_move(int outcome, bool pre_read, int line, int queue_line) {
    switch (outcome) {
        case COMP_READ_MOVE:
            return on_new_move(pre_read, line, queue_line);
        case COMP_READ_END:
            return on_end(pre_read, cancel_was_read(pre_read) != 0);
        case COMP_READ_CANCEL:
            return on_end(pre_read, true);
        case COMP_READ_SHIFT:
            return on_shift(pre_read);
        case COMP_READ_PASS:
            return on_pass(pre_read, line, queue_line);
        default:
            return;
    }
}

void hand_out_final_move(bool pre_read) {
    CompensationState& c = compensation_state;
    const int kind = c.final_move;
    c.final_move = COMP_FINAL_NONE;
    c.holding = 0;
    hand_out_snapshot(c.next, kind == COMP_FINAL_OFFSET, COMP_SHIFT_NONE);
    if (kind == COMP_FINAL_OFFSET) {
        enter_last_moves(pre_read);
    } else {
        c.state = STATE_WAITING;
    }
    after_hand_out(pre_read, c.next.queue_line);
}

void after_hand_out(bool pre_read, int queue_line) {
    CompensationState& c = compensation_state;
    const int waiting = compensation_output_waiting();
    if (pre_read) {
        follow_lookahead_line(queue_line);
        if (queue_line != c.editor_line) {
            notify_editor_line(queue_line, EDITOR_LINE_MAIN, 0);
            c.editor_line = queue_line;
        }
        c.lookahead_active = waiting;
        if (c.state == PRE_READ_LAST_MOVES && !c.holding && !waiting) end_compensation();
    }
    NcModalState& m = nc_modal_state;
    if (m.end_state != END_STATE_RUNNING) {
        m.end_state = (c.holding || waiting) ? END_STATE_ENDING : END_STATE_ENDED;
    }
}
