// The sweep's lane choice; see sweep_lanes.h.
#include "workpiece/sweep_lanes.h"

SweepLanes sweep_lanes{widest_sweep_lanes()};

int widest_sweep_lanes() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();  // this may run before the constructors that would call it
    if (__builtin_cpu_supports("avx2")) return SWEEP_LANES_AVX2;
#endif
    return SWEEP_LANES_PORTABLE;
}

void reset_sweep_lanes() {
    sweep_lanes.kind = widest_sweep_lanes();
}
