// Dialog 224, move the workpiece: a shift vector, or the place of the minimum corner
// (starting at the grid's origin and lowest surface). Only the chosen mode's fields are
// enabled, and only they are stored on OK.
#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "resources/work_dialogs.h"
#include "workpiece/height_grid.h"

namespace {

using namespace move_ids;
using platform::WindowId;

// Index 0, 1, 2 is X, Y, Z here and in TARGET_FIELDS, in step with the shift, target and start
// arrays used below.
const int SHIFT_FIELDS[3] = {SHIFT_X, SHIFT_Y, SHIFT_Z};
const int TARGET_FIELDS[3] = {MIN_X, MIN_Y, MIN_Z};
const int IDS[] = {SHIFT, POSITION};
const int MODES[] = {1, 2};
const RadioChoice CHOICE{IDS, MODES, 2};
// The mode currently shown, 1 for shift and 2 for position. It reaches move_mode only on OK, so
// Cancel drops a changed choice.
int working_mode = 1;

void show_mode(WindowId d) {
    show_radio_choice(d, CHOICE, working_mode);
    for (int a = 0; a < 3; ++a) {
        platform::enable_dlg_item(d, SHIFT_FIELDS[a], working_mode == 1);
        platform::enable_dlg_item(d, TARGET_FIELDS[a], working_mode != 1);
    }
}

platform::LResult move_work_proc(WindowId d, unsigned message, platform::WParam wparam,
                                 platform::LParam) {
    WorkDialogValues& v = work_dialog_values;
    if (message == platform::WM_INITDIALOG) {
        // The position fields start from the grid as it is now, not from the stored target,
        // whereas the shift fields show the last stored shift.
        const double start[3] = {height_grid.x0, height_grid.y0, height_grid.lowest_z};
        for (int a = 0; a < 3; ++a) {
            set_dlg_double(d, SHIFT_FIELDS[a], "%8.3f", v.shift[a]);
            set_dlg_double(d, TARGET_FIELDS[a], "%8.3f", start[a]);
        }
        // Has to be set before show_mode, which picks the radio and the enabled fields from it.
        working_mode = v.move_mode;
        show_mode(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        v.move_mode = working_mode;
        // Fields and destination are chosen by the same test. With mode 1 the three shift fields
        // go into v.shift and v.target is not touched; otherwise it is the reverse.
        const int* fields = working_mode == 1 ? SHIFT_FIELDS : TARGET_FIELDS;
        double* values = working_mode == 1 ? v.shift : v.target;
        for (int a = 0; a < 3; ++a) get_dlg_double(d, fields[a], values[a]);
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    if (!take_radio_choice(d, CHOICE, control, working_mode)) return 0;
    show_mode(d);
    return 1;
}

}  // namespace

int run_move_work_dialog(WindowId window) {
    return run_modal_dialog(window, MOVE_WORK_DIALOG, move_work_proc);
}
