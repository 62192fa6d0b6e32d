// NC word readers. The numeric text is converted with std::from_chars, so the result
// never depends on the process locale.
#include "nc/word_readers.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "definitions/controller_definition.h"
#include "definitions/tool_table.h"
#include "nc/modal_state.h"

namespace {

// Each reader first measures the word's text with word_text, which yields its bounds and whether
// it holds a point, then converts it with text_value or, for integers, digit by digit. The readers
// differ in how they scale a number without a point and in whether they move pos. parse_axis_word
// also records in nc_modal_state which form it met. Tool names are matched separately against the
// tool table.
struct WordText {
    int begin;
    int end;  // first character after the text
    bool has_point;
};

// Where ";" ends the block, it also ends the word before it.
bool ends_text(char c) {
    return ends_word_text(c) || (c == ';' && semicolon_ends_block());
}

WordText word_text(int pos, const char* block) {
    WordText w{pos, pos, false};
    // The terminating NUL also ends the text, so the scan stays inside the block.
    while (!ends_text(block[w.end])) {
        if (block[w.end] == '.') w.has_point = true;
        ++w.end;
    }
    return w;
}

double text_value(const char* block, const WordText& w) {
    int p = w.begin;
    while (p < w.end && (block[p] == ' ' || block[p] == '\t')) ++p;
    // The sign is taken off here because std::from_chars does not accept a leading "+". "-.5" is
    // read as .5 and then negated.
    double sign = 1.0;
    if (p < w.end && (block[p] == '+' || block[p] == '-')) {
        if (block[p] == '-') sign = -1.0;
        ++p;
    }
    double value = 0.0;
    auto result = std::from_chars(block + p, block + w.end, value);
    // Text without a number, including empty text, counts as 0.
    if (result.ec != std::errc()) return 0.0;
    return sign * value;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

int semicolon_ends_block() {
    const ControllerDefinition& c = controller_definition;
    return (c.dialect == DIALECT_HEIDENHAIN || c.dialect_siemens) ? 1 : 0;
}

int parse_int_word(int& pos, const char* block) {
    int p = pos;
    while (block[p] == ' ' || block[p] == '\t') ++p;
    if (ends_text(block[p])) {
        pos = static_cast<int>(std::strlen(block));
        return 0;
    }
    WordText w = word_text(pos, block);
    pos = w.end;
    long long sign = 1;
    if (block[p] == '+' || block[p] == '-') {
        if (block[p] == '-') sign = -1;
        ++p;
    }
    long long value = 0;
    while (p < w.end && block[p] >= '0' && block[p] <= '9') {
        // Growth stops once the value reaches INT_MAX, so the long long cannot overflow however
        // many digits follow. Eleven nines stop at 9999999999 and are then limited to 2147483647.
        if (value < INT_MAX) value = value * 10 + (block[p] - '0');
        ++p;
    }
    value *= sign;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

double parse_axis_word(int& pos, const char* block) {
    WordText w = word_text(pos, block);
    pos = w.end;
    double value = text_value(block, w);
    // In this mode decimal_mode keeps its earlier value.
    if (controller_definition.decimal_point_mode == 3) return value;
    if (w.has_point) {
        nc_modal_state.decimal_mode = 2;
        return value;
    }
    nc_modal_state.decimal_mode = 1;
    // With a length unit of 1000, "1500" gives 1.5, whereas "1500." was returned above as 1500.
    return value / controller_definition.length_unit;
}

double parse_word_value(int& pos, const char* block) {
    WordText w = word_text(pos, block);
    pos = w.end;
    return text_value(block, w);
}

double parse_word_scaled(int pos, const char* block) {
    WordText w = word_text(pos, block);
    double value = text_value(block, w);
    // "500" gives 0.5 and "2." gives 2.
    return w.has_point ? value : value * 0.001;
}

double parse_word_scaled_by_mode(int pos, const char* block) {
    if (controller_definition.decimal_point_mode == 3) {
        return text_value(block, word_text(pos, block));
    }
    return parse_word_scaled(pos, block);
}

double parse_word_divided(int pos, const char* block, double divisor) {
    WordText w = word_text(pos, block);
    double value = text_value(block, w);
    // A divisor of 0 returns the value as written instead of dividing.
    return w.has_point || divisor == 0.0 ? value : value / divisor;
}

int find_tool_by_name(const char* text, int length) {
    if (!text || length < 0) return 0;
    int last = tool_table.max_magazine;
    // Keeps n below slot_count even when the configured magazine is larger: 50 with 31 slots
    // searches 1 to 30.
    if (last >= tool_table.slot_count) last = tool_table.slot_count - 1;
    for (int n = 1; n <= last; ++n) {
        const ToolShape& shape = tool_table.tool_shapes[static_cast<std::size_t>(n)];
        if (!shape.defined || !shape.name) continue;
        const std::string& name = *shape.name;
        // Comparing lengths first keeps the index below inside the name. Only length characters of
        // text are read, so it needs no terminator. When two tools share a name, the lower slot
        // wins.
        if (static_cast<int>(name.size()) != length) continue;
        bool same = true;
        for (int i = 0; i < length && same; ++i)
            same = upper(name[static_cast<std::size_t>(i)]) == upper(text[i]);
        if (same) return n;
    }
    return 0;
}
