// The paint message on a headless window: what the window and the memory picture show.
#include "view/paint_view.h"

#include <gtest/gtest.h>

#include "platform/shell/windows.h"
#include "view_test_support.h"

namespace {

using platform::rgb;
using view_test::ViewTest;

// Sends paints to a window and reads back pixels to tell whether the view was rendered anew,
// copied from the memory picture or left alone. The outcome depends on shared state: the redraw
// flags, the run state and batch mode. The tests therefore change the grid or a flag between
// paints and compare the colour at one model point. Resources have to exist before
// view_window_created() is called, and the view has to be fitted before a model point is
// projected.
class PaintViewTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        view_create_resources();
        platform::WindowCreate c;
        c.title = "main";
        c.width = 956;
        c.height = 661;
        window = platform::create_window(c);
        ASSERT_EQ(view_window_created(window), 1);
    }
    platform::Color window_pixel(int x, int y) const {
        return platform::surface_pixel(*platform::window_surface(window), x, y);
    }
    platform::Color window_pixel_at_model(double x, double y, double z) const {
        int sx = 0, sy = 0;
        project_to_screen_int(x, y, z, &sx, &sy);
        return window_pixel(sx, sy);
    }
    void paint() {
        platform::invalidate_rect(window, nullptr);
        paint_view(window);
    }
    platform::WindowId window = 0;
};

TEST_F(PaintViewTest, ViewRectangleFollowsTheClient) {
    const platform::Rect client = platform::get_client_rect(window);
    EXPECT_EQ(view_bitmap.view_right, client.right);
    EXPECT_EQ(view_bitmap.view_bottom, client.bottom);
    EXPECT_GE(view_bitmap.picture.width, platform::screen_width());
    view_window_resized(window, 2500, 1400);  // larger than the desktop
    EXPECT_GE(view_bitmap.picture.width, 2500);
    EXPECT_GE(view_bitmap.picture.height, 1400);
    // The view starts at x = 140, right of the status column, so its centre is (140 + 2500) / 2 +
    // 0.5 = 1320.5.
    EXPECT_EQ(view_state.screen_centre[0], (140 + 2500) / 2 + 0.5);
}

TEST_F(PaintViewTest, WithoutAWorkpieceTheViewIsCleared) {
    // Zero differs from the white background, so a pixel still at zero was not painted.
    platform::window_surface(window)->fill(0);
    paint();
    EXPECT_EQ(window_pixel(500, 300), rgb(255, 255, 255));
    EXPECT_EQ(window_pixel(20, 300), 0u) << "the status column is not the view's";
}

TEST_F(PaintViewTest, WorkpieceIsShownAndRepaintedDuringARun) {
    make_block(100.0, 100.0, 30.0, 1.0);
    view_fit_to_workpiece();
    paint();
    EXPECT_EQ(window_pixel_at_model(50.0, 50.0, 30.0), rgb(127, 127, 255));
    EXPECT_EQ(redraw_flags.stale, 0);

    // Painting the grid without a stale flag shows the old picture ...
    for (int k = 0; k < height_grid.cells; ++k) height_grid.attributes[k] = CELL_PAINT_MARK;
    // The cells and state change here but the stale flag stays 0, so the next paint has no reason
    // to render.
    height_grid.state = MODEL_STATE_CUT;
    paint();
    EXPECT_EQ(window_pixel_at_model(50.0, 50.0, 30.0), rgb(127, 127, 255));
    // ... while a run renders anew at every paint.
    run_state.run_mode = RUN_MODE_RESULT;
    paint();
    EXPECT_EQ(window_pixel_at_model(50.0, 50.0, 30.0), rgb(255, 127, 0));
    run_state.paused = 1;
    // Clearing the marks would change the colour if the paint rendered, so the unchanged orange
    // shows that a paused run copies the picture.
    for (int k = 0; k < height_grid.cells; ++k) height_grid.attributes[k] = 0;
    paint();
    EXPECT_EQ(window_pixel_at_model(50.0, 50.0, 30.0), rgb(255, 127, 0)) << "paused: copied";
}

TEST_F(PaintViewTest, HooksDrawPanesUnlessOnlyTheViewIsAsked) {
    // Static, so the lambdas below can count without a capture. Statics outlive the test body,
    // hence the explicit reset on the next line.
    static int panes = 0, overlays = 0;
    panes = overlays = 0;
    view_paint_hooks.draw_status_panels = [] { ++panes; };
    view_paint_hooks.draw_overlays = [] { ++overlays; };
    paint();
    redraw_flags.view_only = 1;
    paint();
    // Set again because each paint clears the flag. The three paints draw panes in the first and
    // third, where panes overrides view_only, and overlays every time: 2 and 3.
    redraw_flags.view_only = 1;
    redraw_flags.panes = 1;
    paint();
    EXPECT_EQ(panes, 2);
    EXPECT_EQ(overlays, 3);
    EXPECT_EQ(redraw_flags.view_only, 0);
}

TEST_F(PaintViewTest, BatchModeDrawsNothing) {
    make_block(100.0, 100.0, 30.0, 1.0);
    view_fit_to_workpiece();
    // Switched on only after the block is made and fitted, so there is a workpiece to show and the
    // mode alone keeps the window at zero.
    batch_mode = 1;
    platform::window_surface(window)->fill(0);
    paint();
    EXPECT_EQ(window_pixel(500, 300), 0u);
    batch_mode = 0;
}

}  // namespace
