// Module state of the current move and the rapid sub-step queue.
#include "nc/current_move.h"

CurrentMove current_move;
RapidSteps rapid_steps;

void reset_current_move() {
    current_move = CurrentMove{};
    rapid_steps = RapidSteps{};
}
