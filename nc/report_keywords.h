// The "$" keywords of the verification report template and the value writers they share
// with the fixed summary. A keyword is found by comparing the text at its "$" with the
// keyword table in order, ignoring case, over each keyword's length; the first row that
// matches wins, so every longer keyword stands before any keyword that is its beginning.
// Values come from the last pre-scan (program_statistics) and, at the moment of writing,
// from the paths, offsets, settings, the NC file's size and the removed volume. Flag lists
// are walked only within the flags that exist, whatever the limits say.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

// A length or a time written as a whole number: value + 0.5 truncated toward zero, held
// within the int range (NaN gives 0).
long long report_rounded(double value);

// A feed or speed written as a whole number: truncated toward zero, held within the int
// range (NaN gives 0).
long long report_truncated(double value);

// Writes every index i from first to last (ascending, inclusive) whose flag is exactly 1,
// each as "%02d", separated by "," without blanks; "None" when none qualifies (also when
// last < first). Indices outside flags are never read: last is bounded by its size.
void write_flag_list(std::FILE* out, int first, int last, std::span<const std::uint8_t> flags);

// Writes " %02d:%02d:%02d" (hours, minutes, seconds by integer division); from 100 hours
// on " %d:%02d:%02d". Both forms start with a blank.
void write_hms(std::FILE* out, long long seconds);

// Writes the value of the keyword at text (text[0] is "$"; text is zero-terminated) in
// the controller's dialect, or nothing when no keyword matches. Returns the characters the
// keyword consumes from its "$" on: as a rule its length; 8 for $EXOFS, 5 for $G5 and
// $WK, 2 for a "$" that starts no keyword. The count may reach past the text's end.
int write_report_keyword(std::FILE* out, const char* text);
