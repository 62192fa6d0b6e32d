// The block scan and its frame: the start and end work of every block, reader plug-in
// records, interpret_until_motion, and the golden programs in tests/nc/<case>/.
#include "nc/block_interpreter.h"

#include <string>

#include "definitions/controller_definition.h"
#include "definitions/plugin_tool_state.h"
#include "nc/modal_state.h"
#include "nc/reader_plugin.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

// Drives the interpreter in three ways: block by block through run_block(), with an empty text
// while reader_registers holds a plug-in record, and over an opened program until something moves.
// The checks separate what lasts from block to block, such as position and feed, from what belongs
// to one block only. The golden test at the end compares whole programs with recorded results.
class BlockInterpreterTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\n");
    }
};

TEST_F(BlockInterpreterTest, EachBlockStartsFromThePreviousEnd) {
    run_block("G01 X10 Y5 F200");
    run_block("G17 G02 X20 Y5 I5 J0");
    EXPECT_DOUBLE_EQ(current_move.start[0], 10.0);
    EXPECT_DOUBLE_EQ(current_move.feed, 200.0);
    // A block without I, J or K must not see the centre words of the arc before it.
    run_block("Y9");
    EXPECT_EQ(nc_modal_state.ijk_state, 0);
    EXPECT_DOUBLE_EQ(nc_modal_state.ijk[0], 0.0);
    EXPECT_DOUBLE_EQ(current_move.start[0], 20.0);
    EXPECT_EQ(nc_modal_state.axis_word_given, 1);
    run_block("M3");
    EXPECT_EQ(nc_modal_state.axis_word_given, 0);
}

TEST_F(BlockInterpreterTest, CommentsLowerCaseAndUnknownCharactersArePassedOver) {
    run_block("G01 (X99 MOVE) x5 X1 %/Y2");
    EXPECT_DOUBLE_EQ(current_move.end[0], 1.0);
    EXPECT_DOUBLE_EQ(current_move.end[1], 2.0);
    // An unclosed parenthesis swallows the rest of the block, so Y4 is not read and Y stays at 2.
    run_block("X3 (no closing parenthesis Y4");
    EXPECT_DOUBLE_EQ(current_move.end[0], 3.0);
    EXPECT_DOUBLE_EQ(current_move.end[1], 2.0);
}

TEST_F(BlockInterpreterTest, ReaderRecordsGiveMovesAndToolChanges) {
    reader_registers.active = 1;
    controller_definition.r_tolerance = 0.001f;
    reader_registers.type = MOVE_CW_ARC;
    reader_registers.end[0] = 10.0;
    reader_registers.centre[0] = 5.0;
    reader_registers.plane = 17;
    reader_registers.feed = 300.0;
    interpret_block("");
    EXPECT_EQ(current_move.type, MOVE_CW_ARC);
    EXPECT_DOUBLE_EQ(current_move.feed, 300.0);
    EXPECT_NEAR(current_move.length, 5 * 3.14159265358979, 1e-9);
    EXPECT_EQ(nc_modal_state.error_code, 0);
    plugin_tool_state.plugin_tool_active = 1;
    // A type of 1007 is a change to tool 7, not a move: the end point stays at X10 and the plug-in
    // tool flag is cleared.
    reader_registers.type = 1007;
    interpret_block("");
    EXPECT_EQ(nc_modal_state.tool_to_change, 7);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 0);
    EXPECT_DOUBLE_EQ(current_move.end[0], 10.0);
}

TEST_F(BlockInterpreterTest, InterpretUntilMotionStopsAtTheFirstMove) {
    open_program("G90\nM3 S1000\nG01 X1\nX2\n");
    interpret_until_motion();
    EXPECT_EQ(nc_source.main_line, 3);
    EXPECT_DOUBLE_EQ(current_move.end[0], 1.0);
    reset_interpreter();
    open_program("G17\nG03 X0 Y0 R5\n");
    interpret_until_motion();
    EXPECT_EQ(nc_source.main_line, 2);  // an arc counts even without motion
    // The interpreter is reset before each further program, so that position and end state of the
    // last one do not decide where this one stops.
    reset_interpreter();
    open_program("G90\nM5\n");
    // With no move in the program, reaching its end is what stops the loop.
    interpret_until_motion();
    EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDED);
}

// Golden programs: input.nc (and controller.ctl, sub-program files) and expected.txt.
const char* const GOLDEN_CASES[] = {
    "basic_moves", "reader_lines", "decimal_point_no", "code_check", "plane_map",
};

// An empty string means that the case matched. EXPECT_EQ lets the loop go on, so one run reports
// every case that differs.
TEST(NcGolden, RecordedTracesMatch) {
    for (const char* name : GOLDEN_CASES) {
        std::string problem = check_golden_case(std::string(KIRNEX_NC_CASES) + "/" + name);
        EXPECT_EQ(problem, "") << name;
    }
}

}  // namespace
