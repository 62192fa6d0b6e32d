// The run log's line form and file handling, and open_text_file's folder and message rules.
#include "definitions/run_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "definition_test_folder.h"
#include "definitions/settings_records.h"
#include "definitions/text_output.h"
#include "platform/shell/headless.h"
#include "platform/switches.h"

namespace {

// 2024-03-05 07:08:09 local time.
void fixed_clock(std::tm& now) {
    // Clearing the struct first leaves tm_wday, tm_yday and tm_isdst at 0 rather than at whatever
    // the caller had. tm_year counts from 1900 and tm_mon from 0, so 124 and 2 print as 2024/03.
    now = std::tm{};
    now.tm_year = 2024 - 1900;
    now.tm_mon = 2;
    now.tm_mday = 5;
    now.tm_hour = 7;
    now.tm_min = 8;
    now.tm_sec = 9;
}

// Gives each test a reset log, settings and shell record and a clock that stands still, so that
// the log text can be compared character for character.
class RunLogTest : public DefinitionTestFolder {
  protected:
    void SetUp() override {
        DefinitionTestFolder::SetUp();
        reset_run_log();
        reset_settings();
        platform::reset_shell();
        english_ui = 1;
        batch_mode = 0;
        // The clock goes in after reset_run_log. A test that resets the log itself puts the clock
        // back before it writes again.
        run_log.local_time = fixed_clock;
    }
    void TearDown() override {
        reset_run_log();
        DefinitionTestFolder::TearDown();
    }
};

// The whole line as write_run_log_entry leaves it: stamp from fixed_clock, full-width colon, name,
// message text and the closing line feed.
constexpr const char* MISSING_LINE =
    "2024/03/05 07:08:09：missing.nc - The NC data does not exist.\n";

TEST_F(RunLogTest, LineFormHasZeroPaddedStampAndFullWidthColon) {
    std::tm now{};
    fixed_clock(now);
    EXPECT_EQ(format_run_log_line(now, "a/b.nc"), "2024/03/05 07:08:09：a/b.nc");
    // With tm_mon 11 the month must print as 12. The empty name still leaves the stamp and its
    // colon.
    now.tm_year = 2031 - 1900;
    now.tm_mon = 11;
    now.tm_mday = 31;
    now.tm_hour = 23;
    now.tm_min = 59;
    now.tm_sec = 58;
    EXPECT_EQ(format_run_log_line(now, ""), "2031/12/31 23:59:58：");
}

TEST_F(RunLogTest, EntriesAppendAcrossRunsAndTheMissingFolderIsMade) {
    settings.folders.log_dir = "logs";
    ASSERT_EQ(write_run_log_entry("missing.nc", " - The NC data does not exist."), 1);
    reset_run_log();  // a second program start
    run_log.local_time = fixed_clock;
    ASSERT_EQ(open_run_log(), 1);
    write_run_log_line("second.nc");
    // append_run_log adds no line feed, so the message joins the second.nc line. The "\n" piece
    // ends the entry, and close_run_log then adds no second one.
    append_run_log(" - Interference");
    append_run_log("\n");
    close_run_log();
    EXPECT_EQ(read_text(path("logs/kirnex.log")),
              std::string(MISSING_LINE) + "2024/03/05 07:08:09：second.nc - Interference\n");
    EXPECT_TRUE(platform::headless_state.calls.empty());  // nothing was asked or shown
}

TEST_F(RunLogTest, OnlyOneFolderLevelIsMadeAndAFailedOpenIsSilent) {
    // Both deep and deep/logs are missing. Since one level at most is made, the open fails with 0
    // and deep is not left behind.
    settings.folders.log_dir = "deep/logs";
    EXPECT_EQ(open_run_log(), 0);
    EXPECT_FALSE(exists(path("deep")));
    write_run_log_line("x.nc");  // no log: every write is skipped
    append_run_log(" - text\n");
    close_run_log();
    EXPECT_EQ(write_run_log_entry("x.nc", " - text"), 0);
    EXPECT_TRUE(platform::headless_state.calls.empty());
}

TEST_F(RunLogTest, AnOpenEntryIsEndedBeforeTheNextAndAtClose) {
    ASSERT_EQ(open_run_log(), 1);
    // No piece here carries a line feed. Starting two.nc ends the one.nc line, and close_run_log
    // ends the two.nc line after its message.
    write_run_log_line("one.nc");
    write_run_log_line("two.nc");
    append_run_log(" - (12) - Rapid into material");
    close_run_log();
    EXPECT_EQ(read_text(path("kirnex.log")),
              "2024/03/05 07:08:09：one.nc\n2024/03/05 07:08:09：two.nc - (12) - Rapid into "
              "material\n");
    // The count of started entries outlives the close, while the stream pointer goes back to null.
    EXPECT_EQ(run_log.entries_started, 2);
    EXPECT_EQ(run_log.stream, nullptr);
}

TEST_F(RunLogTest, TextFileWritesNewOrAppends) {
    // A first argument of 0 starts a new file and 1 appends. The caller owns the returned FILE and
    // must fclose it.
    std::FILE* f = open_text_file(0, path("out.txt"), "", 1);
    ASSERT_NE(f, nullptr);
    std::fputs("first\n", f);
    std::fclose(f);
    f = open_text_file(1, path("out.txt"), "", 1);
    ASSERT_NE(f, nullptr);
    std::fputs("second\n", f);
    std::fclose(f);
    EXPECT_EQ(read_text(path("out.txt")), "first\nsecond\n");
    // Opening with 0 empties the file at once, even when nothing is written before the close.
    f = open_text_file(0, path("out.txt"), "", 1);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(read_text(path("out.txt")), "");
}

TEST_F(RunLogTest, UnwritablePathShowsWriteProtectOnlyWhenAsked) {
    // A folder cannot be opened as a file for writing even by root, whom a read-only permission
    // would not stop.
    std::filesystem::create_directory(path("folder"));
    EXPECT_EQ(open_text_file(0, path("folder"), "", 0), nullptr);
    EXPECT_TRUE(platform::headless_state.calls.empty());
    EXPECT_EQ(open_text_file(1, path("folder"), "", 1), nullptr);
    ASSERT_EQ(platform::headless_state.calls.size(), 1u);
    // rfind with position 0 matches only at the start, so the recorded call must begin with this
    // text; what follows the last bar is left open.
    EXPECT_EQ(platform::headless_state.calls[0].rfind(
                  "message_box " + path("folder") + " | Write protect | ", 0),
              0u);
    // With english_ui at 0 the same failure must show the Japanese wording. Here none and none/sub
    // are both missing.
    english_ui = 0;
    EXPECT_EQ(open_text_file(0, path("none/sub/x.txt"), path("none/sub"), 1), nullptr);
    EXPECT_EQ(platform::recorded_call_starts_with("message_box " + path("none/sub/x.txt") +
                                                  " | 書き込み保護されています"),
              1);
}

}  // namespace

namespace {

// One run of a batch: its entry written in pieces, as a run and its checks write it, with
// a pause between the pieces so that other runs can write in between.
void write_entry_in_pieces(int run) {
    const std::string tag = std::to_string(run);
    open_run_log();
    write_run_log_line("prog-" + tag + ".nc");
    // The three pieces are what the {3} in the reader's pattern counts.
    for (int piece = 0; piece < 3; ++piece) {
        ::usleep(1000);
        append_run_log(" - (3) - message-" + tag);
    }
    ::usleep(1000);
    close_run_log();
}

}  // namespace

// Twenty runs at once on one log: every entry is one whole line with its own messages.
TEST_F(RunLogTest, ManyRunsAtOnceLeaveOneWholeLineEach) {
    constexpr int RUNS = 20;
    std::vector<pid_t> children;
    for (int run = 0; run < RUNS; ++run) {
        // The parent has no log open at this point, so each child opens a stream of its own and
        // shares neither file position nor buffer with the others.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child inherits the fixed clock and the test folder. It leaves by _exit, which
            // skips the test framework's clean-up and does not flush stdio buffers copied from the
            // parent.
            write_entry_in_pieces(run);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    // All children must have ended before the log is read, or a late entry would be missing.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The back reference \1 ties all three messages to the number in the program name, so a piece
    // from another run inside the line breaks the match.
    const std::regex entry(
        "2024/03/05 07:08:09：prog-(\\d+)\\.nc( - \\(3\\) - message-\\1){3}");
    std::istringstream lines(read_text(path("kirnex.log")));
    std::set<int> seen;
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
        // insert reports false for a number already seen. Together with the final size of 20 this
        // gives one line for each run, with none lost or doubled.
        EXPECT_TRUE(seen.insert(std::stoi(m[1])).second) << line;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(RUNS));
}

// A run killed in the middle of its entry left a line without its line feed: the next
// entry starts on a line of its own.
TEST_F(RunLogTest, AnEntryAfterAnUnendedLineStartsOnANewLine) {
    write_file("kirnex.log", "2024/03/05 07:08:09：killed.nc - (4) - half");
    ASSERT_EQ(write_run_log_entry("missing.nc", " - The NC data does not exist."), 1);
    // The half-written line keeps its text and gains only the line feed it lacked.
    EXPECT_EQ(read_text(path("kirnex.log")),
              std::string("2024/03/05 07:08:09：killed.nc - (4) - half\n") + MISSING_LINE);
}
