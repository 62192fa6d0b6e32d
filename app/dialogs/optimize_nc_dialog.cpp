// Dialog 227, the outputs of an optimising run: how cut and air paths are written, the
// escape height, the cut-data log and the optimised NC program with their names, edited
// on a working copy of the [Optimize] values and stored on OK (GO), after which the run
// starts. One of the two outputs always stays on: while one is No, the other's No is
// disabled, and without an optimised program the path choices and the escape height are
// disabled too. A negative escape height would send escapes below the material top, so it
// is refused like the pitch dialog refuses its pitches.
#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/run_option_dialogs.h"
#include "definitions/settings_records.h"
#include "nc/optimised_nc.h"
#include "platform/switches.h"
#include "resources/run_option_dialogs.h"

namespace {

using namespace optimize_ids;
using platform::WindowId;

const int CUT_IDS[] = {CUT_KEEP, CUT_OPTIMIZE, CUT_ESCAPE};
const int CUT_VALUES[] = {0, 1, 2};
const int AIR_IDS[] = {AIR_KEEP, AIR_ESCAPE, AIR_MAX_OPT, AIR_MAX_MACHINE};
const int AIR_VALUES[] = {0, 1, 2, 3};
const int DATA_IDS[] = {DATA_NO, DATA_TEXT, DATA_TEXT_OPEN, DATA_BINARY, DATA_BINARY_OPEN};
const int DATA_VALUES[] = {0, 1, 2, 3, 4};
const int NC_IDS[] = {NC_NO, NC_OUTPUT, NC_OUTPUT_OPEN};
const int NC_VALUES[] = {0, 1, 2};
const RadioChoice CUT{CUT_IDS, CUT_VALUES, 3};
const RadioChoice AIR{AIR_IDS, AIR_VALUES, 4};
const RadioChoice DATA{DATA_IDS, DATA_VALUES, 5};
const RadioChoice NC{NC_IDS, NC_VALUES, 3};

OptimizeSettings working;

void show_cut_data_name(WindowId d) {
    platform::set_dlg_item_text(d, DATA_NAME, default_cut_data_name(working));
}
void show_opt_nc_name(WindowId d) {
    platform::set_dlg_item_text(d, NC_NAME, default_opt_nc_name(working));
}

void show_choices(WindowId d) {
    show_radio_choice(d, CUT, working.opt_cut);
    show_radio_choice(d, AIR, working.opt_aircut);
    show_radio_choice(d, DATA, working.cut_data);
    show_radio_choice(d, NC, working.opt_nc);
    platform::check_dlg_button(d, DATA_AUTO_NAME, working.cut_data_name_mode);
    platform::check_dlg_button(d, NC_AUTO_NAME, working.opt_nc_name_mode);
    const bool data_on = working.cut_data != 0;
    const bool nc_on = working.opt_nc != 0;
    for (int control : {NC_NO, DATA_NAME, DATA_AUTO_NAME})
        platform::enable_dlg_item(d, control, data_on);
    for (int control : {DATA_NO, ESCAPE_HEIGHT, ESCAPE_LABEL, NC_NAME, NC_AUTO_NAME})
        platform::enable_dlg_item(d, control, nc_on);
    for (int control : CUT_IDS) platform::enable_dlg_item(d, control, nc_on);
    for (int control : AIR_IDS) platform::enable_dlg_item(d, control, nc_on);
}

void init_optimize(WindowId d) {
    working = settings.optimize;
    set_dlg_double(d, ESCAPE_HEIGHT, "%8.3f", working.escape_height);
    show_cut_data_name(d);
    show_opt_nc_name(d);
    show_choices(d);
}

void store_optimize(WindowId d) {
    double height = working.escape_height;
    if (!get_dlg_double(d, ESCAPE_HEIGHT, height)) return;
    if (height < 0.0) {
        show_dialog_warning(
            d, ui_text("The escape height is below 0.0.", "回避高さが0.0未満になっています。"),
            ui_text("Warning", "警告"));
        return;
    }
    OptimizeSettings& s = settings.optimize;
    s.opt_cut = working.opt_cut;
    s.opt_aircut = working.opt_aircut;
    s.cut_data = working.cut_data;
    s.opt_nc = working.opt_nc;
    s.cut_data_name_mode = working.cut_data_name_mode;
    s.opt_nc_name_mode = working.opt_nc_name_mode;
    s.escape_height = static_cast<float>(height);
    platform::end_dialog(d, 1);
}

// A click on one of the choices; false when control is none of them.
bool take_choice(WindowId d, int control) {
    if (take_radio_choice(d, CUT, control, working.opt_cut) ||
        take_radio_choice(d, AIR, control, working.opt_aircut))
        return true;
    if (take_radio_choice(d, DATA, control, working.cut_data)) {
        if (working.cut_data != 0) show_cut_data_name(d);
        return true;
    }
    if (take_radio_choice(d, NC, control, working.opt_nc)) {
        if (working.opt_nc != 0) show_opt_nc_name(d);
        return true;
    }
    if (control == DATA_AUTO_NAME) {
        working.cut_data_name_mode = working.cut_data_name_mode ? 0 : 1;
        show_cut_data_name(d);
        return true;
    }
    if (control == NC_AUTO_NAME) {
        working.opt_nc_name_mode = working.opt_nc_name_mode ? 0 : 1;
        show_opt_nc_name(d);
        return true;
    }
    return false;
}

platform::LResult optimize_nc_dialog_proc(WindowId d, unsigned message, platform::WParam wparam,
                                          platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        init_optimize(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        store_optimize(d);
    } else if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
    } else if (!take_choice(d, control)) {
        return 0;
    }
    show_choices(d);
    return 1;
}

}  // namespace

int run_optimize_nc_dialog(WindowId window) {
    return run_modal_dialog(window, OPTIMIZE_NC_DIALOG, optimize_nc_dialog_proc);
}
