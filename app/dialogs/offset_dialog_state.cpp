// Modify CTL-File and the paged frame, shared by the D/H offset and work coordinate
// dialogs; see run_option_dialogs.h.
#include "app/dialogs/run_option_dialogs.h"

#include "app/dialogs/dialog_support.h"

OffsetDialogState offset_dialog_state;

void reset_offset_dialog_state() {
    offset_dialog_state = OffsetDialogState{};
}

// Handles what the paged dialogs have in common and leaves the rest to the callbacks in pages.
// Only Cancel ends the dialog here, so the store callback must call end_dialog itself.
int handle_offset_pages_message(const OffsetPages& pages, platform::WindowId d, unsigned message,
                                platform::WParam wparam, platform::LParam lparam) {
    if (message == platform::WM_INITDIALOG) {
        pages.init(d);
        return 1;
    }
    if (message == platform::WM_NOTIFY) {
        const auto* n = reinterpret_cast<const platform::ControlNotify*>(lparam);
        if (n->id != pages.tabs_id || n->code != platform::TCN_SELCHANGE) return 0;
        // The old page must be read before the index changes, because the callbacks find their
        // numbers through it. Going from tab 0 to tab 2 reads page 0, sets the index to 2, then
        // shows page 2.
        pages.read_page(d);
        *pages.page = n->index;
        pages.show_page(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        pages.store(d);
    } else if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
    } else if (control == pages.modify_id) {
        // Changes the shared state at once rather than a copy, so Cancel does not undo it.
        offset_dialog_state.modify_ctl_file = offset_dialog_state.modify_ctl_file ? 0 : 1;
    } else {
        return 0;
    }
    return 1;
}
