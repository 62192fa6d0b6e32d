// Module state of the machining run.
#include "nc/run_state.h"

RunState run_state;

void reset_run_state() {
    run_state = RunState{};
}
