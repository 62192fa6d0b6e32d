// The verification report: the keyword table line by line against fixed statistics, the
// flag lists and hours:minutes:seconds, the fixed summary, the template lookup, the
// report's name and create modes, and a report that cannot be written.
#include "nc/verification_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/offset_memory.h"
#include "definitions/settings_records.h"
#include "definitions/tool_table.h"
#include "nc/nc_source.h"
#include "nc/program_statistics.h"
#include "nc/report_keywords.h"
#include "platform/shell/headless.h"
#include "platform/switches.h"
#include "tests/nc/nc_harness.h"
#include "workpiece/height_grid.h"

namespace fs = std::filesystem;

namespace {

// What a writer puts into a stream, as a string.
template <typename Writer>
std::string captured(Writer write) {
    // The stream allocates the buffer itself. Pointer and size are dependable only after a flush
    // or the close, so the string is built after fclose, and the buffer then belongs to the
    // caller, who must free it.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    write(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// Sends one template line through the same routine that a report uses, without any file.
std::string expand(const std::string& line) {
    return captured([&](std::FILE* out) { write_template_line(out, line); });
}

std::string read_text(const std::string& path) {
    // Binary mode keeps line ends as they are in the file, so a stray carriage return would show
    // up in a comparison. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Statistics whose every value shows which field and which rounding a keyword used.
void fill_statistics() {
    ProgramStatistics& s = program_statistics;
    // Starts from default values so that nothing a previous case changed remains.
    s = ProgramStatistics{};
    s.LENR = 99.5;
    s.LENF = 250.4;
    s.LEN1 = 100.5;  // rounded 101
    s.LEN2 = 249.5;  // rounded 250: the sum of the rounded values is 351, not 350
    s.TIMER = 12.5;
    s.TIMEF = 7.2;
    s.TIME1 = 3725.4;
    s.TIME2 = 0.5;
    // Gives maxima of 10, 20, 30 and minima of -1, -2, -3 for all moves, and 5, 6, 7 and -5, -6,
    // -7 for cutting moves. No two are equal, so a mixed-up axis or field changes the output.
    for (int a = 0; a < 3; ++a) {
        s.max_all[a] = 10.0 * (a + 1);
        s.min_all[a] = -(a + 1.0);
        s.max_cut[a] = 5.0 + a;
        s.min_cut[a] = -(5.0 + a);
    }
    s.MAXF = 1200.9;
    s.MAXF2 = 800.7;
    s.MINF = 100.2;
    s.MAXS = 12000.9;
    s.used_d[0] = 1;  // D0 is never listed
    s.used_d[5] = 1;
    s.used_d[999] = 1;
    // 54 and 55 are work coordinate codes, which $GCODEW lists apart from the others.
    s.used_g[0] = s.used_g[1] = s.used_g[54] = s.used_g[55] = 1;
    s.used_m[3] = s.used_m[30] = 1;
    s.used_m[4] = 2;  // only a flag of exactly 1 counts
    s.line_count = 4;
    s.tool_entry_count = 2;
    // Entries count from 1. The summary prints the third value before the second, so this one
    // appears as 100, then 150, each rounded, and its 65 seconds as 00:01:05.
    s.tool_entries[1] = {120, 150.4, 99.6, 65.0};
    s.tool_entries[2] = {7, 10.0, 5.0, 3725.0};
}

void fill_offsets() {
    // Row 0 holds the external offset, rows 1 to 6 hold G54 to G59. The rows above them are
    // reached by number, as in $WK12 and $WK123.
    const double exofs[3] = {1.0, 2.0, 3.0};
    for (int a = 0; a < 3; ++a) {
        offset_memory.work_offsets[0][a] = exofs[a];
        offset_memory.work_offsets[1][a] = 10.0 * (a + 1);  // G54
        offset_memory.work_offsets[6][a] = 60.0 + a;        // G59
    }
    offset_memory.work_offsets[12][0] = 1.5;
    offset_memory.work_offsets[123][2] = -1.0;
}

// Runs each test in a temporary current folder with all modules reset, because the template is
// looked up and verify.txt is written relative to that folder.
class ReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_nc_modules();
        reset_settings();
        reset_definition_files();
        reset_height_grid();
        platform::reset_shell();
        english_ui = 1;
        // Saved before anything can fail: a failed assertion below ends SetUp and skips the test
        // body, but TearDown still runs and needs this path.
        saved_cwd_ = fs::current_path();
        folder_ = make_temp_folder();
        ASSERT_FALSE(folder_.empty());
        fs::current_path(folder_);
    }
    // Leaves the temporary folder before removing it, so the process does not stay in a folder
    // that no longer exists.
    void TearDown() override {
        fs::current_path(saved_cwd_);
        remove_temp_folder(folder_);
        reset_nc_modules();
        reset_settings();
        english_ui = 0;
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        write_text_file(folder_, name, text);
    }

    fs::path saved_cwd_;
    std::string folder_;
};

struct LineCase {
    const char* line;
    const char* expected;
};

TEST_F(ReportTest, KeywordsWriteTheirValuesAndConsumeTheirCharacters) {
    // Lengths and times are rounded, feeds and speeds truncated. An E at the end subtracts the
    // external offset: $MAXX2E is 5 - 1 = 4 and $MINZ2E is -7 - 3 = -10. $WK and $G5 take five
    // characters whatever follows, so $WK123 writes row 123 and leaves its 3, and $G54x swallows
    // the x. $WK201 has no row and writes nothing. A dollar sign that starts no keyword disappears
    // with the character after it, though not with the line end.
    const LineCase cases[] = {
        {"Rapid $LENR mm\n", "Rapid     100 mm\n"},
        {"$lenr\n", "    100\n"},
        {"$LENFx\n", "    250x\n"},
        {"$LEN1 $LEN2 $LEN\n", "    101     250     351\n"},
        {"$TIMER $TIMEF\n", "     13       7\n"},
        {"$TIME1 $TIM1\n", "   3725  01:02:05\n"},
        {"$TIMEX\n", "   3726X\n"},
        {"$TIMR$TIMF$TIM2$TIM\n", " 00:00:13 00:00:07 00:00:01 01:02:06\n"},
        {"$MAXX$MAXY$MAXZ\n", "   10.000   20.000   30.000\n"},
        {"$MAXX2E|$MAXX2|$MAXXE\n", "    4.000|    5.000|    9.000\n"},
        {"$MINZ2E|$MINZ2|$MINZE|$MINZ\n", "  -10.000|   -7.000|   -6.000|   -3.000\n"},
        {"$MINY2E|$MAXY2\n", "   -8.000|    6.000\n"},
        {"$MAXS|$MAXF2|$MAXF|$MINF\n", "   12000|    800|   1200|    100\n"},
        {"$DCODE $HCODE\n", "05,999 None\n"},
        {"$GCODE $MCODE\n", "00,01,54,55 03,30\n"},
        {"$GCODEW $GCODE $GCODEW\n", "54,55 00,01 None\n"},
        {"$LINES", "       4\n"},
        {"N=$LINES\n", "N=       4\n"},
        {"$EXOFS;\n", "(    1.000,    2.000,    3.000)\n"},
        {"$G54x|$G59|$G53ab\n",
         "(   10.000,   20.000,   30.000)|(   60.000,   61.000,   62.000)b\n"},
        {"$WK1;$WK12;$WK123|$WK201|\n",
         "(   10.000,   20.000,   30.000)(    1.500,    0.000,    0.000);"
         "(    0.000,    0.000,   -1.000)3|1|\n"},
        {"$5x$$y$ z\n", "xyz\n"},
        {"Cost: 5$\n", "Cost: 5\n"},
        {"$EP_INFO\n", "  1 | T120 | 00:01:05\n  2 | T07  | 01:02:05\n\n"},
        {"$EP_SUMMERY\n",
         "  1 | T120 |      100 |      150 | 00:01:05\n"
         "  2 | T07  |        5 |       10 | 01:02:05\n\n"},
        {"$RAPIDFEEDRATE\n", "NO\n"},
        {"$RAPIDFX$RAPIDFY$RAPIDFZ\n", "  10000  10000  10000\n"},
        {"$VOLUME m3\n", "0.000 m3\n"},
        {"plain text stays\n", "plain text stays\n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Needed for each case, since $GCODEW takes the flags it lists out of the statistics: a
        // later $GCODE on the same line shows 00,01 without 54,55, and a second $GCODEW shows
        // None.
        fill_statistics();
        fill_offsets();
        EXPECT_EQ(expand(c.line), c.expected);
    }
}

TEST_F(ReportTest, EveryKeywordIsMatchedWholeBeforeItsBeginnings) {
    // Many names begin with another one. If $LEN were tried before $LENR, it would match first,
    // consume 4 characters instead of 5 and leave an R in the report.
    const char* names[] = {
        "$DCODE",   "$HCODE",   "$TCODE",      "$GCODEW", "$GCODE", "$MCODE",  "$NC",
        "$TTL",     "$CTL",     "$MTL",        "$LENR",   "$LENF",  "$LEN1",   "$LEN2",
        "$LEN",     "$EP_INFO", "$EP_SUMMERY", "$TIMER",  "$TIMEF", "$TIME1",  "$TIME2",
        "$TIME",    "$TIMR",    "$TIMF",       "$TIM1",   "$TIM2",  "$TIM",    "$MAXX2E",
        "$MAXX2",   "$MAXXE",   "$MAXX",       "$MAXY2E", "$MAXY2", "$MAXYE",  "$MAXY",
        "$MAXZ2E",  "$MAXZ2",   "$MAXZE",      "$MAXZ",   "$MAXS",  "$MINX2E", "$MINX2",
        "$MINXE",   "$MINX",    "$MINY2E",     "$MINY2",  "$MINYE", "$MINY",   "$MINZ2E",
        "$MINZ2",   "$MINZE",   "$MINZ",       "$MAXF2",  "$MAXF",  "$MINF",   "$RAPIDFEEDRATE",
        "$RAPIDFX", "$RAPIDFY", "$RAPIDFZ",    "$SIZE",   "$LINES", "$VOLUME",
    };
    fill_statistics();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The text written is dropped; the return value tells the template writer how far to move
        // on in the line.
        int consumed = 0;
        captured([&](std::FILE* out) { consumed = write_report_keyword(out, name); });
        EXPECT_EQ(consumed, static_cast<int>(std::strlen(name)));
    }
}

TEST_F(ReportTest, SettingsAndPathsAreReadWhenWritten) {
    fill_statistics();
    // Both feeds have a fraction to show that they are cut and not rounded: 5000.7 gives 5000 and
    // 12000.5 gives 12000. Index 1 is the Y axis.
    define_settings.rapid_feedrate = 5000.7;
    machine_definition.rapid_speed[1] = 12000.5f;
    set_nc_path("/nc/part1.nc");
    definition_files.tool.name = "/defs/mill.ttl";
    definition_files.controller.name = "/defs/hanuc.ctl";
    definition_files.machine.name = "/defs/vmc.mtl";
    EXPECT_EQ(expand("$RAPIDFEEDRATE|$RAPIDFY\n"), "   5000|  12000\n");
    EXPECT_EQ(expand("$NC|$TTL|$CTL|$MTL\n"),
              "/nc/part1.nc|/defs/mill.ttl|/defs/hanuc.ctl|/defs/vmc.mtl\n");
}

TEST_F(ReportTest, WorkCoordinateKeywordExistsOnlyInTheDefaultDialect) {
    fill_statistics();
    // In these dialects the line matches $GCODE instead, so 54 and 55 stay in the common list and
    // the W is left over as plain text.
    for (int dialect : {DIALECT_OSP, DIALECT_HEIDENHAIN}) {
        controller_definition.dialect = dialect;
        EXPECT_EQ(expand("$GCODEW\n"), "00,01,54,55W\n");
    }
}

TEST_F(ReportTest, EntryLinesAreLeftOutWithoutToolChangeEntries) {
    fill_statistics();
    // A negative count is handled like zero. The keywords are still consumed, but they write
    // nothing, not even the blank line that normally closes the list.
    for (int count : {0, -3}) {
        program_statistics.tool_entry_count = count;
        EXPECT_EQ(expand("a$EP_INFOb$EP_SUMMERYc\n"), "abc\n");
    }
}

TEST_F(ReportTest, EntryLinesStopAtTheLastEntryThatExists) {
    fill_statistics();
    // The count is far above the table size, so the loop must stop at the table's end and not at
    // the count. One line end more than there are entries is expected, for the closing blank line.
    program_statistics.tool_entry_count = 5000;
    for (int i = 1; i <= PRESCAN_TOOL_ENTRIES; ++i) program_statistics.tool_entries[i].tool = 1;
    std::string text = expand("$EP_INFO");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), PRESCAN_TOOL_ENTRIES + 1);
    EXPECT_NE(text.find("200 | T01  |"), std::string::npos);
}

TEST_F(ReportTest, ToolNumbersAreListedUpToMaxMagazineAndWithinTheFlags) {
    fill_statistics();
    // The list ends at the smaller of two limits, the magazine size and the last flag. With 200
    // and flags up to 10 it shows 03,10; with a magazine of 5, tool 10 drops out. Tool 0 is
    // flagged too but is not listed.
    tool_table.max_magazine = 200;
    program_statistics.used_t.clear();  // no pre-scan yet
    EXPECT_EQ(expand("$TCODE\n"), "None\n");
    program_statistics.used_t.assign(11, 0);  // flags of a magazine of 10
    program_statistics.used_t[0] = program_statistics.used_t[3] = 1;
    program_statistics.used_t[10] = 1;
    EXPECT_EQ(expand("$TCODE\n"), "03,10\n");
    tool_table.max_magazine = 5;
    EXPECT_EQ(expand("$TCODE\n"), "03\n");
}

TEST_F(ReportTest, SizeIsTheProgramFilesSizeNow) {
    EXPECT_EQ(expand("[$SIZE]\n"), "[]\n");  // no program
    // 6 + 4 = 10 bytes, written right-aligned. The brackets show that without a readable file the
    // keyword leaves no blanks behind.
    write("part.nc", "G00X1\nM30\n");
    set_nc_path(path("part.nc"));
    EXPECT_EQ(expand("[$SIZE]\n"), "[       10]\n");
    set_nc_path(path("missing.nc"));
    EXPECT_EQ(expand("[$SIZE]\n"), "[]\n");
}

TEST(FlagListTest, ListsTheFlagsOfExactlyOneBetweenTheLimits) {
    std::vector<std::uint8_t> flags(200, 0);
    flags[0] = flags[7] = flags[54] = flags[199] = 1;
    flags[8] = 2;
    // Limits outside the flags are pulled in, so -5 starts at 0 and 5000 ends at 199, the last
    // flag. A range that is reversed or holds no flag gives None, and number 8 is left out because
    // its flag is 2.
    struct Case {
        int first, last;
        const char* expected;
    } cases[] = {
        {0, 199, "00,07,54,199"},  {1, 199, "07,54,199"}, {54, 59, "54"},
        {55, 59, "None"},          {10, 5, "None"},       {-5, 7, "00,07"},
        {0, 5000, "00,07,54,199"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(captured([&](std::FILE* out) { write_flag_list(out, c.first, c.last, flags); }),
                  c.expected);
    }
    // With no flags at all there is no valid index, and the list must not read any.
    EXPECT_EQ(captured([&](std::FILE* out) { write_flag_list(out, 0, 10, {}); }), "None");
}

TEST(HmsTest, WritesHoursMinutesAndSecondsWithALeadingBlank) {
    // Hours are neither wrapped at 24 nor cut to two digits: 359999 is the last value that fits,
    // 99 * 3600 + 59 * 60 + 59, and one second more gives three digits.
    const std::pair<long long, const char*> cases[] = {
        {0, " 00:00:00"},
        {3725, " 01:02:05"},
        {359999, " 99:59:59"},
        {360000, " 100:00:00"},
        {3600 * 1234 + 61, " 1234:01:01"},
    };
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(captured([&](std::FILE* out) { write_hms(out, seconds); }), expected);
    }
}

TEST(ReportRoundingTest, AddsOneHalfBeforeTruncatingAndStaysWithinInt) {
    // 99.49 + 0.5 is 99.99 and is cut to 99; -0.7 + 0.5 is -0.2 and is cut towards zero. Values
    // beyond the int range stop at its ends and a NaN gives 0, because converting either directly
    // to int is undefined in C++.
    EXPECT_EQ(report_rounded(99.5), 100);
    EXPECT_EQ(report_rounded(99.49), 99);
    EXPECT_EQ(report_rounded(-0.7), 0);
    EXPECT_EQ(report_truncated(1200.99), 1200);
    EXPECT_EQ(report_truncated(-9999999.0), -9999999);
    EXPECT_EQ(report_truncated(1e30), 2147483647);
    EXPECT_EQ(report_rounded(-1e30), -2147483648LL);
    EXPECT_EQ(report_rounded(std::nan("")), 0);
}

// The program "%", "G00 X100", "G01 X200 F1200", "%": 100 mm rapid in 0.750 s, 100 mm feed
// in 5.002 s (the pre-scan's acceleration model), extents X 0 to 200.
void fill_example_program_statistics() {
    ProgramStatistics& s = program_statistics;
    s = ProgramStatistics{};
    s.LENR = s.LEN1 = 100.0;
    s.LENF = s.LEN2 = 100.0;
    // The total is 0.7503 + 5.0017 = 5.752 seconds, which the reports show as 6.
    s.TIME1 = s.TIMER = 0.7503;
    s.TIME2 = s.TIMEF = 5.0017;
    for (int a = 0; a < 3; ++a) s.max_all[a] = s.min_all[a] = 0.0;
    s.max_all[0] = 200.0;
    s.used_g[0] = s.used_g[1] = 1;
    s.line_count = 4;
}

TEST_F(ReportTest, WithoutTemplateTheFixedSummaryIsWrittenAndOpened) {
    fill_example_program_statistics();
    set_nc_path("/nc/example.nc");
    // With a second argument of 0 the finished report is opened in the viewer; the tests that pass
    // 1 keep it closed.
    EXPECT_EQ(write_verification_report(0, 0), 1);
    EXPECT_EQ(read_text(path("verify.txt")),
              "<<< \"/nc/example.nc\" Cutting Information >>>\n"
              "※:\"verify_form.def\" is not found.\n"
              "Length of Rapid Path:    100\n"
              "Length of Feed Path:    100\n"
              "Time:      6\n"
              "Maximum X:  200.000 ,Y:    0.000 ,Z:    0.000\n"
              "Minimum X:    0.000 ,Y:    0.000 ,Z:    0.000\n");
    EXPECT_TRUE(platform::recorded_call_starts_with("shell_open verify.txt"));
}

TEST_F(ReportTest, FixedSummaryFollowsTheLanguageAndTheGridAxes) {
    fill_example_program_statistics();
    program_statistics.max_all[2] = 30.0;
    // The axes are swapped in the map only, not in the statistics. The value labelled X is
    // therefore max_all[2], 30, and the one labelled Z is max_all[0], 200.
    grid_axis_map.axis[0] = 2;  // the tool along X: u is Z, w is X
    grid_axis_map.axis[2] = 0;
    english_ui = 0;
    set_nc_path("/nc/example.nc");
    std::string text = captured([](std::FILE* out) { write_fixed_summary(out); });
    EXPECT_EQ(text,
              "<<< \"/nc/example.nc\" の加工情報出力 >>>\n"
              "※:\"verify_form.def\"が見つかりません。一部適当に出力しておきます。\n"
              "早送り長さ:    100\n"
              "切削送り長さ:    100\n"
              "全加工時間:      6\n"
              "最大 X:   30.000 ,Y:    0.000 ,Z:  200.000\n"
              "最小 X:    0.000 ,Y:    0.000 ,Z:    0.000\n");
}

TEST_F(ReportTest, TemplateInTheCurrentFolderFillsTheReport) {
    fill_example_program_statistics();
    // The last template line has no line end, yet the report gets one after it.
    write(REPORT_TEMPLATE_NAME, "Report\nR=$LENR T=$TIM N=$LINES $GCODE $MCODE");
    EXPECT_EQ(write_verification_report(0, 1), 1);
    EXPECT_EQ(read_text(path("verify.txt")),
              "Report\nR=    100 T= 00:00:06 N=       4 00,01 None\n");
    EXPECT_FALSE(platform::recorded_call_starts_with("shell_open"));  // quiet
}

TEST_F(ReportTest, TemplateIsLookedUpInTheProgramFolderSecond) {
    fill_example_program_statistics();
    fs::create_directory(path("bin"));
    // The CRLF of the template comes out as a single line feed.
    write("bin/" + std::string(REPORT_TEMPLATE_NAME), "from the program folder $LINES\r\n");
    settings.location.program_folder = path("bin");
    write_verification_report(0, 1);
    EXPECT_EQ(read_text(path("verify.txt")), "from the program folder        4\n");
    // Now both folders hold a template and the one in the current folder wins. The report is
    // replaced, not extended, as the default create mode starts a new file.
    write(REPORT_TEMPLATE_NAME, "current first\n");
    write_verification_report(0, 1);
    EXPECT_EQ(read_text(path("verify.txt")), "current first\n");
}

TEST_F(ReportTest, LongTemplateLinesAreCopiedWhole) {
    fill_example_program_statistics();
    // A line end is added to text that lacks one, so a line read in pieces would come out with
    // breaks in the middle; 1500 characters make that visible.
    const std::string long_line = std::string(1500, 'a') + "\n";
    write(REPORT_TEMPLATE_NAME, long_line + "$LINES\n");
    write_verification_report(0, 1);
    EXPECT_EQ(read_text(path("verify.txt")), long_line + "       4\n");
}

TEST_F(ReportTest, AppendModeKeepsEveryReportAndNewModeOnlyTheLast) {
    fill_example_program_statistics();
    write(REPORT_TEMPLATE_NAME, "N=$LINES\n");
    settings.output.create_mode_verify = 1;
    write_verification_report(0, 1);
    // Changed so that the two reports can be told apart in the file. With create mode 0 the last
    // write leaves a single report.
    program_statistics.line_count = 9;
    write_verification_report(0, 1);
    EXPECT_EQ(read_text(path("verify.txt")), "N=       4\nN=       9\n");
    settings.output.create_mode_verify = 0;
    write_verification_report(0, 1);
    EXPECT_EQ(read_text(path("verify.txt")), "N=       9\n");
}

TEST_F(ReportTest, FixedNamingUsesTheReportFolderAndMakesIt) {
    settings.folders.verify_dir = path("reports");
    settings.output.verify_suffix = "csv";
    // Working out the path does not need the folder to exist; it is made when the report is
    // written.
    EXPECT_EQ(verification_report_path(), path("reports/verify.csv"));
    EXPECT_EQ(write_verification_report(0, 1), 1);
    EXPECT_TRUE(fs::exists(path("reports/verify.csv")));
}

TEST_F(ReportTest, AutoNamingReplacesOnlyTheLastComponentsExtension) {
    settings.output.naming_mode_verify = 2;
    // The extension is searched in the last component alone, and a backslash separates components
    // as well as a slash does. The dot in nc.d therefore stays, and part.1.nc loses just its last
    // extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/nc/part1.nc", "/nc/part1_verify.txt"},
        {"/nc/part1", "/nc/part1_verify.txt"},
        {"/nc.d/part1", "/nc.d/part1_verify.txt"},
        {"D:\\nc.d\\part1", "D:\\nc.d\\part1_verify.txt"},
        {"/nc/part.1.nc", "/nc/part.1_verify.txt"},
        {"part1.nc", "part1_verify.txt"},
    };
    for (const auto& [program, report] : cases) {
        set_nc_path(program);
        EXPECT_EQ(verification_report_path(), report);
    }
}

TEST_F(ReportTest, AutoNamedReportLiesBesideTheProgram) {
    fill_example_program_statistics();
    settings.output.naming_mode_verify = 2;
    write("part.nc", "%\n%\n");
    set_nc_path(path("part.nc"));
    write_verification_report(0, 1);
    EXPECT_TRUE(fs::exists(path("part_verify.txt")));
}

TEST_F(ReportTest, ReportThatCannotBeOpenedWritesNothingAndSaysSo) {
    settings.folders.verify_dir = path("missing/deeper");  // only one level is made
    // The parent folder is absent, so the folder cannot be made and the opening fails. The caller
    // learns it from the 0 and the user from a message box; the viewer is not started, although
    // this call is not quiet.
    EXPECT_EQ(write_verification_report(0, 0), 0);
    EXPECT_FALSE(fs::exists(path("missing")));
    EXPECT_TRUE(platform::recorded_call_starts_with("message_box"));
    EXPECT_FALSE(platform::recorded_call_starts_with("shell_open"));
}

}  // namespace
