// Move processing and stepping: stamp counts, stamp points of straight moves, arcs, spirals
// and NURBS spans, air moves, tool changes by ATC type, IGNORE G00, the load limits.
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "nc/current_move.h"
#include "nc/move_processing.h"
#include "nc/move_stepping.h"
#include "tests/nc/run_test_support.h"

namespace {

struct StampRecord {
    int move = 0;   // NC line of the move
    int index = 0;  // stamp number in the move
    int count = 0;  // the move's stamp count (NURBS: the span's)
    double point[3] = {};
};

std::vector<StampRecord> stamps;

// Every stamp of a run in a mode other than 3 passes the position panes with its number.
void record_stamp(int index) {
    if (index == 0) return;
    StampRecord r;
    r.move = nc_source.move_line;
    r.index = index;
    r.count = run_state.step_count;
    for (int a = 0; a < 3; ++a) r.point[a] = machine_position.program_position[a];
    stamps.push_back(r);
}

// The stamps of the move of NC line `line`.
std::vector<StampRecord> stamps_of_move(int move) {
    std::vector<StampRecord> out;
    for (const StampRecord& s : stamps) {
        if (s.move == move) out.push_back(s);
    }
    return out;
}

class MoveProcessingTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        stamps.clear();
        run_shell_hooks.show_position_panes = record_stamp;
    }
};

TEST(MoveStampCount, CeilingOfLengthOverPitchWithTheScriberMinimum) {
    struct Case {
        double length, pitch, scriber;
        int count;
    };
    const Case cases[] = {
        {2.3, 1.0, 0.0, 3},   {2.0, 1.0, 0.0, 2},    {0.5, 0.25, 0.0, 2}, {1.1, 0.1, 0.0, 11},
        {0.7, 0.1, 0.0, 7},   {0.0004, 1.0, 0.0, 1}, {0.0, 1.0, 0.0, 1},  {1.0, 1.0, 0.5, 4},
        {10.0, 1.0, 0.5, 40}, {10.0, 0.1, 8.0, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(move_stamp_count(c.length, c.pitch, c.scriber), c.count)
            << c.length << " / " << c.pitch;
    }
    EXPECT_EQ(nurbs_span_stamp_count(0.95, 1.0), 1);
    EXPECT_EQ(nurbs_span_stamp_count(1.0, 1.0), 2);
    EXPECT_EQ(nurbs_span_stamp_count(5.0, 1.0), 6);
}

TEST_F(MoveProcessingTest, StraightMovesStampEvenlyWithTheLastAtTheEnd) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X10 Y10 Z5", "G01 Z-1 F300", "G01 X12.3", "G01 X12.3004", "G01 X14.3004"});
    run_once(RUN_COMMAND_REAL);
    ASSERT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    // Line 3 is X12.3: 3 stamps spaced 2.3 / 3, the last exactly at 12.3.
    const std::vector<StampRecord> third = stamps_of_move(3);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_DOUBLE_EQ(third[0].point[0], 10.0 + 2.3 / 3.0);
    EXPECT_DOUBLE_EQ(third[1].point[0], 10.0 + 2.0 * 2.3 / 3.0);
    EXPECT_EQ(third[2].point[0], 12.3);
    EXPECT_EQ(third[2].count, 3);
    // X12.3004 is shorter than the minimum move length and is not cut; X14.3004 is 2 mm.
    EXPECT_TRUE(stamps_of_move(4).empty());
    const std::vector<StampRecord> fifth = stamps_of_move(5);
    ASSERT_EQ(fifth.size(), 2u);
    EXPECT_NEAR(fifth[0].point[0], 13.3004, 1e-12);
    EXPECT_DOUBLE_EQ(fifth[1].point[0], 14.3004);
}

TEST_F(MoveProcessingTest, SpiralArcRadiusGrowsLinearlyAlongTheArc) {
    controller_definition.r_tolerance = 5.0f;
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X60 Y50 Z5", "G01 Z-1 F300", "G03 X50 Y62 I-10 J0"});
    run_once(RUN_COMMAND_REAL);
    const std::vector<StampRecord> arc = stamps_of_move(3);
    // Length pi/2 x 11 = 17.28 mm at pitch 1: 18 stamps.
    ASSERT_EQ(arc.size(), 18u);
    for (const StampRecord& s : arc) {
        const double t = s.index / 18.0;
        const double dx = s.point[0] - 50.0, dy = s.point[1] - 50.0;
        EXPECT_NEAR(std::hypot(dx, dy), 10.0 + 2.0 * t, 1e-9) << s.index;
        EXPECT_NEAR(std::atan2(dy, dx), t * M_PI / 2.0, 1e-9) << s.index;
        EXPECT_DOUBLE_EQ(s.point[2], -1.0);
    }
    EXPECT_DOUBLE_EQ(arc.back().point[0], 50.0);
    EXPECT_DOUBLE_EQ(arc.back().point[1], 62.0);
    EXPECT_EQ(height_at(50, 62), -1.0f);
}

TEST_F(MoveProcessingTest, ClockwiseHelixTurnsTheOtherWayAndSharesOutItsRise) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X60 Y50 Z5", "G01 Z-1 F300", "G02 X50 Y40 Z-3 I-10 J0"});
    run_once(RUN_COMMAND_REAL);
    const std::vector<StampRecord> arc = stamps_of_move(3);
    ASSERT_FALSE(arc.empty());
    const int r = static_cast<int>(arc.size());
    // sqrt((pi/2 x 10)^2 + 2^2) = 15.84 mm: 16 stamps.
    EXPECT_EQ(r, 16);
    const float rise_step = static_cast<float>(-2.0 / r);
    for (const StampRecord& s : arc) {
        const double dx = s.point[0] - 50.0, dy = s.point[1] - 50.0;
        EXPECT_NEAR(std::hypot(dx, dy), 10.0, 1e-9);
        EXPECT_NEAR(std::atan2(dy, dx), -(M_PI / 2.0) * s.index / r, 1e-9);
        if (s.index < r) {
            EXPECT_DOUBLE_EQ(s.point[2], -1.0 + s.index * rise_step);
        }
    }
    EXPECT_DOUBLE_EQ(arc.back().point[2], -3.0);
}

// An arc's length adds the travel along its plane's normal, not along the tool axis: a G19
// quarter arc of R5 from (50,40,-1) to (50,45,-6) is 2.5 pi = 7.85 mm long (8 stamps),
// though it descends 5 in Z; then a G19 helix of R5 about (Y50,Z-1) with 2 of X travel
// over a quarter turn up to Z4 is sqrt(7.85^2 + 4) = 8.10 mm long (9 stamps).
TEST_F(MoveProcessingTest, ArcLengthTakesTheTravelAlongThePlaneNormal) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X50 Y40 Z5", "G01 Z-1 F300", "G19 G02 Y45 Z-6 R5", "G01 Z-1",
                    "G02 X52 Y50 Z4 J5 K0", "G17"});
    run_once(RUN_COMMAND_REAL);
    ASSERT_EQ(machining_run.outcome_reason, 0);
    EXPECT_EQ(stamps_of_move(3).size(), 8u);
    const std::vector<StampRecord> helix = stamps_of_move(5);
    ASSERT_EQ(helix.size(), 9u);
    EXPECT_DOUBLE_EQ(helix.back().point[0], 52.0);
    EXPECT_DOUBLE_EQ(helix.back().point[1], 50.0);
}

TEST_F(MoveProcessingTest, MirroredArcIsStampedAsTheMirrorImage) {
    controller_definition.r_tolerance = 5.0f;
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X60 Y50 Z5", "G01 Z-1 F300", "G03 X50 Y62 I-10 J0"});
    run_once(RUN_COMMAND_REAL);
    const std::vector<StampRecord> plain = stamps_of_move(3);
    stamps.clear();
    machine_position = MachinePosition{};
    select_program({"G00 X60 Y50 Z5", "G51.1 X50.", "G01 Z-1 F300", "G03 X50 Y62 I-10 J0"});
    run_once(RUN_COMMAND_REAL);
    const std::vector<StampRecord> mirrored = stamps_of_move(4);
    ASSERT_EQ(mirrored.size(), plain.size());
    for (std::size_t k = 0; k < plain.size(); ++k) {
        EXPECT_NEAR(mirrored[k].point[0], 100.0 - plain[k].point[0], 1e-9) << k;
        EXPECT_NEAR(mirrored[k].point[1], plain[k].point[1], 1e-9) << k;
    }
}

TEST_F(MoveProcessingTest, NurbsSpansAreStampedFromTheMoveStartToTheLastPoint) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X0 Y0 Z5", "G01 Z-1 F300", "G6.2 P2 X0 Y0 K0", "X3. Y4. K0", "X6. Y8. K1.",
                    "K2.", "K2.", "G00 Z5"});
    run_once(RUN_COMMAND_REAL);
    ASSERT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    const std::vector<StampRecord> curve = stamps_of_move(7);  // the curve's last line
    // Two straight spans of 5 mm at pitch 1: 6 stamps each.
    ASSERT_EQ(curve.size(), 12u);
    for (std::size_t k = 0; k < curve.size(); ++k) {
        const double s = 10.0 * static_cast<double>(k + 1) / 12.0;
        EXPECT_NEAR(curve[k].point[0], 0.6 * s, 1e-9) << k;
        EXPECT_NEAR(curve[k].point[1], 0.8 * s, 1e-9) << k;
        EXPECT_DOUBLE_EQ(curve[k].point[2], -1.0);
    }
    EXPECT_EQ(height_at(3, 4), -1.0f);
    EXPECT_EQ(height_at(6, 8), -1.0f);
}

TEST_F(MoveProcessingTest, AirMovesCutNothingAndSetTheCuttingState) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X10 Y10 Z5", "G01 X20 F100", "G00 X30", "G01 Z-1", "G01 Z3", "G01 X40"});
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    std::vector<int> states;
    run_once(RUN_COMMAND_REAL);
    while (run_state.paused) {
        states.push_back(run_state.cutting_state);
        run_once(RUN_COMMAND_REAL);
    }
    states.push_back(run_state.cutting_state);
    // Before block 1 the set-up's 1; after: the rapid above the block, the feed move above
    // it (air), the rapid above it, the plunge (cutting), the upward move (air), and the end.
    ASSERT_EQ(states.size(), 7u);
    EXPECT_EQ(states[2], CUTTING_AIR);
    EXPECT_EQ(states[3], CUTTING_NONE);
    EXPECT_EQ(states[4], CUTTING_MATERIAL);
    EXPECT_EQ(states[5], CUTTING_AIR);
    // The first rapid starts at the block top and is stepped; of the others only the plunge.
    EXPECT_EQ(stamps_of_move(1).size(), 15u);
    for (int line : {2, 3, 5, 6}) EXPECT_TRUE(stamps_of_move(line).empty()) << line;
    EXPECT_EQ(stamps_of_move(4).size(), 6u);
    EXPECT_EQ(height_at(30, 10), -1.0f);
    EXPECT_EQ(height_at(20, 10), 0.0f);
}

TEST_F(MoveProcessingTest, IgnoreG00DrawsRapidMovesButCutsNone) {
    define_settings.ignore_g00 = 1;
    define_settings.path_start = 1;
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X50 Y50 Z5", "G00 Z-2", "G00 Z5"});
    static int paths = 0;
    paths = 0;
    run_shell_hooks.draw_move_path = [](int pens) {
        EXPECT_EQ(pens, PATH_PENS_CUT);
        ++paths;
    };
    run_once(RUN_COMMAND_REAL);
    EXPECT_EQ(paths, 3);
    EXPECT_TRUE(stamps.empty());
    EXPECT_EQ(height_at(50, 50), 0.0f);
    EXPECT_EQ(machining_run.outcome_reason, 0);
}

// Tool numbers in the spindle and preselected after each block of a single-block run.
std::vector<std::pair<int, int>> tools_after_each_block() {
    std::vector<std::pair<int, int>> seen;
    reset_tool_change_state();
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    run_machining(0, RUN_COMMAND_RESULT);
    while (run_state.paused) {
        seen.emplace_back(tool_table.current_tool_number, tool_change_state.preselected_tool);
        run_machining(0, RUN_COMMAND_RESULT);
    }
    seen.emplace_back(tool_table.current_tool_number, tool_change_state.preselected_tool);
    return seen;
}

TEST_F(MoveProcessingTest, ToolChangesFollowTheAtcType) {
    using Seen = std::vector<std::pair<int, int>>;
    make_block(100, 100, 0, -30, 1);
    select_program({"T2", "T4 M06", "T999 M06", "T150 M06", "T1 M06"});
    // DIRECT: every defined T word puts its tool in at once; undefined numbers change nothing.
    EXPECT_EQ(tools_after_each_block(), (Seen{{1, 0}, {2, 2}, {4, 4}, {4, 4}, {4, 4}, {1, 1}}));

    load_definitions("run_tools.ttl", "run_plain.ctl", "run_wait.mtl");
    select_program({"T2", "G00 X1", "M06", "T4 M06", "T999 M06"});
    EXPECT_EQ(tools_after_each_block(), (Seen{{1, 0}, {1, 2}, {1, 2}, {2, 2}, {4, 4}, {4, 4}}));

    load_definitions("run_tools.ttl", "run_plain.ctl", "run_wait2.mtl");
    select_program({"T2", "T4 M06", "T1 M06", "T999 M06"});
    EXPECT_EQ(tools_after_each_block(), (Seen{{1, 0}, {1, 2}, {2, 4}, {4, 1}, {4, 1}}));
    EXPECT_EQ(current_tool.shape.diameter, 4.0f);
}

TEST_F(MoveProcessingTest, LimitpToolLogsEveryStampOverItsLimit) {
    make_block(100, 100, 0, -30, 1);
    select_program({"T3", "G00 X-10 Y50 Z5", "G01 Z-2 F600", "G01 X110", "G00 Z5"});
    run_once(RUN_COMMAND_RESULT);
    ASSERT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(machining_run.outcome_reason, 0);
    const std::string log = read_text("limitp.txt");
    ASSERT_EQ(log.compare(0, 4, "T03\n"), 0) << log;
    const std::regex entry(R"(4:X-?[0-9.]+Y50\.000000Z-2\.000000:[0-9.]+\((V|U|D|A)\))");
    std::size_t begin = 4, count = 0;
    while (begin < log.size()) {
        const std::size_t end = log.find('\n', begin);
        ASSERT_NE(end, std::string::npos);
        EXPECT_TRUE(std::regex_match(log.substr(begin, end - begin), entry))
            << log.substr(begin, end - begin);
        begin = end + 1;
        ++count;
    }
    // The full 10 x 2 mm cross-section (20 mm²) is over the limit of 10 for most stamps.
    EXPECT_GT(count, 80u);
}

TEST_F(MoveProcessingTest, LimitToolOverLoadEndsTheRun) {
    make_block(100, 100, 0, -30, 1);
    select_program({"T5", "G00 X-10 Y50 Z5", "G01 Z-2 F600", "G01 X110", "G00 Z5"});
    batch_mode = 1;
    batch_request.run_mode = 6;
    run_once(RUN_COMMAND_RESULT);
    close_run_log();
    EXPECT_EQ(machining_run.outcome_reason, 7);
    EXPECT_NE(read_text("kirnex.log").find("(4) - Too heavy Cutting. Tool was dameged.("),
              std::string::npos);
    EXPECT_EQ(height_at(90, 50), 0.0f);
}

}  // namespace
