// The version and environment box's texts and its refresh.
#include "app/version_box.h"

#include "app/environment_info.h"
#include "app/main_window_state.h"
#include "app/os_info.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/timers.h"
#include "platform/switches.h"
#include "resources/version_dialog.h"
#include "workpiece/height_grid.h"

namespace {

using platform::WindowId;

// Fills the box once when it opens and then renews only the free memory and the window count, on
// each timer tick or when the window list is asked for. The dialog procedure starts the timer
// after the first filling and stops it before the box ends. Figures are cut to whole kilobytes
// before grouping, so 1536.9 counts as 1536.
std::string kilobytes(double kb) {
    return group_thousands(static_cast<long long>(kb));
}

const char* wheel_text() {
    switch (main_window_state.wheel_kind) {
        case WHEEL_OLD_DRIVER:
            return "(Wheel Type/98)";
        case WHEEL_SYSTEM:
            return "(Wheel Type/NT)";
        default:
            return nullptr;  // the resource's text stays
    }
}

// list_windows is handed on to the count and is true only for the list button; the timer passes
// false, so it does not ask for the list every second.
void refresh(WindowId dialog, bool list_windows) {
    const MemoryFigures m = get_memory_status();
    platform::set_dlg_item_text(dialog, VERSION_PHYSICAL_FREE, kilobytes(m.physical_free));
    platform::set_dlg_item_text(dialog, VERSION_VIRTUAL_FREE, kilobytes(m.page_free));
    platform::set_dlg_item_int(dialog, VERSION_WINDOW_COUNT,
                               count_other_windows(main_window_state.main_window, list_windows));
}

void fill(WindowId dialog) {
    platform::set_dlg_item_text(dialog, VERSION_TITLE,
                                std::string(PRODUCT_TITLE) + " " + PRODUCT_EDITION);
    platform::set_dlg_item_text(dialog, VERSION_REVISION, PRODUCT_REVISION);
    // A null text means the wheel kind is neither of the two known ones, and the item is then not
    // written.
    if (const char* wheel = wheel_text()) platform::set_dlg_item_text(dialog, VERSION_WHEEL, wheel);
    platform::set_dlg_item_text(dialog, VERSION_OS, "OS: " + os_info.os_name);
    // Without a workpiece the size is shown as undefined, and height_grid_bytes is not called.
    const bool work = height_grid.state != MODEL_STATE_NONE;
    platform::set_dlg_item_text(
        dialog, VERSION_WORK_SIZE,
        work ? kilobytes(static_cast<double>(height_grid_bytes()) / 1024.0) : "undefined ");
    const MemoryFigures m = get_memory_status();
    platform::set_dlg_item_text(dialog, VERSION_PHYSICAL_TOTAL, kilobytes(m.physical_total));
    platform::set_dlg_item_text(dialog, VERSION_VIRTUAL_TOTAL, kilobytes(m.page_total));
    // Puts in the changing figures at once, so that they do not stay blank until the first tick a
    // second later.
    refresh(dialog, false);
}

}  // namespace

void version_info_command(WindowId window, platform::WParam, platform::LParam) {
    platform::dialog_box(window, VERSION_DIALOG, version_info_dialog_proc, 0);
}

platform::LResult version_info_dialog_proc(WindowId dialog, unsigned message,
                                           platform::WParam wparam, platform::LParam) {
    switch (message) {
        case platform::WM_INITDIALOG:
            fill(dialog);
            platform::set_timer(dialog, VERSION_REFRESH_TIMER, VERSION_REFRESH_MS);
            return 1;
        case platform::WM_TIMER:
            if (wparam == VERSION_REFRESH_TIMER) refresh(dialog, false);
            return 1;
        case platform::WM_COMMAND: {
            const int id = static_cast<int>(platform::lo_word(wparam));
            if (id == VERSION_WINDOW_LIST) {
                refresh(dialog, true);
                return 1;
            }
            // OK and Cancel both close the box, with the id as its result; other ids are reported
            // as not handled.
            if (id != platform::IDOK && id != platform::IDCANCEL) return 0;
            platform::kill_timer(dialog, VERSION_REFRESH_TIMER);
            platform::end_dialog(dialog, id);
            return 1;
        }
        default:
            return 0;
    }
}
