// The program pre-scan over whole programs: lengths and times by motion and by speed,
// extents of the tool tip (work offset, tool shift, arcs, NURBS control points), feed and
// S extremes, dwells, the tool list, the used numbers and codes, NC errors, and what the
// scan puts back afterwards.
#include "nc/program_prescan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/machine_definition.h"
#include "definitions/offset_memory.h"
#include "definitions/tool_table.h"
#include "nc/machining_time.h"
#include "nc/nurbs_curve.h"
#include "nc/program_statistics.h"
#include "nc/run_shell_hooks.h"
#include "nc/tool_change.h"
#include "nc/verification_report.h"
#include "platform/switches.h"
#include "tests/nc/nc_test_fixture.h"
#include "workpiece/current_tool.h"
#include "workpiece/height_grid.h"

namespace {

constexpr double START_MAX = STATISTICS_MAX_START;
constexpr double START_MIN = STATISTICS_MIN_START;

class ProgramPrescanTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        reset_tool_change_state();
        reset_run_shell_hooks();
        controller_definition.decimal_point_mode = 3;  // numbers as written
    }
    void TearDown() override {
        reset_tool_change_state();
        reset_run_shell_hooks();
        NcTest::TearDown();
    }

    // Writes the program as the selected one and pre-scans it.
    const ProgramStatistics& scan(const std::string& program, int kind = 1) {
        write_text_file(folder, "main.nc", program);
        set_nc_path(folder + "/main.nc");
        program_statistics.prescan_kind = kind;
        prescan_nc_program(0);
        return program_statistics;
    }

    // Magazine of `slots` slots with tools 1..defined named by MAGAZINE lines.
    void magazine(int slots, int defined) {
        define_settings.max_magazine = slots;
        ASSERT_EQ(alloc_tool_tables(), 1);
        for (int n = 1; n <= defined; ++n) tool_table.tool_shapes[n].defined = 1;
        tool_table.current_tool_number = 1;
    }

    static void expect_point(const double v[3], double x, double y, double z) {
        EXPECT_NEAR(v[0], x, 1e-9);
        EXPECT_NEAR(v[1], y, 1e-9);
        EXPECT_NEAR(v[2], z, 1e-9);
    }
};

TEST_F(ProgramPrescanTest, RapidAndFeedMoveGiveTheReportSummary) {
    controller_definition.start_code = '%';
    const ProgramStatistics& s = scan("%\nG00 X100\nG01 X200 F1200\n%\n");
    EXPECT_EQ(nc_modal_state.error_code, 0);
    EXPECT_DOUBLE_EQ(s.LEN1, 100.0);
    EXPECT_DOUBLE_EQ(s.LEN2, 100.0);
    EXPECT_NEAR(s.TIME1, 0.750272, 5e-7);
    EXPECT_NEAR(s.TIME2, 5.001701, 5e-7);
    EXPECT_EQ(s.line_count, 4);
    expect_point(s.max_all, 200, 0, 0);
    expect_point(s.min_all, 100, 0, 0);  // end points only: the start is not a move's
    expect_point(s.max_cut, 200, 0, 0);
    expect_point(s.min_cut, 200, 0, 0);
    EXPECT_EQ(s.prescan_running, 0);

    english_ui = 1;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    write_fixed_summary(out);
    std::rewind(out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    std::fclose(out);
    english_ui = 0;
    EXPECT_NE(text.find("Length of Rapid Path:    100\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Length of Feed Path:    100\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Time:      6\n"), std::string::npos) << text;
}

TEST_F(ProgramPrescanTest, ExtentsAreTheToolTipInMachineCoordinates) {
    offset_memory.work_offsets[1][0] = 10.0;
    offset_memory.work_offsets[1][1] = 20.0;
    offset_memory.work_offsets[1][2] = 30.0;
    current_tool.shift = 2.0f;
    define_settings.rapid_feedrate = 10000.0;
    const ProgramStatistics& s =
        scan("G00 X0 Y0 Z50\nG01 Z-5 F100\nX40 Y30\nG00 Z50\nG01 X60 F20000\n");
    expect_point(s.max_all, 70, 50, 78);
    expect_point(s.min_all, 10, 20, 23);
    // the move at rapid feed is no cut
    expect_point(s.max_cut, 50, 50, 23);
    expect_point(s.min_cut, 10, 20, 23);
    EXPECT_DOUBLE_EQ(s.LEN1, 105.0);
    EXPECT_DOUBLE_EQ(s.LEN2, 125.0);
    EXPECT_DOUBLE_EQ(s.LENR, 125.0);  // the G00 moves and the feed move at rapid speed
    EXPECT_DOUBLE_EQ(s.LENF, 105.0);
    EXPECT_DOUBLE_EQ(s.MAXF, 20000.0);
    EXPECT_DOUBLE_EQ(s.MAXF2, 100.0);
    EXPECT_DOUBLE_EQ(s.MINF, 100.0);
    EXPECT_NEAR(s.TIME1 + s.TIME2, s.TIMER + s.TIMEF, 1e-9);
}

TEST_F(ProgramPrescanTest, ShiftGoesAlongTheToolAxisOfTheGridMap) {
    grid_axis_map.axis[0] = 1;
    grid_axis_map.axis[1] = 2;
    grid_axis_map.axis[2] = 0;  // tool along X
    current_tool.shift = 2.0f;
    const ProgramStatistics& s = scan("G00 X10 Y20 Z30\n");
    expect_point(s.max_all, 8, 20, 30);
}

TEST_F(ProgramPrescanTest, ArcsContributeTheirBoundingBox) {
    const ProgramStatistics& s = scan("G00 X10 Y0\nG03 X-10 Y0 I-10 J0 F500\n");
    expect_point(s.max_cut, 10, 10, 0);
    expect_point(s.min_cut, -10, 0, 0);
    EXPECT_NEAR(s.LEN2, M_PI * 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(s.MAXF, 500.0);
}

// A full circle written with its centre words only (as the optimised program writes it)
// runs about its own centre: from (0,10) with J-5 the circle about (0,5), X -5..5, after a
// quarter arc about the origin from (10,0); lengths 5 pi and 10 pi.
TEST_F(ProgramPrescanTest, FullCircleWithoutEndWordsRunsAboutItsOwnCentre) {
    const ProgramStatistics& s = scan("G00 X10 Y0\nG03 X0 Y10 I-10 J0 F500\nG02 I0 J-5\n");
    expect_point(s.max_cut, 10, 10, 0);
    expect_point(s.min_cut, -5, 0, 0);
    EXPECT_NEAR(s.LEN2, 15.0 * M_PI, 1e-9);
}

// Ten G19 quarter arcs of R5 that rise and fall 5 in Z are 10 x 2.5 pi of path, not the
// 93 mm that adding their Z travel gives; a G19 full circle of R5 with 10 of X travel is
// sqrt((10 pi)^2 + 10^2) long, though Z ends where it started.
TEST_F(ProgramPrescanTest, ArcLengthTakesTheTravelAlongThePlaneNormal) {
    std::string waves = "G19 G01 Y0 Z0 F500\n";
    for (int k = 1; k <= 10; ++k) {
        waves += "G02 Y" + std::to_string(5 * k) + ". Z" + (k % 2 ? "5." : "0") + " R5.\n";
    }
    EXPECT_NEAR(scan(waves).LEN2, 25.0 * M_PI, 1e-9);
    machine_position = MachinePosition{};
    EXPECT_NEAR(scan("G19 G01 Y0 Z0 F500\nG03 X10. Y0 Z0 J0 K5.\n").LEN2,
                std::hypot(10.0 * M_PI, 10.0), 1e-9);
}

TEST_F(ProgramPrescanTest, NurbsMoveContributesItsControlPoints) {
    const ProgramStatistics& s = scan(
        "G90 G00 X0 Y0 Z0\nG06.2 P3 X0 Y0 R1. K0 F500\nX10. Y10. R1. K0\nX20. Y0 R2. K0\n"
        "X30. Y10. R1. K0.5\nK1.\nK1.\nK1.\nG01 X40. F100\nM30\n");
    EXPECT_EQ(nc_modal_state.error_code, 0);
    expect_point(s.max_cut, 40, 10, 0);
    expect_point(s.min_cut, 0, 0, 0);
    EXPECT_GT(s.LEN2, 10.0 + 30.0);  // the curve is longer than its chord
    EXPECT_DOUBLE_EQ(s.MINF, 100.0);
    EXPECT_EQ(nurbs_curve.allocated, 0);
}

TEST_F(ProgramPrescanTest, EmptyProgramKeepsTheStartValuesAndHasNoStartCode) {
    controller_definition.start_code = '%';
    const ProgramStatistics& s = scan("G00 X10\n");
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_NO_START_CODE);
    expect_point(s.max_all, START_MAX, START_MAX, START_MAX);
    expect_point(s.min_all, START_MIN, START_MIN, START_MIN);
    EXPECT_DOUBLE_EQ(s.MAXF, START_MAX);
    EXPECT_DOUBLE_EQ(s.MINF, START_MIN);
    EXPECT_DOUBLE_EQ(s.LEN1 + s.LEN2 + s.TIME1 + s.TIME2, 0.0);
}

TEST_F(ProgramPrescanTest, DwellsCountByTheModalMotionAndOnlyOnce) {
    controller_definition.start_code = '%';
    const ProgramStatistics& s = scan("%\nG00 X10\nG04 P2.5\nG01 X20 F600\nG04 P1.5\n%\n");
    const double rapid[3] = {10, 0, 0};
    EXPECT_NEAR(s.TIME1, rapid_move_time(rapid) + 2.5, 1e-9);
    EXPECT_NEAR(s.TIME2, accel_segment_time(10, 0, 10, 0, 0.3f) + 1.5, 1e-9);
    EXPECT_NEAR(s.TIMEF, s.TIME2, 1e-12);
    EXPECT_NEAR(s.tool_entries[1].time, s.TIME1 + s.TIME2, 1e-9);
}

TEST_F(ProgramPrescanTest, CollinearFeedMovesAreOneSegment) {
    const ProgramStatistics& s = scan("G01 X50 F1200\nX100\n");
    EXPECT_NEAR(s.TIME2, 5.001701, 5e-7);
    const ProgramStatistics& t = scan("G01 X50 F1200\nY50\n");
    EXPECT_NEAR(t.TIME2, 5.003401, 5e-7);
}

TEST_F(ProgramPrescanTest, ToolChangesBuildTheToolList) {
    magazine(5, 3);
    const ProgramStatistics& s =
        scan("G01 X10 F600\nT2\nG01 X20\nT2\nT3\nG01 X30\nT9\n");
    EXPECT_EQ(s.tool_entry_count, 3);
    EXPECT_EQ(s.tool_entries[1].tool, 1);
    EXPECT_EQ(s.tool_entries[2].tool, 2);
    EXPECT_EQ(s.tool_entries[3].tool, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(s.tool_entries[i].cutting_length, 10.0) << i;
        EXPECT_GT(s.tool_entries[i].time, 0.0) << i;
    }
    EXPECT_DOUBLE_EQ(s.TIME1, 2.0 * machine_definition.tool_change_time);  // T2 again is none
    // T9 lies beyond the magazine: no flag, nothing written past the arrays
    ASSERT_EQ(s.used_t.size(), 6u);
    const std::uint8_t expected[6] = {0, 0, 1, 1, 0, 0};
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(s.used_t[t], expected[t]) << t;
        EXPECT_EQ(tool_table.tool_used_flags[t], expected[t]) << t;
    }
    EXPECT_EQ(tool_table.current_tool_number, 1);  // put back after the scan
}

TEST_F(ProgramPrescanTest, FirstChangeStartsNoEntryWhileTheFirstHasNoTime) {
    magazine(5, 3);
    const ProgramStatistics& s = scan("T2\nG01 X10 F600\n");
    EXPECT_EQ(s.tool_entry_count, 1);
    EXPECT_EQ(s.tool_entries[1].tool, 2);
    EXPECT_DOUBLE_EQ(s.TIME1, machine_definition.tool_change_time);
    EXPECT_DOUBLE_EQ(s.TIMER, machine_definition.tool_change_time);
}

TEST_F(ProgramPrescanTest, Wait2PutsInTheToolPreselectedBefore) {
    magazine(5, 3);
    machine_definition.atc_type = ATC_TYPE_WAIT2;
    tool_change_state.preselected_tool = 1;
    const ProgramStatistics& s = scan("T2\nM06 T3\nG01 X10 F600\nM06 T1\nG01 X20\n");
    EXPECT_EQ(s.tool_entry_count, 2);
    EXPECT_EQ(s.tool_entries[1].tool, 2);
    EXPECT_EQ(s.tool_entries[2].tool, 3);
    EXPECT_EQ(tool_change_state.preselected_tool, 1);  // put back
    EXPECT_EQ(tool_table.current_tool_number, 1);
}

TEST_F(ProgramPrescanTest, UsedNumbersAndCodes) {
    const ProgramStatistics& s = scan("G00 X10 S800\nG01 X20 F100 D3 H4 S1200\nG91 G01 X5 D0\n");
    EXPECT_EQ(s.used_d[3], 1);
    EXPECT_EQ(s.used_h[4], 1);
    EXPECT_EQ(s.used_d[0], 0);
    EXPECT_EQ(s.used_g[0], 1);
    EXPECT_EQ(s.used_g[1], 1);
    EXPECT_EQ(s.used_g[91], 1);
    EXPECT_EQ(s.used_g[2], 0);
    EXPECT_DOUBLE_EQ(s.MAXS, 1200.0);

    const ProgramStatistics& t = scan("G00 X10\nG01 X20 F100\n", 0);
    EXPECT_EQ(t.used_g[1], 0);  // codes are collected only by a statistics scan
}

TEST_F(ProgramPrescanTest, NcErrorStopsTheScanAtTheFailingBlock) {
    controller_definition.r_tolerance = 0.01f;
    const ProgramStatistics& s = scan("G00 X10\nG02 X20 Y0 I3 J0 F100\nG00 X50\n");
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_RADIUS);
    EXPECT_DOUBLE_EQ(s.LEN1, 10.0);
    EXPECT_DOUBLE_EQ(s.LEN2, 0.0);
    expect_point(s.max_all, 10, 0, 0);
    EXPECT_EQ(s.prescan_running, 0);
}

TEST_F(ProgramPrescanTest, RapidMovesAreNotSplitDuringTheScan) {
    controller_definition.rapid_path_type = 1;  // would step (2,2,2), (5,5,2), (10,5,2)
    const ProgramStatistics& s = scan("G00 X10 Y5 Z2\n");
    EXPECT_NEAR(s.LEN1, std::sqrt(129.0), 1e-12);
    expect_point(s.min_all, 10, 5, 2);
}

TEST_F(ProgramPrescanTest, ProgressBoxOpensAndClosesOnce) {
    static int opened = 0;
    static int closed = 0;
    opened = closed = 0;
    run_shell_hooks.open_progress_box = [](const char* jp, const char* en) {
        EXPECT_STREQ(en, "Check Data");
        EXPECT_STREQ(jp, "データチェック");
        ++opened;
    };
    run_shell_hooks.close_progress_box = [] { ++closed; };
    scan("G00 X10\n");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    define_settings.progress_bar = 0;
    scan("G00 X10\n");
    EXPECT_EQ(opened, 1);
}

}  // namespace
