// The pump of long loops: one message every 3 seconds, timers dropped, the quit request
// kept, and the guard against what must not run inside long work.
#include "app/pump.h"

#include "app/main_window.h"
#include "app_test_fixture.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/windows.h"

namespace {

using platform::advance_virtual_clock;

// Fixture with a real main window and the pump switched on. Tests post messages, move the virtual
// clock past the interval and call the pump directly, then look at the queue and at which command
// the dispatcher last ran or refused.
class PumpTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        pump_state.pump_enabled = 1;
        // The window is painted and idle; the pump sees only what a test posts.
        platform::validate_rect(window_, nullptr);
        // Creating the window may leave messages queued; one of them would use up the single
        // message a pump call takes.
        platform::message_state.queue.clear();
        reset_command_dispatch();
    }
    // Posting only queues the command; it reaches the window when the pump takes it.
    void post_command(int id) {
        platform::post_message(window_, platform::WM_COMMAND, platform::make_wparam(id, 0), 0);
    }
    platform::WindowId window_ = 0;
};

// The timer is first in the queue and uses up the first turn although it is dropped, so the
// command behind it waits for the next interval.
TEST_F(PumpTest, OneMessageEveryThreeSecondsAndTimersDropped) {
    platform::post_message(window_, platform::WM_TIMER, TIMER_RUN_WATCH, 0);
    post_command(CMD_SOUND);
    advance_virtual_clock(3001);
    pump_messages();
    EXPECT_EQ(pump_state.dropped, 1);
    EXPECT_EQ(command_dispatch_state.last_command, 0);
    EXPECT_EQ(platform::message_state.queue.size(), 1u);

    // Only 1000 ms have passed since the last pump, so the queue stays untouched.
    advance_virtual_clock(1000);
    pump_messages();
    EXPECT_EQ(platform::message_state.queue.size(), 1u);
    EXPECT_EQ(command_dispatch_state.last_command, 0);

    advance_virtual_clock(3000);
    pump_messages();
    EXPECT_EQ(command_dispatch_state.last_command, CMD_SOUND);
    EXPECT_TRUE(platform::message_state.queue.empty());
}

TEST_F(PumpTest, OldBuildOrOldInputMethodDropsEveryMessage) {
    struct Case {
        int build, ime_version, dispatched;
    };
    // Build 19041 is the lowest tested that dispatches, and 19040 falls just below it. The last
    // case has a newer build but input method version 0, so both conditions must hold.
    const Case cases[] = {{19041, 1, 1}, {19040, 1, 0}, {19045, 0, 0}};
    for (const Case& c : cases) {
        reset_command_dispatch();
        os_info.build = c.build;
        define_settings.ime_version = c.ime_version;
        post_command(CMD_SOUND);
        advance_virtual_clock(3001);
        pump_messages();
        EXPECT_EQ(command_dispatch_state.last_command == CMD_SOUND ? 1 : 0, c.dispatched);
        // Dropped messages still leave the queue; they are not kept for later.
        EXPECT_TRUE(platform::message_state.queue.empty());
    }
}

TEST_F(PumpTest, NeverTakesTheQuitRequestAndNothingWhileDisabled) {
    platform::post_quit_message(0);
    advance_virtual_clock(3001);
    pump_messages();
    // The quit request must survive the pump, so that the outer message loop can still see it and
    // end the program.
    EXPECT_TRUE(platform::message_state.quit_posted);
    pump_state.pump_enabled = 0;
    post_command(CMD_SOUND);
    // 5000 ms is well past the interval, so only the cleared flag holds the command back.
    advance_virtual_clock(5000);
    pump_messages();
    EXPECT_EQ(platform::message_state.queue.size(), 1u);
}

// The test never raises command_depth: arriving through the pump is enough for a command to count
// as inside long work. Each case must end up either run or refused.
TEST_F(PumpTest, CommandsInsideLongWorkAreRefusedExceptTheSafeOnes) {
    struct Case {
        int id;
        bool runs;
    };
    const Case cases[] = {
        {CMD_SELECT_NC, false},   {CMD_RUN_RESULT, false},  {CMD_LOAD_WORK, false},
        {CMD_EXIT, true},         {CMD_SELECT_TTL, false},  {CMD_STOP_SINGLE, true},
        {CMD_STOP_NONE, true},    {CMD_TOOL_DISPLAY, true}, {CMD_SOUND, true},
        {CMD_VERSION_INFO, true}, {CMD_HELP, true},         {CMD_BOUNDING_BOX, true},
    };
    for (const Case& c : cases) {
        reset_command_dispatch();
        platform::message_state.queue.clear();  // 32883 posts the key T
        post_command(c.id);
        advance_virtual_clock(3001);
        pump_messages();
        EXPECT_EQ(command_dispatch_state.last_command == c.id, c.runs) << c.id;
        EXPECT_EQ(command_dispatch_state.last_refused == c.id, !c.runs) << c.id;
    }
    EXPECT_TRUE(platform::is_window(window_));  // Exit waits for the work to stop
    EXPECT_EQ(main_window_state.stop_request, 1);
    // Outside long work the same commands run.
    reset_command_dispatch();
    // Sending goes straight to the window procedure without the pump, so a command refused above
    // now runs.
    platform::send_message(window_, platform::WM_COMMAND, CMD_SELECT_NC, 0);
    EXPECT_EQ(command_dispatch_state.last_command, CMD_SELECT_NC);
}

// Destroying the window under a running handler would pull it away from code still using it. The
// close is therefore only noted, as a stop request and a pending close, and finish_pending_close
// acts on it once command_depth is back to 0.
TEST_F(PumpTest, CloseInsideLongWorkStopsTheWorkAndClosesAfterIt) {
    main_window_state.command_depth = 1;  // a command handler is running its long loop
    platform::post_message(window_, platform::WM_CLOSE, 0, 0);
    advance_virtual_clock(3001);
    pump_messages();
    EXPECT_TRUE(platform::is_window(window_));
    EXPECT_EQ(main_window_state.stop_request, 1);
    EXPECT_EQ(main_window_state.close_pending, 1);
    EXPECT_FALSE(platform::message_state.quit_posted);
    finish_pending_close();  // still inside the handler: nothing yet
    EXPECT_TRUE(platform::is_window(window_));
    main_window_state.command_depth = 0;  // the handler returned
    finish_pending_close();
    EXPECT_FALSE(platform::is_window(window_));
    EXPECT_TRUE(platform::message_state.quit_posted);
}

TEST_F(PumpTest, ClockGoingBackPumpsAtOnce) {
    // This pump finds an empty queue; the command is posted after it with no further clock
    // advance, so normally it would have to wait.
    advance_virtual_clock(10000);
    pump_messages();
    post_command(CMD_SOUND);
    // The last pump now lies 50 ms in the future. A negative elapsed time counts as due; otherwise
    // a clock set back would block the pump until it caught up.
    pump_state.last_pump_ms = platform::shell_now_ms() + 50;  // "less than 0 passed"
    pump_messages();
    EXPECT_EQ(command_dispatch_state.last_command, CMD_SOUND);
}

}  // namespace
