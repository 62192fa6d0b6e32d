// The verification report: a text file of an NC program's facts. The user's template
// "verify_form.def" (current folder, then program folder) is copied line by line with each
// "$" keyword replaced by its value (nc/report_keywords.h); without a template a short
// fixed summary in the interface language is written instead. The report is
// "verify." + VERIFY SUFFIX in Target_VERIFYdir (FIXED naming) or the NC program's name
// with "_verify." + suffix (AUTO), written anew or appended (CREATE MODE(VERIFY)).
// The report keeps no state; only $GCODEW clears the G54 to G59 flags of the statistics.
#pragma once

#include <cstdio>
#include <string>

#include "platform/shell/shell_types.h"

constexpr const char* REPORT_TEMPLATE_NAME = "verify_form.def";
constexpr std::size_t REPORT_TEMPLATE_LINE_CHARS = 1023;  // longer lines come in pieces

// The report's path by the settings: FIXED joins Target_VERIFYdir and "verify." + suffix;
// AUTO replaces the NC program's extension (from the last "." of its last path component)
// by "_verify." + suffix, or appends that when the last component has no ".".
std::string verification_report_path();

// The NC program's path with its extension replaced by, or else followed by, ending.
// A "." counts only in the last component ("/" and "\" both separate components).
std::string replace_program_extension(const std::string& nc_path, const std::string& ending);

// Writes one template line (at most REPORT_TEMPLATE_LINE_CHARS, with its "\n" when it has
// one) with its keywords replaced. A keyword whose consumption reaches the line's end is
// followed by one "\n", whether or not it took in the line's own line end.
void write_template_line(std::FILE* out, const std::string& line);

// The seven lines written when there is no template: the NC path, the note that the
// template is missing, the rapid and feed lengths, the machining time, and the maximum and
// minimum of the machine axes serving the grid's u, v and w.
void write_fixed_summary(std::FILE* out);

// Writes the report from the current statistics. quiet not 0: the written report is not
// opened with the shell afterwards. Returns 1 when the report was written; 0 when it could
// not be opened (the "Write protect" message was shown, nothing is written) or a write
// failed (the report is then not opened either).
int write_verification_report(platform::WindowId window, int quiet);
