// The message pump of long loops.
#include "app/pump.h"

#include "app/os_info.h"
#include "definitions/define_settings.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"

// Lets a long loop hand on one queued message at a time, with pump_state holding the switch, the
// time of the last look and the nesting depth.
PumpState pump_state;

void reset_pump_state() {
    pump_state = PumpState{};
}

namespace {

bool dispatch_allowed(const platform::Message& m) {
    if (m.message == platform::WM_TIMER) return false;
    if (os_info.build < PUMP_MIN_BUILD) return false;
    return define_settings.ime_version != 0;  // 0: IME VERSION is OLD
}

}  // namespace

void pump_messages() {
    if (!pump_state.pump_enabled) return;
    std::uint32_t now = platform::shell_now_ms();
    std::int32_t elapsed = platform::ticks_between(pump_state.last_pump_ms, now);
    // Exactly 3000 ms still waits, 3001 goes on; a negative value means the clock went back.
    if (elapsed >= 0 && elapsed <= static_cast<std::int32_t>(PUMP_INTERVAL_MS)) return;
    platform::Message m;
    if (platform::peek_message(m, platform::PEEK_REMOVE)) {
        if (dispatch_allowed(m)) {
            // A depth and not a flag, because a handler may itself reach pump_messages.
            ++pump_state.dispatch_depth;
            platform::translate_message(m);
            platform::dispatch_message(m);
            --pump_state.dispatch_depth;
            ++pump_state.dispatched;
        } else {
            ++pump_state.dropped;
        }
    }
    // Set even when the queue was empty; time spent in the handler counts towards the next
    // interval.
    pump_state.last_pump_ms = now;
}

int pump_reentered() {
    return pump_state.dispatch_depth > 0 ? 1 : 0;
}
