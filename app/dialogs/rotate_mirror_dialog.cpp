// Dialog 223, rotate or mirror the workpiece: five radios, the choice stored on OK.
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "resources/work_dialogs.h"

namespace {

using namespace rotate_ids;

const int IDS[] = {TURN_90, TURN_180, TURN_MINUS_90, MIRROR_X, MIRROR_Y};
const int MODES[] = {1, 2, 3, 4, 5};
const RadioChoice CHOICE{IDS, MODES, 5};
int working_mode = 1;

platform::LResult rotate_mirror_proc(platform::WindowId d, unsigned message,
                                     platform::WParam wparam, platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        working_mode = work_dialog_values.rotate_mode;
        show_radio_choice(d, CHOICE, working_mode);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        work_dialog_values.rotate_mode = working_mode;
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    return take_radio_choice(d, CHOICE, control, working_mode);
}

}  // namespace

int run_rotate_mirror_dialog(platform::WindowId window) {
    return run_modal_dialog(window, ROTATE_MIRROR_DIALOG, rotate_mirror_proc);
}
