// Where the interpreter's blocks come from: the main NC file, a sub-program file, the
// in-memory image of a memory run, or a reader plug-in. read_next_nc_line delivers one
// block at a time into block_text, always ending in one "\n", and keeps the line counters.
// A physical line longer than one block is delivered in several blocks but counts as one
// line everywhere, so every later line number stays that of the file.
#pragma once

#include <string>

#include "platform/text_file.h"

constexpr int NC_BLOCK_MAX_CHARS = 255;  // characters of a file line delivered per block

struct NcSource {
    std::string nc_path;             // full path of the selected NC program
    std::string nc_folder;           // folder of nc_path ending with "/", "" for the current one
    platform::TextReader main_file;  // the open main program
    int main_open = 0;               // 1 while main_file is open
    int main_line_open = 0;          // 1 when the last main block ended inside a physical line
    std::string block_text;          // the current block, ending in "\n" when delivered
    int block_length = 0;            // length of the block as read, after the REPLACE rules
    int main_line = 0;               // lines read from the main file since the reset
    int move_line = 0;               // NC line of the current move
    int display_line = 0;            // line shown for an in-memory sub-program
    int reader_line = 0;             // line the reader plug-in reported last, 0 when none
    int syntax_error_position = 0;   // 1-based position of a CODE CHECK failure
    char syntax_error_char = 0;      // the character at that position
};

extern NcSource nc_source;

// Sets nc_path and nc_folder (the path up to its last "/", "" when it has none).
void set_nc_path(const std::string& path);

// Opens nc_path for reading as the main program (closing a previous one) and sets
// nc_folder. Returns 1, or 0 when it does not open.
int open_nc_main_file();
// Closes the main program when it is open.
void close_nc_main_file();

// Delivers the next block into block_text. Returns 1 when a block is to be interpreted,
// 0 when there is none: the end of the main program (end_state set), the end of a
// sub-program file or of an in-memory entry (the next read continues in the calling
// level), the end of the reader plug-in's path, or a failed CODE CHECK (error_code set).
int read_next_nc_line();

// End of the main input: incremental mode off, and end_state 1 while canned-cycle
// points or lookahead blocks remain, else 2.
void end_of_nc_input();

// Zeroes the line counters (reset_interpreter); files and the path are kept.
void reset_nc_line_counters();
