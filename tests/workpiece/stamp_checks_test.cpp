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

// A square attachment 40 above the tip, 20 to each side, on a FLAT D10 without holder:
// a node at (15, 15) off the axis (rho 21.2, beyond the circle of radius 20) lies under it
// and is cut to its face; one at 21 off the axis along u lies beside it.
TEST_F(StampChecksTest, AttachmentIsSquareAndWidensTheFootprint) {
    struct Row {
        double du, dv;
        float height;
        int contact;
    };
    const Row rows[] = {{15.0, 15.0, 50.0f, 1}, {21.0, 0.0, 60.0f, 0}, {0.0, 19.5, 50.0f, 1}};
    for (const Row& r : rows) {
        SetUp();
        pillar_block(100, 100, 0.0f, 60.0f, 80.0);
        flat_tool(10.0);
        CurrentTool& t = current_tool;
        CutterGeometry& g = cutter_geometry;
        t.attachment_check = 1;
        t.attachment.shape = 1;
        t.attachment.count = 1;
        g.attachment_radius[0] = 5.0;
        g.attachment_height[0] = 40.0;
        g.attachment_radius[1] = 20.0;
        g.attachment_height[1] = 100.0;
        g.attachment_outer_radius = 20.0;
        check_modes.arbor_check = 3;
        plunge(50.0 - r.du, 50.0 - r.dv, 10.0);
        EXPECT_FLOAT_EQ(height_at(100, 100), r.height) << r.du << "," << r.dv;
        EXPECT_EQ(stamp_result.beyond_holder_contact, r.contact) << r.du << "," << r.dv;
    }
}

// The peak filter discounts the volume of a node cut deeper than its depth near the rim:
// 5 mm at rho 4.5 (0.5 inside the rim) counts half, 5 mm at rho 1 counts whole.
TEST_F(StampChecksTest, PeakFilterDiscountsDeepCutsNearTheRim) {
    pillar_block(100, 100, 0.0f, 30.0f);
    height_at(109, 100) = 30.0f;  // rho 4.5 from x 50
    height_at(102, 100) = 30.0f;  // rho 1
    flat_tool(10.0);
    current_tool.limit.kind = LIMIT_KIND_LIMIT;  // the volume is summed
    stamp_context.peak_filter_on = 1;
    stamp_context.peak_filter_depth = 2.0;
    stamp_context.peak_filter_length = 1.0;
    stamp_context.peak_filter_factor = 0.5;
    plunge(50.0, 50.0, 25.0);
    const double node = 0.25 * 5.0;  // cell area x depth
    EXPECT_DOUBLE_EQ(stamp_result.removed_volume, 2 * node + 0.5 * node);
    stamp_context.peak_filter_on = 0;
    pillar_block(100, 100, 0.0f, 30.0f);
    height_at(109, 100) = 30.0f;
    plunge(50.0, 50.0, 25.0);
    EXPECT_DOUBLE_EQ(stamp_result.removed_volume, 2 * node);
}

// LENGTH3 (arbor check 2 cuts with the defined shape): the neck rises from the cutting
// radius 5 with slope 2 to radius 7 (neck length 4), the shank beyond with slope 1 to 9;
// the shank zone starts 20 above the tip. Pillars 40 high, tip at 10.
TEST_F(StampChecksTest, Length3NeckAndShankBranches) {
    struct Row {
        double rho;
        float height;  // 10 + 20 + neck or shank rise
    };
    const Row rows[] = {{6.0, 32.0f}, {7.0, 34.0f}, {8.0, 35.0f}, {9.0, 36.0f}, {9.5, 40.0f}};
    for (const Row& r : rows) {
        SetUp();
        pillar_block(100, 100, 0.0f, 40.0f);
        flat_tool(10.0);
        CurrentTool& t = current_tool;
        CutterGeometry& g = cutter_geometry;
        t.length.kind = LENGTH_KIND_LENGTH3;
        t.length.values[0] = 60.0f;
        t.length.values[1] = 20.0f;
        t.length.values[2] = 4.0f;
        g.neck_radius = 7.0;
        g.neck_slope = 2.0;
        g.shank_radius = g.holder_radius = g.holder_section_radius[0] = 9.0;
        g.shank_slope = 1.0;
        squares();
        check_modes.arbor_check = 2;
        plunge(50.0 - r.rho, 50.0, 10.0);
        EXPECT_FLOAT_EQ(height_at(100, 100), r.height) << r.rho;
    }
}

// An ARBOR3 section with its flag set is a cone from its radius to the next diameter's:
// the footprint reaches that wider radius. Section 1 runs from 30 to 50 above the tip,
// radius 8 to 12; a node at rho 10 meets the cone halfway, 40 above the tip.
TEST_F(StampChecksTest, Arbor3FlaggedSectionReachesTheTopDiameter) {
    for (const int flag : {1, 0}) {
        SetUp();
        pillar_block(100, 100, 0.0f, 60.0f, 80.0);
        flat_tool(10.0);
        CurrentTool& t = current_tool;
        CutterGeometry& g = cutter_geometry;
        t.length.kind = LENGTH_KIND_LENGTH;
        t.arbor.defined = 1;
        t.arbor.kind = ARBOR_KIND_ARBOR3;
        t.arbor.count = 1;
        t.arbor.flags[0] = flag;
        g.holder_section_radius[1] = 8.0;
        g.holder_section_radius[2] = 12.0;
        g.holder_section_height[0] = 30.0;
        g.holder_section_height[1] = 50.0;
        g.holder_radius = flag ? 12.0 : 8.0;
        squares();
        check_modes.arbor_check = 3;
        plunge(50.0 - 10.0, 50.0, 10.0);
        EXPECT_FLOAT_EQ(height_at(100, 100), flag ? 50.0f : 60.0f) << flag;
        EXPECT_EQ(stamp_result.holder_contact, flag) << flag;
    }
}

// Under arbor check 1 the holder sections are lifted by the projection length required
// so far before the footprint is chosen: with 38 required over a 30 mm projection, the
// second section (lower end 40 + 8) still reaches below the top at 50 and a node of it
// standing at 50 raises the requirement by 2.
TEST_F(StampChecksTest, LiftedHolderFootprintUnderArborCheck1) {
    pillar_block(100, 100, 0.0f, 50.0f, 50.0);
    flat_tool(10.0);
    CurrentTool& t = current_tool;
    CutterGeometry& g = cutter_geometry;
    t.length.kind = LENGTH_KIND_LENGTH;
    t.arbor.defined = 1;
    t.arbor.kind = ARBOR_KIND_ARBOR;
    t.arbor.count = 2;
    g.holder_section_radius[1] = 8.0;
    g.holder_section_radius[2] = 12.0;
    g.holder_section_height[0] = 30.0;
    g.holder_section_height[1] = 40.0;
    g.holder_section_height[2] = 50.0;
    g.holder_radius = 12.0;
    squares();
    check_modes.arbor_check = 1;
    required_values.projection_length = 38.0;
    plunge(50.0 - 10.0, 50.0, 0.0);
    EXPECT_FLOAT_EQ(height_at(100, 100), 50.0f);  // measured, not cut
    EXPECT_DOUBLE_EQ(required_values.projection_length, 40.0);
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
