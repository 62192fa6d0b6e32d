// Dialogs described as data. A DialogDescription (static rows: control id, kind, place in
// dialog units, text) becomes a dialog window whose controls the dialog procedure reads and
// sets by id: texts, numbers, checks, enabled and shown states, progress ranges, tabs.
// The control values live here, so dialog procedures behave the same on every backend; the
// backend builds widgets from the controls and reports what the user does through the
// user_ functions below, which change the value and send the procedure its message.
// Modal dialogs run a nested message loop until end_dialog; headless, a scripted action
// replaces the user and a dialog without a script is cancelled.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/shell/shell_types.h"

namespace platform {

enum class ControlKind {
    static_text,
    group_box,
    edit,
    button,
    default_button,
    check_box,
    radio_button,
    spin,  // up/down arrows; a press sends WM_NOTIFY UDN_DELTAPOS
    tab,   // a row of tabs; a change sends WM_NOTIFY TCN_SELCHANGE
    progress_bar,
    picture,    // an area the dialog paints itself
    separator,  // a horizontal line
};

// Control flags.
constexpr unsigned CONTROL_DISABLED = 0x0001;
constexpr unsigned CONTROL_HIDDEN = 0x0002;
constexpr unsigned CONTROL_CENTER = 0x0004;     // text centred horizontally
constexpr unsigned CONTROL_RIGHT = 0x0008;      // text right-aligned
constexpr unsigned CONTROL_VCENTER = 0x0010;    // text centred vertically
constexpr unsigned CONTROL_GROUP = 0x0020;      // starts a new group of radio buttons
constexpr unsigned CONTROL_READONLY = 0x0040;   // an edit field the user cannot change
constexpr unsigned CONTROL_SMOOTH = 0x0080;     // a progress bar without segments
constexpr unsigned CONTROL_MULTILINE = 0x0100;  // an edit field of several lines

// Dialog flags.
constexpr unsigned DIALOG_MODAL_FRAME = 0x0001;
constexpr unsigned DIALOG_TOPMOST = 0x0002;
constexpr unsigned DIALOG_TOOL_WINDOW = 0x0004;  // small caption bar
constexpr unsigned DIALOG_NO_CAPTION = 0x0008;
constexpr unsigned DIALOG_NO_SYSMENU = 0x0010;
constexpr unsigned DIALOG_VISIBLE = 0x0020;  // a modeless dialog shown when created

// Pixels per dialog unit: the dialog font's base units are 6 x 12 pixels, a dialog unit
// is a quarter of the width and an eighth of the height.
constexpr int DIALOG_BASE_X = 6;
constexpr int DIALOG_BASE_Y = 12;

struct DialogRow {
    int id = 0;
    ControlKind kind = ControlKind::static_text;
    int x = 0;  // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    const char* text_jp = nullptr;  // the Japanese text (the resource's)
    const char* text_en = nullptr;  // the English twin, or null
    unsigned flags = 0;             // CONTROL_
};

struct DialogDescription {
    int id = 0;  // the dialog's resource number
    const char* caption_jp = nullptr;
    const char* caption_en = nullptr;
    int width = 0;  // dialog units
    int height = 0;
    unsigned flags = 0;  // DIALOG_
    const char* font_name = nullptr;
    int font_points = 9;
    const DialogRow* rows = nullptr;
    std::size_t row_count = 0;
};

struct DialogControl {
    int id = 0;
    ControlKind kind = ControlKind::static_text;
    Rect rect;  // client pixels
    std::string text;
    int check = 0;  // check boxes and radio buttons: 0/1
    int value = 0;  // progress position, selected tab
    int range_min = 0;
    int range_max = 100;
    std::vector<std::string> items;  // tab labels
    bool enabled = true;
    bool visible = true;
    unsigned flags = 0;
    int radio_group = 0;     // radios with the same number exclude each other
    void* native = nullptr;  // the backend's widget
};

struct DialogInstance {
    WindowId window = 0;
    const DialogDescription* description = nullptr;
    WindowProc dialog_proc = nullptr;  // returns non-zero when it handled the message
    LParam init_param = 0;
    bool modal = false;
    int ended = 0;     // end_dialog was called
    int end_code = 0;  // the code given to end_dialog
    std::vector<DialogControl> controls;
};

struct DialogState {
    std::map<WindowId, DialogInstance> dialogs;
};
extern DialogState dialog_state;

// What WM_NOTIFY's lParam points to.
struct ControlNotify {
    WindowId dialog = 0;
    int id = 0;     // the control
    int code = 0;   // UDN_DELTAPOS, TCN_SELCHANGE
    int delta = 0;  // UDN_DELTAPOS: +1 the up arrow, -1 the down arrow
    int index = 0;  // TCN_SELCHANGE: the tab now selected
};

// Runs the dialog modally: builds it, sends WM_INITDIALOG (lParam init_param), shows it
// and dispatches messages until end_dialog. Returns the code given to end_dialog, 0 when
// a script or the user left it without one, -1 when it could not be made.
int dialog_box(WindowId owner, const DialogDescription& d, WindowProc proc, LParam init_param);

// Builds a modeless dialog (shown at once with DIALOG_VISIBLE). Returns its window, or 0.
WindowId create_dialog(WindowId owner, const DialogDescription& d, WindowProc proc,
                       LParam init_param);

// Ends a modal dialog with code; a modeless dialog is hidden. Returns 1, or 0.
int end_dialog(WindowId dialog, int code);

DialogInstance* find_dialog(WindowId dialog);
DialogControl* find_control(WindowId dialog, int id);

int set_dlg_item_text(WindowId dialog, int id, const std::string& text);
std::string get_dlg_item_text(WindowId dialog, int id);
int set_dlg_item_int(WindowId dialog, int id, int value);
// The control's text read as a whole number (leading blanks and sign allowed); ok gets 0
// when the text does not begin with a number.
int get_dlg_item_int(WindowId dialog, int id, int* ok = nullptr);
int check_dlg_button(WindowId dialog, int id, int check);
int is_dlg_button_checked(WindowId dialog, int id);
// Checks id and clears the other radio buttons from first to last.
int check_radio_button(WindowId dialog, int first, int last, int id);
int enable_dlg_item(WindowId dialog, int id, bool enable);
int show_dlg_item(WindowId dialog, int id, bool show);
int set_progress_range(WindowId dialog, int id, int low, int high);
int set_progress_pos(WindowId dialog, int id, int pos);
int set_tab_items(WindowId dialog, int id, const std::vector<std::string>& labels);
int set_tab_selection(WindowId dialog, int id, int index);
int get_tab_selection(WindowId dialog, int id);  // -1 without the control

// What a user does, reported by the backend (and done by test scripts): a click on a
// button, check box or radio button (the check box toggles, the radio button is set and
// the others of its group cleared, then WM_COMMAND BN_CLICKED is sent); typing into an
// edit field (WM_COMMAND EN_CHANGE); leaving an edit field for another control (WM_COMMAND
// EN_KILLFOCUS); an arrow of a spin control; choosing a tab. Each returns 0 when the
// control does not exist or is disabled.
int user_click(WindowId dialog, int id);
int user_edit_text(WindowId dialog, int id, const std::string& text);
int user_leave_field(WindowId dialog, int id);
int user_spin(WindowId dialog, int id, int delta);
int user_select_tab(WindowId dialog, int id, int index);

// The same actions posted to the dialog, for backends that learn of them inside their own
// event handling: the action is carried out when the message loop reaches it. An edit
// action takes the text the control holds by then (the backend stores it with
// store_user_text first).
enum class UserAction { click = 1, edit = 2, spin = 3, select_tab = 4, leave = 5 };
int post_user_action(WindowId dialog, int id, UserAction action, int value = 0);
void store_user_text(WindowId dialog, int id, const std::string& text);

// A dialog-unit rectangle in pixels.
Rect dialog_units_to_pixels(int x, int y, int width, int height);

void reset_dialogs();

}  // namespace platform
