// Key figures of the golden move traces, worked out by hand from each case's input.nc and
// controller.ctl, so that a trace recorded from a wrong interpreter cannot pass: the end of
// every move that moves (a block with an axis word, a generated move, an arc), in order;
// the cut end where a transform or a length offset moves it; the centre and the length of
// the arcs; the feed where the cutter compensation sets it. The traces themselves are
// compared in the suites of their subjects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "tests/nc/nc_harness.h"

namespace {

constexpr double PI = 3.14159265358979323846;

struct Point {
    double x, y, z;
};

// An arc or a transformed move: the k-th move (0-based) of the case.
struct MoveFigure {
    int k;
    int type;
    Point cut;
    bool arc;  // centre and length are checked
    Point centre;
    double length;
    double feed;  // mm/min; below 0: not checked
};

struct GoldenFigures {
    const char* name;
    std::vector<Point> ends;          // every move's program end, in order
    std::vector<MoveFigure> figures;  // cut ends, types, centres and lengths
    int error_code;                   // the NC error the program ends with
};

void PrintTo(const GoldenFigures& g, std::ostream* os) {
    *os << g.name;
}

MoveFigure cut_at(int k, int type, Point cut) {
    return {k, type, cut, false, {}, 0.0, -1.0};
}
MoveFigure arc_at(int k, int type, Point cut, Point centre, double length) {
    return {k, type, cut, true, centre, length, -1.0};
}
MoveFigure with_feed(MoveFigure f, double feed) {
    f.feed = feed;
    return f;
}

// The compensated profile of comp_profile, and of comp_pre_read (the same program with
// PRE READ). G41 D1: radius 5 on the left of the direction of travel; H is 5 / sqrt 2, the
// offset of the 45-degree lines in each axis.
const double H = 5.0 / std::sqrt(2.0);
// G41 from (-20,-10,5): the start-up move stays at Z5 and ends at (0,5), the offset start
// of X40 (the first move in the plane); Z-2 F50 is cut after it, at its own feed. X40 meets
// the R20 arc about (40,-20) tangentially (no corner); the arc runs outside it at radius 25
// (length 25 pi/2) to (65,-20) and on into Y-40 along x = 65. The 45-degree right turn at
// (60,-40) is an outer corner: one point where the tangents cross, 5 tan 22.5 = 5 (sqrt 2 -
// 1) below (65,-40), then the offset start (60 + H, -40 - H) of X40 Y-60. At (40,-60) the
// path turns 135 degrees left into the G03 about (40,-40), whose offset circle (radius 15)
// lies 27.07 / sqrt 2 = 19.1 from the offset line: they do not cross, so a connecting move
// runs to the arc's offset start (40,-55); the arc is cut at radius 15 (length 15 * 3 pi/2)
// at the feed times 15 / 20. G39 makes the right turn at (20,-40) an arc of radius 5 about
// it, from the arc's offset end (25,-40) to (20,-45); the right turn at (0,-40) gets its one
// corner point (-5,-45). G40 X-20 takes Y0 to its offset end (-5,0), Z-3 follows there,
// then the cancel move runs to the programmed (-20,0).
const std::vector<Point> PROFILE_ENDS = {{-20, -10, 5},
                                         {0, 5, 5},
                                         {0, 5, -2},
                                         {40, 5, -2},
                                         {65, -20, -2},
                                         {65, -40, -2},
                                         {65, -35 - 5 * std::sqrt(2.0), -2},
                                         {60 + H, -40 - H, -2},
                                         {40 + H, -60 - H, -2},
                                         {40, -55, -2},
                                         {25, -40, -2},
                                         {20, -45, -2},
                                         {0, -45, -2},
                                         {-5, -45, -2},
                                         {-5, -40, -2},
                                         {-5, 0, -2},
                                         {-5, 0, -3},
                                         {-20, 0, -3},
                                         {-20, 0, 5}};
const std::vector<MoveFigure> PROFILE_FIGURES = {
    with_feed(cut_at(1, MOVE_LINEAR, {0, 5, 5}), 200),
    with_feed(cut_at(2, MOVE_LINEAR, {0, 5, -2}), 50),
    with_feed(arc_at(4, MOVE_CW_ARC, {65, -20, -2}, {40, -20, -2}, 12.5 * PI), 200),
    cut_at(6, MOVE_LINEAR, {65, -35 - 5 * std::sqrt(2.0), -2}),
    cut_at(9, MOVE_LINEAR, {40, -55, -2}),
    with_feed(arc_at(10, MOVE_CCW_ARC, {25, -40, -2}, {40, -40, -2}, 22.5 * PI), 150),
    with_feed(arc_at(11, MOVE_CW_ARC, {20, -45, -2}, {20, -40, -2}, 2.5 * PI), 200),
    cut_at(13, MOVE_LINEAR, {-5, -45, -2}),
    cut_at(17, MOVE_LINEAR, {-20, 0, -3})};

const GoldenFigures GOLDEN_FIGURES[] = {
    // G54 (100,50,0). R5 half circle about (15,0), the full circle about it, G91 steps, the
    // larger arc R-5 (a half circle about (10,10)); G92 X0 Y0 makes (10,15) the origin; an
    // I2 half circle about (3,1); G28 with no REF-PT1 goes via (0,0) back to the run's start,
    // which the first G92 made the point (0,0); the G03 about its own start is error 1.
    {"basic_moves",
     {{0, 0, 10},
      {0, 0, -1},
      {10, 0, -1},
      {20, 0, -1},
      {20, 0, -1},
      {15, 0, -1},
      {10, 5, -1},
      {10, 15, -1},
      {0, 0, -1},
      {1, 1, -1},
      {5, 1, -1},
      {0, 0, -1},
      {0, 0, -1}},
     {arc_at(3, MOVE_CW_ARC, {20, 0, -1}, {15, 0, -1}, 5 * PI),
      arc_at(4, MOVE_CCW_ARC, {20, 0, -1}, {15, 0, -1}, 10 * PI),
      arc_at(7, MOVE_CW_ARC, {10, 15, -1}, {10, 10, -1}, 5 * PI),
      arc_at(10, MOVE_CW_ARC, {5, 1, -1}, {3, 1, -1}, 2 * PI)},
     NC_ERROR_RADIUS},
    // DECIMAL POINT NO, UNIT 1/1000: X100 is 0.1, X1000 1, R1000 1 (a half circle about X2).
    {"decimal_point_no",
     {{0.1, 100, -0.005}, {1, 100, -0.005}, {3, 100, -0.005}},
     {arc_at(2, MOVE_CW_ARC, {3, 100, -0.005}, {2, 100, -0.005}, PI)},
     0},
    // X and Y swapped by the axis codes: the XY plane turns the other way, so G02 runs
    // counter-clockwise and G03 clockwise; both half circles about (0,5).
    {"plane_map",
     {{0, 10, 0}, {0, 0, 0}},
     {arc_at(0, MOVE_CCW_ARC, {0, 10, 0}, {0, 5, 0}, 5 * PI),
      arc_at(1, MOVE_CW_ARC, {0, 0, 0}, {0, 5, 0}, 5 * PI)},
     0},
    // Mirror about X50: X60 is cut at 40, the R5 arc to X70 at 30 and reversed; G68 R90
    // about the origin turns (10,0) to (0,10) and (0,10) to (-10,0); G69 leaves the tool
    // there (its X20 is not moved to); G51 P2 doubles X5 Y5.
    {"transforms",
     {{0, 0, 0},
      {60, 0, 0},
      {70, 0, 0},
      {0, 0, 0},
      {10, 0, 0},
      {0, 10, 0},
      {-10, 0, 0},
      {20, 0, 0},
      {10, 10, 0},
      {0, 0, 0}},
     {cut_at(1, MOVE_LINEAR, {40, 0, 0}), arc_at(2, MOVE_CCW_ARC, {30, 0, 0}, {65, 0, 0}, 5 * PI),
      cut_at(4, MOVE_LINEAR, {0, 10, 0}), arc_at(5, MOVE_CCW_ARC, {-10, 0, 0}, {0, 0, 0}, 5 * PI),
      cut_at(6, MOVE_LINEAR, {-10, 0, 0}), cut_at(8, MOVE_LINEAR, {10, 10, 0})},
     0},
    // Sub-program POCKET (G91 X10, Y10, then O0007: down to Z-1 and up), then O0007 again
    // at X50.
    {"subprograms",
     {{0, 0, 5},
      {10, 0, 5},
      {10, 10, 5},
      {10, 10, -1},
      {10, 10, 5},
      {50, 10, 5},
      {50, 10, -1},
      {50, 10, 5},
      {50, 10, 20}},
     {},
     0},
    // The NURBS move ends at its last control point.
    {"nurbs_move", {{0, 0, 0}, {30, 10, 0}, {40, 10, 0}}, {cut_at(1, MOVE_NURBS, {30, 10, 0})}, 0},
    // H1 20 lifts the cut by 20; REF-PT1 (0,0,100) is a machine point: program Z 80 with
    // the offset; G29 first stays, then goes to (30,30); G49 drops the offset; G30 without
    // REF-PT2 goes via (0,0) to the run's start in X and Y.
    {"reference_returns",
     {{10, 10, 5},
      {10, 10, 10},
      {10, 10, 30},
      {10, 10, 80},
      {20, 10, 80},
      {20, 10, 80},
      {30, 30, 80},
      {0, 0, 80},
      {0, 0, 80},
      {5, 0, 80}},
     {cut_at(1, MOVE_RAPID, {10, 10, 30}), cut_at(3, MOVE_RAPID, {10, 10, 100}),
      cut_at(6, MOVE_RAPID, {30, 30, 100}), cut_at(7, MOVE_RAPID, {0, 0, 80})},
     0},
    // "G1" becomes "G01 "; the 300-character line is two blocks (X1, then Y2); /2 and #2
    // (taken as /2) are skipped under switch 2, "/ " is not (switch 1 is off).
    {"reader_lines", {{1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {70, 2, 0}, {70, 2, 3}}, {}, 0},
    // The first block passes the code check; X1.5.0 has a second decimal point: error 5.
    {"code_check", {{1.5, 2.5, 0}}, {}, 5},
    // G41 D1 (radius 5) from (-20,0): the first move runs to the offset start (0,5) of X50;
    // the right turn at (50,0) is an outer corner: the tangents cross at (55,5), then the
    // offset start (55,0) of Y-50; G40 leaves the offset end (55,-50) for (70,-50).
    {"comp_outer_corner",
     {{-20, 0, 0}, {0, 5, 0}, {50, 5, 0}, {55, 5, 0}, {55, 0, 0}, {55, -50, 0}, {70, -50, 0}},
     {},
     0},
    // The same offset over sub-programs: outer corners at (40,0) and (40,-30) give the
    // tangent crossings (45,5) and (45,-35); Z-1 is cut at the offset end (45,-30); the
    // inner corners at (0,-30) and (0,-40) both fall on (5,-35), so the 10 mm step along
    // Y-40 vanishes (a move of length 0); the outer corner at (20,-40) gives (25,-35).
    {"comp_subprogram",
     {{-20, 0, 5},
      {0, 5, 5},
      {40, 5, 5},
      {45, 5, 5},
      {45, 0, 5},
      {45, -30, 5},
      {45, -30, -1},
      {45, -35, -1},
      {40, -35, -1},
      {5, -35, -1},
      {5, -35, -1},
      {20, -35, -1},
      {25, -35, -1},
      {25, -40, -1},
      {25, -60, -1}},
     {},
     0},
    {"comp_profile", PROFILE_ENDS, PROFILE_FIGURES, 0},
    {"comp_pre_read", PROFILE_ENDS, PROFILE_FIGURES, 0},
    // G81 with its 0.5 clearance, G83 pecks of 2 with CYCLE(D) 1, G91 G81 K3 from the
    // initial level 50 (R2, bottom R - 5), ASYNC1 rapids in pieces.
    {"drill_cycles",
     {{0, 0, 50},   {10, 0, 50}, {10, 0, 2},   {10, 0, 1.5}, {10, 0, -5}, {10, 0, 50},  {15, 5, 50},
      {20, 5, 50},  {20, 5, 2},  {20, 5, 1.5}, {20, 5, -5},  {20, 5, 50}, {25, 0, 50},  {30, 0, 50},
      {30, 0, 2},   {30, 0, 0},  {30, 0, 2},   {30, 0, 1},   {30, 0, -2}, {30, 0, 2},   {30, 0, -1},
      {30, 0, -4},  {30, 0, 2},  {30, 0, -3},  {30, 0, -5},  {30, 0, 2},  {40, 0, 2},   {40, 0, 50},
      {50, 0, 50},  {50, 0, 2},  {50, 0, 1.5}, {50, 0, -3},  {50, 0, 50}, {60, 0, 50},  {60, 0, 2},
      {60, 0, 1.5}, {60, 0, -3}, {60, 0, 50},  {70, 0, 50},  {70, 0, 2},  {70, 0, 1.5}, {70, 0, -3},
      {70, 0, 50},  {0, 0, 50}},
     {cut_at(4, MOVE_LINEAR, {10, 0, -5}), cut_at(24, MOVE_LINEAR, {30, 0, -5}),
      cut_at(41, MOVE_LINEAR, {70, 0, -3})},
     0},
};

class GoldenKeyFigures : public ::testing::TestWithParam<GoldenFigures> {};

void expect_point(const double v[3], Point p, const std::string& what) {
    EXPECT_NEAR(v[0], p.x, 1e-9) << what;
    EXPECT_NEAR(v[1], p.y, 1e-9) << what;
    EXPECT_NEAR(v[2], p.z, 1e-9) << what;
}

TEST_P(GoldenKeyFigures, MovesMatchTheHandComputedFigures) {
    const GoldenFigures& g = GetParam();
    const std::vector<CaseMove> moves =
        golden_case_moves(std::string(KIRNEX_NC_CASES) + "/" + g.name);
    EXPECT_EQ(nc_modal_state.error_code, g.error_code);
    ASSERT_EQ(moves.size(), g.ends.size());
    for (std::size_t k = 0; k < moves.size(); ++k)
        expect_point(moves[k].end, g.ends[k], "end of move " + std::to_string(k));
    for (const MoveFigure& f : g.figures) {
        const CaseMove& m = moves[static_cast<std::size_t>(f.k)];
        const std::string what = "move " + std::to_string(f.k);
        EXPECT_EQ(m.type, f.type) << what;
        expect_point(m.cut, f.cut, "cut end of " + what);
        if (f.feed >= 0.0) {
            EXPECT_NEAR(m.feed, f.feed, 1e-9) << "feed of " << what;
        }
        if (!f.arc) continue;
        expect_point(m.centre, f.centre, "centre of " + what);
        EXPECT_NEAR(m.length, f.length, 1e-9) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenKeyFigures, ::testing::ValuesIn(GOLDEN_FIGURES));

}  // namespace
