// The move generator: one move per call from rapid sub-steps, cycle points, reference
// returns and new blocks; the modal motion type of blocks after generated moves; the
// start code; the G52 rule for queued moves; the uncompensated PRE READ path; and the
// golden move traces in tests/nc/<case>/.
#include "nc/move_generator.h"

#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/run_state.h"
#include "tests/nc/nc_harness.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

class MoveGeneratorTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\n");
    }
};

std::string point(const double p[3]) {
    return "(" + format_number(p[0]) + "," + format_number(p[1]) + "," + format_number(p[2]) + ")";
}

// "t:end" of every move, t the move type.
std::vector<std::string> ends(const std::vector<MoveRecord>& moves) {
    std::vector<std::string> out;
    for (const MoveRecord& m : moves) out.push_back(std::to_string(m.type) + ":" + point(m.end));
    return out;
}

using Texts = std::vector<std::string>;

TEST_F(MoveGeneratorTest, RapidSubStepsKeepTheStartOfTheWholeMove) {
    use_controller("DECIMAL POINT = NORMAL\nG00MODE = ASYNC1\n");
    std::vector<MoveRecord> moves = run_moves("G00 X10 Y5 Z2\nG01 X0 F100\n");
    EXPECT_EQ(ends(moves), (Texts{"0:(2,2,2)", "0:(5,5,2)", "0:(10,5,2)", "1:(0,5,2)"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(point(moves[static_cast<std::size_t>(i)].start), "(0,0,0)");
    EXPECT_EQ(point(moves[3].start), "(10,5,2)");
    // The transformed copy follows sub-step by sub-step.
    EXPECT_EQ(point(moves[1].cut), "(5,5,2)");
}

TEST_F(MoveGeneratorTest, DeepHoleCycleIsHandedOutPointByPoint) {
    use_controller("DECIMAL POINT = NORMAL\nCYCLE(D) = 1.0\n");
    std::vector<MoveRecord> moves =
        run_moves("G00 X0 Y0 Z50\nG83 X0 Y0 Z-5. R2. Q2. F100\nG80\nG00 X10\n");
    Texts z;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        z.push_back(format_number(moves[i].end[2]) + (moves[i].type ? " feed" : " rapid"));
    }
    EXPECT_EQ(z, (Texts{"2 rapid", "0 feed", "2 rapid", "1 rapid", "-2 feed", "2 rapid", "-1 rapid",
                        "-4 feed", "2 rapid", "-3 rapid", "-5 feed", "50 rapid", "50 rapid"}));
    EXPECT_EQ(point(moves.back().end), "(10,0,50)");
    for (std::size_t i = 1; i + 1 < moves.size(); ++i) EXPECT_EQ(moves[i].line, 2);
}

TEST_F(MoveGeneratorTest, IncrementalRowDrillsEachHoleAndContinuesFromTheLast) {
    std::vector<MoveRecord> moves =
        run_moves("G00 Z50\nG91 G81 X10 Z-5. R-48. K3 F100\nG80\nG00 X5\n");
    Texts bottoms;
    for (const MoveRecord& m : moves) {
        if (m.type == MOVE_LINEAR && m.end[2] == -3.0) bottoms.push_back(point(m.end));
    }
    EXPECT_EQ(bottoms, (Texts{"(10,0,-3)", "(20,0,-3)", "(30,0,-3)"}));
    EXPECT_EQ(point(moves.back().end), "(35,0,50)");
}

TEST_F(MoveGeneratorTest, BlocksWithoutMotionCodeTakeTheModalMotionType) {
    // After a cycle (whose last point is rapid) and after a reference return.
    std::vector<MoveRecord> moves =
        run_moves("G01 Z50 F100\nG81 X10 R2. Z-5.\nG80\nX20\nG28 Z60\nX30\n");
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(ends(moves)[moves.size() - 4], "1:(20,0,50)");
    EXPECT_EQ(moves[moves.size() - 3].type, MOVE_RAPID);  // G28 via point
    EXPECT_EQ(moves.back().type, MOVE_LINEAR);
    EXPECT_DOUBLE_EQ(moves.back().end[0], 30.0);
    // A run starts in rapid whatever the last run ended in.
    std::vector<MoveRecord> again = run_moves("X5\n");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].type, MOVE_RAPID);
}

TEST_F(MoveGeneratorTest, ReferenceReturnGoesViaTheIntermediatePoint) {
    use_controller("DECIMAL POINT = NORMAL\nMEMORY REF-PT2= (1,2,300)\n");
    std::vector<MoveRecord> moves = run_moves("G00 X5 Y5\nG28 Z20\nG30 P2 X7 Z40\nG29 X9\n");
    EXPECT_EQ(ends(moves), (Texts{"0:(5,5,0)", "0:(5,5,20)",
                                  "0:(5,5,0)",  // REF-PT1 undefined: back to the run's start
                                  "0:(7,5,40)", "0:(1,5,300)",  // via point, then REF-PT2 in X, Z
                                  "0:(1,5,300)", "0:(9,5,300)"}));  // G29 stays, then its target
    EXPECT_EQ(nc_modal_state.ref_phase, 0);
    EXPECT_DOUBLE_EQ(work_coordinates.programmed_position[0], 9.0);
}

// The reference point is a machine position: with G54 at (10,20,30) and REF-PT1 at
// (0,0,300) the return ends at program Z 270, machine Z 300, and in X and Y at program
// (-10,-20); under a length offset of 5 the program end is 5 lower, so that the cut point
// (program end plus the offset) still lands on the reference point.
TEST_F(MoveGeneratorTest, ReferencePointIsAMachinePosition) {
    use_controller(
        "DECIMAL POINT = NORMAL\nMEMORY G54= (10,20,30)\nMEMORY REF-PT1= (0,0,300)\n"
        "MEMORY H1= 5\n");
    struct Case {
        const char* program;
        double end[3], cut[3];
        bool returned[3];  // the axes that go to the reference point
    };
    const Case cases[] = {
        {"G91 G28 Z0\n", {0, 0, 270}, {0, 0, 270}, {false, false, true}},
        {"G43 H1 Z0\nG91 G28 Z0\n", {0, 0, 265}, {0, 0, 270}, {false, false, true}},
        {"G90 G28 X5 Y5\n", {-10, -20, 0}, {-10, -20, 0}, {true, true, false}},
    };
    for (const Case& c : cases) {
        std::vector<MoveRecord> moves = run_moves(c.program);
        ASSERT_FALSE(moves.empty()) << c.program;
        const MoveRecord& last = moves.back();
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(last.end[a], c.end[a], 1e-9) << c.program << a;
            EXPECT_NEAR(last.cut[a], c.cut[a], 1e-9) << c.program << a;
            if (!c.returned[a]) continue;
            const double machine = last.cut[a] + machine_position.work_offset[a];
            EXPECT_NEAR(machine, a == 2 ? 300.0 : 0.0, 1e-9) << c.program << a;
        }
    }
}

// G49 under G49MODE KEEP keeps the length offset (10 here) for the moves of its own block
// and drops it with the next block that gives an axis word; NORMAL drops it at once. The
// cut Z of each move, the program Z plus the offset in force.
TEST_F(MoveGeneratorTest, KeepModeCancelsTheLengthOffsetWithTheNextAxisWord) {
    const char* program = "G43 H1 G00 Z0\nG49 Z5.\nM05\nZ8.\nZ9.\n";
    struct Case {
        const char* mode;
        std::vector<double> cut_z;
    };
    const Case cases[] = {{"NORMAL", {10, 5, 8, 9}}, {"KEEP", {10, 15, 8, 9}}};
    for (const Case& c : cases) {
        use_controller(std::string("DECIMAL POINT = NORMAL\nMEMORY H1= 10\nG49MODE = ") + c.mode +
                       "\n");
        std::vector<double> cut_z;
        for (const MoveRecord& m : run_moves(program)) cut_z.push_back(m.cut[2]);
        EXPECT_EQ(cut_z, c.cut_z) << c.mode;
        EXPECT_EQ(nc_modal_state.length_comp, 0) << c.mode;
        EXPECT_EQ(nc_modal_state.g49_pending, 0) << c.mode;
    }
}

TEST_F(MoveGeneratorTest, StartCodeStartsAndEndsTheProgram) {
    use_controller("DECIMAL POINT = NORMAL\nEOR = %\n");
    std::vector<MoveRecord> moves = run_moves("G00 X5\n%\nG00 X1\n %\nG00 X9\n");
    EXPECT_EQ(ends(moves), (Texts{"0:(1,0,0)"}));
    EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDED);
    EXPECT_EQ(nc_modal_state.started, 1);
}

TEST_F(MoveGeneratorTest, CyclePointsOfALocalShiftBlockSwitchTheOffsetAtTheLast) {
    // G52 comes last so that the block finishes the local shift.
    open_program("G81 X5 R2. Z-5. G52 X10\n");
    restart();
    std::vector<double> offsets, ends_x;
    for (int n = 0; n < 4; ++n) {
        next_move();
        offsets.push_back(machine_position.work_offset[0]);
        ends_x.push_back(current_move.end[0]);
    }
    EXPECT_EQ(offsets, (std::vector<double>{0, 0, 0, 10}));
    // The last move is taken into the new system whole: it starts and ends at machine X 5.
    EXPECT_EQ(ends_x, (std::vector<double>{5, 5, 5, -5}));
    EXPECT_DOUBLE_EQ(current_move.start[0], -5.0);
}

TEST_F(MoveGeneratorTest, CompensationGivesTheSameMovesWithAndWithoutPreRead) {
    for (const char* ctl : {"DECIMAL POINT = NORMAL\nMEMORY D1= 5\n",
                            "DECIMAL POINT = NORMAL\nMEMORY D1= 5\nPRE READ = 5\n"}) {
        use_controller(ctl);
        std::vector<MoveRecord> moves = run_moves("G41 D1 G01 X100 F100\nY100\nG40 X0\n");
        EXPECT_EQ(ends(moves), (Texts{"1:(95,0,0)", "1:(95,100,0)", "1:(0,100,0)"})) << ctl;
        EXPECT_EQ(compensation_state.state, 0);
    }
}

TEST_F(MoveGeneratorTest, HeidenhainCycleRunsAtItsCallBlockOnly) {
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = HEIDENHAIN\n");
    std::vector<MoveRecord> moves =
        run_moves("G00 Z10.\nG81 P01 2. P02 -5. P04 100.\nG00 X5. M99\nX20. Z30.\n");
    EXPECT_EQ(ends(moves), (Texts{"0:(0,0,10)", "0:(5,0,10)", "1:(5,0,3)", "0:(5,0,10)",
                                  "0:(20,0,30)"}));
    EXPECT_DOUBLE_EQ(moves[2].feed, 100.0);
    EXPECT_EQ(canned_cycle_buffer.defined_cycle, 81);
}

TEST_F(MoveGeneratorTest, EndCodesOfTheMemoryRunEndAfterTheBlock) {
    std::vector<MoveRecord> moves = run_moves("G00 X1\nG00 X2\n");
    EXPECT_EQ(moves.size(), 2u);
    EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDED);
    next_move();
    EXPECT_EQ(current_move.motion, 0);
}

// Golden move traces: input.nc (and controller.ctl, sub-program files) and expected.txt.
const char* const MOVE_CASES[] = {"drill_cycles", "reference_returns", "transforms", "subprograms",
                                  "nurbs_move"};

TEST(NcMoveGolden, RecordedMoveTracesMatch) {
    for (const char* name : MOVE_CASES) {
        std::string problem = check_golden_case(std::string(KIRNEX_NC_CASES) + "/" + name);
        EXPECT_EQ(problem, "") << name;
    }
}

// A block that only changes the work frame leaves the tool where it is: the next move
// starts at its position in the new frame (G52 X20 and G55 with WK2 X 20: machine X 10 is
// program X -10), and so does the cut copy that the run steps from; an incremental word
// then adds to the position in the new frame.
TEST_F(MoveGeneratorTest, FrameChangeReexpressesTheToolPosition) {
    for (const char* frame : {"G52 X20.", "G55", "G91 G52 X20.\nG90"}) {
        offset_memory.work_offsets[2][0] = 20.0;
        std::vector<MoveRecord> moves =
            run_moves(std::string("G00 X10 Y50\n") + frame + "\nG01 X15. F100\nG91 X5.\n");
        ASSERT_EQ(moves.size(), 3u) << frame;
        EXPECT_DOUBLE_EQ(moves[1].start[0], -10.0) << frame;
        EXPECT_DOUBLE_EQ(moves[1].cut[0], 15.0) << frame;
        EXPECT_DOUBLE_EQ(moves[2].start[0], 15.0) << frame;
        EXPECT_DOUBLE_EQ(moves[2].cut[0], 20.0) << frame;
        EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 20.0) << frame;
    }
}

}  // namespace
