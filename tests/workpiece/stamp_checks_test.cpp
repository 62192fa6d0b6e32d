// Contacts and required lengths inside the stamp: the tip check of a vertical tool, the
// effective length, rapid cutting, the shank and holder under each arbor check mode, and
// the clearance-widened tool. Most cases stamp into a low floor with one raised node (a
// pillar) at a known distance from the tool axis.
#include "workpiece/stamp_checks.h"

#include <gtest/gtest.h>

#include "stamp_fixture.h"

namespace {

class StampChecksTest : public StampFixture {
protected:
    // A block whose nodes all stand at floor except node (i, j) at pillar.
    static void pillar_block(int i, int j, float floor, float pillar, double top = 60.0) {
        make_block(100.0, 100.0, top, 0.5);
        for (int k = 0; k < height_grid.cells; ++k) height_grid.heights[k] = floor;
        height_at(i, j) = pillar;
    }
    static int painted_count() {
        int n = 0;
        for (int k = 0; k < height_grid.cells; ++k) n += height_grid.attributes[k] & 1;
        return n;
    }
    static void vertical_tool(double diameter, double tip_width) {
        cylinder_tool(TOOL_TYPE_VERTICAL, diameter, 0.0, 1);
        current_tool.shape.tip_width = static_cast<float>(tip_width);
        const double limit = diameter / 2.0 - tip_width;
        cutter_geometry.vertical_limit_sq = limit * limit;
    }
};

TEST_F(StampChecksTest, VerticalToolTipContactInsideItsDeadCentre) {
    struct Row {
        double rho;
        int tip_check;
        int contact;
        double tip_width;
    };
    const Row rows[] = {{1.5, 2, 1, 0.0}, {2.5, 2, 0, 0.0}, {1.5, 1, 0, 3.5}, {1.5, 0, 0, 0.0}};
    for (const Row& r : rows) {
        SetUp();
        pillar_block(100, 100, 10.0f, 30.0f);  // node at (50, 50)
        vertical_tool(10.0, 3.0);
        check_modes.tip_check = r.tip_check;
        plunge(50.0 - r.rho, 50.0, 20.0);
        EXPECT_FLOAT_EQ(height_at(100, 100), 20.0f) << r.rho;
        EXPECT_EQ(stamp_result.tip_contact, r.contact) << r.rho << " " << r.tip_check;
        EXPECT_DOUBLE_EQ(required_values.tip_width, r.tip_width);
        EXPECT_EQ(painted_count(), r.contact ? 9 : 0);
        EXPECT_EQ(height_grid.attribute_colouring, r.contact ? ATTRIBUTE_COLOURING_SOME : 0);
        if (r.contact) {
            EXPECT_DOUBLE_EQ(engagement_stats.min_distance, r.rho);
            EXPECT_DOUBLE_EQ(engagement_stats.min_z_difference, 0.0);
        }
    }
}

TEST_F(StampChecksTest, EffectiveLengthRequiredAndExceeded) {
    pillar_block(100, 100, 10.0f, 30.0f);
    flat_tool(10.0);
    check_modes.length_check = 1;
    plunge(51.0, 50.0, 18.0);  // the pillar stands 12 above the tip
    EXPECT_DOUBLE_EQ(required_values.effective_length, 12.0);
    EXPECT_EQ(stamp_result.length_contact, 0);

    pillar_block(100, 100, 10.0f, 30.0f);
    check_modes.length_check = 2;
    current_tool.shape.length = 8.0f;  // tool top 26 lies below the pillar's 30
    plunge(51.0, 50.0, 18.0);
    EXPECT_EQ(stamp_result.length_contact, 1);
    EXPECT_EQ(painted_count(), 9);
}

TEST_F(StampChecksTest, RapidIntoMaterialPaintsTheNodeAndNeighbours) {
    pillar_block(100, 100, 10.0f, 30.0f);
    flat_tool(10.0);
    stamp_context.move_type = STAMP_MOVE_RAPID;
    plunge(50.0, 50.0, 20.0);
    EXPECT_EQ(painted_count(), 9);
    EXPECT_EQ(height_grid.attribute_colouring, ATTRIBUTE_COLOURING_SOME);

    pillar_block(100, 100, 10.0f, 30.0f);
    stamp_context.move_type = STAMP_MOVE_LINEAR;
    stamp_context.rapid_feedrate = 5000.0;
    stamp_context.move_feed = 5000.0;  // a feed at RAPID FEEDRATE counts as rapid
    plunge(50.0, 50.0, 20.0);
    EXPECT_EQ(painted_count(), 9);
    check_modes.rapid_check = 0;
    pillar_block(100, 100, 10.0f, 30.0f);
    plunge(50.0, 50.0, 20.0);
    EXPECT_EQ(painted_count(), 0);
}

// LENGTH2 shank: starts 20 above the tip, rises 5 to radius 8 (slope 5/3).
class ShankTest : public StampChecksTest {
protected:
    void shank_tool() {
        flat_tool(10.0);
        add_length2_shank(20.0, 5.0, 8.0);
    }
};

TEST_F(ShankTest, ArborCheckModesAtTheShank) {
    struct Row {
        int arbor_check;
        float height;  // the pillar's height afterwards
        int contact;
        int painted;
    };
    // Pillar at rho 6.5 standing 30 above the tip; the shank there lies 22.5 above it.
    const Row rows[] = {{0, 40.0f, 0, 0}, {2, 32.5f, 0, 1}, {3, 32.5f, 1, 9}, {4, 32.5f, 1, 9}};
    for (const Row& r : rows) {
        SetUp();
        pillar_block(100, 100, 0.0f, 40.0f);
        shank_tool();
        check_modes.arbor_check = r.arbor_check;
        plunge(50.0 - 6.5, 50.0, 10.0);
        EXPECT_FLOAT_EQ(height_at(100, 100), r.height) << r.arbor_check;
        EXPECT_EQ(stamp_result.shank_contact, r.contact);
        EXPECT_EQ(stamp_result.holder_contact, 0);
        EXPECT_EQ(painted_count(), r.painted);
    }
}

TEST_F(ShankTest, ArborCheck1RaisesTheRequiredLengthsAndCutsNothing) {
    pillar_block(100, 100, 0.0f, 35.0f);
    shank_tool();
    check_modes.arbor_check = 1;
    plunge(50.0 - 6.5, 50.0, 10.0);
    EXPECT_FLOAT_EQ(height_at(100, 100), 35.0f);
    EXPECT_EQ(stamp_result.shank_contact, 0);
    // Lu: the shank at rho 6.5 is 1.5 x 5/3 = 2.5 above its start, the pillar 25 above the tip.
    EXPECT_DOUBLE_EQ(required_values.neck_length, 22.5);
    // Lt: slope (25 - 20) / 1.5 over the shank's 3 mm.
    EXPECT_DOUBLE_EQ(required_values.total_length_slope, 5.0 / 1.5);
    EXPECT_DOUBLE_EQ(required_values.total_length, 5.0 / 1.5 * 3.0);
}

TEST_F(ShankTest, HolderContactBeyondTheShank) {
    pillar_block(100, 100, 0.0f, 75.0f, 100.0);
    shank_tool();
    CurrentTool& t = current_tool;
    CutterGeometry& g = cutter_geometry;
    t.arbor.defined = 1;
    t.arbor.kind = ARBOR_KIND_ARBOR;
    t.arbor.count = 1;
    g.holder_section_radius[1] = 15.0;
    g.holder_section_height[1] = 100.0;
    g.holder_radius = 15.0;
    squares();
    check_modes.arbor_check = 3;
    plunge(50.0 - 12.0, 50.0, 10.0);  // holder face at 70, pillar at 75
    EXPECT_FLOAT_EQ(height_at(100, 100), 70.0f);
    EXPECT_EQ(stamp_result.holder_contact, 1);
    EXPECT_EQ(stamp_result.shank_contact, 0);
    EXPECT_DOUBLE_EQ(engagement_stats.max_distance, 12.0);

    pillar_block(100, 100, 0.0f, 75.0f, 100.0);
    check_modes.arbor_check = 1;
    plunge(50.0 - 12.0, 50.0, 10.0);
    EXPECT_FLOAT_EQ(height_at(100, 100), 75.0f);
    EXPECT_DOUBLE_EQ(required_values.projection_length, 65.0);
}

TEST_F(StampChecksTest, ClearanceTouchAndNearMiss) {
    pillar_block(100, 100, 0.0f, 30.0f);
    flat_tool(10.0);
    current_tool.tool_clearance = 1.0;
    cutter_geometry.cutting_radius_with_clearance = 6.0;
    stamp_context.move_type = STAMP_MOVE_RAPID;
    stamp_context.tool_clearance_enabled = 1;
    check_modes.rapid_check = 0;
    plunge(50.0 - 5.5, 50.0, 20.0);  // rho 5.5: only the widened tool reaches it
    EXPECT_EQ(stamp_result.cut_state, CUT_STATE_TOUCHED);
    EXPECT_EQ(stamp_result.material_removed, 0);
    EXPECT_FLOAT_EQ(height_at(100, 100), 30.0f);
    EXPECT_DOUBLE_EQ(engagement_stats.min_distance, 5.5);

    // A ball with clearance 1: at rho 4 the widened tool stands 1 above its tip (the
    // ball's own surface 2). While optimising a node up to 0.1 below it is near.
    ball_tool(10.0);
    current_tool.tool_clearance = 1.0;
    cutter_geometry.cutting_radius_with_clearance = 6.0;
    check_modes.optimise = 1;
    stamp_context.move_type = STAMP_MOVE_LINEAR;
    const struct {
        float pillar;
        int state;
    } rows[] = {{21.5f, CUT_STATE_TOUCHED}, {20.95f, CUT_STATE_NEAR}, {20.8f, CUT_STATE_CLEAR}};
    for (const auto& r : rows) {
        height_at(100, 100) = r.pillar;
        plunge(50.0 - 4.0, 50.0, 20.0);
        EXPECT_EQ(stamp_result.cut_state, r.state) << r.pillar;
        EXPECT_EQ(stamp_result.material_removed, 0);
        EXPECT_FLOAT_EQ(height_at(100, 100), r.pillar);
    }
}

}  // namespace
