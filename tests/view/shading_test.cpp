// Shade levels under the default light, triangle bands and the brush choice of a cell.
#include "view/shading.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace {

using view_test::ViewTest;

// Checks which brush a displayed cell gets, on a small flat block. A brush number is a shade level
// inside a ramp of 50 plus the ramp's offset, so many checks compare with flat_level, the level of
// a horizontal surface, plus a multiple of 50. The corners' attributes, the colour settings and
// the run state choose the ramp; the triangle's normal chooses the level. Levels depend on the
// view's angles, so a test that changes an angle calls setup_view again before it shades.
class ShadingTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        make_block(4.0, 4.0, 10.0, 1.0);  // 5 x 5 nodes, flat at 10
        view_state.azimuth = 315.0f;
        view_state.tilt = 45.0f;
        setup_view();
        const float up[3] = {0.0f, 0.0f, 1.0f};
        flat_level = shade_level(up);
    }
    static void attr(int i, int j, CellAttribute a) {
        height_grid.attributes[static_cast<std::size_t>(j) * height_grid.nx + i] = a;
    }
    static void height(int i, int j, float h) {
        height_grid.heights[static_cast<std::size_t>(j) * height_grid.nx + i] = h;
    }
    struct Shade {
        // -7 is no brush number, so finding it unchanged shows that the triangle was given no
        // brush.
        int brush[2] = {-7, -7};
        float fa = 0.0f, fb = 0.0f;
    };
    static Shade shade(int i0, int j0, int w = 1, int h = 1) {
        Shade s;
        // Takes the far corner as well as the cell's size, so i0 + w and j0 + h have to stay
        // within the 5 x 5 nodes.
        cell_shade_colours(i0, i0 + w, w, j0, j0 + h, h, s.brush, &s.fa, &s.fb);
        return s;
    }
};

TEST_F(ShadingTest, FlatNormalUnderTheDefaultLight) {
    const float up[3] = {0.0f, 0.0f, 1.0f};
    const struct {
        float tilt;
        int level;
    } cases[] = {{0.0f, 49}, {30.0f, 31}, {45.0f, 25}, {60.0f, 24}};
    for (const auto& c : cases) {
        view_state.tilt = c.tilt;
        setup_view();
        EXPECT_EQ(shade_level(up), c.level) << c.tilt;
    }
}

TEST_F(ShadingTest, NoHighlightLeavesTheBaseLevel) {
    // Light along the view direction: a wall facing the viewer mirrors it no closer to
    // the eye than a right angle, so it keeps its base level 0.
    const double* v = view_state.view_dir;
    ASSERT_EQ(set_shading_light(v[0], v[1], v[2]), 1);
    const float wall[3] = {0.0f, -1.0f, 0.0f};
    EXPECT_EQ(shade_level(wall), 0);
    const float up[3] = {0.0f, 0.0f, 1.0f};
    EXPECT_EQ(shade_level(up), 24);
}

TEST_F(ShadingTest, TriangleBands) {
    const struct {
        int c0, c1, c2, band;
    } cases[] = {{2, 2, 5, 2}, {3, 0, 0, 3}, {1, 2, 0, 0}, {0, 0, 0, 0},
                 {0, 0, 4, 4}, {5, 0, 5, 5}, {1, 2, 3, 0}, {0, 6, 6, 6}};
    // A pair of equal bands wins, as in 2, 2, 5. A lone band beside two zeros is taken, as in 0,
    // 0, 4. Different bands without a pair give 0, as in 1, 2, 0.
    for (const auto& c : cases)
        EXPECT_EQ(triangle_band(c.c0, c.c1, c.c2), c.band) << c.c0 << c.c1 << c.c2;
}

TEST_F(ShadingTest, FlatCellPicksItsRamp) {
    Shade s = shade(0, 0);
    EXPECT_EQ(s.brush[0], flat_level);
    EXPECT_EQ(s.brush[1], flat_level);
    // For a horizontal surface the facing value is the cosine of the tilt; it falls to zero or
    // below once a triangle turns away.
    EXPECT_FLOAT_EQ(s.fa, static_cast<float>(view_state.cos_tilt));

    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) attr(i, j, cell_pen_byte(2));
    // Pen n uses the ramp at 50 * (n + 1): 150 for pen 2 here, 300 for pen 5 in the direction
    // test.
    EXPECT_EQ(shade(0, 0).brush[0], flat_level + 150);

    attr(0, 0, cell_pen_byte(2) | CELL_PAINT_MARK);
    attr(1, 0, cell_pen_byte(2) | CELL_PAINT_MARK);
    EXPECT_EQ(shade(0, 0).brush[0], flat_level + 150) << "paint on two corners only";
    // The third mark completes the corners (0,0), (1,0) and (0,1), and the paint ramp then
    // replaces the pen's.
    attr(0, 1, cell_pen_byte(2) | CELL_PAINT_MARK);
    EXPECT_EQ(shade(0, 0).brush[0], flat_level + 450);

    // Interference outranks the paint marks, which are still set.
    run_state.cutting_state = CUTTING_INTERFERENCE;
    EXPECT_EQ(shade(0, 0).brush[0], flat_level + 500);
}

TEST_F(ShadingTest, DiscolourationBandNeedsTheModeAndTheLevels) {
    discolour_levels.lower_level = 5.0f;
    discolour_levels.upper_level = 10.0f;
    EXPECT_EQ(shade(0, 0).brush[0], flat_level);
    discolour_levels.mode = 1;
    EXPECT_EQ(shade(0, 0).brush[0], flat_level + 50);
    // The surface lies exactly at 10, so the upper level is inclusive: 10.0 takes it in and 9.99
    // does not.
    discolour_levels.upper_level = 9.99f;
    EXPECT_EQ(shade(0, 0).brush[0], flat_level);
}

TEST_F(ShadingTest, DirectionModeReadsOnlyTheDirectionBits) {
    define_settings.color_mode = 1;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            attr(i, j,
                 cell_with_direction(cell_pen_byte(5), CUT_DIRECTION_UP) | CELL_BIT7 | CELL_BIT6);
    EXPECT_EQ(shade(0, 0).brush[0], flat_level + 100);
    // The same bytes give the pen's ramp once the direction colours are off.
    define_settings.color_mode = 0;
    EXPECT_EQ(shade(0, 0).brush[0], flat_level + 300);
}

TEST_F(ShadingTest, TriangleFacingAwayGetsNoBrush) {
    // Seen from -y: corner (0,0) raised, so triangle a leans toward +y, away from the
    // viewer, while triangle b stays flat.
    view_state.azimuth = 0.0f;
    setup_view();
    // A rise of 100 mm across a 1 mm cell. The corner belongs to the first triangle alone, so the
    // second keeps its flat normal.
    height(0, 0, 110.0f);
    Shade s = shade(0, 0);
    EXPECT_LE(s.fa, 0.0f);
    EXPECT_EQ(s.brush[0], -7);
    EXPECT_GT(s.fb, 0.0f);
    EXPECT_GE(s.brush[1], 0);
}

TEST_F(ShadingTest, SlopeNormalsAndTheLastPartialCell) {
    // Rising by 1 mm per node along y, and a cell 2 nodes wide and 1 high.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) height(i, j, 10.0f + j);
    // Unit normal of a 45 degree slope: (0, -1, 1) divided by the square root of 2.
    const float n[3] = {0.0f, -0.70710677f, 0.70710677f};
    const Shade square = shade(0, 0);
    EXPECT_EQ(square.brush[0], shade_level(n));
    EXPECT_EQ(square.brush[1], shade_level(n));
    // The slope is the same over a cell twice as wide, so level and facing value must not change
    // with the cell's shape.
    const Shade wide = shade(0, 0, 2, 1);
    EXPECT_EQ(wide.brush[0], shade_level(n));
    EXPECT_NEAR(wide.fa, square.fa, 1e-6);
}

}  // namespace
