// The kernel's display hook filled by the view: a real stamp re-projects the nodes it cuts
// and widens the changed rectangle, and the partial redraw then shows what a full render
// shows.
#include "view/node_reprojection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "view/partial_redraw.h"
#include "view_test_support.h"
#include "workpiece/check_modes.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

namespace {

using view_test::ViewTest;

// Runs real cuts through the stamping kernel and follows their effect on the projected node table,
// the dirty rectangle and the picture. The fixture sets up a view, a 100 x 100 x 30 mm block at
// pitch 0.5 and a flat cutter; plunge() then makes one cut with them. The comparison test must
// render the uncut block first, with the hook installed before the cut, so that the partial redraw
// has an old picture to update and a rectangle to work in. The other tests cover the same path
// with no hook installed and the choice made in batch mode.
class NodeReprojectionTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        reset_cut_worker_pool();
        reset_check_modes();
        reset_engagement_stats();
        reset_stamp_result();
        reset_required_values();
        reset_stamp_context();
        reset_tool_stamp();
        stamp_context.move_type = STAMP_MOVE_LINEAR;
        stamp_context.move_feed = 1000.0;
        make_view(940, 615);
        make_block(100.0, 100.0, 30.0, 0.5);
        backup_model();
        flat_d10(2);
    }
    void TearDown() override {
        reset_cut_worker_pool();
        ViewTest::TearDown();
    }

    // A flat end mill of diameter 10 with pen `pen`, cutting length 20, no holder.
    static void flat_d10(int pen) {
        CurrentTool& t = current_tool;
        CutterGeometry& g = cutter_geometry;
        t.shape.defined = 1;
        t.shape.type = TOOL_TYPE_FLAT;
        t.shape.diameter = 10.0f;
        t.shape.length = 20.0f;
        t.pen = pen;
        // The colour byte is derived from the pen, so the two have to be set together.
        t.pen_colour = cell_pen_byte(pen);
        const double rt = 5.0;
        // A flat end has no corner arc, so the tangent and corner centre radii equal the cutting
        // radius, 10 / 2 = 5. Shank, neck and holder get the same 5, so no part is wider than the
        // cutter.
        g.lower_tangent_radius = g.corner_centre_radius = rt;
        g.upper_tangent_radius = g.cutting_radius = g.cutting_radius_with_clearance = rt;
        g.shank_radius = g.neck_radius = g.holder_radius = g.holder_section_radius[0] = rt;
        g.check_radius_cutting = g.check_radius_neck = g.check_radius_shank = rt;
        // The squares are stored separately from the radii and must be kept in step with them,
        // here 25.
        g.lower_tangent_radius_sq = g.upper_tangent_radius_sq = g.cutting_radius_sq = rt * rt;
        g.shank_radius_sq = g.neck_radius_sq = g.holder_radius_sq = rt * rt;
        g.check_radius_cutting_sq = g.check_radius_neck_sq = g.check_radius_shank_sq = rt * rt;
        g.holder_section_radius_sq[0] = rt * rt;
    }

    static void plunge(double x, double y, double z) {
        HeightGrid& g = height_grid;
        StampContext& c = stamp_context;
        c.run_mode = 1;
        // X and Y are made relative to the grid origin while Z is passed as it is. Previous and
        // current positions are equal, so the stamp has no sideways travel.
        c.program_position[0] = c.previous_point[0] = x - g.x0;
        c.program_position[1] = c.previous_point[1] = y - g.y0;
        c.program_position[2] = c.previous_point[2] = z;
        cut_at_position(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1, g.pitch,
                        g.cell_area, 1, 1, 0.0, 0.0, 0.0);
    }
};

TEST_F(NodeReprojectionTest, StampThenPartialRedrawMatchesAFullRender) {
    fit_at(315.0f, 45.0f);
    install_view_display_hooks();
    height_grid.state = MODEL_STATE_CUT;
    render_view_picture(0);
    const std::vector<std::uint32_t> before = view_bitmap.picture.pixels;

    // Z 26 in a block 30 high cuts 4 mm deep, well inside the cutting length of 20.
    plunge(50.0, 50.0, 26.0);
    ASSERT_FALSE(dirty_rect_empty(dirty_rect)) << "the hook widened the changed rectangle";
    int sx = 0, sy = 0;
    // The middle of the pocket floor is a point that surely changed, so its pixel must lie within
    // the rectangle.
    project_to_screen_int(50.0, 50.0, 26.0, &sx, &sy);
    EXPECT_GE(sx, dirty_rect.min_x);
    EXPECT_LE(sx, dirty_rect.max_x);
    EXPECT_GE(sy, dirty_rect.min_y);
    EXPECT_LE(sy, dirty_rect.max_y);

    redraw_changed_region(view_bitmap.memory, 0);
    const std::vector<std::uint32_t> partial = view_bitmap.picture.pixels;
    EXPECT_NE(partial, before);
    EXPECT_EQ(pixel_at_model(50.0, 50.0, 26.0), shade_brushes.brushes[150 + 25]) << "pen 2";

    render_view_picture(1);
    // One projected grid cell in pixels, plus 2 for rounding. The comparison stays this far inside
    // the rectangle, leaving out the border where cells are only partly covered by the partial
    // redraw.
    const int cell = static_cast<int>(projected_grid.step * height_grid.pitch * view_state.scale) + 2;
    const DirtyRect& d = dirty_rect;
    const int stride = view_bitmap.picture.stride;
    int differing = 0;
    for (int y = d.min_y + cell; y <= d.max_y - cell; ++y)
        for (int x = d.min_x + cell; x <= d.max_x - cell; ++x) {
            // Rows are stride pixels apart, so the index uses stride and not the view width.
            const std::size_t k = static_cast<std::size_t>(y) * stride + x;
            differing += partial[k] != view_bitmap.picture.pixels[k];
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(NodeReprojectionTest, WithoutTheHooksNothingIsProjected) {
    fit_at(315.0f, 45.0f);
    // The table holds two 16-bit values for each node, hence 2 * cells. It is copied after the
    // fit, so only the plunge could change it.
    const std::vector<std::int16_t> table(height_grid.projected_nodes,
                                          height_grid.projected_nodes + 2 * height_grid.cells);
    plunge(50.0, 50.0, 26.0);
    EXPECT_TRUE(dirty_rect_empty(dirty_rect));
    EXPECT_TRUE(std::equal(table.begin(), table.end(), height_grid.projected_nodes));
}

TEST_F(NodeReprojectionTest, BatchModeInstallsNoHooks) {
    batch_mode = 1;
    install_view_display_hooks();
    EXPECT_EQ(display_hooks.update_node_projection, nullptr);
    batch_mode = 0;
    // Installing again with batch mode off shows that the null pointer above came from the mode.
    install_view_display_hooks();
    EXPECT_NE(display_hooks.update_node_projection, nullptr);
}

}  // namespace
