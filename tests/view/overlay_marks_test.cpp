// The triad, the origin marks, the grid box, the move path and the difference segments,
// checked on the recorded calls against points worked out by hand from the view angles,
// the work offset and the move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "definitions/pane_layout.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/run_shell_hooks.h"
#include "platform/drawing/canvas_record.h"
#include "platform/shell/windows.h"
#include "view/axis_triad.h"
#include "view/difference_lines.h"
#include "view/move_path_drawing.h"
#include "view/origin_marks.h"
#include "view/pane_dc.h"
#include "view_test_support.h"
#include "workpiece/grid_config.h"
#include "workpiece/machine_position.h"
#include "workpiece/reference_models.h"

namespace {

using view_test::ViewTest;

// Builds the text that a recording canvas keeps for a two-point polyline, so the tests can look
// for exact drawing calls instead of pixels. Triad, origin marks, grid box and difference lines
// are drawn on a RecordingCanvas handed to them; the move path draws on the shared pane context,
// so its fixture attaches a recorder there. Expected end points come from hand-worked pixels or
// from project_to_screen_int under the same view. The view angles and fit therefore have to be set
// before either side is computed. Point order matters too, since a segment recorded from its other
// end gives different text.
std::string segment(int x0, int y0, int x1, int y1) {
    const platform::PixelPoint p[2] = {{x0, y0}, {x1, y1}};
    return "polyline" + platform::points_text(p, 2);
}

// Matches the whole recorded line; a longer polyline that merely contains the segment does not
// count.
bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    // rfind with position 0 can match only at the start of the string, which makes it a
    // starts-with test.
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

class OverlayMarksTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        reset_current_move();
        reset_modal_state();
        // Fresh values put the work offset back to zero, the state in which the origin marks are
        // expected to be dotted.
        grid_config = GridConfig{};
        machine_position = MachinePosition{};
        make_view(400, 300);
        fill_pane_layout(400, 300);  // status column bottom 300: triad origin (180, 260)
    }
};

TEST_F(OverlayMarksTest, TriadEndsFollowTheViewAngles) {
    struct Case {
        float azimuth, tilt;
        std::vector<std::string> drawn, absent;
    };
    // Plan view from azimuth 0: X to the right, Y up, Z end-on (no segment, no letter).
    // Azimuth 20, tilt 50: X (+trunc 28.19, -trunc 6.59), Y (-trunc 10.26, -trunc 18.12),
    // Z (0, +trunc(-22.98)).
    const Case cases[] = {
        {0.0f,
         0.0f,
         {segment(180, 260, 210, 260), segment(180, 260, 180, 230)},
         {segment(180, 260, 180, 260)}},
        {20.0f,
         50.0f,
         {segment(180, 260, 208, 254), segment(180, 260, 170, 242), segment(180, 260, 180, 238)},
         {}},
    };
    // Worked for X at azimuth 20, tilt 50, with axes 30 px long: 30 cos 20 = 28.19 across and 30
    // sin 20 cos 50 = 6.59 up. Truncated to 28 and 6, that takes (180, 260) to (208, 254).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.azimuth << "/" << c.tilt);
        view_state.azimuth = c.azimuth;
        view_state.tilt = c.tilt;
        // The projection is derived from the angles, so it has to be set up again after each
        // change to them.
        setup_view();
        // A new recorder for each case keeps segments of the previous view from satisfying this
        // one.
        platform::RecordingCanvas rc(&view_bitmap.picture);
        draw_axis_triad(rc.canvas);
        for (const std::string& s : c.drawn) EXPECT_TRUE(has(rc.lines, s)) << s;
        for (const std::string& s : c.absent) EXPECT_FALSE(has(rc.lines, s)) << s;
    }
    // In the plan view only two axes and their letters (X: 2 strokes, Y: 2) are drawn.
    view_state.azimuth = 0.0f;
    view_state.tilt = 0.0f;
    setup_view();
    platform::RecordingCanvas rc(&view_bitmap.picture);
    draw_axis_triad(rc.canvas);
    EXPECT_EQ(count_prefix(rc.lines, "polyline"), 2 + 2 + 2);
    EXPECT_EQ(axis_triad.shown[2], 0);
    // The X letter sits 6 px beyond the X end: strokes around (216, 260).
    EXPECT_TRUE(has(rc.lines, segment(213, 257, 220, 264)));
}

TEST_F(OverlayMarksTest, OriginMarksDottedWhileTheWorkOffsetIsZero) {
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(0.0f, 0.0f);
    platform::RecordingCanvas rc(&view_bitmap.picture);
    draw_origin_marks(rc.canvas);
    EXPECT_TRUE(has(rc.lines, "pen " + platform::pen_text(drawing_pens.red_dot)));
    EXPECT_TRUE(has(rc.lines, "background_mode transparent"));
    // Tool point cross at the projected program position (0, 0, 0).
    int tx = 0, ty = 0;
    project_to_screen_int(0.0, 0.0, 0.0, &tx, &ty);
    // The end point of a polyline is not drawn, so -2 to +3 covers the five pixels from tx - 2 to
    // tx + 2, symmetric about the point.
    EXPECT_TRUE(has(rc.lines, segment(tx - 2, ty, tx + 3, ty)));
    EXPECT_TRUE(has(rc.lines, segment(tx, ty - 2, tx, ty + 3)));
    // The machine X axis is 30 px long in the plan view at any scale.
    EXPECT_EQ(origin_marks.machine_axes[0].x - origin_marks.machine_origin.x, 30);

    // One nonzero component is enough to end the dotted style. The same offset moves the work
    // origin mark to the projection of (10, 0, 0).
    machine_position.work_offset[0] = 10.0;
    platform::RecordingCanvas solid(&view_bitmap.picture);
    draw_origin_marks(solid.canvas);
    EXPECT_FALSE(has(solid.lines, "pen " + platform::pen_text(drawing_pens.red_dot)));
    int wx = 0, wy = 0;
    project_to_screen_int(10.0, 0.0, 0.0, &wx, &wy);
    EXPECT_EQ(origin_marks.work_origin.x, wx);

    // With this setting at 0 the whole drawing is skipped, the tool point cross included.
    define_settings.basic_axis = 0;
    platform::RecordingCanvas off(&view_bitmap.picture);
    draw_origin_marks(off.canvas);
    EXPECT_EQ(count_prefix(off.lines, "polyline"), 0);
}

TEST_F(OverlayMarksTest, GridBoxHasTwelveEdgesInTheWideDottedPen) {
    make_block(100.0, 50.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    platform::RecordingCanvas rc(&view_bitmap.picture);
    draw_grid_box(rc.canvas);
    // Each edge is a polyline of its own, so the count equals the number of edges of a box.
    EXPECT_EQ(count_prefix(rc.lines, "polyline"), 12);
    EXPECT_TRUE(has(rc.lines, "pen " + platform::pen_text(drawing_pens.red_dot_wide)));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box spans lowest_z to top_z of the grid, and this edge is recorded from the bottom
    // upwards.
    project_to_screen_int(0.0, 0.0, height_grid.lowest_z, &x0, &y0);
    project_to_screen_int(0.0, 0.0, height_grid.top_z, &x1, &y1);
    EXPECT_TRUE(has(rc.lines, segment(x0, y0, x1, y1)));  // the vertical edge at (0, 0)
}

// Adds a window with an open pane context, because draw_move_path takes no canvas and draws on
// pane_dc. A test fills current_move, calls it and reads the calls from lines.
class MovePathTest : public OverlayMarksTest {
  protected:
    void SetUp() override {
        OverlayMarksTest::SetUp();
        make_block(100.0, 100.0, 30.0, 1.0);
        fit_at(0.0f, 0.0f);
        // Set after the fit, which would otherwise decide the scale. At 20 px per mm the 10 mm
        // test move is 200 px long.
        view_state.scale = 20.0;
        platform::WindowCreate c;
        c.width = 400;
        c.height = 300;
        window = platform::create_window(c);
        ASSERT_EQ(begin_pane_drawing(window), 1);
        // Attached once the context is open, so lines holds just what the test itself draws.
        pane_dc.canvas.record = &lines;
    }
    void TearDown() override {
        // The canvas points at a member of this fixture, so it is detached before the context
        // closes and the fixture is destroyed.
        pane_dc.canvas.record = nullptr;
        end_pane_drawing(window);
        OverlayMarksTest::TearDown();
    }
    static void line_move(int type, double feed) {
        CurrentMove& m = current_move;
        m.type = type;
        m.feed = feed;
        const double a[3] = {10, 10, 5}, b[3] = {20, 10, 5};
        // The path is drawn from the transformed points, so these are the ones to fill.
        std::copy(a, a + 3, m.transformed_start);
        std::copy(b, b + 3, m.transformed_end);
    }
    platform::WindowId window = 0;
    std::vector<std::string> lines;
};

TEST_F(MovePathTest, PenStyleByMoveTypeAndFeed) {
    // This is the limit between cutting and rapid style for linear moves. A feed of 4999 stays
    // solid, while 5000, equal to the limit, already takes the dash-dot pen.
    define_settings.rapid_feedrate = 5000.0;
    struct Case {
        int type;
        double feed;
        const platform::Pen& pen;
    };
    const Case cases[] = {{MOVE_RAPID, 0.0, drawing_pens.cut_path.dot},
                          {MOVE_LINEAR, 4999.0, drawing_pens.cut_path.solid},
                          {MOVE_LINEAR, 5000.0, drawing_pens.cut_path.dash_dot}};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    project_to_screen_int(10, 10, 5, &x0, &y0);
    project_to_screen_int(20, 10, 5, &x1, &y1);
    for (const Case& c : cases) {
        // Both ends are the same in all cases, so lines left over from the case before would hide
        // a missing segment.
        lines.clear();
        line_move(c.type, c.feed);
        draw_move_path(PATH_PENS_CUT);
        EXPECT_TRUE(has(lines, "pen " + platform::pen_text(c.pen))) << c.type << " " << c.feed;
        EXPECT_TRUE(has(lines, segment(x0, y0, x1, y1)));
    }
}

TEST_F(MovePathTest, HiddenRapidDrawsNeitherSegmentNorConstructionSquare) {
    define_settings.construction_point = 1;
    // With this flag set a rapid move leaves no recorded call at all, not even a pen selection.
    run_state.shift_at_start = 1;
    line_move(MOVE_RAPID, 0.0);
    draw_move_path(PATH_PENS_CUT);
    EXPECT_TRUE(lines.empty());
    // The same move is drawn again with only the flag changed. The square expected at its end runs
    // from -1 to +2 with exclusive right and bottom, so it is 3 x 3 pixels centred on the end
    // point.
    run_state.shift_at_start = 0;
    draw_move_path(PATH_PENS_CUT);
    int x1 = 0, y1 = 0;
    project_to_screen_int(20, 10, 5, &x1, &y1);
    EXPECT_TRUE(has(
        lines, "fill_rect " +
                   platform::rect_text(platform::PixelRect{x1 - 1, y1 - 1, x1 + 2, y1 + 2}) + " " +
                   platform::brush_text(platform::Brush{platform::BrushStyle::solid,
                                                        drawing_pens.construction.color})));
}

TEST_F(MovePathTest, ArcChordCountFromLengthAndRise) {
    // A quarter arc of radius 1 at PITCH(MOVE) 1 is 1.57 mm long: 2 chords, raised to 3.
    EXPECT_EQ(arc_path_chords(std::numbers::pi / 2, 0.0, 1.0), 3);
    EXPECT_EQ(arc_path_chords(3.0, 4.0, 1.0), 5);    // helix: hypot 5
    // 10.5 / 0.5 is a whole number and must not gain a chord, while 10.6 / 0.5 = 21.2 on the next
    // line is rounded up to 22.
    EXPECT_EQ(arc_path_chords(10.5, 0.0, 0.5), 21);  // 21 exactly
    EXPECT_EQ(arc_path_chords(10.6, 0.0, 0.5), 22);
    CurrentMove& m = current_move;
    // A quarter circle about (50, 50) from (51, 50) to (50, 51). The fields must agree with each
    // other: u1 points from the centre to the start, the normal +Z makes the turn
    // counterclockwise, and length is radius times angle, 1.57.
    m.type = MOVE_CCW_ARC;
    m.r1 = m.r2 = 1.0;
    m.angle = std::numbers::pi / 2;
    m.length = std::numbers::pi / 2;
    const double start[3] = {51, 50, 5}, centre[3] = {50, 50, 5}, end[3] = {50, 51, 5};
    std::copy(start, start + 3, m.transformed_start);
    std::copy(centre, centre + 3, m.transformed_centre);
    std::copy(end, end + 3, m.transformed_end);
    const double u1[3] = {1, 0, 0}, n[3] = {0, 0, 1};
    std::copy(u1, u1 + 3, m.u1);
    std::copy(n, n + 3, m.normal);
    draw_move_path(PATH_PENS_CUT);
    EXPECT_EQ(count_prefix(lines, "polyline"), 3);
    // The middle chord ends on the arc at 60 degrees: (50 + cos 60, 50 + sin 60).
    int xm = 0, ym = 0, xe = 0, ye = 0;
    // Three equal chords of a 90 degree arc meet at 30 and 60 degrees, so the last one runs from
    // the 60 degree point to the end of the arc.
    project_to_screen_int(50.5, 50 + std::sqrt(3.0) / 2, 5, &xm, &ym);
    project_to_screen_int(50, 51, 5, &xe, &ye);
    EXPECT_TRUE(has(lines, segment(xm, ym, xe, ye)));
}

TEST_F(OverlayMarksTest, DifferenceSegmentsByDirection) {
    make_block(4.0, 4.0, 10.0, 1.0);
    fit_at(315.0f, 45.0f);
    // Allocated after the block is made, because the reference grid is filled for
    // height_grid.cells nodes.
    ASSERT_EQ(alloc_basic_model_grid(), 1);
    float* b = reference_models.basic_grid;
    // Nodes without a reference surface give no segment, so only the three set below can
    // contribute.
    std::fill(b, b + height_grid.cells, NO_SURFACE);
    // A 4 mm block at pitch 1 has 5 nodes a side and the index is j * 5 + i. This is node (1, 1),
    // the next is (3, 2) and the last (3, 3); the block surface is at 10 everywhere.
    b[1 * 5 + 1] = 8.0f;   // material 2 mm above the reference: plus
    b[2 * 5 + 3] = 12.0f;  // cut 2 mm below it: minus
    b[3 * 5 + 3] = 10.0f;  // level: nothing
    struct Case {
        int direction, plus, minus;
    };
    for (const Case c : {Case{DIFFERENCE_BOTH, 1, 1}, Case{DIFFERENCE_PLUS_ONLY, 1, 0},
                         Case{DIFFERENCE_MINUS_ONLY, 0, 1}}) {
        platform::RecordingCanvas rc(&view_bitmap.picture);
        EXPECT_EQ(draw_reference_difference_lines(rc.canvas, c.direction), 0);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // A segment runs from the reference height to the block surface, 8 to 10 here and 12 to 10
        // for the minus node.
        project_to_screen_int(1, 1, 8.0, &x0, &y0);
        project_to_screen_int(1, 1, 10.0, &x1, &y1);
        EXPECT_EQ(has(rc.lines, segment(x0, y0, x1, y1)), c.plus == 1) << c.direction;
        project_to_screen_int(3, 2, 12.0, &x0, &y0);
        project_to_screen_int(3, 2, 10.0, &x1, &y1);
        EXPECT_EQ(has(rc.lines, segment(x0, y0, x1, y1)), c.minus == 1) << c.direction;
        // The total also rules out a segment at the level node and at nodes without a reference.
        EXPECT_EQ(count_prefix(rc.lines, "polyline"), c.plus + c.minus);
    }
    free_basic_model_grid();
}

}  // namespace
