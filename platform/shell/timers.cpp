// Window timers on the shell clock: replace on set, drop on kill, one coalesced tick.
#include "platform/shell/timers.h"

#include <algorithm>

#include "platform/shell/message_ids.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/windows.h"

namespace platform {

// Keeps the armed timers in one unsorted list and makes WM_TIMER messages on demand when
// take_due_timer is asked. No tick is stored anywhere, so erasing a timer also drops its pending
// tick. Times are compared through ticks_between, which keeps the order right across the wrap of
// the millisecond counter.
TimerState timer_state;

namespace {

// The pointer leads into the vector and holds only until a timer is added or removed.
ShellTimer* find_timer(WindowId window, unsigned id) {
    for (ShellTimer& t : timer_state.timers) {
        if (t.window == window && t.id == id) return &t;
    }
    return nullptr;
}

// The timer due first at now (earliest due time, then the one set first), or null.
ShellTimer* earliest_timer() {
    ShellTimer* best = nullptr;
    for (ShellTimer& t : timer_state.timers) {
        if (!best) {
            best = &t;
            continue;
        }
        // Negative means t is due earlier. With best due at 0x10 and t at 0xFFFFFFF0 the
        // difference is -32, so t wins although its number is larger.
        std::int32_t d = ticks_between(best->due_ms, t.due_ms);
        if (d < 0 || (d == 0 && t.order < best->order)) best = &t;
    }
    return best;
}

}  // namespace

unsigned set_timer(WindowId window, unsigned id, std::uint32_t interval_ms) {
    if (id == 0 || !is_window(window)) return 0;
    interval_ms = std::max(interval_ms, TIMER_MINIMUM_MS);
    // A longer interval would look negative as a signed difference and make the timer due at once.
    interval_ms = std::min<std::uint32_t>(interval_ms, 0x7FFFFFFF);
    ShellTimer* t = find_timer(window, id);
    if (!t) {
        timer_state.timers.push_back(ShellTimer{});
        t = &timer_state.timers.back();
        t->window = window;
        t->id = id;
    }
    t->interval_ms = interval_ms;
    t->due_ms = shell_now_ms() + interval_ms;
    t->order = timer_state.next_order++;
    return id;
}

int kill_timer(WindowId window, unsigned id) {
    auto& v = timer_state.timers;
    auto it = std::find_if(v.begin(), v.end(),
                           [&](const ShellTimer& t) { return t.window == window && t.id == id; });
    if (it == v.end()) return 0;
    v.erase(it);
    return 1;
}

void kill_window_timers(WindowId window) {
    auto& v = timer_state.timers;
    v.erase(
        std::remove_if(v.begin(), v.end(), [&](const ShellTimer& t) { return t.window == window; }),
        v.end());
}

int timer_armed(WindowId window, unsigned id) {
    return find_timer(window, id) ? 1 : 0;
}

int take_due_timer(std::uint32_t now, Message& out, bool remove) {
    ShellTimer* t = earliest_timer();
    if (!t || ticks_between(t->due_ms, now) < 0) return 0;
    out = Message{};
    out.window = t->window;
    out.message = WM_TIMER;
    out.wparam = t->id;
    out.time_ms = now;
    // Counting from now merges missed ticks: due at 1000 with interval 100 and taken at 1350, the
    // timer gives one tick and is next due at 1450. Without remove it stays due.
    if (remove) t->due_ms = now + t->interval_ms;
    return 1;
}

std::int32_t ms_until_next_timer(std::uint32_t now) {
    ShellTimer* t = earliest_timer();
    if (!t) return -1;
    return std::max<std::int32_t>(0, ticks_between(now, t->due_ms));
}

void reset_timers() {
    timer_state = TimerState{};
}

}  // namespace platform
