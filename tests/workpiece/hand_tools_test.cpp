// Hand tools driven through their hooks with a scripted pick: the brush walk between two
// cursor nodes, the spatula's downward skip, the welder's circle and its top, the grinder
// working down to its level, the sand-paper, a cursor off the grid, the grid edge and the
// full stroke list restarting.
#include "workpiece/hand_tools.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "workpiece/display_hooks.h"
#include "workpiece/stroke_list.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

// Node the scripted cursor reports, as column and row; column -1 stands for a cursor off the grid.
// These variables sit at namespace scope because the hook lambdas capture nothing and can reach
// only such objects.
int pick_c = -1, pick_r = 0;
int moved_down = 0;
int paint_all_enabled = 0;
std::vector<std::string> sounds;

class HandToolsTest : public WorkpieceFileTest {
  protected:
    // The hooks are reset before the scripted ones go in, so a hook not set here keeps its reset
    // value. A fatal failure of the buffer allocation makes GoogleTest skip the test body.
    void SetUp() override {
        WorkpieceFileTest::SetUp();
        reset_stroke_list();
        reset_hand_tool_hooks();
        reset_display_hooks();
        ASSERT_EQ(alloc_stroke_buffers(), 1);
        pick_c = -1;
        pick_r = 0;
        moved_down = 0;
        paint_all_enabled = 0;
        sounds.clear();
        HandToolHooks& h = hand_tool_hooks;
        h.pick_node = [](int* c, int* r) {
            *c = pick_c;
            *r = pick_r;
        };
        h.cursor_moved_down = [] { return moved_down; };
        h.enable_paint_all = [] { ++paint_all_enabled; };
        // The looped flag becomes part of the recorded text, so one comparison of the list checks
        // file names, looping and the order of the calls.
        h.play_sound = [](const char* name, int looped) {
            sounds.push_back(std::string(name) + (looped ? " looped" : ""));
        };
    }
    // The strokes and hooks are put back before the base class takes down its own part, the
    // reverse of the set-up order.
    void TearDown() override {
        reset_stroke_list();
        reset_hand_tool_hooks();
        WorkpieceFileTest::TearDown();
    }
    // A flat cut block of nx x ny nodes at pitch 1 with every height at `top`.
    void flat_grid(int nx, int ny, float top = 10.0f) {
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_EQ(make_grid(nx, ny, 1.0, 0.0, 0.0, 0.0, top), 1);
        set_heights(std::vector<float>(static_cast<std::size_t>(nx * ny), top));
    }
    void at(int c, int r) {
        pick_c = c;
        pick_r = r;
    }
    // Heights are stored row after row: on a grid 11 wide, node (5, 5) has index 60. There is no
    // range check, so callers must stay inside the grid.
    float& height(int c, int r) { return height_grid.heights[r * height_grid.nx + c]; }
    CellAttribute& attribute(int c, int r) {
        return height_grid.attributes[r * height_grid.nx + c];
    }
    // Looks at the mark bit alone, so nodes that also carry pen bits are counted. The pairs are
    // (column, row).
    std::set<std::pair<int, int>> marked_nodes() {
        std::set<std::pair<int, int>> out;
        for (int r = 0; r < height_grid.ny; ++r)
            for (int c = 0; c < height_grid.nx; ++c)
                if (attribute(c, r) & CELL_PAINT_MARK) out.insert({c, r});
        return out;
    }
    // The exact comparison works because the steps used in these tests, such as 0.25, 0.5 and 1,
    // have exact binary values.
    std::set<std::pair<int, int>> nodes_not_at(float z) {
        std::set<std::pair<int, int>> out;
        for (int r = 0; r < height_grid.ny; ++r)
            for (int c = 0; c < height_grid.nx; ++c)
                if (height(c, r) != z) out.insert({c, r});
        return out;
    }
};

TEST_F(HandToolsTest, BrushDragFillsTheNodesBetweenTwoCursorNodes) {
    flat_grid(8, 8);
    at(0, 0);
    brush_stroke_to(1.0f, BRUSH_PAINT);  // width 1 at pitch 1: the node alone
    at(3, 4);
    brush_stroke_to(1.0f, BRUSH_PAINT);
    // The way covers 4 rows and 3 columns, so there is one node per row. The exact columns 0.75,
    // 1.5, 2.25 and 3 become 1, 1, 2 and 3; the half at row 2 goes to the lower column.
    const std::set<std::pair<int, int>> expected{{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 4}};
    EXPECT_EQ(marked_nodes(), expected);
    EXPECT_EQ(height_grid.attribute_colouring, ATTRIBUTE_COLOURING_SOME);
    // One point is recorded per call, not per filled node: five nodes are marked but the list
    // holds two points.
    EXPECT_EQ(stroke_list.count, 2);
    EXPECT_EQ(stroke_list.points[1].x, 3.0f);
    EXPECT_EQ(stroke_list.points[1].y, 4.0f);
    EXPECT_EQ(stroke_list.points[1].z, 10.0f);
    EXPECT_EQ(stroke_list.last_node[0], 3);
    EXPECT_EQ(stroke_list.last_node[1], 4);
    EXPECT_TRUE(nodes_not_at(10.0f).empty());  // the brush never touches a height
    EXPECT_EQ(sounds, (std::vector<std::string>{"hake.wav looped", "hake.wav looped"}));

    // A lifted pen starts the next stroke at its own node: nothing in between.
    lift_stroke_pen();
    at(7, 7);
    brush_stroke_to(1.0f, BRUSH_PAINT);
    // With the pen still down, the walk from (3, 4) would have marked nodes on the way to (7, 7)
    // as well.
    EXPECT_EQ(marked_nodes().size(), expected.size() + 1);
}

TEST_F(HandToolsTest, SpatulaScrapesOnlyWhenNotDrawnDownTheScreen) {
    flat_grid(6, 6);
    // Each node gets the mark together with a pen value of 4, so the test can tell clearing the
    // mark from clearing the whole attribute.
    for (int i = 0; i < height_grid.cells; ++i) height_grid.attributes[i] = CELL_PAINT_MARK | 4;
    height_grid.attribute_colouring = ATTRIBUTE_COLOURING_ALL;

    at(1, 1);
    brush_stroke_to(3.0f, SPATULA_PRESS);  // the press: a sound and the start node only
    EXPECT_EQ(marked_nodes().size(), 36u);
    EXPECT_EQ(stroke_list.count, 0);
    EXPECT_EQ(stroke_list.last_node[0], 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"hera1.wav"});

    moved_down = 1;
    at(1, 2);
    brush_stroke_to(3.0f, SPATULA_SCRAPE);
    EXPECT_EQ(marked_nodes().size(), 36u);
    EXPECT_EQ(stroke_list.count, 1);  // the point is recorded all the same

    moved_down = 0;
    at(1, 3);
    brush_stroke_to(3.0f, SPATULA_SCRAPE);  // width 3: the 3 x 3 square around (1, 3)
    // Row 1 must keep its marks: it belongs to the square around the previous node (1, 2), which
    // this stroke does not scrape again. Nine nodes are cleared and 27 stay marked.
    std::set<std::pair<int, int>> cleared;
    for (int c = 0; c <= 2; ++c)
        for (int r = 2; r <= 4; ++r) cleared.insert({c, r});
    for (const auto& node : cleared) {
        EXPECT_FALSE(marked_nodes().count(node)) << node.first << "," << node.second;
        EXPECT_EQ(attribute(node.first, node.second), 4) << "the pen bits stay";
    }
    EXPECT_EQ(marked_nodes().size(), 36u - cleared.size());
    EXPECT_EQ(height_grid.attribute_colouring, ATTRIBUTE_COLOURING_SOME);
}

TEST_F(HandToolsTest, WelderRaisesTheCircleOfItsWidth) {
    flat_grid(11, 11);
    // A tag on the centre node shows that welding resets the line tag of a node it raises.
    height_grid.line_tags[5 * 11 + 5] = 42;
    at(5, 5);
    apply_hand_tool(HAND_TOOL_WELDER, 0.5f, 5.0f, COLOUR_POSITION_TABLE[3]);
    // The 5 x 5 square around the cursor without its four corners.
    const auto raised = nodes_not_at(10.0f);
    EXPECT_EQ(raised.size(), 21u);
    for (const auto& [c, r] : raised) {
        // Width 5 gives a radius of 2.5 and a squared limit of 6.25. Offset (2, 1) gives 5 and is
        // inside, a corner (2, 2) gives 8 and is outside, so 25 - 4 = 21 nodes rise. In whole
        // numbers the limit is 6.
        EXPECT_LE((c - 5) * (c - 5) + (r - 5) * (r - 5), 6) << c << "," << r;
        EXPECT_EQ(height(c, r), 10.5f);
        EXPECT_EQ(attribute(c, r), 6);
    }
    EXPECT_EQ(height_grid.line_tags[5 * 11 + 5], 0);
    EXPECT_GT(paint_all_enabled, 0);
    EXPECT_EQ(stroke_list.count, 1);
    EXPECT_EQ(stroke_list.points[0].z, 10.5f);
    EXPECT_EQ(height_grid.top_z, 10.5);

    // The same node again does nothing.
    apply_hand_tool(HAND_TOOL_WELDER, 0.5f, 5.0f, COLOUR_POSITION_TABLE[3]);
    EXPECT_EQ(nodes_not_at(10.0f).size(), 21u);
    EXPECT_EQ(height(5, 5), 10.5f);
    EXPECT_EQ(stroke_list.count, 1);
}

TEST_F(HandToolsTest, WeldedTopIsTheHighestRaisedNodeNotTheLastOne) {
    flat_grid(11, 11);
    height(7, 6) = 5.0f;  // the last node the 5 mm circle around (5, 5) handles
    at(5, 5);
    apply_hand_tool(HAND_TOOL_WELDER, 0.5f, 5.0f, 0);
    EXPECT_EQ(height(7, 6), 5.5f);
    // The maximum is found by a scan of the heights, independent of the stored top. Taking the
    // height of the last node handled would give 5.5 instead of 10.5.
    float highest = height_grid.heights[0];
    for (int i = 0; i < height_grid.cells; ++i) highest = std::max(highest, height_grid.heights[i]);
    EXPECT_EQ(highest, 10.5f);
    EXPECT_EQ(height_grid.top_z, 10.5);
}

TEST_F(HandToolsTest, WelderAtTheGridCornerWorksOnTheInsidePart) {
    flat_grid(6, 6);
    at(0, 0);
    apply_hand_tool(HAND_TOOL_WELDER, 1.0f, 5.0f, 0);
    // Nodes (c, r) with c, r >= 0 and c² + r² <= 6.25.
    const std::set<std::pair<int, int>> expected{{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                                 {1, 1}, {1, 2}, {2, 0}, {2, 1}};
    EXPECT_EQ(nodes_not_at(10.0f), expected);
}

TEST_F(HandToolsTest, GrinderWorksDownToTheLevelOfItsFirstNode) {
    flat_grid(8, 5);
    height(3, 2) = 9.5f;
    height(4, 2) = 10.5f;
    height(5, 2) = 8.8f;
    at(2, 2);
    apply_hand_tool(HAND_TOOL_GRINDER, -1.0f, 1.0f, COLOUR_POSITION_TABLE[1]);
    EXPECT_EQ(height(2, 2), 9.0f);
    // The first node sets the level, 10 - 1 = 9, and it holds for the following calls. Node (3, 2)
    // at 9.5 therefore stops at 9.0 and does not go down to 8.5.
    EXPECT_EQ(grinder_level, 9.0f);
    at(3, 2);
    apply_hand_tool(HAND_TOOL_GRINDER, -1.0f, 1.0f, COLOUR_POSITION_TABLE[1]);
    EXPECT_EQ(height(3, 2), 9.0f);
    EXPECT_EQ(attribute(3, 2), 2);
    EXPECT_EQ(stroke_list.count, 2);
    EXPECT_EQ(stroke_list.points[1].z, 9.0f);  // the level, not the node less the depth

    at(4, 2);  // more than one depth above the level: the step is skipped
    apply_hand_tool(HAND_TOOL_GRINDER, -1.0f, 1.0f, COLOUR_POSITION_TABLE[1]);
    // 10.5 lies 1.5 above the level while the depth is 1, so neither the height nor the stroke
    // list changes.
    EXPECT_EQ(height(4, 2), 10.5f);
    EXPECT_EQ(stroke_list.count, 2);
    at(5, 2);  // already below the level
    apply_hand_tool(HAND_TOOL_GRINDER, -1.0f, 1.0f, COLOUR_POSITION_TABLE[1]);
    EXPECT_EQ(height(5, 2), 8.8f);
    EXPECT_EQ(stroke_list.count, 2);
    EXPECT_EQ(attribute(5, 2), 0);
    // Four calls, two sounds: the skipped steps stay silent.
    EXPECT_EQ(sounds, (std::vector<std::string>{"grinder2.wav looped", "grinder2.wav looped"}));
}

TEST_F(HandToolsTest, GrinderFillsTheWayFromItsLastNode) {
    flat_grid(10, 3);
    at(1, 1);
    apply_hand_tool(HAND_TOOL_GRINDER, -1.0f, 1.0f, 0);
    at(6, 1);
    apply_hand_tool(HAND_TOOL_GRINDER, -1.0f, 1.0f, 0);
    // The nodes on the way stand at 10, exactly one depth above the level of 9, and are still
    // ground.
    std::set<std::pair<int, int>> expected;
    for (int c = 1; c <= 6; ++c) expected.insert({c, 1});
    EXPECT_EQ(nodes_not_at(10.0f), expected);
    EXPECT_EQ(height(4, 1), 9.0f);
}

TEST_F(HandToolsTest, SandPaperLowersTheSquareAtTheCursorOnly) {
    flat_grid(10, 10);
    at(2, 2);
    apply_hand_tool(HAND_TOOL_SAND_PAPER, -0.25f, 3.0f, 0);
    at(7, 7);  // no walk between the two: the sand-paper takes one step
    apply_hand_tool(HAND_TOOL_SAND_PAPER, -0.25f, 3.0f, 0);
    // Two separate 3 x 3 squares, columns and rows 1 to 3 and 6 to 8, make 18 nodes. Node (5, 5)
    // lies on the straight way between them and must stay at 10.
    EXPECT_EQ(nodes_not_at(10.0f).size(), 18u);
    EXPECT_EQ(height(1, 3), 9.75f);
    EXPECT_EQ(height(8, 6), 9.75f);
    EXPECT_EQ(height(5, 5), 10.0f);
    EXPECT_EQ(height_grid.top_z, 10.0);
    EXPECT_EQ(stroke_list.count, 2);
}

TEST_F(HandToolsTest, CursorOffTheGridLiftsThePenAndChangesNothing) {
    flat_grid(5, 5);
    at(2, 2);
    brush_stroke_to(1.0f, BRUSH_PAINT);
    ASSERT_EQ(stroke_list.pen_down[0], 1);
    at(-1, 0);
    brush_stroke_to(1.0f, BRUSH_PAINT);
    apply_hand_tool(HAND_TOOL_WELDER, 1.0f, 3.0f, 0);
    // Neither call adds a point, and the pen state is cleared so that a later stroke does not join
    // up with (2, 2).
    EXPECT_EQ(stroke_list.pen_down[0], 0);
    EXPECT_EQ(stroke_list.count, 1);
    EXPECT_TRUE(nodes_not_at(10.0f).empty());
    EXPECT_EQ(marked_nodes().size(), 1u);
}

TEST_F(HandToolsTest, FullListRestartsWithoutRecording) {
    flat_grid(5, 5);
    // The full list is set up directly. The sevens in its last slot would show a write there.
    stroke_list.count = STROKE_CAPACITY;
    stroke_list.points[STROKE_CAPACITY - 1] = StrokePoint{7.0f, 7.0f, 7.0f};
    at(2, 2);
    apply_hand_tool(HAND_TOOL_WELDER, 1.0f, 1.0f, 0);
    EXPECT_EQ(height(2, 2), 11.0f);  // the weld itself still happens
    EXPECT_EQ(stroke_list.count, 0);
    // With no last node left, the next stroke has nothing to walk from, and its point goes into
    // slot 0.
    EXPECT_EQ(stroke_list.last_node[0], -1);
    EXPECT_EQ(stroke_list.last_node[1], -1);
    EXPECT_EQ(stroke_list.points[STROKE_CAPACITY - 1].x, 7.0f);
    at(3, 3);
    apply_hand_tool(HAND_TOOL_WELDER, 1.0f, 1.0f, 0);
    EXPECT_EQ(stroke_list.count, 1);
    EXPECT_EQ(stroke_list.points[0].x, 3.0f);
}

TEST_F(HandToolsTest, NoWorkpieceOrZeroSizeDoesNothing) {
    flat_grid(5, 5);
    at(2, 2);
    apply_hand_tool(HAND_TOOL_WELDER, 0.0f, 3.0f, 0);
    brush_stroke_to(0.0f, BRUSH_PAINT);
    // The buffers remain in place with only the state changed, so a tool that ignored the state
    // would show up in the heights.
    height_grid.state = MODEL_STATE_NONE;
    apply_hand_tool(HAND_TOOL_WELDER, 1.0f, 3.0f, 0);
    EXPECT_TRUE(nodes_not_at(10.0f).empty());
    EXPECT_TRUE(marked_nodes().empty());
    EXPECT_EQ(stroke_list.count, 0);
}

}  // namespace
