// What the program's modal dialogs share: running one from its description and reading the
// control and notification of a WM_COMMAND, a topmost warning that leaves the dialog open,
// a single-precision rounding of read values, and the text of a numeric field as a whole
// number. Texts pick their language from english_ui when the dialog is built.
#pragma once

#include <string>

#include "platform/shell/dialogs.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/shell_types.h"

// Runs d modally over owner with proc. Returns 1 when it ended with OK, else 0.
int run_modal_dialog(platform::WindowId owner, const platform::DialogDescription& d,
                     platform::WindowProc proc);

inline int command_control(platform::WParam wparam) {
    return static_cast<int>(platform::lo_word(wparam));
}
inline unsigned command_notification(platform::WParam wparam) {
    return platform::hi_word(wparam);
}

// A topmost OK box over the dialog (in batch mode nothing waits).
void show_dialog_warning(platform::WindowId dialog, const std::string& text,
                         const std::string& caption);

// Says over the dialog that the controller definition file could not be rewritten and is
// left as it was (the values stay in memory).
void warn_controller_file_kept(platform::WindowId dialog);

// The integer value of the control's text (its first 24 characters), 0 without one.
int dialog_field_int(platform::WindowId dialog, int control);

// Reads the control as an expression into value, unless its text is still value shown with
// format: a value with more decimals than the field shows is not rounded by looking at it.
void read_edited_field(platform::WindowId dialog, int control, const char* format, double& value);

// Reads the control as a number into a float, rounded to single precision; a value beyond
// the float range is refused with a message and value kept (get_dlg_float).
void read_float_field(platform::WindowId dialog, int control, float& value);

// Checks exactly one of ids[0..count-1]: the one at chosen (none for -1).
void check_one_of(platform::WindowId dialog, const int* ids, int count, int chosen);

// A set of radio buttons standing for values: ids[i] stands for values[i].
struct RadioChoice {
    const int* ids;
    const int* values;
    int count;
};
// Checks the radio of value (none when no radio stands for it).
void show_radio_choice(platform::WindowId dialog, const RadioChoice& c, int value);
// When control is one of the radios: value := its value, the radios shown, returns 1.
int take_radio_choice(platform::WindowId dialog, const RadioChoice& c, int control, int& value);

// The modal dialog d of one radio group: it shows `stored`, OK stores the choice there and
// returns 1, Cancel leaves it and returns 0.
int run_radio_choice_dialog(platform::WindowId owner, const platform::DialogDescription& d,
                            const RadioChoice& c, int& stored);
