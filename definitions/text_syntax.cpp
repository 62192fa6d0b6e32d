// Line scanners shared by the definition-file readers; see text_syntax.h.
// Numbers are converted independently of the process locale (always "." as the decimal
// point); the conversion accepts what the C library's atof accepts from a number start.
#include "definitions/text_syntax.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Scans one NUL-terminated line at a position that the caller owns. The readers locate a number
// start or a comma, convert from there and leave the position on the number's first character, not
// behind it. A caller therefore reaches the next value through the comma readers or skip_number.
// The float readers go through the double ones and narrow the result at the end.
char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Index of the first number start at or after pos, or -1.
int find_number_start(int pos, const char* line) {
    for (int i = pos; line[i] != '\0'; ++i) {
        if (is_number_start(line[i])) return i;
    }
    return -1;
}

// Index of the first `c` at or after pos, or -1.
int find_char(int pos, const char* line, char c) {
    const char* hit = std::strchr(line + pos, c);
    return hit ? static_cast<int>(hit - line) : -1;
}

// Decimal conversion of the longest number at text (sign, digits, point, exponent);
// 0 when the text holds no number. Out-of-range values saturate as strtod does.
double convert_number(const char* text) {
    const char* end = text + std::strlen(text);
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text, end, value, std::chars_format::general);
    // A newline or a lone "-" is no number for from_chars, so it ends in the final return of 0.
    if (ec == std::errc()) return value;
    if (ec == std::errc::result_out_of_range) return std::strtod(text, nullptr);
    return 0.0;
}

float to_float(double value) {
    // Casting a double beyond the float range is undefined, so such values become infinity with
    // their sign.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

}  // namespace

bool matches_word(const char* text, const char* word) {
    for (int i = 0; word[i] != '\0'; ++i) {
        // A text shorter than the word stops here, because its terminator differs from the word's
        // character. Nothing behind the terminator is read.
        if (ascii_upper(text[i]) != ascii_upper(word[i])) return false;
    }
    return true;
}

int truncate_to_int(double value) {
    if (std::isnan(value)) return 0;
    // The limits are tested before the cast, which is undefined outside the int range. The lowest
    // int is spelled as a difference because 2147483648 is no int literal.
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

bool is_number_start(char c) {
    // Counting the newline as a start lets an empty value at the line's end read as 0. "+" is not
    // a start, so "+5" is read from the 5.
    return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '\n';
}

void skip_blanks_equals(int& pos, const char* line) {
    while (line[pos] == ' ' || line[pos] == '=') ++pos;
}

void skip_separators(int& pos, const char* line) {
    for (;;) {
        char c = line[pos];
        if (c == ' ' || c == '\t' || c == '=') {
            // The three bytes of the full-width blank are tested left to right, and the test stops
            // at a mismatch, so a line ending in the middle of them is not overrun.
            ++pos;
        } else if (c == '\xE3' && line[pos + 1] == '\x80' && line[pos + 2] == '\x80') {
            pos += 3;
        } else {
            return;
        }
    }
}

void read_double_at(int& pos, const char* line, double& value) {
    int start = find_number_start(pos, line);
    if (start < 0) {
        value = 0.0;
        return;
    }
    // The position stays on the number, so a second call from here reads the same value again.
    pos = start;
    value = convert_number(line + start);
}

void read_float_at(int& pos, const char* line, float& value) {
    double d = 0.0;
    read_double_at(pos, line, d);
    value = to_float(d);
}

void read_next_double(int& pos, const char* line, double& value) {
    int comma = find_char(pos, line, ',');
    if (comma < 0) {
        value = 0.0;
        return;
    }
    // The comma is no number start, so the search runs on behind it: "1.5,2" from 0 ends at
    // position 4 with value 2. If no number follows, the value is 0 and the position stays on the
    // comma.
    pos = comma;
    read_double_at(pos, line, value);
}

void read_next_float(int& pos, const char* line, float& value) {
    double d = 0.0;
    read_next_double(pos, line, d);
    value = to_float(d);
}

void skip_number(int& pos, const char* line) {
    const char* text = line + pos;
    double value = 0.0;
    auto [ptr, ec] =
        std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    // An out-of-range number such as 1e999 still has a known end, so it is skipped too.
    if (ec == std::errc() || ec == std::errc::result_out_of_range) {
        pos += static_cast<int>(ptr - text);
    }
}

int read_digit_run(int& pos, const char* line) {
    if (line[pos] < '0' || line[pos] > '9') return -1;
    int value = 0;
    for (; line[pos] >= '0' && line[pos] <= '9'; ++pos) {
        // Accumulation stops at the limit while the position still passes the remaining digits.
        // The value stays below 10000000 and cannot overflow, and "1234567" returns 1000000.
        if (value < DIGIT_RUN_LIMIT) value = value * 10 + (line[pos] - '0');
    }
    return value < DIGIT_RUN_LIMIT ? value : DIGIT_RUN_LIMIT;
}

void read_float_after_semicolon(int& pos, const char* line, float& value) {
    value = 0.0f;
    int semicolon = find_char(pos, line, ';');
    if (semicolon < 0) return;
    int start = find_number_start(semicolon + 1, line);
    if (start < 0) return;
    // Commas before the semicolon count as well: "5,3;2" read from 0 gives 0, but read from the 3
    // it gives 2.
    for (int i = pos; i < start; ++i) {
        if (line[i] == ',') return;
    }
    pos = start;
    value = to_float(convert_number(line + start));
}

void read_quoted_name(int& pos, const char* line, std::optional<std::string>& name) {
    name.reset();
    int open = find_char(pos, line, '"');
    if (open >= 0) {
        // Stepping behind the opening quote keeps the next search from finding the same quote
        // again.
        pos = open + 1;
        int close = find_char(pos, line, '"');
        if (close >= 0) {
            // A pair of quotes with nothing between them gives an empty name, which differs from
            // no name.
            name = std::string(line + pos, line + close);
            pos = close;
            return;
        }
    }
    while (line[pos] != '\0' && line[pos] != ' ' && line[pos] != '\t') ++pos;
}
