// The program pre-scan as the shell uses it: the workpiece defined from a selected
// program's extents (cutting moves, or all moves when nothing cuts), an NC error of the
// scan shown or logged with no workpiece made, and the report's fixed summary after a
// real pre-scan.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/menu_command.h"
#include "app/nc_select_command.h"
#include "app/report_command.h"
#include "app_test_fixture.h"
#include "definitions/offset_memory.h"
#include "definitions/run_log.h"
#include "definitions/tool_table.h"
#include "nc/modal_state.h"
#include "nc/program_prescan.h"
#include "nc/program_statistics.h"
#include "nc/run_messages.h"
#include "nc/tool_change.h"
#include "platform/shell/headless.h"
#include "workpiece/current_tool.h"
#include "workpiece/machine_position.h"

namespace {

// Stands in for the clock of the run log, so that entries do not depend on the day of the test.
// The structure is zeroed first, and tm_year counts from 1900, so 124 is stored.
void fixed_clock(std::tm& now) {
    now = std::tm{};
    now.tm_year = 2024 - 1900;
    now.tm_mday = 2;
}

// Binary mode keeps the line ends as written. A file that cannot be opened gives an empty string,
// which then fails the searches made in it.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Selects programs the way the command line does and checks what the scan leaves behind. The scan
// works on global NC state, so that state is reset before and after each test; otherwise an error
// code, an offset or a position could pass into the next one.
class PrescanCommandTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_nc_modules_used_here();
        run_log.local_time = fixed_clock;
        english_ui = 1;
    }
    void TearDown() override {
        reset_nc_modules_used_here();
        ShellTest::TearDown();
    }
    static void reset_nc_modules_used_here() {
        reset_modal_state();
        reset_offset_memory();
        reset_current_tool();
        reset_tool_change_state();
        program_statistics = ProgramStatistics{};
        machine_position = MachinePosition{};
        close_nc_main_file();
        reset_nc_line_counters();
    }
    // Writes the program and selects it as the command line names it.
    static void select_program(const std::string& text, MenuCommand command = CMD_SELECT_NC) {
        // The unnamed stream closes at the end of the statement, so the program is complete on
        // disk before the selection reads it.
        std::ofstream("part.nc") << text;
        batch_request.nc_file = "part.nc";
        batch_request.nc_given = 1;
        select_nc_command(0, command, 0);
    }
};

TEST_F(PrescanCommandTest, BatchSelectionDefinesTheBlockAroundTheCuts) {
    batch_request.run_mode = 1;
    // The cuts run from X0 Y0 down to Z-2 and on to X40 Y30, so the box is 0 to 40 by 0 to 30. Its
    // top is at the cutting depth of -2, not at Z10 where the feed begins, and its bottom is at -2
    // - 10 = -12.
    select_program("G00 X0. Y0. Z10.\nG01 Z-2. F100.\nX40. Y30.\nG00 Z10.\nX90.\n");
    ASSERT_EQ(nc_modal_state.error_code, 0);
    EXPECT_EQ(height_grid.allocated, 1);
    EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    EXPECT_DOUBLE_EQ(block_box.min_corner.x, 0.0);
    EXPECT_DOUBLE_EQ(block_box.min_corner.y, 0.0);
    EXPECT_DOUBLE_EQ(block_box.min_corner.z, -12.0);  // lowered by 10 below the cuts
    EXPECT_DOUBLE_EQ(block_box.max_corner.x, 40.0);   // the last rapid move is no cut
    EXPECT_DOUBLE_EQ(block_box.max_corner.y, 30.0);
    EXPECT_DOUBLE_EQ(block_box.max_corner.z, -2.0);
    // Points are counted, not cells: 40 at pitch 1 needs 41 points, and 30 needs 31.
    EXPECT_EQ(height_grid.nx, 41);
    EXPECT_EQ(height_grid.ny, 31);
    for (double v : machine_position.program_position) EXPECT_EQ(v, 0.0);  // back at the start
    EXPECT_EQ(program_statistics.prescan_kind, 0);
}

TEST_F(PrescanCommandTest, ProgramWithoutCutsGetsABlockBelowItsMoves) {
    batch_request.run_mode = 1;
    // The box starts at X10 Y10, so the position before the first move does not count. In height
    // the lowest move is 20, the top 20 - 5 = 15 and the bottom 15 - 10 - 10 = -5.
    select_program("G00 X10. Y10. Z20.\nX50. Y40.\n");
    ASSERT_EQ(height_grid.allocated, 1);
    EXPECT_DOUBLE_EQ(block_box.min_corner.x, 10.0);
    EXPECT_DOUBLE_EQ(block_box.max_corner.x, 50.0);
    EXPECT_DOUBLE_EQ(block_box.min_corner.y, 10.0);
    EXPECT_DOUBLE_EQ(block_box.max_corner.y, 40.0);
    EXPECT_DOUBLE_EQ(block_box.max_corner.z, 15.0);   // 5 below the lowest move
    EXPECT_DOUBLE_EQ(block_box.min_corner.z, -5.0);  // 10 deeper, and 10 more
}

TEST_F(PrescanCommandTest, NcErrorOfTheScanIsShownAndMakesNoWorkpiece) {
    // With a start code set, a program without '%' ends in an NC error, which gives the scan a
    // failure before any extents are known.
    controller_definition.start_code = '%';
    select_program("G00 X10.\n", CMD_SELECT_NC_DEFINE_WORK);
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_NO_START_CODE);
    EXPECT_TRUE(platform::recorded_call_starts_with("message_box " + outcome_message(103, 0) +
                                                    " | " + nc_source.nc_path));
    EXPECT_EQ(height_grid.allocated, 0);
}

TEST_F(PrescanCommandTest, NcErrorOfALoggingBatchRunIsOneRunLogEntry) {
    controller_definition.start_code = '%';
    // With this run mode the same error goes to the run log and no message box opens, so an
    // unattended run is not held up.
    batch_request.run_mode = 5;
    select_program("G00 X10.\n");
    EXPECT_EQ(height_grid.allocated, 0);
    const std::string log = read_text(RUN_LOG_FILE_NAME);
    EXPECT_NE(log.find("：" + nc_source.nc_path + "(1) - " + outcome_message(103, 1) + "\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(run_log.entries_started, 1);
    EXPECT_FALSE(platform::recorded_call_starts_with("message_box"));
}

TEST_F(PrescanCommandTest, ReportAfterTheRealPrescanHasTheFixedSummary) {
    controller_definition.start_code = '%';
    // The rapid move covers 0 to 100 and the feed move 100 to 200, so both lengths are 100. At
    // F1200 the feed part takes 100 / 1200 x 60 = 5 of the 6 seconds reported.
    std::ofstream("part.nc") << "%\nG00 X100.\nG01 X200. F1200.\n%\n";
    set_nc_path("part.nc");
    // The report reaches the scan through this link, so it must be set before the command runs.
    report_command_links.prescan = prescan_nc_program;
    report_command(0, CMD_REPORT, 1);
    ASSERT_EQ(batch_request.command_result, 1);
    const std::string report = read_text("verify.txt");
    EXPECT_NE(report.find("Length of Rapid Path:    100\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Length of Feed Path:    100\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Time:      6\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Maximum X:  200.000 ,Y:    0.000 ,Z:    0.000\n"), std::string::npos)
        << report;
    // The scan moves the program position as it goes and has to put it back, or the next run would
    // start from X200.
    for (double v : machine_position.program_position) EXPECT_EQ(v, 0.0);
}

}  // namespace
