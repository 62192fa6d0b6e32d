// Message boxes through the backend, or recorded and answered without waiting.
#include "platform/shell/message_box.h"

#include <cstdio>

#include "platform/diagnostics.h"
#include "platform/shell/backend.h"
#include "platform/shell/headless.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"

namespace platform {

// The button bits choose the set and the default-button bits choose within it; icon and topmost
// bits are masked away. MB_YESNOCANCEL with MB_DEFBUTTON2 is 0x103, which splits into 3 and 0x100
// and gives IDNO.
int message_box_default_answer(unsigned style) {
    unsigned buttons = style & MB_BUTTON_MASK;
    unsigned def = style & MB_DEFBUTTON_MASK;
    switch (buttons) {
        case MB_OKCANCEL:
            return def == MB_DEFBUTTON2 ? IDCANCEL : IDOK;
        case MB_YESNO:
            return def == MB_DEFBUTTON2 ? IDNO : IDYES;
        case MB_YESNOCANCEL:
            if (def == MB_DEFBUTTON2) return IDNO;
            return def == MB_DEFBUTTON3 ? IDCANCEL : IDYES;
        default:
            // MB_OK and any button set not listed above answer IDOK, whatever the default bits
            // say.
            return IDOK;
    }
}

int message_box(WindowId owner, const std::string& text, const std::string& caption,
                unsigned style) {
    // Batch mode bypasses even an installed backend, so an unattended run cannot stall on a box.
    if (shell_backend.message_box && !batch_mode) {
        return shell_backend.message_box(owner, text, caption, style);
    }
    char flags[16];
    std::snprintf(flags, sizeof flags, "%08X", style);
    record_call("message_box " + caption + " | " + text + " | " + flags);
    if (batch_mode) write_diagnostic_line(caption, text);
    // Scripted answers are used up in order and are not checked against the buttons in style.
    if (!headless_state.message_box_answers.empty()) {
        int answer = headless_state.message_box_answers.front();
        headless_state.message_box_answers.pop_front();
        return answer;
    }
    return message_box_default_answer(style);
}

}  // namespace platform
