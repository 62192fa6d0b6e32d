// Uncompensated bodies of the compensation's entry points: the compensation state is
// returned to 0 whenever a block switches it on, so no move is ever held back, and no
// queue or snapshot is used.
#include "nc/cutter_compensation.h"

#include "nc/compensation_state.h"
#include "nc/move_generator.h"

void next_move_compensated() {
    next_move_without_pre_read();
}

int compensation_start_move() {
    compensation_state.state = 0;
    return 0;
}

int compensation_next_move() {
    bool block_read = compensation_state.state != 2;
    compensation_state.state = 0;
    return block_read ? 0 : 1;
}

void advance_move_snapshots() {}

int compensation_move_pending() {
    return 0;
}

int compensation_block_pending() {
    return 0;
}
