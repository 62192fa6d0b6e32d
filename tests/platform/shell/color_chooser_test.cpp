// The colour chooser on the headless backend: the request is recorded with the colour it
// starts from, a scripted answer gives the colour, custom colours the user defines stay
// with the caller even when the chooser is cancelled, and no answer cancels.
#include "platform/shell/color_chooser.h"

#include "platform/shell/headless.h"
#include "shell_test_support.h"

using namespace platform;

namespace {

class ColorChooserTest : public shell_test::ShellTest {};

TEST_F(ColorChooserTest, ScriptedAnswersAndCustomColours) {
    std::uint32_t custom[CUSTOM_COLOR_COUNT];
    for (std::uint32_t& c : custom) c = 0xFFFFFF;
    std::uint32_t chosen = 0x123456;

    headless_state.color_answers.push_back({1, 0x0000FF, 3, 0x00FF00});
    EXPECT_EQ(choose_color(0, 0xABCDEF, custom, chosen), 1);
    EXPECT_EQ(chosen, 0x0000FFu);
    EXPECT_EQ(custom[3], 0x00FF00u);
    EXPECT_EQ(headless_state.calls.back(), "choose_color ABCDEF");

    headless_state.color_answers.push_back({0, 0x111111, 15, 0x222222});
    EXPECT_EQ(choose_color(0, 0x0000FF, custom, chosen), 0);
    EXPECT_EQ(chosen, 0x0000FFu);      // cancelled: unchanged
    EXPECT_EQ(custom[15], 0x222222u);  // but the custom colour defined stays
    EXPECT_EQ(custom[3], 0x00FF00u);

    EXPECT_EQ(choose_color(0, 0, custom, chosen), 0);  // no script: cancelled
    EXPECT_EQ(chosen, 0x0000FFu);
}

}  // namespace
