// Which vector lanes the sweep's row passes use: AVX2 (eight floats, four doubles) where
// the processor has it, chosen once when the program starts, else the portable passes
// (SSE2 on x86-64). Both make the same IEEE operations on every node they evaluate
// exactly, without fused multiply-adds, so every choice cuts the same grid bit for bit.
#pragma once

constexpr int SWEEP_LANES_PORTABLE = 0;
constexpr int SWEEP_LANES_AVX2 = 1;

struct SweepLanes {
    int kind = SWEEP_LANES_PORTABLE;  // SWEEP_LANES_*; tests and benchmarks may set it
};

extern SweepLanes sweep_lanes;

// The widest lanes this processor runs.
int widest_sweep_lanes();

// Sets sweep_lanes to the widest lanes.
void reset_sweep_lanes();
