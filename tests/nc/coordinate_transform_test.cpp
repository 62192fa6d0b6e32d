// The move transform: mirror image (with the arc reversal), G68 rotations in the plane
// and about axes, the G69 cancel, the length offset along the tool axis, transform_point
// and scaling at the time the axis words are read.
#include "nc/coordinate_transform.h"

#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "tests/nc/nc_harness.h"
#include "tests/nc/nc_test_fixture.h"
#include "workpiece/height_grid.h"

namespace {

class CoordinateTransformTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\n");
    }
};

std::string point(const double p[3]) {
    return "(" + format_number(p[0]) + "," + format_number(p[1]) + "," + format_number(p[2]) + ")";
}

TEST_F(CoordinateTransformTest, MirrorImageReflectsEndsAndReversesArcsOnce) {
    std::vector<MoveRecord> moves = run_moves("G51.1 X50.\nG01 X60. F100\n");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(point(moves[0].end), "(60,0,0)");
    EXPECT_EQ(point(moves[0].cut), "(40,0,0)");
    moves = run_moves("G51.1 X0\nG02 X10. Y0 R5. F100\nG03 X20. Y0 R5.\n");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].type, MOVE_CCW_ARC);
    EXPECT_EQ(point(moves[0].cut), "(-10,0,0)");
    EXPECT_EQ(point(moves[0].cut_centre), "(-5,0,0)");
    EXPECT_EQ(moves[1].type, MOVE_CW_ARC);
    EXPECT_EQ(current_move.arc_flip_pending, 0);
    // Both in-plane axes mirrored: the arc keeps its direction.
    moves = run_moves("G51.1 X0 Y0\nG02 X10. Y0 R5. F100\n");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].type, MOVE_CW_ARC);
    EXPECT_EQ(point(moves[0].cut), "(-10,0,0)");
    // G50.1 ends it.
    moves = run_moves("G51.1 X50.\nG50.1 X0\nG01 X60. F100\n");
    EXPECT_EQ(point(moves.back().cut), "(60,0,0)");
}

TEST_F(CoordinateTransformTest, BlocksWithoutAMoveLeaveTheCutPositionAlone) {
    // The tool at X0 stays at X0 when the mirror (or a rotation, or a length offset) is
    // switched on; the next move goes from there to its transformed end.
    use_controller("DECIMAL POINT = NORMAL\nMEMORY H1= 20\n");
    open_program("G51.1 X50.\nG01 X60. F100\nG68 X0 Y0 R90.\nG43 H1\nM3\n");
    restart();
    std::vector<std::string> cut;
    for (int n = 0; n < 5; ++n) {
        next_move();
        transform_current_move();
        cut.push_back(point(current_move.transformed_start) + point(current_move.transformed_end));
    }
    EXPECT_EQ(cut,
              (std::vector<std::string>{"(0,0,0)(0,0,0)", "(0,0,0)(40,0,0)", "(40,0,0)(40,0,0)",
                                        "(40,0,0)(40,0,0)", "(40,0,0)(40,0,0)"}));
}

TEST_F(CoordinateTransformTest, ArcsFlipByTheMirroredAxesOfTheirPlane) {
    struct Case {
        int plane, mx, my, mz, flips;
    } cases[] = {
        {17, 1, 0, 0, 1}, {17, 0, 1, 0, 1}, {17, 1, 1, 0, 0}, {17, 0, 0, 1, 0},
        {18, 0, 0, 1, 1}, {18, 1, 0, 1, 0}, {19, 0, 1, 0, 1}, {-19, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        nc_modal_state.plane = c.plane;
        coordinate_transform.mirror_on[0] = c.mx;
        coordinate_transform.mirror_on[1] = c.my;
        coordinate_transform.mirror_on[2] = c.mz;
        EXPECT_EQ(mirror_flips_arcs(), c.flips) << c.plane << c.mx << c.my << c.mz;
    }
}

TEST_F(CoordinateTransformTest, PlaneRotationAndItsCancel) {
    std::vector<MoveRecord> moves =
        run_moves("G68 X0 Y0 R90.\nG01 X10. Y0 F100\nG69 G01 X20.\nG01 X20.\n");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(point(moves[0].cut), "(0,10,0)");
    // The G69 block's move is not made: the tool stays where the rotated move ended,
    // and the program continues from there.
    EXPECT_EQ(point(moves[1].cut), "(0,10,0)");
    EXPECT_EQ(point(moves[1].end), "(0,10,0)");
    EXPECT_EQ(point(moves[2].start), "(0,10,0)");
    EXPECT_EQ(point(moves[2].cut), "(20,10,0)");
    EXPECT_EQ(coordinate_transform.rotation_state, ROTATION_NONE);
    EXPECT_EQ(coordinate_transform.rotation_count, 0);
}

TEST_F(CoordinateTransformTest, CancelWithoutRotationKeepsTheMove) {
    std::vector<MoveRecord> moves = run_moves("G69 G00 X5. Y5.\n");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(point(moves[0].cut), "(5,5,0)");
    EXPECT_EQ(coordinate_transform.rotation_state, ROTATION_NONE);
}

TEST_F(CoordinateTransformTest, RotatedArcTurnsItsCentreAndRadiusVector) {
    std::vector<MoveRecord> moves = run_moves("G68 X0 Y0 R90.\nG02 X10. Y0 I5. J0 F100\n");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(point(moves[0].cut), "(0,10,0)");
    EXPECT_EQ(point(moves[0].cut_centre), "(0,5,0)");
    EXPECT_EQ(point(current_move.u1), "(0,-1,0)");
    EXPECT_EQ(point(current_move.v), "(1,0,0)");
}

TEST_F(CoordinateTransformTest, StackedAxisRotationsApplyLastFirst) {
    // About X by 90, then about Z by 90: (10,0,0) turns to (0,10,0), then to (0,0,10).
    std::vector<MoveRecord> moves =
        run_moves("G68 X0 Y0 Z0 I1. R90.\nG68 X0 Y0 Z0 K1. R90.\nG01 X10. F100\n");
    ASSERT_EQ(coordinate_transform.rotation_count, 2);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(point(moves[0].cut), "(0,0,10)");
    double p[3] = {10, 0, 0};
    transform_point(p);
    EXPECT_EQ(point(p), "(0,0,10)");
}

TEST_F(CoordinateTransformTest, LengthOffsetGoesAlongTheToolAxis) {
    use_controller("DECIMAL POINT = NORMAL\nMEMORY H1= 50\n");
    std::vector<MoveRecord> moves = run_moves("G43 H1 G00 Z10.\nG49 G00 Z10.\n");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(point(moves[0].cut), "(0,0,60)");
    EXPECT_EQ(point(moves[1].cut), "(0,0,10)");
    grid_axis_map.axis[0] = 1;
    grid_axis_map.axis[1] = 2;
    grid_axis_map.axis[2] = 0;  // the tool along machine X
    moves = run_moves("G43 H1 G00 X10.\n");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(point(moves[0].cut), "(60,0,0)");
}

TEST_F(CoordinateTransformTest, TransformPointRotatesThenMirrors) {
    run_block("G68 X0 Y0 R90.");
    run_block("G51.1 Y5.");
    double p[3] = {10, 0, 3};
    transform_point(p);
    EXPECT_EQ(point(p), "(0,0,3)");  // (0,10,3) mirrored at Y 5
    coordinate_transform.rotation_state = ROTATION_DEFINING;
    double q[3] = {10, 0, 3};
    transform_point(q);
    EXPECT_EQ(point(q), "(10,10,3)");  // only active rotations turn points
}

TEST_F(CoordinateTransformTest, ScalingIsAppliedWhenAxisWordsAreRead) {
    std::vector<MoveRecord> moves = run_moves("G51 X0 Y0 P2.\nG01 X10. Y5. F100\n");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(point(moves[0].end), "(20,10,0)");
    EXPECT_EQ(point(moves[0].cut), "(20,10,0)");
    EXPECT_DOUBLE_EQ(work_coordinates.programmed_position[0], 10.0);
    controller_definition.scale_effect[1] = 0;
    moves = run_moves("G51 X0 Y0 P2.\nG01 X10. Y5. F100\nG50\nG01 X10.\n");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(point(moves[0].end), "(20,5,0)");
    EXPECT_EQ(point(moves[1].end), "(10,5,0)");
}

}  // namespace
