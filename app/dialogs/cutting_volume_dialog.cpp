// Dialog 220, the removed volume. It only shows the text it is given; any button ends it,
// with 1 only for OK, and closing its window ends it with 0.
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/display_dialogs.h"
#include "resources/display_dialogs.h"

namespace {

using platform::WindowId;

platform::LResult cutting_volume_proc(WindowId d, unsigned message, platform::WParam wparam,
                                      platform::LParam lparam) {
    if (message == platform::WM_INITDIALOG) {
        const auto* text = reinterpret_cast<const std::string*>(lparam);
        platform::set_dlg_item_text(d, cutting_volume_ids::VOLUME, *text);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    platform::end_dialog(d, command_control(wparam) == platform::IDOK ? 1 : 0);
    return 1;
}

}  // namespace

int run_cutting_volume_dialog(WindowId window, const std::string& text) {
    const auto param = reinterpret_cast<platform::LParam>(&text);
    return platform::dialog_box(window, CUTTING_VOLUME_DIALOG, cutting_volume_proc, param) == 1;
}
