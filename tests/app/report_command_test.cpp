// The report command on the headless shell: the report after a clean pre-scan with the
// tool position put back, and an NC error shown or written to the run log instead.
// A scripted pre-scan stands in for the real one.
#include "app/report_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/menu_command.h"
#include "app_test_fixture.h"
#include "definitions/batch_request.h"
#include "definitions/run_log.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/program_statistics.h"
#include "nc/run_messages.h"
#include "nc/run_state.h"
#include "nc/verification_report.h"
#include "platform/shell/headless.h"
#include "workpiece/machine_position.h"

namespace {

struct PrescanScript {
    int error = 0;       // NC error the scan ends with
    int kind_seen = -1;  // prescan_kind while the scan ran
};
PrescanScript script;

// Stands in for the pre-scan: reset_interpreter's start values, a tool position at the
// program's end, and the statistics of a four-line program.
void scripted_prescan(platform::WindowId) {
    script.kind_seen = program_statistics.prescan_kind;
    for (int a = 0; a < 3; ++a) {
        run_state.start_position[a] = 1.0 + a;
        run_state.start_work_offset[a] = 10.0 + a;
        machine_position.program_position[a] = 500.0;
        machine_position.work_offset[a] = -500.0;
    }
    program_statistics.line_count = 4;
    nc_modal_state.error_code = script.error;
}

void fixed_clock(std::tm& now) {
    now = std::tm{};
    now.tm_year = 2024 - 1900;
    now.tm_mday = 2;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReportCommandTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        script = PrescanScript{};
        reset_report_command_links();
        report_command_links.prescan = scripted_prescan;
        reset_modal_state();
        reset_run_log();
        run_log.local_time = fixed_clock;
        program_statistics = ProgramStatistics{};
        machine_position = MachinePosition{};
        set_nc_path("/nc/part.nc");
        std::ofstream(REPORT_TEMPLATE_NAME) << "N=$LINES\n";
    }
    void TearDown() override {
        reset_report_command_links();
        reset_modal_state();
        reset_run_log();
        ShellTest::TearDown();
    }
};

TEST_F(ReportCommandTest, CleanPrescanPutsThePositionBackAndWritesTheReport) {
    report_command(0, CMD_REPORT, 1);
    EXPECT_EQ(script.kind_seen, 1);
    EXPECT_EQ(program_statistics.prescan_kind, 0);
    EXPECT_EQ(read_text("verify.txt"), "N=       4\n");
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(machine_position.program_position[a], 1.0 + a);
        EXPECT_EQ(machine_position.work_offset[a], 10.0 + a);
    }
    EXPECT_EQ(batch_request.command_result, 1);
    EXPECT_FALSE(platform::recorded_call_starts_with("shell_open"));  // lParam 1: quiet
    report_command(0, CMD_REPORT, 0);
    EXPECT_TRUE(platform::recorded_call_starts_with("shell_open verify.txt"));
}

TEST_F(ReportCommandTest, NcErrorIsShownAndNoReportIsWritten) {
    script.error = 3;
    report_command(0, CMD_REPORT, 0);
    EXPECT_TRUE(platform::recorded_call_starts_with("message_box " + outcome_message(103, 0) +
                                                    " | /nc/part.nc"));
    EXPECT_FALSE(std::filesystem::exists("verify.txt"));
    EXPECT_EQ(machine_position.program_position[0], 500.0);  // not put back
    EXPECT_EQ(program_statistics.prescan_kind, 0);
    EXPECT_EQ(batch_request.command_result, 0);
}

TEST_F(ReportCommandTest, NcErrorOfALoggingBatchRunBecomesOneRunLogEntry) {
    struct Case {
        int run_mode, report_variant;
    } cases[] = {{4, 0}, {6, 1}, {-1, 5}};
    for (const Case& c : cases) {
        std::filesystem::remove(RUN_LOG_FILE_NAME);
        batch_request.run_mode = c.run_mode;
        batch_request.report_variant = c.report_variant;
        script.error = 4;
        report_command(0, CMD_REPORT, 1);
        EXPECT_EQ(read_text(RUN_LOG_FILE_NAME),
                  "2024/01/02 00:00:00：/nc/part.nc(0) - " + outcome_message(104, 1) + "\n");
        EXPECT_FALSE(platform::recorded_call_starts_with("message_box"));
        EXPECT_EQ(run_log.stream, nullptr);
        EXPECT_FALSE(std::filesystem::exists("verify.txt"));
    }
}

}  // namespace
