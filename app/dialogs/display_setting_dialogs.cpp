// Dialogs 127 (resize the view with the window), 162 (the zoom ratio of W and S) and 207
// (what is shown and saved at start). Each works on copies that OK stores; the zoom ratio
// must stay a positive number, as the settings reader keeps it, or zooming would do nothing.
#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/display_dialogs.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "platform/switches.h"
#include "resources/display_dialogs.h"

namespace {

using platform::WindowId;

// The choice of dialog 127.
const int RESIZE_IDS[] = {auto_resize_ids::NO, auto_resize_ids::YES};
// Matched to RESIZE_IDS by position, so NO stands for 0 and YES for 1; reordering one array means
// reordering the other.
const int RESIZE_VALUES[] = {0, 1};
const RadioChoice RESIZE_CHOICE{RESIZE_IDS, RESIZE_VALUES, 2};

// Ends the dialog only after the text has been read and the rate accepted. Both early returns
// leave define_settings.expand_rate untouched and the dialog open for another try.
void store_expand_rate(WindowId d) {
    double rate = define_settings.expand_rate;
    if (!get_dlg_double(d, expand_rate_ids::RATE, rate)) return;
    // Written as a negated comparison so that NaN is refused as well, because every ordered
    // comparison with NaN is false; rate <= 0.0 would let it through. 0 and -1.5 are refused here
    // too.
    if (!(rate > 0.0)) {
        show_dialog_warning(d,
                            ui_text("The expand rate must be a positive number.",
                                    "拡大／縮小率は正の数値で指定して下さい。"),
                            ui_text("Warning", "警告"));
        return;
    }
    define_settings.expand_rate = rate;
    platform::end_dialog(d, 1);
}

platform::LResult expand_rate_proc(WindowId d, unsigned message, platform::WParam wparam,
                                   platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        set_dlg_double(d, expand_rate_ids::RATE, "%4.2f", define_settings.expand_rate);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK)
        store_expand_rate(d);
    else if (control == platform::IDCANCEL)
        platform::end_dialog(d, 0);
    else
        return 0;
    // A refused rate also ends up here: the command counts as handled although the dialog is still
    // open.
    return 1;
}

// The [Save] switches of dialog 207 by their boxes.
struct SaveSwitch {
    int id;
    // A pointer to member, so the same row can address the switch both in save_copy and in
    // settings.save.
    int SavedWindowSettings::*value;
};
// The loops for filling the boxes, storing on OK and finding the clicked box all run over this
// table, so a new switch needs just one more row here.
const SaveSwitch SAVE_SWITCHES[] = {
    {initial_condition_ids::DISPLAY, &SavedWindowSettings::display},
    {initial_condition_ids::VIEW_P, &SavedWindowSettings::view_p},
    {initial_condition_ids::VIEW_T, &SavedWindowSettings::view_t},
    {initial_condition_ids::WORK_COLOR, &SavedWindowSettings::work_color},
    {initial_condition_ids::TOOL_COLOR, &SavedWindowSettings::tool_color},
    {initial_condition_ids::LINE_COLOR, &SavedWindowSettings::line_color},
    {initial_condition_ids::BACKGROUND, &SavedWindowSettings::background},
};
// Refilled from settings.save each time the dialog opens, so clicks left behind by a Cancel are
// not seen the next time.
SavedWindowSettings save_copy;

platform::LResult initial_condition_proc(WindowId d, unsigned message, platform::WParam wparam,
                                         platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        save_copy = settings.save;
        // Only the value 1 counts as on; a stored 2, for example, shows an empty box.
        for (const SaveSwitch& s : SAVE_SWITCHES)
            platform::check_dlg_button(d, s.id, save_copy.*s.value == 1 ? 1 : 0);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        // Copies just the members listed in the table. A box that was not clicked writes back the
        // value it was loaded with, even one other than 0 or 1.
        for (const SaveSwitch& s : SAVE_SWITCHES) settings.save.*s.value = save_copy.*s.value;
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    for (const SaveSwitch& s : SAVE_SWITCHES) {
        if (s.id != control) continue;
        int& v = save_copy.*s.value;
        // Uses the same test as the display: 0, or an odd value such as 2, was shown empty and
        // turns to 1, while 1 turns to 0.
        v = v == 1 ? 0 : 1;
        platform::check_dlg_button(d, control, v);
        return 1;
    }
    return 0;
}

}  // namespace

int run_auto_resize_dialog(WindowId window) {
    return run_radio_choice_dialog(window, AUTO_RESIZE_DIALOG, RESIZE_CHOICE, define_settings.update);
}

int run_expand_rate_dialog(WindowId window) {
    return run_modal_dialog(window, EXPAND_RATE_DIALOG, expand_rate_proc);
}

int run_initial_condition_dialog(WindowId window) {
    return run_modal_dialog(window, INITIAL_CONDITION_DIALOG, initial_condition_proc);
}
