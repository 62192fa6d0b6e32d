// Keys and mouse of the main window driven with scripted messages on the headless backend:
// view presets and tilt steps, the flick that arms the spin, the zoom box, the wheel
// steps, the stop key on a paused run, and the keys and mouse refused inside long work.
#include <cmath>

#include "app/main_timers.h"
#include "app/view_keys.h"
#include "app/view_mouse.h"
#include "app_test_fixture.h"
#include "platform/shell/keys.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "view/origin_marks.h"
#include "view/paint_view.h"
#include "view/view_navigation.h"
#include "view/view_state.h"
#include "workpiece/machine_position.h"

namespace {

// Sends scripted key and mouse messages to a main window with a loaded, uncut block and checks how
// the view state, the run state and the posted commands change. The messages act on global state
// such as view_state and main_window_state, so each test sets the values it starts from. Small
// calculations, such as tilt_after_key, wheel_steps and zoom_box_factor, are also called directly
// for their limits. Effects that depend on time are read from armed timers and a virtual clock,
// not from waiting.
int paints = 0;
// Installed as the draw_overlays hook, so the counter rises with each repaint of the view and
// shows whether a key redrew it.
void count_paint() {
    ++paints;
}

class ViewInteractionTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The drag state is global, so a drag left over from an earlier test would otherwise count
        // as the start of this one.
        reset_view_drag();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{50.0, 50.0, 10.0};
        send_block_load(window_);
        ASSERT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    }
    // The release is sent as well, so no key stays held for the next press. A test that needs a
    // held key sends WM_KEYDOWN itself.
    void key(int vk) {
        platform::send_message(window_, platform::WM_KEYDOWN, static_cast<unsigned>(vk), 0);
        platform::send_message(window_, platform::WM_KEYUP, static_cast<unsigned>(vk), 0);
    }
    void mouse(unsigned message, int x, int y, unsigned keys = 0) {
        platform::send_message(
            window_, message, keys,
            platform::make_lparam(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    }
    platform::WindowId window_ = 0;
};

// Between the two ends the tilt runs 0, 5, 15 and so on up to 85, 90: the step at either end is 5
// degrees, the others are 10. U lowers the tilt and D raises it, which tilt_after_key takes as 0
// and 1.
TEST_F(ViewInteractionTest, TiltKeysStepByTenAndSkipTheEdgeStep) {
    view_state.tilt = 90.0f;
    key('U');
    EXPECT_EQ(view_state.tilt, 85.0f);
    key('U');
    EXPECT_EQ(view_state.tilt, 75.0f);
    view_state.tilt = 0.0f;
    key('D');
    EXPECT_EQ(view_state.tilt, 5.0f);
    key('D');
    EXPECT_EQ(view_state.tilt, 15.0f);
    EXPECT_EQ(tilt_after_key(5.0f, 0), 0.0f);
    EXPECT_EQ(tilt_after_key(85.0f, 1), 90.0f);
}

TEST_F(ViewInteractionTest, AzimuthKeysWrapAndPresetsRedrawOnlyOnAChange) {
    // Keys 5 and 6 turn by 15 degrees, so 10 - 15 wraps to 355 and comes back to 10. Key 7 adds
    // half a turn.
    view_state.azimuth = 10.0f;
    key('5');
    EXPECT_EQ(view_state.azimuth, 355.0f);
    key('6');
    EXPECT_EQ(view_state.azimuth, 10.0f);
    key('7');
    EXPECT_EQ(view_state.azimuth, 190.0f);
    key('8');
    EXPECT_EQ(view_state.azimuth, 0.0f);
    EXPECT_EQ(view_state.tilt, 90.0f);
    key('9');
    EXPECT_EQ(view_state.azimuth, 270.0f);
    key('0');
    EXPECT_EQ(view_state.tilt, 0.0f);

    // Hooked in only now, so the keys above are not counted.
    view_paint_hooks.draw_overlays = count_paint;
    // 225 is already the azimuth of key 1, so that press has nothing to redraw; key 2 turns to 135
    // and paints once.
    view_state.azimuth = 225.0f;
    paints = 0;
    key('1');
    EXPECT_EQ(paints, 0);
    key(platform::VK_NUMPAD0 + 2);  // the numeric pad's 2
    EXPECT_EQ(view_state.azimuth, 135.0f);
    EXPECT_EQ(paints, 1);
    view_state.azimuth = 225.0f;
    paints = 0;
    // Only the key-down is sent, so Ctrl still counts as held when 1 arrives. With it the view is
    // redrawn even though the azimuth already fits.
    platform::send_message(window_, platform::WM_KEYDOWN, platform::VK_CONTROL, 0);
    platform::send_message(window_, platform::WM_KEYDOWN, '1', 0);
    EXPECT_EQ(paints, 1);
}

TEST_F(ViewInteractionTest, ZoomKeysUseTheRatioAndRefuseABrokenScale) {
    view_state.scale = 2.0;
    key('W');
    EXPECT_DOUBLE_EQ(view_state.scale, 10.0);
    key('S');
    EXPECT_DOUBLE_EQ(view_state.scale, 2.0);
    // W multiplies the scale by this ratio. 2 x 1e308 is more than a double can hold and would
    // give infinity, which no later S could divide back, so the step has to be refused.
    define_settings.expand_rate = 1e308;  // only reachable by a broken value in memory
    key('W');
    key('W');
    EXPECT_TRUE(std::isfinite(view_state.scale));
    EXPECT_GT(view_state.scale, 0.0);
}

// The time counts from the last move to the release: 74 ms still spins the view, 75 ms does not.
TEST_F(ViewInteractionTest, FlickReleasedWithin74MsSpinsTheView) {
    for (std::uint32_t wait : {74u, 75u}) {
        SCOPED_TRACE(wait);
        // Stops the spin left by the first round, otherwise the timer would still be armed when
        // the second round checks it.
        end_timer_cursor(window_, TIMER_SPIN);
        platform::advance_virtual_clock(1000);
        mouse(platform::WM_LBUTTONDOWN, 400, 300, platform::MK_LBUTTON);
        ASSERT_EQ(main_window_state.drag_view, 1);
        const float before = view_state.azimuth;
        mouse(platform::WM_MOUSEMOVE, 440, 300, platform::MK_LBUTTON);
        EXPECT_NE(view_state.azimuth, before);
        platform::advance_virtual_clock(wait);
        mouse(platform::WM_LBUTTONUP, 440, 300);
        EXPECT_EQ(main_window_state.drag_view, 0);
        EXPECT_EQ(platform::timer_armed(window_, TIMER_SPIN), wait <= 74 ? 1 : 0);
    }
}

TEST_F(ViewInteractionTest, HorizontalDragTurnsByWholeStepsOfTheViewHalfWidth) {
    // truncate(|dx| x 72 / cx + 0.5) steps of 2.5 degrees, cx the view centre's x.
    const int cx = static_cast<int>(view_state.screen_centre[0]);
    view_state.azimuth = 100.0f;
    // drag_view is called without a button press, so the point it measures from is set by hand.
    view_drag.last_cursor = platform::PixelPoint{300, 300};
    ASSERT_EQ(drag_view(VIEW_DRAG_ROTATE, platform::PixelPoint{300 + cx / 72 * 3, 300}, 5), 1);
    // With cx = 400, for example, the drag is 400 / 72 * 3 = 15 pixels in whole numbers, and 15 x
    // 72 / 400 + 0.5 = 3.2 gives 3 steps, or 7.5 degrees.
    const int n = static_cast<int>((cx / 72 * 3) * 72.0 / cx + 0.5);
    EXPECT_FLOAT_EQ(view_state.azimuth, 100.0f + 2.5f * n);
    // One pixel further is less than half a step and does nothing. This also shows that the first
    // drag moved last_cursor along, since the whole distance from 300 would have turned the view
    // again.
    EXPECT_EQ(drag_view(VIEW_DRAG_ROTATE, platform::PixelPoint{301 + cx / 72 * 3, 301}, 6), 0);
}

TEST_F(ViewInteractionTest, ZoomBoxBelowFivePixelsChangesNothing) {
    const double scale = view_state.scale;
    key('Z');
    ASSERT_EQ(main_window_state.zoom_box_active, 1);
    mouse(platform::WM_LBUTTONDOWN, 300, 200, platform::MK_LBUTTON);
    // The box is 100 wide but only 4 high; one side under the limit is enough to drop it.
    mouse(platform::WM_MOUSEMOVE, 400, 204, platform::MK_LBUTTON);
    mouse(platform::WM_LBUTTONUP, 400, 204);
    EXPECT_EQ(view_state.scale, scale);
    // The smaller ratio wins, so the whole box fits the view: 800 / 100 = 8 against 600 / 50 = 12,
    // and below 800 / 50 = 16 against 600 / 100 = 6.
    EXPECT_DOUBLE_EQ(zoom_box_factor(100, 50, 800, 600), 8.0);
    EXPECT_DOUBLE_EQ(zoom_box_factor(50, 100, 800, 600), 6.0);
}

TEST_F(ViewInteractionTest, ZoomBoxScalesByTheSmallerRatio) {
    const double scale = view_state.scale;
    key('Z');
    mouse(platform::WM_LBUTTONDOWN, 300, 200, platform::MK_LBUTTON);
    mouse(platform::WM_MOUSEMOVE, 400, 250, platform::MK_LBUTTON);
    mouse(platform::WM_LBUTTONUP, 400, 250);
    EXPECT_DOUBLE_EQ(view_state.scale, scale * zoom_box_factor(100, 50, view_bitmap.view_width,
                                                               view_bitmap.view_height));
    // The mode ends with the box, so the next drag needs another Z to zoom.
    EXPECT_EQ(main_window_state.zoom_box_active, 0);
}

TEST_F(ViewInteractionTest, WheelStepsAndTheirZoom) {
    // A notch is 120. Less than one still counts as a full step in its direction, and a second
    // argument of 1 reverses the sign.
    EXPECT_EQ(wheel_steps(240, 0), 2);
    EXPECT_EQ(wheel_steps(60, 0), 1);
    EXPECT_EQ(wheel_steps(-30, 0), -1);
    EXPECT_EQ(wheel_steps(-360, 0), -3);
    EXPECT_EQ(wheel_steps(240, 1), -2);
    view_state.scale = 1.0;
    platform::send_message(window_, platform::WM_MOUSEWHEEL, platform::make_wparam(0, 240), 0);
    EXPECT_DOUBLE_EQ(view_state.scale, 1.1 * 1.1);
    EXPECT_EQ(platform::timer_armed(window_, TIMER_WHEEL_REDRAW), 1);
    // The switch reverses the wheel: 60 is one step, now downwards, so 1.21 / 1.1 gives 1.1,
    // compared with a tolerance because of rounding.
    settings.mouse.wheel_zoom = 1;
    platform::send_message(window_, platform::WM_MOUSEWHEEL, platform::make_wparam(0, 60), 0);
    EXPECT_NEAR(view_state.scale, 1.1, 1e-12);
}

TEST_F(ViewInteractionTest, StopKeyEndsAPausedRunWithTheExitCode) {
    run_state.run_mode = RUN_MODE_RESULT;
    run_state.paused = 1;
    // With this set, the stop leaves -1 as the exit code, which a calling shell sees as 255.
    batch_request.exit_code_mode = 1;
    key(platform::VK_ESCAPE);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(run_state.paused, 0);
    EXPECT_EQ(main_window_state.exit_code, -1);
}

TEST_F(ViewInteractionTest, KeysAndMouseInsideLongWorkLeaveTheViewAndWorkpieceAlone) {
    const float azimuth = view_state.azimuth;
    const double scale = view_state.scale;
    // Set by hand to stand for a handler running inside the message pump, where a change to the
    // view or the workpiece would disturb the work in progress.
    pump_state.dispatch_depth = 1;  // a message the pump handed out
    for (int vk : {'5', 'W', 'C', 'B', 'R', 'Z'}) key(vk);
    mouse(platform::WM_LBUTTONDOWN, 400, 300, platform::MK_LBUTTON);
    mouse(platform::WM_MOUSEMOVE, 460, 300, platform::MK_LBUTTON);
    platform::send_message(window_, platform::WM_MOUSEWHEEL, platform::make_wparam(0, 240), 0);
    EXPECT_EQ(view_state.azimuth, azimuth);
    EXPECT_EQ(view_state.scale, scale);
    EXPECT_EQ(main_window_state.zoom_box_active, 0);
    EXPECT_EQ(main_window_state.drag_view, 0);
    const int tool_display = define_settings.tool_display;
    key('T');  // the display switch only
    EXPECT_EQ(define_settings.tool_display, 1 - tool_display);
    // The depth is global; left at 1, it would make the window refuse later input too.
    pump_state.dispatch_depth = 0;
}

TEST_F(ViewInteractionTest, StatusButtonsToggleStopModesAndJogTheControlPoint) {
    // Fixes the pane for an 800 x 600 window, because the clicks below use fixed pixel positions.
    fill_pane_layout(800, 600);
    // Searches from the newest message back, so an older command in the queue cannot be mistaken
    // for the last click's. It returns 0 when no command was posted.
    auto last_posted_command = [] {
        for (auto m = platform::message_state.queue.rbegin();
             m != platform::message_state.queue.rend(); ++m) {
            if (m->message == platform::WM_COMMAND)
                return static_cast<int>(platform::lo_word(m->wparam));
        }
        return 0;
    };
    // The button only posts its command and nothing dispatches it here, so stop_mode is set by
    // hand before each click. The same button asks for non-stop from mode 1 and for the M00 stop
    // from mode 0.
    run_stop_options.stop_mode = 1;
    mouse(platform::WM_LBUTTONDOWN, 10, 140, platform::MK_LBUTTON);  // non-stop
    mouse(platform::WM_LBUTTONUP, 10, 140);
    EXPECT_EQ(last_posted_command(), CMD_STOP_NONE);
    run_stop_options.stop_mode = 0;
    mouse(platform::WM_LBUTTONDOWN, 10, 140, platform::MK_LBUTTON);
    mouse(platform::WM_LBUTTONUP, 10, 140);
    EXPECT_EQ(last_posted_command(), CMD_STOP_M00);
    // X+ at (5..20, 37..52): one least increment of UNIT 1000.
    machine_position.program_position[0] = 12.5;
    // The press jogs at once, 12.5 + 1 / 1000 = 12.501, and arms the repeat for as long as the
    // button is held.
    mouse(platform::WM_LBUTTONDOWN, 10, 40, platform::MK_LBUTTON);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 12.501);
    EXPECT_EQ(platform::timer_armed(window_, TIMER_BUTTON_REPEAT), 1);
    mouse(platform::WM_LBUTTONUP, 10, 40);
    EXPECT_EQ(platform::timer_armed(window_, TIMER_BUTTON_REPEAT), 0);
    mouse(platform::WM_LBUTTONDOWN, 100, 340, platform::MK_LBUTTON);  // the pitch button
    EXPECT_EQ(last_posted_command(), CMD_PITCH);
}

}  // namespace

// A right click within 20 px (the sum of the x and y distances) of the control point's
// cross opens the position box there; one further away opens the mouse-tool menu instead.
TEST_F(ViewInteractionTest, RightClickNearTheControlPointOpensThePositionBox) {
    // Works out where the control point's cross lies on the screen, from which the clicks are
    // measured.
    compute_origin_marks();
    const platform::PixelPoint p = origin_marks.tool_point;
    // 12 + 8 = 20 is the largest distance that still counts as near.
    mouse(platform::WM_RBUTTONDOWN, p.x + 12, p.y + 8, platform::MK_RBUTTON);
    EXPECT_NE(main_window_state.position_box, 0u);
    EXPECT_FALSE(platform::recorded_call_starts_with("popup_menu"));
    mouse(platform::WM_RBUTTONUP, p.x + 12, p.y + 8);
    // Clears the recorded calls, so the menu found below can only come from the second click.
    platform::headless_state.calls.clear();
    mouse(platform::WM_RBUTTONDOWN, p.x + 12, p.y + 9, platform::MK_RBUTTON);  // 21 px away
    // The box opened by the first click must be gone by now, not left beside the menu.
    EXPECT_EQ(main_window_state.position_box, 0u);
    EXPECT_TRUE(platform::recorded_call_starts_with("popup_menu"));
}
