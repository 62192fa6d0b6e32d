// The blocks the cutter compensation reads while it holds a move: each is interpreted and
// classified (a move in the plane, a normal-axis change to defer, the program's end, a
// G40 under ONLY G40 RESET, a G52 block, a move that is not offset). With PRE READ each
// block also goes into the lookahead queue.
#include "nc/compensation_reading.h"

#include "definitions/controller_definition.h"
#include "nc/block_interpreter.h"
#include "nc/compensation_moves.h"
#include "nc/compensation_state.h"
#include "nc/current_block.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/subprogram_stack.h"

namespace {

// A block without in-plane motion: its normal-axis change is kept for later.
void defer_current_move(int line, int queue_line) {
    CompensationState& c = compensation_state;
    const CurrentMove& mv = current_move;
    const int n = nc_modal_state.plane_axes[2];
    if (mv.end[n] == mv.start[n]) return;
    if (c.deferred_index >= c.deferred_count) {
        c.deferred.clear();
        c.deferred_count = c.deferred_index = 0;
        c.deferred_ready = 0;
    }
    DeferredMove d;
    d.value = mv.end[n];
    d.type = is_arc_move(mv.type) ? MOVE_LINEAR : mv.type;
    d.line = line;
    d.queue_line = queue_line;
    d.feed = mv.feed;
    c.deferred.push_back(d);
    c.deferred_count = static_cast<int>(c.deferred.size());
}

// G41/G42 read after G40 withdraws the cancel; with PRE READ a G40 that met the held
// first move (state 2 -> 0) counts as a G40 while running.
void note_cancel_changes(int state_before, bool pre_read) {
    CompensationState& c = compensation_state;
    const int side = nc_modal_state.comp_side;
    if (!pre_read) {
        if (c.state == 2 && side != 0) c.state = 1;
        return;
    }
    if (state_before == 2 && c.state == 0) c.state = 4;
    if (c.state == 4 && side != 0) c.state = c.held_first ? 2 : 3;
}

// Reads the next block; with PRE READ the reader must read the file, not the queue.
int read_from_program(bool pre_read) {
    CompensationState& c = compensation_state;
    const int saved = c.state;
    if (pre_read) {
        c.lookahead_active = 0;
        if (saved >= 4) c.state = 3;
    }
    const int got = read_next_nc_line();
    c.state = saved;
    return got;
}

}  // namespace

int move_has_plane_motion() {
    const CurrentMove& mv = current_move;
    if (is_arc_move(mv.type)) return mv.length > 0.0 ? 1 : 0;
    if (mv.type != MOVE_RAPID && mv.type != MOVE_LINEAR) return 0;
    const int i0 = nc_modal_state.plane_axes[0], i1 = nc_modal_state.plane_axes[1];
    return (mv.start[i0] != mv.end[i0] || mv.start[i1] != mv.end[i1]) ? 1 : 0;
}

int cancel_was_read(bool pre_read) {
    return compensation_state.state == (pre_read ? 4 : 2) ? 1 : 0;
}

int read_held_block(bool restore, bool pre_read, int& line, int& queue_line) {
    CompensationState& c = compensation_state;
    NcModalState& m = nc_modal_state;
    if (restore) restore_next_move();
    clear_block_registers();
    if (!read_from_program(pre_read))
        return m.end_state != END_STATE_RUNNING && !m.error_code ? COMP_READ_END : COMP_READ_NONE;
    const std::string& text = nc_source.block_text;
    if (is_end_code_block(text)) {
        if (subprogram_stack.depth > 0) {
            m.skip = 1;  // passed over as without compensation: the level ends at its own end
            return COMP_READ_NONE;
        }
        m.incremental = 0;
        m.end_state = END_STATE_ENDED;
        return COMP_READ_END;
    }
    line = current_block_line();
    queue_line = nc_source.main_line;
    const int state_before = c.state;
    interpret_block(text.c_str());
    for (int a = 0; a < 3; ++a) c.programmed_end[a] = current_move.end[a];
    if (pre_read) push_lookahead_block(queue_line, text);
    note_cancel_changes(state_before, pre_read);
    if (m.error_code) return COMP_READ_NONE;
    if (current_move.type == MOVE_NURBS) return COMP_READ_PASS;
    if (move_has_plane_motion()) return COMP_READ_MOVE;
    if (m.local_shift_block) return COMP_READ_SHIFT;
    defer_current_move(line, queue_line);
    if (m.end_state != END_STATE_RUNNING) return COMP_READ_END;
    if (cancel_was_read(pre_read) && controller_definition.only_g40_mode == 2)
        return COMP_READ_CANCEL;
    return COMP_READ_DEFERRED;
}
