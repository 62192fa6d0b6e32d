// The block computations: corner checks, the block around the work origin, the block from
// a program's extents, the layout of a fresh block over an existing model, and the
// control point a new block starts with.
#include "app/block_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "definitions/define_settings.h"
#include "nc/run_state.h"
#include "platform/switches.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

// The block functions work on global state (the grid, settings, run state and machine position),
// so it is put back both before and after a test; one test's leftovers can't decide the result of
// another.
class BlockDefinitionTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_all(); }
    void TearDown() override { reset_all(); }
    static void reset_all() {
        reset_height_grid();
        reset_define_settings();
        reset_run_state();
        machine_position = MachinePosition{};
        grid_config = GridConfig{};
        batch_mode = 1;
    }
};

// Stores the corners exactly as given, without sorting them, so the reversed and NaN boxes below
// can be built.
BlockBox box_of(double x0, double y0, double z0, double x1, double y1, double z1) {
    BlockBox b;
    b.min_corner = Vec3{x0, y0, z0};
    b.max_corner = Vec3{x1, y1, z1};
    return b;
}

// The result is 0 for a usable box, otherwise 1, 2 or 3 for the first bad axis in X, Y, Z order.
// NaN must count as bad although every ordered comparison with it is false, so a plain "max <=
// min" test would let it through.
TEST_F(BlockDefinitionTest, ReversedCornersNameTheFirstBadAxis) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        BlockBox box;
        int axis;
    };
    const Case cases[] = {
        {box_of(0, 0, 0, 100, 100, 30), 0},
        {box_of(10, 0, 0, 5, 100, 30), 1},
        {box_of(0, 7, 0, 100, 7, 30), 2},  // equal counts as reversed
        {box_of(0, 0, 30, 100, 100, 0), 3},
        {box_of(0, 50, 30, 100, 10, 0), 2},  // Y is reported before Z
        {box_of(nan, 0, 0, 100, 100, 30), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(reversed_block_axis(c.box), c.axis);
}

TEST_F(BlockDefinitionTest, BlockAroundTheOriginFollowsEachAxisSide) {
    BlockPlacement p;
    p.side[0] = PLACE_MIN_SIDE;
    p.side[1] = PLACE_CENTER;
    p.side[2] = PLACE_MAX_SIDE;
    p.size[0] = 100.0;
    p.size[1] = 60.0;
    p.size[2] = 20.0;
    p.low_margin[0] = 2.0;
    p.high_margin[0] = 3.0;
    p.low_margin[1] = 1.0;
    p.high_margin[1] = 1.0;
    p.low_margin[2] = 5.0;
    p.high_margin[2] = 0.5;
    const double origin[3] = {10.0, -20.0, 100.0};
    // Margins widen the block outwards on either side of the part. X starts at the origin, giving
    // 8 to 113; Y is centred on it, giving -51 to 11; Z hangs below it, giving 75 to 100.5.
    const BlockBox b = block_around_work_origin(p, origin);
    EXPECT_DOUBLE_EQ(b.min_corner.x, 10.0 - 2.0);
    EXPECT_DOUBLE_EQ(b.max_corner.x, 10.0 + 100.0 + 3.0);
    EXPECT_DOUBLE_EQ(b.min_corner.y, -20.0 - 30.0 - 1.0);
    EXPECT_DOUBLE_EQ(b.max_corner.y, -20.0 + 30.0 + 1.0);
    // Origin on the top: the part spans 80..100, the margins lie outside it.
    EXPECT_DOUBLE_EQ(b.min_corner.z, 100.0 - 20.0 - 5.0);
    EXPECT_DOUBLE_EQ(b.max_corner.z, 100.0 + 0.5);
}

TEST_F(BlockDefinitionTest, ProgramExtentsGiveTheBlock) {
    const float margin[3] = {2.0f, 3.0f, 1.0f};
    ProgramStatistics s;
    s.min_cut[0] = 10.0;
    s.min_cut[1] = 20.0;
    s.min_cut[2] = -5.0;
    s.max_cut[0] = 90.0;
    s.max_cut[1] = 80.0;
    s.max_cut[2] = 30.0;
    // If X were taken from this box, the block would start at -52 instead of 8.
    s.min_all[0] = -50.0;  // the all-move box is not used while cuts exist
    s.max_all[0] = 150.0;
    BlockBox b;
    ASSERT_EQ(program_block_from_extents(s, margin, b), 1);
    EXPECT_DOUBLE_EQ(b.min_corner.x, 8.0);
    EXPECT_DOUBLE_EQ(b.max_corner.x, 92.0);
    EXPECT_DOUBLE_EQ(b.min_corner.y, 17.0);
    EXPECT_DOUBLE_EQ(b.max_corner.y, 83.0);
    // The bottom lies 10 below the lowest cut, -5 - 10, and the Z margin of 1 has no part in it;
    // that margin is added only at the top, 30 + 1.
    EXPECT_DOUBLE_EQ(b.min_corner.z, -15.0);
    EXPECT_DOUBLE_EQ(b.max_corner.z, 31.0);
}

TEST_F(BlockDefinitionTest, ProgramWithoutCutsStillGetsABlockBelowItsMoves) {
    const float no_margin[3] = {0.0f, 0.0f, 0.0f};
    ProgramStatistics s;  // no cutting move: the cut box stays empty
    s.min_all[0] = 0.0;
    s.min_all[1] = 0.0;
    s.min_all[2] = 2.0;
    s.max_all[0] = 40.0;
    s.max_all[1] = 30.0;
    s.max_all[2] = 50.0;
    BlockBox b;
    ASSERT_EQ(program_block_from_extents(s, no_margin, b), 1);
    // Without cuts, both Z limits hang from the lowest move at Z 2: the top is 5 below it and the
    // bottom 25 below, a block 20 thick from -23 to -3. The highest move, 50, has no influence.
    EXPECT_DOUBLE_EQ(b.max_corner.z, 2.0 - 5.0);
    EXPECT_DOUBLE_EQ(b.min_corner.z, 2.0 - 25.0);
    EXPECT_DOUBLE_EQ(b.max_corner.x, 40.0);

    // With no extents at all the function returns 0 and must leave the caller's box as it was.
    ProgramStatistics none;  // no move at all
    BlockBox untouched = box_of(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(program_block_from_extents(none, no_margin, untouched), 0);
    EXPECT_DOUBLE_EQ(untouched.min_corner.x, 1.0);
}

TEST_F(BlockDefinitionTest, NewBlockReplacesACutModelWithAnUncutOne) {
    block_box = box_of(0, 0, 0, 10, 10, 5);
    ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
    height_grid.heights[3] = 1.0f;  // a cut
    height_grid.attributes[3] = 0x12;
    height_grid.state = MODEL_STATE_CUT;

    // Neither side is a whole number of pitches, so the layout must round. X has 6 nodes and 5
    // steps, from -5 to 0; Y is 2.6 long, trunc(2.6 + 1.5) = 4 nodes, which end at 3.
    block_box = box_of(-5, 0, -10, 0.3, 2.6, 20);
    ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.state, MODEL_STATE_UNCUT);
    EXPECT_EQ(g.allocated, 1);
    EXPECT_EQ(g.nx, 6);  // 5.3 mm at pitch 1: trunc(6.8)
    EXPECT_EQ(g.ny, 4);
    EXPECT_DOUBLE_EQ(g.max_x, 0.0);  // snapped to whole pitches
    // The snapped size is written back to the global block_box too, so box and grid agree.
    EXPECT_DOUBLE_EQ(block_box.max_corner.y, 3.0);
    for (int i = 0; i < g.cells; ++i) {
        // An uncut node holds the Z of the block's top, so the cut made at index 3 must be gone.
        EXPECT_EQ(g.heights[i], 20.0f);
        EXPECT_EQ(g.attributes[i], 0);
    }
}

TEST_F(BlockDefinitionTest, NarrowBlockGetsTwoNodesAndAnUnusableOneKeepsTheGrid) {
    // Rounding alone gives trunc(0.3 + 1.5) = 1 node, and a single node spans no width, so each
    // axis is raised to two.
    block_box = box_of(0, 0, 0, 0.3, 0.3, 1);
    ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
    EXPECT_EQ(height_grid.nx, 2);
    EXPECT_EQ(height_grid.ny, 2);

    // At pitch 1 this asks for about 1e12 nodes per axis, more than a 32-bit integer holds. It is
    // reported as a bad size, not as over the memory limit.
    block_box = box_of(0, 0, 0, 1e12, 1e12, 1);  // far too many nodes
    EXPECT_EQ(lay_out_new_block(), BLOCK_BAD_SIZE);
    EXPECT_EQ(height_grid.nx, 2);
    EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    EXPECT_DOUBLE_EQ(height_grid.pitch, 1.0);
}

// 2000 x 2000 mm at 0.05 mm is 40001 x 40001 nodes, about 28.8 GB of layers: refused
// before anything is allocated, and the workpiece there stays.
TEST_F(BlockDefinitionTest, ABlockOverTheMemoryLimitIsRefusedAndTheGridKept) {
    block_box = box_of(0, 0, 0, 100, 100, 30);
    ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
    // A mark to recognise the old grid by: a fresh layout would put 30 here.
    height_grid.heights[5] = 12.5f;
    grid_config.max_grid_bytes = std::uint64_t{1} << 30;
    grid_config.configured_pitch = 0.05;
    block_box = box_of(0, 0, 0, 2000, 2000, 30);
    EXPECT_EQ(lay_out_new_block(), BLOCK_OVER_MEMORY_LIMIT);
    EXPECT_EQ(height_grid.nx, 101);
    EXPECT_EQ(height_grid.cells, 101 * 101);
    EXPECT_EQ(height_grid.heights[5], 12.5f);
    // The configured pitch is already 0.05, but the grid keeps the pitch it was built with when a
    // layout is refused.
    EXPECT_DOUBLE_EQ(height_grid.pitch, 1.0);
    EXPECT_DOUBLE_EQ(height_grid.max_x, 100.0);
}

TEST_F(BlockDefinitionTest, ControlPointByChoice) {
    block_box = box_of(5, 6, 0, 50, 60, 30);
    ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
    // Z 3 is below the block top at 30, which shows that a specified point is taken as it is and
    // not raised like the current one.
    define_settings.specified_point[0] = 1.0;
    define_settings.specified_point[1] = 2.0;
    define_settings.specified_point[2] = 3.0;
    struct Case {
        int choice;
        double start[3];
        double expected[3];
    };
    const Case cases[] = {
        {CONTROL_POINT_BOX_TOP, {9, 9, 9}, {5, 6, 30}},
        {CONTROL_POINT_CURRENT, {9, 8, 10}, {9, 8, 30}},  // raised to the top
        {CONTROL_POINT_CURRENT, {9, 8, 45}, {9, 8, 45}},  // above the top: kept
        {CONTROL_POINT_SPECIFY, {9, 8, 45}, {1, 2, 3}},
        {7, {9, 8, 45}, {5, 6, 30}},  // unknown choice: box top
    };
    for (const Case& c : cases) {
        for (int a = 0; a < 3; ++a) machine_position.program_position[a] = c.start[a];
        place_control_point(c.choice);
        for (int a = 0; a < 3; ++a)
            EXPECT_DOUBLE_EQ(machine_position.program_position[a], c.expected[a]) << c.choice;
    }
    EXPECT_STREQ(control_point_word(CONTROL_POINT_CURRENT), "CURRENT");
    EXPECT_STREQ(control_point_word(CONTROL_POINT_SPECIFY), "SPECIFY");
    EXPECT_STREQ(control_point_word(CONTROL_POINT_BOX_TOP), "BOX-TOP");

    // The last case above left the program position at (5, 6, 30), which is where the expected
    // start height of 30 comes from.
    machine_position.work_offset[1] = 4.0;
    remember_start_position();
    EXPECT_DOUBLE_EQ(run_state.start_position[2], 30.0);
    EXPECT_DOUBLE_EQ(run_state.start_work_offset[1], 4.0);
}

}  // namespace
