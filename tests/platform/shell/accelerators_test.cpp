// Accelerators: Alt + a character through the key-down, translate, character road, and
// virtual-key rows that need exactly their modifiers.
#include "platform/shell/accelerators.h"

#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// Feeds key messages to translate_accelerator and checks which table rows they match, once inside
// a message loop and once by direct calls. The tests build their messages with msg() and take
// their windows from the shared fixture. A match shows in two places: the nonzero return value,
// and a WM_COMMAND in the procedure log, which commands() reads back.
const AcceleratorRow TABLE[] = {
    {ACCEL_ALT, 63, 104},                       // Alt + "?"
    {ACCEL_ALT, 47, 104},                       // Alt + "/"
    {ACCEL_VIRTKEY | ACCEL_CONTROL, 'C', 500},  // Ctrl + C
};

class AcceleratorsTest : public ShellTest {
  protected:
    // Collects the command ids in the order they were logged, and checks on the way that the high
    // word marks them as coming from an accelerator.
    std::vector<unsigned> commands() {
        std::vector<unsigned> out;
        for (const Logged& l : proc_log()) {
            if (l.message == WM_COMMAND) {
                out.push_back(lo_word(l.wparam));
                EXPECT_EQ(hi_word(l.wparam), CMD_FROM_ACCELERATOR);
            }
        }
        return out;
    }
    Message msg(WindowId w, unsigned m, WParam wp, std::uint32_t ch = 0) {
        Message r;
        r.window = w;
        r.message = m;
        r.wparam = wp;
        r.character = ch;
        return r;
    }
};

TEST_F(AcceleratorsTest, AltSlashReachesTheTargetThroughItsCharacter) {
    WindowId main = make_window();
    WindowId bar = make_window(logging_proc, main);
    proc_log().clear();
    // The loop: the key-down is not an accelerator; translated, its character is.
    post_message_record(msg(bar, WM_SYSKEYDOWN, VK_OEM_2, '/'));
    Message m;
    int taken = 0;
    while (peek_message(m, PEEK_REMOVE)) {
        // The accelerator check comes before translation. The key-down carries VK_OEM_2, which no
        // row names, so it falls through to translate_message; that queues a WM_SYSCHAR with '/'
        // (47), which matches the second row on a later pass and gives command 104.
        if (translate_accelerator(m.window, TABLE, std::size(TABLE), m)) {
            ++taken;
            continue;
        }
        translate_message(m);
        dispatch_message(m);
    }
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(commands(), std::vector<unsigned>{104});
    // The command goes to the window passed in, here the child, and not to its parent.
    EXPECT_EQ(proc_log().back().window, bar);
}

TEST_F(AcceleratorsTest, RowsMatchOnlyTheirOwnModifiers) {
    WindowId w = make_window();
    struct Case {
        unsigned message;
        WParam key;
        bool ctrl, shift;
        int expected;
    } cases[] = {
        {WM_SYSCHAR, '?', false, false, 1},   {WM_CHAR, '?', false, false, 0},
        {WM_SYSCHAR, 'x', false, false, 0},   {WM_KEYDOWN, 'C', true, false, 1},
        {WM_KEYDOWN, 'C', false, false, 0},   {WM_KEYDOWN, 'C', true, true, 0},
        {WM_SYSKEYDOWN, 'C', true, false, 0},
    };
    // Both modifier keys are set anew for each case, so no state leaks from one to the next. Ctrl
    // + Shift + C gives 0 because the row asks for Ctrl alone.
    for (const Case& c : cases) {
        set_key_down(VK_CONTROL, c.ctrl);
        set_key_down(VK_SHIFT, c.shift);
        EXPECT_EQ(translate_accelerator(w, TABLE, std::size(TABLE), msg(w, c.message, c.key)),
                  c.expected)
            << c.message << " " << c.key;
    }
}

}  // namespace
