// The colour file (".CTC"): a whole colour scheme as "KEY value" lines, read into the
// pending copy of the colour table. A line counts only when a key starts in its first
// column; the character right after the key is its separator and the rest of the line is
// the value. Keys that the file does not give keep the live colour; a key given twice
// takes its last line. The caller makes the pending copy live.
#pragma once

#include <string>

#include "definitions/color_table.h"

// Reads one colour value: "BLACK" or "WHITE" (the whole text, any case, line end ignored)
// or three numbers red, green, blue, each truncated and clamped to 0..255, a missing
// number being 0. Stores red + 256 x green + 65536 x blue in `colour`.
void parse_colour(const std::string& text, Colour& colour);

// Copies the live colours into the pending copy, then reads file `name` into the pending
// copy. Returns 1 when the file was opened and read, 0 when it does not open (the live
// and pending tables are then unchanged).
int read_colour_file(const std::string& name);
