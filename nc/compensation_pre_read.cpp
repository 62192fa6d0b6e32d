// The steps of the PRE READ form. Every block read while a move is held goes into the
// lookahead queue, and each hand-out moves the queue's read position and the editor to
// the block of the move being cut.
#include "nc/compensation_pre_read.h"

#include "nc/compensation_moves.h"
#include "nc/compensation_reading.h"
#include "nc/compensation_state.h"
#include "nc/compensation_steps.h"
#include "nc/current_move.h"
#include "nc/nc_source.h"

namespace {

constexpr int FIRST_MOVE_HELD = 2;

}  // namespace

int hold_first_move_pre_read() {
    CompensationState& c = compensation_state;
    c.state = FIRST_MOVE_HELD;
    clear_lookahead();
    push_lookahead_block(nc_source.main_line, nc_source.block_text);
    c.editor_line = nc_source.main_line;  // the reader told the editor this line
    leave_no_move(current_move.start);
    c.block_held = 1;
    return 1;
}

int hand_out_ready_pre_read() {
    int queue_line = 0;
    if (hand_out_deferred(true, queue_line) || deliver_offset_segment(queue_line)) {
        after_hand_out(true, queue_line);
        return 1;
    }
    if (compensation_state.final_move == COMP_FINAL_NONE) return 0;
    hand_out_final_move(true);
    return 1;
}

void read_block_pre_read() {
    const CurrentMove& mv = current_move;
    const double point[3] = {mv.end[0], mv.end[1], mv.end[2]};
    compact_lookahead();
    int line = 0, queue_line = 0;
    const int outcome = read_held_block(true, true, line, queue_line);
    if (outcome == COMP_READ_DEFERRED || outcome == COMP_READ_NONE) {
        leave_no_move(point);
        compensation_state.block_held = outcome == COMP_READ_DEFERRED ? 1 : 0;
        return;
    }
    finish_held_move(outcome, true, line, queue_line);
}
