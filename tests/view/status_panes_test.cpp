// The status column and the NC strip on a headless window: every pane's rectangle, style
// and text as recorded, with the numbers worked out by hand from the formats by UNIT.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/pane_layout.h"
#include "definitions/plugin_table.h"
#include "nc/current_move.h"
#include "nc/subprogram_stack.h"
#include "platform/drawing/canvas_record.h"
#include "platform/shell/windows.h"
#include "view/measure_panes.h"
#include "view/measure_result.h"
#include "view/nc_panel.h"
#include "view/pane_dc.h"
#include "view/pane_texts.h"
#include "view/status_panes.h"
#include "view_test_support.h"
#include "workpiece/machine_position.h"
#include "workpiece/stroke_list.h"

namespace {

using view_test::ViewTest;

// Runs the pane drawing functions with a recorder on the window's canvas and looks for the exact
// line a pane should have produced. This helper builds that line from the rectangle, the style and
// the text, so a difference in one of them makes a check fail. Input goes in through the globals
// the panes read, such as machine_position, run_state or nc_pane. The recorder appends, so a test
// clears the lines before it draws another state. The fixture resets the shared globals, fills the
// layout, opens the pane context and attaches the recorder, in that order.
std::string pane(const PaneRect& r, const char* style, const std::string& text) {
    return "status_text " +
           platform::rect_text(platform::PixelRect{r.left, r.top, r.right, r.bottom}) + " " +
           style + " " + platform::quoted_text(text);
}

class StatusPanesTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        // These globals outlive a test, so values set by an earlier one would otherwise show up in
        // the panes.
        reset_controller_definition();
        reset_current_move();
        reset_stroke_list();
        reset_plugin_table();
        subprogram_stack = SubprogramStack{};
        machine_position = MachinePosition{};
        // The expected texts are English unless a test switches the language itself; TearDown sets
        // the flag back to 0.
        english_ui = 1;
        create_gdi_resources();
        // The expected lines are built from these rectangles, so the layout has to be filled
        // before a test draws or compares.
        fill_pane_layout(0, 0);
        platform::WindowCreate c;
        c.width = 800;
        c.height = 600;
        window = platform::create_window(c);
        ASSERT_EQ(begin_pane_drawing(window), 1);
        // Attached after the context is open, so the lines begin with what the test itself draws.
        pane_dc.canvas.record = &lines;
    }
    void TearDown() override {
        // Detached first: the lines go away with the fixture, while pane_dc is global and stays.
        pane_dc.canvas.record = nullptr;
        end_pane_drawing(window);
        english_ui = 0;
        subprogram_stack = SubprogramStack{};
        ViewTest::TearDown();
    }
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    int count_in(const PaneRect& r) const {
        // Compares the command and the rectangle and ignores style and text, so a count of 0 shows
        // that the pane was not drawn at all.
        const std::string head = "status_text " + platform::rect_text(platform::PixelRect{
                                                      r.left, r.top, r.right, r.bottom});
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.rfind(head, 0) == 0; }));
    }
    platform::WindowId window = 0;
    std::vector<std::string> lines;
};

TEST(PaneNumberTest, FormatsFollowTheLeastIncrement) {
    // The unit sets the decimals: 100 gives two, 1000 three and 10000 four. Six characters lead up
    // to and include the point, so 12.5 is padded with three blanks.
    EXPECT_EQ(pane_number(12.5, 1000), "\t\t   12.500");
    EXPECT_EQ(pane_number(-3.25, 100), "\t\t   -3.25");
    EXPECT_EQ(pane_number(12.5, 10000), "\t\t   12.5000");
    // A unit of 1 gets four decimals as well.
    EXPECT_EQ(pane_number(1.0, 1), "\t\t    1.0000");
    EXPECT_EQ(pane_count(42), "\t\t   42");
}

TEST_F(StatusPanesTest, PositionPanesShowMachineOrProgramCoordinates) {
    machine_position.program_position[0] = 12.5;
    machine_position.work_offset[0] = 100.0;
    show_position_panes(1);
    // Machine coordinates add the work offset: 12.5 + 100 = 112.5.
    EXPECT_TRUE(has(pane(pane_layout.position_values[0], "sunken", "\t\t  112.500")));
    EXPECT_TRUE(has(pane(pane_layout.position_values[2], "sunken", "\t\t    0.000")));
    lines.clear();
    // Program coordinates leave the offset out, and the unit of 10000 adds a fourth decimal.
    status_pane_state.control_point_in_program = 1;
    controller_definition.length_unit = 10000;
    show_position_panes(1);
    EXPECT_TRUE(has(pane(pane_layout.position_values[0], "sunken", "\t\t   12.5000")));
}

TEST_F(StatusPanesTest, UnforcedPositionPanesRefreshOnlyTheMovedAxes) {
    // The other coordinates keep their reset values, so X is the one axis whose end differs from
    // its start.
    current_move.end[0] = 5.0;  // a move along X only
    show_position_panes(0);
    EXPECT_EQ(count_in(pane_layout.position_values[0]), 1);
    EXPECT_EQ(count_in(pane_layout.position_values[1]), 0);
    EXPECT_EQ(count_in(pane_layout.position_values[2]), 0);
    lines.clear();
    // 1 is the value that forces a refresh. 2 does not, so the pane of the unmoved Y axis stays as
    // it was.
    show_position_panes(2);  // a later stamp of the move: still not forced
    EXPECT_EQ(count_in(pane_layout.position_values[1]), 0);
}

TEST_F(StatusPanesTest, MeasuredDataPanes) {
    // No measuring tool is chosen, so the point count reads 0 and the coordinates are dashes.
    show_pick_panes(0);
    show_measure_panes();
    const PaneRect* v = pane_layout.measured_values;
    EXPECT_TRUE(has(pane(v[1], "sunken", "\t\t    0")));
    EXPECT_TRUE(has(pane(v[2], "sunken", "\t-")));
    EXPECT_TRUE(has(pane(v[11], "sunken", "\t-")));

    lines.clear();
    stroke_list.points.assign(STROKE_CAPACITY, StrokePoint{});
    // With a count of 2 the point at index 1 is the latest, and its coordinates are the ones
    // shown: x is 1.5 plus the offset of 10 below, 11.5, while z has no offset and stays at -0.25.
    stroke_list.points[1] = StrokePoint{1.5f, 2.0f, -0.25f};
    stroke_list.count = 2;
    machine_position.work_offset[0] = 10.0;
    measure_result.delta_x = 0.5;
    // A radius of 10000 is shown as a word instead of a number: *PLANE* here and *LINE* for the
    // three-point radius further down. A three-point radius of 0 shows a dash.
    measure_result.radius_x = 10000.0;
    measure_result.radius_y = -12.25;
    measure_result.radius_3pt = 0.0;
    show_pick_panes(MOUSE_TOOL_MEASURE);
    show_measure_panes();
    EXPECT_TRUE(has(pane(v[1], "sunken", "\t\t    2")));
    EXPECT_TRUE(has(pane(v[2], "sunken", "\t\t   11.500")));  // machine: plus the offset
    EXPECT_TRUE(has(pane(v[4], "sunken", "\t\t   -0.250")));
    EXPECT_TRUE(has(pane(v[5], "sunken", "\t\t    0.500")));
    EXPECT_TRUE(has(pane(v[9], "sunken", "\t*PLANE*")));
    EXPECT_TRUE(has(pane(v[10], "sunken", "\t\t  -12.250")));
    EXPECT_TRUE(has(pane(v[11], "sunken", "\t-")));
    lines.clear();
    measure_result.radius_3pt = 10000.0;
    show_measure_panes();
    EXPECT_TRUE(has(pane(v[11], "sunken", "\t*LINE*")));
}

TEST_F(StatusPanesTest, ValuePairPanes) {
    const PaneRect* v = pane_layout.measured_values;
    // Five decimals whatever the length unit is, so 0.000004 rounds to 0.00000.
    show_value_pair_panes(VALUE_PAIR_VALUES, 0.000004f, -1.5f);
    EXPECT_TRUE(has(pane(v[7], "sunken", "\t\t   0.00000")));
    EXPECT_TRUE(has(pane(v[8], "sunken", "\t\t  -1.50000")));
    // The kind decides the text; with a dash or "none" the two numbers are not shown.
    show_value_pair_panes(VALUE_PAIR_DASH, 0.0f, 0.0f);
    EXPECT_TRUE(has(pane(v[8], "sunken", "\t-")));
    show_value_pair_panes(VALUE_PAIR_NONE, 0.0f, 0.0f);
    EXPECT_TRUE(has(pane(v[7], "sunken", "\tnone")));
}

TEST_F(StatusPanesTest, ExtentPanes) {
    // No block has been made yet, so the extents have no values to show.
    show_extent_panes();
    EXPECT_TRUE(has(pane(pane_layout.workpiece_values[1], "sunken", "\tundefined")));
    EXPECT_TRUE(has(pane(pane_layout.workpiece_values[6], "sunken", "\tundefined")));
    lines.clear();
    // The sizes along x, y and z appear in panes 1, 2 and 3.
    make_block(100.0, 50.0, 30.0, 1.0);
    show_extent_panes();
    EXPECT_TRUE(has(pane(pane_layout.workpiece_values[1], "sunken", "\t\t  100.000")));
    EXPECT_TRUE(has(pane(pane_layout.workpiece_values[2], "sunken", "\t\t   50.000")));
    EXPECT_TRUE(has(pane(pane_layout.workpiece_values[3], "sunken", "\t\t   30.000")));
    EXPECT_TRUE(has(pane(pane_layout.workpiece_values[4], "sunken", "\t\t    0.000")));
}

TEST_F(StatusPanesTest, StopModeButtonsAndGoEsc) {
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    draw_stop_mode_panels(0);
    const PaneLayout& p = pane_layout;
    // The button of the active stop mode is drawn sunken and the other two raised.
    EXPECT_TRUE(has(pane(p.single_block_button, "sunken", "\tSingle")));
    EXPECT_TRUE(has(pane(p.m01_button, "raised", "\tM01")));
    EXPECT_TRUE(has(pane(p.non_stop_button, "raised", "\tNone")));
    EXPECT_TRUE(has(pane(p.go_button, "sunken", "\t ")));  // no paused run
    struct Case {
        int blink, wait;
        const char *go, *esc;
    };
    // In a paused run GO and ESC are raised. Blink phase 1 empties their text but keeps the style,
    // so alternating the phases makes the words flash.
    run_state.paused = 1;
    for (const Case& c : {Case{0, 0, "\tGO", "\tESC"}, Case{1, 0, "\t", "\t"}}) {
        lines.clear();
        run_state.wait_pending = c.wait;
        draw_stop_mode_panels(c.blink);
        EXPECT_TRUE(has(pane(p.go_button, "raised", c.go))) << c.blink;
        EXPECT_TRUE(has(pane(p.esc_button, "raised", c.esc))) << c.blink;
    }
    lines.clear();
    // A pending wait keeps both panes from being drawn, even in the blink phase that would show
    // their text.
    run_state.wait_pending = 1;
    draw_stop_mode_panels(0);
    EXPECT_EQ(count_in(p.go_button), 0);
    EXPECT_EQ(count_in(p.esc_button), 0);
}

TEST_F(StatusPanesTest, WholeColumnInBothLanguages) {
    controller_definition.controller_name = "FANUC-0M";
    for (int english : {1, 0}) {
        lines.clear();
        // The rectangles do not depend on the language, so one set of checks serves both passes
        // and just the texts differ.
        english_ui = english;
        draw_status_panels(PaneShellView{});
        const PaneLayout& p = pane_layout;
        // Drawing has to bring the column down to the lower edge of the client area, and the next
        // check uses that updated rectangle.
        EXPECT_EQ(p.status_column.bottom, platform::get_client_rect(window).bottom);
        EXPECT_TRUE(has(pane(p.status_column, "raised", "")));
        EXPECT_TRUE(has(pane(p.control_point_heading, "raised",
                             english ? "\tControl Point" : "\t制御点座標値")));
        EXPECT_TRUE(has(pane(p.axis_letters[0], "sunken", "\tXm")));
        EXPECT_TRUE(has(pane(p.plus_buttons[2], "raised", "\t+")));
        EXPECT_TRUE(has(pane(p.radius_offset, "raised", english ? "\tD-Code" : "\t径補正値")));
        EXPECT_TRUE(has(pane(p.measured_labels[0], "borderless",
                             english ? "\tMeasured Data" : "\t計測位置のデータ")));
        EXPECT_TRUE(
            has(pane(p.measured_labels[11], "sunken", english ? "\tR(3PT)" : "\tR値(3PT)")));
        EXPECT_TRUE(
            has(pane(p.workpiece_labels[0], "raised", english ? "\tWork\t" : "\t被切削材\t")));
        EXPECT_TRUE(has(
            pane(p.workpiece_values[0], "raised", english ? "\tPitch:1.000\t" : "\t精度:1.000\t")));
        EXPECT_TRUE(has(pane(p.nc_label, "sunken", english ? "\tNcdata\t" : "\tNCﾃﾞｰﾀ\t")));
        // This text has no leading tab, unlike the labels around it.
        EXPECT_TRUE(has(pane(p.nc_text, "sunken", english ? "- Not Selected -" : "- 未選択 -")));
        // The controller's name in NAME COLOR: red on yellow by default.
        EXPECT_TRUE(has("text_color #ff0000"));
        EXPECT_TRUE(has("background_color #ffff00"));
        // No instance-link plug-in: no GET and PUT.
        EXPECT_EQ(count_in(p.get_button), 0);
        EXPECT_EQ(count_in(p.put_button), 0);
    }
}

TEST_F(StatusPanesTest, NcStripModes) {
    const PaneLayout& p = pane_layout;
    show_running_nc_line(42, "G01 X10.\n");
    // The line number goes to the label and the block to the text pane, without its line break.
    EXPECT_TRUE(has(pane(p.nc_label, "sunken", "\t\t42:")));
    EXPECT_TRUE(has(pane(p.nc_text, "sunken", "G01 X10.")));
    EXPECT_EQ(p.nc_split, 220);
    // A sub-program name 20 cells of 10 px wide moves the split to 200 + 150.
    lines.clear();
    platform::Font f;
    f.height = 20;
    // The split depends on the width of the name in the canvas's current font, so the font is set
    // before the line is shown.
    platform::canvas_set_font(pane_dc.canvas, f);
    subprogram_stack.depth = 1;
    // Levels are indexed by the depth, so at depth 1 entry 1 names the running sub-program.
    subprogram_stack.levels[1].name = "ABCDEFGHIJKLMNOPQRST";
    show_running_nc_line(7, "X1.\n");
    EXPECT_EQ(p.nc_split, 350);
    EXPECT_TRUE(has(pane(p.nc_label, "sunken", "\t\tABCDEFGHIJKLMNOPQRST")));
    // The name takes the label, so the line number moves into the text, right-aligned to eight
    // characters.
    EXPECT_TRUE(has(pane(p.nc_text, "sunken", "       7:X1.")));
    // Back to the main program, so the search below depends on the sign of the line number and not
    // on the stack.
    subprogram_stack.depth = 0;
    // The found line of an NC search: its number red, or yellow for a sub-program's.
    for (long n : {15L, -15L}) {
        lines.clear();
        nc_pane.mode = NC_PANE_FOUND;
        // The sign says which program the line belongs to and picks the colour. The printed number
        // is its magnitude, 15 in both passes.
        nc_pane.searched_line = n;
        nc_pane.found_text = "G02 X5.\n";
        draw_nc_panel();
        EXPECT_TRUE(has(n > 0 ? "text_color #ff0000" : "text_color #ffff00"));
        // The number is drawn by a text command of its own between x = 140 and the split, so the
        // expected line is spelled out here instead of built by pane().
        EXPECT_TRUE(has("draw_text " +
                        platform::rect_text(platform::PixelRect{140, 0, p.nc_split, 15}) + " 6 " +
                        platform::quoted_text("15: ")));
    }
    lines.clear();
    nc_pane.mode = NC_PANE_NOT_CUT;
    // The found block of the last search is still stored, but the mode decides and the fixed text
    // replaces it.
    draw_nc_panel();
    EXPECT_TRUE(has(pane(p.nc_text, "sunken", "Not Cut")));
}

}  // namespace
