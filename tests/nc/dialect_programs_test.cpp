// Whole programs in the OSP, SIEMENS and HEIDENHAIN dialects, run move by move, with the
// moves worked out by hand from the program text: the forms that users of those
// controllers write and that must move the tool as their machine does.
#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/tool_table.h"
#include "nc/canned_cycle.h"
#include "nc/modal_state.h"
#include "nc/stop_modes.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

class DialectProgramsTest : public NcTest {
  protected:
    // "(x,y,z)" of every move's end, in order.
    std::vector<std::string> ends(const std::string& program) {
        std::vector<std::string> out;
        for (const MoveRecord& r : run_moves(program)) out.push_back(point(r.end));
        return out;
    }
    static std::string point(const double p[3]) {
        return "(" + format_number(p[0]) + "," + format_number(p[1]) + "," + format_number(p[2]) +
               ")";
    }
};

using Points = std::vector<std::string>;

const char* const OSP = "DECIMAL POINT = NORMAL\nPRODUCT = OSP\n";
const char* const SIEMENS = "DECIMAL POINT = NORMAL\nPRODUCT = SIEMENS\n";
const char* const HEIDENHAIN = "DECIMAL POINT = NORMAL\nPRODUCT = HEIDENHAIN\n";

// G71 Z30. only stores the level M53 returns to: the tool stays at Z50, the drill cycle's
// initial level is 50, M52 returns there and M53 to 30.
TEST_F(DialectProgramsTest, OspG71OnlyStoresTheReturnLevel) {
    use_controller(OSP);
    const std::string head = "G00 X0 Y0 Z50.\nG71 Z30.\n";
    const std::string tail = "G81 X10. Y0 Z-5. R2. F100\nG80\nG00 X20.\n";
    EXPECT_EQ(ends(head + "M52\n" + tail),
              (Points{"(0,0,50)", "(10,0,50)", "(10,0,2)", "(10,0,-5)", "(10,0,50)", "(20,0,50)"}));
    EXPECT_EQ(ends(head + "M53\n" + tail),
              (Points{"(0,0,50)", "(10,0,50)", "(10,0,2)", "(10,0,-5)", "(10,0,30)", "(20,0,30)"}));
    // The block after G71 starts where the tool stands.
    std::vector<MoveRecord> moves = run_moves(head + "G01 X5. F100\n");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(point(moves[1].start), "(0,0,50)");
    EXPECT_EQ(point(moves[1].end), "(5,0,50)");
}

// G16 H2 takes the block's axis words in the system of WK2 for this block only: with WK1
// (100,0,0) active after G15 H1, X0 Y0 of WK2 (200,50,0) is program point (100,50).
TEST_F(DialectProgramsTest, OspOneShotWorkOffsetIsRelativeToTheActiveOne) {
    use_controller(std::string(OSP) + "MEMORY WK1= (100,0,0)\nMEMORY WK2= (200,50,0)\n");
    std::vector<MoveRecord> moves = run_moves("G15 H1\nG00 X10. Y10. Z5.\nG16 H2 X0 Y0\nX20.\n");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(point(moves[0].end), "(10,10,5)");
    EXPECT_EQ(point(moves[1].end), "(100,50,5)");  // machine (200,50): WK2's origin
    EXPECT_EQ(point(moves[2].end), "(20,50,5)");   // back in WK1
}

// OSP G53 cancels the tool length offset; its axis words stay work coordinates. In the
// default dialect G53 Z100. is a machine coordinate: with EXOFS Z10 and WK1 Z0, Z90.
TEST_F(DialectProgramsTest, OspG53CancelsTheLengthOffsetOnly) {
    const std::string offsets = "MEMORY EXOFS= (0,0,10)\nMEMORY H05= 40.0\n";
    use_controller(std::string(OSP) + offsets);
    EXPECT_EQ(ends("G56 H5 G00 Z20.\nG53 Z100.\n"), (Points{"(0,0,20)", "(0,0,100)"}));
    EXPECT_EQ(nc_modal_state.length_comp, 0);
    EXPECT_DOUBLE_EQ(nc_modal_state.length_offset, 0.0);
    use_controller(std::string("DECIMAL POINT = NORMAL\n") + offsets);
    EXPECT_EQ(ends("G00 Z20.\nG53 Z100.\n"), (Points{"(0,0,20)", "(0,0,90)"}));
}

// ";" starts a comment: its capital letters are not words. Without that, FINISH would set
// the feed to 0 (F with no number) and ;Y5 would move the tool.
TEST_F(DialectProgramsTest, SiemensSemicolonStartsAComment) {
    use_controller(SIEMENS);
    std::vector<MoveRecord> moves =
        run_moves("S1000 M3\nG01 X10. Y0 F100 ; FINISH PASS\nX30.\nG00 X40. ;Y5\n");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(point(moves[0].end), "(10,0,0)");
    EXPECT_EQ(point(moves[1].end), "(30,0,0)");
    EXPECT_DOUBLE_EQ(moves[1].feed, 100.0);
    EXPECT_EQ(point(moves[2].end), "(40,0,0)");
    // The stop test reads no M0 out of "MOVE" in a comment.
    EXPECT_EQ(last_m_code_of_block("G01 X1. ; MOVE TO Y5\n"), -1);
    EXPECT_EQ(last_m_code_of_block("M01 ; M00 LATER\n"), 1);
}

// T=7 and T="DRILL" select the tool and the scan goes on: the M6 and the axis words after
// the tool word are read.
TEST_F(DialectProgramsTest, SiemensToolWordsLetTheBlockGoOn) {
    use_controller(SIEMENS);
    define_settings.max_magazine = 20;
    ASSERT_EQ(alloc_tool_tables(), 1);
    tool_table.tool_shapes[3].defined = 1;
    tool_table.tool_shapes[3].name = "Drill";
    run_block("T=7 M6");
    EXPECT_EQ(nc_modal_state.tool_to_change, 7);
    EXPECT_EQ(nc_modal_state.m_code, 6);
    run_block("T=\"DRILL\" M6 X5.");
    EXPECT_EQ(nc_modal_state.tool_to_change, 3);
    EXPECT_EQ(nc_modal_state.m_code, 6);
    EXPECT_DOUBLE_EQ(current_move.end[0], 5.0);
}

// HEIDENHAIN G04 F2 dwells 2 s; the feed of the moves around it stays 100.
TEST_F(DialectProgramsTest, HeidenhainDwellTimeIsTheFWordOfTheG04Block) {
    use_controller(HEIDENHAIN);
    std::vector<MoveRecord> moves = run_moves("G01 X10. F100\nG04 F2\nG01 X20.\n");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(point(moves[1].end), "(20,0,0)");
    EXPECT_DOUBLE_EQ(moves[1].feed, 100.0);
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.dwell, 2.0);
    EXPECT_DOUBLE_EQ(nc_modal_state.modal_feed, 100.0);
    run_block("G04 F0.5");
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.dwell, 0.5);
    run_block("G01 X30. F250");  // outside a G04 block F is the feed
    EXPECT_DOUBLE_EQ(nc_modal_state.modal_feed, 250.0);
}

}  // namespace
