// Line scanners shared by every definition-file reader (tool, arbor, controller, machine,
// colour files and the offset write-back). They work on one NUL-terminated line as the
// line reader hands it out (newline kept at its end) and an int position into it that
// they move by reference. They keep no state and never fail: a missing number reads 0
// and leaves the position, a missing quote gives no name.
// Number starts are the characters "1234567890-." and the newline (which reads as 0).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// True when `text` begins with `word`, compared over the word's length ignoring ASCII case
// (so "Magazine" matches MAGAZINE and "LENGTHX" matches LENGTH).
bool matches_word(const char* text, const char* word);

// Index of the first row of `rows` whose `keyword` matches the text at line + pos by the
// prefix rule, or -1 when none does. Rows are tested in their order: a reader lists a
// longer keyword before a keyword that is a prefix of it.
template <class Row, std::size_t N>
int match_keyword(const char* line, int pos, const Row (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (matches_word(line + pos, rows[i].keyword)) return static_cast<int>(i);
    }
    return -1;
}

// The integer part of a read value: truncated toward zero, clamped to the int range,
// 0 for a NaN.
int truncate_to_int(double value);

// True for "1234567890-." and the newline.
bool is_number_start(char c);

// Advances pos over every blank and "=".
void skip_blanks_equals(int& pos, const char* line);

// Advances pos over blanks, TABs, "=" and the full-width blank U+3000 (bytes E3 80 80).
void skip_separators(int& pos, const char* line);

// Finds the first number start at or after pos; when found, pos is set to it and `value`
// gets the decimal conversion of the text from there (a newline gives 0). When none is
// found, value is 0 and pos is left.
void read_float_at(int& pos, const char* line, float& value);
void read_double_at(int& pos, const char* line, double& value);

// Finds the next "," at or after pos; when found, pos moves to it and the reading goes on
// as read_float_at; when none, value is 0 and pos is left.
void read_next_float(int& pos, const char* line, float& value);
void read_next_double(int& pos, const char* line, double& value);

// Moves pos past the number text that starts at pos (sign, digits, decimal point and
// exponent, as the readers above convert it); pos stays when no number starts there.
void skip_number(int& pos, const char* line);

// The value of the run of decimal digits at pos, moving pos past it; -1 (pos left) when no
// digit is at pos. Runs worth more than DIGIT_RUN_LIMIT give DIGIT_RUN_LIMIT.
constexpr int DIGIT_RUN_LIMIT = 1000000;
int read_digit_run(int& pos, const char* line);

// value := 0; then the first number start after the next ";" at or after pos is read,
// moving pos to it, but only when no "," lies between pos and that number start.
void read_float_after_semicolon(int& pos, const char* line, float& value);

// Replaces `name` with the text between the first pair of double quotes at or after pos
// (pos ends on the closing quote). Without a closing quote the name becomes empty
// (std::nullopt) and pos moves to the next blank or TAB, or to the end of the line.
void read_quoted_name(int& pos, const char* line, std::optional<std::string>& name);
