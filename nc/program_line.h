// One line of an NC program read by its number, with a reader of its own, so that a run
// paused in the same program keeps its place. Lines are counted as the block reader counts
// them: a physical line longer than one block is still one line.
#pragma once

#include <string>

struct ProgramLine {
    std::string text;  // the line's first block, ending in "\n" when the line ends there
    int position = 0;  // bytes of the program up to the end of the line (the progress count)
};

// Reads line `number` (1 is the first) of the program at path into line. Returns 1, or 0
// with line empty when the file does not open or has fewer lines.
int read_program_line(const std::string& path, int number, ProgramLine& line);
