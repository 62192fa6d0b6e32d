// Projection and its inverse, the view sectors, saturation of screen values and the
// perspective divisor, and the centring functions.
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <climits>

#include "view_test_support.h"

namespace {

using view_test::ViewTest;

// Every test starts from one fixed view, so expected pixels can be worked by hand: 2 px per mm
// about the rectangle's middle, with screen y growing downwards.
class ViewStateTest : public ViewTest {
  protected:
    // View rectangle (140,15)-(940,615), centre (50,50,0), scale 2.
    void SetUp() override {
        // The base set-up resets the view records, so it has to run before the values below are
        // written.
        ViewTest::SetUp();
        ASSERT_EQ(set_view_client_size(940, 615), 1);
        view_fit.centre = Vec3{50.0, 50.0, 0.0};
        view_state.scale = 2.0;
    }
    // The angles take effect through setup_view(), so tests change them here; scale and
    // perspective are read at projection time and can be changed afterwards without another call.
    static void angles(float azimuth, float tilt) {
        view_state.azimuth = azimuth;
        view_state.tilt = tilt;
        setup_view();
    }
    static std::pair<int, int> project16(double x, double y, double z) {
        std::int16_t sx = 0, sy = 0;
        project_to_screen(x, y, z, &sx, &sy);
        return {sx, sy};
    }
};

TEST_F(ViewStateTest, PlanViewProjectsAndInvertsTheReferencePoint) {
    angles(0.0f, 0.0f);
    EXPECT_EQ(view_state.screen_centre[0], 540.5);
    EXPECT_EQ(view_state.screen_centre[1], 315.5);
    // x = 540.5 + (60 - 50) x 2 = 560.5 and y = 315.5 - (70 - 50) x 2 = 275.5, both cut to whole
    // pixels; z 5 has no effect in plan view.
    EXPECT_EQ(project16(60.0, 70.0, 5.0), std::make_pair(560, 275));
    double p[3] = {0.0, 0.0, 0.0};
    screen_to_model_point(560, 275, p);
    EXPECT_DOUBLE_EQ(p[0], 60.0);
    EXPECT_DOUBLE_EQ(p[1], 70.0);
    EXPECT_DOUBLE_EQ(p[2], 0.0);
}

TEST_F(ViewStateTest, PerspectiveAndOrthographicAtAzimuth30Tilt60) {
    view_fit.eye_distance = 300.0;
    view_state.perspective = 1;
    angles(30.0f, 60.0f);
    // The point lies 100 x sin 30 x sin 60 = 43.3 mm deeper than the centre, so offsets shrink by
    // 300 / 343.3 = 0.874: 173.2 px across becomes 151.3, and 50 px up becomes 43.7.
    EXPECT_EQ(project16(150.0, 50.0, 0.0), std::make_pair(691, 271));
    view_state.perspective = 0;
    // Without the divisor: 540.5 + 100 x cos 30 x 2 = 713.7 and 315.5 - 100 x sin 30 x cos 60 x 2
    // = 265.5.
    EXPECT_EQ(project16(150.0, 50.0, 0.0), std::make_pair(713, 265));
}

TEST_F(ViewStateTest, SpecialAnglesNeverUsePerspective) {
    view_fit.eye_distance = 300.0;
    const float cases[][2] = {{30.0f, 0.0f},  {30.0f, 90.0f},  {0.0f, 45.0f},
                              {90.0f, 45.0f}, {180.0f, 45.0f}, {270.0f, 45.0f}};
    for (const auto& c : cases) {
        view_state.perspective = 1;
        angles(c[0], c[1]);
        const auto with = project16(120.0, 10.0, 40.0);
        view_state.perspective = 0;
        const auto without = project16(120.0, 10.0, 40.0);
        EXPECT_EQ(with, without) << "azimuth " << c[0] << " tilt " << c[1];
    }
    // Tilt 0: z plays no part; tilt 90: only z moves the point vertically.
    angles(30.0f, 0.0f);
    EXPECT_EQ(project16(120.0, 10.0, 40.0), project16(120.0, 10.0, -400.0));
    angles(30.0f, 90.0f);
    EXPECT_EQ(project16(50.0, 10.0, 40.0).second, 315 - 80);
}

// Each quadrant has three sectors: its exact axis angle, the open range below 45 degrees, and the
// rest from 45 up. So 200 = 2 x 90 + 20 gives 2 x 3 + 1 = 7.
TEST_F(ViewStateTest, SectorsOfTheAzimuth) {
    const struct {
        double azimuth;
        int sector;
    } cases[] = {{0, 0},   {30, 1},  {45, 2},  {89.9, 2}, {90, 3},   {100, 4},  {135, 5},
                 {180, 6}, {200, 7}, {225, 8}, {270, 9},  {300, 10}, {315, 11}, {359.9, 11}};
    for (const auto& c : cases) EXPECT_EQ(view_sector(c.azimuth), c.sector) << c.azimuth;
}

TEST_F(ViewStateTest, ScreenValuesSaturateInsteadOfWrapping) {
    angles(0.0f, 0.0f);
    view_state.scale = 1.0e6;
    // The offset is 950 x 1e6 = 9.5e8 px, which fits an int but not 16 bits; the scale of 1e12
    // below overflows the int as well.
    EXPECT_EQ(project16(1000.0, 50.0, 0.0).first, 32767);
    EXPECT_EQ(project16(-1000.0, 50.0, 0.0).first, -32768);
    int sx = 0, sy = 0;
    view_state.scale = 1.0e12;
    project_to_screen_int(1000.0, -1000.0, 0.0, &sx, &sy);
    EXPECT_EQ(sx, INT_MAX);
    EXPECT_EQ(sy, INT_MAX);
    std::int16_t nx = 0, ny = 0;
    project_node(-1000.0, 1000.0, 0.0, &nx, &ny);
    EXPECT_EQ(nx, -32768);
    EXPECT_EQ(ny, -32768);
}

// The divisor 300 - dz / 2 is 0 at 600 mm and -200 at 1000 mm; dividing by it unguarded would fail
// or turn the sign round.
TEST_F(ViewStateTest, PointsAtOrBehindTheEyeStayOnTheirSide) {
    view_fit.eye_distance = 300.0;
    view_state.perspective = 1;
    angles(30.0f, 60.0f);
    // Straight above the centre the eye depth is dz x cos(-60) = dz / 2: 600 mm reaches the
    // eye, 1000 mm lies behind it. Both stay far above the view instead of flipping below.
    for (double dz : {600.0, 1000.0, 1.0e9}) {
        const auto p = project16(50.0, 50.0, dz);
        EXPECT_EQ(p.first, 540) << dz;
        EXPECT_EQ(p.second, -32768) << dz;
        std::int16_t nx = 0, ny = 0;
        project_node(50.0, 50.0, dz, &nx, &ny);
        EXPECT_EQ(ny, -32768) << dz;
    }
}

TEST_F(ViewStateTest, NodeProjectionAgreesWithTheDoubleProjection) {
    view_fit.eye_distance = 500.0;
    for (int persp = 0; persp < 2; ++persp) {
        view_state.perspective = persp;
        angles(315.0f, 45.0f);
        for (double x = 0.0; x <= 100.0; x += 12.5) {
            std::int16_t ax = 0, ay = 0;
            project_node(x, 100.0 - x, 30.0, &ax, &ay);
            const auto d = project16(x, 100.0 - x, 30.0);
            // One pixel of difference is allowed, since the two projections may round to either
            // side of a pixel boundary.
            EXPECT_NEAR(ax, d.first, 1);
            EXPECT_NEAR(ay, d.second, 1);
        }
    }
}

TEST_F(ViewStateTest, CentreOnCellClampsOnlyTheHeightLookup) {
    make_block(10.0, 10.0, 30.0, 1.0);
    // Node (10, 0) is the corner nearest to cell (20, -3) in the 11 x 11 grid; its height of 7
    // stands out from the block top at 30.
    height_grid.heights[0 * height_grid.nx + 10] = 7.0f;
    centre_view_on_cell(20, -3);
    EXPECT_DOUBLE_EQ(view_fit.centre.x, 20.0);
    EXPECT_DOUBLE_EQ(view_fit.centre.y, -3.0);
    EXPECT_DOUBLE_EQ(view_fit.centre.z, 7.0);
}

TEST_F(ViewStateTest, CentreOnWorkpieceUsesNodeCountsOrTheTargetArea) {
    make_block(100.0, 50.0, 30.0, 1.0);
    centre_view_on_workpiece();
    // 100 mm at pitch 1 has 101 nodes, and the centre is half the node count times the pitch:
    // 50.5, not 50.
    EXPECT_DOUBLE_EQ(view_fit.centre.x, 101 * 0.5);
    EXPECT_DOUBLE_EQ(view_fit.centre.y, 51 * 0.5);
    EXPECT_DOUBLE_EQ(view_fit.centre.z, 15.0);
    view_fit.target_area = 1;
    height_grid.x0 = 5.0;
    view_fit.target_min = Vec3{10.0, 0.0, 0.0};
    view_fit.target_max = Vec3{30.0, 20.0, 10.0};
    centre_view_on_workpiece();
    // The target area's middle is taken relative to the grid origin: (10 + 30) / 2 - 5 = 15.
    EXPECT_DOUBLE_EQ(view_fit.centre.x, 15.0);
    EXPECT_DOUBLE_EQ(view_fit.centre.y, 10.0);
    EXPECT_DOUBLE_EQ(view_fit.centre.z, 5.0);
}

TEST_F(ViewStateTest, BatchModeChangesNothing) {
    batch_mode = 1;
    view_state.azimuth = 90.0f;
    setup_view();
    // setup_view() returns without taking over the new azimuth of 90, so the derived angle keeps
    // its earlier value.
    EXPECT_EQ(view_state.azimuth_d, 315.0);
    double p[3] = {1.0, 2.0, 3.0};
    screen_to_model_point(500, 300, p);
    EXPECT_EQ(p[0], 1.0);
}

}  // namespace
