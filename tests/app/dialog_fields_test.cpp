// The numeric field helpers: the two-operand expression rule worked by hand, the 24
// characters a field is read to, refusal of a value out of range with the text kept, the
// formatted field text and grouping by thousands.
#include "app/dialog_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app_test_fixture.h"
#include "platform/shell/dialogs.h"

namespace {

using platform::ControlKind;
using platform::DialogDescription;
using platform::DialogRow;

constexpr int FIELD = 100;

const DialogRow FIELD_ROWS[] = {{FIELD, ControlKind::edit, 10, 10, 60, 12, "", nullptr}};
const DialogDescription FIELD_DIALOG{139, "精度", "Pitch", 100, 40, 0, nullptr, 9, FIELD_ROWS, 1};

platform::LResult field_proc(platform::WindowId, unsigned, platform::WParam, platform::LParam) {
    return 0;
}

class DialogFieldsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        owner_ = make_main_window();
        ASSERT_NE(owner_, 0u);
        dialog_ = platform::create_dialog(owner_, FIELD_DIALOG, field_proc, 0);
        ASSERT_NE(dialog_, 0u);
    }
    platform::WindowId owner_ = 0;
    platform::WindowId dialog_ = 0;
};

}  // namespace

TEST(EvalSimpleExpression, OperatorAndOperandsAsWorkedByHand) {
    struct Case {
        const char* text;
        double value;
        int result;
    };
    const Case cases[] = {
        {"12.5+3", 15.5, 1}, {"10/0", 10.0, 1},  // division by 0 keeps the first operand
        {"-4*2", -8.0, 1},                       // the leading minus belongs to the first number
        {"7", 7.0, 0},                           // no operator: the plain number
        {"1e-3", -2.999, 1},  // 0.001, then "-" is the operator and 3 the operand
        {"abc", 0.0, 0},      // no digit, sign or point
        {"", 0.0, 0},        {"8/-2", -4.0, 1},  // the second operand takes its own sign
        {" 2 * 3", 6.0, 1},                      // blanks before each number are skipped
        {"3-", 3.0, 1},                          // an operator without a second number subtracts 0
        {"+5", 5.0, 0},                          // the sign starts the number; nothing follows it
        {"x5+2", 2.0, 1},    // no leading number (0), yet "+" follows the first digit
        {"9*2+1", 18.0, 1},  // two operands only: "+1" is not read
    };
    for (const Case& c : cases) {
        double value = -123.0;
        EXPECT_EQ(eval_simple_expression(c.text, value), c.result) << c.text;
        EXPECT_NEAR(value, c.value, 1e-12) << c.text;
    }
}

TEST(GroupThousands, CommasEveryThreeDigitsFromTheRight) {
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "1,234,567"},        {"123", "123"}, {"1234", "1,234"},
        {"123456", "123,456"},           {"", ""},       {"-1234", "-1,234"},
        {"1000000000", "1,000,000,000"},
    };
    for (const auto& [in, out] : cases) {
        std::string digits = in;
        group_thousands(digits);
        EXPECT_EQ(digits, out) << in;
    }
}

TEST_F(DialogFieldsTest, FormattedValueReadsBackAsNumberAndExpression) {
    set_dlg_double(dialog_, FIELD, "%8.3f", 12.5);
    EXPECT_EQ(platform::get_dlg_item_text(dialog_, FIELD), "  12.500");
    double value = 0.0;
    EXPECT_EQ(get_dlg_double(dialog_, FIELD, value), 1);
    EXPECT_DOUBLE_EQ(value, 12.5);

    platform::set_dlg_item_text(dialog_, FIELD, "12.5+3");
    EXPECT_EQ(get_dlg_expression(dialog_, FIELD, value), 1);
    EXPECT_DOUBLE_EQ(value, 15.5);
    EXPECT_EQ(get_dlg_double(dialog_, FIELD, value), 1);  // a plain read stops at "+"
    EXPECT_DOUBLE_EQ(value, 12.5);
}

TEST_F(DialogFieldsTest, OnlyTheFirst24CharactersAreRead) {
    // "1+" and 22 zeros fill the 24 characters; the "5" after them is not read.
    platform::set_dlg_item_text(dialog_, FIELD, "1+" + std::string(22, '0') + "5");
    double value = 0.0;
    EXPECT_EQ(get_dlg_expression(dialog_, FIELD, value), 1);
    EXPECT_DOUBLE_EQ(value, 1.0);
}

TEST_F(DialogFieldsTest, ResultsOutOfRangeAreRefusedAndTheTextKept) {
    for (const char* text : {"1e308*10", "1e999", "-1e308-1e308", "1e300/1e-300"}) {
        platform::headless_state.calls.clear();
        platform::set_dlg_item_text(dialog_, FIELD, text);
        double value = 42.0;
        const int read = std::string(text) == "1e999" ? get_dlg_double(dialog_, FIELD, value)
                                                      : get_dlg_expression(dialog_, FIELD, value);
        EXPECT_EQ(read, 0) << text;
        EXPECT_EQ(value, 42.0) << text;
        EXPECT_EQ(platform::get_dlg_item_text(dialog_, FIELD), text);
        EXPECT_TRUE(platform::recorded_call_starts_with("message_box 入力エラー | 値が範囲外です"))
            << text;
    }
}

TEST_F(DialogFieldsTest, FloatFieldsRefuseValuesBeyondTheFloatRange) {
    struct Case {
        const char* text;
        int read;
        float value;
    };
    // FLT_MAX is about 3.4028e38; a double above it has no float to become.
    const Case cases[] = {
        {"3.4e38", 1, 3.4e38f}, {"-3.4e38", 1, -3.4e38f}, {"0.1", 1, 0.1f},
        {"3.5e38", 0, 42.0f},   {"-1e300", 0, 42.0f},     {"1e999", 0, 42.0f},
    };
    for (const Case& c : cases) {
        platform::headless_state.calls.clear();
        platform::set_dlg_item_text(dialog_, FIELD, c.text);
        float value = 42.0f;
        EXPECT_EQ(get_dlg_float(dialog_, FIELD, value), c.read) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(platform::recorded_call_starts_with("message_box 入力エラー | 値が範囲外です"),
                  c.read ? 0 : 1)
            << c.text;
    }
}
