// Address words; see nc_word_format.h. Decimal values are built from the integer count
// digit by digit, so no binary fraction can ever show as a wrong last digit.
#include "nc/nc_word_format.h"

#include <cstdio>
#include <cstdlib>

#include "workpiece/geometry.h"

namespace {

bool is_power_of_ten(int unit) {
    if (unit < 1) return false;
    while (unit % 10 == 0) unit /= 10;
    return unit == 1;
}

std::int64_t power_of_ten(int exponent) {
    std::int64_t p = 1;
    for (int i = 0; i < exponent; ++i) p *= 10;
    return p;
}

int trailing_zero_digits(std::int64_t count, int limit) {
    int t = 0;
    while (t < limit && count != 0 && count % 10 == 0) {
        count /= 10;
        ++t;
    }
    return t;
}

// The value count / 10^d with `decimals` decimals (decimals <= d, the dropped digits are 0).
std::string decimal_text(std::int64_t count, int d, int decimals) {
    const std::int64_t scale = power_of_ten(d);
    const std::uint64_t magnitude = count < 0 ? static_cast<std::uint64_t>(-(count + 1)) + 1
                                              : static_cast<std::uint64_t>(count);
    const std::uint64_t whole = magnitude / static_cast<std::uint64_t>(scale);
    std::uint64_t fraction = magnitude % static_cast<std::uint64_t>(scale);
    fraction /= static_cast<std::uint64_t>(power_of_ten(d - decimals));
    std::string digits(static_cast<std::size_t>(decimals), '0');
    for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%llu.", count < 0 ? "-" : "",
                  static_cast<unsigned long long>(whole));
    return buffer + digits;
}

}  // namespace

int unit_decimals(int unit) {
    int digits = 0;
    for (int u = unit < 1 ? 1 : unit; u > 0; u /= 10) ++digits;
    return digits - 1;
}

std::int64_t position_count(double mm, int unit) {
    return round_half_away(static_cast<double>(unit) * mm);
}

std::string format_nc_word(const char* letter, std::int64_t count, int unit,
                           int decimal_point_mode) {
    std::string word = letter;
    if (decimal_point_mode != WORD_DECIMAL_YES && decimal_point_mode != WORD_DECIMAL_NORMAL) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(count));
        return word + buffer;
    }
    if (count == 0) return word + "0.0";
    const int d = unit_decimals(unit);
    const int t = trailing_zero_digits(count, d);
    const int decimals = d - t < 1 ? 1 : d - t;
    if (is_power_of_ten(unit) && d >= 1) return word + decimal_text(count, d, decimals);
    // A unit of 1 (whole millimetres) or one that is no power of ten.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                  static_cast<double>(count) / (unit < 1 ? 1 : unit));
    return word + buffer;
}
