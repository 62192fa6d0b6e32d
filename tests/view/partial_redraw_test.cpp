// Partial redraws after grid changes: the repainted picture against a fresh full render,
// the widening of the changed rectangle, and where the result is copied.
#include "view/partial_redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/shell/windows.h"
#include "view/node_reprojection.h"
#include "view/pane_dc.h"
#include "view/tool_screen_box.h"
#include "view_test_support.h"

namespace {

using view_test::ViewTest;

// Checks partial redraws of the view. The first test cuts a surface, repaints the changed part and
// compares the picture, pixel by pixel, with a full render. The tests after it set dirty_rect by
// hand and read the recorded clip and copy commands, or the box that takes a deferred copy; the
// last calls the node re-projection directly. Cuts go through the display hook, which widens the
// shared dirty_rect that redraw_changed_region then reads, so the rectangle has to be reset before
// the stamps and not between them and the redraw.
class PartialRedrawTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        make_view(940, 615);
        // stamp() goes through the display_hooks table, so the view's functions have to be in it
        // before a test cuts anything.
        install_view_display_hooks();
    }
    void TearDown() override {
        // The recorders point at vectors local to a test body, which are gone by now. Clearing the
        // pointers keeps later drawing from writing to them.
        view_bitmap.memory.record = nullptr;
        pane_dc.canvas.record = nullptr;
        ViewTest::TearDown();
    }

    // Lowers the nodes within `radius` of (cx, cy) to `depth` below their height, paints them
    // in `pen` and re-projects them through the kernel's hook, as a stamp does.
    static void stamp(double cx, double cy, double radius, float depth, int pen) {
        HeightGrid& g = height_grid;
        for (int j = 0; j < g.ny; ++j)
            for (int i = 0; i < g.nx; ++i) {
                const double dx = i * g.pitch - cx, dy = j * g.pitch - cy;
                // Beyond the radius the factor below would turn negative and raise the surface
                // instead of cutting it.
                if (dx * dx + dy * dy > radius * radius) continue;
                const int k = j * g.nx + i;
                // The cut is a cone, full depth at the centre and none at the rim: with depth 4
                // and radius 6, a node 3 mm from the centre drops by 4 * (1 - 3/6) = 2.
                g.heights[k] -=
                    depth * static_cast<float>(1.0 - std::sqrt(dx * dx + dy * dy) / radius);
                g.attributes[k] = cell_pen_byte(pen);
                display_hooks.update_node_projection(i, j, k, g.heights[k], &dirty_rect);
            }
        g.state = MODEL_STATE_CUT;
    }

    static platform::WindowId make_window() {
        platform::WindowCreate c;
        c.title = "view";
        c.x = 0;
        c.y = 0;
        c.width = 956;
        c.height = 661;
        const platform::WindowId w = platform::create_window(c);
        view_bitmap.window = w;
        return w;
    }

    // Matches the start of a line, so a caller can pass a bare command such as "clip " and leave
    // the coordinates open.
    static bool has_line(const std::vector<std::string>& lines, const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

TEST_F(PartialRedrawTest, RepaintedAreaEqualsAFullRender) {
    const float views[][2] = {{315.0f, 45.0f}, {30.0f, 45.0f}, {135.0f, 70.0f},
                              {200.0f, 45.0f}, {250.0f, 0.0f}, {90.0f, 30.0f}};
    for (const auto& view : views) {
        const float azimuth = view[0], tilt = view[1];
        SCOPED_TRACE(testing::Message() << azimuth << " " << tilt);
        make_block(60.0, 40.0, 20.0, 0.5);
        shape_surface([](double x, double y) {
            return static_cast<float>(20.0 - 2.0 * std::sin(x * 0.2) * std::cos(y * 0.15));
        });
        view_state.perspective = 1;
        fit_at(azimuth, tilt);
        render_view_picture(0);
        // A copy, since the partial redraw paints into the same pixel buffer.
        const std::vector<std::uint32_t> before = view_bitmap.picture.pixels;

        reset_dirty_rect(dirty_rect);
        stamp(30.0, 20.0, 6.0, 4.0f, 2);
        stamp(0.0, 10.0, 4.0, 2.0f, 3);  // reaches the x = 0 wall
        stamp(45.0, 0.0, 4.0, 2.0f, 1);  // reaches the y = 0 wall
        ASSERT_FALSE(dirty_rect_empty(dirty_rect));
        redraw_changed_region(view_bitmap.memory, 0);
        // Copied before the full render overwrites the buffer. The full picture can stay a
        // reference, as nothing paints after it in this pass.
        const std::vector<std::uint32_t> partial = view_bitmap.picture.pixels;
        EXPECT_NE(partial, before);

        render_view_picture(1);
        const std::vector<std::uint32_t>& full = view_bitmap.picture.pixels;
        // Pixels a displayed cell or more away from the changed rectangle's border agree.
        const int cell =
            static_cast<int>(projected_grid.step * height_grid.pitch * view_state.scale) + 2;
        const DirtyRect& d = dirty_rect;
        const int stride = view_bitmap.picture.stride;
        int compared_inside = 0, differing = 0;
        for (int y = 0; y < 615; ++y)
            for (int x = 0; x < 940; ++x) {
                const bool near_x = std::abs(x - d.min_x) <= cell || std::abs(x - d.max_x) <= cell;
                const bool near_y = std::abs(y - d.min_y) <= cell || std::abs(y - d.max_y) <= cell;
                const bool in_x = x > d.min_x - cell && x < d.max_x + cell;
                const bool in_y = y > d.min_y - cell && y < d.max_y + cell;
                // Skips a frame along the rectangle's border. near_x alone would drop whole
                // columns of the picture, so it counts just where y is within the rectangle's
                // reach, and the same holds for near_y.
                if ((near_x && in_y) || (near_y && in_x)) continue;
                const std::size_t k = static_cast<std::size_t>(y) * stride + x;
                if (in_x && in_y) ++compared_inside;
                // The counter moves on at each mismatch, but the message is written for the first
                // five, which keeps a broad failure readable.
                if (partial[k] != full[k] && differing++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " rect " << d.min_x << ","
                                  << d.min_y << "-" << d.max_x << "," << d.max_y << " cell "
                                  << cell;
            }
        // Guards against a rectangle so small that the skipped frame swallows it and the
        // comparison says nothing about the repainted part.
        EXPECT_GT(compared_inside, 1000);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(PartialRedrawTest, SinglePixelRectangleIsWidenedByOneForPaintingAndNoneForCopying) {
    make_block(100.0, 100.0, 30.0, 1.0);
    height_grid.state = MODEL_STATE_CUT;
    fit_at(315.0f, 45.0f);
    // This replaces the scale found by the fit, so the display step and the projected nodes have
    // to be derived again.
    view_state.scale = 0.4;
    set_display_step(1);
    project_grid_nodes();
    const platform::WindowId w = make_window();
    ASSERT_EQ(begin_pane_drawing(w), 1);
    std::vector<std::string> memory_lines, window_lines;
    view_bitmap.memory.record = &memory_lines;
    pane_dc.canvas.record = &window_lines;
    // The fields run max_x, max_y, min_x, min_y. Painting takes one pixel more on each side and
    // the clip's right and bottom are exclusive, so x goes from 540 - 1 = 539 to 540 + 1 + 1 =
    // 542. The copy margin is trunc(0.4 + 0.5) = 0, which leaves 1 x 1 pixel.
    dirty_rect = DirtyRect{540, 320, 540, 320};
    redraw_changed_region(view_bitmap.memory, 0);
    end_pane_drawing(w);
    EXPECT_TRUE(has_line(memory_lines, "clip 539 319 542 322"));
    EXPECT_TRUE(has_line(window_lines, "copy 540 320 1 1 from 540 320"));
}

TEST_F(PartialRedrawTest, RedrawIntoTheWindowContextCopiesNothing) {
    make_block(100.0, 100.0, 30.0, 1.0);
    height_grid.state = MODEL_STATE_CUT;
    fit_at(315.0f, 45.0f);
    const platform::WindowId w = make_window();
    ASSERT_EQ(begin_pane_drawing(w), 1);
    std::vector<std::string> window_lines;
    pane_dc.canvas.record = &window_lines;
    dirty_rect = DirtyRect{560, 330, 520, 300};
    // The target is the window's own canvas, so the picture is already where a copy would put it.
    redraw_changed_region(pane_dc.canvas, 0);
    end_pane_drawing(w);
    EXPECT_TRUE(has_line(window_lines, "clip "));
    EXPECT_FALSE(has_line(window_lines, "copy "));
}

TEST_F(PartialRedrawTest, DeferredCopyGoesIntoTheToolBox) {
    make_block(100.0, 100.0, 30.0, 1.0);
    height_grid.state = MODEL_STATE_CUT;
    fit_at(315.0f, 45.0f);
    view_state.scale = 2.6;  // copy margin trunc(2.6 + 0.5) = 3
    set_display_step(1);
    project_grid_nodes();
    dirty_rect = DirtyRect{560, 330, 520, 300};
    // Maxima first here too. The changed rectangle widened by 3 is 517..563 by 297..333; joined
    // with this box of 590..600 by 310..320 it gives 517..600 by 297..333.
    tool_screen_box = ToolScreenBox{600, 320, 590, 310};
    redraw_changed_region(view_bitmap.memory, 1);
    EXPECT_EQ(tool_screen_box.min_x, 517);
    EXPECT_EQ(tool_screen_box.min_y, 297);
    EXPECT_EQ(tool_screen_box.max_x, 600);
    EXPECT_EQ(tool_screen_box.max_y, 333);
}

TEST_F(PartialRedrawTest, NothingForAnEmptyRectangleOrOneLeftOfTheView) {
    make_block(100.0, 100.0, 30.0, 1.0);
    height_grid.state = MODEL_STATE_CUT;
    fit_at(315.0f, 45.0f);
    const platform::WindowId w = make_window();
    std::vector<std::string> memory_lines, window_lines;
    ASSERT_EQ(begin_pane_drawing(w), 1);
    view_bitmap.memory.record = &memory_lines;
    pane_dc.canvas.record = &window_lines;
    reset_dirty_rect(dirty_rect);
    redraw_changed_region(view_bitmap.memory, 0);
    // Checked before the second redraw, so it speaks for the empty rectangle alone.
    EXPECT_TRUE(memory_lines.empty());
    // x runs from 100 to 120, short of the view's left edge at 140.
    dirty_rect = DirtyRect{120, 300, 100, 200};  // inside the status column
    redraw_changed_region(view_bitmap.memory, 0);
    end_pane_drawing(w);
    EXPECT_FALSE(has_line(window_lines, "copy "));
}

TEST_F(PartialRedrawTest, ReprojectionWidensByTheOldPointOfDisplayedNodesOnly) {
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    // With a step of 3, node (3, 3) lies on the displayed lattice and (4, 3) does not.
    projected_grid.step = 3;
    DirtyRect r;
    const int k = 3 * height_grid.nx + 3;
    // Read before the update, which overwrites the node's entry in both tables.
    const int old_x = node_x_table()[k], old_y = node_y_table()[k];
    // Dropping the node from 30 to 0 moves it down the screen, where y grows, so the new point
    // gives max_y and the old one min_y.
    update_node_projection(3, 3, k, 0.0f, &r);
    EXPECT_EQ(r.max_y, node_y_table()[k]);
    EXPECT_EQ(r.min_y, old_y);
    EXPECT_EQ(r.min_x, std::min<int>(old_x, node_x_table()[k]));
    DirtyRect s;
    update_node_projection(4, 3, k + 1, 0.0f, &s);  // not on the displayed lattice
    // The old point was left out, so the rectangle holds the new point alone and minimum equals
    // maximum.
    EXPECT_EQ(s.min_y, s.max_y);
    EXPECT_EQ(s.min_y, node_y_table()[k + 1]);
}

}  // namespace
