// The cutter compensation's alarm log: its options, its text, the pause it asks for and
// the viewer at the end.
#include "nc/alarm_log.h"

#include <gtest/gtest.h>

#include "tests/nc/run_logs_test_folder.h"

namespace {

constexpr const char* HEADER = "<<< ALARM INFORMATION >>>\n--------------";

class AlarmLogTest : public RunLogsTest {};

TEST_F(AlarmLogTest, ListOptionWritesEveryAlarmOfTheRun) {
    controller_definition.radius_offset_list = 1;  // LIST
    raise_compensation_alarm(5.0, 12, "G01 X10 Y5\n");
    raise_compensation_alarm(-2.5, 14, "G03 X0 Y0 R5\n");
    EXPECT_EQ(alarm_log.alarm, 1);
    close_alarm_log();
    EXPECT_EQ(alarm_log.alarm, 0);
    EXPECT_EQ(read_text(path("alarm.txt")),
              std::string(HEADER) + "\nINTERFERENCE IN RADIUS(5.000) OFFSET\n12:G01 X10 Y5\n" +
                  "\nINTERFERENCE IN RADIUS(-2.500) OFFSET\n14:G03 X0 Y0 R5\n");
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);  // LIST only lists
}

TEST_F(AlarmLogTest, OpenOptionShowsTheLogOutsideBatchMode) {
    controller_definition.radius_offset_list = 2;  // OPEN
    raise_compensation_alarm(5.0, 3, "X1\n");
    close_alarm_log();
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open alarm.txt"), 1);

    platform::reset_shell();
    batch_mode = 1;
    raise_compensation_alarm(5.0, 3, "X1\n");
    close_alarm_log();
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);
}

TEST_F(AlarmLogTest, StopOnlyRaisesTheFlagAndPausesOncePerAlarm) {
    controller_definition.radius_offset_stop = 1;
    raise_compensation_alarm(5.0, 3, "X1\n");
    EXPECT_FALSE(exists(path("alarm.txt")));
    EXPECT_EQ(consume_alarm_pause(), 1);
    EXPECT_EQ(consume_alarm_pause(), 0);  // later blocks do not pause again
    EXPECT_EQ(alarm_log.alarm, 1);        // the alarm itself stays until the log closes
    raise_compensation_alarm(5.0, 8, "X2\n");
    EXPECT_EQ(consume_alarm_pause(), 1);
    close_alarm_log();
    EXPECT_EQ(consume_alarm_pause(), 0);
}

TEST_F(AlarmLogTest, ARunStartForgetsAnOpenLogWithoutLosingIt) {
    ASSERT_EQ(open_alarm_log(), 1);
    EXPECT_EQ(open_alarm_log(), 1);  // kept, not recreated
    write_alarm_entry(1.0, 2, "X1\n");
    forget_alarm_log();
    EXPECT_EQ(alarm_log.file, nullptr);
    write_alarm_entry(1.0, 3, "X2\n");  // no log: nothing
    EXPECT_EQ(read_text(path("alarm.txt")),
              std::string(HEADER) + "\nINTERFERENCE IN RADIUS(1.000) OFFSET\n2:X1\n");
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);
}

}  // namespace
