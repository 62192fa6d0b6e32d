// The keyword scan of one magazine slot's line in the tool file: shape keywords (CUTTER,
// DRILL, BALL, ...), then length records, holders, an arbor file, shift, pen, load limits,
// feed tables and NAME=. Words that are no keyword are skipped one character at a time;
// the scan never reads past the line's end.
#pragma once

#include <optional>
#include <string>

// Scans `line` (NUL-terminated, newline kept) for the keywords of slot `slot`, starting
// at position `start` (clamped to the line's length). The slot must exist in the table.
void scan_tool_line(int slot, const char* line, int start);

// The arbor file name that follows an ATL keyword at pos: blanks, TABs, "=" and full-width
// blanks are skipped, the rest of the line up to its newline is the name (trailing blanks
// dropped). None when the name is longer than 255 characters.
std::optional<std::string> arbor_file_name_at(int& pos, const char* line);
