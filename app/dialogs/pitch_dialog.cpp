// Dialog 139, the work and move pitch. The Auto boxes switch grid_config's flags at once
// (Cancel keeps the switch); the fields are stored on OK only when the work pitch is above
// 0 and the move pitch too: a move of length L is cut in ceil(L / move pitch) stamps, so a
// move pitch of 0 is refused like a work pitch of 0. A rate of 0 means 1.
#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/run_option_dialogs.h"
#include "platform/switches.h"
#include "resources/run_option_dialogs.h"
#include "workpiece/grid_config.h"

namespace {

using namespace pitch_ids;
using platform::WindowId;

const char* const PROVISIONAL = "(仮)";

// Writing the empty string when on is false is what removes an earlier mark, so callers pass the
// current state each time. With english_ui set the label stays blank.
void show_provisional(WindowId d, int control, bool on) {
    platform::set_dlg_item_text(d, control, on && !english_ui ? PROVISIONAL : "");
}

// The work pitch is typed by hand or bounded by the cell limit and minimum pitch, so the two
// groups of fields are enabled in opposition.
void show_auto_pitch(WindowId d) {
    const bool on = grid_config.auto_pitch != 0;
    platform::enable_dlg_item(d, WORK_PITCH, !on);
    platform::enable_dlg_item(d, CELL_LIMIT, on);
    platform::enable_dlg_item(d, MINIMUM_PITCH, on);
    show_provisional(d, WORK_PROVISIONAL, on);
    // The move pitch is a factor times the work pitch, so its mark needs both flags. Either flag
    // can change it, which is why show_auto_move_pitch writes this label too.
    show_provisional(d, MOVE_PROVISIONAL, on && grid_config.auto_move_pitch);
}

double rate_of(double factor) {
    return factor == 0.0 ? 1.0 : factor;
}

// Multiplies the two fields as they stand on screen, not the stored values: factor 0.5 and pitch
// 0.4 show 0.200, factor 0 shows 0.400. The result is rounded to three decimals, and store_pitch
// later reads that rounded text back.
void recompute_move_pitch(WindowId d) {
    double factor = 0.0, pitch = 0.0;
    get_dlg_expression(d, MOVE_FACTOR, factor);
    get_dlg_expression(d, WORK_PITCH, pitch);
    set_dlg_double(d, MOVE_PITCH, "%5.3f", rate_of(factor) * pitch);
}

void show_auto_move_pitch(WindowId d) {
    const bool on = grid_config.auto_move_pitch != 0;
    platform::enable_dlg_item(d, MOVE_PITCH, !on);
    platform::enable_dlg_item(d, MOVE_FACTOR, on);
    show_provisional(d, MOVE_PROVISIONAL, on && grid_config.auto_pitch);
}

void init_pitch(WindowId d) {
    const GridConfig& g = grid_config;
    set_dlg_double(d, WORK_PITCH, "%5.3f", g.configured_pitch);
    char text[24];
    std::snprintf(text, sizeof text, "%10d", g.auto_cell_limit);
    platform::set_dlg_item_text(d, CELL_LIMIT, text);
    set_dlg_double(d, MINIMUM_PITCH, "%5.3f", g.minimum_pitch);
    set_dlg_double(d, MOVE_PITCH, "%5.3f", g.move_pitch);
    set_dlg_double(d, MOVE_FACTOR, "%5.3f", g.move_pitch_factor);
    platform::check_dlg_button(d, AUTO_PITCH, g.auto_pitch);
    platform::check_dlg_button(d, AUTO_MOVE_PITCH, g.auto_move_pitch);
    // These come last because they derive the enabled fields and marks from the same flags the
    // boxes were just given.
    show_auto_pitch(d);
    show_auto_move_pitch(d);
}

void store_pitch(WindowId d) {
    double work = 0.0, minimum = 0.0, move = 0.0, factor = 0.0;
    get_dlg_double(d, WORK_PITCH, work);
    get_dlg_double(d, MINIMUM_PITCH, minimum);
    get_dlg_double(d, MOVE_PITCH, move);
    get_dlg_double(d, MOVE_FACTOR, factor);
    // Written as a negated comparison so that a NaN is refused as well. The test stands before the
    // first assignment, so a refusal leaves the stored numbers alone and the dialog open.
    if (!(work > 0.0) || !(move > 0.0)) {
        show_dialog_warning(d,
                            ui_text("The pitch is 0.0 or less.", "ピッチが0.0以下になっています。"),
                            ui_text("Warning", "警告"));
        return;
    }
    GridConfig& g = grid_config;
    g.auto_cell_limit = dialog_field_int(d, CELL_LIMIT);
    g.configured_pitch = work;
    g.minimum_pitch = minimum;
    g.move_pitch = move;
    // A factor of 0 is stored as 1, so the next opening shows 1.000.
    g.move_pitch_factor = static_cast<float>(rate_of(factor));
    platform::end_dialog(d, 1);
}

platform::LResult pitch_dialog_proc(WindowId d, unsigned message, platform::WParam wparam,
                                    platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        init_pitch(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    switch (control) {
        case platform::IDOK:
            store_pitch(d);
            return 1;
        case platform::IDCANCEL:
            platform::end_dialog(d, 0);
            return 1;
        case AUTO_PITCH:
            // The flag is flipped, not read from the box; the two agree because init_pitch set the
            // box from this flag.
            grid_config.auto_pitch = grid_config.auto_pitch ? 0 : 1;
            show_auto_pitch(d);
            return 1;
        case AUTO_MOVE_PITCH:
            grid_config.auto_move_pitch = grid_config.auto_move_pitch ? 0 : 1;
            show_auto_move_pitch(d);
            // Only switching on recalculates. Switching off leaves the last product in the field
            // as the start for typing.
            if (grid_config.auto_move_pitch) recompute_move_pitch(d);
            return 1;
        // The notification code is not examined, so whatever command these two fields send
        // refreshes the move pitch.
        case WORK_PITCH:
        case MOVE_FACTOR:
            if (grid_config.auto_move_pitch) recompute_move_pitch(d);
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int run_pitch_dialog(WindowId window) {
    return run_modal_dialog(window, PITCH_DIALOG, pitch_dialog_proc);
}
