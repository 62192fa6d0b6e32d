// REPLACE rules, CODE CHECK, optional block skip and line-end normalisation.
#include "nc/block_text.h"

#include <gtest/gtest.h>

#include "definitions/controller_definition.h"
#include "nc/modal_state.h"

namespace {

// Calls the text functions directly on strings, without running the interpreter. What they share
// is the global controller_definition, which holds the replace rules, the allowed characters and
// the skip switches; it is reset before and after each test so that settings do not leak into
// other tests.
class BlockTextTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_controller_definition(); }
    void TearDown() override { reset_controller_definition(); }
};

// The length is passed by reference beside the text, and each call also checks that the two still
// agree after the replacement.
std::string replaced(const std::string& text) {
    std::string t = text;
    int length = static_cast<int>(t.size());
    apply_replace_rules(length, t);
    EXPECT_EQ(length, static_cast<int>(t.size()));
    return t;
}

// In ABAB the second A directly follows a match, so it is copied without being tested, and the B
// left over matches nothing. In ABxAB the x takes that place and both pairs are replaced.
TEST_F(BlockTextTest, ReplaceRulesSkipTheCharacterAfterAMatch) {
    controller_definition.replace_rules = {{"AB", "X"}};
    EXPECT_EQ(replaced("ABAB\n"), "XAB\n");
    EXPECT_EQ(replaced("ABxAB\n"), "XxX\n");
    EXPECT_EQ(replaced("abab\n"), "Xab\n");  // search text matches in any case
    EXPECT_EQ(replaced("A\n"), "A\n");
}

// Replacement text is not searched again, or the M of M06 would become Q. In the line of 255
// characters 128 are replaced by 8 each and 127 are kept, 1151 in all.
TEST_F(BlockTextTest, ReplaceRulesFirstRuleWinsAndLengtheningNeverOverruns) {
    controller_definition.replace_rules = {{"M6", "M06 (TOOL CHANGE)"}, {"M", "Q"}};
    EXPECT_EQ(replaced("T1M6\n"), "T1M06 (TOOL CHANGE)\n");
    std::string long_line(255, 'M');
    controller_definition.replace_rules = {{"M", "ABCDEFGH"}};
    std::string out = replaced(long_line);
    // Every other M is replaced (the character after a match never starts another one).
    EXPECT_EQ(out.size(), 128u * 8u + 127u);
    controller_definition.replace_rules = {{"ZZ", ""}};
    EXPECT_EQ(replaced("G1ZZX1\n"), "G1X1\n");
}

TEST_F(BlockTextTest, SpliceKeepsTheTailOrEndsTheText) {
    std::string t = "G01X1\n";
    splice_string(t, 0, 3, "G1");
    EXPECT_EQ(t, "G1X1\n");
    // A range reaching past the end drops the whole tail, newline included.
    splice_string(t, 2, 100, "Y2");
    EXPECT_EQ(t, "G1Y2");
}

// Positions count from 1: the second point in G01X1.5.0 has index 7 and is reported as 8. Code 5
// is a second decimal point in one number, code 4 a character that is not in the list. Digits and
// line ends pass without being listed.
TEST_F(BlockTextTest, CodeCheckReportsPositionAndErrorCode) {
    controller_definition.check_characters = "XYG.";
    struct Case {
        const char* block;
        int result, code, position;
    } cases[] =
        {
            {"G01X1.5Y2.5\n", 0, 0, 0},        {"G01X1.5.0\n", 1, 5, 8},
            {"G01X1.5Z0\n", 1, 4, 8},          {"G01X1.5Y2.5\r\n", 0, 0, 0},
            {"G01X1.5(Z COMMENT)\n", 1, 4, 8},  // "(" itself is not allowed
        };
    for (const Case& c : cases) {
        int position = 0, code = 0;
        char ch = 0;
        EXPECT_EQ(check_block_syntax(c.block, position, ch, code), c.result) << c.block;
        EXPECT_EQ(code, c.code) << c.block;
        EXPECT_EQ(position, c.position) << c.block;
    }
    // Once parentheses are allowed, the text between them is not checked, but checking resumes
    // after the closing one. An empty list turns the check off.
    controller_definition.check_characters = "XG.()";
    int position = 0, code = 0;
    char ch = 0;
    EXPECT_EQ(check_block_syntax("G1X1.(ANY.. TEXT)X2.\n", position, ch, code), 0);
    EXPECT_EQ(check_block_syntax("G1X1.(A)Z\n", position, ch, code), 1);
    EXPECT_EQ(position, 9);
    EXPECT_EQ(ch, 'Z');
    controller_definition.check_characters.clear();
    EXPECT_EQ(check_block_syntax("anything at all\n", position, ch, code), 0);
}

// The digit after the slash selects the switch. A slash without a digit obeys switch 1 and also
// switch 0. Leading blanks are passed over, but a slash later in the block does not count.
TEST_F(BlockTextTest, OptionalBlockSkipBySwitch) {
    unsigned char* sw = controller_definition.block_skip_switches;
    EXPECT_EQ(block_is_skipped("/2G01X0\n"), 0);
    sw[2] = 1;
    EXPECT_EQ(block_is_skipped("/2G01X0\n"), 1);
    EXPECT_EQ(block_is_skipped(" \t/2G01X0\n"), 1);
    EXPECT_EQ(block_is_skipped("/G01X0\n"), 0);
    sw[1] = 1;
    EXPECT_EQ(block_is_skipped("/G01X0\n"), 1);
    EXPECT_EQ(block_is_skipped("/1G01X0\n"), 1);
    EXPECT_EQ(block_is_skipped("/3G01X0\n"), 0);
    EXPECT_EQ(block_is_skipped("G01X0/\n"), 0);
    sw[1] = 0;
    sw[0] = 1;
    EXPECT_EQ(block_is_skipped("/G01X0\n"), 1);
}

TEST_F(BlockTextTest, LineEndsAndNextNonblank) {
    std::string a = "G01X1\r\n", b = "M30", c = "X1\n";
    normalise_line_end(a);
    normalise_line_end(b);
    normalise_line_end(c);
    EXPECT_EQ(a, "G01X1\n");
    EXPECT_EQ(b, "M30\n");
    EXPECT_EQ(c, "X1\n");
    // The search begins after the given index, so 0 skips the T and finds the equals sign at 2.
    // Only the first nonblank character is compared: in T5 that is the 5, hence -1.
    EXPECT_EQ(next_nonblank_is("T = \"A\"", 0, '='), 2);
    EXPECT_EQ(next_nonblank_is("T = \"A\"", 2, '"'), 4);
    EXPECT_EQ(next_nonblank_is("T5", 0, '='), -1);
}

}  // namespace
