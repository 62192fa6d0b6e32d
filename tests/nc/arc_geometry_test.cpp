// Arc geometry of blocks: centre from R and I/J/K, full circles, the radius tolerance,
// the plane map, radius vectors of zero length and reader-plug-in style known centres.
#include "nc/arc_geometry.h"

#include <cmath>

#include "definitions/controller_definition.h"
#include "nc/modal_state.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

// Runs short NC blocks and checks the arc data they leave in current_move (centre, angle, length,
// start and end radius) and the error code against values worked out by hand. The fixture sets the
// decimal point mode and then resets the interpreter; the table tests also call restart() before
// each row, so a row does not build on the arc before it. The known-centre test uses no block
// text: it fills current_move itself and calls compute_arc_from_centre().
constexpr double PI = 3.14159265358979323846;

class ArcGeometryTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        controller_definition.decimal_point_mode = 3;
        reset_interpreter();
    }
};

TEST_F(ArcGeometryTest, ArcCases) {
    struct Case {
        const char* block;
        double tolerance;
        double cx, cy, angle, length, r1, r2;
        int error;
    } cases[] = {
        {"G17 G02 X10 Y0 R5", 1e6, 5, 0, PI, 5 * PI, 5, 5, 0},
        {"G17 G02 X10 Y0 R-5", 1e6, 5, 0, PI, 5 * PI, 5, 5, 0},
        {"G17 G02 X10 Y0 R4", 1e6, 5, 0, PI, 5 * PI, 5, 5, 0},
        {"G17 G03 X0 Y0 I5 J0", 1e6, 5, 0, 2 * PI, 10 * PI, 5, 5, 0},
        {"G17 G03 X0 Y0 R5", 1e6, 0, 0, 0, 0, 5, 0, 0},
        {"G17 G02 X10 Y0.01 I5 J0", 0.005, 5, 0, -1, -1, 5, 5.00001, 0},
        {"G17 G02 X10 Y1 I5 J0", 0.005, 5, 0, -1, -1, 5, 5.09902, 1},
        {"G17 G03 X10 Y0 R5", 1e6, 5, 0, PI, 5 * PI, 5, 5, 0},
        {"G17 G02 X10 Y10 R10", 1e6, 10, 0, PI / 2, 5 * PI, 10, 10, 0},
        {"G17 G02 X10 Y10 R-10", 1e6, 0, 10, 1.5 * PI, 15 * PI, 10, 10, 0},
    };
    for (const Case& c : cases) {
        restart();
        // r1 is compared in every row, also where no centre is computed, so a value left by the
        // row before must not satisfy the check.
        current_move.r1 = 0.0;
        controller_definition.r_tolerance = static_cast<float>(c.tolerance);
        run_block(c.block);
        const CurrentMove& m = current_move;
        if (c.angle != 0) {  // an arc of angle 0 computes no centre
            EXPECT_NEAR(m.centre[0], c.cx, 1e-9) << c.block;
            EXPECT_NEAR(m.centre[1], c.cy, 1e-9) << c.block;
        }
        if (c.angle >= 0) {
            EXPECT_NEAR(m.angle, c.angle, 1e-9) << c.block;
        }
        if (c.length >= 0) {
            EXPECT_NEAR(m.length, c.length, 1e-9) << c.block;
        }
        EXPECT_NEAR(m.r1, c.r1, 1e-5) << c.block;
        if (c.angle != 0) {
            EXPECT_NEAR(m.r2, c.r2, 1e-5) << c.block;
        }
        EXPECT_EQ(nc_modal_state.error_code, c.error) << c.block;
    }
}

// With I0 J0 the centre lies on the start point, and in the second block (5,0) is both centre and
// end. Either way one radius vector has length zero and cannot be normalised, so the block must
// end as an error without motion.
TEST_F(ArcGeometryTest, ZeroRadiusVectorsGiveErrorOneAndNoNan) {
    const char* blocks[] = {"G17 G02 X10 Y0 I0 J0", "G17 G02 X5 Y0 I5 J0"};
    for (const char* block : blocks) {
        restart();
        run_block(block);
        const CurrentMove& m = current_move;
        EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_RADIUS) << block;
        EXPECT_EQ(m.angle, 0.0) << block;
        EXPECT_EQ(m.length, 0.0) << block;
        EXPECT_EQ(m.motion, 0) << block;
        for (int a = 0; a < 3; ++a) {
            EXPECT_FALSE(std::isnan(m.u1[a]) || std::isnan(m.u2[a])) << block;
        }
    }
}

TEST_F(ArcGeometryTest, ArcWithoutCentreWordsUsesThePreviousCentre) {
    run_block("G17 G03 X10 Y0 I5 J0");
    EXPECT_NEAR(current_move.angle, PI, 1e-12);
    // The previous arc's centre stays; its unit start vector gives a start radius of 1.
    run_block("X0");
    EXPECT_NEAR(current_move.centre[0], 5.0, 1e-12);
    EXPECT_NEAR(current_move.r1, 1.0, 1e-12);
    EXPECT_NEAR(current_move.r2, 5.0, 1e-12);
    // The radii differ by 4 here, so a small tolerance would turn this block into a radius error.
    EXPECT_EQ(nc_modal_state.error_code, 0);  // tolerance 1000000 by default
}

// In G18 the arc lies in Z and X: from Z0 to Z10 about Z5 is half a turn, and Y3 becomes the rise.
TEST_F(ArcGeometryTest, HelicalRiseAndOtherPlanes) {
    run_block("G18 G02 Z10 X0 Y3 K5");
    const CurrentMove& m = current_move;
    EXPECT_NEAR(m.centre[2], 5.0, 1e-12);
    EXPECT_NEAR(m.centre[1], 0.0, 1e-12);  // normal axis of G18 is Y: centre at the start
    EXPECT_NEAR(m.rise, 3.0, 1e-12);
    EXPECT_EQ(m.normal[1], 1.0);
    EXPECT_NEAR(m.angle, PI, 1e-12);
}

TEST_F(ArcGeometryTest, NegativePlaneSwapsTheDirection) {
    use_controller("DECIMAL POINT = NORMAL\nX-CODE = -X\n");
    EXPECT_EQ(nc_modal_state.plane, -17);
    run_block("G17 G02 X10 Y0 R5");
    EXPECT_EQ(current_move.type, MOVE_CCW_ARC);
    EXPECT_EQ(nc_modal_state.motion_type, MOVE_CCW_ARC);
    EXPECT_NEAR(current_move.angle, PI, 1e-12);
}

// The first end point is sqrt(100 + 0.25) = 10.0125 from the centre at the origin, 0.0125 more
// than the start radius and so over the 0.01 tolerance.
TEST_F(ArcGeometryTest, KnownCentreRadiusTest) {
    controller_definition.r_tolerance = 0.01f;
    current_move.type = MOVE_CCW_ARC;
    current_move.start[0] = 10.0;
    current_move.end[0] = -10.0;
    current_move.end[1] = 0.5;
    compute_arc_from_centre();
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_RADIUS);
    // Cleared by hand so that the next check shows only what the second call does.
    nc_modal_state.error_code = 0;
    current_move.end[1] = 0.0;
    compute_arc_from_centre();
    EXPECT_EQ(nc_modal_state.error_code, 0);
    EXPECT_NEAR(current_move.length, 10 * PI, 1e-9);
}

}  // namespace
