// The tool panel's window: its layout, the strip's steps by "1-st", row clicks, the wheel
// and the held arrow buttons, picking the waiting tool, what a tool from the NC program
// leaves working, and command 32816 with the panel's own close.
#include "app/tool_panel.h"

#include "app_test_fixture.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/modal_state.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "resources/tool_panel_dialog.h"
#include "view/tool_panel_picture.h"
#include "view/tool_strip.h"
#include "workpiece/current_tool.h"

namespace {

using platform::WindowId;

// Drives the tool panel through the window messages a user would cause and reads the result from
// the shared tool table, the panel state and the virtual clock. The fixture builds a strip of 20
// slots with tools only in 3 and 7, creates the panel and keeps its layout, from which the tests
// take their click points. A step changes shown_tool_number and tool_to_change, while only a click
// on the middle slot changes the current tool. The last test goes through the main window's
// command instead, which creates and destroys a panel of its own.
TEST(ToolPanelLayout, RowsColumnsAndButtonsFromTheClientSize) {
    const ToolPanelLayout l = tool_panel_layout(330, 120);
    EXPECT_EQ(l.b, 30);
    EXPECT_EQ(l.d, 50);
    EXPECT_EQ(l.e, 70);
    // The six columns are evenly spaced: (296 - 141) / 5 = 31 pixels, one more than b, which puts
    // left[1] at 172.
    EXPECT_EQ(l.left[0], 141);
    EXPECT_EQ(l.left[5], 296);  // 330 - 30 - 4
    EXPECT_EQ(l.right[5], 325);
    EXPECT_EQ(l.picture, (platform::PixelRect{5, 5, 75, 115}));
    // Position 0 is the top row's right end, 4 its left end next to the middle slot.
    EXPECT_EQ(l.slot_rects[0], (platform::PixelRect{296, 5, 326, 50}));
    EXPECT_EQ(l.slot_rects[4].left, l.left[1]);
    EXPECT_EQ(l.slot_rects[5], (platform::PixelRect{141, 38, 171, 83}));  // 60 - 45 / 2, height 45
    EXPECT_EQ(l.slot_rects[6], (platform::PixelRect{l.left[1], 70, l.right[1] + 1, 115}));
    // The buttons lie in the gap between the rows, which end at 50 and start again at 70, and are
    // drawn in by 4 pixels on each side of their column: back in column 1, forward in column 2.
    EXPECT_EQ(l.back_button, (platform::PixelRect{l.left[1] + 4, 53, l.right[1] - 4, 68}));
    EXPECT_EQ(l.forward_button.left, l.left[2] + 4);
}

class ToolPanelTest : public ShellTest {
  protected:
    // The order matters: max_magazine is set before the tables are allocated, the shapes are
    // filled in once the tables exist, and the panel is created last so that it starts with tool 3
    // selected.
    void SetUp() override {
        ShellTest::SetUp();
        reset_tool_table();
        reset_current_tool();
        reset_tool_panel_state();
        reset_tool_panel_view();
        define_settings.max_magazine = 30;
        alloc_tool_tables();
        // The strip wraps at this number and not at the magazine size of 30, so one step back from
        // 1 gives 20.
        tool_table.highest_tool_number = 20;
        // The two tools differ in type, so current_tool.shape.type tells which one was really
        // picked. The ball's corner radius is half its diameter.
        for (int n : {3, 7}) {
            tool_table.tool_shapes[n].defined = 1;
            tool_table.tool_shapes[n].type = n == 3 ? TOOL_TYPE_BULL : TOOL_TYPE_BALL;
            tool_table.tool_shapes[n].diameter = 10.0f;
            tool_table.tool_shapes[n].corner_radius = n == 3 ? 2.0f : 5.0f;
            tool_table.tool_shapes[n].length = 20.0f;
        }
        tool_table.current_tool_number = 3;
        select_tool(3, 0, 0.0);
        panel_ = create_tool_panel(0);
        ASSERT_NE(panel_, 0u);
        layout_ = tool_panel_state.layout;
    }
    // Undoes the setup backwards: the window goes while the tool tables still exist, and the base
    // fixture comes last.
    void TearDown() override {
        platform::destroy_window(panel_);
        free_tool_tables();
        ShellTest::TearDown();
    }
    void press(int x, int y) {
        platform::send_message(panel_, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                               platform::make_lparam(x, y));
    }
    void press_in(const platform::PixelRect& r) {
        press((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The amount travels as 16 bits in the high word, so a negative one is cut to its low half:
    // -120 becomes 0xFF88, which reads as -120 again when taken as signed.
    void wheel(int amount) {
        platform::send_message(panel_, platform::WM_MOUSEWHEEL,
                               platform::make_wparam(0, static_cast<unsigned>(amount & 0xFFFF)), 0);
    }
    void command(int id) {
        platform::send_message(panel_, platform::WM_COMMAND,
                               platform::make_wparam(id, platform::BN_CLICKED), 0);
    }
    // Moves the virtual clock in 10 ms steps, handing out the timer messages that fall due.
    void run_for(unsigned ms) {
        // The queue is emptied after each 10 ms step, so a repeating timer is served as it falls
        // due and not just once at the end. A time that is no multiple of 10 is rounded up.
        for (unsigned t = 0; t < ms; t += 10) {
            platform::advance_virtual_clock(10);
            platform::Message m;
            while (platform::peek_message(m, platform::PEEK_REMOVE)) platform::dispatch_message(m);
        }
    }
    int shown() const { return tool_table.shown_tool_number; }
    WindowId panel_ = 0;
    ToolPanelLayout layout_;
};

// The elapsed virtual time counts the steps, which shows the direction taken: from 12 it is 9
// steps forward against 11 back, from 10 it is 9 back against 11 forward.
TEST_F(ToolPanelTest, FirstTurnsToSlotOneTheShorterWay) {
    struct Case {
        int from;
        std::uint32_t steps;
    } cases[] = {{12, 9}, {10, 9}, {2, 1}};  // 12: forward to 20 and 1; 10 and 2: back
    for (const Case& c : cases) {
        tool_table.shown_tool_number = c.from;
        const std::uint32_t start = platform::shell_now_ms();
        command(TOOL_PANEL_FIRST_BUTTON);
        EXPECT_EQ(shown(), 1) << c.from;
        EXPECT_EQ(nc_modal_state.tool_to_change, 1);
        EXPECT_EQ(platform::shell_now_ms() - start, c.steps * FIRST_STEP_PAUSE_MS) << c.from;
    }
    // The loop left a 1 here; clearing it makes a needless request for tool 1 visible.
    nc_modal_state.tool_to_change = 0;
    command(TOOL_PANEL_FIRST_BUTTON);  // already at 1: nothing
    EXPECT_EQ(nc_modal_state.tool_to_change, 0);
}

// A click on a row slot makes as many single steps as the slot is away from the middle, with a
// pause for each, so the clock shows 3 pauses for the first click.
TEST_F(ToolPanelTest, RowClicksWalkTheClickedToolIntoTheMiddle) {
    tool_table.shown_tool_number = 10;
    // The third top-row slot (column 3) shows 10 + 2 - 5 = 7; three steps back bring it in.
    const std::uint32_t start = platform::shell_now_ms();
    press_in(layout_.slot_rects[2]);
    EXPECT_EQ(shown(), 7);
    EXPECT_EQ(nc_modal_state.tool_to_change, 7);
    EXPECT_EQ(platform::shell_now_ms() - start, 3 * ROW_STEP_PAUSE_MS);
    press_in(layout_.slot_rects[STRIP_MIDDLE_SLOT + 2]);  // bottom row column 2: two forward
    EXPECT_EQ(shown(), 9);
    tool_table.shown_tool_number = 1;
    press_in(layout_.slot_rects[4]);  // one back from 1 wraps to the highest slot
    EXPECT_EQ(shown(), 20);
}

TEST_F(ToolPanelTest, WheelStepsByNotchesAndWraps) {
    tool_table.shown_tool_number = 10;
    wheel(360);
    EXPECT_EQ(shown(), 13);
    wheel(120);
    EXPECT_EQ(shown(), 14);
    wheel(-120);
    EXPECT_EQ(shown(), 13);
    wheel(60);  // less than a notch still steps
    EXPECT_EQ(shown(), 14);
    // A turn past the end lands on the first slot and drops the rest: 19 + 3 passes 20 and gives
    // 1, not 2. Backwards, 1 - 2 gives 20, not 19.
    tool_table.shown_tool_number = 19;
    wheel(360);
    EXPECT_EQ(shown(), 1);
    wheel(-240);
    EXPECT_EQ(shown(), 20);
    EXPECT_EQ(nc_modal_state.tool_to_change, 20);
}

TEST_F(ToolPanelTest, HeldArrowStepsAtOnceThenRepeatsUntilTheCursorLeaves) {
    tool_table.shown_tool_number = 5;
    press_in(layout_.forward_button);
    EXPECT_EQ(shown(), 6);  // the first step at the press
    EXPECT_TRUE(platform::timer_armed(panel_, TOOL_PANEL_REPEAT_TIMER));
    run_for(50);
    EXPECT_EQ(shown(), 6);  // nothing before the repeat starts
    run_for(500);
    // At 50 ms a step, 500 ms hold 10 steps at most; the lower bound leaves room for the delay
    // before the repeat starts.
    const int repeated = shown() - 6;
    EXPECT_GE(repeated, 8);  // about every 50 ms
    EXPECT_LE(repeated, 10);
    // Sliding off the button stops it.
    platform::send_message(panel_, platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
                           platform::make_lparam(2, 2));
    // The point (2, 2) lies outside the picture, the slots and the buttons, so the cursor has left
    // the arrow although the mouse button is still down.
    EXPECT_FALSE(platform::timer_armed(panel_, TOOL_PANEL_REPEAT_TIMER));
    const int stopped = shown();
    run_for(200);
    EXPECT_EQ(shown(), stopped);
    EXPECT_EQ(tool_panel_state.repeat_direction, 0);
    // "<<" steps back; the release ends it.
    press_in(layout_.back_button);
    // No wrap can disturb this: the strip stands between 14 and 16 here, well below 20.
    EXPECT_EQ(shown(), stopped - 1);
    platform::send_message(panel_, platform::WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(platform::timer_armed(panel_, TOOL_PANEL_REPEAT_TIMER));
}

// A click on the middle slot is ignored when it shows the current tool or an undefined one. A
// valid pick must change both the current number and the shape copied from the table, so both are
// checked.
TEST_F(ToolPanelTest, MiddleSlotPicksOnlyADefinedOtherTool) {
    tool_table.shown_tool_number = 3;  // already the current tool
    press_in(layout_.slot_rects[STRIP_MIDDLE_SLOT]);
    EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_BULL);
    tool_table.shown_tool_number = 5;  // an empty slot
    press_in(layout_.slot_rects[STRIP_MIDDLE_SLOT]);
    EXPECT_EQ(tool_table.current_tool_number, 3);
    tool_table.shown_tool_number = 7;
    press_in(layout_.slot_rects[STRIP_MIDDLE_SLOT]);
    EXPECT_EQ(tool_table.current_tool_number, 7);
    EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_BALL);
    // The picture cycles its mode 0 -> 1 -> 2 -> 0.
    for (int expected : {1, 2, 0}) {
        press_in(layout_.picture);
        EXPECT_EQ(tool_panel_view.picture_mode, expected);
    }
}

TEST_F(ToolPanelTest, ToolFromTheNcProgramIgnoresClicksWheelAndFirst) {
    plugin_tool_state.plugin_tool_active = 1;
    tool_table.shown_tool_number = 10;
    press_in(layout_.slot_rects[0]);
    press_in(layout_.forward_button);
    wheel(120);
    command(TOOL_PANEL_FIRST_BUTTON);
    press_in(layout_.picture);
    EXPECT_EQ(shown(), 10);
    EXPECT_EQ(tool_panel_view.picture_mode, PICTURE_WHOLE_HOLDER);
    // An armed timer would move the strip later, even though the press itself changed nothing.
    EXPECT_FALSE(platform::timer_armed(panel_, TOOL_PANEL_REPEAT_TIMER));
}

// The panel's visibility is held in three places that must agree: the window id in
// main_window_state, the saved view_t switch and the menu's check mark. The command and the
// panel's own WM_CLOSE are separate ways to hide it, and both must clear them.
TEST_F(ToolPanelTest, CommandShowsAndHidesThePanelAndItsCloseClearsTheSwitch) {
    const WindowId main = make_main_window();
    ASSERT_NE(main, 0u);
    EXPECT_EQ(main_window_state.tool_panel, 0u);
    platform::send_message(main, platform::WM_COMMAND, CMD_TOOL_PANEL, 0);
    const WindowId panel = main_window_state.tool_panel;
    ASSERT_TRUE(platform::is_window(panel));
    EXPECT_TRUE(platform::is_window_visible(panel));
    EXPECT_EQ(settings.save.view_t, 1);
    EXPECT_EQ(platform::menu_item_checked(main_window_state.main_menu, CMD_TOOL_PANEL,
                                          platform::MenuBy::command),
              1);
    EXPECT_GT(main_window_state.tool_panel_width, 0);
    platform::send_message(main, platform::WM_COMMAND, CMD_TOOL_PANEL, 0);
    EXPECT_FALSE(platform::is_window(panel));
    EXPECT_EQ(settings.save.view_t, 0);
    platform::send_message(main, platform::WM_COMMAND, CMD_TOOL_PANEL, 0);
    // Copied before the close, because closing sets the field to 0 and the old id is still needed
    // for the check.
    const WindowId again = main_window_state.tool_panel;
    platform::send_message(again, platform::WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform::is_window(again));
    EXPECT_EQ(main_window_state.tool_panel, 0u);
    EXPECT_EQ(settings.save.view_t, 0);
    EXPECT_EQ(platform::menu_item_checked(main_window_state.main_menu, CMD_TOOL_PANEL,
                                          platform::MenuBy::command),
              0);
}

}  // namespace
