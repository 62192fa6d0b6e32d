// Module state of the canned cycles.
#include "nc/canned_cycle.h"

#include "definitions/controller_definition.h"

CannedCycleBuffer canned_cycle_buffer;

void reset_canned_cycle_buffer() {
    canned_cycle_buffer = CannedCycleBuffer{};
    canned_cycle_buffer.return_mode =
        controller_definition.return_level == 1 ? CYCLE_RETURN_INITIAL : CYCLE_RETURN_R_LEVEL;
}
