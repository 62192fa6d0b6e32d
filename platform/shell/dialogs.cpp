// Dialog windows built from descriptions, their control values and the modal loop.
#include "platform/shell/dialogs.h"

#include <cstdlib>

#include "platform/shell/backend.h"
#include "platform/shell/headless.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"

namespace platform {

// Keyed by window id. make_dialog adds an entry, and WM_DESTROY in dialog_window_proc erases it
// after the dialog procedure has run.
DialogState dialog_state;

namespace {

// English is used only when the interface is English and the text exists; otherwise the jp text is
// taken. A null there gives an empty string, so callers can build a std::string from the result.
const char* pick_text(const char* jp, const char* en) {
    const char* t = (english_ui && en) ? en : jp;
    return t ? t : "";
}

void control_changed(WindowId dialog, DialogControl& c) {
    if (!shell_backend.control_changed) return;
    if (WindowRecord* w = find_window(dialog)) shell_backend.control_changed(*w, c);
}

// The message that carries a posted user action (registered on first use).
unsigned user_action_message() {
    return register_window_message("KIRNEX_CONTROL_ACTION");
}

// Undoes the packing of post_user_action: the low byte is the action, the bits above it the value.
// A spin of -1 is packed as -256 plus the action code, and the shift brings back -1.
void run_user_action(WindowId dialog, int id, LParam lparam) {
    int value = static_cast<int>(lparam >> 8);
    switch (static_cast<UserAction>(lparam & 0xFF)) {
        case UserAction::click:
            user_click(dialog, id);
            break;
        case UserAction::edit:
            // The message carries no text, so the control's stored text is passed back in. This
            // still applies the enabled and read-only checks and sends EN_CHANGE.
            if (DialogControl* c = find_control(dialog, id)) user_edit_text(dialog, id, c->text);
            break;
        case UserAction::spin:
            user_spin(dialog, id, value);
            break;
        case UserAction::select_tab:
            user_select_tab(dialog, id, value);
            break;
        case UserAction::leave:
            user_leave_field(dialog, id);
            break;
    }
}

// The window procedure of every dialog: the dialog procedure first, then the defaults a
// dialog has (closing it is pressing Cancel).
LResult dialog_window_proc(WindowId window, unsigned message, WParam wparam, LParam lparam) {
    // Taken before the dialog procedure is asked, so that procedure sees only the WM_COMMAND or
    // WM_NOTIFY that results.
    if (message == user_action_message()) {
        run_user_action(window, static_cast<int>(wparam), lparam);
        return 0;
    }
    DialogInstance* d = find_dialog(window);
    // The procedure runs before the erase so that it can still read its controls. After the erase
    // d dangles, hence the immediate return.
    if (message == WM_DESTROY && d) {
        if (d->dialog_proc) d->dialog_proc(window, message, wparam, lparam);
        dialog_state.dialogs.erase(window);
        return 0;
    }
    // A nonzero result means handled and skips the defaults below. A procedure that handles
    // WM_CLOSE itself therefore gets no Cancel command.
    if (d && d->dialog_proc && d->dialog_proc(window, message, wparam, lparam)) return 1;
    // Closing only sends the command; the dialog stays until its procedure ends or destroys it in
    // answer to IDCANCEL.
    if (message == WM_CLOSE) {
        send_message(window, WM_COMMAND, make_wparam(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    if (message == WM_PAINT) return default_window_proc(window, message, wparam, lparam);
    return 0;
}

std::vector<DialogControl> build_controls(const DialogDescription& d) {
    std::vector<DialogControl> out;
    int group = 0;
    bool previous_radio = false;
    for (std::size_t i = 0; i < d.row_count; ++i) {
        const DialogRow& r = d.rows[i];
        DialogControl c;
        c.id = r.id;
        c.kind = r.kind;
        c.rect = dialog_units_to_pixels(r.x, r.y, r.width, r.height);
        c.text = pick_text(r.text_jp, r.text_en);
        c.flags = r.flags;
        c.enabled = (r.flags & CONTROL_DISABLED) == 0;
        c.visible = (r.flags & CONTROL_HIDDEN) == 0;
        bool radio = r.kind == ControlKind::radio_button;
        // A run of neighbouring radio buttons forms one group, and CONTROL_GROUP splits a run.
        // Rows radio, radio, check box, radio get groups 1, 1, none, 2. user_click relies on these
        // numbers to clear the other buttons.
        if (radio && (!previous_radio || (r.flags & CONTROL_GROUP))) ++group;
        if (radio) c.radio_group = group;
        previous_radio = radio;
        out.push_back(c);
    }
    return out;
}

// Builds the instance and window, then runs WM_INITDIALOG. Returns 0 when creation fails or the
// dialog was destroyed while it was being initialised.
WindowId make_dialog(WindowId owner, const DialogDescription& d, WindowProc proc, LParam param,
                     bool modal) {
    Rect client = dialog_units_to_pixels(0, 0, d.width, d.height);
    bool caption = (d.flags & DIALOG_NO_CAPTION) == 0;
    WindowCreate c;
    c.title = pick_text(d.caption_jp, d.caption_en);
    c.kind = WindowKind::dialog;
    c.proc = dialog_window_proc;
    c.owner = owner;
    c.topmost = (d.flags & DIALOG_TOPMOST) != 0;
    c.has_caption = caption;
    c.tool_window = (d.flags & DIALOG_TOOL_WINDOW) != 0;
    int fw = window_state.frame_width;
    int top = caption ? window_state.caption_height : 0;
    // The description gives the client area, so the frame is added on both sides and the caption
    // on top. With a frame of 3 and a caption of 20, a 200 x 100 client needs a 206 x 126 window.
    c.width = rect_width(client) + 2 * fw;
    c.height = rect_height(client) + 2 * fw + top;
    Rect ow = owner ? get_window_rect(owner)
                    : Rect{0, 0, window_state.screen_width, window_state.screen_height};
    // Centres on the owner, or on the screen without one. An owner at left 100 and 400 wide places
    // a 206 wide dialog at 100 + 97 = 197.
    c.x = ow.left + (rect_width(ow) - c.width) / 2;
    c.y = ow.top + (rect_height(ow) - c.height) / 2;
    // The instance exists before the window, so WM_CREATE-time lookups find it; it is
    // re-keyed once the window id is known.
    DialogInstance inst;
    // Only the address is kept, so the description must outlive the dialog.
    inst.description = &d;
    inst.dialog_proc = proc;
    inst.init_param = param;
    inst.modal = modal;
    inst.controls = build_controls(d);
    WindowId id = window_state.next_id;
    inst.window = id;
    dialog_state.dialogs[id] = std::move(inst);
    WindowId made = create_window(c);
    // The instance was stored under the id expected next. If the window got another id, its
    // messages would find no instance, so both are discarded and creation fails.
    if (made != id) {
        dialog_state.dialogs.erase(id);
        if (made) destroy_window(made);
        return 0;
    }
    // The native widgets are made before WM_INITDIALOG, so values set by its handler reach them
    // through control_changed.
    if (WindowRecord* w = find_window(id)) {
        if (shell_backend.dialog_created) shell_backend.dialog_created(*w);
    }
    send_message(id, WM_INITDIALOG, 0, param);
    return is_window(id) ? id : 0;
}

}  // namespace

// Returns the code given to end_dialog, -1 when the dialog could not be made, or 0 when it went
// away without being ended.
int dialog_box(WindowId owner, const DialogDescription& d, WindowProc proc, LParam init_param) {
    WindowId dlg = make_dialog(owner, d, proc, init_param, true);
    if (!dlg) return -1;
    DialogInstance* inst = find_dialog(dlg);
    bool native = shell_backend.dialog_created != nullptr && !batch_mode;
    // A dialog already ended by its WM_INITDIALOG handler skips both branches and is never shown
    // or scripted.
    if (inst && !inst->ended && !native) {
        record_call("dialog_box " + std::to_string(d.id) + " " + get_window_text(dlg));
        if (!headless_state.dialog_scripts.empty()) {
            // Copied and removed before it runs, so a dialog opened from within the script takes
            // the next script in the queue.
            DialogScript script = headless_state.dialog_scripts.front();
            headless_state.dialog_scripts.pop_front();
            if (script) script(dlg);
        }
    } else if (inst && !inst->ended) {
        // Remembered so that an owner which was already disabled, for example by an outer modal
        // dialog, is not enabled afterwards.
        bool owner_enabled = owner && find_window(owner) && find_window(owner)->enabled;
        if (owner_enabled) enable_window(owner, false);
        show_window(dlg, SW_SHOW);
        // Looked up again because handlers run by showing the window may have destroyed the
        // dialog.
        inst = find_dialog(dlg);
        // The loop watches this flag, which end_dialog sets.
        if (inst) run_modal_loop(&inst->ended);
        // The owner is enabled before it is brought to the front, and both happen while the dialog
        // still exists.
        if (owner_enabled) enable_window(owner, true);
        if (owner) set_foreground_window(owner);
    }
    inst = find_dialog(dlg);
    // Read before destroy_window, whose WM_DESTROY erases the instance.
    int code = (inst && inst->ended) ? inst->end_code : 0;
    destroy_window(dlg);
    return code;
}

WindowId create_dialog(WindowId owner, const DialogDescription& d, WindowProc proc,
                       LParam init_param) {
    WindowId dlg = make_dialog(owner, d, proc, init_param, false);
    if (dlg && (d.flags & DIALOG_VISIBLE)) show_window(dlg, SW_SHOWNORMAL);
    return dlg;
}

// A modal dialog is only marked here; dialog_box leaves its loop and destroys it. A modeless one
// is hidden, and its window and control values remain until it is destroyed.
int end_dialog(WindowId dialog, int code) {
    DialogInstance* d = find_dialog(dialog);
    if (!d) return 0;
    d->end_code = code;
    d->ended = 1;
    if (!d->modal) show_window(dialog, SW_HIDE);
    return 1;
}

// The pointer must not be kept past the dialog's WM_DESTROY, which erases the entry.
DialogInstance* find_dialog(WindowId dialog) {
    auto it = dialog_state.dialogs.find(dialog);
    return it == dialog_state.dialogs.end() ? nullptr : &it->second;
}

// The first control with the id wins, so later controls sharing it cannot be reached this way.
DialogControl* find_control(WindowId dialog, int id) {
    DialogInstance* d = find_dialog(dialog);
    if (!d) return nullptr;
    for (DialogControl& c : d->controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Like the other setters, this tells the backend but sends the dialog procedure nothing. A handler
// for EN_CHANGE can therefore set texts without calling itself again.
int set_dlg_item_text(WindowId dialog, int id, const std::string& text) {
    DialogControl* c = find_control(dialog, id);
    if (!c) return 0;
    c->text = text;
    control_changed(dialog, *c);
    return 1;
}

std::string get_dlg_item_text(WindowId dialog, int id) {
    DialogControl* c = find_control(dialog, id);
    return c ? c->text : std::string();
}

int set_dlg_item_int(WindowId dialog, int id, int value) {
    return set_dlg_item_text(dialog, id, std::to_string(value));
}

// Leading blanks and a sign are accepted and reading stops at the first other character: "12mm"
// gives 12 with ok 1. An empty text, "abc" or a missing control gives 0 with ok 0.
int get_dlg_item_int(WindowId dialog, int id, int* ok) {
    std::string t = get_dlg_item_text(dialog, id);
    const char* s = t.c_str();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    bool good = end != s;
    if (ok) *ok = good ? 1 : 0;
    return good ? static_cast<int>(v) : 0;
}

int check_dlg_button(WindowId dialog, int id, int check) {
    DialogControl* c = find_control(dialog, id);
    if (!c) return 0;
    c->check = check ? 1 : 0;
    control_changed(dialog, *c);
    return 1;
}

int is_dlg_button_checked(WindowId dialog, int id) {
    DialogControl* c = find_control(dialog, id);
    return c ? c->check : 0;
}

// Works on the id range first to last, not on radio_group. An id outside the range clears every
// button in it, and only buttons that change are reported to the backend.
int check_radio_button(WindowId dialog, int first, int last, int id) {
    DialogInstance* d = find_dialog(dialog);
    if (!d) return 0;
    for (DialogControl& c : d->controls) {
        if (c.id >= first && c.id <= last) {
            int want = c.id == id ? 1 : 0;
            if (c.check != want) {
                c.check = want;
                control_changed(dialog, c);
            }
        }
    }
    return 1;
}

int enable_dlg_item(WindowId dialog, int id, bool enable) {
    DialogControl* c = find_control(dialog, id);
    if (!c) return 0;
    c->enabled = enable;
    control_changed(dialog, *c);
    return 1;
}

int show_dlg_item(WindowId dialog, int id, bool show) {
    DialogControl* c = find_control(dialog, id);
    if (!c) return 0;
    c->visible = show;
    control_changed(dialog, *c);
    return 1;
}

int set_progress_range(WindowId dialog, int id, int low, int high) {
    DialogControl* c = find_control(dialog, id);
    if (!c) return 0;
    c->range_min = low;
    c->range_max = high;
    control_changed(dialog, *c);
    return 1;
}

int set_progress_pos(WindowId dialog, int id, int pos) {
    DialogControl* c = find_control(dialog, id);
    if (!c) return 0;
    // Clamped to the range in force now, so the range must be set first. With 0 to 100, a pos of
    // 130 is stored as 100 and -5 as 0.
    c->value = pos < c->range_min ? c->range_min : (pos > c->range_max ? c->range_max : pos);
    control_changed(dialog, *c);
    return 1;
}

int set_tab_items(WindowId dialog, int id, const std::vector<std::string>& labels) {
    DialogControl* c = find_control(dialog, id);
    if (!c) return 0;
    c->items = labels;
    // The old selection may lie beyond the new labels, so the first tab is selected again.
    c->value = 0;
    control_changed(dialog, *c);
    return 1;
}

int set_tab_selection(WindowId dialog, int id, int index) {
    DialogControl* c = find_control(dialog, id);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return 0;
    c->value = index;
    control_changed(dialog, *c);
    return 1;
}

int get_tab_selection(WindowId dialog, int id) {
    DialogControl* c = find_control(dialog, id);
    return c ? c->value : -1;
}

int user_click(WindowId dialog, int id) {
    DialogControl* c = find_control(dialog, id);
    if (!c || !c->enabled) return 0;
    // The mark changes before WM_COMMAND is sent, so the handler already reads the new state.
    if (c->kind == ControlKind::check_box) {
        c->check = c->check ? 0 : 1;
        control_changed(dialog, *c);
    } else if (c->kind == ControlKind::radio_button) {
        int group = c->radio_group;
        for (DialogControl& o : find_dialog(dialog)->controls) {
            if (o.kind == ControlKind::radio_button && o.radio_group == group) {
                int want = o.id == id ? 1 : 0;
                if (o.check != want) {
                    o.check = want;
                    control_changed(dialog, o);
                }
            }
        }
    }
    // Sent for every kind of control. The handler may destroy the dialog, so c must not be used
    // after this call.
    send_message(dialog, WM_COMMAND, make_wparam(static_cast<unsigned>(id), BN_CLICKED), 0);
    return 1;
}

// Stores the text without calling control_changed, because the change comes from the user's side;
// only the dialog procedure is told.
int user_edit_text(WindowId dialog, int id, const std::string& text) {
    DialogControl* c = find_control(dialog, id);
    if (!c || !c->enabled || (c->flags & CONTROL_READONLY)) return 0;
    c->text = text;
    send_message(dialog, WM_COMMAND, make_wparam(static_cast<unsigned>(id), EN_CHANGE), 0);
    return 1;
}

int user_leave_field(WindowId dialog, int id) {
    DialogControl* c = find_control(dialog, id);
    if (!c || !c->enabled || c->kind != ControlKind::edit) return 0;
    send_message(dialog, WM_COMMAND, make_wparam(static_cast<unsigned>(id), EN_KILLFOCUS), 0);
    return 1;
}

// No value changes here; the handler gets delta and decides what it means.
int user_spin(WindowId dialog, int id, int delta) {
    DialogControl* c = find_control(dialog, id);
    if (!c || !c->enabled) return 0;
    // The notification lives on this stack frame, so it must be sent, not posted, and handlers may
    // not keep its address.
    ControlNotify n{dialog, id, UDN_DELTAPOS, delta, 0};
    send_message(dialog, WM_NOTIFY, static_cast<WParam>(id), reinterpret_cast<LParam>(&n));
    return 1;
}

int user_select_tab(WindowId dialog, int id, int index) {
    DialogControl* c = find_control(dialog, id);
    if (!c || !c->enabled || index < 0 || index >= static_cast<int>(c->items.size())) return 0;
    // Set before the notification so that get_tab_selection gives the new tab inside the handler.
    c->value = index;
    ControlNotify n{dialog, id, TCN_SELCHANGE, 0, index};
    send_message(dialog, WM_NOTIFY, static_cast<WParam>(id), reinterpret_cast<LParam>(&n));
    return 1;
}

int post_user_action(WindowId dialog, int id, UserAction action, int value) {
    if (!find_dialog(dialog)) return 0;
    // The action code must fit in the low byte or it would spill into the value. Tab index 3 is
    // packed as 768 plus the code.
    LParam lp = static_cast<LParam>(static_cast<int>(action)) | (static_cast<LParam>(value) << 8);
    return post_message(dialog, user_action_message(), static_cast<WParam>(id), lp);
}

// Stores without checks or messages. A later UserAction::edit makes the dialog procedure notice
// the text.
void store_user_text(WindowId dialog, int id, const std::string& text) {
    if (DialogControl* c = find_control(dialog, id)) c->text = text;
}

Rect dialog_units_to_pixels(int x, int y, int width, int height) {
    int left = x * DIALOG_BASE_X / 4;
    int top = y * DIALOG_BASE_Y / 8;
    // Width and height are scaled on their own, so equal sizes stay equal at any position. With a
    // horizontal base of 6, x 3 and width 5 give left 4 and right 4 + 7 = 11, while scaling the
    // right edge itself would give 12.
    return Rect{left, top, left + width * DIALOG_BASE_X / 4, top + height * DIALOG_BASE_Y / 8};
}

// Drops the instances without destroying their windows or sending WM_DESTROY.
void reset_dialogs() {
    dialog_state = DialogState{};
}

}  // namespace platform
