// Surface measurement: the circle through three points (worked by hand, on a tilted circle
// and on a line), the curvature radii against that circle as a second method, and the
// measurement of picked nodes on a plan view: points, steps, the same node twice, the
// watched cell of tools 8 and 9, the edges of a grid two nodes wide, and the red cross.
#include "view/measurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/shell/windows.h"
#include "view/grid_picking.h"
#include "view/pane_dc.h"
#include "view_test_support.h"
#include "workpiece/stroke_list.h"

namespace {

using view_test::ViewTest;

TEST(CircleRadius3pt, WorkedCasesAndATiltedCircle) {
    const float a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    const double c[3] = {2, 0, 0};
    EXPECT_NEAR(circle_radius_3pt(a, b, c), 1.0, 1e-12);
    const float l1[3] = {0, 0, 0}, l2[3] = {1, 2, 3};
    const double l3[3] = {2, 4, 6};
    EXPECT_EQ(circle_radius_3pt(l1, l2, l3), RADIUS_COLLINEAR);
    const float same[3] = {4, 4, 4};
    const double same_d[3] = {4, 4, 4};
    EXPECT_EQ(circle_radius_3pt(same, same, same_d), RADIUS_COLLINEAR);

    // Three points of a circle of radius 5 about (1, 2, 3) in a plane tilted about X and Z.
    const double r = 5.0, tilt = 0.6, turn = 1.1;
    float p[2][3];
    double q[3];
    const double angles[3] = {0.3, 1.9, 4.0};
    for (int k = 0; k < 3; ++k) {
        const double u = r * std::cos(angles[k]), v = r * std::sin(angles[k]);
        const double y = v * std::cos(tilt), z = v * std::sin(tilt);
        const double pt[3] = {1 + u * std::cos(turn) - y * std::sin(turn),
                              2 + u * std::sin(turn) + y * std::cos(turn), 3 + z};
        for (int c2 = 0; c2 < 3; ++c2) {
            if (k < 2)
                p[k][c2] = static_cast<float>(pt[c2]);
            else
                q[c2] = pt[c2];
        }
    }
    EXPECT_NEAR(circle_radius_3pt(p[0], p[1], q), 5.0, 1e-5);
}

TEST(CurvatureRadius, WorkedCasesAndTheCircleThroughTheNeighbours) {
    EXPECT_NEAR(curvature_radius(-0.5f, -0.5f, 1.0), -1.3, 1e-12);  // t = -1.25, u = 0
    EXPECT_EQ(curvature_radius(1.0f, -1.0f, 1.0), CURVATURE_PLANE);
    EXPECT_EQ(curvature_radius(0.0f, 0.0f, 0.5), CURVATURE_PLANE);
    // The radius is the circle's through (-p, a), (0, 0) and (p, b), to 0.1 mm, negative
    // when the neighbours lie lower (the centre below).
    const struct {
        float a, b;
        double p;
    } cases[] = {{0.2f, 0.7f, 1.0}, {-0.3f, -0.05f, 0.5}, {1.5f, 0.25f, 2.0}, {-2.0f, 1.0f, 1.0}};
    for (const auto& c : cases) {
        const float left[3] = {static_cast<float>(-c.p), 0.0f, c.a};
        const float centre[3] = {0.0f, 0.0f, 0.0f};
        const double right[3] = {c.p, 0.0, c.b};
        const double circle = circle_radius_3pt(left, centre, right);
        const double expected = std::round(circle * 10.0) / 10.0;
        const double got = curvature_radius(c.a, c.b, c.p);
        EXPECT_NEAR(std::fabs(got), expected, 1e-9) << c.a << " " << c.b;
        EXPECT_EQ(got < 0.0, c.a + c.b < 0.0f) << c.a << " " << c.b;
    }
}

std::vector<std::string> sounds;
int pick_panes = 0;

// Plan view of a 10 x 10 mm block at pitch 1 and 20 px per mm centred on (5, 5).
class MeasurementTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        reset_stroke_list();
        reset_measurement();
        ASSERT_EQ(alloc_stroke_buffers(), 1);
        sounds.clear();
        pick_panes = 0;
        measure_hooks.play_sound = [](const char* n) { sounds.push_back(n); };
        measure_hooks.show_pick_panes = [] { ++pick_panes; };
        platform::WindowCreate c;
        c.title = "view";
        c.width = 956;
        c.height = 661;
        window = platform::create_window(c);
        view_create_resources();
        ASSERT_EQ(view_window_created(window), 1);
        lay_out(10.0, 10.0);
    }
    void TearDown() override {
        reset_stroke_list();
        reset_measurement();
        ViewTest::TearDown();
    }
    void lay_out(double w, double d) {
        make_block(w, d, 5.0, 1.0);
        height_grid.state = MODEL_STATE_CUT;
        view_state.azimuth = 0.0f;
        view_state.tilt = 0.0f;
        setup_view();
        view_state.scale = 20.0;
        set_display_step(0);
        view_fit.centre = Vec3{5.0, 5.0, 0.0};
        project_grid_nodes();
    }
    void cursor_on(int i, int j) {
        platform::window_state.cursor = platform::client_to_screen(window, node_px(i, j));
    }
    void measure(int i, int j, int tool = MEASURE_TOOL_DRAG) {
        cursor_on(i, j);
        measure_surface_point(window, tool, 1);
    }
    float& height(int i, int j) { return height_grid.heights[j * height_grid.nx + i]; }
    static platform::Point node_px(int i, int j) {
        int x = 0, y = 0;
        project_to_screen_int(i * height_grid.pitch, j * height_grid.pitch, 0.0, &x, &y);
        return platform::Point{x, y};
    }
    platform::WindowId window = 0;
};

TEST_F(MeasurementTest, DragStoresPointsWithTheirSteps) {
    height(3, 4) = 4.0f;
    machine_position.work_offset[2] = 1.0;
    measure(3, 4);
    ASSERT_EQ(stroke_list.count, 1);
    EXPECT_EQ(stroke_list.points[0].x, 3.0f);
    EXPECT_EQ(stroke_list.points[0].y, 4.0f);
    EXPECT_EQ(stroke_list.points[0].z, 3.0f);
    EXPECT_EQ(measure_result.distance, 0.0);
    EXPECT_EQ(measure_result.radius_3pt, 0.0);

    measure(3, 4);  // the same node again: stored once
    EXPECT_EQ(stroke_list.count, 1);

    measure(6, 8);
    ASSERT_EQ(stroke_list.count, 2);
    EXPECT_EQ(measure_result.delta_x, 3.0);
    EXPECT_EQ(measure_result.delta_y, 4.0);
    EXPECT_EQ(measure_result.delta_z, 1.0);  // 5 - 1 against 4 - 1
    EXPECT_NEAR(measure_result.distance, std::sqrt(26.0), 1e-12);
    EXPECT_EQ(stroke_list.last_node[0], 6);
    EXPECT_EQ(stroke_list.last_node[1], 8);

    measure(9, 2);  // the middle of the plane at (9, 2): flat both ways
    EXPECT_EQ(measure_result.radius_x, CURVATURE_PLANE);
    EXPECT_EQ(measure_result.radius_y, CURVATURE_PLANE);
    EXPECT_EQ(pick_panes, 3);
    EXPECT_EQ(sounds, (std::vector<std::string>{"workset.wav", "workset.wav", "workset.wav"}));
}

TEST_F(MeasurementTest, ThreeCollinearPointsAreALine) {
    measure(1, 1);
    measure(3, 3);
    measure(5, 5);
    EXPECT_EQ(measure_result.radius_3pt, RADIUS_COLLINEAR);
    measure(5, 1);  // (3, 3), (5, 5), (5, 1): a right angle at (3, 3), radius half of 4
    EXPECT_NEAR(measure_result.radius_3pt, 2.0, 1e-5);
}

TEST_F(MeasurementTest, TheFirstPointIsStoredWhateverTheEmptySlotsHold) {
    height(0, 0) = 0.0f;  // the work point (0, 0, 0), as the unused slots hold
    measure(0, 0);
    EXPECT_EQ(stroke_list.count, 1);
    EXPECT_EQ(pick_panes, 1);
}

TEST_F(MeasurementTest, WatchedCellOfTools8And9) {
    height(2, 7) = 3.5f;
    measure(2, 7, MEASURE_TOOL_STOP_AT_HEIGHT);
    EXPECT_EQ(watched_cell.index, 7 * 11 + 2);
    EXPECT_EQ(watched_cell.height, 3.5f);
    EXPECT_EQ(stroke_list.count, 0) << "tools 8 and 9 store no point";
    EXPECT_EQ(stroke_list.last_node[0], 2);

    platform::window_state.cursor = platform::client_to_screen(window, platform::Point{300, 300});
    measure_surface_point(window, MEASURE_TOOL_STOP_AT_CUT, 0);
    EXPECT_EQ(watched_cell.index, height_grid.cells + 1);
    EXPECT_EQ(measure_result.searched_line, SEARCHED_LINE_NONE);
}

TEST_F(MeasurementTest, LineTagOfThePickedNode) {
    ASSERT_NE(height_grid.line_tags, nullptr);
    height_grid.line_tags[4 * 11 + 3] = 1234;
    measure(3, 4, MEASURE_TOOL_NC_SEARCH);
    EXPECT_EQ(measure_result.searched_line, 1234);
    EXPECT_EQ(sounds.front(), "touch.wav");
    EXPECT_EQ(stroke_list.count, 0) << "only tool 1 advances the count";
}

TEST_F(MeasurementTest, GridTwoNodesAcrossIsAPlaneThatWay) {
    lay_out(1.0, 10.0);  // nx = 2
    for (int j = 0; j < height_grid.ny; ++j) {
        height(0, j) = 4.0f + j;  // each row level across, the rows rising
        height(1, j) = 4.0f + j;
    }
    measure(1, 3);
    EXPECT_EQ(measure_result.radius_x, CURVATURE_PLANE);
    EXPECT_EQ(measure_result.radius_y, CURVATURE_PLANE);  // a straight slope along Y
}

TEST_F(MeasurementTest, RedCrossAtTheNode) {
    measure(3, 4);
    const platform::Surface& s = *platform::window_surface(window);
    const platform::Point at = node_px(3, 4);
    const platform::Color red = drawing_pens.red.color;
    for (int d = -2; d <= 2; ++d) {
        EXPECT_EQ(platform::surface_pixel(s, at.x + d, at.y), red) << d;
        EXPECT_EQ(platform::surface_pixel(s, at.x, at.y + d), red) << d;
    }
    EXPECT_NE(platform::surface_pixel(s, at.x + 3, at.y), red);
    EXPECT_NE(platform::surface_pixel(s, at.x - 3, at.y), red);
    EXPECT_NE(platform::surface_pixel(s, at.x + 1, at.y + 1), red);
}

}  // namespace
