// The shared pieces of the modal dialogs; see dialog_support.h.
#include "app/dialogs/dialog_support.h"

#include <cstdio>
#include <cstdlib>

#include "app/dialog_fields.h"
#include "platform/shell/message_box.h"
#include "platform/switches.h"

int run_modal_dialog(platform::WindowId owner, const platform::DialogDescription& d,
                     platform::WindowProc proc) {
    // Every result other than 1 counts as not confirmed. The parameter is fixed at 0, so
    // procedures run this way take their data from variables set beforehand.
    return platform::dialog_box(owner, d, proc, 0) == 1 ? 1 : 0;
}

void show_dialog_warning(platform::WindowId dialog, const std::string& text,
                         const std::string& caption) {
    platform::message_box(dialog, text, caption,
                          platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TOPMOST);
}

void warn_controller_file_kept(platform::WindowId dialog) {
    show_dialog_warning(dialog,
                        ui_text("The controller definition file could not be rewritten; it is "
                                "left as it was.",
                                "コントローラー定義ファイルを書き換えられませんでした"),
                        "KIRNEX2000");
}

int dialog_field_int(platform::WindowId dialog, int control) {
    // The text is cut to the same length as the other numeric fields. atoi then stops at the first
    // character that is not part of a whole number: "12.7" gives 12.
    const std::string text =
        platform::get_dlg_item_text(dialog, control).substr(0, DIALOG_FIELD_CHARS);
    return std::atoi(text.c_str());
}

void read_edited_field(platform::WindowId dialog, int control, const char* format, double& value) {
    char shown[64];
    std::snprintf(shown, sizeof shown, format, value);
    // format must be the one the field was filled with. With "%8.3f", 1.23456 shows as "   1.235";
    // while that text stands, value keeps its full decimals. Any other text, even "1.235" without
    // the blanks, counts as an edit and is evaluated.
    if (platform::get_dlg_item_text(dialog, control) != shown)
        get_dlg_expression(dialog, control, value);
}

void read_float_field(platform::WindowId dialog, int control, float& value) {
    // The result is dropped because a refused number has already been reported and leaves value
    // alone.
    get_dlg_float(dialog, control, value);
}

void check_one_of(platform::WindowId dialog, const int* ids, int count, int chosen) {
    // chosen is a position in ids, not a control id, so -1 matches no button.
    for (int i = 0; i < count; ++i) platform::check_dlg_button(dialog, ids[i], i == chosen ? 1 : 0);
}

void show_radio_choice(platform::WindowId dialog, const RadioChoice& c, int value) {
    for (int i = 0; i < c.count; ++i)
        platform::check_dlg_button(dialog, c.ids[i], c.values[i] == value ? 1 : 0);
}

int take_radio_choice(platform::WindowId dialog, const RadioChoice& c, int control, int& value) {
    for (int i = 0; i < c.count; ++i) {
        if (c.ids[i] == control) {
            value = c.values[i];
            // Redraws the whole group, so the radio chosen before loses its mark.
            show_radio_choice(dialog, c, value);
            return 1;
        }
    }
    // Tells the dialog procedure that the command belongs to something else and value was not
    // changed.
    return 0;
}

namespace {

// The radio-group dialog being shown (modal, so one at a time).
const RadioChoice* radio_choice = nullptr;
// Points at the caller's variable, which is written only on OK; until then clicks change
// radio_working.
int* radio_stored = nullptr;
int radio_working = 0;

platform::LResult radio_choice_proc(platform::WindowId d, unsigned message,
                                    platform::WParam wparam, platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        // Starts from the stored value each time, so a choice left by an earlier Cancel is not
        // carried over.
        radio_working = *radio_stored;
        show_radio_choice(d, *radio_choice, radio_working);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        *radio_stored = radio_working;
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    return take_radio_choice(d, *radio_choice, control, radio_working);
}

}  // namespace

int run_radio_choice_dialog(platform::WindowId owner, const platform::DialogDescription& d,
                            const RadioChoice& c, int& stored) {
    // Both pointers must be set before the dialog runs, because WM_INITDIALOG already reads
    // through them. They refer to the caller's objects, which have to live until the dialog ends.
    radio_choice = &c;
    radio_stored = &stored;
    return run_modal_dialog(owner, d, radio_choice_proc);
}
