// The limit log of LIMITP and LIMITSP tools: which tools open it, its lines, one file per
// run, and the viewer at the end.
#include "nc/limit_log.h"

#include <gtest/gtest.h>

#include "tests/nc/run_logs_test_folder.h"

namespace {

// Sets up one tool for each kind of limit: 3 and 4 are logged, 5 is not, and the others have none.
// A test opens the log for a tool, writes the tool line and the entries, and closes it, which
// decides on the viewer.
class LimitLogTest : public RunLogsTest {
  protected:
    void SetUp() override {
        RunLogsTest::SetUp();
        // Set before the tables are allocated, so that tool 21 is the first number beyond them.
        define_settings.max_magazine = 20;
        ASSERT_EQ(alloc_tool_tables(), 1);
        tool_table.tool_limits[3].kind = LIMIT_KIND_LIMITP;
        tool_table.tool_limits[4].kind = LIMIT_KIND_LIMITSP;
        tool_table.tool_limits[5].kind = LIMIT_KIND_LIMIT;
    }
};

TEST_F(LimitLogTest, OnlyLoggedLimitsOpenALog) {
    EXPECT_EQ(open_limit_log(5), 0);   // LIMIT stops the run, it is not logged
    EXPECT_EQ(open_limit_log(1), 0);   // no limit
    EXPECT_EQ(open_limit_log(21), 0);  // beyond MAX MAGAZINE: an undefined tool
    EXPECT_EQ(open_limit_log(-1), 0);
    EXPECT_EQ(tool_has_logged_limit(99999), 0);
    EXPECT_FALSE(exists(path("limitp.txt")));
    EXPECT_FALSE(exists(path("limitsp.txt")));
    EXPECT_EQ(tool_has_logged_limit(3), 1);
    EXPECT_EQ(tool_has_logged_limit(4), 1);
}

TEST_F(LimitLogTest, OneFilePerRunAcrossToolChanges) {
    // The old text must be gone afterwards: opening starts the file anew instead of appending.
    write_text(path("limitp.txt"), "an older run\n");
    ASSERT_EQ(open_limit_log(3), 1);
    EXPECT_EQ(limit_log.mode, LIMIT_LOG_LIMITP);
    write_limit_tool_line(3);
    const double p[3] = {10.0, -2.5, 0.125};
    // The kind of cut becomes the letter at the end of the line: V, U, D or A for the four kinds
    // used here. Position and value are printed with six decimals.
    write_limit_entry(12, p, 1.5, CUT_KIND_VERTICAL);
    write_limit_entry(13, p, 2.0, CUT_KIND_UP);
    // a change to a LIMITSP tool writes into the same file
    EXPECT_EQ(open_limit_log(4), 1);
    write_limit_tool_line(4);
    write_limit_entry(20, p, 300.0, CUT_KIND_DOWN);
    write_limit_entry(21, p, 301.0, CUT_KIND_GENERAL);
    // Counts entries only; the two tool lines "T03" and "T04" are not included.
    EXPECT_EQ(limit_log.entry_count, 4);
    close_limit_log();

    EXPECT_FALSE(exists(path("limitsp.txt")));
    EXPECT_EQ(read_text(path("limitp.txt")),
              "T03\n"
              "12:X10.000000Y-2.500000Z0.125000:1.500000(V)\n"
              "13:X10.000000Y-2.500000Z0.125000:2.000000(U)\n"
              "T04\n"
              "20:X10.000000Y-2.500000Z0.125000:300.000000(D)\n"
              "21:X10.000000Y-2.500000Z0.125000:301.000000(A)\n");
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open limitp.txt"), 1);
}

TEST_F(LimitLogTest, LimitspLogAndTheViewerRules) {
    ASSERT_EQ(open_limit_log(4), 1);
    write_limit_tool_line(4);
    close_limit_log();  // no entries: not shown
    // The file exists with its tool line although nothing was logged; only the viewer depends on
    // the entry count.
    EXPECT_EQ(read_text(path("limitsp.txt")), "T04\n");
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);

    ASSERT_EQ(open_limit_log(4), 1);  // the next run recreates it
    const double p[3] = {0.0, 0.0, 0.0};
    write_limit_entry(1, p, 5.0, CUT_KIND_UP);
    // Set after the log was opened and still obeyed, so the setting is read at closing time.
    batch_request.quiet_check_logs = 1;
    close_limit_log();
    EXPECT_EQ(read_text(path("limitsp.txt")), "1:X0.000000Y0.000000Z0.000000:5.000000(U)\n");
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);

    batch_request.quiet_check_logs = 0;
    ASSERT_EQ(open_limit_log(4), 1);
    write_limit_entry(1, p, 5.0, CUT_KIND_UP);
    close_limit_log();
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open limitsp.txt"), 1);
}

TEST_F(LimitLogTest, WritesWithoutALogDoNothing) {
    const double p[3] = {0.0, 0.0, 0.0};
    write_limit_tool_line(3);
    write_limit_entry(1, p, 5.0, CUT_KIND_UP);
    close_limit_log();
    // A write without an open log must not count either, since the count decides whether the
    // viewer opens.
    EXPECT_EQ(limit_log.entry_count, 0);
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);
}

}  // namespace
