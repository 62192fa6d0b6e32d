// Window timers. A timer is (window, id) with an interval; setting it again replaces it and
// restarts its interval, killing it removes it together with a tick not yet taken. Ticks
// coalesce: however many intervals pass, one WM_TIMER is generated, and only when the
// posted-message queue is empty (get_message and peek_message ask here).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/shell/shell_types.h"

namespace platform {

constexpr std::uint32_t TIMER_MINIMUM_MS = 10;  // shorter intervals are raised to this

struct ShellTimer {
    WindowId window = 0;
    unsigned id = 0;
    std::uint32_t interval_ms = 0;  // ms, at least TIMER_MINIMUM_MS
    std::uint32_t due_ms = 0;       // shell clock of the next tick
    std::uint64_t order = 0;        // set order, breaks ties between equally due timers
};

struct TimerState {
    std::vector<ShellTimer> timers;
    std::uint64_t next_order = 1;
};
extern TimerState timer_state;

// Arms timer id of window with interval_ms from now (replacing a timer of the same id).
// Returns id, or 0 when the window does not exist or id is 0.
unsigned set_timer(WindowId window, unsigned id, std::uint32_t interval_ms);

// Removes the timer; returns 1 when it existed, else 0.
int kill_timer(WindowId window, unsigned id);

// Removes every timer of the window (when it is destroyed).
void kill_window_timers(WindowId window);

// 1 when timer id of window is armed.
int timer_armed(WindowId window, unsigned id);

// Finds the earliest due timer at now and fills a WM_TIMER message (wParam = id); with
// remove it also schedules that timer's next tick one interval from now. Returns 1 when a
// timer was due, else 0.
int take_due_timer(std::uint32_t now, Message& out, bool remove = true);

// Milliseconds until the earliest timer is due (0 when one is due), or -1 without timers.
std::int32_t ms_until_next_timer(std::uint32_t now);

void reset_timers();

}  // namespace platform
