// The sweep's lane choice; see sweep_lanes.h.
#include "workpiece/sweep_lanes.h"

#include "platform/system.h"

// Asks the processor about AVX2 to choose the lanes, at start-up and again on reset, overwriting
// any other setting.
SweepLanes sweep_lanes{widest_sweep_lanes()};

int widest_sweep_lanes() {
    return platform::processor_has_avx2() ? SWEEP_LANES_AVX2 : SWEEP_LANES_PORTABLE;
}

void reset_sweep_lanes() {
    sweep_lanes.kind = widest_sweep_lanes();
}
