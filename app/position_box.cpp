// The position box's texts and its end.
#include "app/position_box.h"

#include <cstdio>

#include "app/main_window_state.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "resources/position_box_dialog.h"
#include "workpiece/machine_position.h"

namespace {

// Shows the active work offset in a small modeless dialog and keeps the current box in
// main_window_state. Opening closes the recorded box, then creates the dialog, whose WM_INITDIALOG
// fills in the texts; they are written only then, so a later change of the offset does not show in
// an open box. The dialog procedure ends the box on a command or a mouse button.
void fill_values(platform::WindowId box) {
    const double* offset = machine_position.work_offset;
    const int ids[3] = {POSITION_BOX_X_VALUE, POSITION_BOX_Y_VALUE, POSITION_BOX_Z_VALUE};
    bool differs = false;
    for (int i = 0; i < 3; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%9.3f", offset[i]);
        platform::set_dlg_item_text(box, ids[i], text);
        // The test is exact while the text is rounded: an offset of 0.0004 shows as 0.000 and
        // still counts as different.
        if (offset[i] != 0.0) differs = true;
    }
    // With a zero offset the verdict keeps the text it has from the dialog resource.
    if (differs) {
        platform::set_dlg_item_text(
            box, POSITION_BOX_VERDICT,
            ui_text("different from Machine One.", "下記のようにズレがあります"));
    }
}

}  // namespace

platform::WindowId open_position_box(platform::WindowId owner, platform::Point screen) {
    close_position_box();
    if (batch_mode) return 0;
    const platform::WindowId box =
        platform::create_dialog(owner, POSITION_BOX_DIALOG, basis_point_notice_proc, 0);
    if (!box) return 0;
    platform::set_window_position(box, screen.x, screen.y);
    // Shown without being activated, so the keyboard focus stays where it was.
    platform::show_window(box, platform::SW_SHOWNA);
    main_window_state.position_box = box;
    main_window_state.position_box_shown = 1;
    return box;
}

void close_position_box() {
    const platform::WindowId box = main_window_state.position_box;
    // The record is cleared before the window is destroyed, so messages handled during the
    // destruction find no recorded box.
    main_window_state.position_box = 0;
    main_window_state.position_box_shown = 0;
    if (platform::is_window(box)) platform::destroy_window(box);
}

platform::LResult basis_point_notice_proc(platform::WindowId box, unsigned message,
                                          platform::WParam, platform::LParam) {
    switch (message) {
        case platform::WM_INITDIALOG:
            fill_values(box);
            return 1;
        case platform::WM_COMMAND:
        case platform::WM_LBUTTONDOWN:
        case platform::WM_LBUTTONUP:
        case platform::WM_RBUTTONDOWN:
        case platform::WM_RBUTTONUP:
            // A box that is not the recorded one is destroyed directly, which leaves the record of
            // the other box alone.
            if (main_window_state.position_box == box)
                close_position_box();
            else
                platform::destroy_window(box);
            return 1;
        default:
            return 0;
    }
}
