// Dialog 201, the workpiece offset: the direction and the distance (OFFSET VALUE), stored
// on OK; the two check boxes take effect at once. Without a backup copy the normal offset
// cannot run, so its radio is disabled and the dialog starts on Z. Obscuring the boundary
// needs the painted-only choice and a direction other than Z.
#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "definitions/define_settings.h"
#include "resources/work_dialogs.h"
#include "workpiece/grid_config.h"

namespace {

using namespace offset_ids;
using platform::WindowId;

const int IDS[] = {NORMAL, ALONG_Z, HORIZONTAL};
const int MODES[] = {1, 2, 3};
const RadioChoice CHOICE{IDS, MODES, 3};
int working_mode = 1;

void show_options(WindowId d) {
    const WorkDialogValues& v = work_dialog_values;
    show_radio_choice(d, CHOICE, working_mode);
    platform::check_dlg_button(d, ONLY_PAINTED, v.offset_only_painted);
    platform::check_dlg_button(d, SPREAD_OUTSIDE, v.offset_spread);
    platform::enable_dlg_item(d, SPREAD_OUTSIDE, v.offset_only_painted && working_mode != 2);
}

platform::LResult offset_work_proc(WindowId d, unsigned message, platform::WParam wparam,
                                   platform::LParam) {
    WorkDialogValues& v = work_dialog_values;
    if (message == platform::WM_INITDIALOG) {
        working_mode = v.offset_mode;
        if (!grid_config.backup_enabled) {
            platform::enable_dlg_item(d, NORMAL, false);
            working_mode = 2;
        }
        set_dlg_double(d, VALUE, "%8.3f", define_settings.offset_value);
        show_options(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        v.offset_mode = working_mode;
        read_float_field(d, VALUE, define_settings.offset_value);
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    if (control == ONLY_PAINTED) {
        v.offset_only_painted = v.offset_only_painted ? 0 : 1;
        if (!v.offset_only_painted) v.offset_spread = 0;
    } else if (control == SPREAD_OUTSIDE) {
        v.offset_spread = v.offset_spread ? 0 : 1;
    } else if (!take_radio_choice(d, CHOICE, control, working_mode)) {
        return 0;
    }
    show_options(d);
    return 1;
}

}  // namespace

int run_offset_work_dialog(WindowId window) {
    return run_modal_dialog(window, OFFSET_WORK_DIALOG, offset_work_proc);
}
