// The NC display hooks as the view serves them: when they are installed, which pen an NC
// pen id selects, and a NURBS curve drawn through them onto the pane context of a
// headless window, with the area it covers marked for showing.
#include "view/nc_drawing_hooks.h"

#include <gtest/gtest.h>

#include "nc/coordinate_transform.h"
#include "nc/nc_display_hooks.h"
#include "nc/nurbs_curve.h"
#include "nc/nurbs_drawing.h"
#include "nc/run_shell_hooks.h"
#include "platform/shell/windows.h"
#include "view/pane_dc.h"
#include "view_test_support.h"
#include "workpiece/grid_config.h"

namespace {

using view_test::ViewTest;

// Checks the NC display hooks from the inside out: whether installing them fills or clears the
// function pointers, whether a pen id resolves to the matching pen object, and whether curve
// drawing reaches window pixels. The fixture starts each test with cleared hooks and fresh pens,
// because both live in globals that the tests change. The drawing test needs a fixed order: create
// the window, make and fit the block, install the hooks, fill the curve, then open a pane context.
// Without that last step the same draw call must leave the window untouched.
class NcDrawingHooksTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        reset_nc_display_hooks();
        reset_coordinate_transform();
        create_gdi_resources();
    }
    void TearDown() override {
        reset_nc_display_hooks();
        // Only a test that builds a curve has allocated these buffers, so the flag is checked
        // before they are freed.
        if (nurbs_curve.allocated) free_nurbs_buffers();
        ViewTest::TearDown();
    }
    // A straight NURBS curve of order 2 from a to b (grid-local mm, origin 0).
    static void straight_curve(const double a[3], const double b[3]) {
        alloc_nurbs_buffers();
        NurbsCurve& c = nurbs_curve;
        c.order = 2;
        c.point_count = 2;
        c.knot_count = 4;
        for (int k = 0; k < 2; ++k) {
            const double* p = k == 0 ? a : b;
            c.x[k] = p[0];
            c.y[k] = p[1];
            c.z[k] = p[2];
            c.weights[k] = 1.0;
        }
        // Four knots are two points plus order 2. Doubling the end knots clamps the curve, so it
        // starts exactly at a and ends exactly at b; equal weights keep it an ordinary straight
        // segment.
        const double knots[4] = {0.0, 0.0, 1.0, 1.0};
        for (int k = 0; k < 4; ++k) c.knots[k] = knots[k];
    }
};

TEST_F(NcDrawingHooksTest, InstalledOutsideBatchModeOnly) {
    install_nc_drawing_hooks();
    EXPECT_NE(nc_display_hooks.select_pen, nullptr);
    EXPECT_NE(nc_display_hooks.select_construction_pen, nullptr);
    EXPECT_NE(nc_display_hooks.project_to_screen, nullptr);
    EXPECT_NE(nc_display_hooks.polyline, nullptr);
    batch_mode = 1;
    // The second install has to clear the pointers that the first one set, not merely refrain from
    // setting them.
    install_nc_drawing_hooks();
    EXPECT_EQ(nc_display_hooks.select_pen, nullptr);
    EXPECT_EQ(nc_display_hooks.project_to_screen, nullptr);
    EXPECT_EQ(nc_display_hooks.polyline, nullptr);
    batch_mode = 0;
}

TEST_F(NcDrawingHooksTest, PenIdsNameThePathPens) {
    const DrawingPens& p = drawing_pens;
    // Two reader pen sets give valid indices 0 and 1, so PATH_PENS_READER_FIRST + 2 is the first
    // id past the end. The resize comes before the table takes element addresses, since growing
    // the vector may move its elements.
    drawing_pens.plugin_paths.resize(2);
    struct Case {
        int id;
        const platform::Pen* pen;
    };
    const Case cases[] = {
        {nc_path_pen_id(PATH_PENS_CUT, PATH_STYLE_SOLID), &p.cut_path.solid},
        {nc_path_pen_id(PATH_PENS_TOP, PATH_STYLE_DOT), &p.top_path.dot},
        {nc_path_pen_id(PATH_PENS_CONTROL, PATH_STYLE_DASH_DOT), &p.control_path.dash_dot},
        {nc_path_pen_id(PATH_PENS_READER_FIRST + 1, PATH_STYLE_DOT), &p.plugin_paths[1].dot},
        {nc_path_pen_id(PATH_PENS_READER_FIRST + 2, PATH_STYLE_SOLID), nullptr},  // not reported
        {nc_path_pen_id(3, PATH_STYLE_SOLID), nullptr},  // no pen set 3
        {-1, nullptr},
    };
    // Pointers are compared, so a different pen with equal style and colour would still fail.
    for (const Case& c : cases) EXPECT_EQ(nc_path_pen(c.id), c.pen) << c.id;
}

TEST_F(NcDrawingHooksTest, NurbsCurveIsDrawnOnThePaneContextAndShown) {
    platform::WindowCreate create;
    create.width = 956;
    create.height = 661;
    const platform::WindowId window = platform::create_window(create);
    ASSERT_EQ(view_window_created(window), 1);
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(0.0f, 0.0f);  // plan view: the line stays one pixel row
    install_nc_drawing_hooks();
    grid_config.move_pitch = 1.0;
    const double a[3] = {10.0, 50.0, 30.0};
    const double b[3] = {90.0, 50.0, 30.0};
    straight_curve(a, b);
    int ax = 0, ay = 0, bx = 0, by = 0;
    project_to_screen_int(a[0], a[1], a[2], &ax, &ay);
    project_to_screen_int(b[0], b[1], b[2], &bx, &by);
    ASSERT_EQ(ay, by);
    ASSERT_GT(bx - ax, 100);
    platform::Surface& shown = *platform::window_surface(window);
    // A zero background makes every later nonzero pixel proof of drawing.
    shown.fill(0);

    draw_nurbs_curve(nc_path_pen_id(PATH_PENS_CUT, PATH_STYLE_SOLID));  // no context open
    EXPECT_EQ(platform::surface_pixel(shown, (ax + bx) / 2, ay), 0u);

    ASSERT_EQ(begin_pane_drawing(window), 1);
    draw_nurbs_curve(nc_path_pen_id(PATH_PENS_CUT, PATH_STYLE_SOLID));
    // Copied while the context is still open, so the checks below do not depend on what closing
    // does to the rectangle.
    const platform::PixelRect marked = pane_dc.drawn;
    end_pane_drawing(window);
    const platform::Color cut = drawing_pens.cut_path.solid.color;
    for (const int x : {ax, (ax + bx) / 2, bx - 1})  // a polyline leaves out its last pixel
        EXPECT_EQ(platform::surface_pixel(shown, x, ay), cut) << x;
    EXPECT_EQ(platform::surface_pixel(shown, (ax + bx) / 2, ay - 3), 0u);
    EXPECT_LE(marked.left, ax);
    // Right and bottom are exclusive bounds, hence strictly greater here but less or equal for
    // left and top.
    EXPECT_GT(marked.right, bx);
    EXPECT_LE(marked.top, ay);
    EXPECT_GT(marked.bottom, ay);
}

}  // namespace
