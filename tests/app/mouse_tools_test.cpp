// The measuring and hand tools and the light drag driven through the main window's mouse
// messages on the headless backend: a weld at a node and the stroke it records written
// as NC, the grinder's level forgotten at the release, a measuring drag between two
// nodes, a light drag step, and the NC-line search naming the line that cut a node.
#include "app/mouse_tools.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "app_test_fixture.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_table.h"
#include "definitions/shading_light.h"
#include "nc/nc_source.h"
#include "platform/drawing/canvas_record.h"
#include "platform/shell/headless.h"
#include "platform/shell/windows.h"
#include "view/measurement.h"
#include "view/nc_panel.h"
#include "view/pane_dc.h"
#include "view/view_state.h"
#include "workpiece/hand_tools.h"
#include "workpiece/machine_position.h"
#include "workpiece/stroke_list.h"

namespace {

class MouseToolsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_stroke_list();
        reset_measurement();
        ASSERT_EQ(alloc_stroke_buffers(), 1);
        install_mouse_tool_hooks();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{50.0, 50.0, 10.0};
        send_block_load(window_);
        ASSERT_EQ(height_grid.pitch, 1.0);
        for (double o : machine_position.work_offset) ASSERT_EQ(o, 0.0);
    }
    void TearDown() override {
        reset_stroke_list();
        reset_hand_tool_hooks();
        reset_measurement();
        ShellTest::TearDown();
    }
    platform::Point node_px(int i, int j) {
        int x = 0, y = 0;
        project_to_screen_int(i * height_grid.pitch, j * height_grid.pitch,
                              height_grid.heights[j * height_grid.nx + i], &x, &y);
        return platform::Point{x, y};
    }
    // The mouse at client point p: the cursor there, then the message.
    void mouse(unsigned message, platform::Point p, unsigned keys = 0) {
        platform::window_state.cursor = platform::client_to_screen(window_, p);
        platform::send_message(
            window_, message, keys,
            platform::make_lparam(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
    }
    int nodes_above(float z) {
        int n = 0;
        for (int k = 0; k < height_grid.cells; ++k) n += height_grid.heights[k] > z;
        return n;
    }
    platform::WindowId window_ = 0;
};

TEST_F(MouseToolsTest, WeldAtANodeAndItsStrokeAsNc) {
    main_window_state.mouse_tool = MOUSE_WELD;
    const platform::Point at = node_px(20, 30);
    mouse(platform::WM_LBUTTONDOWN, at, platform::MK_LBUTTON);
    EXPECT_EQ(nodes_above(10.0f), 21);  // WELDING(WIDTH) 5 at pitch 1
    EXPECT_EQ(height_grid.heights[30 * height_grid.nx + 20], 10.5f);
    EXPECT_EQ(height_grid.state, MODEL_STATE_CUT);
    EXPECT_EQ(run_state.cutting_state, 0) << "the welding colour only while it welds";
    mouse(platform::WM_LBUTTONUP, at);
    EXPECT_EQ(main_window_state.drag_weld, 0);
    ASSERT_EQ(stroke_list.count, 1);
    EXPECT_EQ(stroke_list.pen_down[0], 0) << "the release lifts the pen";

    // The control point sits on the block's top (BOX-TOP): the program retracts to Z 10.
    ASSERT_EQ(machine_position.program_position[2], 10.0);
    const std::string path = (folder_ / "strokes.nc").string();
    platform::headless_state.file_dialog_answers.push_back(platform::FileDialogAnswer{1, path, 1});
    platform::send_message(window_, platform::WM_COMMAND, CMD_WRITE_STROKES_NC, 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "G92X0Y0Z10000\n"
              "G00X20000Y30000\n"
              "Z15500\n"
              "G01X20000Y30000Z10500\n"
              "G00Z10000\n"
              "X0Y0\n");
}

TEST_F(MouseToolsTest, GrinderLevelLivesForOneStroke) {
    main_window_state.mouse_tool = MOUSE_GRIND;
    const platform::Point at = node_px(10, 10);
    mouse(platform::WM_LBUTTONDOWN, at, platform::MK_LBUTTON);
    EXPECT_EQ(grinder_level, 9.0f);  // 10 less GRINDER(DEPTH) 1
    mouse(platform::WM_LBUTTONUP, at);
    EXPECT_EQ(grinder_level, GRINDER_LEVEL_UNSET);
}

TEST_F(MouseToolsTest, MeasuringDragBetweenTwoNodes) {
    main_window_state.mouse_tool = MOUSE_MEASURE_DRAG;
    mouse(platform::WM_LBUTTONDOWN, node_px(5, 5), platform::MK_LBUTTON);
    mouse(platform::WM_MOUSEMOVE, node_px(8, 9), platform::MK_LBUTTON);
    mouse(platform::WM_LBUTTONUP, node_px(8, 9));
    EXPECT_EQ(stroke_list.count, 2);
    EXPECT_EQ(measure_result.delta_x, 3.0);
    EXPECT_EQ(measure_result.delta_y, 4.0);
    EXPECT_EQ(measure_result.distance, 5.0);
    EXPECT_EQ(nodes_above(9.999f), height_grid.cells) << "measuring changes no height";
}

int editor_jumped_to = 0;
void record_editor_jump(int* line) {
    editor_jumped_to = *line;
}

// A click of tool 5 on a node tagged with a line: the strip shows that line's text read
// from the program, the linked editor jumps there; other tags show the strip's other states.
TEST_F(MouseToolsTest, NcLineSearchShowsTheLineThatCutTheNode) {
    main_window_state.mouse_tool = MOUSE_NC_SEARCH;
    english_ui = 1;
    std::ofstream("search.nc") << "G90 G54\nG00 X0. Y0.\nG01 Z-1. F300.\nM30\n";
    set_nc_path("search.nc");
    reset_nc_pane();
    editor_link.window_found = 1;
    editor_link.line_jump_supported = 1;
    plugin_table.editor_entries.jump = record_editor_jump;
    struct Case {
        int tag;
        int mode;
        std::string text;  // the found line as stored for the strip
        int editor_line;
    };
    const Case cases[] = {
        {3, NC_PANE_FOUND, "G01 Z-1. F300.\n", 3},
        {-2, NC_PANE_FOUND, "G00 X0. Y0.\n", 2},  // a sub-program's line: yellow number
        {9, NC_PANE_FOUND, "- the line is not in the NC program -", 0},
        {0, NC_PANE_NOT_CUT, "", 0},
    };
    for (const Case& c : cases) {
        height_grid.line_tags[5 * height_grid.nx + 7] = c.tag;
        editor_jumped_to = 0;
        nc_pane.found_text.clear();
        std::vector<std::string> drawn;
        ASSERT_EQ(begin_pane_drawing(window_), 1);
        pane_dc.canvas.record = &drawn;
        mouse(platform::WM_LBUTTONDOWN, node_px(7, 5), platform::MK_LBUTTON);
        mouse(platform::WM_LBUTTONUP, node_px(7, 5));
        pane_dc.canvas.record = nullptr;
        end_pane_drawing(window_);
        EXPECT_EQ(nc_pane.mode, c.mode) << c.tag;
        EXPECT_EQ(nc_pane.found_text, c.text) << c.tag;
        EXPECT_EQ(editor_jumped_to, c.editor_line) << c.tag;
        std::string shown = c.mode == NC_PANE_FOUND ? c.text : "Not Cut";
        if (!shown.empty() && shown.back() == '\n') shown.pop_back();
        bool drawn_text = false;
        for (const std::string& d : drawn)
            drawn_text |= d.find(platform::quoted_text(shown)) != std::string::npos;
        EXPECT_TRUE(drawn_text) << c.tag << ": the strip does not show " << shown;
        if (c.mode == NC_PANE_FOUND) {
            EXPECT_EQ(nc_pane.searched_line, c.tag);
        }
    }
    // A click in the view's corner, beside the workpiece, finds no node: the strip shows "-".
    const platform::Point beside{980, 690};
    mouse(platform::WM_LBUTTONDOWN, beside, platform::MK_LBUTTON);
    mouse(platform::WM_LBUTTONUP, beside);
    EXPECT_EQ(nc_pane.mode, NC_PANE_DASH);
    // Without an NC program the strip is left as it is.
    set_nc_path("");
    nc_pane.mode = NC_PANE_NONE;
    height_grid.line_tags[5 * height_grid.nx + 7] = 3;
    mouse(platform::WM_LBUTTONDOWN, node_px(7, 5), platform::MK_LBUTTON);
    mouse(platform::WM_LBUTTONUP, node_px(7, 5));
    EXPECT_EQ(nc_pane.mode, NC_PANE_NONE);
    english_ui = 0;
}

TEST_F(MouseToolsTest, LightDragTurnsTheLight) {
    ASSERT_EQ(set_shading_light(0.0, 0.5, std::sqrt(0.75)), 1);  // azimuth 90, angle 30
    main_window_state.mouse_tool = MOUSE_LIGHT_DIRECTION;
    const platform::Point from{500, 300};
    mouse(platform::WM_LBUTTONDOWN, from, platform::MK_LBUTTON);
    mouse(platform::WM_MOUSEMOVE, platform::Point{from.x + 5, from.y}, platform::MK_LBUTTON);
    // With the view's middle between 240 and 720 px, 5 px are one step of 2.5 degrees.
    ASSERT_GT(view_state.screen_centre[0], 240.0);
    ASSERT_LT(view_state.screen_centre[0], 720.0);
    EXPECT_FLOAT_EQ(static_cast<float>(shading_light.azimuth), 92.5f);
    EXPECT_NEAR(shading_light.vector[2], std::sqrt(0.75), 1e-12);
    mouse(platform::WM_LBUTTONUP, platform::Point{from.x + 5, from.y});
    EXPECT_EQ(main_window_state.drag_light, 0);
}

}  // namespace
