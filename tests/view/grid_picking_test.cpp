// Picking the grid node under a client point.
#include "view/grid_picking.h"

#include <gtest/gtest.h>

#include "platform/shell/windows.h"
#include "view_test_support.h"

namespace {

using view_test::ViewTest;

// Plan view of a 10 x 10 mm block at pitch 1, 20 px per mm, centred on (5, 5): node (i, j)
// sits at px (440 + 20 i + 0.5, 415 - 20 j + 0.5), truncated.
class GridPickingTest : public ViewTest {
  protected:
    // The order matters: scale and centre are set by hand after setup_view(), and the nodes are
    // projected last because hit_test_grid works on projected positions. A test that moves the
    // centre must project again.
    void SetUp() override {
        ViewTest::SetUp();
        make_view(940, 615);
        make_block(10.0, 10.0, 5.0, 1.0);
        view_state.azimuth = 0.0f;
        view_state.tilt = 0.0f;
        setup_view();
        view_state.scale = 20.0;
        set_display_step(0);
        view_fit.centre = Vec3{5.0, 5.0, 0.0};
        project_grid_nodes();
    }
    static std::pair<int, int> hit(int x, int y) {
        // Starts from 7, which is neither the no-node answer (-1, 0) nor a node expected here, so
        // outputs left unwritten make the test fail.
        int i = 7, j = 7;
        hit_test_grid(x, y, &i, &j);
        return {i, j};
    }
};

TEST_F(GridPickingTest, NearestCornerOfTheFrontmostCell) {
    // Node (3, 4) is at px (440 + 60, 415 - 80) = (500, 335), hit exactly. Point (511, 344) is 9
    // px across from column 4 but 11 from column 3, hence (4, 4).
    EXPECT_EQ(hit(500, 335), std::make_pair(3, 4));
    EXPECT_EQ(hit(504, 338), std::make_pair(3, 4));
    EXPECT_EQ(hit(511, 344), std::make_pair(4, 4));
    EXPECT_EQ(hit(509, 346), std::make_pair(3, 3));
    // Midway between (3,4) and (4,4) on their shared edge: the tie goes to (i0, j1).
    EXPECT_EQ(hit(510, 335), std::make_pair(3, 4));
}

TEST_F(GridPickingTest, OutsideTheGridOrTheViewIsNoNode) {
    // Inside the view, but left of column 0 at px 440.
    EXPECT_EQ(hit(300, 300), std::make_pair(-1, 0));
    EXPECT_EQ(hit(140, 300), std::make_pair(-1, 0)) << "the view's edges are outside";
    EXPECT_EQ(hit(700, 15), std::make_pair(-1, 0));
}

TEST_F(GridPickingTest, CellReachingPastTheRightEdgeCannotBePicked) {
    view_fit.centre = Vec3{-10.1, 5.0, 0.0};  // cell column 9 spans px 922..942
    project_grid_nodes();
    // This point is in cell column 8, px 902..922, which lies wholly inside the view; its nearest
    // node is in column 9.
    EXPECT_EQ(hit(915, 335), std::make_pair(9, 4));
    // The point itself is inside the view, but its cell ends at 942, past the right edge at 940.
    EXPECT_EQ(hit(930, 335), std::make_pair(-1, 0));
    view_fit.centre = Vec3{-10.0, 5.0, 0.0};  // now 920..940: ending on the edge is allowed
    project_grid_nodes();
    EXPECT_EQ(hit(930, 335), std::make_pair(9, 4));
}

TEST_F(GridPickingTest, PickReadsTheCursorUnlessSuppressed) {
    platform::WindowCreate c;
    c.title = "view";
    c.width = 956;
    c.height = 661;
    const platform::WindowId w = platform::create_window(c);
    const platform::Point origin = platform::client_to_screen(w, platform::Point{0, 0});
    // The cursor is kept in screen coordinates, so the client origin is added to reach client
    // point (500, 335).
    platform::window_state.cursor = platform::Point{origin.x + 500, origin.y + 335};
    int i = 0, j = 0;
    pick_model_point(w, &i, &j);
    EXPECT_EQ(std::make_pair(i, j), std::make_pair(3, 4));
    EXPECT_EQ(view_state.cursor, (platform::PixelPoint{500, 335}));
    EXPECT_EQ(view_state.picked_node[0], 3);
    // One pixel is 0.05 mm at 20 px per mm, which sets the tolerance.
    EXPECT_NEAR(view_state.picked_point[0], 3.0, 0.05);
    EXPECT_NEAR(view_state.picked_point[1], 4.0, 0.05);

    // The flag works once: the pick clears it and reports no node. The new cursor place, client
    // (600, 300), is over the grid, so (-1, 0) can come only from the suppression.
    view_state.suppress_next_pick = 1;
    platform::window_state.cursor = platform::Point{origin.x + 600, origin.y + 300};
    pick_model_point(w, &i, &j);
    EXPECT_EQ(std::make_pair(i, j), std::make_pair(-1, 0));
    EXPECT_EQ(view_state.suppress_next_pick, 0);
    EXPECT_EQ(view_state.picked_node[0], -1);
    EXPECT_EQ(view_state.cursor, (platform::PixelPoint{500, 335})) << "the cursor was not read";
}

}  // namespace
