// The command bar and the position box: the bar's captions (Japanese or from the message
// file), the key each button sends with the pick suppressed for all but C and B, Enter
// giving the focus back; the position box's verdict on the work offset and its end.
#include "app/command_bar.h"

#include <vector>

#include "app/command_bar_captions.h"
#include "app/position_box.h"
#include "app_test_fixture.h"
#include "platform/shell/dialogs.h"
#include "resources/command_bar_dialog.h"
#include "resources/position_box_dialog.h"
#include "view/view_state.h"
#include "workpiece/machine_position.h"

namespace {

using platform::WindowId;

// A stand-in main window that records the keys it gets and whether the pick was
// suppressed when each came.
struct KeySeen {
    unsigned key;
    int suppressed;
};
// Filled by recording_main and read by the button test. It outlives a single test, so SetUp
// empties it.
std::vector<KeySeen> keys_seen;

// Keeps key presses for itself and hands the other messages to the default procedure, so the
// window otherwise behaves as a plain one.
platform::LResult recording_main(WindowId w, unsigned m, platform::WParam wp, platform::LParam lp) {
    if (m == platform::WM_KEYDOWN) {
        keys_seen.push_back({static_cast<unsigned>(wp), view_state.suppress_next_pick});
        // Cleared once recorded, so that an entry shows what its own button set. Otherwise the 1
        // left by P would still be there when C arrives, and the check for 0 would fail.
        view_state.suppress_next_pick = 0;
        return 0;
    }
    return platform::default_window_proc(w, m, wp, lp);
}

class CompanionTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        keys_seen.clear();
        // The position box test writes work offsets into this global, so a test must not start
        // with those of an earlier one.
        machine_position = MachinePosition{};
        platform::WindowCreate c;
        c.proc = recording_main;
        main_ = platform::create_window(c);
        main_window_state.main_window = main_;
    }
    WindowId main_ = 0;
};

TEST_F(CompanionTest, ButtonsSendTheirKeysWithThePickSuppressedButForUndoAndSave) {
    const WindowId bar = create_command_bar(main_);
    ASSERT_NE(bar, 0u);
    EXPECT_EQ(platform::get_window_text(bar), "メニュー");
    EXPECT_EQ(platform::get_dlg_item_text(bar, 165), "初期(&R)");
    EXPECT_EQ(platform::get_dlg_item_text(bar, 220), "保存(&B)");
    // The order matters: ids are paired by position with expected_keys, so 165 must give R and 220
    // must give B.
    const int ids[] = {165, 223, 175, 224, 185, 221, 220};
    for (int id : ids) platform::user_click(bar, id);
    const std::vector<unsigned> expected_keys = {'R', 'Z', '1', '0', 'P', 'C', 'B'};
    // Stops the test on a mismatch, because the loop below indexes expected_keys by the size of
    // keys_seen.
    ASSERT_EQ(keys_seen.size(), expected_keys.size());
    for (std::size_t i = 0; i < keys_seen.size(); ++i) {
        EXPECT_EQ(keys_seen[i].key, expected_keys[i]);
        const bool undo_or_save = expected_keys[i] == 'C' || expected_keys[i] == 'B';
        EXPECT_EQ(keys_seen[i].suppressed, undo_or_save ? 0 : 1) << char(expected_keys[i]);
    }
    // The bar gets the focus first, so the check cannot pass merely because the main window had it
    // all along.
    platform::set_focus(bar);
    platform::send_message(bar, platform::WM_COMMAND, platform::IDOK, 0);
    EXPECT_EQ(platform::get_focus(), main_);
}

TEST_F(CompanionTest, CaptionsFromTheMessageFileKeepTheirSuffixes) {
    command_bar_captions.title = "Menu";
    // Only the text is replaced; the key suffix is added to it, so ABCD becomes ABCD(&R). Button
    // 184 gets no text here and keeps its Japanese caption.
    command_bar_captions.texts[0] = "ABCD";
    command_bar_captions.texts[19] = "Save";
    const WindowId bar = create_command_bar(main_);
    EXPECT_EQ(platform::get_window_text(bar), "Menu");
    EXPECT_EQ(platform::get_dlg_item_text(bar, 165), "ABCD(&R)");
    EXPECT_EQ(platform::get_dlg_item_text(bar, 220), "Save(&B)");
    EXPECT_EQ(platform::get_dlg_item_text(bar, 184), "最大(&F)");
}

TEST_F(CompanionTest, PositionBoxTellsWhetherTheOriginsMeet) {
    // An offset of 0.001 on Z alone already counts as different. The third row moves X only, so
    // its Z text stays at zero while the verdict changes.
    struct Case {
        double offset[3];
        int english;
        const char* verdict;
        const char* z_text;
    } cases[] = {
        {{0.0, 0.0, 0.0}, 0, "機械座標系と同一です。", "    0.000"},
        {{0.0, 0.0, 0.001}, 1, "different from Machine One.", "    0.001"},
        {{-120.5, 0.0, 0.0}, 0, "下記のようにズレがあります", "    0.000"},
        {{0.0, 0.0, 0.0}, 1, "same as Machine Basis Point.", "    0.000"},
    };
    for (const Case& c : cases) {
        english_ui = c.english;
        for (int i = 0; i < 3; ++i) machine_position.work_offset[i] = c.offset[i];
        const WindowId box = open_position_box(main_, platform::Point{300, 200});
        ASSERT_NE(box, 0u);
        EXPECT_EQ(platform::get_dlg_item_text(box, POSITION_BOX_VERDICT), c.verdict);
        EXPECT_EQ(platform::get_dlg_item_text(box, POSITION_BOX_Z_VALUE), c.z_text);
        EXPECT_EQ(platform::get_window_rect(box).left, 300);
        EXPECT_TRUE(platform::find_window(box)->topmost);
    }
    // The last case of the loop has a zero offset, which is why X reads zero here and not -120.5.
    EXPECT_EQ(platform::get_dlg_item_text(main_window_state.position_box, POSITION_BOX_X_VALUE),
              "    0.000");
    // A press on the box ends it; so does a command.
    const WindowId box = main_window_state.position_box;
    // The id was copied beforehand because ending the box also sets main_window_state.position_box
    // to 0.
    platform::send_message(box, platform::WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(platform::is_window(box));
    EXPECT_EQ(main_window_state.position_box, 0u);
    const WindowId second = open_position_box(main_, platform::Point{0, 0});
    platform::send_message(second, platform::WM_COMMAND, 1, 0);
    EXPECT_FALSE(platform::is_window(second));
}

}  // namespace
