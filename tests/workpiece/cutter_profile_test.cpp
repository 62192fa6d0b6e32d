// The profile of revolution zone by zone, on geometry set up by hand so that each zone's
// rule is checked on its own (tool selection derives the same fields from tool files; its
// tests check the two together).
#include "workpiece/cutter_profile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "workpiece/current_tool.h"

namespace {

class CutterProfileTest : public ::testing::Test {
protected:
    void SetUp() override { reset_current_tool(); }

    // A cylinder tool of radius rt with corner radius r (0 flat, rt ball) and no holder.
    static void cylinder(double rt, double r, int type) {
        CutterGeometry& g = cutter_geometry;
        current_tool.shape.type = type;
        current_tool.shape.corner_radius = static_cast<float>(r);
        g.corner_radius = r;
        g.corner_radius_sq = r * r;
        const bool ball = std::fabs(rt - r) < 0.001;
        g.lower_tangent_radius = ball ? 0.0 : rt - r;
        g.corner_centre_radius = g.lower_tangent_radius;
        g.corner_centre_height = r;
        g.upper_tangent_radius = g.cutting_radius = g.shank_radius = rt;
        g.flank_offset = r;
        squares();
    }

    static void squares() {
        CutterGeometry& g = cutter_geometry;
        g.lower_tangent_radius_sq = g.lower_tangent_radius * g.lower_tangent_radius;
        g.upper_tangent_radius_sq = g.upper_tangent_radius * g.upper_tangent_radius;
        g.cutting_radius_sq = g.cutting_radius * g.cutting_radius;
        g.shank_radius_sq = g.shank_radius * g.shank_radius;
        g.neck_radius_sq = g.neck_radius * g.neck_radius;
        g.flat_tip_radius_sq = g.flat_tip_radius * g.flat_tip_radius;
        g.holder_radius_sq = g.holder_radius * g.holder_radius;
        for (int i = 0; i < HOLDER_RADIUS_COUNT; ++i) {
            g.holder_section_radius_sq[i] = g.holder_section_radius[i] * g.holder_section_radius[i];
        }
    }

    static double z(double tip, double rho) {
        return tool_z_at_distance(tip, tip + cutter_geometry.corner_centre_height, rho, rho * rho);
    }
};

TEST_F(CutterProfileTest, BallFlatAndBullNoseCorners) {
    cylinder(5.0, 5.0, 1);
    cutter_geometry.corner_centre_radius = 0.0;
    EXPECT_FLOAT_EQ(z(10.0, 3.0), 11.0f);   // 5 - sqrt(25 - 9) above the tip
    EXPECT_FLOAT_EQ(z(10.0, 5.0), 15.0f);
    EXPECT_FLOAT_EQ(z(10.0, 0.0), 10.0f);

    cylinder(5.0, 0.0, 2);
    EXPECT_FLOAT_EQ(z(10.0, 4.999), 10.0f);  // flat bottom up to the radius itself
    EXPECT_FLOAT_EQ(z(10.0, 5.0), 10.0f);

    cylinder(5.0, 2.0, 3);
    EXPECT_NEAR(z(0.0, 4.0), 0.2679492, 1e-6);  // 2 - sqrt(4 - 1)
    EXPECT_FLOAT_EQ(z(0.0, 3.0), 0.0f);
    EXPECT_FLOAT_EQ(z(0.0, 5.0), 2.0f);
}

TEST_F(CutterProfileTest, InvertedCornerIsConcave) {
    // BULL with R = -2: corner centre at rho 3, height 2; the corner rises to 2 at the edge.
    cylinder(5.0, 2.0, 0);
    current_tool.shape.corner_radius = -2.0f;
    EXPECT_FLOAT_EQ(z(0.0, 3.0), 0.0f);
    EXPECT_NEAR(z(0.0, 4.0), 2.0 - 2.0 + std::sqrt(4.0 - 1.0), 1e-6);
    EXPECT_FLOAT_EQ(z(0.0, 5.0), 2.0f);
}

TEST_F(CutterProfileTest, PointedBottomWithFlatTip) {
    // General tool, bottom angle 45 (slope exactly 1), flat tip radius 1.
    CutterGeometry& g = cutter_geometry;
    cylinder(5.0, 0.0, 0);
    g.bottom_slope = 1.0;
    g.flat_tip_radius = 1.0;
    squares();
    EXPECT_FLOAT_EQ(z(0.0, 0.5), 0.0f);
    EXPECT_FLOAT_EQ(z(0.0, 2.0), 1.0f);
    g.flat_tip_radius = 0.0;  // a cone from the tip
    squares();
    EXPECT_FLOAT_EQ(z(0.0, 2.0), 2.0f);
}

TEST_F(CutterProfileTest, OvalBottomFollowsTheEllipse) {
    CutterGeometry& g = cutter_geometry;
    cylinder(5.0, 0.0, 6);
    g.bottom_slope = -1.0;
    g.oval_radius = 5.0;
    g.oval_radius_sq = 25.0;
    g.oval_height = 3.0;
    EXPECT_FLOAT_EQ(z(0.0, 0.0), 0.0f);
    EXPECT_NEAR(z(0.0, 4.0), (1.0 - std::sqrt(1.0 - 16.0 / 25.0)) * 3.0, 1e-6);
    EXPECT_FLOAT_EQ(z(0.0, 5.0), 3.0f);
}

TEST_F(CutterProfileTest, ShankZoneByLengthKind) {
    CutterGeometry& g = cutter_geometry;
    cylinder(5.0, 0.0, 2);
    current_tool.length.kind = 2;  // LENGTH2: cone from the cutting radius to the shank
    current_tool.length.values[1] = 20.0f;
    current_tool.length.values[2] = 5.0f;
    g.shank_radius = 8.0;
    g.shank_slope = 5.0 / 3.0;
    squares();
    EXPECT_NEAR(z(0.0, 6.5), 22.5, 1e-5);

    current_tool.length.kind = 3;  // LENGTH3: neck cone, then the shank cone
    g.neck_radius = 6.0;
    g.neck_slope = 2.0;
    g.shank_slope = 4.0;
    squares();
    EXPECT_NEAR(z(0.0, 5.5), 20.0 + 0.5 * 2.0, 1e-5);
    EXPECT_NEAR(z(0.0, 7.0), 20.0 + 5.0 + 1.0 * 4.0, 1e-5);
}

TEST_F(CutterProfileTest, HolderSectionsByKind) {
    CutterGeometry& g = cutter_geometry;
    ArborProfile& arbor = current_tool.arbor;
    cylinder(5.0, 0.0, 2);
    arbor.defined = 1;
    arbor.count = 2;
    g.holder_section_radius[0] = 5.0;
    g.holder_section_radius[1] = 10.0;
    g.holder_section_radius[2] = 20.0;
    g.holder_section_radius[3] = 25.0;
    g.holder_section_height[0] = 30.0;
    g.holder_section_height[1] = 40.0;
    g.holder_section_height[2] = 50.0;
    g.holder_radius = 20.0;
    squares();

    arbor.kind = ARBOR_KIND_ARBOR;  // stepped
    EXPECT_FLOAT_EQ(z(0.0, 8.0), 30.0f);
    EXPECT_FLOAT_EQ(z(0.0, 15.0), 40.0f);
    EXPECT_FLOAT_EQ(z(0.0, 21.0), 0.0f);  // beyond the holder: the flank continued (flat: tip)

    arbor.kind = ARBOR_KIND_ARBOR2;  // cones between the section radii
    EXPECT_FLOAT_EQ(z(0.0, 4.0), 0.0f);  // still the cutting part
    EXPECT_FLOAT_EQ(z(0.0, 15.0), 45.0f);

    arbor.kind = ARBOR_KIND_ARBOR3;  // the top diameter adds radius[count + 1]
    g.holder_radius = 25.0;
    squares();
    arbor.flags[0] = 0;
    arbor.flags[1] = 1;
    EXPECT_FLOAT_EQ(z(0.0, 8.0), 30.0f);   // i = 1
    EXPECT_FLOAT_EQ(z(0.0, 15.0), 40.0f);  // i = 2, flag 0: step
    EXPECT_FLOAT_EQ(z(0.0, 22.5), 45.0f);  // i = 3, flag 1: cone from height 40 to 50
}

TEST_F(CutterProfileTest, TaperFlankAndBothEntryPointsAgree) {
    CutterGeometry& g = cutter_geometry;
    cylinder(5.0, 0.0, 0);
    g.upper_tangent_radius = 5.0;
    g.cutting_radius = 8.0;
    g.shank_radius = 8.0;
    g.flank_slope = 10.0;
    g.flank_offset = -50.0;
    squares();
    EXPECT_FLOAT_EQ(z(0.0, 6.0), 10.0f);
    for (int k = 0; k <= 1000; ++k) {
        const double rho = k * 0.01;
        const double tip = -3.25, zc = tip + g.corner_centre_height;
        EXPECT_EQ(tool_z_at_distance(tip, zc, std::sqrt(rho * rho), rho * rho),
                  tool_z_at_distance_sq(tip, zc, rho * rho));
    }
}

}  // namespace
