// Readers that turn the text of one NC word into a number under the controller's least
// increment (UNIT) and DECIMAL POINT rules. Every reader takes the position of the
// word's first character after its letter and the block (NUL-terminated); the word's
// text runs from there up to the next letter, "(" or newline (in the HEIDENHAIN and
// SIEMENS dialects also ";", which ends the block there). Readers that advance move
// pos over the text; the others leave the digits to the interpreter's scan.
#pragma once

// Integer of the word (blanks, sign, digits; 0 when none), pos moved to the next letter,
// "(" or newline. When the word has no text at all (a letter, "(" or the newline follows
// at once, blanks passed over), pos goes to the end of the block: the rest is not read.
int parse_int_word(int& pos, const char* block);

// Length: as written under DECIMAL POINT NORMAL; otherwise as written when the text holds
// a decimal point (decimal_mode := 2), else divided by UNIT (decimal_mode := 1).
double parse_axis_word(int& pos, const char* block);

// The value as written; pos moved over the text.
double parse_word_value(int& pos, const char* block);

// As written with a decimal point, else times 0.001 (dwell times). pos is not moved.
double parse_word_scaled(int pos, const char* block);

// As written under DECIMAL POINT NORMAL, else as parse_word_scaled.
double parse_word_scaled_by_mode(int pos, const char* block);

// As written with a decimal point, else divided by divisor.
double parse_word_divided(int pos, const char* block, double divisor);

// Magazine slot 1..MAX MAGAZINE whose defined tool has a name of exactly `length`
// characters equal to text in any letter case; 0 when none.
int find_tool_by_name(const char* text, int length);

// 1 when ";" starts a comment that runs to the end of the block (the HEIDENHAIN and
// SIEMENS dialects).
int semicolon_ends_block();

// 1 for the characters that end a word's text: letters, "(", the newline and the end.
inline int ends_word_text(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '(' || c == '\n' || c == '\0';
}
