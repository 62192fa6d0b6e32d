// Dialog 137, the sizes of the hand tools (welder, grinder, sand-paper, brush, spatula) that
// the mouse tools read. OK stores the eight fields as 32-bit floats, without a range check;
// a field beyond the float range keeps the dialog open and changes nothing.
#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/display_dialogs.h"
#include "definitions/define_settings.h"
#include "resources/display_dialogs.h"

namespace {

using namespace tool_parameter_ids;
using platform::WindowId;

// The values of the fields FIRST_FIELD + i. The second field's label names a depth, but
// the value is the welder's width.
float DefineSettings::*const SIZES[FIELD_COUNT] = {
    &DefineSettings::welding_height, &DefineSettings::welding_width, &DefineSettings::grinder_depth,
    &DefineSettings::grinder_width,  &DefineSettings::paper_depth,   &DefineSettings::paper_width,
    &DefineSettings::brush_width,    &DefineSettings::hera_width,
};

void store_sizes(WindowId d) {
    float read[FIELD_COUNT];
    for (int i = 0; i < FIELD_COUNT; ++i) {
        read[i] = define_settings.*SIZES[i];
        if (!get_dlg_float(d, FIRST_FIELD + i, read[i])) return;
    }
    for (int i = 0; i < FIELD_COUNT; ++i) define_settings.*SIZES[i] = read[i];
    platform::end_dialog(d, 1);
}

platform::LResult tool_parameter_proc(WindowId d, unsigned message, platform::WParam wparam,
                                      platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        for (int i = 0; i < FIELD_COUNT; ++i)
            set_dlg_double(d, FIRST_FIELD + i, "%4.2f", define_settings.*SIZES[i]);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK)
        store_sizes(d);
    else if (control == platform::IDCANCEL)
        platform::end_dialog(d, 0);
    else
        return 0;
    return 1;
}

}  // namespace

int run_tool_parameter_dialog(WindowId window) {
    return run_modal_dialog(window, TOOL_PARAMETER_DIALOG, tool_parameter_proc);
}
