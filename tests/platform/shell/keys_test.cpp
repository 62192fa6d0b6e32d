// Key state by virtual-key number, the mouse-message flags, the characters of keys, and
// the throttled poll of native input that long loops rely on for the stop key.
#include "platform/shell/keys.h"

#include "platform/shell/backend.h"
#include "platform/shell/shell_clock.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

class KeysTest : public ShellTest {};

TEST_F(KeysTest, StateByVirtualKey) {
    EXPECT_EQ(key_is_down(VK_ESCAPE), 0);
    set_key_down(VK_ESCAPE, true);
    set_key_down(VK_CONTROL, true);
    EXPECT_EQ(key_is_down(27), 1);
    EXPECT_EQ(key_is_down(17), 1);
    set_key_down(VK_ESCAPE, false);
    EXPECT_EQ(key_is_down(VK_ESCAPE), 0);
    EXPECT_EQ(key_is_down(-1), 0);
    EXPECT_EQ(key_is_down(KEY_COUNT), 0);
    set_key_down(VK_LBUTTON, true);
    set_key_down(VK_SHIFT, true);
    EXPECT_EQ(mouse_key_flags(), MK_LBUTTON | MK_SHIFT | MK_CONTROL);
}

TEST_F(KeysTest, CharactersOfKeys) {
    struct Case {
        int vk;
        int ch;
    } cases[] = {{'A', 'A'},    {'Z', 'Z'},         {'0', '0'},          {VK_OEM_3, '@'},
                 {VK_ADD, '+'}, {VK_SUBTRACT, '-'}, {VK_OEM_MINUS, '-'}, {VK_OEM_2, '/'},
                 {VK_F5, 0},    {VK_NUMPAD0, 0},    {VK_CONTROL, 0}};
    for (const Case& c : cases) EXPECT_EQ(vk_to_char(c.vk), c.ch) << c.vk;
}

TEST_F(KeysTest, AskingPollsNativeInputAtMostEveryFewMilliseconds) {
    static int polls = 0;
    polls = 0;
    shell_backend.poll_events = [] {
        ++polls;
        set_key_down(VK_ESCAPE, true);  // the key press arrives with the poll
    };
    EXPECT_EQ(key_is_down(VK_ESCAPE), 1);
    EXPECT_EQ(polls, 1);
    for (int i = 0; i < 10; ++i) key_is_down(VK_ESCAPE);
    EXPECT_EQ(polls, 1);
    advance_virtual_clock(KEY_POLL_INTERVAL_MS);
    key_is_down(VK_ESCAPE);
    EXPECT_EQ(polls, 2);
}

}  // namespace
