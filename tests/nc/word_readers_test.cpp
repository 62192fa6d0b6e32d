// Word readers under UNIT and DECIMAL POINT, tool names, least-increment rounding.
#include "nc/word_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/tool_table.h"
#include "nc/modal_state.h"

namespace {

// Checks how numbers are read from the text of NC words and how lengths are rounded to whole
// increments. The readers take no settings as arguments: they get them from the global
// controller_definition and, for axis words, leave a mark in nc_modal_state. SetUp therefore
// resets both globals before each test, and a test then sets the fields it depends on. TearDown
// restores the definition and frees the tool tables, which the tool name test allocates.
class WordReadersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_controller_definition();
        reset_modal_state();
    }
    void TearDown() override {
        reset_controller_definition();
        free_tool_tables();
    }
};

// Value of parse_axis_word for the word text after the letter, and where it stopped.
double axis_value(const char* text, int* stop = nullptr) {
    int pos = 0;
    double v = parse_axis_word(pos, text);
    if (stop) *stop = pos;
    return v;
}

TEST_F(WordReadersTest, AxisWordsFollowUnitAndDecimalPoint) {
    // In this mode a word without a point counts increments, so 100 at length_unit 1000 is 100 /
    // 1000 = 0.1, while "100." is taken as written. The reader also records which form it met: 1
    // without a point, 2 with one.
    controller_definition.decimal_point_mode = 0;  // NO
    controller_definition.length_unit = 1000;
    EXPECT_DOUBLE_EQ(axis_value("100\n"), 0.1);
    EXPECT_EQ(nc_modal_state.decimal_mode, 1);
    EXPECT_DOUBLE_EQ(axis_value("100.\n"), 100.0);
    EXPECT_EQ(nc_modal_state.decimal_mode, 2);
    EXPECT_DOUBLE_EQ(axis_value("-5\n"), -0.005);
    EXPECT_DOUBLE_EQ(axis_value(" +2.5Y1\n"), 2.5);
    controller_definition.length_unit = 10000;
    EXPECT_DOUBLE_EQ(axis_value("25Y\n"), 0.0025);
    controller_definition.decimal_point_mode = 3;  // NORMAL
    // Set by hand so that the check below shows a word without a point leaving 3 here, where mode
    // 0 gave 1.
    nc_modal_state.decimal_mode = 3;
    EXPECT_DOUBLE_EQ(axis_value("100\n"), 100.0);
    EXPECT_EQ(nc_modal_state.decimal_mode, 3);
    int stop = 0;
    // The second point ends the value but not the word: ".0" is passed over and reading stops at
    // Z, index 5.
    EXPECT_DOUBLE_EQ(axis_value("1.5.0Z2\n", &stop), 1.5);
    EXPECT_EQ(stop, 5);
    EXPECT_DOUBLE_EQ(axis_value("-.5(C)\n", &stop), -0.5);
    EXPECT_EQ(stop, 3);
    EXPECT_DOUBLE_EQ(axis_value("\n"), 0.0);
}

TEST_F(WordReadersTest, ScaledAndDividedReadersDoNotMove) {
    EXPECT_DOUBLE_EQ(parse_word_scaled(0, "1000\n"), 1.0);
    EXPECT_DOUBLE_EQ(parse_word_scaled(0, "1.5\n"), 1.5);
    // The divisor applies only to text without a point: 45000 / 1000 = 45, but "45." stays 45.
    EXPECT_DOUBLE_EQ(parse_word_divided(0, "45000\n", 1000.0), 45.0);
    EXPECT_DOUBLE_EQ(parse_word_divided(0, "45.\n", 1000.0), 45.0);
    controller_definition.decimal_point_mode = 3;
    EXPECT_DOUBLE_EQ(parse_word_scaled_by_mode(0, "1000\n"), 1000.0);
    controller_definition.decimal_point_mode = 0;
    EXPECT_DOUBLE_EQ(parse_word_scaled_by_mode(0, "1000\n"), 1.0);
    int pos = 0;
    EXPECT_DOUBLE_EQ(parse_word_value(pos, "1200 M3\n"), 1200.0);
    // The blank after the digits is consumed too, so the position is that of M.
    EXPECT_EQ(pos, 5);
}

TEST_F(WordReadersTest, IntWordsAndWordsWithoutText) {
    struct Case {
        const char* text;
        int value;
        int stop;  // -1: end of the block
    } cases[] = {
        {"01X1\n", 1, 2},  {"-12 Y\n", -12, 4},
        {" 3(A)\n", 3, 2}, {"X10\n", 0, -1},
        {" X10\n", 0, -1}, {"\n", 0, -1},
        {"1.9Z\n", 1, 3},  {"99999999999\n", 2147483647, 11},
    };
    for (const Case& c : cases) {
        int pos = 0;
        EXPECT_EQ(parse_int_word(pos, c.text), c.value) << c.text;
        // strlen counts the newline, so a word without digits such as "X10\n" must leave the
        // position at 4, behind the whole block.
        int stop = c.stop < 0 ? static_cast<int>(std::strlen(c.text)) : c.stop;
        EXPECT_EQ(pos, stop) << c.text;
    }
}

TEST_F(WordReadersTest, RoundToIncrementHalvesAwayFromZero) {
    controller_definition.length_unit = 1000;
    EXPECT_EQ(round_to_increment(0.0005), 1);
    EXPECT_EQ(round_to_increment(-0.0005), -1);
    EXPECT_EQ(round_to_increment(0.0004), 0);
    EXPECT_EQ(round_to_increment(0.0), 0);
    EXPECT_EQ(round_to_increment(12.3456), 12346);
    // Lengths beyond the range of the count stop at its ends; NaN counts as nothing.
    EXPECT_EQ(round_to_increment(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(round_to_increment(-1e300), std::numeric_limits<int>::min());
    // 3.0e6 * 1000 is 3e9, above the int maximum of 2147483647, so an ordinary finite length can
    // reach the limit too.
    EXPECT_EQ(round_to_increment(3.0e6), std::numeric_limits<int>::max());
    EXPECT_EQ(round_to_increment(std::numeric_limits<double>::infinity()),
              std::numeric_limits<int>::max());
    EXPECT_EQ(round_to_increment(std::nan("")), 0);
}

TEST_F(WordReadersTest, ToolNamesMatchInAnyCaseAndExactLength) {
    define_settings.max_magazine = 20;
    ASSERT_EQ(alloc_tool_tables(), 1);
    tool_table.tool_shapes[3].defined = 1;
    tool_table.tool_shapes[3].name = "Ball10";
    tool_table.tool_shapes[5].name = "FLAT";  // not defined
    tool_table.tool_shapes[7].defined = 1;
    // Same name as shape 3 apart from case; the search must return the lower index.
    tool_table.tool_shapes[7].name = "ball10";
    EXPECT_EQ(find_tool_by_name("BALL10", 6), 3);
    // The length bounds the name, so the closing quote is not compared.
    EXPECT_EQ(find_tool_by_name("BALL10\"", 6), 3);
    EXPECT_EQ(find_tool_by_name("BALL1", 5), 0);
    EXPECT_EQ(find_tool_by_name("FLAT", 4), 0);
    EXPECT_EQ(find_tool_by_name("", 0), 0);
}

}  // namespace
