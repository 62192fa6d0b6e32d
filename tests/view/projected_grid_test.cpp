// The displayed grid: display step and counts, drawing order, the visible window and range,
// the front walls and the zoom fit.
#include "view/projected_grid.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace {

using view_test::ViewTest;

// Drives the displayed grid through its global state: a test makes a block, sets a scale or an
// angle, runs the step, the view set-up or the projection, and reads projected_grid. The display
// step decides which nodes are shown, and the last column and row are kept even where the step
// does not divide the grid. The azimuth fixes the order in which columns and rows are drawn, and
// the projection records the window of nodes that fall inside the view. These values build on one
// another, so a change made by hand needs the matching function run again.
class ProjectedGridTest : public ViewTest {};

TEST_F(ProjectedGridTest, StepThreeOnA101By51Grid) {
    make_block(100.0, 50.0, 10.0, 1.0);
    view_state.scale = 1.0;
    set_display_step(1);
    const ProjectedGrid& p = projected_grid;
    EXPECT_EQ(p.step, 3);
    // The 100 intervals along x make 33 cells of 3 and one of 1, so 34 cells between 35 displayed
    // columns. The 50 along y make 16 cells of 3 and one of 2, so 18 displayed rows.
    EXPECT_EQ(p.columns, 35);
    EXPECT_EQ(p.last_column_width, 1);
    EXPECT_EQ(p.rows, 18);
    EXPECT_EQ(p.last_row_width, 2);
    // columns - 2 is the index of the last cell, as cell n lies between displayed columns n and n
    // + 1.
    EXPECT_EQ(p.columns_2, 33);
    EXPECT_EQ(p.rows_p2, 20);
    EXPECT_EQ(displayed_column_node(33), 99);
    EXPECT_EQ(displayed_column_node(34), 100);
    EXPECT_EQ(cell_column_width(33), 1);
    EXPECT_EQ(cell_row_height(16), 2);
}

TEST_F(ProjectedGridTest, StepRulesOfOptimizeDrawing) {
    make_block(100.0, 50.0, 10.0, 1.0);
    const struct {
        int mode;
        double scale;
        float dots;
        int step;
    } cases[] = {
        {2, 1.0, 3.0f, 3},   {2, 0.01, 3.0f, 50},  // capped at ny - 1
        {1, 0.1, 3.0f, 9},   {1, 1.0, 3.0f, 1},    // NO_OLD: one pixel per cell
        {0, 0.01, 3.0f, 1},                        // NO: always 1
        {2, 100.0, 3.0f, 1},                       // raised to at least 1
    };
    // Mode 2 divides the wanted dots by the pixels per node: 3 / 1.0 = 3, 3 / 0.01 = 300 cut to
    // 50, and 3 / 100 raised to 1.
    for (const auto& c : cases) {
        define_settings.optimize_drawing = c.mode;
        define_settings.optimize_dots = c.dots;
        view_state.scale = c.scale;
        set_display_step(1);
        EXPECT_EQ(projected_grid.step, c.step) << c.mode << " " << c.scale;
    }
    view_state.scale = 0.01;
    define_settings.optimize_drawing = 2;
    // The argument 0 gives full resolution, although mode 2 at this scale would choose 50.
    set_display_step(0);
    EXPECT_EQ(projected_grid.step, 1);
    EXPECT_EQ(projected_grid.columns, 101);
    EXPECT_EQ(projected_grid.rows, 51);
}

TEST_F(ProjectedGridTest, DrawingOrderRunsFarToNear) {
    make_block(20.0, 10.0, 10.0, 1.0);
    set_display_step(0);
    const struct {
        float azimuth;
        int column_first, row_first;
    } cases[] = {{315.0f, 0, 10}, {45.0f, 20, 10}, {135.0f, 20, 0}, {225.0f, 0, 0},
                 {90.0f, 20, 0},  {270.0f, 0, 0},  {0.0f, 20, 10},  {180.0f, 20, 0}};
    for (const auto& c : cases) {
        view_state.azimuth = c.azimuth;
        setup_view();
        const ProjectedGrid& p = projected_grid;
        EXPECT_EQ(p.column_order.first_node, c.column_first) << c.azimuth;
        // The block has 21 x 11 nodes shown at step 1, so the order ends at 20 minus its first
        // column, and for rows at 10 minus the first row.
        EXPECT_EQ(p.column_order.last_node, 20 - c.column_first) << c.azimuth;
        EXPECT_EQ(p.column_order.direction, c.column_first == 0 ? 1 : -1) << c.azimuth;
        EXPECT_EQ(p.row_order.first_node, c.row_first) << c.azimuth;
        EXPECT_EQ(p.row_order.last_node, 10 - c.row_first) << c.azimuth;
    }
}

TEST_F(ProjectedGridTest, SectorsFollowTheAzimuthOnceAWorkpieceExists) {
    make_block(20.0, 10.0, 10.0, 1.0);
    const float azimuths[] = {0, 45, 90, 135, 180, 225, 270, 315};
    // A quarter turn takes three numbers: 0, 90, 180 and 270 degrees get 0, 3, 6 and 9, the
    // diagonals between them 2, 5, 8 and 11.
    const int sectors[] = {0, 2, 3, 5, 6, 8, 9, 11};
    for (int k = 0; k < 8; ++k) {
        view_state.azimuth = azimuths[k];
        setup_view();
        EXPECT_EQ(view_state.sector, sectors[k]) << azimuths[k];
    }
}

TEST_F(ProjectedGridTest, FitFillsNinetyPercentOfTheView) {
    make_view(940, 615);
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(0.0f, 0.0f);
    // Plan view: the box is 100 x 100 px at scale 1; the view is 800 x 600.
    EXPECT_DOUBLE_EQ(view_state.scale, 600 * 0.9 / 100);
    EXPECT_EQ(projected_grid.step, 1);
}

TEST_F(ProjectedGridTest, FitOfAOnePixelWorkpieceUsesAnExtentOfOne) {
    make_view(940, 615);
    make_block(0.001, 0.001, 0.0, 0.001);
    fit_at(0.0f, 0.0f);
    // The extent is raised to 1 before the division, which gives 540; the real 0.001 would give
    // 540000.
    EXPECT_DOUBLE_EQ(view_state.scale, 600 * 0.9);
}

TEST_F(ProjectedGridTest, NodeOnTheLeftEdgeIsNotVisible) {
    make_view(940, 615);
    make_block(100.0, 100.0, 30.0, 10.0);
    view_state.azimuth = 0.0f;
    view_state.tilt = 0.0f;
    setup_view();
    view_state.scale = 1.0;
    set_display_step(0);
    // The view spans x 140 to 940 with its middle at 540, so node 0 falls on 540 - 400.25 = 139.75
    // and rounds to 140. The edge pixel counts as outside, and node 1, 10 px further on, is the
    // first inside.
    view_fit.centre = Vec3{400.25, 50.0, 0.0};  // node x = 0 lands on px 140
    project_grid_nodes();
    EXPECT_EQ(node_x_table()[0], 140);
    EXPECT_EQ(projected_grid.min_i, 1);
    EXPECT_EQ(projected_grid.max_i, 10);
    EXPECT_EQ(projected_grid.min_j, 0);
    EXPECT_EQ(projected_grid.max_j, 10);
}

TEST_F(ProjectedGridTest, NoVisibleNodeGivesAnEmptyWindow) {
    make_view(940, 615);
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    view_fit.centre = Vec3{100000.0, 0.0, 0.0};
    project_grid_nodes();
    const ProjectedGrid& p = projected_grid;
    // With no node in view the window falls back to 0..0, which still names an existing node.
    EXPECT_EQ(p.min_i, 0);
    EXPECT_EQ(p.max_i, 0);
    EXPECT_EQ(p.min_j, 0);
    EXPECT_EQ(p.max_j, 0);
}

TEST_F(ProjectedGridTest, VisibleRangeKeepsOneCellBeyondTheFirstVisibleNode) {
    make_view(940, 615);
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    ProjectedGrid& p = projected_grid;
    // The first visible displayed column is 10, so drawing starts with cell 9, which ends there,
    // and runs to cell 20, which begins at the last visible column.
    p.min_i = 10 * p.step;
    p.max_i = 20 * p.step;
    p.min_j = 0;
    p.max_j = height_grid.ny - 1;
    compute_visible_grid_range();
    // Azimuth 315 draws columns upward and rows downward.
    EXPECT_EQ(p.first_column_cell, 9);
    EXPECT_EQ(p.last_column_cell, 20);
    // The rows are visible up to both ends of the grid, so there is no cell beyond and the range
    // stops at the end cells.
    EXPECT_EQ(p.first_row_cell, p.rows_2);
    EXPECT_EQ(p.last_row_cell, 0);
}

TEST_F(ProjectedGridTest, ZoomInReprojectsOnlyThePreviousWindow) {
    make_view(940, 615);
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    height_grid.state = MODEL_STATE_CUT;
    ProjectedGrid& p = projected_grid;
    p.min_i = 30;
    p.max_i = 60;
    p.min_j = 30;
    p.max_j = 60;
    // The flag holds for one projection, which looks at nodes 30..60 and then clears it. The
    // second call below covers the whole grid again.
    p.zoomed_in = 1;
    project_grid_nodes();
    EXPECT_EQ(p.zoomed_in, 0);
    EXPECT_GE(p.min_i, 30);
    EXPECT_LE(p.max_i, 60);
    EXPECT_GE(p.min_j, 30);
    EXPECT_LE(p.max_j, 60);
    project_grid_nodes();
    EXPECT_EQ(p.min_i, 0);
    EXPECT_EQ(p.max_i, 100);
}

TEST_F(ProjectedGridTest, FrontWallsEndAtTheBottomCorners) {
    make_view(940, 615);
    make_block(100.0, 50.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    const ProjectedGrid& p = projected_grid;
    // One point for each displayed column along the top edge, then two bottom corners that close
    // the outline.
    ASSERT_EQ(p.front_row_wall.size(), static_cast<std::size_t>(p.columns + 2));
    ASSERT_EQ(p.front_column_wall.size(), static_cast<std::size_t>(p.rows + 2));
    // Azimuth 315: the front row is y = 0, the front column x = max.
    const platform::PixelPoint* bc = p.bottom_corners;  // (0,0) (0,ny-1) (nx-1,0) (nx-1,ny-1)
    // The top edge runs from x = 0 to the last column, so the bottom is walked back from nx-1 to
    // 0. The other order would make the outline cross itself.
    EXPECT_EQ(p.front_row_wall[p.columns], bc[2]);
    EXPECT_EQ(p.front_row_wall[p.columns + 1], bc[0]);
    EXPECT_EQ(p.front_column_wall[p.rows], bc[3]);
    EXPECT_EQ(p.front_column_wall[p.rows + 1], bc[2]);
    EXPECT_EQ(p.front_row_wall[0].x, node_x_table()[0]);
    EXPECT_EQ(p.front_row_wall[0].y, node_y_table()[0]);
}

TEST_F(ProjectedGridTest, DisplayStepRequestOfTheGridIsApplied) {
    make_block(100.0, 50.0, 10.0, 1.0);
    view_state.scale = 1.0;
    // Starts from step 1, so the 3 below has to come from the pending request.
    set_display_step(0);
    view_fit.display_step_stale = 1;
    apply_display_step_request();
    EXPECT_EQ(view_fit.display_step_stale, 0);
    EXPECT_EQ(projected_grid.step, 3);
}

}  // namespace
