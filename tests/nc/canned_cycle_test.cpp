// Canned-cycle expansion: levels, return heights, pecks and their end rule, rows of holes
// and their length, positioning-only blocks, clearances, the HEIDENHAIN levels and
// parameters, and the corner points of outer corners.
#include "nc/canned_cycle.h"

#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "nc/modal_state.h"
#include "nc/run_state.h"
#include "tests/nc/nc_harness.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

// Expands canned cycles into the shared canned_cycle_buffer and compares its points, written as
// short strings, with lists worked out by hand. A test fills a DrillCycleInput, passes start and
// end, and reads back the points with their rapid or feed flags. expand_drill_cycle() begins a new
// list on each call, while append_cycle_point() and arc_envelope_points() add to the existing one,
// so the corner test sets the count to 0 itself. Clearances and peck distances come from
// controller_definition, the run mode from run_state.
class CannedCycleTest : public NcTest {
  protected:
    // The list as "r"/"f" and the point, e.g. "r(10,0,50)".
    std::vector<std::string> expand(const DrillCycleInput& in, double start[3], double end[3]) {
        // The arrays are handed on, not copied: a row of holes moves both of them along.
        expand_drill_cycle(in, start, end, canned_cycle_buffer);
        return list_text();
    }
    std::vector<std::string> list_text() const {
        std::vector<std::string> out;
        const CannedCycleBuffer& c = canned_cycle_buffer;
        for (int i = 0; i < c.count; ++i) {
            const CyclePoint& p = c.points[static_cast<std::size_t>(i)];
            out.push_back(std::string(c.flags[static_cast<std::size_t>(i)] ? "f" : "r") + "(" +
                          format_number(p[0]) + "," + format_number(p[1]) + "," +
                          format_number(p[2]) + ")");
        }
        return out;
    }
    // Heights of the list with their kind, e.g. "2r".
    std::vector<std::string> heights() const {
        // Drops X and Y, which do not change while one hole is drilled, to keep the peck lists
        // readable.
        std::vector<std::string> out;
        const CannedCycleBuffer& c = canned_cycle_buffer;
        for (int i = 0; i < c.count; ++i) {
            std::size_t k = static_cast<std::size_t>(i);
            out.push_back(format_number(c.points[k][2]) + (c.flags[k] ? "f" : "r"));
        }
        return out;
    }
    // The levels are absolute heights unless the test sets cycle_incremental. The initial level is
    // 50, so a return to it is easy to tell from a return to R. Fields not set here keep their
    // defaults.
    static DrillCycleInput drill(int code, double r, double z, int return_mode) {
        DrillCycleInput in;
        in.cycle_code = code;
        in.r_level = r;
        in.bottom = z;
        in.return_mode = return_mode;
        in.initial_level = 50.0;
        return in;
    }
};

using Points = std::vector<std::string>;

// The first point at height 50 appears only when the hole lies away from the start; the last two
// cases begin above the hole and go straight to R. Cycles 84 and 85 feed back to R, whereas 81
// leaves the bottom in rapid.
TEST_F(CannedCycleTest, DrillReturnsToTheInitialOrTheRLevel) {
    double start[3] = {0, 0, 50}, end[3] = {10, 0, 50};
    EXPECT_EQ(expand(drill(81, 2, -5, CYCLE_RETURN_INITIAL), start, end),
              (Points{"r(10,0,50)", "r(10,0,2)", "f(10,0,-5)", "r(10,0,50)"}));
    double start2[3] = {0, 0, 50}, end2[3] = {10, 0, 50};
    EXPECT_EQ(expand(drill(81, 2, -5, CYCLE_RETURN_R_LEVEL), start2, end2),
              (Points{"r(10,0,50)", "r(10,0,2)", "f(10,0,-5)", "r(10,0,2)"}));
    // Tapping leaves at feed to R, then (initial level mode) rapid up.
    double start3[3] = {10, 0, 50}, end3[3] = {10, 0, 50};
    EXPECT_EQ(expand(drill(84, 2, -5, CYCLE_RETURN_INITIAL), start3, end3),
              (Points{"r(10,0,2)", "f(10,0,-5)", "f(10,0,2)", "r(10,0,50)"}));
    double start4[3] = {10, 0, 50}, end4[3] = {10, 0, 50};
    EXPECT_EQ(expand(drill(85, 2, -5, CYCLE_RETURN_R_LEVEL), start4, end4),
              (Points{"r(10,0,2)", "f(10,0,-5)", "f(10,0,2)"}));
}

TEST_F(CannedCycleTest, OspReturnLevelAndClearance) {
    // The table is indexed by cycle code minus 70. A clearance of 1.5 adds a rapid from R 2 down
    // to 0.5, and the feed starts there.
    controller_definition.cycle_clearances[81 - 70] = 1.5;
    DrillCycleInput in = drill(81, 2, -5, CYCLE_RETURN_OSP_LEVEL);
    in.osp_return_level = 20;
    double start[3] = {10, 0, 50}, end[3] = {10, 0, 50};
    EXPECT_EQ(expand(in, start, end),
              (Points{"r(10,0,2)", "r(10,0,0.5)", "f(10,0,-5)", "r(10,0,20)"}));
}

// Incremental levels build on each other: R is 50 - 48 = 2 and the bottom is 2 - 5 = -3. The step
// from start to end, 10 in X, is repeated for each hole.
TEST_F(CannedCycleTest, IncrementalRowOfHoles) {
    DrillCycleInput in = drill(81, -48, -5, CYCLE_RETURN_R_LEVEL);
    in.cycle_incremental = 1;
    in.repeat_count = 3;
    double start[3] = {0, 0, 50}, end[3] = {10, 0, 50};
    // R 2, Z -3; a row always returns to the initial level.
    EXPECT_EQ(expand(in, start, end),
              (Points{"r(10,0,50)", "r(10,0,2)", "f(10,0,-3)", "r(10,0,50)",  //
                      "r(20,0,50)", "r(20,0,2)", "f(20,0,-3)", "r(20,0,50)",  //
                      "r(30,0,50)", "r(30,0,2)", "f(30,0,-3)", "r(30,0,50)"}));
    // start and end come back as those of the last hole, so whatever follows continues from X30.
    EXPECT_DOUBLE_EQ(end[0], 30.0);
    EXPECT_DOUBLE_EQ(start[0], 20.0);
}

// A count of 0 drills nothing. What remains is the positioning move, and when the tool is already
// there the list is empty.
TEST_F(CannedCycleTest, RepeatCountZeroOnlyPositions) {
    DrillCycleInput in = drill(81, 2, -5, CYCLE_RETURN_INITIAL);
    in.repeat_count = 0;
    double start[3] = {0, 0, 50}, end[3] = {10, 5, 50};
    EXPECT_EQ(expand(in, start, end), (Points{"r(10,5,50)"}));
    double same[3] = {10, 5, 50}, there[3] = {10, 5, 50};
    EXPECT_EQ(expand(in, same, there), Points{});
}

// Pecks of 2 from R 2 feed to 0, -2 and -4; the next would reach -6 and is cut to the bottom at
// -5. After each peck the tool returns to R and then goes down in rapid to 1 above the depth
// already drilled: 1, -1 and -3.
TEST_F(CannedCycleTest, DeepHolePecksReturnToRAndApproachTheLastDepth) {
    controller_definition.g83_peck_depth = 1.0f;
    DrillCycleInput in = drill(83, 2, -5, CYCLE_RETURN_INITIAL);
    in.peck = 2;
    double start[3] = {0, 0, 50}, end[3] = {0, 0, 50};
    expand(in, start, end);
    EXPECT_EQ(heights(), (Points{"2r", "0f", "2r", "1r", "-2f", "2r", "-1r", "-4f", "2r", "-3r",
                                 "-5f", "50r"}));
    // Skip machining and result display drill straight to the bottom.
    for (int mode : {RUN_MODE_SKIP, RUN_MODE_RESULT}) {
        run_state.run_mode = mode;
        expand(in, start, end);
        EXPECT_EQ(heights(), (Points{"2r", "-5f", "50r"})) << mode;
    }
}

// The tool starts at R, so the list opens with a feed. Between pecks it backs off by only 0.5,
// from 0 to 0.5 and from -2 to -1.5, and does not return to R. The last peck stops at -3 instead
// of -4.
TEST_F(CannedCycleTest, HighSpeedPecksRetractByTheirAmount) {
    controller_definition.g73_peck_depth = 0.5f;
    DrillCycleInput in = drill(73, 2, -3, CYCLE_RETURN_R_LEVEL);
    in.peck = 2;
    double start[3] = {0, 0, 2}, end[3] = {0, 0, 2};
    expand(in, start, end);
    EXPECT_EQ(heights(), (Points{"0f", "0.5r", "-2f", "-1.5r", "-3f", "2r"}));
}

// A peck of zero or less would never come nearer to the bottom, so stepping by it could not end;
// the hole is drilled in one feed.
TEST_F(CannedCycleTest, PeckWithoutDepthDrillsStraightToTheBottom) {
    for (double peck : {0.0, -1.0}) {
        DrillCycleInput in = drill(83, 2, -5, CYCLE_RETURN_INITIAL);
        in.peck = peck;
        double start[3] = {0, 0, 50}, end[3] = {0, 0, 50};
        expand(in, start, end);
        EXPECT_EQ(heights(), (Points{"2r", "-5f", "50r"})) << peck;
    }
}

// The bottom is at 50 - 48 - 10 = -8, so with a peck of 1 each hole takes ten feeds, and 400 holes
// give a very long list. The point limit may take away pecks but not holes: each hole must reach
// the bottom exactly once, at X 1 to 400.
TEST_F(CannedCycleTest, LongRowKeepsEveryHoleAndOnlyPecksAreCut) {
    DrillCycleInput in = drill(83, -48, -10, CYCLE_RETURN_INITIAL);
    in.cycle_incremental = 1;
    in.repeat_count = 400;
    in.peck = 1;
    double start[3] = {0, 0, 50}, end[3] = {1, 0, 50};
    expand(in, start, end);
    const CannedCycleBuffer& c = canned_cycle_buffer;
    std::vector<double> bottoms;  // x of every point at the bottom height
    for (int i = 0; i < c.count; ++i) {
        const CyclePoint& p = c.points[static_cast<std::size_t>(i)];
        if (p[2] == -8.0) bottoms.push_back(p[0]);
    }
    ASSERT_EQ(bottoms.size(), 400u);
    for (std::size_t k = 0; k < bottoms.size(); ++k) EXPECT_DOUBLE_EQ(bottoms[k], k + 1.0);
    // The limit ends the pecking, not the list, so the count may pass it. Code that uses the
    // buffer must not take it for the largest size.
    EXPECT_GT(c.count, CYCLE_PECK_POINT_LIMIT);
    // The last hole no longer pecks: position, R, one feed to the bottom, return.
    const CyclePoint& last_feed = c.points[static_cast<std::size_t>(c.count - 2)];
    const CyclePoint& before = c.points[static_cast<std::size_t>(c.count - 3)];
    EXPECT_EQ(last_feed[2], -8.0);
    EXPECT_EQ(before[2], 2.0);
    EXPECT_DOUBLE_EQ(end[0], 400.0);
}

TEST_F(CannedCycleTest, HeidenhainLevelsAndParameters) {
    use_controller("PRODUCT = HEIDENHAIN\nDECIMAL POINT = NORMAL\n");
    canned_cycle_buffer.defined_cycle = 83;
    const std::string block = "P01 2. P02 -20. P03 5. P04 1. P05 150.\n";
    // The parser is given the index just after the letter P, which is why 1 is added to the
    // position found.
    for (std::size_t q = block.find('P'); q != std::string::npos; q = block.find('P', q + 1))
        parse_cycle_q_parameter(static_cast<int>(q) + 1, block.c_str());
    const double* p = canned_cycle_buffer.heidenhain_parameters;
    EXPECT_DOUBLE_EQ(p[0], 2.0);
    EXPECT_DOUBLE_EQ(p[1], -20.0);
    EXPECT_DOUBLE_EQ(p[2], 5.0);
    EXPECT_DOUBLE_EQ(p[3], 1.0);
    EXPECT_DOUBLE_EQ(p[4], 150.0);
    EXPECT_EQ(nc_modal_state.axis_word_given, 1);
    // Other cycles: P3 is the dwell, P4 the feed.
    canned_cycle_buffer.defined_cycle = 81;
    // The parameter number may run straight into its value: P37. is parameter 3 with the value 7,
    // and P4300 is parameter 4 with 300. The defined cycle decides the slot, since P3 went to p[2]
    // under cycle 83 and goes to p[3] here.
    parse_cycle_q_parameter(1, "P37.\n");
    parse_cycle_q_parameter(1, "P4300\n");
    EXPECT_DOUBLE_EQ(p[3], 7.0);
    EXPECT_DOUBLE_EQ(p[4], 300.0);
    // Levels: R at the initial level, Z = second - first + initial; the return amount of
    // a peck of 40 is 0.8.
    DrillCycleInput in = drill(83, 2, -20, CYCLE_RETURN_INITIAL);
    // The bottom is -20 - 2 + 10 = -12. A peck of 40 is more than the whole depth of 22, so one
    // feed is enough.
    in.peck = 40;
    in.initial_level = 10;
    double start[3] = {0, 0, 10}, end[3] = {0, 0, 10};
    expand(in, start, end);
    EXPECT_EQ(heights(), (Points{"-12f", "10r"}));
    // Feeds end at 5, 0, -5, -10 and, cut short, -12. After each return to 10 the rapid stops 0.6
    // above the last depth, for example at 5.6 above 5.
    in.peck = 5;
    expand(in, start, end);
    EXPECT_EQ(heights(), (Points{"5f", "10r", "5.6r", "0f", "10r", "0.6r", "-5f", "10r", "-4.4r",
                                 "-10f", "10r", "-9.4r", "-12f", "10r"}));
}

// The offset path goes round the corner along tangents of the circle of radius 5, not on the arc
// itself. For 90 degrees the tangents at both ends meet at (105,5). For 135 degrees a second point
// is put in at 100 + 5 * sqrt(2) = 107.071068, on the tangent of the end. Ends only 0.0004 apart
// give just the end point, which closes the list in each case.
TEST_F(CannedCycleTest, CornerPointsOfOuterCorners) {
    const double corner[3] = {100, 0, 0};
    struct Case {
        int direction;
        double s[3], e[3];
        Points expected;
    } cases[] = {
        // a right turn offset to the left by 5: one tangent crossing
        {2, {100, 5, 0}, {105, 0, 0}, {"f(105,5,0)", "f(105,0,0)"}},
        // 135 degrees: two points along the tangents
        {2,
         {100, 5, 0},
         {103.535534, -3.535534, 0},
         {"f(105,5,0)", "f(107.071068,0,0)", "f(103.535534,-3.535534,0)"}},
        // coinciding ends and a corner without turn
        {2, {100, 5, 0}, {100, 5.0004, 0}, {"f(100,5.0004,0)"}},
    };
    for (const Case& c : cases) {
        // Without this the points of the row before would stay at the front of the list.
        canned_cycle_buffer.count = 0;
        arc_envelope_points(c.direction, c.s, c.e, corner, 5.0, 0, 1, canned_cycle_buffer);
        EXPECT_EQ(list_text(), c.expected) << c.e[0];
    }
    // Appended after points already in the list.
    canned_cycle_buffer.count = 0;
    double p[3] = {1, 2, 3};
    append_cycle_point(canned_cycle_buffer, CYCLE_POINT_RAPID, p);
    // Direction 3 goes round the other way, from below the corner to its right, so the tangents
    // meet at (105,-5).
    const double s[3] = {100, -5, 0}, e[3] = {105, 0, 0}, c2[3] = {100, 0, 0};
    arc_envelope_points(3, s, e, c2, 5.0, 0, 1, canned_cycle_buffer);
    EXPECT_EQ(list_text(), (Points{"r(1,2,3)", "f(105,-5,0)", "f(105,0,0)"}));
}

}  // namespace
