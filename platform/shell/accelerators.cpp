// Accelerator matching against key and character messages.
#include "platform/shell/accelerators.h"

#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"

namespace platform {

namespace {

// A virtual-key row needs an exact modifier match, so a row for Ctrl+S is refused while Shift is
// also held.
bool row_matches(const AcceleratorRow& r, const Message& m) {
    bool alt_wanted = (r.flags & ACCEL_ALT) != 0;
    if (r.flags & ACCEL_VIRTKEY) {
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
        if (static_cast<int>(m.wparam) != r.key) return false;
        bool shift = key_state.down[VK_SHIFT] != 0;
        bool ctrl = key_state.down[VK_CONTROL] != 0;
        // WM_SYSKEYDOWN counts as Alt held even when key_state does not show it.
        bool alt = key_state.down[VK_MENU] != 0 || m.message == WM_SYSKEYDOWN;
        return shift == ((r.flags & ACCEL_SHIFT) != 0) &&
               ctrl == ((r.flags & ACCEL_CONTROL) != 0) && alt == alt_wanted;
    }
    // Character rows do not look at Shift or Control, flags included; only the character code and
    // the choice between WM_CHAR and WM_SYSCHAR decide.
    unsigned wanted = alt_wanted ? WM_SYSCHAR : WM_CHAR;
    return m.message == wanted && static_cast<int>(m.wparam) == r.key;
}

}  // namespace

int translate_accelerator(WindowId target, const AcceleratorRow* rows, std::size_t count,
                          const Message& m) {
    // The first matching row wins, so order matters when two rows fit one message. The result of
    // the send is dropped: 1 means a row matched, not that target acted on it.
    for (std::size_t i = 0; i < count; ++i) {
        if (row_matches(rows[i], m)) {
            send_message(target, WM_COMMAND,
                         make_wparam(static_cast<unsigned>(rows[i].command), CMD_FROM_ACCELERATOR),
                         0);
            return 1;
        }
    }
    return 0;
}

}  // namespace platform
