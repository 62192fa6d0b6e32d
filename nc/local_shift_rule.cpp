// The G52 rule for queued moves.
#include "nc/local_shift_rule.h"

#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "workpiece/machine_position.h"

// Switches the work offset under queued moves. With offset 10 before and 30 after, the last move's
// shift is -20: an end of 50 becomes 30, and 30 + 30 is the same machine point as 50 + 10.
void apply_local_shift_rule(bool last, double shift[3]) {
    shift[0] = shift[1] = shift[2] = 0.0;
    if (!nc_modal_state.local_shift_block) return;
    const WorkCoordinates& w = work_coordinates;
    double* offset = machine_position.work_offset;
    if (!last) {
        for (int a = 0; a < 3; ++a) offset[a] = w.offset_before_g52[a];
        return;
    }
    CurrentMove& mv = current_move;
    for (int a = 0; a < 3; ++a) {
        shift[a] = w.offset_before_g52[a] - w.offset_after_g52[a];
        mv.end[a] += shift[a];
        mv.transformed_end[a] += shift[a];
        offset[a] = w.offset_after_g52[a];
    }
}
