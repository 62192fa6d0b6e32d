// Drawing of the NURBS curve through recording display hooks: pens, the chain of points
// per span, the frame the points are projected in and the construction mark.
#include "nc/nurbs_drawing.h"

#include <string>
#include <vector>

#include "definitions/define_settings.h"
#include "nc/modal_state.h"
#include "nc/nc_display_hooks.h"
#include "nc/nurbs_curve.h"
#include "nc/run_state.h"
#include "tests/nc/nc_harness.h"
#include "tests/nc/nc_test_fixture.h"
#include "workpiece/current_tool.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"

namespace {

// The recorders get no context argument, so they share this log. It outlives a single test and is
// cleared in SetUp.
std::vector<std::string> calls;

void record_pen(int pen) {
    calls.push_back("pen " + std::to_string(pen));
}
void record_construction_pen() {
    calls.push_back("construction pen");
}
// x and y in tenths of a millimetre, z in the y pixel of the first point's record.
void record_projection(double x, double y, double z, int* sx, int* sy) {
    *sx = static_cast<int>(x * 10.0 + (x < 0 ? -0.5 : 0.5));
    *sy = static_cast<int>((y + z) * 10.0 + (y + z < 0 ? -0.5 : 0.5));
}
// count is the number of points, so xy holds 2 * count integers. Each call becomes one entry,
// which lets the tests see how the curve was split into lines.
void record_polyline(const int* xy, int count) {
    std::string s = "line";
    for (int i = 0; i < count; ++i)
        s += " " + std::to_string(xy[2 * i]) + "," + std::to_string(xy[2 * i + 1]);
    calls.push_back(s);
}

// Replaces the display with recorders, so that a test can compare the order of pen changes and
// lines as text.
class NurbsDrawingTest : public NcTest {
  protected:
    void SetUp() override {
        // Must come first: it makes the folder that use_controller writes the definition into.
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\n");
        calls.clear();
        nc_display_hooks.select_pen = record_pen;
        nc_display_hooks.select_construction_pen = record_construction_pen;
        nc_display_hooks.project_to_screen = record_projection;
        nc_display_hooks.polyline = record_polyline;
        grid_config.move_pitch = 2.5;
    }
};

TEST_F(NurbsDrawingTest, EachSpanIsAChainOfPointsAboutAMovePitchApart) {
    // Order 2 with knots 0 0 1 2 2 gives two straight spans. The first is cut at x 1, 2, 3 and y
    // 1.333, 2.667, 4, which the recorder rounds to 13, 27 and 40.
    run_moves("G6.2 P2 X0 Y0 K0\nX3. Y4. K0\nX6. Y8. K1.\nK2.\nK2.\n");
    draw_nurbs_curve(3);
    // Spans of length 5: 5 / 2.5 + 1 = 3 pieces each.
    EXPECT_EQ(calls, (std::vector<std::string>{"pen 3", "line 0,0 10,13", "line 10,13 20,27",
                                               "line 20,27 30,40", "line 30,40 40,53",
                                               "line 40,53 50,67", "line 50,67 60,80"}));
}

TEST_F(NurbsDrawingTest, PointsAreTransformedOffsetAndTakenToTheGridFrame) {
    run_moves("G6.2 P2 X0 Y0 K0\nX5. Y0 K0\nK1.\nK1.\n");
    // Longer than the 5 mm span, so 5 / 10 + 1 truncates to one piece and the log holds just a pen
    // and a line.
    grid_config.move_pitch = 10.0;
    // Set after run_moves, whose restart replaces machine_position and would wipe the offset.
    machine_position.work_offset[0] = 2.0;
    height_grid.x0 = 1.0;
    nc_modal_state.length_comp = 1;
    nc_modal_state.length_offset = 0.5;
    current_tool.shift = 0.2f;
    coordinate_transform.mirror_on[1] = 1;
    coordinate_transform.mirror_positions[1] = 1.0;
    coordinate_transform.mirror_in_force = 1;
    draw_nurbs_curve(1);
    // x + 2 - 1; y mirrored at 1 gives 2, plus z 0.5 - 0.2.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "line 10,23 60,23");
    // Without this, calls[1] would still be the line of the first drawing.
    calls.clear();
    run_state.run_mode = RUN_MODE_COMMAND_PATH;  // the command point: no shift
    draw_nurbs_curve(1);
    // Without the 0.2 shift y is 2 + 0.5, hence 25 where the first drawing had 23.
    EXPECT_EQ(calls[1], "line 10,25 60,25");
}

TEST_F(NurbsDrawingTest, ConstructionMarkAtTheFirstPoint) {
    define_settings.construction_point = 1;
    run_moves("G6.2 P2 X1. Y1. K0\nX1. Y6. K0\nK1.\nK1.\n");
    grid_config.move_pitch = 10.0;
    draw_nurbs_curve(2);
    // The mark reaches one pixel to each side of the first point at 10,10. Pen 2 is selected again
    // after it, or the curve would be drawn with the construction pen.
    EXPECT_EQ(calls, (std::vector<std::string>{"pen 2", "construction pen",
                                               "line 9,9 11,9 11,10 9,10 9,11 11,11", "pen 2",
                                               "line 10,10 10,60"}));
}

TEST_F(NurbsDrawingTest, NothingIsDrawnWithoutHooksOrCurve) {
    draw_nurbs_curve(1);  // no curve yet
    EXPECT_TRUE(calls.empty());
    run_moves("G6.2 P2 X0 Y0 K0\nX5. Y0 K0\nK1.\nK1.\n");
    // The curve is now defined, so the missing hooks alone must keep the log empty.
    reset_nc_display_hooks();
    draw_nurbs_curve(1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
