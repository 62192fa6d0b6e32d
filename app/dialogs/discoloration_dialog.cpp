// Dialog 217, the discolouration band: the mode on a copy that enables the two level fields
// and their buttons, each button taking the Z of the last measured point (work coordinates)
// into its field. OK stores the mode and both levels and keeps them from then on when a new
// block is laid out.
#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/display_dialogs.h"
#include "resources/display_dialogs.h"
#include "workpiece/stroke_list.h"
#include "workpiece/view_fit.h"

namespace {

using namespace discoloration_ids;
using platform::WindowId;

int mode_copy = 0;

void show_mode(WindowId d) {
    platform::check_dlg_button(d, MODE, mode_copy);
    for (int id : {UPPER, LOWER, UPPER_FROM_MEASURED, LOWER_FROM_MEASURED})
        platform::enable_dlg_item(d, id, mode_copy == 1);
}

void take_measured_z(WindowId d, int field) {
    const StrokeList& s = stroke_list;
    if (s.count < 1 || static_cast<int>(s.points.size()) < s.count) return;
    set_dlg_double(d, field, "%9.3f", s.points[static_cast<std::size_t>(s.count - 1)].z);
}

void store_levels(WindowId d) {
    DiscolourLevels& l = discolour_levels;
    float upper = l.upper_level, lower = l.lower_level;
    if (!get_dlg_float(d, UPPER, upper) || !get_dlg_float(d, LOWER, lower)) return;
    l.mode = mode_copy;
    l.upper_level = upper;
    l.lower_level = lower;
    l.set_by_user = 1;
    platform::end_dialog(d, 1);
}

platform::LResult discoloration_proc(WindowId d, unsigned message, platform::WParam wparam,
                                     platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        mode_copy = discolour_levels.mode == 1 ? 1 : 0;
        set_dlg_double(d, UPPER, "%9.3f", discolour_levels.upper_level);
        set_dlg_double(d, LOWER, "%9.3f", discolour_levels.lower_level);
        show_mode(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    switch (command_control(wparam)) {
        case platform::IDOK:
            store_levels(d);
            return 1;
        case platform::IDCANCEL:
            platform::end_dialog(d, 0);
            return 1;
        case MODE:
            mode_copy = mode_copy ? 0 : 1;
            show_mode(d);
            return 1;
        case UPPER_FROM_MEASURED:
            take_measured_z(d, UPPER);
            return 1;
        case LOWER_FROM_MEASURED:
            take_measured_z(d, LOWER);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int run_discoloration_dialog(WindowId window) {
    return run_modal_dialog(window, DISCOLORATION_DIALOG, discoloration_proc);
}
