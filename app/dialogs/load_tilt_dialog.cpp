// Dialog 235, the tilt of a model while it is loaded: the axis, the centre and the angle.
// The centre's coordinate along the axis means nothing and is disabled. A workpiece file
// (the open dialog's filter 1) and the plug-in models (above 5) cannot turn about Z, so
// that radio is removed then and a Z choice falls back to X. OK rounds the four numbers
// to single precision and sets model_rotation.
#include <cmath>
#include <numbers>

#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "app/file_dialog_kinds.h"
#include "resources/work_dialogs.h"
#include "workpiece/model_rotation.h"

namespace {

using namespace tilt_ids;
using platform::WindowId;

const int CENTRE_FIELDS[3] = {CENTRE_X, CENTRE_Y, CENTRE_Z};
const int IDS[] = {AXIS_X, AXIS_Y, AXIS_Z};
const int AXES[] = {ROTATION_AXIS_X, ROTATION_AXIS_Y, ROTATION_AXIS_Z};
const RadioChoice CHOICE{IDS, AXES, 3};
int working_axis = ROTATION_AXIS_X;

bool z_axis_allowed() {
    const int filter = work_file_dialogs.workpiece_open_filter;
    return filter != 1 && filter <= 5;
}

void show_axis(WindowId d) {
    show_radio_choice(d, CHOICE, working_axis);
    for (int a = 0; a < 3; ++a) platform::enable_dlg_item(d, CENTRE_FIELDS[a], a != working_axis);
}

void init_tilt(WindowId d) {
    const ModelRotation& r = model_rotation;
    for (int a = 0; a < 3; ++a) set_dlg_double(d, CENTRE_FIELDS[a], "%8.3f", r.centre[a]);
    set_dlg_double(d, ANGLE, "%8.3f", work_dialog_values.tilt_angle);
    working_axis = r.axis;
    if (!z_axis_allowed()) {
        platform::show_dlg_item(d, AXIS_Z, false);
        platform::enable_dlg_item(d, AXIS_Z, false);
        if (working_axis == ROTATION_AXIS_Z) working_axis = ROTATION_AXIS_X;
    }
    show_axis(d);
}

void store_tilt(WindowId d) {
    ModelRotation& r = model_rotation;
    r.axis = working_axis;
    for (int a = 0; a < 3; ++a) {
        double v = r.centre[a];
        get_dlg_double(d, CENTRE_FIELDS[a], v);
        r.centre[a] = static_cast<float>(v);
    }
    double angle = work_dialog_values.tilt_angle;
    get_dlg_double(d, ANGLE, angle);
    work_dialog_values.tilt_angle = static_cast<float>(angle);
    const double radians = work_dialog_values.tilt_angle * std::numbers::pi / 180.0;
    r.sine = std::sin(radians);
    r.cosine = std::cos(radians);
}

platform::LResult load_tilt_proc(WindowId d, unsigned message, platform::WParam wparam,
                                 platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        init_tilt(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        store_tilt(d);
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    if (!take_radio_choice(d, CHOICE, control, working_axis)) return 0;
    show_axis(d);
    return 1;
}

}  // namespace

int run_load_tilt_dialog(WindowId window) {
    return run_modal_dialog(window, LOAD_TILT_DIALOG, load_tilt_proc);
}
