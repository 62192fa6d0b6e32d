// G codes per dialect: dwell, macro calls, work offsets, length and radius offsets,
// scaling, mirror, rotation, canned-cycle registers, distance and return modes.
#include "nc/g_codes.h"

#include <cmath>

#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/coordinate_transform.h"
#include "nc/modal_state.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

// Runs short NC blocks through the interpreter and checks the global state they leave: modal
// state, canned-cycle registers, current move, work coordinates and coordinate transform. A test
// starts from the default controller or picks a dialect with use_controller, feeds blocks through
// run_block and reads the globals directly. State carries over from block to block, so the order
// of the blocks within a test is part of what it checks. The table-driven tests call restart
// before each case to keep the cases apart.
class GCodesTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\n");
    }
    // Points into the global current_move, so each call sees the latest block's result; indices 0,
    // 1 and 2 are X, Y and Z.
    const double* end() const { return current_move.end; }
};

TEST_F(GCodesTest, DwellReadsTheNextDwellWordAndSkipsTheWordsBefore) {
    struct Case {
        const char* block;
        double dwell;
        double y;
    } cases[] = {
        {"G4 X2.5 Y7", 2.5, 7.0},  // words after the dwell word are read
        {"G4 Y7 X2.5", 2.5, 0.0},  // words before it are not
        {"G04 P1000", 1.0, 0.0},  {"G4 P1.5", 1.5, 0.0},
        {"G4 Y7", 0.0, 0.0},  // no dwell word: the rest is not read
    };
    for (const Case& c : cases) {
        restart();
        // Zeroed by hand so that the 0.0 expected of "G4 Y7" does not depend on the 1.5 stored by
        // the case before it.
        canned_cycle_buffer.dwell = 0.0;
        run_block(c.block);
        EXPECT_EQ(nc_modal_state.dwell_active, 1) << c.block;
        EXPECT_DOUBLE_EQ(canned_cycle_buffer.dwell, c.dwell) << c.block;
        EXPECT_DOUBLE_EQ(end()[1], c.y) << c.block;
    }
    // The dwell word depends on the dialect. OSP takes F, so X9 before it is skipped and X stays
    // 0; HEIDENHAIN does not take X as a dwell, so X9 counts as an axis word although the dwell is
    // active.
    use_controller("PRODUCT = OSP\nDECIMAL POINT = NORMAL\n");
    run_block("G4 X9 F3.");
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.dwell, 3.0);
    EXPECT_DOUBLE_EQ(end()[0], 0.0);
    use_controller("PRODUCT = HEIDENHAIN\nDECIMAL POINT = NORMAL\n");
    run_block("G4 X9");
    EXPECT_EQ(nc_modal_state.dwell_active, 1);
    EXPECT_DOUBLE_EQ(end()[0], 9.0);
}

TEST_F(GCodesTest, MacroCallsAndEmptyGWordsStopTheBlock) {
    run_block("G65 P9000 X1");
    EXPECT_DOUBLE_EQ(end()[0], 0.0);
    // Words are handled from left to right: X1 has taken effect before G65 stops the block, while
    // in the block above it came too late.
    run_block("X1 G65");
    EXPECT_DOUBLE_EQ(end()[0], 1.0);
    // Sets a linear move first, so that the fall back to code 0 and rapid by the empty G word
    // shows up as a change. X10 after it is not read, which leaves X at 2.
    run_block("G01 X2");
    run_block("G X10");
    EXPECT_EQ(nc_modal_state.g_code, 0);
    EXPECT_EQ(current_move.type, MOVE_RAPID);
    EXPECT_DOUBLE_EQ(end()[0], 2.0);
}

TEST_F(GCodesTest, WorkOffsetChangeKeepsTheMachinePosition) {
    offset_memory.work_offsets[0][0] = 1.0;    // EXOFS
    offset_memory.work_offsets[2][0] = 100.0;  // G55
    offset_memory.work_offsets[7][0] = 200.0;  // G54.1 (P1)
    offset_memory.work_offsets[9][0] = 300.0;  // G54 P3
    reset_interpreter();
    run_block("G0 X10");
    ASSERT_DOUBLE_EQ(machine_position.work_offset[0], 1.0);
    run_block("G55");
    EXPECT_EQ(work_coordinates.work_index, 2);
    // Slot 0 is added to the selected slot: 1 + 100 = 101, and further down 1 + 300 = 301. The
    // move to X10 put the machine at 10 + 1 = 11, so the program position becomes 11 - 101 = -90.
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 101.0);
    EXPECT_DOUBLE_EQ(end()[0], -90.0);  // machine X 11 seen from the new origin
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], -90.0);
    EXPECT_DOUBLE_EQ(current_move.transformed_end[0], -100.0);
    run_block("G54.1");
    EXPECT_EQ(work_coordinates.work_index, 7);
    // A P word on plain G54 selects from the same additional offsets as G54.1, at slot P + 6: P3
    // gives 9.
    run_block("G54 P3 X0");
    EXPECT_EQ(work_coordinates.work_index, 9);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 301.0);
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.dwell, 0.0);  // the P word belongs to G54
    // Numbers outside the table are ignored: the state stays as it was.
    run_block("G54.1 P195");
    EXPECT_EQ(work_coordinates.work_index, 9);
    run_block("G54 P-6");
    EXPECT_EQ(work_coordinates.work_index, 9);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 301.0);
    // The highest P number that is accepted: 194 + 6 = 200. P195 would be slot 201 and is ignored
    // above.
    run_block("G54 P194");
    EXPECT_EQ(work_coordinates.work_index, 200);
}

TEST_F(GCodesTest, LengthOffsetsAndKeepMode) {
    // The two values of a MEMORY entry are added when the offset is applied: 100.0 + 0.5 = 100.5.
    use_controller("DECIMAL POINT = NORMAL\nG49MODE = KEEP\nMEMORY H05= 100.0, 0.5\n");
    run_block("H5 G43");
    EXPECT_EQ(nc_modal_state.length_comp, 1);
    EXPECT_DOUBLE_EQ(nc_modal_state.length_offset, 100.5);
    // Has no H word, so the H5 of the earlier block still applies, now with its sign reversed.
    run_block("G44");
    EXPECT_DOUBLE_EQ(nc_modal_state.length_offset, -100.5);
    run_block("G49 Z1");
    // The offset stays in force; an axis word of the G49 block does not count.
    EXPECT_EQ(nc_modal_state.length_comp, -1);
    EXPECT_EQ(nc_modal_state.g49_pending, 1);
    run_block("Z2");
    EXPECT_EQ(nc_modal_state.g49_pending, 2);  // the move generator cancels with this move
    // OSP switches the length offset on with G56 and off with G53. Here the cancel takes effect at
    // once, with length_comp 0 instead of the -1 that G49 leaves under KEEP.
    use_controller("PRODUCT = OSP\nDECIMAL POINT = NORMAL\nMEMORY H05= 100.0, 0.5\n");
    run_block("H5 G56");
    EXPECT_DOUBLE_EQ(nc_modal_state.length_offset, 100.5);
    run_block("G53");
    EXPECT_EQ(nc_modal_state.length_comp, 0);
}

TEST_F(GCodesTest, RadiusCompensationSideRadiusAndStates) {
    use_controller("DECIMAL POINT = NORMAL\nMEMORY D01= 5.0, 0.25\n");
    run_block("D1 G41");
    EXPECT_EQ(nc_modal_state.comp_side, 1);
    // The radius carries the sign of the side: 5.0 + 0.25 = 5.25 on the left with G41, and -5.25
    // after G42.
    EXPECT_DOUBLE_EQ(nc_modal_state.comp_radius, 5.25);
    EXPECT_EQ(compensation_state.state, 1);
    run_block("G42");
    EXPECT_EQ(nc_modal_state.comp_side, -1);
    EXPECT_DOUBLE_EQ(nc_modal_state.comp_radius, -5.25);
    EXPECT_EQ(compensation_state.state, 1);
    run_block("G40");
    EXPECT_EQ(nc_modal_state.comp_side, 0);
    EXPECT_EQ(compensation_state.state, 2);
    // With PRE READ a running compensation (3) becomes 4, the early states end at once.
    controller_definition.pre_read = 10;
    // The state is written directly because no block in this test has an axis word; each G40 then
    // starts from a known state.
    compensation_state.state = 3;
    run_block("G40");
    EXPECT_EQ(compensation_state.state, 4);
    compensation_state.state = 2;
    run_block("G40");
    EXPECT_EQ(compensation_state.state, 0);
    // A reversed plane compensates to the other side.
    use_controller("DECIMAL POINT = NORMAL\nMEMORY D01= 5.0\nX-CODE = -X\n");
    run_block("D1 G41");
    EXPECT_EQ(nc_modal_state.comp_side, -1);
    EXPECT_DOUBLE_EQ(nc_modal_state.comp_radius, -5.0);
}

TEST_F(GCodesTest, ScalingAboutItsCentre) {
    use_controller("DECIMAL POINT = NO\n");
    run_block("G51 X10. Y0 I2000 J2000");
    ASSERT_EQ(coordinate_transform.scaling_on, 1);
    EXPECT_DOUBLE_EQ(coordinate_transform.axis_factors[0], 2.0);
    EXPECT_DOUBLE_EQ(coordinate_transform.scaling_centre[0], 10.0);
    EXPECT_DOUBLE_EQ(end()[0], 0.0);  // the axis words of G51 give the centre
    // Each axis is scaled about its centre: X is 10 + (20 - 10) * 2 = 30 and Y is 0 + (5 - 0) * 2
    // = 10. The programmed position keeps the unscaled 20.
    run_block("G01 X20. Y5.");
    EXPECT_DOUBLE_EQ(end()[0], 30.0);
    EXPECT_DOUBLE_EQ(end()[1], 10.0);
    EXPECT_DOUBLE_EQ(work_coordinates.programmed_position[0], 20.0);
    // Scaling is already off when the X word of this block is read, so X ends at 20 and not at 30.
    run_block("G50 X20.");
    EXPECT_EQ(coordinate_transform.scaling_on, 0);
    EXPECT_DOUBLE_EQ(end()[0], 20.0);
    use_controller("PRODUCT = OSP\nDECIMAL POINT = NORMAL\n");
    // Without any factor word the common factor is used at 1.0, so scaling changes no size.
    run_block("G51");
    EXPECT_EQ(coordinate_transform.common_factor_in_use, 1);
    EXPECT_DOUBLE_EQ(coordinate_transform.common_factor, 1.0);
}

TEST_F(GCodesTest, MirrorAxes) {
    run_block("G51.1 X50");
    EXPECT_EQ(nc_modal_state.g_code, 511);
    EXPECT_EQ(coordinate_transform.mirror_on[0], 1);
    EXPECT_DOUBLE_EQ(coordinate_transform.mirror_positions[0], 50.0);
    EXPECT_EQ(coordinate_transform.mirror_in_force, 1);
    EXPECT_EQ(coordinate_transform.scaling_on, 0);
    run_block("G51.1 Y5");
    // The X word only names the axis to release. mirror_in_force covers the axes together: it
    // stays 1 while Y is still mirrored and drops to 0 once Y is released too.
    run_block("G50.1 X0");
    EXPECT_EQ(coordinate_transform.mirror_on[0], 0);
    EXPECT_EQ(coordinate_transform.mirror_in_force, 1);
    run_block("G50.1 Y0");
    EXPECT_EQ(coordinate_transform.mirror_in_force, 0);
    EXPECT_DOUBLE_EQ(end()[0], 0.0);
}

TEST_F(GCodesTest, RotationDefinitions) {
    const CoordinateTransform& t = coordinate_transform;
    run_block("G0 X3 Y4");
    run_block("G68 X1 Y2 R90.");
    ASSERT_EQ(t.rotation_count, 1);
    EXPECT_EQ(t.rotation_state, ROTATION_ACTIVE);
    EXPECT_DOUBLE_EQ(t.rotations[0].centre[0], 1.0);
    EXPECT_DOUBLE_EQ(t.rotations[0].centre[1], 2.0);
    EXPECT_DOUBLE_EQ(t.rotations[0].angle, 90.0);
    EXPECT_NEAR(t.rotations[0].sine, 1.0, 1e-15);
    EXPECT_DOUBLE_EQ(end()[0], 3.0);  // the axis words give the centre, not a move
    run_block("G69");
    EXPECT_EQ(t.rotation_state, ROTATION_CANCEL);
    // An angle of 0 in the working plane removes the rotation.
    run_block("G68 R0");
    EXPECT_EQ(t.rotation_count, 0);
    EXPECT_EQ(t.rotation_state, ROTATION_NONE);
    // Angle without a decimal point: UNIT(DEG) least increments.
    use_controller("DECIMAL POINT = NO\n");
    run_block("G68 R45000");
    EXPECT_DOUBLE_EQ(t.rotations[0].angle, 45.0);
    EXPECT_EQ(t.rotations[0].plane_axes[2], 2);
}

// The angle and the scale factors are counted in UNIT(DEG) and UNIT(SCALE) least units
// when written without a decimal point, also under DECIMAL POINT NORMAL (1000 each here).
TEST_F(GCodesTest, AngleAndScaleFactorsWithoutDecimalPointAreLeastUnits) {
    const CoordinateTransform& t = coordinate_transform;
    struct Case {
        const char* block;
        // Points into the global transform, so the table is built once and each value is read
        // after its block has run.
        const double* value;
        double expected;
    };
    const Case cases[] = {
        {"G68 R45", &t.rotations[0].angle, 0.045},  {"G68 R45.", &t.rotations[0].angle, 45.0},
        {"G68 R45000", &t.rotations[0].angle, 45.0}, {"G51 P2000", &t.common_factor, 2.0},
        {"G51 P2.", &t.common_factor, 2.0},          {"G51 I1500", &t.axis_factors[0], 1.5},
        {"G51 J2.5", &t.axis_factors[1], 2.5},
    };
    for (const Case& c : cases) {
        // Needed because neighbouring cases expect the same number: "G51 P2." could otherwise pass
        // on the 2.0 left by "G51 P2000".
        restart();
        run_block(c.block);
        EXPECT_DOUBLE_EQ(*c.value, c.expected) << c.block;
    }
}

TEST_F(GCodesTest, RotationStacking) {
    const CoordinateTransform& t = coordinate_transform;
    // Puts the tool away from zero, so that a centre wrongly taken from the current X3 would
    // differ from the 0.0 expected for a G68 without an X word.
    run_block("G0 X3 Y4 Z5");
    run_block("G68 I1 R30.");
    ASSERT_EQ(t.rotation_count, 1);
    EXPECT_EQ(t.rotations[0].axis_choice, 1);
    // I1 rotates about X: the plane starts with axis 1 (Y) and its normal, the third entry, is
    // axis 0 (X).
    EXPECT_EQ(t.rotations[0].plane_axes[0], 1);
    EXPECT_EQ(t.rotations[0].plane_axes[2], 0);
    EXPECT_DOUBLE_EQ(t.rotations[0].centre[0], 0.0);
    run_block("G68 J1 R20. X7");
    ASSERT_EQ(t.rotation_count, 2);
    EXPECT_DOUBLE_EQ(t.rotations[1].centre[0], 7.0);
    // A third rotation is not defined: its words are not read and nothing applies.
    run_block("G68 K1 R5. X9");
    EXPECT_EQ(t.rotation_count, 2);
    EXPECT_EQ(t.rotation_state, ROTATION_DEFINING);
    EXPECT_DOUBLE_EQ(t.rotations[1].centre[0], 7.0);
    run_block("G69");
    reset_interpreter();
    // A working-plane rotation after an axis rotation replaces it.
    run_block("G68 I1 R30.");
    run_block("G68 R10.");
    EXPECT_EQ(t.rotation_count, 1);
    EXPECT_EQ(t.rotations[0].axis_choice, 0);
    EXPECT_DOUBLE_EQ(t.rotations[0].angle, 10.0);
}

TEST_F(GCodesTest, CannedCycleRegisters) {
    run_block("G0 X0 Y0 Z50");
    run_block("G98 G81 X10 Z-5 R2");
    const CannedCycleBuffer& c = canned_cycle_buffer;
    EXPECT_EQ(c.cycle_code, 81);
    EXPECT_DOUBLE_EQ(c.initial_level, 50.0);
    EXPECT_DOUBLE_EQ(c.bottom, -5.0);
    EXPECT_DOUBLE_EQ(c.r_level, 2.0);
    EXPECT_EQ(c.return_mode, CYCLE_RETURN_INITIAL);
    EXPECT_DOUBLE_EQ(end()[0], 10.0);
    EXPECT_DOUBLE_EQ(end()[2], 50.0);  // the normal-axis word is the bottom
    // G80 clears the R level as well as the cycle. Programmed Z is still 50, so the bottom of -5
    // never became a programmed position.
    run_block("G99 G80");
    EXPECT_EQ(c.cycle_code, CYCLE_NONE);
    EXPECT_DOUBLE_EQ(c.r_level, 0.0);
    EXPECT_DOUBLE_EQ(work_coordinates.programmed_position[2], 50.0);
    run_block("G83 X1 Z-1 R1");
    // A G01 motion code ends the running cycle just as G80 does.
    run_block("G01 X2");
    EXPECT_EQ(c.cycle_code, CYCLE_NONE);
    run_block("G73");
    EXPECT_EQ(c.cycle_code, 73);
    run_block("G72");
    EXPECT_EQ(c.cycle_code, CYCLE_NONE);
    use_controller("PRODUCT = OSP\nDECIMAL POINT = NORMAL\n");
    // Saved before the block to show that the Z word of OSP's G71 sets the return level and leaves
    // the programmed Z alone.
    double programmed_z = work_coordinates.programmed_position[2];
    run_block("G71 Z20");
    EXPECT_DOUBLE_EQ(c.osp_return_level, 20.0);
    EXPECT_EQ(nc_modal_state.osp_return_level_pending, 0);
    EXPECT_DOUBLE_EQ(work_coordinates.programmed_position[2], programmed_z);
    run_block("G284");
    EXPECT_EQ(c.cycle_code, 84);
    use_controller("PRODUCT = HEIDENHAIN\nDECIMAL POINT = NORMAL\n");
    // In this dialect the code only defines the cycle: it goes to defined_cycle, and no cycle
    // becomes active.
    run_block("G83");
    EXPECT_EQ(c.defined_cycle, 83);
    EXPECT_EQ(c.cycle_code, CYCLE_NONE);
}

TEST_F(GCodesTest, ReferenceReturnsAndCheckedPoints) {
    // The axis word is stored as the intermediate point with a flag for its axis; the end of the
    // move stays at 0.
    run_block("G28 X10");
    EXPECT_EQ(nc_modal_state.ref_kind, 1);
    EXPECT_DOUBLE_EQ(nc_modal_state.ref_via[0], 10.0);
    EXPECT_EQ(nc_modal_state.ref_via_given[0], 1);
    EXPECT_DOUBLE_EQ(end()[0], 0.0);
    // ref_point counts from 0, so P3 is stored as 2 and the default of G30, its second point, as
    // 1.
    run_block("G30 P3");
    EXPECT_EQ(nc_modal_state.ref_point, 2);
    run_block("G30 P9");
    EXPECT_EQ(nc_modal_state.ref_point, 1);  // G30's own default; P9 has no point
    run_block("G29 Y4");
    EXPECT_EQ(nc_modal_state.ref_kind, 2);
    EXPECT_DOUBLE_EQ(nc_modal_state.g29_target[1], 4.0);
    // The reference return holds for its own block only: a plain axis word in the next one sets
    // the kind back to 0.
    run_block("X1");
    EXPECT_EQ(nc_modal_state.ref_kind, 0);
}

}  // namespace
