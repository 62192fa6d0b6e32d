// The message queue: posted messages first in first out, then the quit request, then
// generated paint and timer messages; the backend is asked for native events whenever the
// queue is empty, and waited on when nothing is due.
#include "platform/shell/messages.h"

#include <chrono>
#include <thread>

#include "platform/shell/backend.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"

namespace platform {

MessageState message_state;

namespace {

int take_posted(Message& out, bool remove) {
    if (message_state.queue.empty()) return 0;
    out = message_state.queue.front();
    if (remove) message_state.queue.pop_front();
    return 1;
}

void poll_native() {
    if (shell_backend.poll_events) shell_backend.poll_events();
}

// A WM_PAINT for the first visible window that needs painting (windows in creation order).
int generated_paint(Message& out) {
    for (auto& [id, w] : window_state.windows) {
        if (w.visible && !w.destroying && !rect_empty(w.invalid)) {
            out = Message{};
            out.window = id;
            out.message = WM_PAINT;
            out.time_ms = shell_now_ms();
            return 1;
        }
    }
    return 0;
}

// Waits until the next timer is due (or a native event arrives). Returns 0 when nothing
// can ever arrive.
int wait_for_work() {
    std::uint32_t now = shell_now_ms();
    std::int32_t wait = ms_until_next_timer(now);
    if (shell_backend.wait_events) {
        shell_backend.wait_events(wait);
        return 1;
    }
    if (wait < 0) return 0;
    if (shell_clock.virtual_clock) {
        advance_virtual_clock(static_cast<std::uint32_t>(wait));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    return 1;
}

}  // namespace

int post_message(WindowId window, unsigned message, WParam wparam, LParam lparam) {
    Message m;
    m.window = window;
    m.message = message;
    m.wparam = wparam;
    m.lparam = lparam;
    return post_message_record(m);
}

int post_message_record(const Message& m) {
    if (m.window != 0 && !is_window(m.window)) return 0;
    Message q = m;
    q.time_ms = shell_now_ms();
    message_state.queue.push_back(q);
    return 1;
}

LResult send_message(WindowId window, unsigned message, WParam wparam, LParam lparam) {
    WindowRecord* w = find_window(window);
    if (!w || !w->proc) return 0;
    WindowProc proc = w->proc;
    ++message_state.send_depth;
    LResult r = proc(window, message, wparam, lparam);
    --message_state.send_depth;
    return r;
}

void post_quit_message(int code) {
    message_state.quit_posted = true;
    message_state.quit_code = code;
}

int get_message(Message& out) {
    for (;;) {
        if (take_posted(out, true)) return 1;
        poll_native();
        if (take_posted(out, true)) return 1;
        if (message_state.quit_posted) {
            message_state.quit_posted = false;
            out = Message{};
            out.message = WM_QUIT;
            out.wparam = static_cast<WParam>(message_state.quit_code);
            out.time_ms = shell_now_ms();
            return 0;
        }
        if (generated_paint(out)) return 1;
        if (take_due_timer(shell_now_ms(), out, true)) return 1;
        if (!wait_for_work()) return -1;
    }
}

int peek_message(Message& out, unsigned flags) {
    bool remove = (flags & PEEK_REMOVE) != 0;
    if (take_posted(out, remove)) return 1;
    poll_native();
    if (take_posted(out, remove)) return 1;
    if (generated_paint(out)) return 1;
    return take_due_timer(shell_now_ms(), out, remove);
}

int translate_message(const Message& m) {
    if (m.character == 0) return 0;
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return 0;
    Message c;
    c.window = m.window;
    c.message = m.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    c.wparam = m.character;
    c.lparam = m.lparam;
    c.time_ms = m.time_ms;
    message_state.queue.push_front(c);
    return 1;
}

LResult dispatch_message(const Message& m) {
    if (m.window == 0) return 0;
    return send_message(m.window, m.message, m.wparam, m.lparam);
}

LResult default_window_proc(WindowId window, unsigned message, WParam, LParam) {
    switch (message) {
        case WM_PAINT:
            validate_rect(window, nullptr);
            return 0;
        case WM_CLOSE:
            destroy_window(window);
            return 0;
        default:
            return 0;
    }
}

unsigned register_window_message(const char* name) {
    auto& names = message_state.registered_names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return WM_REGISTERED_FIRST + static_cast<unsigned>(i);
    }
    names.emplace_back(name);
    return WM_REGISTERED_FIRST + static_cast<unsigned>(names.size() - 1);
}

int run_modal_loop(const int* done) {
    // Not built on get_message: a native dialog may end (set done) while the loop waits
    // for native events, with no message of ours arriving afterwards.
    while (!*done) {
        if (message_state.quit_posted && message_state.queue.empty()) return 0;
        Message m;
        if (peek_message(m, PEEK_REMOVE)) {
            translate_message(m);
            dispatch_message(m);
            continue;
        }
        if (*done) break;
        if (message_state.quit_posted) return 0;
        if (!wait_for_work()) return 0;
    }
    return 1;
}

void reset_messages() {
    message_state = MessageState{};
}

}  // namespace platform
