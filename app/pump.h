// Keeping the window alive during long work: a long loop (a machining run, the workpiece
// offset, an STL import) calls pump_messages now and then. At most one message every 3
// seconds is taken off the queue and handed to its window procedure; timer messages are
// taken off and dropped, and so is every message where the system's build or the old input
// method setting asks for it. The quit request is never taken (the queue keeps it for the
// message loop). While a pumped message is being handled, pump_reentered() is 1: the
// command dispatcher and the window procedure refuse what must not run inside long work.
#pragma once

#include <cstdint>

constexpr std::uint32_t PUMP_INTERVAL_MS = 3000;

struct PumpState {
    int pump_enabled = 0;            // set at WM_CREATE outside batch mode on codes 24 and up
    std::uint32_t last_pump_ms = 0;  // shell clock of the last pump that looked at the queue
    int dispatch_depth = 0;          // pumped messages being handled right now
    int dropped = 0;                 // messages taken off and dropped so far
    int dispatched = 0;              // messages handed to a window procedure so far
};

extern PumpState pump_state;

void reset_pump_state();

// Takes and handles (or drops) one pending message when more than PUMP_INTERVAL_MS have
// passed since the last pump (or the clock went back). Does nothing while pump_enabled is 0.
void pump_messages();

// 1 while a message that the pump handed out is being handled.
int pump_reentered();
