// Timers on the virtual clock: set replaces and restarts, ticks coalesce, kill drops a tick
// that is already due, the 10 ms minimum, and timers end with their window.
#include "platform/shell/timers.h"

#include "platform/shell/message_ids.h"
#include "platform/shell/shell_clock.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// Moves the virtual clock by hand, so that ticks fall on exact milliseconds and no test has to
// sleep. The tests arm timers on the window made in SetUp, advance the clock and fetch ticks
// through due(). As due() removes what it finds, calling it again shows whether another tick was
// waiting.
class TimersTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        w = make_window();
    }
    // The id of the timer due now, or 0 (takes it).
    unsigned due() {
        Message m;
        if (!peek_message(m, PEEK_REMOVE)) return 0;
        // A message of another kind is taken off the queue too and also reads as 0.
        return m.message == WM_TIMER ? static_cast<unsigned>(m.wparam) : 0;
    }
    WindowId w = 0;
};

TEST_F(TimersTest, TicksCoalesceIntoOneMessage) {
    ASSERT_EQ(set_timer(w, 2, 10), 2u);
    advance_virtual_clock(95);  // nine intervals passed
    EXPECT_EQ(due(), 2u);
    EXPECT_EQ(due(), 0u);  // one message, not nine
    // The next interval counts from 95, where the tick was taken, so it ends at 105. On a fixed
    // grid a tick would already be due at 100.
    advance_virtual_clock(9);
    EXPECT_EQ(due(), 0u);
    advance_virtual_clock(1);
    EXPECT_EQ(due(), 2u);
}

TEST_F(TimersTest, SettingAgainReplacesAndRestarts) {
    set_timer(w, 6, 50);
    advance_virtual_clock(40);
    set_timer(w, 6, 50);
    // The clock is at 80, past the first setting's end at 50, but the restart at 40 moved the tick
    // to 90.
    advance_virtual_clock(40);
    EXPECT_EQ(due(), 0u);
    advance_virtual_clock(10);
    EXPECT_EQ(due(), 6u);
    EXPECT_EQ(timer_state.timers.size(), 1u);
}

TEST_F(TimersTest, KillDropsATickAlreadyDue) {
    set_timer(w, 5, 100);
    advance_virtual_clock(150);
    EXPECT_EQ(kill_timer(w, 5), 1);
    EXPECT_EQ(due(), 0u);
    EXPECT_EQ(kill_timer(w, 5), 0);
    EXPECT_FALSE(timer_armed(w, 5));
}

TEST_F(TimersTest, IntervalsBelowTenMillisecondsBecomeTen) {
    struct Case {
        std::uint32_t asked;
        std::uint32_t first_tick;
    };
    for (Case c : {Case{0, 10}, Case{1, 10}, Case{10, 10}, Case{11, 11}}) {
        // Each case starts with no timers and the clock at 0, so no tick of the case before can be
        // mistaken for its own.
        reset_timers();
        use_virtual_clock(true, 0);
        set_timer(w, 1, c.asked);
        advance_virtual_clock(c.first_tick - 1);
        EXPECT_EQ(due(), 0u) << c.asked;
        advance_virtual_clock(1);
        EXPECT_EQ(due(), 1u) << c.asked;
    }
}

TEST_F(TimersTest, EarliestDueComesFirstAndPeekWithoutRemoveKeepsIt) {
    set_timer(w, 4, 30);
    set_timer(w, 6, 20);
    advance_virtual_clock(40);
    Message m;
    ASSERT_EQ(peek_message(m, PEEK_NOREMOVE), 1);
    // Timer 6 was due at 20 and timer 4 at 30, so neither the order of setting nor the id decides.
    EXPECT_EQ(m.wparam, 6u);
    EXPECT_EQ(due(), 6u);
    EXPECT_EQ(due(), 4u);
}

TEST_F(TimersTest, TimersNeedAWindowAndEndWithIt) {
    EXPECT_EQ(set_timer(9999, 1, 10), 0u);
    // Id 0 is refused, which keeps 0 free to mean failure here.
    EXPECT_EQ(set_timer(w, 0, 10), 0u);
    set_timer(w, 7, 10);
    destroy_window(w);
    EXPECT_TRUE(timer_state.timers.empty());
}

TEST_F(TimersTest, TheClockWrapsLikeATickCounter) {
    // The counter wraps after 16 ms, so the tick is due when it reads 16. Comparing the raw values
    // would make the timer look overdue at once.
    use_virtual_clock(true, 0xFFFFFFF0u);
    set_timer(w, 1, 32);
    advance_virtual_clock(31);
    EXPECT_EQ(due(), 0u);
    advance_virtual_clock(1);
    EXPECT_EQ(due(), 1u);
}

}  // namespace
