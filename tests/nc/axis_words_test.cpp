// Axis words in their roles: ordinary and incremental end points, machine coordinates,
// coordinate setting, local shifts, G10 work offsets, mapped and negated letters, scaled
// arc centres and the HEIDENHAIN circle centre.
#include "nc/axis_words.h"

#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "nc/coordinate_transform.h"
#include "nc/modal_state.h"
#include "nc/run_state.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

// Runs blocks and checks where each axis word ends up: in the end point of the move, in a work
// offset, in a local shift or in the arc centre. The fixture gives G54 an X offset of 100, so
// program and machine coordinates differ and a mix-up shows in the numbers; tests that need
// another controller load their own text, which replaces this one. Positions and modal state carry
// over from block to block within a test, so the order of the run_block calls matters.
class AxisWordsTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\nMEMORY G54= (100,0,0)\n");
    }
    double x() const { return current_move.end[0]; }
};

// A word is read under the codes that stand before it. After G53, X10 is a machine position, which
// is 10 - 100 = -90 in the G54 frame; when G53 follows the word, X10 stays an ordinary end point.
TEST_F(AxisWordsTest, WordOrderDecidesMachineCoordinates) {
    run_block("G53 X10");
    EXPECT_DOUBLE_EQ(x(), -90.0);
    EXPECT_EQ(current_move.x_given, 0);
    EXPECT_EQ(current_move.motion, 1);
    EXPECT_EQ(nc_modal_state.machine_coordinate_block, 1);
    run_block("X10 G53");
    EXPECT_DOUBLE_EQ(x(), 10.0);
    EXPECT_EQ(current_move.x_given, 1);
}

TEST_F(AxisWordsTest, IncrementalWordsAndCoordinateSetting) {
    run_block("G91 X5");
    run_block("X5");
    EXPECT_DOUBLE_EQ(x(), 10.0);
    EXPECT_DOUBLE_EQ(work_coordinates.programmed_position[0], 10.0);
    // The tool is at program X10, machine X110. Calling that point 0 moves the work offset from
    // 100 to 110 and records a shift of 10.
    run_block("G91 G92 X0");
    EXPECT_DOUBLE_EQ(x(), 0.0);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 0.0);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 110.0);
    EXPECT_DOUBLE_EQ(work_coordinates.g92_shift[0], 10.0);
    EXPECT_EQ(nc_modal_state.g92_seen, 1);
    // The G92 point is the run's start, in the frame of the start's work offset (G54 X100):
    // machine X 110 is X 10 there.
    EXPECT_DOUBLE_EQ(run_state.start_position[0], 10.0);
    // Shows that the next move counts from the new zero and not from the old position.
    run_block("X1");
    EXPECT_DOUBLE_EQ(x(), 1.0);
}

// The first G92 only renames the position, from 10 to 3, and leaves the offset at 0. The second
// one shifts: at X13 a setting of 0 gives an offset of 13 - 0 = 13.
TEST_F(AxisWordsTest, FirstCoordinateSettingUnderMoveModeShiftsNothing) {
    use_controller("DECIMAL POINT = NORMAL\nG92MODE = MOVE\n");
    run_block("X10");
    run_block("G92 X3");
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 0.0);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 3.0);
    run_block("X13");
    run_block("G92 X0");
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 13.0);
}

// The shift is added to the offset of G54, 100 + 5 = 105, and the word itself moves nothing. Under
// G91 a further G52 adds to the stored shift, 5 + 1 = 6, instead of replacing it.
TEST_F(AxisWordsTest, LocalShiftOfTheActiveWorkOffset) {
    run_block("G52 X5");
    EXPECT_DOUBLE_EQ(work_coordinates.local_shifts[1][0], 5.0);
    EXPECT_DOUBLE_EQ(work_coordinates.offset_before_g52[0], 100.0);
    EXPECT_DOUBLE_EQ(work_coordinates.offset_after_g52[0], 105.0);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 105.0);
    EXPECT_DOUBLE_EQ(x(), 0.0);
    EXPECT_EQ(nc_modal_state.local_shift_block, 1);
    run_block("G91 G52 X1");
    EXPECT_DOUBLE_EQ(work_coordinates.local_shifts[1][0], 6.0);
}

TEST_F(AxisWordsTest, WorkOffsetSettingChecksItsNumber) {
    NcModalState& m = nc_modal_state;
    // The G10 state is written directly instead of through a G10 block. It has to be set again
    // before each run_block, because the end of a block clears g10_l and X would then be an
    // ordinary move.
    m.g10_l = 2;
    m.g10_number = 3;
    run_block("X7 Y8");
    EXPECT_DOUBLE_EQ(offset_memory.work_offsets[3][0], 7.0);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[1], 8.0);
    EXPECT_DOUBLE_EQ(x(), 0.0);
    EXPECT_EQ(m.g10_l, 0);  // the end of the block clears it
    // A number outside the table is ignored: nothing changes, the word moves nothing.
    m.g10_l = 2;
    m.g10_number = 201;
    run_block("X9");
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 7.0);
    EXPECT_DOUBLE_EQ(x(), 0.0);
    m.g10_l = 2;
    m.g10_number = -1;
    run_block("X9");
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 7.0);
}

TEST_F(AxisWordsTest, MappedAndNegatedLetters) {
    use_controller("DECIMAL POINT = NORMAL\nX-CODE = Y\nY-CODE = -X\nZ-CODE = Z\n");
    run_block("G01 X5 Y7 J2");
    // Letter X drives grid axis 1 and letter Y, negated, grid axis 0; J goes with Y.
    EXPECT_DOUBLE_EQ(current_move.end[1], 5.0);
    EXPECT_DOUBLE_EQ(current_move.end[0], -7.0);
    EXPECT_DOUBLE_EQ(nc_modal_state.ijk[0], -2.0);
}

// Scaling by 2 about the origin must reach the centre words as well as the end point: X10 becomes
// 20 and I5 becomes 10. If only the end were scaled, the start and end radii would no longer
// agree.
TEST_F(AxisWordsTest, ScaledArcCentreAndReferenceVia) {
    run_block("G51 X0 Y0 I2. J2.");
    run_block("G02 X10 Y0 I5 J0");
    EXPECT_DOUBLE_EQ(current_move.end[0], 20.0);
    EXPECT_DOUBLE_EQ(nc_modal_state.ijk[0], 10.0);
    EXPECT_DOUBLE_EQ(current_move.centre[0], 10.0);
    EXPECT_DOUBLE_EQ(current_move.r2, 10.0);
    run_block("G50 G00 X1");
    run_block("G91 G28 X2");
    EXPECT_DOUBLE_EQ(nc_modal_state.ref_via[0], 2.0 + current_move.transformed_end[0]);
}

// A feed of zero is an error only where a feed move covers a distance: G00 needs no feed, and G01
// X10 at X10 goes nowhere.
TEST_F(AxisWordsTest, ZeroFeedMovesUnderCheckF0) {
    use_controller("DECIMAL POINT = NORMAL\nCHECK F0 = YES\n");
    run_block("G00 X10");
    EXPECT_EQ(nc_modal_state.error_code, 0);
    run_block("G01 X10");
    EXPECT_EQ(nc_modal_state.error_code, 0);  // no motion
    run_block("G01 X20");
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_FEED_ZERO);
    // Cleared so that the last check depends on the F100 block alone.
    nc_modal_state.error_code = 0;
    run_block("G01 X30 F100");
    EXPECT_EQ(nc_modal_state.error_code, 0);
}

// X1 is taken in the frame of offset 5, so it ends at 1 + 10 = 11. Y has no word and must stay at
// 0 instead of picking up the 20. The selection holds for one block, after which index and mode
// are back at 0.
TEST_F(AxisWordsTest, OspCoordinatesOfASelectedOffset) {
    use_controller("PRODUCT = OSP\nDECIMAL POINT = NORMAL\nMEMORY WK5= (10,20,30)\n");
    nc_modal_state.osp_coordinate_mode = 1;
    work_coordinates.work_index = 5;
    run_block("X1");
    EXPECT_DOUBLE_EQ(x(), 11.0);
    EXPECT_DOUBLE_EQ(current_move.end[1], 0.0);  // not given
    EXPECT_EQ(work_coordinates.work_index, 0);
    EXPECT_EQ(nc_modal_state.osp_coordinate_mode, 0);
}

TEST_F(AxisWordsTest, HeidenhainCircleCentreIsKeptBetweenBlocks) {
    use_controller("PRODUCT = HEIDENHAIN\nDECIMAL POINT = NORMAL\n");
    run_block("G00 X10 Y0 I0 J0");
    run_block("G03 X-10 Y0");
    EXPECT_EQ(nc_modal_state.ijk_state, 2);
    EXPECT_DOUBLE_EQ(current_move.centre[0], 0.0);
    EXPECT_NEAR(current_move.angle, 3.14159265358979, 1e-12);
    run_block("G03 X10 Y0 ; X99");
    EXPECT_NEAR(current_move.r1, 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(x(), 10.0);
}

}  // namespace
