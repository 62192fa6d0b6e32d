// The keyword table of the report template and one small writer per kind of value. The
// table's order is the matching order; $GCODEW exists only in the default dialect, so in
// the others the text reads as $GCODE followed by a plain "W".
#include "nc/report_keywords.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/offset_memory.h"
#include "definitions/tool_table.h"
#include "nc/nc_source.h"
#include "nc/program_statistics.h"
#include "workpiece/height_grid.h"

namespace {

using PS = ProgramStatistics;

constexpr double NO_RAPID_FEEDRATE = 999999999.0;
constexpr int UNKNOWN_KEYWORD_CHARS = 2;  // the "$" and the character after it

// Declared ahead because KeywordWriter takes a row by reference while the row itself holds a
// KeywordWriter.
struct ReportKeyword;
// Writes one keyword's value; after is the text right after the keyword.
using KeywordWriter = void (*)(std::FILE* out, const ReportKeyword& row, const char* after);

// Rows of KEYWORDS name only the fields their writer reads; the others keep these defaults. The
// writers do not check their fields, so a row using write_rounded, write_rounded_hms or
// write_truncated must set value, and only value2 may stay null.
struct ReportKeyword {
    const char* name = nullptr;
    KeywordWriter write = nullptr;
    double PS::*value = nullptr;   // the statistic written
    double PS::*value2 = nullptr;  // the second term of a sum, or none
    int arg = 0;                   // list, path or axis the writer picks; field width
    int flags = 0;                 // EXTENT_* for the extents
    // A value other than 0 replaces the name's length in the result of write_report_keyword, so
    // characters after the name are taken together with it.
    int consumed = 0;              // characters taken from the "$" on; 0: the name's length
    int default_dialect_only = 0;  // 1: matched only in the default dialect
};

enum UsedList { USED_D, USED_H, USED_T, USED_WORK_G, USED_G, USED_M };
// The values are the subscripts of the paths array in write_path, so both must keep the same
// order.
enum PathKind { PATH_NC, PATH_TTL, PATH_CTL, PATH_MTL };
enum EntryKind { ENTRY_INFO, ENTRY_SUMMARY };
constexpr int EXTENT_CUT = 1;    // max_cut / min_cut instead of max_all / min_all
constexpr int EXTENT_MIN = 2;    // the minimum instead of the maximum
constexpr int EXTENT_EXOFS = 4;  // minus EXOFS of the same axis

// NaN has to be sorted out first because it fails both range comparisons and would reach the cast,
// which is undefined for it. The bounds are tested on the double for the same reason: 1e12 gives
// INT_MAX without ever being cast. In between the cast drops the fraction, so -2.7 gives -2.
long long clamp_to_int(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<long long>(value);
}

// The number right after a keyword as a decimal integer (leading blanks and a sign as
// atoi takes them); 0 when there is none, held within the int range.
long long number_after(const char* after) {
    // strtoll holds a number too long for long long at that type's limit, so the two tests below
    // still bring it into the int range.
    long long n = std::strtoll(after, nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return n;
}

// The entry is not checked here; callers pass 0, a value from 1 to 6, or one already tested
// against WORK_OFFSET_ENTRIES.
void write_offset_triple(std::FILE* out, int entry) {
    const double* v = offset_memory.work_offsets[entry];
    std::fprintf(out, "(%9.3f,%9.3f,%9.3f)", v[0], v[1], v[2]);
}

void write_used(std::FILE* out, const ReportKeyword& row, const char*) {
    // Not const, unlike in the other writers, because the work offset case changes the flags.
    PS& s = program_statistics;
    switch (row.arg) {
        case USED_D:
            write_flag_list(out, 1, 999, s.used_d);
            break;
        case USED_H:
            write_flag_list(out, 1, 999, s.used_h);
            break;
        case USED_T:
            // The magazine size may exceed the number of flags; write_flag_list cuts the range
            // down to what used_t holds.
            write_flag_list(out, 1, tool_table.max_magazine, s.used_t);
            break;
        case USED_WORK_G:
            write_flag_list(out, 54, 59, s.used_g);
            // Clearing the flags keeps G54 to G59 out of a $GCODE written later in the same
            // report. The result therefore depends on the template's order: a $GCODE before
            // $GCODEW still lists them, and a second $GCODEW gives "None" until the flags are set
            // again.
            for (int g = 54; g <= 59; ++g) s.used_g[g] = 0;
            break;
        case USED_G:
            write_flag_list(out, 0, 199, s.used_g);
            break;
        case USED_M:
            write_flag_list(out, 0, 199, s.used_m);
            break;
        default:
            break;
    }
}

void write_path(std::FILE* out, const ReportKeyword& row, const char*) {
    const std::string* paths[] = {&nc_source.nc_path, &definition_files.tool.name,
                                  &definition_files.controller.name,
                                  &definition_files.machine.name};
    std::fputs(paths[row.arg]->c_str(), out);
}

// Each term is rounded before the addition, so a total such as $LEN equals the sum of the printed
// $LEN1 and $LEN2. With 1.5 and 1.5 the result is 2 + 2 = 4, not 3. Both terms lie within the int
// range, so their sum cannot overflow long long.
long long rounded_value(const ReportKeyword& row) {
    long long v = report_rounded(program_statistics.*row.value);
    if (row.value2) v += report_rounded(program_statistics.*row.value2);
    return v;
}

void write_rounded(std::FILE* out, const ReportKeyword& row, const char*) {
    std::fprintf(out, "%7lld", rounded_value(row));
}

void write_rounded_hms(std::FILE* out, const ReportKeyword& row, const char*) {
    write_hms(out, rounded_value(row));
}

void write_truncated(std::FILE* out, const ReportKeyword& row, const char*) {
    // The "*" takes the minimum width from arg, 8 for $MAXS and 7 for the feeds; a row that left
    // arg at 0 would print without padding.
    std::fprintf(out, "%*lld", row.arg, report_truncated(program_statistics.*row.value));
}

void write_entries(std::FILE* out, const ReportKeyword& row, const char*) {
    const PS& s = program_statistics;
    // Entries are read from index 1 up to and including count, so tool_entries needs one slot more
    // than PRESCAN_TOOL_ENTRIES. The cap matters when the pre-scan counted more tools than it
    // could store.
    int count =
        s.tool_entry_count < PRESCAN_TOOL_ENTRIES ? s.tool_entry_count : PRESCAN_TOOL_ENTRIES;
    for (int i = 1; i <= count; ++i) {
        const PrescanToolEntry& e = s.tool_entries[i];
        // Both forms fill five characters before the bar, "T05  " and "T100 ", so the columns stay
        // aligned up to tool 999.
        if (e.tool < 100) {
            std::fprintf(out, "%3d | T%02d  |", i, e.tool);
        } else {
            std::fprintf(out, "%3d | T%3d |", i, e.tool);
        }
        // Only the summary has the two length columns; the number, the tool and the time are
        // common to both kinds. No blank is written before the time because write_hms starts with
        // one.
        if (row.arg == ENTRY_SUMMARY) {
            std::fprintf(out, " %8lld | %8lld |", report_rounded(e.cutting_length),
                         report_rounded(e.total_length));
        }
        write_hms(out, report_rounded(e.time));
        std::fputc('\n', out);
    }
}

void write_extent(std::FILE* out, const ReportKeyword& row, const char*) {
    const PS& s = program_statistics;
    const bool cut = (row.flags & EXTENT_CUT) != 0;
    // The two flags select one of four arrays and arg then picks the axis in it. EXTENT_MIN |
    // EXTENT_CUT with arg 2, for example, reads min_cut[2].
    const double* set =
        (row.flags & EXTENT_MIN) ? (cut ? s.min_cut : s.min_all) : (cut ? s.max_cut : s.max_all);
    double v = set[row.arg];
    // Entry 0 of the work offsets is the one $EXOFS prints. A maximum of 120.5 with an offset of
    // 20 on that axis is written as 100.500.
    if (row.flags & EXTENT_EXOFS) v -= offset_memory.work_offsets[0][row.arg];
    std::fprintf(out, "%9.3f", v);
}

void write_rapid_feedrate(std::FILE* out, const ReportKeyword&, const char*) {
    // The setting has to hold exactly this value to give "NO"; any other number, however large, is
    // printed and held within the int range.
    if (define_settings.rapid_feedrate == NO_RAPID_FEEDRATE) {
        std::fputs("NO", out);
    } else {
        std::fprintf(out, "%7lld", report_truncated(define_settings.rapid_feedrate));
    }
}

void write_rapid_speed(std::FILE* out, const ReportKeyword& row, const char*) {
    // arg goes straight into rapid_speed as a machine axis, without the axis mapping that the
    // rapid path code applies.
    std::fprintf(out, "%7lld", report_truncated(machine_definition.rapid_speed[row.arg]));
}

// The NC file's size now; nothing when the file cannot be asked (no program, or a source
// read through a reader plug-in that is no file here).
void write_size(std::FILE* out, const ReportKeyword&, const char*) {
    // Passing an error code selects the file_size overload that reports a failure through it
    // instead of throwing, so a missing file leaves a gap in the report and does not end it.
    std::error_code error;
    if (nc_source.nc_path.empty()) return;
    std::uintmax_t size = std::filesystem::file_size(nc_source.nc_path, error);
    if (error) return;
    // Sizes that fit 32 bits are padded to nine columns; larger ones have at least ten digits and
    // need no padding.
    if (size <= 0xFFFFFFFFu) {
        std::fprintf(out, "%9u", static_cast<unsigned>(size));
    } else {
        std::fprintf(out, "%llu", static_cast<unsigned long long>(size));
    }
}

void write_lines(std::FILE* out, const ReportKeyword&, const char*) {
    std::fprintf(out, "%8d", program_statistics.line_count);
}

void write_exofs(std::FILE* out, const ReportKeyword&, const char*) {
    write_offset_triple(out, 0);
}

// $G54 .. $G59: the work offsets G54 to G59 (entries 1 to 6).
void write_g5(std::FILE* out, const ReportKeyword&, const char* after) {
    // The text starts after "$G5", so "$G54" yields 4 and entry 4 - 3 = 1, and "$G59" yields entry
    // 6. All following digits are read: "$G541" yields 41 and writes nothing, and so does a
    // keyword without a digit, which yields 0.
    long long n = number_after(after);
    if (n >= 4 && n <= 9) write_offset_triple(out, static_cast<int>(n - 3));
}

// $WK0 .. $WK200: work offset entry n.
void write_wk(std::FILE* out, const ReportKeyword&, const char* after) {
    // Without a number the result is 0, so a bare "$WK" writes entry 0. A negative number or one
    // at or above WORK_OFFSET_ENTRIES writes nothing, which keeps the table access in range.
    long long n = number_after(after);
    if (n >= 0 && n < WORK_OFFSET_ENTRIES) write_offset_triple(out, static_cast<int>(n));
}

void write_volume(std::FILE* out, const ReportKeyword&, const char*) {
    // Called for its effect: the number printed is read from removed_volume_result afterwards, so
    // the call has to come first.
    removed_volume();
    std::fprintf(out, "%.3f", removed_volume_result);
}

constexpr ReportKeyword extent(const char* name, int axis, int flags) {
    return {.name = name, .write = write_extent, .arg = axis, .flags = flags};
}

// These are combined with E in the table. $MINX2E has MIN_CUT | E, which is 3 | 4 = 7, and so
// prints min_cut[0] less the X value of EXOFS.
constexpr int MAX_ALL = 0;
constexpr int MAX_CUT = EXTENT_CUT;
constexpr int MIN_ALL = EXTENT_MIN;
constexpr int MIN_CUT = EXTENT_MIN | EXTENT_CUT;
constexpr int E = EXTENT_EXOFS;

// A new row must go above every row whose name is the beginning of its own. If "$TIM" stood above
// "$TIMER", the latter would be written as a clock time followed by the plain text "ER".
const ReportKeyword KEYWORDS[] = {
    {.name = "$DCODE", .write = write_used, .arg = USED_D},
    {.name = "$HCODE", .write = write_used, .arg = USED_H},
    {.name = "$TCODE", .write = write_used, .arg = USED_T},
    {.name = "$GCODEW", .write = write_used, .arg = USED_WORK_G, .default_dialect_only = 1},
    {.name = "$GCODE", .write = write_used, .arg = USED_G},
    {.name = "$MCODE", .write = write_used, .arg = USED_M},
    {.name = "$NC", .write = write_path, .arg = PATH_NC},
    {.name = "$TTL", .write = write_path, .arg = PATH_TTL},
    {.name = "$CTL", .write = write_path, .arg = PATH_CTL},
    {.name = "$MTL", .write = write_path, .arg = PATH_MTL},
    {.name = "$LENR", .write = write_rounded, .value = &PS::LENR},
    {.name = "$LENF", .write = write_rounded, .value = &PS::LENF},
    {.name = "$LEN1", .write = write_rounded, .value = &PS::LEN1},
    {.name = "$LEN2", .write = write_rounded, .value = &PS::LEN2},
    {.name = "$LEN", .write = write_rounded, .value = &PS::LEN1, .value2 = &PS::LEN2},
    {.name = "$EP_INFO", .write = write_entries, .arg = ENTRY_INFO},
    {.name = "$EP_SUMMERY", .write = write_entries, .arg = ENTRY_SUMMARY},
    {.name = "$TIMER", .write = write_rounded, .value = &PS::TIMER},
    {.name = "$TIMEF", .write = write_rounded, .value = &PS::TIMEF},
    {.name = "$TIME1", .write = write_rounded, .value = &PS::TIME1},
    {.name = "$TIME2", .write = write_rounded, .value = &PS::TIME2},
    {.name = "$TIME", .write = write_rounded, .value = &PS::TIME1, .value2 = &PS::TIME2},
    {.name = "$TIMR", .write = write_rounded_hms, .value = &PS::TIMER},
    {.name = "$TIMF", .write = write_rounded_hms, .value = &PS::TIMEF},
    {.name = "$TIM1", .write = write_rounded_hms, .value = &PS::TIME1},
    {.name = "$TIM2", .write = write_rounded_hms, .value = &PS::TIME2},
    {.name = "$TIM", .write = write_rounded_hms, .value = &PS::TIME1, .value2 = &PS::TIME2},
    extent("$MAXX2E", 0, MAX_CUT | E),
    extent("$MAXX2", 0, MAX_CUT),
    extent("$MAXXE", 0, MAX_ALL | E),
    extent("$MAXX", 0, MAX_ALL),
    extent("$MAXY2E", 1, MAX_CUT | E),
    extent("$MAXY2", 1, MAX_CUT),
    extent("$MAXYE", 1, MAX_ALL | E),
    extent("$MAXY", 1, MAX_ALL),
    extent("$MAXZ2E", 2, MAX_CUT | E),
    extent("$MAXZ2", 2, MAX_CUT),
    extent("$MAXZE", 2, MAX_ALL | E),
    extent("$MAXZ", 2, MAX_ALL),
    {.name = "$MAXS", .write = write_truncated, .value = &PS::MAXS, .arg = 8},
    extent("$MINX2E", 0, MIN_CUT | E),
    extent("$MINX2", 0, MIN_CUT),
    extent("$MINXE", 0, MIN_ALL | E),
    extent("$MINX", 0, MIN_ALL),
    extent("$MINY2E", 1, MIN_CUT | E),
    extent("$MINY2", 1, MIN_CUT),
    extent("$MINYE", 1, MIN_ALL | E),
    extent("$MINY", 1, MIN_ALL),
    extent("$MINZ2E", 2, MIN_CUT | E),
    extent("$MINZ2", 2, MIN_CUT),
    extent("$MINZE", 2, MIN_ALL | E),
    extent("$MINZ", 2, MIN_ALL),
    {.name = "$MAXF2", .write = write_truncated, .value = &PS::MAXF2, .arg = 7},
    {.name = "$MAXF", .write = write_truncated, .value = &PS::MAXF, .arg = 7},
    {.name = "$MINF", .write = write_truncated, .value = &PS::MINF, .arg = 7},
    {.name = "$RAPIDFEEDRATE", .write = write_rapid_feedrate},
    {.name = "$RAPIDFX", .write = write_rapid_speed, .arg = 0},
    {.name = "$RAPIDFY", .write = write_rapid_speed, .arg = 1},
    {.name = "$RAPIDFZ", .write = write_rapid_speed, .arg = 2},
    {.name = "$SIZE", .write = write_size},
    {.name = "$LINES", .write = write_lines},
    {.name = "$EXOFS", .write = write_exofs, .consumed = 8},
    {.name = "$G5", .write = write_g5, .consumed = 5},
    {.name = "$WK", .write = write_wk, .consumed = 5},
    {.name = "$VOLUME", .write = write_volume},
};

// 1 when text begins with name, ASCII letters compared without case.
int starts_with_keyword(const char* text, const char* name) {
    // Running off the end of name means that every character matched. The text may be shorter than
    // the name, since its closing zero differs from each name character and ends the comparison
    // there.
    for (; *name; ++text, ++name) {
        unsigned char a = static_cast<unsigned char>(*text);
        unsigned char b = static_cast<unsigned char>(*name);
        // Only the text is raised to upper case, so a name with a lower-case letter in the table
        // could never match.
        if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
        if (a != b) return 0;  // also stops at the text's end
    }
    return 1;
}

}  // namespace

long long report_rounded(double value) {
    // Halves go up: 2.5 becomes 3.0 and gives 3. Below zero the truncation works the other way, so
    // -2.7 becomes -2.2 and gives -2.
    return clamp_to_int(value + 0.5);
}

long long report_truncated(double value) {
    return clamp_to_int(value);
}

void write_flag_list(std::FILE* out, int first, int last, std::span<const std::uint8_t> flags) {
    // The size is made signed before 1 is subtracted, so an empty span gives -1 and an empty loop;
    // in unsigned arithmetic it would wrap to a huge limit.
    const long long top_flag = static_cast<long long>(flags.size()) - 1;
    const long long top = last < top_flag ? last : top_flag;
    int written = 0;
    // A negative first starts at index 0. The counter is wider than int, so it can step past a
    // last of INT_MAX without overflowing.
    for (long long i = first < 0 ? 0 : first; i <= top; ++i) {
        if (flags[static_cast<std::size_t>(i)] != 1) continue;
        if (written) std::fputc(',', out);
        std::fprintf(out, "%02lld", i);
        written = 1;
    }
    if (!written) std::fputs("None", out);
}

// 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, written as " 01:02:05". The value
// should not be negative, because division and remainder would then put minus signs into the
// parts.
void write_hms(std::FILE* out, long long seconds) {
    long long hours = seconds / 3600;
    long long minutes = (seconds % 3600) / 60;
    long long rest = seconds % 60;
    if (hours >= 100) {
        std::fprintf(out, " %lld:%02lld:%02lld", hours, minutes, rest);
    } else {
        std::fprintf(out, " %02lld:%02lld:%02lld", hours, minutes, rest);
    }
}

int write_report_keyword(std::FILE* out, const char* text) {
    const int default_dialect = controller_definition.dialect == DIALECT_DEFAULT;
    for (const ReportKeyword& row : KEYWORDS) {
        // Skipping the row lets the search go on to $GCODE, which matches the same text and leaves
        // the "W" to the caller.
        if (row.default_dialect_only && !default_dialect) continue;
        if (!starts_with_keyword(text, row.name)) continue;
        const int length = static_cast<int>(std::strlen(row.name));
        // The match covered the whole name, so this pointer is at most at the text's closing zero
        // and the writer can read from it.
        row.write(out, row, text + length);
        // The keyword is consumed even when its writer wrote nothing, as with $SIZE for a missing
        // file, so its name does not show up in the report.
        return row.consumed ? row.consumed : length;
    }
    // Nothing has been written at this point. For "$$NC" both dollar signs are passed over, and
    // the caller goes on at a plain "NC".
    return UNKNOWN_KEYWORD_CHARS;
}
