// Dialog 159, turning a model over while it is loaded: the axis and which attribute
// groups survive. An STL (the open dialog's filter 2) has no attributes, so the three
// boxes are disabled then. OK stores the choices into batch_request's reverse fields,
// which the load reads.
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "app/file_dialog_kinds.h"
#include "definitions/batch_request.h"
#include "resources/work_dialogs.h"

namespace {

using namespace reverse_ids;
using platform::WindowId;

const int KEEP_BOXES[3] = {KEEP_PAINT, KEEP_PEN, KEEP_DIRECTION};
const int IDS[] = {AXIS_X, AXIS_Y};
const int AXES[] = {REVERSE_AXIS_X, REVERSE_AXIS_Y};
const RadioChoice CHOICE{IDS, AXES, 2};
int working_axis = REVERSE_AXIS_X;
int working_keep[3];

platform::LResult load_reverse_proc(WindowId d, unsigned message, platform::WParam wparam,
                                    platform::LParam) {
    BatchRequest& r = batch_request;
    if (message == platform::WM_INITDIALOG) {
        working_axis = r.reverse_axis;
        show_radio_choice(d, CHOICE, working_axis);
        const bool stl = work_file_dialogs.workpiece_open_filter == 2;
        for (int k = 0; k < 3; ++k) {
            working_keep[k] = r.reverse_keep[k];
            platform::check_dlg_button(d, KEEP_BOXES[k], working_keep[k]);
            platform::enable_dlg_item(d, KEEP_BOXES[k], !stl);
        }
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        r.reverse_axis = working_axis;
        for (int k = 0; k < 3; ++k) r.reverse_keep[k] = working_keep[k];
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    for (int k = 0; k < 3; ++k) {
        if (control == KEEP_BOXES[k]) {
            working_keep[k] = platform::is_dlg_button_checked(d, control);
            return 1;
        }
    }
    return take_radio_choice(d, CHOICE, control, working_axis);
}

}  // namespace

int run_load_reverse_dialog(WindowId window) {
    return run_modal_dialog(window, LOAD_REVERSE_DIALOG, load_reverse_proc);
}
