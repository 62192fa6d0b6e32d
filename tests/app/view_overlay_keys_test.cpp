// What the view keys and drags draw over the main window, read back from the window's
// pixels on the headless backend: the grid box over the last picture while a drag turns
// the view with BOUNDARY BOX on, the zoom box's rubber band and its erasing, the tool drawn
// at the run's start and at the last contact, the centre on the control point, the
// difference segments against a reference model, and the view with the tool and the triad
// on the clipboard.
#include <cmath>
#include <vector>

#include "app/view_keys.h"
#include "app/view_mouse.h"
#include "app_test_fixture.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "platform/shell/backend.h"
#include "platform/shell/keys.h"
#include "view/axis_triad.h"
#include "view/drawing_resources.h"
#include "view/overlay_hooks.h"
#include "view/tool_mesh.h"
#include "view/tool_screen_box.h"
#include "view/view_state.h"
#include "workpiece/dmf_writer.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/machine_position.h"
#include "workpiece/reference_models.h"

namespace {

using platform::Color;

class ViewOverlayKeysTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        view_create_resources();  // the pens, colours and paint overlays of the start-up
        install_view_display_hooks();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{50.0, 50.0, 10.0};
        send_block_load(window_);
        ASSERT_EQ(height_grid.state, MODEL_STATE_UNCUT);
        const platform::Rect client = platform::get_client_rect(window_);
        fill_pane_layout(client.right, client.bottom);  // the triad sits on the column's bottom
        show();
    }
    void TearDown() override {
        free_tool_mesh();
        free_tool_tables();
        ShellTest::TearDown();
    }
    void show() {
        redraw_flags.stale = 1;
        platform::invalidate_rect(window_, nullptr);
        platform::update_window(window_);
    }
    void key(int vk) {
        platform::send_message(window_, platform::WM_KEYDOWN, static_cast<unsigned>(vk), 0);
        platform::send_message(window_, platform::WM_KEYUP, static_cast<unsigned>(vk), 0);
    }
    void mouse(unsigned message, int x, int y, unsigned keys = 0) {
        platform::send_message(
            window_, message, keys,
            platform::make_lparam(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    }
    Color window_pixel(int x, int y) const {
        return platform::surface_pixel(*platform::window_surface(window_), x, y);
    }
    static Color picture_pixel(int x, int y) {
        return platform::surface_pixel(view_bitmap.picture, x, y);
    }
    // Pixels of `color` on the window within `reach` px of (x, y).
    int count_near(int x, int y, int reach, Color color) const {
        int n = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) n += window_pixel(x + dx, y + dy) == color;
        return n;
    }
    // A ball D10 with cutting length 20 in slot 1, selected and built for the display.
    static void use_ball_tool() {
        alloc_tool_tables();
        ToolShape& t = tool_table.tool_shapes[1];
        t.defined = 1;
        t.type = TOOL_TYPE_BALL;
        t.diameter = 10.0f;
        t.corner_radius = 5.0f;
        t.length = 20.0f;
        tool_table.current_tool_number = 1;
        select_tool(1, 1, 0.0);
        apply_tool_display_requests();
        ASSERT_GT(tool_mesh.count, 0);
    }
    platform::WindowId window_ = 0;
};

// BOUNDARY BOX on: each drag step shows the last picture with the grid box of the turned
// view over it; the picture itself is rendered anew only when the button is released.
TEST_F(ViewOverlayKeysTest, DragWithBoundaryBoxShowsTheGridBoxOfTheTurnedView) {
    define_settings.boundary_box = 1;
    const std::vector<std::uint32_t> before = view_bitmap.picture.pixels;
    const float azimuth = view_state.azimuth;
    mouse(platform::WM_LBUTTONDOWN, 400, 300, platform::MK_LBUTTON);
    mouse(platform::WM_MOUSEMOVE, 480, 300, platform::MK_LBUTTON);
    ASSERT_NE(view_state.azimuth, azimuth);
    EXPECT_EQ(view_bitmap.picture.pixels, before);
    // The box's top corners as the turned view projects them, drawn 2 px wide in red.
    const double corners[4][2] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    for (const auto& c : corners) {
        int sx = 0, sy = 0;
        project_to_screen_int(c[0], c[1], 10.0, &sx, &sy);
        EXPECT_GT(count_near(sx, sy, 2, PURE_RED), 0) << "corner " << c[0] << "," << c[1];
    }
    mouse(platform::WM_LBUTTONUP, 480, 300);
    EXPECT_NE(view_bitmap.picture.pixels, before);
}

// The band follows the cursor: the old band is copied back from the picture, the new one
// is red dotted; a box released below 5 px leaves no band behind.
TEST_F(ViewOverlayKeysTest, ZoomBoxBandFollowsTheCursorAndLeavesNothingBehind) {
    key('Z');
    mouse(platform::WM_LBUTTONDOWN, 300, 200, platform::MK_LBUTTON);
    mouse(platform::WM_MOUSEMOVE, 380, 260, platform::MK_LBUTTON);
    auto red_on_column = [&](int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += window_pixel(x, y) == PURE_RED;
        return n;
    };
    auto column_restored = [&](int x, int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
            if (window_pixel(x, y) != picture_pixel(x, y)) return false;
        return true;
    };
    EXPECT_GT(red_on_column(380, 200, 260), 20);  // dotted: about every other pixel
    EXPECT_GT(red_on_column(300, 200, 260), 20);
    mouse(platform::WM_MOUSEMOVE, 340, 230, platform::MK_LBUTTON);
    EXPECT_TRUE(column_restored(380, 200, 260));
    EXPECT_GT(red_on_column(340, 200, 230), 10);
    for (int x = 300; x <= 380; ++x) EXPECT_EQ(window_pixel(x, 260), picture_pixel(x, 260));
    mouse(platform::WM_MOUSEMOVE, 302, 203, platform::MK_LBUTTON);
    mouse(platform::WM_LBUTTONUP, 302, 203);
    EXPECT_TRUE(column_restored(300, 198, 262));
    EXPECT_TRUE(column_restored(302, 198, 262));
}

// I draws the tool with its tip at the run's start position, J at the last contact; the
// old place shows the picture again.
TEST_F(ViewOverlayKeysTest, ToolKeysDrawTheToolAtTheStartAndAtTheLastContact) {
    use_ball_tool();
    run_state.start_position[0] = 10.0, run_state.start_position[1] = 10.0;
    run_state.start_position[2] = 20.0;
    key('I');
    int sx = 0, sy = 0;
    project_to_screen_int(10.0, 10.0, 20.0, &sx, &sy);
    EXPECT_EQ(tool_mesh.tip_x, sx);
    EXPECT_EQ(tool_mesh.tip_y, sy);
    const ToolScreenBox at_start = tool_screen_box;
    int drawn = 0;
    for (int y = at_start.min_y; y <= at_start.max_y; ++y)
        for (int x = at_start.min_x; x <= at_start.max_x; ++x)
            drawn += window_pixel(x, y) == drawing_pens.tool_top.color;
    EXPECT_GT(drawn, 20);

    engagement_stats.tool_position[0] = 40.0, engagement_stats.tool_position[1] = 40.0;
    engagement_stats.tool_position[2] = 20.0;
    key('J');
    project_to_screen_int(40.0, 40.0, 20.0, &sx, &sy);
    EXPECT_EQ(tool_mesh.tip_x, sx);
    EXPECT_EQ(tool_mesh.tip_y, sy);
    const ToolScreenBox& now = tool_screen_box;
    for (int y = at_start.min_y; y <= at_start.max_y; ++y)
        for (int x = at_start.min_x; x <= at_start.max_x; ++x) {
            if (x >= now.min_x && x <= now.max_x && y >= now.min_y && y <= now.max_y) continue;
            if (x < view_bitmap.view_left || y < view_bitmap.view_top) continue;  // panes
            ASSERT_EQ(window_pixel(x, y), picture_pixel(x, y)) << x << "," << y;
        }
}

TEST_F(ViewOverlayKeysTest, AtSignCentresTheViewOnTheControlPoint) {
    machine_position.program_position[0] = 12.0;
    machine_position.program_position[1] = 31.0;
    machine_position.program_position[2] = 4.0;
    machine_position.work_offset[0] = 3.0;  // the control point is at X15 of the grid
    key(platform::VK_OEM_3);                // "@"
    int sx = 0, sy = 0;
    project_to_screen_int(15.0, 31.0, 4.0, &sx, &sy);
    EXPECT_EQ(sx, static_cast<int>(view_state.screen_centre[0]));
    EXPECT_EQ(sy, static_cast<int>(view_state.screen_centre[1]));
}

// L in the temporary difference mode: the reference (the uncut block, saved as a workpiece
// file) is loaded on the first press and a node cut 4 mm below it gets its MINUS segment
// from the reference height down to the cut.
TEST_F(ViewOverlayKeysTest, DifferenceKeyDrawsTheSegmentsOfAReferenceLoadedOnDemand) {
    ASSERT_EQ(write_dmf_file("reference.dmf"), DMF_SAVE_OK);
    reference_models.reference_path = "reference.dmf";
    const int node = 25 * height_grid.nx + 25;
    height_grid.heights[node] = 6.0f;
    height_grid.state = MODEL_STATE_CUT;
    show();
    key('L');
    ASSERT_NE(reference_models.basic_grid, nullptr);
    EXPECT_EQ(main_window_state.difference_display_state, 1);
    int x = 0, top = 0, bottom = 0;
    project_to_screen_int(25.0, 25.0, 10.0, &x, &top);
    project_to_screen_int(25.0, 25.0, 6.0, &x, &bottom);
    ASSERT_GT(bottom - top, 4);
    const int mid = (top + bottom) / 2;
    EXPECT_EQ(window_pixel(x, mid), drawing_pens.minus.color);
    EXPECT_NE(picture_pixel(x, mid), drawing_pens.minus.color);

    // A reference that cannot be read is told and changes no state.
    free_basic_model_grid();
    reference_models.reference_path = "missing.dmf";
    main_window_state.difference_display_state = 0;
    platform::headless_state.calls.clear();
    key('L');
    EXPECT_EQ(main_window_state.difference_display_state, 0);
    EXPECT_TRUE(platform::recorded_call_starts_with("message_box"));
}

platform::Surface clipboard_image;
int take_clipboard_image(const platform::Surface& picture, int width, int height) {
    clipboard_image = platform::Surface{};
    clipboard_image.ensure_size(width, height);
    platform::copy_surface_pixels(clipboard_image, 0, 0, picture, 0, 0, width, height);
    return 1;
}

// Ctrl+C: the view rectangle with the tool and the triad; the memory picture keeps neither.
TEST_F(ViewOverlayKeysTest, CtrlCPutsTheViewWithToolAndTriadOnTheClipboard) {
    use_ball_tool();
    machine_position.program_position[0] = 25.0;
    machine_position.program_position[1] = 25.0;
    machine_position.program_position[2] = 10.0;
    show();  // the tool over the window at the program position, its box known
    platform::shell_backend.clipboard_set_image = take_clipboard_image;
    platform::set_foreground_window(window_);
    platform::send_message(window_, platform::WM_KEYDOWN, platform::VK_CONTROL, 0);
    platform::send_message(window_, platform::WM_KEYDOWN, 'C', 0);
    platform::shell_backend.clipboard_set_image = nullptr;
    const ViewBitmap& b = view_bitmap;
    ASSERT_EQ(clipboard_image.width, b.view_width);
    ASSERT_EQ(clipboard_image.height, b.view_height);
    // Pixels of a colour in a client rectangle, on the clipboard image and in the picture.
    auto count = [&](const platform::Surface& s, int dx, int dy, ToolScreenBox r, Color c) {
        int n = 0;
        for (int y = r.min_y; y <= r.max_y; ++y)
            for (int x = r.min_x; x <= r.max_x; ++x)
                n += platform::surface_pixel(s, x - dx, y - dy) == c;
        return n;
    };
    const platform::PixelPoint o = axis_triad.origin;
    const ToolScreenBox triad{o.x + 45, o.y + 45, o.x - 45, o.y - 45};
    EXPECT_GT(count(clipboard_image, b.view_left, b.view_top, triad, PURE_RED), 20);
    EXPECT_EQ(count(b.picture, 0, 0, triad, PURE_RED), 0);
    const ToolScreenBox tool = tool_screen_box;
    const Color top = drawing_pens.tool_top.color;
    EXPECT_GT(count(clipboard_image, b.view_left, b.view_top, tool, top), 20);
    EXPECT_EQ(count(b.picture, 0, 0, tool, top), 0);
    // Elsewhere the picture as it is.
    EXPECT_EQ(platform::surface_pixel(clipboard_image, 10, 10),
              picture_pixel(b.view_left + 10, b.view_top + 10));
}

}  // namespace
