// Grid queries: the first node above a height, the drop of the tool onto the material and
// the height of material along a move.
#include "workpiece/grid_queries.h"

#include <gtest/gtest.h>

#include "stamp_fixture.h"
#include "workpiece/grid_config.h"

namespace {

class GridQueriesTest : public StampFixture {
protected:
    // All nodes at floor except node (50, 50) at 11 (pitch 1).
    static void single_node_block(float floor = 0.0f) {
        make_block(100.0, 100.0, 30.0, 1.0);
        for (int k = 0; k < height_grid.cells; ++k) height_grid.heights[k] = floor;
        height_at(50, 50) = 11.0f;
        height_grid.state = MODEL_STATE_CUT;
    }
};

TEST_F(GridQueriesTest, FirstCellAboveScansFromTheLowestRowAndColumn) {
    make_block(100.0, 100.0, 30.0, 1.0);
    const double p1[2] = {30.0, 5.0};
    const double p2[2] = {10.3, 20.7};
    double out[2] = {0.0, 0.0};
    ASSERT_EQ(first_cell_above(p1, p2, 29.0, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 11.0);
    EXPECT_DOUBLE_EQ(out[1], 5.0);
    EXPECT_EQ(first_cell_above(p1, p2, 30.0, out), 0);

    for (int i = 0; i < height_grid.nx; ++i) height_at(i, 5) = 20.0f;
    ASSERT_EQ(first_cell_above(p1, p2, 29.0, out), 1);
    EXPECT_DOUBLE_EQ(out[1], 6.0);

    stamp_context.run_mode = 4;  // path displays ask nothing
    EXPECT_EQ(first_cell_above(p1, p2, 0.0, out), 0);
}

TEST_F(GridQueriesTest, FirstCellAboveInProgramCoordinates) {
    make_block(100.0, 100.0, 30.0, 1.0);
    machine_position.work_offset[0] = 5.0;
    machine_position.work_offset[2] = -2.0;
    current_tool.shift = 1.0f;
    const double p1[2] = {10.3, 5.0};
    const double p2[2] = {20.0, 8.0};
    double out[2] = {0.0, 0.0};
    ASSERT_EQ(first_cell_above(p1, p2, 32.9, out), 1);  // 32.9 - 2 - 1 lies below 30
    EXPECT_DOUBLE_EQ(out[0], 11.0);  // grid column 16, back by the offset
    EXPECT_EQ(first_cell_above(p1, p2, 33.0, out), 0);
    const double off[2] = {-40.0, -40.0};
    EXPECT_EQ(first_cell_above(off, off, 0.0, out), 0);
}

TEST_F(GridQueriesTest, BallDropsOntoASingleNode) {
    single_node_block();
    ball_tool(10.0);
    const struct {
        double x;
        double w;
        float expected;
    } rows[] = {
        {47.0, -100.0, 10.0f},  // rho 3: the ball's surface stands 1 above its tip
        {46.0, -100.0, 9.0f},   // rho 4: 5 - 3 = 2 above the tip
        {50.0, -100.0, 11.0f},
        {47.0, 12.0f, 12.0f},   // never below the starting height
        {44.0, -100.0, 0.0f},   // rho 6 is beyond the ball: the floor holds it
        {-50.0, -3.0, -3.0f},   // far off the grid
    };
    for (const auto& r : rows) {
        const double p[3] = {r.x, 50.0, r.w};
        EXPECT_FLOAT_EQ(max_height_under_tool(p), r.expected) << r.x;
    }
}

TEST_F(GridQueriesTest, ShankOfTheDropUsesTheLengthCheckRadii) {
    single_node_block(-50.0f);
    flat_tool(10.0);
    add_length2_shank(20.0, 5.0, 8.0);
    const double p[3] = {50.0 - 6.5, 50.0, -100.0};
    // shank at rho 6.5: 20 + (6.5 - 5) x 5/3 = 22.5 above the tip
    EXPECT_FLOAT_EQ(max_height_under_tool(p), static_cast<float>(11.0 - 22.5));
    check_modes.arbor_check = 0;  // the shank never lifts the tool
    EXPECT_FLOAT_EQ(max_height_under_tool(p), -50.0f);
}

TEST_F(GridQueriesTest, MaterialAlongMoves) {
    make_block(100.0, 100.0, 30.0, 1.0);
    flat_tool(10.0);
    const double a[3] = {10.0, 10.0, 40.0};
    const double b[3] = {20.0, 30.0, 35.0};
    EXPECT_FLOAT_EQ(max_height_along_move(a, b), 30.0f);  // oblique over the uncut block
    const double c[3] = {200.0, 200.0, 50.0};
    const double d[3] = {250.0, 220.0, 45.0};
    EXPECT_FLOAT_EQ(max_height_along_move(c, d), 50.0f);  // off the grid: the higher end

    single_node_block();
    ball_tool(10.0);
    grid_config.move_pitch = 1.0;
    const double s[3] = {40.0, 50.0, 0.0};
    const double e[3] = {60.0, 50.0, 0.0};
    EXPECT_FLOAT_EQ(max_height_along_move(s, e), 11.0f);  // the drop right over the node
    const double far[3] = {40.0, 80.0, 0.0};
    EXPECT_FLOAT_EQ(max_height_along_move(far, far), 0.0f);  // zero length: one drop
    const double near_node[3] = {47.0, 50.0, 0.0};
    EXPECT_FLOAT_EQ(max_height_along_move(near_node, near_node), 10.0f);
    grid_config.move_pitch = -1.0;
    EXPECT_FLOAT_EQ(max_height_along_move(s, e), NO_MATERIAL_HEIGHT);
}

}  // namespace
