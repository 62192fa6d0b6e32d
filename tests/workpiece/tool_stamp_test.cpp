// The stamp of profile tools: which nodes a stamp lowers and to what height, the attribute
// byte, line tags, volume sums, the watched node, the swept strips of straight moves and
// the display hooks.
#include "workpiece/tool_stamp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "stamp_fixture.h"
#include "workpiece/cell_range.h"
#include "workpiece/cutter_profile.h"

namespace {

// Cuts small blocks with single stamps and checks the height, attribute and line layers node by
// node. A test lays out a block, picks a tool, sets the global stamp context where it matters, and
// then calls plunge() or stamp(). Results come back through globals: the grid layers, stamp_result
// and dirty_rect. Settings therefore have to be made before the stamp, and results of one stamp
// read before the next.
class ToolStampTest : public StampFixture {};

// The expected attribute 0x32 is made of 0x30, both direction bits for a vertical cut, and 0x02,
// pen 1 shifted left by one bit.
TEST_F(ToolStampTest, FlatPlungeLowersTheDiscMarksAndTagsIt) {
    make_block(100.0, 100.0, 30.0, 1.0);
    flat_tool(10.0, 1);
    current_tool.limit.kind = LIMIT_KIND_LIMIT;  // the stamp sums its volume
    stamp_context.move_line = 42;
    plunge(50.0, 50.0, 29.0);

    EXPECT_EQ(count_heights(29.0f), 81);  // lattice points with i² + j² <= 25
    EXPECT_EQ(count_heights(30.0f), height_grid.cells - 81);
    int tagged = 0;
    for (int j = 0; j < height_grid.ny; ++j) {
        for (int i = 0; i < height_grid.nx; ++i) {
            const bool inside = (i - 50) * (i - 50) + (j - 50) * (j - 50) <= 25;
            ASSERT_EQ(attribute_at(i, j), inside ? 0x32 : 0x00) << i << "," << j;
            tagged += height_grid.line_tags[j * height_grid.nx + i] == 42;
        }
    }
    EXPECT_EQ(tagged, 81);
    EXPECT_EQ(stamp_result.material_removed, 1);
    EXPECT_EQ(stamp_result.cut_kind, CUT_KIND_VERTICAL);
    // 81 nodes x 1 mm² x 1 mm depth, from 30 down to 29. The stamp reports this volume as
    // positive, while removed_volume() gives the same amount with a minus sign.
    EXPECT_DOUBLE_EQ(stamp_result.removed_volume, 81.0);
    EXPECT_EQ(height_grid.state, MODEL_STATE_CUT);
    removed_volume();
    EXPECT_DOUBLE_EQ(removed_volume_result, -81.0);
}

// The ball has radius 5 and its tip at 6, so its centre is at 11. At distance 3 the surface is at
// 11 - 4 = 7, above the 5 set there, and the node keeps its height. At distance 4 it is at 11 - 3
// = 8, and the node is cut.
TEST_F(ToolStampTest, BallProfileAndNodesAlreadyBelowTheTool) {
    make_block(20.0, 20.0, 10.0, 1.0);
    ball_tool(10.0);
    height_at(13, 10) = 5.0f;  // below the ball's surface there: left alone
    plunge(10.0, 10.0, 6.0);
    EXPECT_FLOAT_EQ(height_at(10, 10), 6.0f);
    EXPECT_FLOAT_EQ(height_at(13, 10), 5.0f);
    EXPECT_FLOAT_EQ(height_at(14, 10), static_cast<float>(11.0 - std::sqrt(25.0 - 16.0)));
    EXPECT_FLOAT_EQ(height_at(13, 14), 10.0f);  // rho = 5: the ball's equator at 11, above the block
    EXPECT_FLOAT_EQ(height_at(10, 15), 10.0f);
}

TEST_F(ToolStampTest, CutHeightsAreExactlyTheProfile) {
    // The stamp evaluates flat and ball tools itself; every tool must give exactly the
    // profile of revolution that the sweep and the queries use.
    for (const double r : {0.0, 5.0, 2.0}) {
        // GoogleTest calls SetUp once per test, so it is repeated here to start each tool from a
        // fresh state.
        SetUp();
        make_block(30.0, 30.0, 10.0, 0.25);
        cylinder_tool(r == 0.0 ? TOOL_TYPE_FLAT : (r == 5.0 ? TOOL_TYPE_BALL : TOOL_TYPE_BULL),
                      10.0, r, 1);
        // The centre lies off the lattice in both directions, so the nodes have uneven distances
        // and a rounding difference in the profile would show in the exact comparison below.
        const double u = 15.13, v = 14.9, w = 5.37;
        plunge(u, v, w);
        int checked = 0;
        for (int j = 0; j < height_grid.ny; ++j) {
            for (int i = 0; i < height_grid.nx; ++i) {
                const double du = u - i * 0.25;
                const double dv = v - j * 0.25;
                const double rho_sq = du * du + dv * dv;
                if (rho_sq > 25.0) continue;
                // The second height is that of the corner centre, w + r: 5.37 for the flat tool,
                // 10.37 for the ball and 7.37 for the bull nose.
                const float z = tool_z_at_distance_sq(w, w + r, rho_sq);
                // Where the profile reaches the block top or lies above it, the stamp leaves the
                // node alone, so there is no cut height to compare.
                if (!(z < 10.0f)) continue;
                ASSERT_EQ(height_at(i, j), z) << r << " " << i << "," << j;
                ++checked;
            }
        }
        // Guards against a loop that skips its nodes and passes without comparing. A disc of
        // radius 5 at pitch 0.25 holds about 78.5 / 0.0625 = 1256 nodes.
        EXPECT_GT(checked, 1000) << r;
    }
}

TEST_F(ToolStampTest, NothingHappensAboveTheBlockOrBesideTheGrid) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(4.0);
    // Arbitrary values, so that the reset to an empty rectangle can be seen.
    dirty_rect = DirtyRect{1, 2, 3, 4};
    plunge(10.0, 10.0, 10.5);
    EXPECT_EQ(count_heights(10.0f), height_grid.cells);
    EXPECT_EQ(stamp_result.cut_kind, CUT_KIND_UNSET);
    EXPECT_EQ(dirty_rect_empty(dirty_rect), 1);  // reset even though nothing was cut
    // With radius 2 this tool reaches from u = -5 to -1, and the next one starts at v = 23 beyond
    // the last row at 20. Neither touches a node, so the state stays uncut.
    plunge(-3.0, 10.0, 5.0);
    plunge(10.0, 25.0, 5.0);
    EXPECT_EQ(count_heights(10.0f), height_grid.cells);
    EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
}

// The axis is at u = -1 with radius 2. Column 1 is exactly 2 away and is cut, so the rim belongs
// to the tool; column 2 is 3 away and stays.
TEST_F(ToolStampTest, ToolLeftOfTheGridCutsOnlyItsRightHalf) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(4.0);
    plunge(-1.0, 10.0, 5.0);
    EXPECT_FLOAT_EQ(height_at(0, 10), 5.0f);
    EXPECT_FLOAT_EQ(height_at(1, 10), 5.0f);
    EXPECT_FLOAT_EQ(height_at(2, 10), 10.0f);
    EXPECT_FLOAT_EQ(height_at(0, 8), 10.0f);  // rho² = 1 + 4 > 4
    EXPECT_FLOAT_EQ(height_at(0, 9), 5.0f);
}

TEST_F(ToolStampTest, CentreJustLeftOfNodeZeroKeepsItAheadOfTheTool) {
    // The tool moves toward +u and stands 0.5 left of column 0: column 0 lies ahead of the
    // axis, so only the node within the radius may be cut, not the swept strip's rows.
    make_block(10.0, 10.0, 10.0, 1.0);
    flat_tool(2.0);
    // Converting -0.5 to int gives 0 in C++, so the truncated centre column alone cannot tell that
    // column 0 is still ahead of the axis. Node (0,5) has rho² = 0.25 and is cut; its neighbours
    // in rows 4 and 6 have 0.25 + 1 = 1.25, more than the radius squared of 1.
    stamp(-0.5, 5.0, 5.0, -1.0, 5.0, 0.5, 0.0);
    EXPECT_FLOAT_EQ(height_at(0, 5), 5.0f);
    EXPECT_FLOAT_EQ(height_at(0, 4), 10.0f);
    EXPECT_FLOAT_EQ(height_at(0, 6), 10.0f);
}

// A directional case needs a linear or rapid move, plane 17 with either sign, no step in w and a
// step along exactly one of u and v. The last five rows each break one of these conditions and
// must give STEP_CASE_NONE.
TEST_F(ToolStampTest, StepCaseTable) {
    struct Row {
        int move_type, plane;
        double du, dv, dw;
        int expected;
    };
    const Row rows[] = {
        {STAMP_MOVE_LINEAR, 17, 0.5, 0.0, 0.0, STEP_CASE_PLUS_U},
        {STAMP_MOVE_RAPID, -17, -0.5, 0.0, 0.0, STEP_CASE_MINUS_U},
        {STAMP_MOVE_LINEAR, 17, 0.0, 0.5, 0.0, STEP_CASE_PLUS_V},
        {STAMP_MOVE_LINEAR, 17, 0.0, -0.5, 0.0, STEP_CASE_MINUS_V},
        {STAMP_MOVE_LINEAR, 17, 0.5, 0.5, 0.0, STEP_CASE_NONE},
        {STAMP_MOVE_LINEAR, 17, 0.5, 0.0, 0.1, STEP_CASE_NONE},
        {STAMP_MOVE_LINEAR, 18, 0.5, 0.0, 0.0, STEP_CASE_NONE},
        {STAMP_MOVE_CW_ARC, 17, 0.5, 0.0, 0.0, STEP_CASE_NONE},
        {STAMP_MOVE_LINEAR, 17, 0.0, 0.0, 0.0, STEP_CASE_NONE},
    };
    for (const Row& r : rows) {
        stamp_context.move_type = r.move_type;
        stamp_context.plane = r.plane;
        EXPECT_EQ(stamp_step_case(r.du, r.dv, r.dw), r.expected) << r.du << " " << r.dv;
    }
}

// A straight move stamped with its swept strips leaves the same layers as full stamps.
class SweptStripTest : public StampFixture, public ::testing::WithParamInterface<int> {
protected:
    // Moves the tool 20 mm through the block centre in 40 steps of 0.5, equal to the pitch, so the
    // axis advances one node per step. For dx = 1 it runs from x = 10 to 30, and the radius of 3
    // keeps the tool inside the grid. The plane decides how the stamps are made: 17 allows the
    // swept strips, 18 gives STEP_CASE_NONE.
    static std::vector<float> run_move(int tool_type, double dx, double dy, int plane,
                                       std::vector<CellAttribute>& attributes) {
        make_block(40.0, 40.0, 10.0, 0.5);
        if (tool_type == TOOL_TYPE_BALL) {
            ball_tool(6.0);
        } else {
            flat_tool(6.0);
        }
        const double x0 = 20.0 - 10.0 * dx;
        const double y0 = 20.0 - 10.0 * dy;
        stamp_context.plane = plane;
        // Both runs begin with the same plunge, so the disc at the start is already cut before the
        // first step.
        plunge(x0, y0, 7.0);
        for (int k = 1; k <= 40; ++k) {
            const double step = 0.5;
            stamp(x0 + k * step * dx, y0 + k * step * dy, 7.0, x0 + (k - 1) * step * dx,
                  y0 + (k - 1) * step * dy, step * dx, step * dy, 0.0, 1, k);
        }
        // The layers are copied out because the grid is reset and laid out again for the second
        // run.
        attributes.assign(height_grid.attributes, height_grid.attributes + height_grid.cells);
        return std::vector<float>(height_grid.heights, height_grid.heights + height_grid.cells);
    }
};

// Parameters 0 to 3 are the flat tool and 4 to 7 the ball, with the direction taken modulo 4.
// Parameter 6, for example, is the ball moving along +v.
TEST_P(SweptStripTest, SameLayersAsFullStamps) {
    static const double DIRECTIONS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    const double* d = DIRECTIONS[GetParam() % 4];
    const int type = GetParam() < 4 ? TOOL_TYPE_FLAT : TOOL_TYPE_BALL;
    std::vector<CellAttribute> swept_attributes, full_attributes;
    const std::vector<float> swept = run_move(type, d[0], d[1], 17, swept_attributes);
    reset_height_grid();
    const std::vector<float> full = run_move(type, d[0], d[1], 18, full_attributes);
    // Has to stop the test on a mismatch, since the loop indexes both runs by the size of the
    // first.
    ASSERT_EQ(swept.size(), full.size());
    int differing = 0;
    for (std::size_t k = 0; k < swept.size(); ++k) {
        differing += swept[k] != full[k] || swept_attributes[k] != full_attributes[k];
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, SweptStripTest, ::testing::Range(0, 8));

TEST_F(ToolStampTest, AttributeByteKeepsBit7AndTakesDirectionAndPen) {
    make_block(40.0, 40.0, 10.0, 1.0);
    flat_tool(6.0, 3);
    // With all bits set beforehand, it shows which ones the stamp clears. Bit 7 stays, while bit 0
    // and the direction bits that do not apply are cleared; pen 3 appears as 3 << 1 = 0x06.
    std::memset(height_grid.attributes, 0xFF, static_cast<std::size_t>(height_grid.cells));
    // Moving toward +u at v = 20: nodes at smaller v are down-cut, larger v up-cut.
    stamp(20.0, 20.0, 5.0, 19.0, 20.0);
    EXPECT_EQ(attribute_at(20, 18), 0x80 | 0x20 | 0x06);
    EXPECT_EQ(attribute_at(20, 22), 0x80 | 0x10 | 0x06);
    EXPECT_EQ(attribute_at(20, 20), 0x80 | 0x06);
    EXPECT_EQ(stamp_result.cut_kind, CUT_KIND_GENERAL);
    // The node is 4 from the axis, outside the radius of 3, so its byte is untouched.
    EXPECT_EQ(attribute_at(20, 24), 0xFF);

    // In a fast run the whole byte is replaced: bit 7 is lost, and even a plunge sets no direction
    // bits.
    check_modes.fast_run = 1;
    plunge(30.0, 30.0, 5.0);
    EXPECT_EQ(attribute_at(30, 30), 0x06);
}

TEST_F(ToolStampTest, CutKindOfOneSidedEngagement) {
    make_block(40.0, 40.0, 10.0, 1.0);
    flat_tool(6.0);
    // Row 20 is emptied too. It lies on the axis and counts for neither side.
    for (int j = 20; j < height_grid.ny; ++j)
        for (int i = 0; i < height_grid.nx; ++i) height_at(i, j) = 0.0f;
    stamp(20.0, 20.0, 5.0, 19.0, 20.0);  // only rows below v = 20 hold material: down-cut
    EXPECT_EQ(stamp_result.cut_kind, CUT_KIND_DOWN);
    // One millimetre deeper than before, because at height 5 there would be nothing left to cut.
    // The previous position at 21 makes this a move toward -u.
    stamp(20.0, 20.0, 4.0, 21.0, 20.0);  // the other way round: up-cut
    EXPECT_EQ(stamp_result.cut_kind, CUT_KIND_UP);
}

// Inside a subprogram the tag is the main program's line (7) instead of the move's own (120).
// Compensation only turns the sign, in both cases.
TEST_F(ToolStampTest, LineTagFollowsSubprogramAndCompensation) {
    struct Row {
        int in_subprogram, compensated;
        std::int32_t expected;
    };
    const Row rows[] = {{0, 0, 120}, {0, 1, -120}, {1, 0, 7}, {1, 1, -7}};
    stamp_context.move_line = 120;
    stamp_context.main_program_line = 7;
    for (const Row& r : rows) {
        stamp_context.in_subprogram = r.in_subprogram;
        stamp_context.compensated = r.compensated;
        std::int32_t tag = 0;
        tag_cell_line(&tag);
        EXPECT_EQ(tag, r.expected);
    }
}

TEST_F(ToolStampTest, NoLineTagsWithoutTheLineLayer) {
    // The level has to be set before make_block, which lays out the layers. At level 2 the tag
    // pointer is null, and the stamp must cut without writing through it.
    set_grid_data_level(2);
    make_block(20.0, 20.0, 10.0, 1.0);
    ASSERT_EQ(height_grid.line_tags, nullptr);
    flat_tool(4.0);
    plunge(10.0, 10.0, 5.0);
    EXPECT_FLOAT_EQ(height_at(10, 10), 5.0f);
}

// A node on the block's edge stands for half a cell and a corner node for a quarter. The edge
// stamp takes 5 half nodes and 4 whole ones 2 mm deep, (2.5 + 4) x 2 = 13. With 3.25 from the
// corner the total is 16.25. The two discs share no node, so their volumes add up.
TEST_F(ToolStampTest, VolumeWeightsMatchTheRemovedVolume) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(4.0);
    check_modes.optimise = 1;
    stamp_context.move_type = STAMP_MOVE_LINEAR;
    plunge(0.0, 0.0, 9.0);  // a quarter disc around the corner node
    const double corner = stamp_result.removed_volume;
    plunge(0.0, 10.0, 8.0);  // a half disc on the edge
    const double edge = stamp_result.removed_volume;
    removed_volume();
    EXPECT_DOUBLE_EQ(corner + edge, -removed_volume_result);
    // corner: the corner node a quarter, the two edge rows (2 nodes each) a half, 1 inside
    EXPECT_DOUBLE_EQ(corner, 0.25 + 0.5 * 4 + 1.0 * 1 + 0.5 * 0);
}

// The node and its neighbours form a 3 x 3 square clipped at the grid's edges: 9 nodes inside, 6
// at an edge, 4 in a corner. The grid is 11 x 11, so index 10 is the last column or row. The
// layers are cleared for each row of the table so that the counts do not add up.
TEST_F(ToolStampTest, MarkCellChangedPaintsExistingNeighbours) {
    make_block(10.0, 10.0, 10.0, 1.0);
    set_cut_grid(height_grid.heights, height_grid.attributes, height_grid.line_tags,
                 height_grid.nx, height_grid.ny, height_grid.nx_1, height_grid.ny_1, 1.0);
    struct Row {
        int i, j, painted;
    };
    const Row rows[] = {{0, 0, 4}, {5, 0, 6}, {10, 4, 6}, {5, 5, 9}, {10, 10, 4}};
    for (const Row& r : rows) {
        clear_attribute_layers();
        mark_cell_changed(r.j * height_grid.nx + r.i, r.i, r.j);
        int painted = 0;
        for (int k = 0; k < height_grid.cells; ++k) painted += height_grid.attributes[k] == 1;
        EXPECT_EQ(painted, r.painted) << r.i << "," << r.j;
    }
}

// With exact_height set, a cut is reported if the node stood at the watched height before the
// stamp. With it off, the height does not matter: the node goes from 7 to 6 and is reported
// although 9 is watched. In batch mode there is no report, yet the node is still cut.
TEST_F(ToolStampTest, WatchedNodeReportsItsCut) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(4.0);
    watched_cell.index = 10 * height_grid.nx + 10;
    watched_cell.height = 9.0f;
    watched_cell.exact_height = 1;
    plunge(10.0, 10.0, 8.0);  // the node stood at 10, not at the watched 9
    EXPECT_EQ(stamp_result.measured_point_cut, 0);
    height_at(10, 10) = 9.0f;
    plunge(10.0, 10.0, 7.0);
    EXPECT_EQ(stamp_result.measured_point_cut, 1);
    watched_cell.exact_height = 0;
    plunge(10.0, 10.0, 6.0);
    EXPECT_EQ(stamp_result.measured_point_cut, 1);
    batch_mode = 1;
    plunge(10.0, 10.0, 5.0);
    EXPECT_EQ(stamp_result.measured_point_cut, 0);
    EXPECT_FLOAT_EQ(height_at(10, 10), 5.0f);
}

// Projection hook of the tests: counts calls and widens the rectangle by the node.
int projected_nodes = 0;
void count_projection(int column, int row, int /*index*/, float /*height*/, DirtyRect* rect) {
    ++projected_nodes;
    DirtyRect node{column, row, column, row};
    merge_dirty_rect(*rect, node);
}

// The hook runs once per lowered node, and a disc of radius 2 covers 13 lattice points, from 8 to
// 12 in both directions. Run mode 3 and batch mode cut as usual but leave the count at 13.
TEST_F(ToolStampTest, DisplayHooksOnlyOutsideBatchAndRunMode3) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(4.0);
    display_hooks.update_node_projection = count_projection;
    projected_nodes = 0;
    plunge(10.0, 10.0, 9.0, 1);
    EXPECT_EQ(projected_nodes, 13);
    EXPECT_EQ(dirty_rect.min_x, 8);
    EXPECT_EQ(dirty_rect.max_x, 12);
    EXPECT_EQ(dirty_rect.min_y, 8);
    EXPECT_EQ(dirty_rect.max_y, 12);
    plunge(10.0, 10.0, 8.0, 3);
    EXPECT_EQ(projected_nodes, 13);
    batch_mode = 1;
    plunge(10.0, 10.0, 7.0, 1);
    EXPECT_EQ(projected_nodes, 13);
    EXPECT_FLOAT_EQ(height_at(10, 10), 7.0f);
}

// The last argument is the step number within the move. Step 2 widens the rectangle left by step
// 1, giving 5 - 1 = 4 to 15 + 1 = 16. A new step 1 starts it afresh, so min_x becomes 15 - 1 = 14.
TEST_F(ToolStampTest, DirtyRectAccumulatesOverAMoveInRunMode2) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(2.0);
    display_hooks.update_node_projection = count_projection;
    stamp(5.0, 5.0, 9.0, 5.0, 5.0, 0.0, 0.0, 0.0, 2, 1);
    stamp(15.0, 15.0, 9.0, 5.0, 5.0, 0.0, 0.0, 0.0, 2, 2);
    EXPECT_EQ(dirty_rect.min_x, 4);
    EXPECT_EQ(dirty_rect.max_x, 16);
    stamp(15.0, 5.0, 8.0, 15.0, 5.0, 0.0, 0.0, 0.0, 2, 1);
    EXPECT_EQ(dirty_rect.min_x, 14);
}

}  // namespace
