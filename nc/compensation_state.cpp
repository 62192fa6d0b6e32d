// Module state of the cutter radius compensation.
#include "nc/compensation_state.h"

CompensationState compensation_state;

void reset_compensation_state() {
    compensation_state = CompensationState{};
    lookahead_queue = LookaheadQueue{};
}
