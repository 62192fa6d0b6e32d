// The workpiece in a real main window on an X server: the window is shown through the Qt
// backend, painted by the view, and the screen is grabbed. The shot is written as
// "view_screenshot.png" (and "view_screenshot_run.png" after a repaint during a run) in
// the working folder for a person to look at. Skips when no X server can be opened.
#include <gtest/gtest.h>

#include <cstdlib>

#include "definitions/controller_definition.h"
#include "definitions/pane_layout.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/run_state.h"
#include "platform/qt/qt_backend.h"
#include "platform/shell/headless.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/system.h"
#include "tests/view/screen_grab.h"
#include "view/nc_panel.h"
#include "view/overlay_hooks.h"
#include "view/paint_view.h"
#include "view/status_panes.h"
#include "view/tool_mesh.h"
#include "view/view_hooks.h"
#include "view/view_state.h"
#include "view_test_support.h"
#include "workpiece/machine_position.h"

namespace {

using namespace platform;
using screen_test::grab_client;
using screen_test::pump_until;
using screen_test::save_shot;

int paints = 0;

LResult main_proc(WindowId w, unsigned m, WParam wp, LParam lp) {
    switch (m) {
        case WM_CREATE:
            return view_window_created(w) ? 0 : -1;
        case WM_SIZE:
            view_window_resized(w, static_cast<int>(lo_word(static_cast<WParam>(lp))),
                                static_cast<int>(hi_word(static_cast<WParam>(lp))));
            return 0;
        case WM_PAINT:
            view_paint(w);
            ++paints;
            return 0;
        default:
            return default_window_proc(w, m, wp, lp);
    }
}

// The status column as a shell with a paused run draws it.
void paused_run_panes() {
    draw_status_panels(PaneShellView{});
}

QRgb shot_pixel_at_model(const QImage& shot, double x, double y, double z) {
    int sx = 0, sy = 0;
    project_to_screen_int(x, y, z, &sx, &sy);
    return shot.pixel(sx, sy) & 0xFFFFFF;
}

class ViewScreenshotTest : public view_test::ViewTest {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X server";
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "view_screenshot_tests";
        static char* argv[] = {name, nullptr};
        view_test::ViewTest::SetUp();
        if (!use_qt_backend(argc, argv)) GTEST_SKIP() << "the X server cannot be opened";
    }
};

TEST_F(ViewScreenshotTest, MainWindowShowsTheWorkpieceAndRepaintsItDuringARun) {
    view_create_resources();
    make_block(100.0, 100.0, 30.0, 1.0);
    WindowCreate c;
    c.title = "KIRNEX view";
    c.x = 0;
    c.y = 0;
    c.width = 960;
    c.height = 680;
    c.proc = main_proc;
    const WindowId w = create_window(c);
    ASSERT_NE(w, 0u);
    view_fit_to_workpiece();
    show_window(w, SW_SHOWNORMAL);
    ASSERT_TRUE(pump_until([] { return paints > 0; }));
    pump_until([] { return false; }, 300);  // let the server show the frame
    QImage shot = grab_client(w);
    ASSERT_FALSE(shot.isNull());
    save_shot(shot, "view_screenshot.png");
    EXPECT_EQ(shot_pixel_at_model(shot, 50.0, 50.0, 30.0), 0x7F7FFFu);  // top face
    EXPECT_EQ(shot_pixel_at_model(shot, 50.0, 0.0, 15.0), 0x323266u);   // front wall
    EXPECT_EQ(shot.pixel(view_bitmap.view_left + 2, view_bitmap.view_top + 2) & 0xFFFFFF,
              0xFFFFFFu);

    // A run repaints at every paint: paint every node and repaint.
    for (int k = 0; k < height_grid.cells; ++k) height_grid.attributes[k] = CELL_PAINT_MARK;
    height_grid.state = MODEL_STATE_CUT;
    run_state.run_mode = RUN_MODE_RESULT;
    const int before = paints;
    invalidate_rect(w, nullptr);
    ASSERT_TRUE(pump_until([before] { return paints > before; }));
    pump_until([] { return false; }, 300);
    shot = grab_client(w);
    save_shot(shot, "view_screenshot_run.png");
    EXPECT_EQ(shot_pixel_at_model(shot, 50.0, 50.0, 30.0), 0xFF7F00u);
    run_state.run_mode = RUN_MODE_IDLE;
    destroy_window(w);
    end_qt_backend();
}

// A run paused mid-program: the cut surface, the tool (BALL D10, cutting length 20) at the
// program position with the triad, and the status panes with GO and ESC showing.
TEST_F(ViewScreenshotTest, PausedRunShowsTheToolAndThePanes) {
    view_create_resources();
    make_block(100.0, 100.0, 30.0, 1.0);
    height_grid.state = MODEL_STATE_CUT;
    alloc_tool_tables();
    ToolShape& t = tool_table.tool_shapes[1];
    t.defined = 1;
    t.type = TOOL_TYPE_BALL;
    t.diameter = 10.0f;
    t.corner_radius = 5.0f;
    t.length = 20.0f;
    tool_table.current_tool_number = 1;
    select_tool(1, 0, 0.0);
    build_tool_profile(tool_table.tool_arbors[1]);
    machine_position.program_position[0] = 50.0;
    machine_position.program_position[1] = 50.0;
    machine_position.program_position[2] = 30.0;
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    run_state.run_mode = RUN_MODE_REAL;
    run_state.paused = 1;
    nc_pane.mode = NC_PANE_RUNNING;
    nc_pane.run_line = 12;
    nc_pane.run_text = "G01 X50. Y50. Z0. F600\n";
    create_pane_font(13);
    fill_pane_layout(0, 0);
    install_view_display_hooks();
    view_paint_hooks.draw_status_panels = paused_run_panes;
    WindowCreate c;
    c.title = "KIRNEX paused run";
    c.x = 0;
    c.y = 0;
    c.width = 960;
    c.height = 680;
    c.proc = main_proc;
    const WindowId w = create_window(c);
    ASSERT_NE(w, 0u);
    view_fit_to_workpiece();
    paints = 0;
    show_window(w, SW_SHOWNORMAL);
    ASSERT_TRUE(pump_until([] { return paints > 0; }));
    pump_until([] { return false; }, 300);
    const QImage shot = grab_client(w);
    ASSERT_FALSE(shot.isNull());
    save_shot(shot, "view_screenshot_paused.png");
    // The cutting part's top ring starts at ring 6, point 0, in the tool-side colour.
    const int ring_start = 6 * TOOL_RING_POINTS;
    EXPECT_EQ(shot.pixel(tool_mesh.screen_x[ring_start], tool_mesh.screen_y[ring_start]) & 0xFFFFFF,
              drawing_pens.tool_side.color);
    // The status column's face between the work row and the stop modes; the pressed single
    // block button's shadowed top-left corner; the raised GO button's highlighted one.
    EXPECT_EQ(shot.pixel(100, 114) & 0xFFFFFF, STATUS_FACE_COLOR);
    EXPECT_EQ(shot.pixel(48, 117) & 0xFFFFFF, STATUS_SHADOW_COLOR);
    EXPECT_EQ(shot.pixel(55, 132) & 0xFFFFFF, STATUS_HIGHLIGHT_COLOR);
    run_state = RunState{};
    destroy_window(w);
    free_tool_mesh();
    free_tool_tables();
    end_qt_backend();
}

}  // namespace
