// The message queue: order of posted, quit, paint and timer messages, nested sends, the
// character translation, and a pump of the kind long loops use (one message per 3000 ms,
// timer messages dropped, the quit request never taken).
#include "platform/shell/messages.h"

#include "platform/shell/backend.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

constexpr unsigned CMD_SOUND = 32794;

// The pump of a long loop, written as such loops write it.
struct Pump {
    std::uint32_t last_ms = 0;
};

void pump(Pump& p) {
    std::uint32_t now = shell_now_ms();
    std::int32_t passed = ticks_between(p.last_ms, now);
    if (passed >= 0 && passed <= 3000) return;
    Message m;
    if (peek_message(m, PEEK_REMOVE) && m.message != WM_TIMER) {
        translate_message(m);
        dispatch_message(m);
    }
    p.last_ms = now;
}

std::vector<unsigned> logged_commands() {
    std::vector<unsigned> out;
    for (const Logged& l : proc_log()) {
        if (l.message == WM_COMMAND) out.push_back(lo_word(l.wparam));
    }
    return out;
}

class MessagesTest : public ShellTest {};

TEST_F(MessagesTest, PumpDropsTimerThenWaitsThreeSecondsBeforeTheCommand) {
    WindowId w = make_window();
    proc_log().clear();
    post_message(w, WM_TIMER, 7, 0);
    post_message(w, WM_COMMAND, CMD_SOUND, 0);
    Pump p;

    advance_virtual_clock(3001);
    pump(p);  // takes the timer message off and drops it
    EXPECT_TRUE(proc_log().empty());
    ASSERT_EQ(message_state.queue.size(), 1u);

    advance_virtual_clock(1000);
    pump(p);  // too soon: nothing
    EXPECT_TRUE(proc_log().empty());

    advance_virtual_clock(2000);
    pump(p);  // exactly 3000 ms after the last pump: still nothing
    EXPECT_TRUE(proc_log().empty());

    advance_virtual_clock(1);
    pump(p);
    EXPECT_EQ(logged_commands(), std::vector<unsigned>{CMD_SOUND});
    EXPECT_TRUE(message_state.queue.empty());
}

TEST_F(MessagesTest, PumpNeverTakesTheQuitRequest) {
    // A close while a long loop runs: the window is destroyed and the quit request posted,
    // the loop keeps pumping, and the message loop still ends afterwards.
    WindowId w = make_window();
    post_message(w, WM_CLOSE, 0, 0);
    post_quit_message(3);
    Pump p;
    for (int i = 0; i < 5; ++i) {
        advance_virtual_clock(3001);
        pump(p);
    }
    EXPECT_FALSE(is_window(w));
    EXPECT_TRUE(message_state.quit_posted);
    Message m;
    EXPECT_EQ(peek_message(m, PEEK_REMOVE), 0);
    EXPECT_EQ(get_message(m), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wparam, 3u);
    EXPECT_FALSE(message_state.quit_posted);
}

TEST_F(MessagesTest, PostedFirstThenQuitThenPaintThenTimer) {
    WindowId w = make_window();
    show_window(w, SW_SHOWNORMAL);
    validate_rect(w, nullptr);
    set_timer(w, 4, 100);
    advance_virtual_clock(150);
    invalidate_rect(w, nullptr);
    post_message(w, WM_USER + 1, 0, 0);
    post_message(w, WM_USER + 2, 0, 0);

    std::vector<unsigned> got;
    Message m;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(get_message(m), 1);
        got.push_back(m.message);
        dispatch_message(m);  // the default handling validates the paint
    }
    EXPECT_EQ(got, (std::vector<unsigned>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));

    post_message(w, WM_USER + 3, 0, 0);
    post_quit_message(0);
    invalidate_rect(w, nullptr);
    ASSERT_EQ(get_message(m), 1);
    EXPECT_EQ(m.message, WM_USER + 3);
    EXPECT_EQ(get_message(m), 0);  // the quit comes before the paint
}

TEST_F(MessagesTest, HiddenWindowsGetNoPaintAndAnIdleHeadlessQueueEnds) {
    WindowId w = make_window();
    invalidate_rect(w, nullptr);
    Message m;
    EXPECT_EQ(peek_message(m, PEEK_REMOVE), 0);
    EXPECT_EQ(get_message(m), -1);  // nothing can ever arrive
}

TEST_F(MessagesTest, GetMessageMovesTheVirtualClockToTheNextTimer) {
    WindowId w = make_window();
    set_timer(w, 7, 100);
    Message m;
    ASSERT_EQ(get_message(m), 1);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wparam, 7u);
    EXPECT_EQ(shell_now_ms(), 100u);
}

TEST_F(MessagesTest, SendIsNestedAndDirect) {
    static WindowId a = 0, b = 0;
    static std::vector<std::string> trace;
    trace.clear();
    auto proc = [](WindowId w, unsigned msg, WParam, LParam) -> LResult {
        trace.push_back((w == a ? "a" : "b") + std::to_string(msg - WM_USER) + "@" +
                        std::to_string(message_state.send_depth));
        if (w == a && msg == WM_USER + 1) send_message(b, WM_USER + 2, 0, 0);
        if (w == b && msg == WM_USER + 2) return send_message(a, WM_USER + 3, 0, 0) + 40;
        return msg == WM_USER + 3 ? 2 : 0;
    };
    a = make_window(proc);
    b = make_window(proc);
    trace.clear();
    post_message(b, WM_USER + 9, 0, 0);
    EXPECT_EQ(send_message(b, WM_USER + 2, 0, 0), 42);
    send_message(a, WM_USER + 1, 0, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"b2@1", "a3@2", "a1@1", "b2@2", "a3@3"}));
    EXPECT_EQ(message_state.queue.size(), 1u);  // the posted message is still waiting
    EXPECT_EQ(send_message(9999, WM_USER, 0, 0), 0);
    EXPECT_EQ(post_message(9999, WM_USER, 0, 0), 0);
}

TEST_F(MessagesTest, TranslateQueuesTheCharacterNext) {
    WindowId w = make_window();
    Message key;
    key.window = w;
    key.message = WM_SYSKEYDOWN;
    key.wparam = VK_OEM_2;
    key.character = '/';
    post_message(w, WM_USER, 0, 0);
    EXPECT_EQ(translate_message(key), 1);
    Message m;
    ASSERT_EQ(get_message(m), 1);
    EXPECT_EQ(m.message, WM_SYSCHAR);
    EXPECT_EQ(m.wparam, static_cast<WParam>('/'));
    key.character = 0;
    EXPECT_EQ(translate_message(key), 0);
}

TEST_F(MessagesTest, RegisteredMessagesKeepTheirNumber) {
    unsigned roll = register_window_message("MSWHEEL_ROLLMSG");
    unsigned other = register_window_message("MSH_WHEELSUPPORT_MSG");
    EXPECT_GE(roll, WM_REGISTERED_FIRST);
    EXPECT_NE(roll, other);
    EXPECT_EQ(register_window_message("MSWHEEL_ROLLMSG"), roll);
}

}  // namespace

namespace {

// A native dialog can end while the loop waits for native events, with no message of ours
// following: the modal loop must notice without one.
TEST_F(MessagesTest, ModalLoopSeesDoneSetDuringANativeWait) {
    static int done = 0;
    static int waits = 0;
    done = 0;
    waits = 0;
    shell_backend.wait_events = [](std::int32_t) {
        if (++waits == 2) done = 1;
    };
    EXPECT_EQ(run_modal_loop(&done), 1);
    EXPECT_EQ(waits, 2);
}

TEST_F(MessagesTest, RealClockWaitsForTheTimer) {
    use_headless_backend(HeadlessOptions{false, 1920, 1080, 1, false});
    WindowId w = make_window();
    std::uint32_t start = shell_now_ms();
    set_timer(w, 7, 20);
    Message m;
    ASSERT_EQ(get_message(m), 1);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_GE(ticks_between(start, shell_now_ms()), 20);
}

}  // namespace
