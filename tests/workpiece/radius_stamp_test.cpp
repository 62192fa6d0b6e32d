// RADIUS form tool and scriber stamps.
#include "workpiece/radius_stamp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stamp_fixture.h"

namespace {

class RadiusStampTest : public StampFixture {
protected:
    // D10 with corner radius 2: ring at rho 3, centre face at height 1 out to e.
    static void radius_tool() {
        cylinder_tool(TOOL_TYPE_RADIUS, 10.0, 2.0, 1);
        CurrentTool& t = current_tool;
        CutterGeometry& g = cutter_geometry;
        const double e = 3.0 - std::sqrt(3.0);
        t.shape.corner_offset = static_cast<float>(e);
        t.shape.corner_height = 1.0f;
        g.corner_centre_height = 2.0;
        g.radius_flat_sq = e * e;
    }
};

TEST_F(RadiusStampTest, PlungeCutsTheRingDeepestAndTheCentreFaceFlat) {
    make_block(100.0, 100.0, 30.0, 0.5);
    radius_tool();
    plunge(50.0, 50.0, 25.0);
    struct Row {
        int di;  // columns right of the axis (pitch 0.5)
        float height;
    };
    const Row rows[] = {{0, 26.0f},  {1, 26.0f},  {2, 26.0f},
                        {3, static_cast<float>(27.0 - std::sqrt(4.0 - 2.25))},
                        {4, static_cast<float>(27.0 - std::sqrt(3.0))},
                        {6, 25.0f},  {8, static_cast<float>(27.0 - std::sqrt(3.0))},
                        {10, 27.0f}, {11, 30.0f}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(height_at(100 + r.di, 100), r.height) << r.di;
        EXPECT_FLOAT_EQ(height_at(100 - r.di, 100), r.height) << -r.di;
        EXPECT_FLOAT_EQ(height_at(100, 100 + r.di), r.height) << r.di;
    }
    EXPECT_EQ(stamp_result.tip_contact, 0);
}

TEST_F(RadiusStampTest, TipCheckUsesTheRecessedCentre) {
    make_block(100.0, 100.0, 30.0, 0.5);
    radius_tool();
    check_modes.tip_check = 2;
    plunge(50.0, 50.0, 25.0);
    EXPECT_EQ(stamp_result.tip_contact, 1);
    EXPECT_EQ(height_grid.attribute_colouring, ATTRIBUTE_COLOURING_SOME);

    make_block(100.0, 100.0, 30.0, 0.5);
    for (int k = 0; k < height_grid.cells; ++k) height_grid.heights[k] = 30.0f;
    check_modes.tip_check = 1;
    plunge(50.0, 50.0, 25.0);
    EXPECT_EQ(stamp_result.tip_contact, 0);
    EXPECT_DOUBLE_EQ(required_values.centre_height, 4.0);  // 30 over the face at 26
}

TEST_F(RadiusStampTest, ShallowPlungeLeavesTheCentreStanding) {
    make_block(100.0, 100.0, 30.0, 0.5);
    radius_tool();
    plunge(50.0, 50.0, 29.5);  // the centre face at 30.5 stays above the block
    EXPECT_FLOAT_EQ(height_at(100, 100), 30.0f);
    EXPECT_FLOAT_EQ(height_at(106, 100), 29.5f);
    EXPECT_EQ(stamp_result.material_removed, 1);
}

// The trailing ring passes over the nodes the first plunge left on the centre face: a
// straight move along +x must cut them down to the ring bottom as well.
TEST_F(RadiusStampTest, StraightMoveCutsWithTheTrailingRing) {
    make_block(100.0, 100.0, 30.0, 0.5);
    radius_tool();
    plunge(30.0, 50.0, 27.0);
    EXPECT_FLOAT_EQ(height_at(60, 100), 28.0f);  // x 30 under the centre face
    for (int k = 1; k <= 60; ++k) {
        const double x = 30.0 + 0.5 * k;
        stamp(x, 50.0, 27.0, x - 0.5, 50.0, 0.5, 0.0, 0.0, 1, k);
    }
    for (int i = 54; i <= 126; ++i) EXPECT_FLOAT_EQ(height_at(i, 100), 27.0f) << i * 0.5;
    EXPECT_NEAR(height_at(53, 100), 29.0 - std::sqrt(4.0 - 0.25), 1e-5);  // x 26.5: rho 3.5
}

// A node exactly on the ring of the second plunge lies at the ring bottom, whatever the
// first plunge left inside the ring on the way out from the axis.
TEST_F(RadiusStampTest, SecondPlungeCutsItsRingBottom) {
    make_block(100.0, 100.0, 30.0, 0.5);
    radius_tool();
    plunge(30.0, 50.0, 27.0);
    plunge(30.5, 50.0, 27.0);
    EXPECT_FLOAT_EQ(height_at(67, 100), 27.0f);  // x 33.5: rho 3 from 30.5
    EXPECT_FLOAT_EQ(height_at(55, 100), 27.0f);  // x 27.5
    EXPECT_FLOAT_EQ(height_at(61, 106), 27.0f);  // (30.5, 53)
}

class ScriberTest : public StampFixture {
protected:
    void SetUp() override {
        StampFixture::SetUp();
        cylinder_tool(TOOL_TYPE_SCRIBER, 1.0, 0.0, 2);
        current_tool.shape.length = 0.1f;
    }
    // A line along +u at y = 10 from x = 5 to 15, one stamp per 0.5 mm.
    static void scribe_line() {
        for (int k = 1; k <= 20; ++k) {
            stamp(5.0 + 0.5 * k, 10.0, 0.0, 5.0 + 0.5 * (k - 1), 10.0, 0.5, 0.0, 0.0, 1, k);
        }
    }
};

TEST_F(ScriberTest, TwoPassesLeaveOneDepthBelowTheSurfaceBeforeTheRun) {
    make_block(20.0, 20.0, 10.0, 0.5);
    scribe_line();
    scribe_line();
    EXPECT_FLOAT_EQ(height_at(20, 20), 9.9f);  // (10, 10)
    EXPECT_FLOAT_EQ(height_at(20, 21), 9.9f);  // 0.5 off the line: inside the radius
    EXPECT_FLOAT_EQ(height_at(20, 22), 10.0f);
    EXPECT_EQ(attribute_at(20, 20), 0x04);
    EXPECT_EQ(stamp_result.tip_contact + stamp_result.material_removed, 0);
    EXPECT_EQ(stamp_result.cut_kind, CUT_KIND_UNSET);
}

TEST_F(ScriberTest, WithoutBackupItScribesBelowTheCurrentSurface) {
    // Every stamp scribes below the surface it finds, so each of the three stamps that
    // reach node (10, 10) lowers it once more.
    set_grid_data_level(3);
    make_block(20.0, 20.0, 10.0, 0.5);
    scribe_line();
    EXPECT_NEAR(height_at(20, 20), 9.7, 1e-5);
    EXPECT_NEAR(height_at(10, 20), 9.9, 1e-5);  // x = 5: reached by the first stamp only
    EXPECT_NEAR(stamp_result.removed_volume, 5 * 0.1 * 0.25, 1e-6);
    scribe_line();
    EXPECT_NEAR(height_at(20, 20), 9.4, 1e-5);
}

TEST_F(ScriberTest, RapidOrRapidFeedChangesNothing) {
    make_block(20.0, 20.0, 10.0, 0.5);
    stamp_context.move_type = STAMP_MOVE_RAPID;
    scribe_line();
    stamp_context.move_type = STAMP_MOVE_LINEAR;
    stamp_context.rapid_feedrate = 1000.0;
    scribe_line();
    EXPECT_EQ(count_heights(10.0f), height_grid.cells);
}

TEST_F(ScriberTest, PenZeroAndDepthZeroOnlyPaints) {
    make_block(20.0, 20.0, 10.0, 0.5);
    current_tool.pen = 0;
    current_tool.pen_colour = 0;
    current_tool.shape.length = 0.0f;
    scribe_line();
    EXPECT_EQ(count_heights(10.0f), height_grid.cells);
    EXPECT_EQ(attribute_at(20, 20), CELL_PAINT_MARK);
    EXPECT_EQ(attribute_at(20, 23), 0);
}

}  // namespace
