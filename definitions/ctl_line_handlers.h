// Handlers of the controller-definition keywords that take a list or an offset entry, and
// of the axis keywords; read_ctl_line dispatches to them. Each takes the line, the
// position right after its keyword and the row's argument (an axis 0..2 where it applies).
#pragma once

#include <string>

void read_replace_rule(const std::string& line, int pos, int arg);
void read_block_skip_list(const std::string& line, int pos, int arg);
void read_stop_strings(const std::string& line, int pos, int arg);
void read_wait_list(const std::string& line, int pos, int arg);
void read_memory_line(const std::string& line, int pos, int arg);
void read_char_letter(const std::string& line, int pos, int arg);
void read_axis_code(const std::string& line, int pos, int arg);

// An offset line without MEMORY ("D05 2.5", "H12= 1.0,0.2", "F3 1500"): the letter at pos.
// Returns true when the line was one (a letter D, H or F directly followed by a digit).
bool read_short_offset_line(const std::string& line, int pos);

// Deletes every wait file of run_stop_options that exists in the current folder.
void delete_wait_files();

// True when `name` is a plain file name for the current folder: 1..14 characters, no "/"
// or "\" and no "..".
bool is_plain_wait_file_name(const std::string& name);
