// The light drag and the light line: azimuth steps, wrapping and the dead zone, a vertical
// drag tilting the light across the view (worked by hand), the tilt limit, the recomputed
// angles, and the dotted line drawn from the view centre.
#include "view/light_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "definitions/shading_light.h"
#include "view/view_navigation.h"
#include "view_test_support.h"

namespace {

using view_test::ViewTest;

constexpr double RADIANS = std::numbers::pi / 180.0;

class LightLineTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        reset_view_drag();
        make_view(860, 645);                  // view 140..860 x 15..645: centre px (500, 330)
        view_state.screen_centre[0] = 360.5;  // cx = 360, as the turning steps are worked
        view_state.screen_centre[1] = 315.5;  // cy = 315
        view_drag.last_cursor = platform::PixelPoint{400, 300};
    }
    static int drag_by(int dx, int dy) {
        const platform::PixelPoint from = view_drag.last_cursor;
        return drag_light_direction(platform::PixelPoint{from.x + dx, from.y + dy}, 1000);
    }
};

TEST_F(LightLineTest, HorizontalDragTurnsTheAzimuthInSteps) {
    shading_light.azimuth = 100.0;
    shading_light.elevation = 30.0;
    ASSERT_EQ(drag_by(5, 0), 1);  // trunc(5 x 72 / 360 + 0.5) = 1 step
    EXPECT_EQ(shading_light.azimuth, 102.5);
    EXPECT_NEAR(shading_light.vector[0], std::cos(102.5 * RADIANS) * 0.5, 1e-12);
    EXPECT_NEAR(shading_light.vector[1], std::sin(102.5 * RADIANS) * 0.5, 1e-12);
    EXPECT_NEAR(shading_light.vector[2], std::cos(30.0 * RADIANS), 1e-12);
    EXPECT_EQ(view_drag.spin_axis, 1);
    EXPECT_EQ(view_drag.last_cursor.x, 405);

    shading_light.azimuth = 358.5;
    ASSERT_EQ(drag_by(5, 0), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(shading_light.azimuth), 1.0f);
    shading_light.azimuth = 1.0;
    ASSERT_EQ(drag_by(-5, 0), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(shading_light.azimuth), 358.5f);
}

TEST_F(LightLineTest, SmallMovesDoNothing) {
    shading_light.azimuth = 100.0;
    EXPECT_EQ(drag_by(1, 1), 0);
    EXPECT_EQ(drag_by(2, 0), 0);
    EXPECT_EQ(shading_light.azimuth, 100.0);
    EXPECT_EQ(view_drag.last_cursor.x, 400);
}

TEST_F(LightLineTest, VerticalDragTiltsTheLightAcrossTheView) {
    // View azimuth 0: the reference direction is +X. A light straight up tilted by one
    // step turns 2.5 degrees toward +Y: (0, sin 2.5°, cos 2.5°), azimuth 90, angle 2.5.
    view_state.azimuth = 0.0f;
    setup_view();
    ASSERT_EQ(set_shading_light(0.0, 0.0, 1.0), 1);
    ASSERT_EQ(drag_by(0, -9), 1);  // trunc(9 x 36 / 315 + 0.5) = 1, upward
    EXPECT_NEAR(shading_light.vector[0], 0.0, 1e-12);
    EXPECT_NEAR(shading_light.vector[1], std::sin(2.5 * RADIANS), 1e-7);
    EXPECT_NEAR(shading_light.vector[2], std::cos(2.5 * RADIANS), 1e-7);
    EXPECT_NEAR(shading_light.azimuth, 90.0, 1e-9);
    EXPECT_NEAR(shading_light.elevation, 2.5, 1e-5);
    EXPECT_EQ(view_drag.spin_axis, 2);

    // The part along the reference direction stays; the vector stays a unit vector.
    ASSERT_EQ(set_shading_light(0.6, 0.0, 0.8), 1);
    ASSERT_EQ(drag_by(0, 27), 1);  // 3 steps, downward
    const double* L = shading_light.vector;
    EXPECT_NEAR(L[0], 0.6, 1e-12);
    EXPECT_NEAR(L[0] * L[0] + L[1] * L[1] + L[2] * L[2], 1.0, 1e-12);
    EXPECT_NEAR(std::atan2(L[1], L[2]), -7.5 * RADIANS, 1e-6);
}

TEST_F(LightLineTest, TiltStopsAtTheLimit) {
    view_state.azimuth = 0.0f;
    setup_view();
    ASSERT_EQ(set_shading_light(0.0, 1.0, 0.01), 1);  // almost 90 degrees across
    ASSERT_EQ(drag_by(0, -90), 1);
    EXPECT_NEAR(shading_light.vector[1], 1.0, 1e-9);
    EXPECT_NEAR(shading_light.vector[2], 0.0, 1e-7);
    EXPECT_EQ(drag_by(0, -90), 0) << "at 90 a further drag changes nothing";
}

TEST_F(LightLineTest, LineRunsFromAThirdOfTheWayOutAlongTheLight) {
    make_block(10.0, 10.0, 5.0, 1.0);
    view_state.azimuth = 0.0f;
    view_state.tilt = 0.0f;
    setup_view();
    view_state.screen_centre[0] = 500.5;
    view_state.screen_centre[1] = 330.5;
    view_state.scale = 2.0;
    view_fit.centre = Vec3{5.0, 5.0, 0.0};
    ASSERT_EQ(set_shading_light(1.0, 0.0, 0.0), 1);
    platform::Canvas dc;
    platform::init_canvas(dc, &view_bitmap.picture);
    // k = 630 / 2 x 0.5 = 157.5 mm: from 52.5 mm to 157.5 mm along +X, 105 px to 315 px.
    const platform::PixelRect box = draw_light_line(dc, 1);
    EXPECT_EQ(box.left, 605 - 2);
    EXPECT_EQ(box.right, 815 + 3);
    EXPECT_EQ(picture_pixel(605, 330), drawing_pens.red_dot_wide.color);
    EXPECT_NE(picture_pixel(560, 330), drawing_pens.red_dot_wide.color);
    EXPECT_NE(picture_pixel(830, 330), drawing_pens.red_dot_wide.color);
}

}  // namespace
