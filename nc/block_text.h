// Text operations on one NC block: the controller's REPLACE rules, the CODE CHECK of
// allowed characters, the optional block skip test and the line-end normalisation.
// Blocks are std::string and grow as needed, so a rule that lengthens a line never
// overruns anything.
#pragma once

#include <string>

// Replaces the stretch [pos, pos + stretch_length) of text by replacement; a stretch that
// reaches the end of the text ends the text after the replacement.
void splice_string(std::string& text, int pos, int stretch_length, const std::string& replacement);

// Applies the controller's REPLACE rules to text: at each position the first rule whose
// search text matches (any letter case) is taken, and the scan goes on one character
// after the end of the match. length (the block length) grows by the change of length.
void apply_replace_rules(int& length, std::string& text);

// CODE CHECK of the block against the controller's CHECK CHAR list (an empty list lets
// every character pass). Returns 0 when the block passes; 1 with error_position (1-based)
// and error_char set when a character is not allowed (NC error 4) or a word holds a
// second decimal point (NC error 5), the error going to error_code.
int check_block_syntax(const std::string& text, int& error_position, char& error_char,
                       int& error_code);

// 1 when the block is to be passed over by the optional block skip: its first character
// after blanks and tabs is "/" and the switch it names (n of "/n" for 2..9, else 1; switch
// 0 counts as 1) is on.
int block_is_skipped(const std::string& text);

// Position of the first character after text[pos] that is not a blank or a tab when that
// character is c, else -1.
int next_nonblank_is(const char* text, int pos, char c);

// A block ending in carriage return and newline loses the carriage return; a block that
// does not end in a newline gets one.
void normalise_line_end(std::string& text);
