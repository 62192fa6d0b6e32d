// The clock of the message layer: timers, message times and the pump's 3-second rule all
// read it. It is the system's monotonic millisecond tick in real runs; tests switch it to a
// virtual clock that only moves when they advance it, so timing behaviour is exact and fast.
#pragma once

#include <cstdint>

namespace platform {

struct ShellClock {
    bool virtual_clock = false;        // true: now is virtual_now_ms, moved only by tests
    std::uint32_t virtual_now_ms = 0;  // ms; wraps like the real tick counter
};
extern ShellClock shell_clock;

// Milliseconds of the shell clock (real monotonic tick, or the virtual time).
std::uint32_t shell_now_ms();

// Switches between the real clock and a virtual one that starts at start_ms.
void use_virtual_clock(bool on, std::uint32_t start_ms = 0);

// Moves the virtual clock forward by ms (no effect on the real clock).
void advance_virtual_clock(std::uint32_t ms);

// Milliseconds from earlier to later, as a signed difference that survives the wrap.
inline std::int32_t ticks_between(std::uint32_t earlier, std::uint32_t later) {
    return static_cast<std::int32_t>(later - earlier);
}

// Back to the real clock with the virtual time at 0.
void reset_shell_clock();

}  // namespace platform
