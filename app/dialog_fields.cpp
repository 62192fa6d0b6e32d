// The numeric field helpers; see dialog_fields.h.
#include "app/dialog_fields.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shell/dialogs.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"

namespace {

// The decimal number at the start of text after blanks (sign, digits, point, exponent),
// 0 when none starts there; a value beyond the double range gives infinity.
double leading_number(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    // from_chars accepts no leading plus, so one is stepped over here. It stays in front of a
    // second sign, so "+-5" fails to parse and gives 0 instead of -5.
    if (text[0] == '+' && text[1] != '-' && text[1] != '+') ++text;
    const char* end = text + std::strlen(text);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text, end, value, std::chars_format::general);
    if (ec == std::errc()) return value;
    // from_chars leaves value untouched on a range error, so strtod supplies the result: "1e999"
    // becomes infinity, which accept_field_value then refuses.
    if (ec == std::errc::result_out_of_range) return std::strtod(text, nullptr);
    return 0.0;
}

std::string field_text(platform::WindowId dialog, int control) {
    std::string text = platform::get_dlg_item_text(dialog, control);
    if (text.size() > DIALOG_FIELD_CHARS) text.resize(DIALOG_FIELD_CHARS);
    return text;
}

// Takes a finite result into value; refuses any other with a message on the dialog.
int accept_field_value(platform::WindowId dialog, double result, double& value) {
    if (std::isfinite(result)) {
        value = result;
        return 1;
    }
    platform::message_box(dialog, ui_text("The value is out of range.", "値が範囲外です"),
                          ui_text("Input error", "入力エラー"),
                          platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TOPMOST);
    return 0;
}

}  // namespace

int eval_simple_expression(const std::string& text, double& value) {
    const std::size_t first = text.find_first_of("0123456789-+.");
    if (first == std::string::npos) {
        value = 0.0;
        return 0;
    }
    value = leading_number(text.c_str());
    // The search starts one past first so that a leading sign is not taken for the operator:
    // "-4*2" finds "*" at index 2 and gives -8. Only this first operator counts, so "1+2+3" gives
    // 3.
    const std::size_t op = text.find_first_of("-+*/", first + 1);
    if (op == std::string::npos) return 0;
    // An operator at the end of the text leaves an empty operand, which reads as 0: "5+" gives 5
    // and "5*" gives 0.
    const double second = leading_number(text.c_str() + op + 1);
    switch (text[op]) {
        case '+':
            value += second;
            break;
        case '-':
            value -= second;
            break;
        case '*':
            value *= second;
            break;
        default:
            if (second != 0.0) value /= second;
            break;
    }
    return 1;
}

void set_dlg_double(platform::WindowId dialog, int control, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    platform::set_dlg_item_text(dialog, control, text);
}

int get_dlg_double(platform::WindowId dialog, int control, double& value) {
    return accept_field_value(dialog, leading_number(field_text(dialog, control).c_str()), value);
}

int get_dlg_float(platform::WindowId dialog, int control, float& value) {
    const double read = leading_number(field_text(dialog, control).c_str());
    double v = 0.0;
    // NaN fails this comparison too, so it and a number such as 1e39 both go on as HUGE_VAL and
    // are refused before the cast, which is undefined for a double beyond the float range.
    if (!accept_field_value(dialog, std::fabs(read) <= FLT_MAX ? read : HUGE_VAL, v)) return 0;
    value = static_cast<float>(v);
    return 1;
}

int get_dlg_expression(platform::WindowId dialog, int control, double& value) {
    double result = 0.0;
    // The return value is not needed: 0 also stands for a plain number, and result is set on
    // either path.
    eval_simple_expression(field_text(dialog, control), result);
    return accept_field_value(dialog, result, value);
}

void group_thousands(std::string& digits) {
    const std::size_t begin = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    std::string grouped = digits.substr(0, begin);
    const std::size_t count = digits.size() - begin;
    for (std::size_t i = 0; i < count; ++i) {
        // count - i digits are still to be copied, so "1234567" gets its commas at i = 1 and i =
        // 4, with 6 and 3 left. The test i > 0 keeps "-123" from becoming "-,123".
        if (i > 0 && (count - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[begin + i]);
    }
    digits = grouped;
}
