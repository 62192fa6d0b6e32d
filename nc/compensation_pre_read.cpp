// next_move with PRE READ. While the compensation holds a move, each call either hands out
// what is ready (deferred normal-axis moves, corner segments, the G40 move) or reads one
// block: a block without in-plane motion is held back and the call leaves no move
// (compensation_block_pending); a move in the plane finishes the held one. Every block
// read while a move is held goes into the lookahead queue, and each hand-out moves the
// queue's read position and the editor to the block of the move being cut. Without a held
// move the call is the move generator's own, except that reference returns give no moves.
#include "nc/compensation_pre_read.h"

#include "nc/block_interpreter.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_moves.h"
#include "nc/compensation_state.h"
#include "nc/compensation_steps.h"
#include "nc/current_move.h"
#include "nc/cutter_compensation.h"
#include "nc/modal_state.h"
#include "nc/move_generator.h"
#include "nc/nc_source.h"

namespace {

constexpr int FIRST_MOVE_HELD = 2;

// The move generator's call; a G28/G29/G30 block only records its points here.
void run_uncompensated_call() {
    next_move_without_pre_read();
    NcModalState& m = nc_modal_state;
    if (m.ref_phase != 1) return;
    m.ref_phase = 0;
    m.ref_kind = 0;
    CurrentMove& mv = current_move;
    for (int a = 0; a < 3; ++a) mv.end[a] = mv.start[a];
    mv.motion = 0;
}

void begin_call() {
    canned_cycle_buffer.repeat_count = 1;
    if (nc_modal_state.ref_phase == 2) nc_modal_state.ref_phase = 0;
    current_move.angle = 0.0;
    current_move.length = 0.0;
    clear_block_registers();
}

bool hand_out_ready_output() {
    int queue_line = 0;
    if (hand_out_deferred(true, queue_line) || deliver_offset_segment(queue_line)) {
        after_hand_out(true, queue_line);
        return true;
    }
    if (compensation_state.final_move == COMP_FINAL_NONE) return false;
    hand_out_final_move(true);
    return true;
}

// One block while a move is held.
void read_one_block() {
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

void next_move_compensated() {
    CompensationState& c = compensation_state;
    c.block_held = 0;
    if (c.state == 0 && !compensation_output_waiting()) return run_uncompensated_call();
    if (rapid_steps.index < rapid_steps.count) return next_move_without_pre_read();
    begin_call();
    if (hand_out_ready_output()) return;
    if (!c.holding) {
        // Nothing held: the compensation waits for a move in the plane (or is over).
        if (c.state >= 4) end_compensation();
        if (lookahead_queue.count > 0) clear_lookahead();
        return run_uncompensated_call();
    }
    if (nc_modal_state.end_state != END_STATE_RUNNING) {
        finish_held_move(COMP_READ_END, true, 0, 0);
        return;
    }
    read_one_block();
}
