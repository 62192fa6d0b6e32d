// The main window's timers: spin steps, the +/- button repeat, the run watch resuming a
// run when its wait file is deleted or its partner lets it go, the deferred redraws and
// the one-shot batch start.
#include "app/main_timers.h"

#include <cmath>
#include <fstream>

#include "app_test_fixture.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"
#include "view/view_state.h"
#include "workpiece/machine_position.h"

namespace {

class MainTimersTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        // Whatever window creation queued is dropped, because the tests compare the complete list
        // of queued commands.
        platform::message_state.queue.clear();
    }
    // The command ids queued for the main window, oldest first.
    std::vector<int> queued_commands() {
        std::vector<int> ids;
        for (const platform::Message& m : platform::message_state.queue) {
            // The queue is only read, not emptied or dispatched: a resumed run shows up as a
            // waiting command and repeated calls return it again.
            if (m.message == platform::WM_COMMAND)
                ids.push_back(static_cast<int>(platform::lo_word(m.wparam)));
        }
        return ids;
    }
    platform::WindowId window_ = 0;
};

TEST_F(MainTimersTest, AzimuthWrapsAndTiltBounces) {
    // One step is 2.5 degrees: 358.75 + 2.5 = 361.25 wraps to 1.25, exactly 360 becomes 0, and 1 -
    // 2.5 = -1.5 becomes 358.5.
    EXPECT_DOUBLE_EQ(spin_wrapped_angle(358.75, 1), 1.25);
    EXPECT_DOUBLE_EQ(spin_wrapped_angle(357.5, 1), 0.0);
    EXPECT_DOUBLE_EQ(spin_wrapped_angle(1.0, -1), 358.5);
    // The direction is passed by reference and turned round at a limit. 88.75 + 2.5 = 91.25 is
    // held at 90 and the direction becomes -1, so the next call goes down to 87.5; 1 - 2.5 is held
    // at 0 and turns it back to 1.
    int direction = 1;
    EXPECT_DOUBLE_EQ(spin_bounced_angle(88.75, direction, 0.0, 90.0), 90.0);
    EXPECT_EQ(direction, -1);
    EXPECT_DOUBLE_EQ(spin_bounced_angle(90.0, direction, 0.0, 90.0), 87.5);
    EXPECT_EQ(direction, -1);
    EXPECT_DOUBLE_EQ(spin_bounced_angle(1.0, direction, 0.0, 90.0), 0.0);
    EXPECT_EQ(direction, 1);
    direction = -1;
    EXPECT_DOUBLE_EQ(spin_bounced_angle(-88.0, direction, -90.0, 90.0), -90.0);
    EXPECT_EQ(direction, 1);
}

TEST_F(MainTimersTest, ViewSpinTurnsTheViewItShows) {
    view_state.azimuth = 358.75f;
    main_window_state.spin_mode = 1;
    main_window_state.spin_direction = 1;
    redraw_flags.zoomed_out = 1;
    on_main_timer(window_, TIMER_SPIN);
    EXPECT_FLOAT_EQ(view_state.azimuth, 1.25f);
    EXPECT_NEAR(view_state.cos_az, std::cos(1.25 * M_PI / 180.0), 1e-12);  // set up again
    EXPECT_EQ(redraw_flags.zoomed_out, 0);
    EXPECT_EQ(redraw_flags.stale, 0);  // repainted at once
    // Mode 2 spins the tilt with the direction still at 1 from the azimuth step: 89 + 2.5 is held
    // at 90 and the stored direction flips.
    view_state.tilt = 89.0f;
    main_window_state.spin_mode = 2;
    on_main_timer(window_, TIMER_SPIN);
    EXPECT_FLOAT_EQ(view_state.tilt, 90.0f);
    EXPECT_EQ(main_window_state.spin_direction, -1);
}

TEST_F(MainTimersTest, ButtonRepeatAcceleratesAndStopsOffTheButton) {
    // The button rectangles come from the layout, so it must be filled before a point inside X+
    // can be worked out.
    fill_pane_layout(800, 600);
    const PaneRect& x_plus = pane_layout.plus_buttons[0];
    platform::Point inside{(x_plus.left + x_plus.right) / 2, (x_plus.top + x_plus.bottom) / 2};
    ASSERT_EQ(position_button_at(inside), 2);
    // The pane rectangles are in client coordinates while the cursor is kept in screen
    // coordinates, hence the conversion.
    platform::window_state.cursor = platform::client_to_screen(window_, inside);
    main_window_state.pressed_button = 2;
    main_window_state.repeat_step = 1.0;
    machine_position.program_position[0] = 10.0;
    on_main_timer(window_, TIMER_BUTTON_REPEAT);
    // The step counts thousandths: this tick moves X by 0.001 and leaves the step at 1.5. From
    // 999.5 the next tick reaches the limit of 1000 and moves X by a full 1.0, from 10.001 to
    // 11.001.
    EXPECT_DOUBLE_EQ(main_window_state.repeat_step, 1.5);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 10.001);
    EXPECT_TRUE(platform::timer_armed(window_, TIMER_BUTTON_REPEAT));
    main_window_state.repeat_step = 999.5;
    on_main_timer(window_, TIMER_BUTTON_REPEAT);
    EXPECT_DOUBLE_EQ(main_window_state.repeat_step, 1000.0);
    EXPECT_NEAR(machine_position.program_position[0], 11.001, 1e-9);
    on_main_timer(window_, TIMER_BUTTON_REPEAT);  // at 1000 the step grows no more
    EXPECT_NEAR(machine_position.program_position[0], 12.001, 1e-9);

    // The button under the cursor (2) no longer matches the held one (1), so the tick marks the
    // press as released outside and leaves the position alone.
    main_window_state.pressed_button = 1;  // X- held, cursor on X+
    on_main_timer(window_, TIMER_BUTTON_REPEAT);
    EXPECT_EQ(main_window_state.pressed_button, BUTTON_RELEASED_OUTSIDE);
    EXPECT_NEAR(machine_position.program_position[0], 12.001, 1e-9);
}

// Without synchronisation and in mode 1 alike (where the meeting block holds no wait of
// its own) the deletion of the wait file ends the wait.
TEST_F(MainTimersTest, RunWatchResumesWhenTheWaitFileIsDeleted) {
    for (const int mode : {SYNC_MODE_NONE, SYNC_MODE_SYNC}) {
        SCOPED_TRACE(mode);
        settings.sync.sync_mode = static_cast<unsigned char>(mode);
        settings.sync.sync_total = 2;
        // The process id in the name keeps test processes running at the same time from meeting in
        // one shared block.
        settings.sync.share_name = "kirnex_wait_test_" + std::to_string(::getpid());
        if (mode == SYNC_MODE_SYNC) {
            ASSERT_EQ(create_sync_memory(), 1);
        }
        // The resume command queued by the first pass is still there and would spoil the
        // empty-queue check of the second.
        platform::message_state.queue.clear();
        run_state.run_mode = RUN_MODE_RESULT;
        run_state.paused = 1;
        run_state.wait_pending = 1;
        run_state.wait_index = 0;
        // wait_index 0 selects this name, so the presence of "waitfile" in the working folder is
        // what holds the run.
        run_stop_options.wait_file_names[0] = "waitfile";
        std::ofstream("waitfile").close();
        arm_main_timer(window_, TIMER_RUN_WATCH, RUN_WAIT_FILE_MS);
        on_main_timer(window_, TIMER_RUN_WATCH);
        EXPECT_EQ(run_state.wait_pending, 1);
        // The first tick finds the file and keeps waiting. The phase changes only without
        // synchronisation; in the second pass it must read 0 although the first pass had set it to
        // 1.
        EXPECT_EQ(main_window_state.blink_phase, mode == SYNC_MODE_NONE ? 1 : 0);
        EXPECT_TRUE(queued_commands().empty());
        std::remove("waitfile");
        on_main_timer(window_, TIMER_RUN_WATCH);
        // Ending the wait clears the flag, stops the timer, zeroes its stored id and queues the
        // command that belongs to run_mode, here CMD_RUN_RESULT.
        EXPECT_EQ(run_state.wait_pending, 0);
        EXPECT_FALSE(platform::timer_armed(window_, TIMER_RUN_WATCH));
        EXPECT_EQ(main_window_state.timer_run_watch, 0u);
        EXPECT_EQ(queued_commands(), (std::vector<int>{CMD_RUN_RESULT}));
        release_sync_memory();
    }
}

TEST_F(MainTimersTest, RunWatchRefusesToNestAndWaitsForWheelAndDrag) {
    run_state.run_mode = RUN_MODE_SKIP;
    run_state.wait_pending = 1;
    // No such file is created, so the wait could end on the very first tick; only the busy flag
    // and then the drag hold it back.
    run_stop_options.wait_file_names[0] = "gone";
    check_modes.fast_run = 1;
    arm_main_timer(window_, TIMER_RUN_WATCH, RUN_WAIT_FILE_MS);
    main_window_state.run_watch_busy = 1;
    on_main_timer(window_, TIMER_RUN_WATCH);
    // The refused tick does not clear the flag, since it belongs to the outer call, so the test
    // resets it by hand.
    main_window_state.run_watch_busy = 0;
    main_window_state.drag_view = 1;
    on_main_timer(window_, TIMER_RUN_WATCH);
    main_window_state.drag_view = 0;
    EXPECT_EQ(run_state.wait_pending, 1);
    on_main_timer(window_, TIMER_RUN_WATCH);
    // Exactly one command is queued after three ticks, and with fast_run set the skip mode resumes
    // as CMD_FAST_SKIP.
    EXPECT_EQ(queued_commands(), (std::vector<int>{CMD_FAST_SKIP}));
}

TEST_F(MainTimersTest, RunRecordPartnerReleasesTheRun) {
    settings.sync.sync_mode = SYNC_MODE_MAPFILE;
    settings.sync.share_name = "kirnex_timer_test_" + std::to_string(::getpid());
    ASSERT_EQ(create_sync_memory(), 1);
    // A non-zero first entry of the run record holds the run; the tick after it drops to 0 clears
    // wait_pending and queues the resume.
    sync_memory.run_record[0] = 1;
    run_state.run_mode = RUN_MODE_REAL;
    run_state.wait_pending = 1;
    arm_main_timer(window_, TIMER_RUN_WATCH, 0);
    on_main_timer(window_, TIMER_RUN_WATCH);
    EXPECT_EQ(run_state.wait_pending, 1);
    EXPECT_EQ(main_window_state.blink_phase, 0);  // no blinking in a synchronisation mode
    sync_memory.run_record[0] = 0;
    on_main_timer(window_, TIMER_RUN_WATCH);
    EXPECT_EQ(run_state.wait_pending, 0);
    EXPECT_EQ(queued_commands(), (std::vector<int>{CMD_RUN_REAL}));
}

TEST_F(MainTimersTest, SynchronisedHoldLiftedResumesTheRun) {
    settings.sync.sync_mode = SYNC_MODE_SYNC;
    settings.sync.sync_total = 2;
    settings.sync.share_name = "kirnex_hold_test_" + std::to_string(::getpid());
    ASSERT_EQ(create_sync_memory(), 1);
    sync_memory.state_block[2] = 1;  // control byte: hold
    // wait_pending is not set here: the hold byte alone keeps the armed watch from resuming the
    // run, and clearing it queues the command and stops the timer.
    run_state.run_mode = RUN_MODE_REAL;
    arm_main_timer(window_, TIMER_RUN_WATCH, RUN_BLINK_MS);
    on_main_timer(window_, TIMER_RUN_WATCH);
    EXPECT_TRUE(queued_commands().empty());
    sync_memory.state_block[2] = 0;
    on_main_timer(window_, TIMER_RUN_WATCH);
    EXPECT_EQ(queued_commands(), (std::vector<int>{CMD_RUN_REAL}));
    EXPECT_FALSE(platform::timer_armed(window_, TIMER_RUN_WATCH));
}

TEST_F(MainTimersTest, ResizeRedrawComes350msAfterTheLastSizeChange) {
    height_grid.state = MODEL_STATE_UNCUT;
    platform::move_window(window_, 40, 40, 900, 700);
    EXPECT_EQ(main_window_state.resize_redraw_pending, 1);
    EXPECT_TRUE(platform::timer_armed(window_, TIMER_RESIZE_REDRAW));
    // The 350 ms count from the last size change. The second change comes at 300, so the tick at
    // 640 is only 340 after it and must wait, although 640 have passed since the first; the tick
    // at 660 is 360 after it and redraws.
    platform::advance_virtual_clock(300);
    platform::move_window(window_, 40, 40, 950, 700);  // the same burst: not armed again
    platform::advance_virtual_clock(340);
    on_main_timer(window_, TIMER_RESIZE_REDRAW);
    EXPECT_EQ(main_window_state.resize_redraw_pending, 1);
    platform::advance_virtual_clock(20);
    on_main_timer(window_, TIMER_RESIZE_REDRAW);
    EXPECT_EQ(main_window_state.resize_redraw_pending, 0);
    EXPECT_FALSE(platform::timer_armed(window_, TIMER_RESIZE_REDRAW));
}

TEST_F(MainTimersTest, WheelRedrawTiming) {
    struct Case {
        int boundary_box;
        std::uint32_t too_early, late_enough;
    };
    // The delay must be exceeded, not just reached: at 200 ms the timer stays armed and at 201 it
    // is done. With boundary_box set the limit is 500 ms.
    const Case cases[] = {{0, 200, 201}, {1, 500, 501}};
    for (const Case& c : cases) {
        define_settings.boundary_box = c.boundary_box;
        main_window_state.last_wheel_tick = platform::shell_now_ms();
        arm_main_timer(window_, TIMER_WHEEL_REDRAW, WHEEL_REDRAW_TICK_MS);
        platform::advance_virtual_clock(c.too_early);
        on_main_timer(window_, TIMER_WHEEL_REDRAW);
        EXPECT_TRUE(platform::timer_armed(window_, TIMER_WHEEL_REDRAW));
        // The clock has already moved by too_early, so only the difference of 1 ms is added.
        platform::advance_virtual_clock(c.late_enough - c.too_early);
        on_main_timer(window_, TIMER_WHEEL_REDRAW);
        EXPECT_FALSE(platform::timer_armed(window_, TIMER_WHEEL_REDRAW));
        EXPECT_EQ(main_window_state.timer_wheel_redraw, 0u);
    }
}

TEST_F(MainTimersTest, BatchDriverStartsOnceAfterTheFirstPaint) {
    batch_request.batch_pending = 1;
    // Invalidating and then updating forces a paint at once. That paint takes the pending request
    // and arms the start timer; the second paint below finds no request and must not arm it again.
    platform::invalidate_rect(window_, nullptr);
    platform::update_window(window_);
    EXPECT_EQ(batch_request.batch_pending, 0);
    EXPECT_TRUE(platform::timer_armed(window_, TIMER_BATCH_START));
    on_main_timer(window_, TIMER_BATCH_START);
    EXPECT_FALSE(platform::timer_armed(window_, TIMER_BATCH_START));
    platform::invalidate_rect(window_, nullptr);
    platform::update_window(window_);
    EXPECT_FALSE(platform::timer_armed(window_, TIMER_BATCH_START));
}

TEST_F(MainTimersTest, MenuSelectionEndsASpin) {
    main_window_state.spin_active = 1;
    arm_main_timer(window_, TIMER_SPIN2, SPIN_INTERVAL_MS);
    // send_message returns only after the window has handled the message, so the timer and the
    // flags can be checked straight away.
    platform::send_message(window_, platform::WM_MENUSELECT, 0, 0);
    EXPECT_FALSE(platform::timer_armed(window_, TIMER_SPIN2));
    EXPECT_EQ(main_window_state.spin_active, 0);
    EXPECT_EQ(main_window_state.timer_spin, 0u);
}

}  // namespace
