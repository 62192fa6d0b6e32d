// Rapid path sub-steps by path type: ASYNC1 pieces, the ASYNC2 acceleration model, the
// UNKNOWN corner paths over an empty grid and over material, and the cases without any.
#include "nc/rapid_path.h"

#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/machine_definition.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/run_state.h"
#include "tests/nc/nc_harness.h"
#include "tests/nc/nc_test_fixture.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"

namespace {

class RapidPathTest : public NcTest {
  protected:
    std::vector<std::string> steps(int type, std::vector<double> s, std::vector<double> e) {
        double points[RAPID_STEP_POINTS][3];
        int count = -1;
        expand_rapid_move(type, s.data(), e.data(), count, points);
        std::vector<std::string> out;
        for (int i = 0; i < count && type != RAPID_PATH_ASYNC2; ++i) {
            out.push_back("(" + format_number(points[i][0]) + "," + format_number(points[i][1]) +
                          "," + format_number(points[i][2]) + ")");
        }
        last_count = count;
        return out;
    }
    int last_count = 0;
};

using Points = std::vector<std::string>;

TEST_F(RapidPathTest, SameSpeedAxesMoveInPieces) {
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {0, 0, 0}, {10, 5, 2}),
              (Points{"(2,2,2)", "(5,5,2)", "(10,5,2)"}));
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {10, 5, 2}, {0, 0, 0}),
              (Points{"(8,3,0)", "(5,0,0)", "(0,0,0)"}));
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {0, 0, 0}, {-4, 0, 8}), (Points{"(-4,0,4)", "(-4,0,8)"}));
    // Equal distances or a single axis: straight.
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {0, 0, 0}, {10, 10, 0}), Points{});
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {0, 0, 0}, {-3, 3, 3}), Points{});
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {0, 0, 0}, {0, 0, 7}), Points{});
    EXPECT_EQ(steps(RAPID_PATH_LINE, {0, 0, 0}, {10, 5, 2}), Points{});
}

TEST_F(RapidPathTest, NoSubStepsUnderRotationOrForStraightPathDisplays) {
    coordinate_transform.rotation_state = ROTATION_ACTIVE;
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {0, 0, 0}, {10, 5, 2}), Points{});
    coordinate_transform.rotation_state = ROTATION_NONE;
    controller_definition.rapid_straight_line = 1;
    run_state.run_mode = RUN_MODE_TIP_PATH;
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {0, 0, 0}, {10, 5, 2}), Points{});
    run_state.run_mode = RUN_MODE_REAL;
    EXPECT_EQ(steps(RAPID_PATH_ASYNC1, {0, 0, 0}, {10, 5, 2}).size(), 3u);
}

TEST_F(RapidPathTest, UnknownPathCoversBothCorners) {
    EXPECT_EQ(steps(RAPID_PATH_UNKNOWN, {0, 0, 10}, {20, 30, 5}),
              (Points{"(0,0,5)", "(0,30,5)", "(20,30,5)", "(0,0,5)", "(20,0,5)", "(20,30,5)"}));
    EXPECT_EQ(steps(RAPID_PATH_UNKNOWN, {0, 0, 5}, {20, 30, 5}),
              (Points{"(0,30,5)", "(20,30,5)", "(0,0,5)", "(20,0,5)", "(20,30,5)"}));
    // X still with Y or Z still: straight; X still with Y and Z moving: down first.
    EXPECT_EQ(steps(RAPID_PATH_UNKNOWN, {0, 0, 5}, {0, 30, 5}), Points{});
    EXPECT_EQ(steps(RAPID_PATH_UNKNOWN, {0, 0, 10}, {0, 30, 5}), (Points{"(0,0,5)", "(0,30,5)"}));
}

TEST_F(RapidPathTest, UnknownPathGoesByTheFirstMaterialAboveTheEndHeight) {
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{50.0, 50.0, 30.0};
    height_grid.pitch = 1.0;
    ASSERT_EQ(lay_out_block_grid(), 1);
    ASSERT_EQ(alloc_height_grid(1), 1);
    height_grid.allocated = 1;
    height_grid.state = MODEL_STATE_NONE;
    init_block_and_fit_view();
    for (int k = 0; k < height_grid.cells; ++k) height_grid.heights[k] = 0.0f;
    height_grid.heights[7 * height_grid.nx + 5] = 20.0f;
    EXPECT_EQ(steps(RAPID_PATH_UNKNOWN, {0, 0, 40}, {20, 30, 10}),
              (Points{"(0,0,10)", "(5,7,10)", "(20,30,10)"}));
}

TEST_F(RapidPathTest, AcceleratingAxesGiveTimedSubSteps) {
    machine_definition.rapid_speed[0] = machine_definition.rapid_speed[1] = 10000.0f;
    machine_definition.rapid_acceleration[0] = machine_definition.rapid_acceleration[1] = 0.1f;
    grid_config.move_pitch = 1.0;
    const double e[3] = {100, 10, 0};
    steps(RAPID_PATH_ASYNC2, {0, 0, 0}, {100, 10, 0});
    ASSERT_EQ(last_count, 100);
    EXPECT_NEAR(rapid_steps.move_time[0], 2.0, 1e-6);  // no cruise: 2 sqrt(d / a)
    double p[3];
    rapid_step_position(100, 10, p);  // t = 0.2: both still accelerating
    EXPECT_NEAR(p[0], 2.0, 1e-6);
    EXPECT_NEAR(p[1], 2.0, 1e-6);
    rapid_step_position(100, 50, p);  // t = 1: X half way, Y long there
    EXPECT_NEAR(p[0], 50.0, 1e-6);
    EXPECT_DOUBLE_EQ(p[1], 10.0);
    double previous = 0.0;
    for (int i = 1; i <= 100; ++i) {
        rapid_step_position(100, i, p);
        EXPECT_GE(p[0], previous);
        previous = p[0];
    }
    EXPECT_DOUBLE_EQ(p[0], e[0]);
    EXPECT_DOUBLE_EQ(p[1], e[1]);
    // A long move cruises at the rapid speed between its ramps.
    steps(RAPID_PATH_ASYNC2, {0, 0, 0}, {1000, 10, 0});
    EXPECT_NEAR(rapid_steps.move_time[0],
                2.0 * 166.666667 / 100.0 + (1000 - 277.777778) / 166.666667, 1e-4);
    // Equal distances at equal speeds, or an axis without acceleration: straight.
    EXPECT_EQ((steps(RAPID_PATH_ASYNC2, {0, 0, 0}, {10, 10, 0}), last_count), 0);
    machine_definition.rapid_speed[1] = 5000.0f;
    EXPECT_GT((steps(RAPID_PATH_ASYNC2, {0, 0, 0}, {10, 10, 0}), last_count), 0);
    machine_definition.rapid_acceleration[1] = 0.0f;
    EXPECT_EQ((steps(RAPID_PATH_ASYNC2, {0, 0, 0}, {10, 10, 0}), last_count), 0);
}

// A mistyped rapid of a million kilometres is handed out in a bounded number of sub-steps,
// the last at its end, so that the run goes on.
TEST_F(RapidPathTest, LongAcceleratingRapidHasABoundedNumberOfSubSteps) {
    machine_definition.rapid_speed[0] = machine_definition.rapid_speed[1] = 10000.0f;
    machine_definition.rapid_acceleration[0] = machine_definition.rapid_acceleration[1] = 0.1f;
    grid_config.move_pitch = 0.1;
    steps(RAPID_PATH_ASYNC2, {0, 0, 0}, {1e12, 10, 0});
    EXPECT_EQ(last_count, RAPID_ASYNC2_MAX_STEPS);
    double p[3];
    rapid_step_position(last_count, last_count, p);
    EXPECT_DOUBLE_EQ(p[0], 1e12);
    EXPECT_DOUBLE_EQ(p[1], 10.0);
}

}  // namespace
