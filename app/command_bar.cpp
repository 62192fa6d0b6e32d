// The command bar's window procedure.
#include "app/command_bar.h"

#include "app/command_bar_captions.h"
#include "app/main_window_state.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "resources/command_bar_dialog.h"
#include "view/view_state.h"

namespace {

void set_captions(platform::WindowId bar) {
    platform::set_window_text(bar, command_bar_captions.title);
    // One index serves both the button table and the captions, so the two must keep the same
    // order.
    for (int i = 0; i < COMMAND_BAR_BUTTONS; ++i) {
        platform::set_dlg_item_text(bar, COMMAND_BAR_BUTTON_KEYS[i].id, command_bar_caption(i));
    }
}

void send_key(unsigned key) {
    // The flag is set before the key goes out because send_message returns only after the main
    // window has handled it. C and B leave the flag as it is.
    if (key != 'C' && key != 'B') view_state.suppress_next_pick = 1;
    platform::send_message(main_window_state.main_window, platform::WM_KEYDOWN, key, 0);
}

bool on_command(int id) {
    if (id == platform::IDOK) {
        // IDOK does not close the bar; it only gives the keyboard focus back to the main window.
        platform::set_focus(main_window_state.main_window);
        return true;
    }
    for (const CommandBarButton& b : COMMAND_BAR_BUTTON_KEYS) {
        if (b.id != id) continue;
        send_key(b.key);
        return true;
    }
    // An id that is neither IDOK nor in the button table is left unhandled, and the window
    // procedure then returns 0.
    return false;
}

}  // namespace

platform::WindowId create_command_bar(platform::WindowId owner) {
    // Batch mode creates no bar, so callers must accept 0 as the result.
    if (batch_mode) return 0;
    return platform::create_dialog(owner, COMMAND_BAR_DIALOG, command_palette_proc, 0);
}

void repaint_command_bar() {
    const platform::WindowId bar = main_window_state.command_bar;
    if (!platform::is_window(bar)) return;
    // Invalidating has to come first: update_window repaints at once, but only what is marked as
    // invalid.
    platform::invalidate_rect(bar, nullptr);
    platform::update_window(bar);
}

platform::LResult command_palette_proc(platform::WindowId bar, unsigned message,
                                       platform::WParam wparam, platform::LParam) {
    switch (message) {
        case platform::WM_INITDIALOG:
            set_captions(bar);
            return 1;
        case platform::WM_COMMAND:
            // The low word carries the control's id; the high word is ignored, so every
            // notification from a button is treated as a press.
            return on_command(static_cast<int>(platform::lo_word(wparam))) ? 1 : 0;
        default:
            return 0;
    }
}
