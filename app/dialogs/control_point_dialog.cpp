// Dialog 155, a control point: the three fields labelled with the controller's axis
// letters. The opener hands its point over and gets the fields back on OK only.
#include <string>

#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/run_option_dialogs.h"
#include "app/os_info.h"
#include "definitions/controller_definition.h"
#include "resources/run_option_dialogs.h"

namespace {

using namespace control_point_ids;
using platform::WindowId;

// Carries the point between run_control_point_dialog and the dialog procedure, since
// run_modal_dialog hands the procedure no data of its own.
double dialog_point[3];

platform::LResult control_point_dialog_proc(WindowId d, unsigned message, platform::WParam wparam,
                                            platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        enable_dialog_theme(d);
        for (int a = 0; a < 3; ++a) {
            platform::set_dlg_item_text(
                d, LABEL_X + a, std::string(1, controller_definition.char_letters[a]) + " :");
            // OK reads this text back, so coordinates return with the three decimals shown:
            // 1.23456 comes back as 1.235. The padding blanks do no harm, as the reader skips
            // them.
            set_dlg_double(d, FIELD_X + a, "%9.3f", dialog_point[a]);
        }
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    if (command_control(wparam) == platform::IDOK) {
        // A refused field leaves its entry at the value loaded before the dialog opened.
        for (int a = 0; a < 3; ++a) get_dlg_double(d, FIELD_X + a, dialog_point[a]);
        platform::end_dialog(d, 1);
        return 1;
    }
    if (command_control(wparam) == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    return 0;
}

}  // namespace

int run_control_point_dialog(WindowId window, double point[3]) {
    for (int a = 0; a < 3; ++a) dialog_point[a] = point[a];
    // Returns before the copy back, so after Cancel the caller's point is untouched.
    if (!run_modal_dialog(window, CONTROL_POINT_DIALOG, control_point_dialog_proc)) return 0;
    for (int a = 0; a < 3; ++a) point[a] = dialog_point[a];
    return 1;
}
