// Tool selection: the derived cutting geometry of each tool form, ARBOR CLEARANCE, the
// clearances, slot 0's special values, attachments and feed bounds, and the profile of
// revolution evaluated on the geometry the selection derives from real tool files.
#include "definitions/tool_selection.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "tool_test_support.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/height_grid.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

namespace {

class ToolSelectionTest : public ::testing::Test {
protected:
    // The selection works on global records, so they are reset before each test; a slot or a mode
    // left by an earlier test would change the derived geometry.
    void SetUp() override { reset_tool_modules(); }

    // Defines slot n as a tool of `type` with diameter D and corner radius R.
    static ToolShape& define(int n, int type, float D, float R) {
        ToolShape& s = tool_table.tool_shapes[n];
        // The slot's shape is cleared first, so nothing from an earlier definition survives.
        // Length, arbor and pen records of the slot are not touched. The returned reference lets a
        // test set further fields, which must happen before select_tool derives the geometry.
        s = ToolShape{};
        s.defined = 1;
        s.type = type;
        s.diameter = D;
        s.corner_radius = R;
        s.length = 30.0f;
        return s;
    }

    // Height of the tool surface at distance rho from the axis, with the tip at z 0. It uses the
    // geometry of the last successful selection, so a tool must be selected first.
    static float profile(double rho) {
        const double zc = cutter_geometry.corner_centre_height;
        return tool_z_at_distance(0.0, zc, rho, rho * rho);
    }
};

TEST_F(ToolSelectionTest, ExampleSlotGeometryAndArborClearance) {
    load_tool_fixture("ttl_example.ttl");
    // The arguments are the slot, the display switch and the pitch. With pitch 0 the holder keeps
    // its plain radius.
    select_tool(2, 1, 0.0);
    EXPECT_DOUBLE_EQ(cutter_geometry.corner_centre_height, 5.0);
    EXPECT_DOUBLE_EQ(cutter_geometry.cutting_radius, 5.0);
    EXPECT_DOUBLE_EQ(cutter_geometry.holder_radius, 20.0);
    EXPECT_DOUBLE_EQ(cutter_geometry.holder_top, 80.0);

    define_settings.arbor_clearance_mode = CLEARANCE_YES;
    // The arbor radius 20 grows by one pitch to 21, and half a pitch sideways adds the 0.25 under
    // the root: sqrt(441.25) = 21.00595.
    select_tool(2, 0, 1.0);
    EXPECT_NEAR(current_tool.arbor.diameters[0], 42.0119, 1e-4);  // 2 sqrt(21^2 + 0.25)
    EXPECT_NEAR(cutter_geometry.holder_radius, 21.00595, 1e-4);
    // The widening goes into the copy in current_tool. If it went into the slot, each new
    // selection would widen the arbor again.
    EXPECT_FLOAT_EQ(tool_table.tool_arbors[2].diameters[0], 40.0f);  // the slot keeps 40

    define_settings.arbor_clearance_mode = CLEARANCE_VALUE;
    define_settings.arbor_clearance = 0.5;
    // A given clearance counts on both sides, so the diameter becomes 40 + 2 x 0.5 = 41. It starts
    // from the slot's 40 again, not from the 42.0119 of the selection before.
    select_tool(2, 0, 1.0);
    EXPECT_FLOAT_EQ(current_tool.arbor.diameters[0], 41.0f);
    select_tool(2, 0, 0.0);  // no pitch: no clearance
    EXPECT_FLOAT_EQ(current_tool.arbor.diameters[0], 40.0f);
}

TEST_F(ToolSelectionTest, ProfileGeometryOfTheBasicForms) {
    // This is a reference to the global record, so it shows the result of each later select_tool
    // without being fetched again.
    const CutterGeometry& g = cutter_geometry;
    // A flat tool has no corner, so both corner radii fall on the cutting radius 5 and the centre
    // height is 0.
    define(1, TOOL_TYPE_FLAT, 10, 0);
    select_tool(1, 0, 0.0);
    EXPECT_DOUBLE_EQ(g.corner_radius, 0.0);
    EXPECT_DOUBLE_EQ(g.lower_tangent_radius, 5.0);
    EXPECT_DOUBLE_EQ(g.corner_centre_radius, 5.0);
    EXPECT_DOUBLE_EQ(g.corner_centre_height, 0.0);
    EXPECT_DOUBLE_EQ(g.cutting_radius, 5.0);
    EXPECT_DOUBLE_EQ(g.flank_slope, 0.0);
    EXPECT_DOUBLE_EQ(g.flank_offset, 0.0);

    // On a ball the corner centre lies on the axis, and the profile is the sphere itself: at rho 3
    // the height is 5 - sqrt(25 - 9) = 1.
    define(2, TOOL_TYPE_BALL, 10, 5).corner_height = 5;
    select_tool(2, 0, 0.0);
    EXPECT_DOUBLE_EQ(g.corner_radius, 5.0);
    EXPECT_DOUBLE_EQ(g.corner_centre_radius, 0.0);
    EXPECT_DOUBLE_EQ(g.lower_tangent_radius, 0.0);
    EXPECT_DOUBLE_EQ(g.corner_centre_height, 5.0);
    EXPECT_DOUBLE_EQ(g.upper_tangent_radius, 5.0);
    EXPECT_FLOAT_EQ(profile(3.0), 1.0f);

    // The corner centre sits at 10 / 2 - 2 = 3 from the axis. At rho 4 the corner arc gives 2 -
    // sqrt(4 - 1) = 0.2679.
    define(3, TOOL_TYPE_BULL, 10, 2);
    select_tool(3, 0, 0.0);
    EXPECT_DOUBLE_EQ(g.lower_tangent_radius, 3.0);
    EXPECT_DOUBLE_EQ(g.corner_centre_radius, 3.0);
    EXPECT_DOUBLE_EQ(g.corner_centre_height, 2.0);
    EXPECT_NEAR(profile(4.0), 0.2679492, 1e-6);

    ToolShape& pointed = define(4, TOOL_TYPE_GENERAL, 10, 0);
    pointed.bottom_angle = 45;
    // The limit of 2 leaves a flat tip of radius 1. From there the bottom rises 1 mm per mm, so
    // the height at rho 2 is (2 - 1) x 1 = 1.
    pointed.bottom_angle_limit = 2;
    select_tool(4, 0, 0.0);
    EXPECT_DOUBLE_EQ(g.flat_tip_radius, 1.0);
    EXPECT_EQ(g.bottom_slope, 1.0);  // exactly 1 at 45 degrees
    EXPECT_FLOAT_EQ(profile(2.0), 1.0f);

    define(5, TOOL_TYPE_GENERAL, 10, 0).taper_angle = 45;
    select_tool(5, 0, 0.0);
    // These two checks ask for exact equality. The library tangent of a rounded pi/4 falls just
    // short of 1, so 45 degrees has to give a slope of exactly 1. Over the length of 30 the radius
    // then grows from 5 to 35.
    EXPECT_EQ(g.flank_slope, 1.0);
    EXPECT_EQ(g.cutting_radius, 5.0 + 30.0);  // Rt + (h - Rt tan 0) tan 45, both exact

    // The limit is kept squared: radius 5 less the tip width 3 leaves 2, and 2 x 2 = 4.
    define(6, TOOL_TYPE_VERTICAL, 10, 0).tip_width = 3;
    select_tool(6, 0, 0.0);
    EXPECT_DOUBLE_EQ(g.vertical_limit_sq, 4.0);
}

TEST_F(ToolSelectionTest, ShankAndNeckByLengthKind) {
    const CutterGeometry& g = cutter_geometry;
    ToolLength& len = tool_table.tool_lengths[1];
    define(1, TOOL_TYPE_FLAT, 10, 0).length = 20;

    len.kind = LENGTH_KIND_LENGTH2;
    // values[5] is a diameter. 8 would give radius 4, below the tool's 5, so the shank takes the
    // tool's radius and has no taper.
    len.values[5] = 8;  // shank thinner than the tool
    select_tool(1, 0, 0.0);
    EXPECT_DOUBLE_EQ(g.shank_radius, 5.0);
    EXPECT_DOUBLE_EQ(g.shank_slope, 0.0);

    // The slope is height per radius: the taper rises values[2] = 5 while the radius grows from 5
    // to 8, hence 5 / 3.
    len.values[2] = 5;
    len.values[5] = 16;
    select_tool(1, 0, 0.0);
    EXPECT_DOUBLE_EQ(g.shank_radius, 8.0);
    EXPECT_DOUBLE_EQ(g.shank_slope, 5.0 / 3.0);

    len.kind = LENGTH_KIND_LENGTH3;  // neck angle 0: a cylindrical neck
    len.values[3] = 0;
    len.values[4] = 45;
    select_tool(1, 0, 0.0);
    // With slope counted as height per radius, a vertical wall would be infinite; DBL_MAX stands
    // in for it. The shank angle of 45 gives a slope of 1 in the same measure.
    EXPECT_EQ(g.neck_slope, DBL_MAX);
    EXPECT_DOUBLE_EQ(g.neck_radius, 5.0);
    EXPECT_NEAR(g.shank_slope, 1.0, 1e-12);

    len.kind = LENGTH_KIND_LENGTH2A;  // raises h to values[1] + values[2]
    len.values[1] = 25;
    select_tool(1, 0, 0.0);
    // 25 + 5 = 30 goes into the current copy. The slot keeps its 20, so selecting it again starts
    // from the defined length.
    EXPECT_FLOAT_EQ(current_tool.shape.length, 30.0f);
    EXPECT_FLOAT_EQ(tool_table.tool_shapes[1].length, 20.0f);
}

// A shank taper angle of 0 means no taper: the shank is a plain cylinder that starts on a
// flat shoulder at the top of the neck, every figure stays finite, and LENGTH3A's
// effective length (values[1] + the shank's start above it) keeps the length check on.
TEST_F(ToolSelectionTest, ShankTaperAngleZeroIsAPlainCylinder) {
    const CutterGeometry& g = cutter_geometry;
    ToolLength& len = tool_table.tool_lengths[1];
    define(1, TOOL_TYPE_FLAT, 10, 0).length = 20;
    len.kind = LENGTH_KIND_LENGTH3;
    len.values[0] = 60;
    len.values[1] = 25;
    len.values[2] = 5;  // neck length
    len.values[3] = 2;  // neck angle
    len.values[4] = 0;  // shank angle
    len.values[5] = 16;
    select_tool(1, 0, 0.0);
    EXPECT_DOUBLE_EQ(g.shank_radius, 8.0);
    EXPECT_DOUBLE_EQ(g.shank_slope, 0.0);
    // The neck widens over its 5 mm length at 2 degrees to about 5.175, still inside the shank
    // radius 8. That leaves a ring between the two radii for the shoulder.
    EXPECT_NEAR(g.neck_radius, 5.0 + 5.0 * std::tan(2.0 * M_PI / 180.0), 1e-9);
    // The taper has no height at angle 0, so its top is also its start, at the neck length 5.
    EXPECT_DOUBLE_EQ(g.shank_taper_top, 5.0);
    // rho 7 lies between neck and shank, so the profile meets the flat shoulder at values[1] +
    // values[2] = 25 + 5 = 30.
    EXPECT_FLOAT_EQ(profile(7.0), 30.0f);  // the shoulder under the shank

    len.kind = LENGTH_KIND_LENGTH3A;
    select_tool(1, 0, 0.0);
    // The slot's length is 20, so 30 shows that the effective length was derived from the record.
    EXPECT_FLOAT_EQ(current_tool.shape.length, 30.0f);

    // A plunge 35 mm deep into a 40 mm block: material above 30 reports a length contact.
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{20.0, 20.0, 40.0};
    // Pitch and block must be set before the layout, which works out the cells from them, and the
    // layout must come before the allocation. The two ASSERTs stop the test if either step fails,
    // as the cut below writes into the arrays.
    height_grid.pitch = 1.0;
    ASSERT_EQ(lay_out_block_grid(), 1);
    ASSERT_EQ(alloc_height_grid(1), 1);
    height_grid.allocated = 1;
    init_block_and_fit_view();
    check_modes.length_check = 2;
    stamp_context.move_type = STAMP_MOVE_LINEAR;
    // Both points share the same X and Y, so the move goes straight down in the middle of the
    // block.
    stamp_context.program_position[0] = stamp_context.previous_point[0] = 10.0;
    stamp_context.program_position[1] = stamp_context.previous_point[1] = 10.0;
    // The tip ends at z 5, so the effective length of 30 reaches up to z 35. The block's top is at
    // 40, which leaves 5 mm of material above that height to set off the contact.
    stamp_context.program_position[2] = 5.0;
    HeightGrid& hg = height_grid;
    cut_at_position(hg.heights, hg.attributes, hg.line_tags, hg.nx, hg.ny, hg.nx_1, hg.ny_1,
                    hg.pitch, hg.cell_area, 1, 1, 0.0, 0.0, 0.0);
    EXPECT_EQ(stamp_result.length_contact, 1);
    // Stamp and grid records are global as well, so they are returned here before the next test
    // uses them.
    reset_stamp_context();
    reset_stamp_result();
    reset_height_grid();
}

TEST_F(ToolSelectionTest, ClearancesAndCheckRadii) {
    CutterGeometry& g = cutter_geometry;
    define(1, TOOL_TYPE_FLAT, 10, 0);
    tool_table.tool_lengths[1].kind = LENGTH_KIND_LENGTH;
    grid_config.work_pitch = 1.0;
    // The radius 5 plus one pitch is 6, and half a pitch sideways adds 0.25: sqrt(36.25) = 6.0208.
    const double widened = std::sqrt(36.0 + 0.25);

    // The pitch argument is 0, yet the check radii are widened, because they take
    // grid_config.work_pitch. The cutting clearance itself stays 0 until its mode is switched on.
    select_tool(1, 0, 0.0);
    EXPECT_DOUBLE_EQ(current_tool.tool_clearance, 0.0);
    EXPECT_DOUBLE_EQ(g.check_radius_cutting, widened);
    EXPECT_DOUBLE_EQ(g.check_radius_shank, widened);

    define_settings.tool_clearance_mode = CLEARANCE_YES;
    // A changed clearance mode needs no new selection: this call derives the clearance again for
    // the tool already selected. The result is the added part, 6.0208 - 5 = 1.0208.
    compute_tool_clearance();
    EXPECT_DOUBLE_EQ(current_tool.tool_clearance, widened - 5.0);
    EXPECT_DOUBLE_EQ(g.cutting_radius_with_clearance, widened);

    check_modes.fast_run = 1;  // a fast run cuts without clearance
    compute_tool_clearance();
    EXPECT_DOUBLE_EQ(current_tool.tool_clearance, 0.0);
    check_modes.fast_run = 0;

    define_settings.tool_clearance_mode = CLEARANCE_VALUE;
    define_settings.tool_clearance = 0.3;
    // With this length type the check radii lose their widening: the cutting check is back at the
    // plain 5 even though a clearance of 0.3 is in force for cutting.
    define_settings.length_type = 3;
    compute_tool_clearance();
    EXPECT_DOUBLE_EQ(current_tool.tool_clearance, 0.3);
    EXPECT_DOUBLE_EQ(g.check_radius_cutting, 5.0);
    EXPECT_DOUBLE_EQ(g.check_clearance_cutting, 0.0);
}

TEST_F(ToolSelectionTest, ShankClearanceUsesTheSelectedToolsShank) {
    // The shank check radius belongs to this tool even when the previous one was thinner.
    define(1, TOOL_TYPE_FLAT, 4, 0);
    tool_table.tool_lengths[1].kind = LENGTH_KIND_LENGTH;
    define(2, TOOL_TYPE_FLAT, 10, 0);
    tool_table.tool_lengths[2].kind = LENGTH_KIND_LENGTH2;
    tool_table.tool_lengths[2].values[5] = 20;
    // With length type 3 the check uses the bare shank radius, so the expected figure is simply 20
    // / 2 = 10.
    define_settings.length_type = 3;
    // The order matters: the thin tool comes first so that a shank radius carried over from it
    // would give a wrong, smaller result.
    select_tool(1, 0, 0.0);
    select_tool(2, 0, 0.0);
    EXPECT_DOUBLE_EQ(cutter_geometry.check_radius_shank, 10.0);
}

TEST_F(ToolSelectionTest, SlotZeroShiftAndPen) {
    define(1, TOOL_TYPE_FLAT, 10, 0);
    tool_table.tool_pens[1] = 4;
    select_tool(1, 0, 0.0);
    EXPECT_EQ(current_tool.pen, 4);
    EXPECT_EQ(current_tool.pen_colour, 8);

    define(0, TOOL_TYPE_FLAT, 6, 0);
    // In slot 0 a shift that is not given counts as 0, and a pen of -1 leaves the pen of the tool
    // selected before.
    tool_table.tool_shifts[0] = TOOL_SHIFT_NOT_GIVEN;
    tool_table.tool_pens[0] = -1;
    plugin_tool_state.plugin_tool_active = 1;
    select_tool(0, 0, 0.0);
    EXPECT_FLOAT_EQ(current_tool.shift, 0.0f);
    EXPECT_EQ(current_tool.pen, 4);  // kept
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 1);

    tool_table.tool_shifts[0] = 2.5f;
    tool_table.tool_pens[0] = 12;  // no pen of the table: kept
    select_tool(0, 0, 0.0);
    EXPECT_FLOAT_EQ(current_tool.shift, 2.5f);
    EXPECT_EQ(current_tool.pen, 4);

    // The plugin tool flag outlives selections of slot 0 and is cleared as soon as another slot is
    // selected.
    select_tool(1, 0, 0.0);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 0);
}

TEST_F(ToolSelectionTest, UndefinedOrMissingSlotKeepsTheGeometry) {
    define(1, TOOL_TYPE_BULL, 10, 2);
    select_tool(1, 0, 0.0);
    // A copy and not a reference, because the next selection works on the same global record.
    const CutterGeometry before = cutter_geometry;
    select_tool(5, 0, 0.0);  // not defined: only the shape copy changes
    EXPECT_EQ(current_tool.shape.defined, 0);
    EXPECT_DOUBLE_EQ(cutter_geometry.corner_centre_height, before.corner_centre_height);
    EXPECT_DOUBLE_EQ(cutter_geometry.lower_tangent_radius, before.lower_tangent_radius);

    // Slot 1 is selected again so that the shape copy is defined. Valid slots run from 0 to
    // slot_count - 1; both calls below lie just outside and must return without touching that
    // copy.
    select_tool(1, 0, 0.0);
    select_tool(-1, 0, 0.0);
    select_tool(tool_table.slot_count, 0, 0.0);
    EXPECT_EQ(current_tool.shape.defined, 1);
}

TEST_F(ToolSelectionTest, AttachmentAndFeedBounds) {
    MachineDefinition& m = machine_definition;
    m.attachment_count = 1;
    // The id is also the index into attachments, so the machine's attachment 3 is described in
    // attachments[3].
    m.attachment_ids[0] = 3;
    m.ini_attachment = 3;
    Attachment& a = m.attachments[3];
    a.shape = ATTACHMENT_SHAPE_SQUARE;
    a.count = 2;
    a.widths[0] = 50;
    a.lengths[0] = 100;
    a.widths[1] = 30;
    a.lengths[1] = 40;
    m.max_feedrate[2] = 20000;
    define(1, TOOL_TYPE_FLAT, 10, 0);
    tool_table.tool_lengths[1].kind = LENGTH_KIND_LENGTH;
    // The tool length of 40 is where the attachment begins, so its heights are counted from there.
    tool_table.tool_lengths[1].values[0] = 40;

    select_tool(1, 0, 0.0);
    EXPECT_EQ(current_tool.attachment_check, 1);  // arbor check 3 by default
    // The derived arrays start at index 1 for the first section: half of width 50 is 25. The
    // heights add up from the tool length: 40 + 100 = 140, then 140 + 40 = 180. The outer radius
    // is half the width of the last section, 30 / 2 = 15.
    EXPECT_DOUBLE_EQ(cutter_geometry.attachment_radius[1], 25.0);
    EXPECT_DOUBLE_EQ(cutter_geometry.attachment_height[1], 140.0);
    EXPECT_DOUBLE_EQ(cutter_geometry.attachment_height[2], 180.0);
    EXPECT_DOUBLE_EQ(cutter_geometry.attachment_outer_radius, 15.0);
    // Without a feed table the ceiling is the machine's max_feedrate[2] and the floor is 50.
    EXPECT_FLOAT_EQ(current_tool.opt_feed_ceiling, 20000.0f);
    EXPECT_FLOAT_EQ(current_tool.opt_feed_floor, 50.0f);

    define_settings.arbor_clearance_mode = CLEARANCE_YES;
    // The width grows by one pitch on both sides, 50 + 2 x 0.5 = 51. The radius for display keeps
    // the true size, so the clearance does not show in the picture.
    select_tool(1, 0, 0.5);
    EXPECT_FLOAT_EQ(current_tool.attachment.widths[0], 51.0f);  // + 2 x pitch
    EXPECT_DOUBLE_EQ(cutter_geometry.attachment_display_radius[0], 25.0);  // unwidened

    FeedTable& general = tool_table.tool_feeds[1].tables[FEED_TABLE_GENERAL];
    general.enabled = 1;
    // A count of 2 goes with feeds at indices 0 to 2: feeds[0] becomes the floor and feeds[2] the
    // ceiling, in place of the machine's figure.
    general.count = 2;
    general.feeds[0] = 300;
    general.feeds[2] = 1200;
    tool_table.tool_lengths[1].kind = LENGTH_KIND_NONE;  // no length record: no attachment
    select_tool(1, 0, 0.0);
    EXPECT_EQ(current_tool.attachment.shape, ATTACHMENT_SHAPE_NONE);
    EXPECT_EQ(current_tool.attachment_check, 0);
    EXPECT_FLOAT_EQ(current_tool.opt_feed_floor, 300.0f);
    EXPECT_FLOAT_EQ(current_tool.opt_feed_ceiling, 1200.0f);
}

TEST_F(ToolSelectionTest, HolderSectionsNeverNarrowUpward) {
    define(1, TOOL_TYPE_FLAT, 10, 0);
    tool_table.tool_lengths[1].kind = LENGTH_KIND_LENGTH;
    tool_table.tool_lengths[1].values[0] = 40;
    ArborProfile& arbor = tool_table.tool_arbors[1];
    arbor.defined = 1;
    arbor.kind = ARBOR_KIND_ARBOR3;
    // Two lengths go with three diameters; the last diameter has no length of its own.
    arbor.count = 2;
    arbor.diameters[0] = 30;
    arbor.diameters[1] = 20;  // narrower than the section below
    arbor.diameters[2] = 50;
    arbor.lengths[0] = 10;
    arbor.lengths[1] = 20;
    select_tool(1, 0, 0.0);
    const CutterGeometry& g = cutter_geometry;
    EXPECT_DOUBLE_EQ(g.holder_section_radius[1], 15.0);
    // The middle section would have radius 10, but it takes the 15 of the one below. The third,
    // with 25, is wider and stays as it is.
    EXPECT_DOUBLE_EQ(g.holder_section_radius[2], 15.0);
    EXPECT_DOUBLE_EQ(g.holder_section_radius[3], 25.0);
    EXPECT_DOUBLE_EQ(g.holder_radius, 25.0);
    // Heights start at the tool length: 40 + 10 + 20 = 70. That is also the holder's top, as the
    // last section adds no height.
    EXPECT_DOUBLE_EQ(g.holder_section_height[2], 70.0);
    EXPECT_DOUBLE_EQ(g.holder_top, 70.0);
}

// In the circular case the corner centre lies at 10 / 2 - 1 = 4. Two circles touching from the
// inside meet on the line through their centres, so the point is at 4 x 6 / (6 - 1) = 4.8.
TEST_F(ToolSelectionTest, OvalToolProfilePoint) {
    // Circular bottom (a = b = 6): the corner of radius 1 centred at rho 4 touches the
    // sphere at rho 4.8.
    EXPECT_NEAR(oval_tool_profile_point(6.0, 6.0, 1.0, 10.0), 4.8, 1e-9);
    EXPECT_DOUBLE_EQ(oval_tool_profile_point(0.0, 0.0, 1.0, 10.0), 0.0);

    // Elliptic bottom: the selected OVALR tool's corner meets the ellipse tangentially.
    load_tool_fixture("ttl_shapes.ttl");
    select_tool(9, 0, 0.0);
    const CutterGeometry& g = cutter_geometry;
    EXPECT_NEAR(g.lower_tangent_radius, 4.4916, 1e-3);
    EXPECT_DOUBLE_EQ(g.corner_centre_radius, 4.0);
    // Slopes are taken just left and right of the tangent point; a kink there would make them
    // differ. profile returns a float, so a much smaller step would let rounding swamp the
    // difference.
    const double rho = g.lower_tangent_radius, step = 1e-3;
    const double left = (profile(rho) - profile(rho - step)) / step;
    const double right = (profile(rho + step) - profile(rho)) / step;
    EXPECT_NEAR(left, right, 2e-2);
    EXPECT_NEAR(profile(rho), g.oval_tangent_height, 1e-5);
}

TEST_F(ToolSelectionTest, ProfileOfEveryToolFormRisesAndBothEntryPointsAgree) {
    load_tool_fixture("ttl_shapes.ttl");
    for (int n = 1; n <= 18; ++n) {
        const ToolShape& s = tool_table.tool_shapes[n];
        if (!s.defined || s.type == TOOL_TYPE_RADIUS || s.type == TOOL_TYPE_SCRIBER) continue;
        // Adds the slot number to failure messages, as the loop runs the same checks for many
        // tools.
        SCOPED_TRACE(n);
        select_tool(n, 0, 0.0);
        const CutterGeometry& g = cutter_geometry;
        // The outermost radius of the tool: the holder's if an arbor is defined, otherwise the
        // shank's.
        const double reach = current_tool.arbor.defined ? g.holder_radius : g.shank_radius;
        // A tip away from 0 makes sure that both functions add it to their result. The corner
        // centre has to move up with it.
        const double tip = 7.5, zc = tip + g.corner_centre_height;
        float previous = -1e30f;
        for (double rho = 0.0; rho <= reach + 3.0; rho += 0.005) {
            const float z = tool_z_at_distance(tip, zc, rho, rho * rho);
            // The second function gets the squared distance alone, so it has to choose the same
            // part of the profile without rho.
            EXPECT_FLOAT_EQ(z, tool_z_at_distance_sq(tip, zc, rho * rho)) << rho;
            ASSERT_FALSE(std::isnan(z)) << rho;
            // Up to the reach the surface must not fall, apart from float rounding. The 3 mm
            // beyond it are checked for agreement and for a real number, but not for rising.
            if (rho <= reach) {
                EXPECT_GE(z, previous - 1e-4f) << rho;
                previous = z;
            }
        }
    }
}

TEST_F(ToolSelectionTest, ToolTopColourFollowsThePenOrTheSetting) {
    define(1, TOOL_TYPE_FLAT, 10, 0);
    tool_table.tool_pens[1] = 3;
    color_table.colors[3] = make_colour(1, 2, 3);
    color_table.colors[COLOR_TOOL_TOP] = make_colour(9, 9, 9);

    select_tool(1, 0, 0.0);  // no display: the picture is left alone
    EXPECT_EQ(tool_display_requests.rebuild_tool_picture, 0);

    define_settings.tool_top_color_mode = TOOL_TOP_PEN_COLOR;
    // With the pen mode, pen 3 picks entry 3 of the colour table for the tool top, and both
    // requests are raised for the display.
    select_tool(1, 1, 0.0);
    EXPECT_EQ(color_table.colors[COLOR_EFFECTIVE_TOOL_TOP], make_colour(1, 2, 3));
    EXPECT_EQ(tool_display_requests.rebuild_tool_picture, 1);
    EXPECT_EQ(tool_display_requests.tool_top_colour_changed, 1);

    // Requests are cleared by hand between the steps, so what follows cannot be satisfied by a
    // flag from the step before.
    tool_display_requests = ToolDisplayRequests{};
    define_settings.tool_top_color_mode = TOOL_TOP_SPECIFIED;
    select_tool(1, 1, 0.0);
    EXPECT_EQ(color_table.colors[COLOR_EFFECTIVE_TOOL_TOP], make_colour(9, 9, 9));

    tool_display_requests = ToolDisplayRequests{};
    // The setting wins over the display argument: although 1 is passed, no new picture is
    // requested.
    define_settings.tool_display = 0;  // TOOL DISPLAY OFF
    select_tool(1, 1, 0.0);
    EXPECT_EQ(tool_display_requests.rebuild_tool_picture, 0);
}

}  // namespace
