// Dialogs from descriptions: scripted modal dialogs, control values by id, radio groups,
// spin and tab notifications, the modal loop that keeps other windows' messages flowing,
// a quit during a modal dialog, and modeless dialogs.
#include "platform/shell/dialogs.h"

#include <cstdio>
#include <string>

#include "platform/shell/backend.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "platform/switches.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

using C = ControlKind;

// Drives one dialog description through its modal and modeless lives and checks what its procedure
// saw. User actions, sent at once or posted to the queue, reach test_dialog_proc as WM_COMMAND or
// WM_NOTIFY, and the procedure notes the results in the shared record seen, which the fixture
// clears before each test. Modal runs are answered by a headless script, or go through the real
// modal loop once a dialog_created hook is set. Hooks and scripts must therefore be in place
// before dialog_box is called, since it returns only when the dialog is over.
const DialogRow ROWS[] = {
    {1, C::default_button, 10, 100, 40, 14, "OK", "OK"},
    {2, C::button, 60, 100, 40, 14, "キャンセル", "Cancel"},
    {100, C::edit, 10, 10, 60, 12, "", nullptr},
    {200, C::check_box, 10, 30, 60, 10, "ペンキ部を残す", "Keep penki"},
    {301, C::radio_button, 10, 50, 40, 10, "Ｘ", "X"},
    {302, C::radio_button, 10, 60, 40, 10, "Ｙ", "Y"},
    {303, C::radio_button, 10, 70, 40, 10, "Ｚ", "Z"},
    {311, C::radio_button, 80, 50, 40, 10, "高", "Higher", CONTROL_GROUP},
    {312, C::radio_button, 80, 60, 40, 10, "低", "Lower"},
    {400, C::spin, 72, 10, 8, 12},
    {500, C::tab, 0, 0, 100, 8},
    {600, C::progress_bar, 1, 0, 53, 17, nullptr, nullptr, CONTROL_SMOOTH},
    {700, C::static_text, 10, 85, 60, 10, "無効", "Off", CONTROL_DISABLED},
};
const DialogDescription DIALOG{159,
                               "反転（プレス）設定",
                               "Reverse Setting",
                               140,
                               120,
                               DIALOG_MODAL_FRAME | DIALOG_TOPMOST,
                               nullptr,
                               9,
                               ROWS,
                               std::size(ROWS)};

// What the dialog procedure observed. The tab starts at -1 because 0 is a valid tab index, so "no
// change seen" stays distinct.
struct Seen {
    double value = 0;
    int spins = 0;
    int tab = -1;
    int init_param = 0;
    std::string left_text;  // the field's text when it lost the focus
};
Seen seen;

// Fills the controls on WM_INITDIALOG, ends the dialog with 1 for OK and 0 for Cancel, and records
// notifications in seen. It returns 1 for what it handled and 0 for the rest, WM_CLOSE included,
// which is left to the dialog's own handling.
LResult test_dialog_proc(WindowId d, unsigned m, WParam wp, LParam lp) {
    switch (m) {
        case WM_INITDIALOG: {
            seen.init_param = static_cast<int>(lp);
            char text[32];
            // A width of 8 with three decimals turns 12.5 into "  12.500", two leading spaces
            // included; the scripted test compares that exact text.
            std::snprintf(text, sizeof text, "%8.3f", 12.5);
            set_dlg_item_text(d, 100, text);
            check_radio_button(d, 301, 303, 301);
            set_tab_items(d, 500, {"01", "21", "41"});
            return 1;
        }
        case WM_COMMAND:
            if (lo_word(wp) == IDOK) {
                // The field has to be read before end_dialog. atof gives 0 for text that is no
                // number.
                seen.value = std::atof(get_dlg_item_text(d, 100).c_str());
                end_dialog(d, 1);
                return 1;
            }
            if (lo_word(wp) == IDCANCEL) {
                end_dialog(d, 0);
                return 1;
            }
            if (hi_word(wp) == EN_KILLFOCUS) {
                seen.left_text = get_dlg_item_text(d, lo_word(wp));
                return 1;
            }
            return 0;
        case WM_NOTIFY: {
            auto* n = reinterpret_cast<const ControlNotify*>(lp);
            // Deltas are summed, so two steps of +1 give 2 and a single step down gives -1.
            if (n->code == UDN_DELTAPOS) seen.spins += n->delta;
            if (n->code == TCN_SELCHANGE) seen.tab = n->index;
            return 1;
        }
        default:
            return 0;
    }
}

class DialogsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The record is a global, so it is reset here; otherwise one test would see the values of
        // the one before.
        seen = Seen{};
        owner = make_window();
    }
    void TearDown() override {
        // The language switch is global too, and a test that turns it on relies on this to put it
        // back.
        english_ui = 0;
        ShellTest::TearDown();
    }
    WindowId owner = 0;
};

TEST_F(DialogsTest, ScriptedModalDialogReturnsWhatTheProcedureEndsWith) {
    static int radio_after = 0;
    // The script runs with the dialog already initialised, which is why the field holds the text
    // set in WM_INITDIALOG. It has to finish with a click that ends the dialog, here OK.
    headless_state.dialog_scripts.push_back([](WindowId d) {
        EXPECT_EQ(get_dlg_item_text(d, 100), "  12.500");
        user_edit_text(d, 100, "7.25");
        user_click(d, 200);
        user_click(d, 302);
        // Packs three radio states into one number: 301 in the hundreds, 302 in the tens, 311 in
        // the units. The expected 10 means that 302 is checked, 301 was cleared by it, and 311
        // stayed off because CONTROL_GROUP starts a second group there.
        radio_after = is_dlg_button_checked(d, 301) * 100 + is_dlg_button_checked(d, 302) * 10 +
                      is_dlg_button_checked(d, 311);
        user_spin(d, 400, 1);
        user_spin(d, 400, 1);
        user_select_tab(d, 500, 2);
        user_click(d, IDOK);
    });
    EXPECT_EQ(dialog_box(owner, DIALOG, test_dialog_proc, 42), 1);
    EXPECT_EQ(seen.init_param, 42);
    EXPECT_DOUBLE_EQ(seen.value, 7.25);
    EXPECT_EQ(radio_after, 10);
    EXPECT_EQ(seen.spins, 2);
    EXPECT_EQ(seen.tab, 2);
    EXPECT_TRUE(dialog_state.dialogs.empty());  // the dialog is gone afterwards
    EXPECT_EQ(headless_state.calls.back(), "dialog_box 159 反転（プレス）設定");
}

TEST_F(DialogsTest, WithoutAScriptTheDialogIsCancelled) {
    EXPECT_EQ(dialog_box(owner, DIALOG, test_dialog_proc, 0), 0);
    headless_state.dialog_scripts.push_back([](WindowId d) { send_message(d, WM_CLOSE, 0, 0); });
    EXPECT_EQ(dialog_box(owner, DIALOG, test_dialog_proc, 0), 0);  // close = Cancel
}

TEST_F(DialogsTest, ControlValuesAndStates) {
    WindowId d = create_dialog(owner, DIALOG, test_dialog_proc, 0);
    ASSERT_NE(d, 0u);
    EXPECT_FALSE(is_window_visible(d));
    set_dlg_item_int(d, 100, -17);
    int ok = 0;
    EXPECT_EQ(get_dlg_item_int(d, 100, &ok), -17);
    EXPECT_EQ(ok, 1);
    set_dlg_item_text(d, 100, "abc");
    // Text that is no number reads as 0, so only the ok flag tells it from a real zero.
    EXPECT_EQ(get_dlg_item_int(d, 100, &ok), 0);
    EXPECT_EQ(ok, 0);
    user_click(d, 200);
    // The second click undoes the first, so the box ends unchecked.
    user_click(d, 200);
    EXPECT_EQ(is_dlg_button_checked(d, 200), 0);
    check_dlg_button(d, 200, 1);
    EXPECT_EQ(is_dlg_button_checked(d, 200), 1);
    // Disabled controls take no user action.
    EXPECT_EQ(user_click(d, 700), 0);
    enable_dlg_item(d, 200, false);
    EXPECT_EQ(user_click(d, 200), 0);
    EXPECT_EQ(is_dlg_button_checked(d, 200), 1);
    // Progress positions stay in their range.
    set_progress_range(d, 600, 0, 1001);
    set_progress_pos(d, 600, 5000);
    EXPECT_EQ(find_control(d, 600)->value, 1001);
    // The procedure set three tabs, so the valid indices are 0 to 2; index 3 is refused with 0.
    EXPECT_EQ(set_tab_selection(d, 500, 3), 0);
    EXPECT_EQ(set_tab_selection(d, 500, 1), 1);
    EXPECT_EQ(get_tab_selection(d, 500), 1);
    EXPECT_EQ(set_dlg_item_text(d, 9999, "x"), 0);
}

TEST_F(DialogsTest, PlacesInDialogUnitsAndTheLanguageOfTheTexts) {
    english_ui = 1;
    WindowId d = create_dialog(owner, DIALOG, test_dialog_proc, 0);
    EXPECT_EQ(get_window_text(d), "Reverse Setting");
    EXPECT_EQ(get_dlg_item_text(d, 2), "Cancel");
    Rect bar = find_control(d, 600)->rect;
    EXPECT_EQ(bar.left, 1);
    EXPECT_EQ(bar.top, 0);
    // 53 x 6 / 4 is 79.5 and 17 x 12 / 8 is 25.5; both are cut down to whole pixels, not rounded
    // up.
    EXPECT_EQ(rect_width(bar), 79);   // 53 x 6 / 4
    EXPECT_EQ(rect_height(bar), 25);  // 17 x 12 / 8
    Rect client = get_client_rect(d);
    // The description's size covers the client area, without the frame: 140 x 6 / 4 = 210 and 120
    // x 12 / 8 = 180.
    EXPECT_EQ(rect_width(client), 210);
    EXPECT_EQ(rect_height(client), 180);
}

TEST_F(DialogsTest, ModelessDialogIsHiddenByEndDialogAndGoneWhenDestroyed) {
    // The shared description is const, so the flag is added to a copy.
    DialogDescription visible = DIALOG;
    visible.flags |= DIALOG_VISIBLE;
    WindowId d = create_dialog(owner, visible, test_dialog_proc, 0);
    EXPECT_TRUE(is_window_visible(d));
    end_dialog(d, 2);
    EXPECT_TRUE(is_window(d));
    EXPECT_FALSE(is_window_visible(d));
    destroy_window(owner);  // owned dialogs go with their owner
    EXPECT_FALSE(is_window(d));
    EXPECT_EQ(find_dialog(d), nullptr);
}

// With a native backend the modal dialog runs a loop that keeps other windows' timers and
// posted messages flowing until the dialog ends.
TEST_F(DialogsTest, ModalLoopDispatchesOtherWindowsMessages) {
    static int ticks = 0;
    // The lambdas below capture nothing, so the variables they share with the test are static;
    // ticks is set back to 0 for a repeated run in the same process.
    static WindowId dialog = 0;
    ticks = 0;
    shell_backend.dialog_created = [](WindowRecord& w) { dialog = w.id; };
    auto owner_proc = [](WindowId w, unsigned m, WParam wp, LParam lp) -> LResult {
        // The timer belongs to the owner, not the dialog, so its ticks arrive only if the modal
        // loop dispatches for other windows too. On the third tick it stops itself and posts OK to
        // the dialog, which ends the loop with 1.
        if (m == WM_TIMER && ++ticks == 3) {
            kill_timer(w, 1);
            post_message(dialog, WM_COMMAND, IDOK, 0);
        }
        return default_window_proc(w, m, wp, lp);
    };
    WindowId o = make_window(owner_proc);
    set_timer(o, 1, 500);
    EXPECT_EQ(dialog_box(o, DIALOG, test_dialog_proc, 0), 1);
    EXPECT_EQ(ticks, 3);
    // Three ticks of 500 ms on the virtual clock.
    EXPECT_EQ(shell_now_ms(), 1500u);
    EXPECT_TRUE(find_window(o)->enabled);  // the owner is enabled again
}

TEST_F(DialogsTest, QuitDuringAModalDialogEndsItAndReachesTheOuterLoop) {
    shell_backend.dialog_created = [](WindowRecord&) {};
    auto quitting = [](WindowId d, unsigned m, WParam wp, LParam lp) -> LResult {
        // The quit request is already waiting when the modal loop starts. The dialog must end with
        // 0, and the request must survive it, so that the get_message below returns 0 with exit
        // code 5.
        if (m == WM_INITDIALOG) post_quit_message(5);
        return test_dialog_proc(d, m, wp, lp);
    };
    EXPECT_EQ(dialog_box(owner, DIALOG, quitting, 0), 0);
    Message msg;
    EXPECT_EQ(get_message(msg), 0);
    EXPECT_EQ(msg.wparam, 5u);
}

TEST_F(DialogsTest, BatchModeNeverRunsTheModalLoop) {
    shell_backend.dialog_created = [](WindowRecord&) {};
    // With the hook set, the modal loop would run if batch mode did not prevent it, and nothing
    // here would ever end the dialog.
    batch_mode = 1;
    EXPECT_EQ(dialog_box(owner, DIALOG, test_dialog_proc, 0), 0);
    batch_mode = 0;
}

}  // namespace

namespace {

TEST_F(DialogsTest, PostedUserActionsRunWhenTheLoopReachesThem) {
    WindowId d = create_dialog(owner, DIALOG, test_dialog_proc, 0);
    // Storing the text sends no notification; it only has to be in place before the queued OK
    // click is dispatched, because that is when the procedure reads the field.
    store_user_text(d, 100, "3.5");
    post_user_action(d, 400, UserAction::spin, -1);
    post_user_action(d, 500, UserAction::select_tab, 1);
    // Queued last, since OK ends the dialog and the spin and tab actions must reach the procedure
    // first.
    post_user_action(d, 1, UserAction::click);
    EXPECT_EQ(seen.spins, 0);  // nothing happens before the loop
    Message m;
    while (peek_message(m, PEEK_REMOVE)) dispatch_message(m);
    EXPECT_EQ(seen.spins, -1);
    EXPECT_EQ(seen.tab, 1);
    EXPECT_DOUBLE_EQ(seen.value, 3.5);
    EXPECT_FALSE(is_window_visible(d));  // OK ended the modeless dialog: hidden
}

}  // namespace

namespace {

TEST_F(DialogsTest, LeavingAFieldNotifiesTheProcedureWithItsText) {
    WindowId d = create_dialog(owner, DIALOG, test_dialog_proc, 0);
    user_edit_text(d, 100, "10+2.5");
    EXPECT_EQ(seen.left_text, "");  // typing alone is no focus loss
    EXPECT_EQ(user_leave_field(d, 100), 1);
    EXPECT_EQ(seen.left_text, "10+2.5");
    // Only edit fields lose the focus this way; a disabled field cannot have it.
    EXPECT_EQ(user_leave_field(d, 200), 0);
    // Shows that the 1 returned above depends on the field being enabled; it is enabled again for
    // the posted form below.
    enable_dlg_item(d, 100, false);
    EXPECT_EQ(user_leave_field(d, 100), 0);
    enable_dlg_item(d, 100, true);
    // The backend's form: the text stored first, the action carried out by the loop.
    seen.left_text.clear();
    store_user_text(d, 100, "7*3");
    post_user_action(d, 100, UserAction::leave);
    EXPECT_EQ(seen.left_text, "");
    Message m;
    while (peek_message(m, PEEK_REMOVE)) dispatch_message(m);
    EXPECT_EQ(seen.left_text, "7*3");
}

}  // namespace
