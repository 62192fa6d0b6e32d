// Offset-memory entries of the controller definition: MEMORY D/H/F/EXOFS/WK/G5/REF-PT
// lines and the short offset lines "Dnn", "Hnn", "Fnn". An entry's number is read over
// exactly the digits written after its letters; a number outside its table (D, H, F above
// 999, WK above 200, G5 other than G53..G59, REF-PT other than 1..4) leaves every table
// unchanged.
#include <cstring>

#include "definitions/controller_definition.h"
#include "definitions/ctl_line_handlers.h"
#include "definitions/offset_memory.h"
#include "definitions/text_syntax.h"

namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void read_three_doubles(int pos, const char* line, double out[3]) {
    read_double_at(pos, line, out[0]);
    read_next_double(pos, line, out[1]);
    read_next_double(pos, line, out[2]);
}

// The value after the first one of a D or H entry: it must follow the first value's text
// after a blank, a TAB or a comma; else 0.
float read_second_value(int pos, const char* line) {
    skip_number(pos, line);
    char c = line[pos];
    if (c != ' ' && c != '\t' && c != ',') return 0.0f;
    while (line[pos] == ' ' || line[pos] == '\t' || line[pos] == ',') ++pos;
    if (!is_number_start(line[pos]) || line[pos] == '\n') return 0.0f;
    float value = 0.0f;
    read_float_at(pos, line, value);
    return value;
}

// D, H or F entry with its letter at pos. Returns false when no digit follows the letter.
bool read_tool_offset_entry(const char* line, int pos) {
    char letter = upper(line[pos]);
    int at = pos + 1;
    int number = read_digit_run(at, line);
    if (number < 0) return false;
    if (number >= OFFSET_NUMBERS) return true;
    OffsetMemory& m = offset_memory;
    float value = 0.0f;
    read_float_at(at, line, value);
    if (letter == 'F') {
        m.f_values[number] = value;
    } else if (letter == 'D') {
        m.d_offsets[number] = value;
        m.d_offsets_2[number] = read_second_value(at, line);
    } else {
        m.h_offsets[number] = value;
        m.h_offsets_2[number] = read_second_value(at, line);
    }
    return true;
}

void read_work_offset_entry(const char* line, int pos) {
    OffsetMemory& m = offset_memory;
    if (matches_word(line + pos, "EXOFS")) {
        read_three_doubles(pos + 5, line, m.work_offsets[0]);
    } else if (matches_word(line + pos, "WK")) {
        int at = pos + 2;
        int number = read_digit_run(at, line);
        if (number >= 0 && number < WORK_OFFSET_ENTRIES)
            read_three_doubles(at, line, m.work_offsets[number]);
    } else if (matches_word(line + pos, "G5")) {
        int at = pos + 2;
        int code = read_digit_run(at, line);  // G53 is EXOFS, G54..G59 are WK1..WK6
        if (code >= 3 && code <= 9) read_three_doubles(at, line, m.work_offsets[code - 3]);
    } else if (matches_word(line + pos, "REF-PT")) {
        int at = pos + 6;
        int point = read_digit_run(at, line);
        if (point < 0) point = 1;
        if (point < 1 || point > REF_POINT_COUNT) return;
        float* xyz = m.ref_points[point - 1];
        read_float_at(at, line, xyz[0]);
        read_next_float(at, line, xyz[1]);
        read_next_float(at, line, xyz[2]);
        m.ref_point_defined[point - 1] = 1;
    }
}

}  // namespace

void read_memory_line(const std::string& line, int pos, int) {
    const char* text = line.c_str();
    skip_blanks_equals(pos, text);
    char letter = upper(text[pos]);
    if (letter == 'D' || letter == 'H' || letter == 'F') {
        read_tool_offset_entry(text, pos);
    } else {
        read_work_offset_entry(text, pos);
    }
}

bool read_short_offset_line(const std::string& line, int pos) {
    char letter = upper(line.c_str()[pos]);
    if (letter != 'D' && letter != 'H' && letter != 'F') return false;
    return read_tool_offset_entry(line.c_str(), pos);
}
