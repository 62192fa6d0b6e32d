// The message queue of the one user-interface thread. Posted messages are handed out first
// in and first out; when none is queued, a quit request, then a paint message for a window
// that needs painting, then a due timer are generated (in that order). send_message calls
// the window procedure directly, nested inside whatever runs. The quit request is a flag,
// not a queued message: peek_message never takes it, so a long loop that pumps one message
// now and then cannot swallow it, and the next get_message ends the loop.
// Only the user-interface thread may call these functions.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/shell/shell_types.h"

namespace platform {

struct MessageState {
    std::deque<Message> queue;  // posted messages, oldest first
    bool quit_posted = false;   // post_quit_message was called and get_message has not taken it
    int quit_code = 0;          // the exit code given to post_quit_message
    int send_depth = 0;         // how deeply send_message calls are nested right now
    std::vector<std::string> registered_names;  // index i has number WM_REGISTERED_FIRST + i
};
extern MessageState message_state;

// Flags of peek_message.
constexpr unsigned PEEK_NOREMOVE = 0;
constexpr unsigned PEEK_REMOVE = 1;

// Queues a message for the window (0: for the thread itself). Returns 1, or 0 when the
// window does not exist.
int post_message(WindowId window, unsigned message, WParam wparam, LParam lparam);

// Queues a prepared message (backends use it for key messages that carry a character).
int post_message_record(const Message& m);

// Calls the window's procedure at once and returns its result; 0 when there is no window.
LResult send_message(WindowId window, unsigned message, WParam wparam, LParam lparam);

// Asks the message loop to end with code; the request survives any peek_message.
void post_quit_message(int code);

// Waits for the next message. Returns 1 with a message, 0 for the quit request (out.message
// WM_QUIT, wParam the code), -1 when nothing can ever arrive (no native events, no timers:
// only possible without a native backend).
int get_message(Message& out);

// Looks at the next message without waiting: 1 with a message (taken off the queue with
// PEEK_REMOVE), 0 when none. Native events are taken in first. The quit request is never
// returned. A paint message stays generated until the window is validated.
int peek_message(Message& out, unsigned flags);

// For a key-down message with a character, queues WM_CHAR (WM_SYSCHAR after
// WM_SYSKEYDOWN) to be taken next. Returns 1 when it queued one.
int translate_message(const Message& m);

// Hands the message to its window's procedure; returns the procedure's result.
LResult dispatch_message(const Message& m);

// The default handling of a message no procedure took: WM_PAINT validates the window,
// WM_CLOSE destroys it; anything else returns 0.
LResult default_window_proc(WindowId window, unsigned message, WParam wparam, LParam lparam);

// A message number of its own for name, the same number for the same name (case-sensitive).
unsigned register_window_message(const char* name);

// Takes, translates and dispatches messages until *done becomes non-zero (a modal dialog
// or box); it checks done after each native wait too. A quit request ends it early and
// stays posted for the outer loop. Returns 1 when done was set, 0 when a quit or an empty
// headless queue ended it.
int run_modal_loop(const int* done);

// Empties the queue and forgets the quit request and the registered names.
void reset_messages();

}  // namespace platform
