// Dialog 273, how the merge model meets the workpiece: the higher or the lower surface.
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "resources/work_dialogs.h"

namespace {

using namespace merge_ids;

const int IDS[] = {HIGHER, LOWER};
const int MODES[] = {1, -1};
const RadioChoice CHOICE{IDS, MODES, 2};
int working_mode = 1;

platform::LResult merge_work_proc(platform::WindowId d, unsigned message, platform::WParam wparam,
                                  platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        working_mode = work_dialog_values.merge_mode;
        show_radio_choice(d, CHOICE, working_mode);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        work_dialog_values.merge_mode = working_mode;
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

int run_merge_work_dialog(platform::WindowId window) {
    return run_modal_dialog(window, MERGE_WORK_DIALOG, merge_work_proc);
}
