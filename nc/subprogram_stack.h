// The sub-program call stack: up to four levels above the main program, each reading a
// sub-program file from the NC program's folder or an entry of the memory run's image.
// Names from NC text are kept inside the NC folder: "\" is taken as "/", absolute names
// and ".." are refused, and a name whose exact spelling is missing matches any letter
// case (programs written on Windows).
#pragma once

#include <string>

#include "platform/text_file.h"

constexpr int SUBPROGRAM_MAX_DEPTH = 4;
constexpr int SUBPROGRAM_MAX_RUNS = 9999;  // largest repeat count of one call

struct SubprogramLevel {
    platform::TextReader file;  // the sub-program file, none for an in-memory level
    int file_open = 0;
    int in_memory = 0;  // 1 when the level reads from the image
    int entry = 0;      // SubprogramIndex entry of an in-memory level
    int offset = 0;     // bytes of the entry already delivered
    int line = 0;       // line counter of the level
    int line_open = 0;  // 1 when the last block ended inside a physical line
    int runs_left = 0;  // runs still to come after the current one (repeat count - 1)
    std::string name;   // "O%04d", "O%d" or the file name
    std::string path;   // the file of a file level, opened again for each further run
};

struct SubprogramStack {
    int depth = 0;                                     // 0 in the main program, at most 4
    SubprogramLevel levels[SUBPROGRAM_MAX_DEPTH + 1];  // levels 1..4 are used
    int called_start_line = 0;  // start line of the last in-memory call, 0 after a file call
};

extern SubprogramStack subprogram_stack;

// The level being read (depth 1..4); only meaningful while depth > 0.
inline SubprogramLevel& current_subprogram_level() {
    return subprogram_stack.levels[subprogram_stack.depth];
}

// The full path of sub-program `name` inside the NC folder, or "" when the name is
// refused (empty, absolute, holding "..") or no such file exists in any letter case.
std::string resolve_subprogram_path(const std::string& folder, const std::string& name);

// Calls the sub-program file `name` of the NC folder to run `runs` times (1..
// SUBPROGRAM_MAX_RUNS). Returns 1 when it opened and the depth grew; 0 (nothing changed)
// at depth 4 or when the file is refused or missing.
int call_subprogram_file(const std::string& name, int runs = 1);

// Calls the memory run's entry with O number o_number to run `runs` times. Returns 1 when
// the depth grew; 0 without the memory run, when no entry has the number, or at depth 4.
int call_subprogram_memory(int o_number, int runs = 1);

// Ends the current run of the current level (only at depth 1 or more): while runs are
// left the level starts again from its first line, else it is left and a file level is
// closed.
void return_from_subprogram();

// Closes every level and returns to the main program.
void clear_subprogram_stack();
