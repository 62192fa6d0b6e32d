// Cutter radius compensation: offset paths of lines and arcs, the crossing routines, the
// corners (trimmed, corner points, G39 arcs, connecting moves with their alarm), the
// concave-arc feed and the reverse-arc error, blocks without in-plane motion, the G40
// forms, G52, the program's end and sub-program end codes while moves are held, the
// PRE READ form with its queries and its lookahead queue, and the golden move traces in
// tests/nc/comp_*/ — each checked with PRE READ off and on giving the same moves.
#include "nc/cutter_compensation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "nc/alarm_log.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/current_move.h"
#include "nc/lookahead_queue.h"
#include "nc/modal_state.h"
#include "nc/offset_geometry.h"
#include "nc/program_statistics.h"
#include "nc/run_hooks.h"
#include "nc/run_state.h"
#include "tests/nc/nc_harness.h"
#include "tests/nc/nc_test_fixture.h"
#include "workpiece/machine_position.h"

namespace {

using Texts = std::vector<std::string>;

const std::string BASE_CTL = "DECIMAL POINT = NORMAL\nMEMORY D1= 5\nMEMORY D2= 4\n";
const std::string PRE_READ = "PRE READ = 5\n";

std::string point(const double p[3]) {
    return "(" + format_number(p[0]) + "," + format_number(p[1]) + "," + format_number(p[2]) + ")";
}

// "t:end" of every move, t the move type.
Texts ends(const std::vector<MoveRecord>& moves) {
    Texts out;
    for (const MoveRecord& m : moves) out.push_back(std::to_string(m.type) + ":" + point(m.end));
    return out;
}

// Everything a run cuts of a move except the compensated mark (deferred moves are marked
// only with PRE READ).
Texts cut_moves(const std::vector<MoveRecord>& moves) {
    Texts out;
    for (const MoveRecord& m : moves) {
        std::string t = std::to_string(m.type) + " " + point(m.start) + "->" + point(m.end) + " f" +
                        format_number(m.feed) + " @" + std::to_string(m.line);
        if (m.type == MOVE_CW_ARC || m.type == MOVE_CCW_ARC) t += " c" + point(m.centre);
        out.push_back(t);
    }
    return out;
}

bool finite(const MoveRecord& m) {
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(m.start[a]) || !std::isfinite(m.end[a])) return false;
    }
    return std::isfinite(m.feed);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CompensationTest : public NcTest {
  protected:
    // The moves of program under controller text ctl, with PRE READ off or on.
    std::vector<MoveRecord> moves_of(const std::string& program, const std::string& ctl,
                                     bool pre_read) {
        use_controller(ctl + (pre_read ? PRE_READ : ""));
        return run_moves(program);
    }

    // Runs program in both forms, expects the same moves and returns them.
    std::vector<MoveRecord> both_forms(const std::string& program,
                                       const std::string& ctl = BASE_CTL) {
        std::vector<MoveRecord> inside = moves_of(program, ctl, false);
        std::vector<MoveRecord> pre_read = moves_of(program, ctl, true);
        EXPECT_EQ(cut_moves(inside), cut_moves(pre_read)) << program;
        for (const MoveRecord& m : inside) EXPECT_TRUE(finite(m)) << program;
        return inside;
    }
};

// ---------------------------------------------------------------------------------------
// Whole programs, both forms

TEST_F(CompensationTest, OuterCornerGetsItsCornerPointAndG40EndsAtTheProgrammedPoint) {
    std::vector<MoveRecord> moves =
        both_forms("G00 X-20. Y0\nG41 D1 G01 X0 Y0 F100\nX50.\nY-50.\nG40 X70. Y-50.\n");
    EXPECT_EQ(ends(moves), (Texts{"0:(-20,0,0)", "1:(0,5,0)", "1:(50,5,0)", "1:(55,5,0)",
                                  "1:(55,0,0)", "1:(55,-50,0)", "1:(70,-50,0)"}));
    for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(moves[i].compensated, 1);
    EXPECT_EQ(compensation_state.state, 0);
}

TEST_F(CompensationTest, SquareRunsToTheSecondOffsetStartThenAlongTheCrossings) {
    std::vector<MoveRecord> moves = both_forms("G41 D1 G01 X100 F100\nY100\nX0\nG40 Y0\n");
    EXPECT_EQ(ends(moves), (Texts{"1:(95,0,0)", "1:(95,95,0)", "1:(0,95,0)", "1:(0,0,0)"}));
}

TEST_F(CompensationTest, OuterCornersByTheirTurn) {
    struct Row {
        const char* program;
        Texts corner;  // moves between the first full move and the G40 move
    };
    const Row rows[] = {
        // 45 degrees: one point where the two tangents cross.
        {"G00 X-10\nG41 D1 G01 X0 F100\nX50\nX100 Y-50\nG40 X120\n",
         {"1:(52.071068,5,0)", "1:(53.535534,3.535534,0)", "1:(103.535534,-46.464466,0)"}},
        // 135 degrees: two points at the radius along the tangents.
        {"G00 X-10\nG41 D1 G01 X0 F100\nX50\nX0 Y-50\nG40 X-20\n",
         {"1:(55,5,0)", "1:(57.071068,0,0)", "1:(53.535534,-3.535534,0)",
          "1:(3.535534,-53.535534,0)"}},
        // G39: a corner arc about the programmed corner.
        {"G00 X-10\nG41 D1 G01 X0 F100\nX50\nG39\nY-50\nG40 X70\n", {"2:(55,0,0)", "1:(55,-50,0)"}},
    };
    for (const Row& row : rows) {
        std::vector<MoveRecord> moves = both_forms(row.program);
        Texts got = ends(moves);
        ASSERT_GE(got.size(), 4u) << row.program;
        EXPECT_EQ(got[2], "1:(50,5,0)") << row.program;
        EXPECT_EQ(Texts(got.begin() + 3, got.end() - 1), row.corner) << row.program;
    }
    std::vector<MoveRecord> arc = moves_of(rows[2].program, BASE_CTL, false);
    EXPECT_EQ(point(arc[3].centre), "(50,0,0)");
    EXPECT_EQ(nc_modal_state.corner_arc_pending, 0);
}

TEST_F(CompensationTest, ConcaveArcIsFedAtItsOffsetRadiusShare) {
    // A radius-10 counter-clockwise arc, compensated to the left by 4: radius 6, feed x0.6.
    const std::string program =
        "G00 X-10\nG41 D2 G01 X0 F100\nX10\nG03 X20 Y10 R10\nG01 Y20\nG40 X0\n";
    std::vector<MoveRecord> moves = both_forms(program);
    ASSERT_GE(moves.size(), 4u);
    const MoveRecord& arc = moves[3];
    EXPECT_EQ(arc.type, MOVE_CCW_ARC);
    EXPECT_EQ(point(arc.start), "(10,4,0)");
    EXPECT_EQ(point(arc.end), "(16,10,0)");
    EXPECT_EQ(point(arc.centre), "(10,10,0)");
    EXPECT_DOUBLE_EQ(arc.feed, 60.0);
    std::vector<MoveRecord> kept = moves_of(program, BASE_CTL + "CONCAVE-ARC FEED = KEEP\n", false);
    EXPECT_DOUBLE_EQ(kept[3].feed, 100.0);
    // Outward (G42) the arc grows to radius 14 and keeps its feed.
    std::vector<MoveRecord> convex = moves_of(
        "G00 X-10\nG42 D2 G01 X0 F100\nX10\nG03 X20 Y10 R10\nG01 Y20\nG40 X0\n", BASE_CTL, false);
    EXPECT_EQ(point(convex[3].end), "(24,10,0)");
    EXPECT_DOUBLE_EQ(convex[3].feed, 100.0);
}

TEST_F(CompensationTest, ArcReversedByTheOffsetIsErrorSixUnderCheckReverseArc) {
    const std::string program = "G41 D1 G01 X10 F100\nG03 X16 Y0 R3\nG01 X30\nG40 Y-10\n";
    for (bool pre_read : {false, true}) {
        moves_of(program, BASE_CTL + "CHECK REVERSE ARC = YES\n", pre_read);
        EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_REVERSE_ARC) << pre_read;
        moves_of(program, BASE_CTL, pre_read);
        EXPECT_EQ(nc_modal_state.error_code, 0) << pre_read;
    }
}

TEST_F(CompensationTest, CheckOverOffsetIsReadButChecksNothing) {
    // An offset far beyond the arc radius with CHECK OVER OFFSET: no error 7.
    use_controller(BASE_CTL + "CHECK OVER OFFSET = YES\nMEMORY D3= 50\n");
    EXPECT_EQ(controller_definition.check_over_offset, 1);
    std::vector<MoveRecord> moves = run_moves("G41 D3 G01 X10 F100\nG03 X16 Y0 R3\nG40 X30\n");
    EXPECT_EQ(nc_modal_state.error_code, 0);
    EXPECT_FALSE(moves.empty());
}

TEST_F(CompensationTest, BlocksWithoutPlaneMotionAtSwitchOnAreCutAsProgrammed) {
    // The switch-on block moves along Z only: it is cut where it stands, never offset by
    // a line of no length, and the first move in the plane starts the offset path.
    for (const char* program :
         {"G41 D1 G01 Z-5 F100\nX10\nY10\nG40 X0\n", "G41 D1\nZ-5\nG01 X10 F100\nY10\nG40 X0\n"}) {
        std::vector<MoveRecord> moves = both_forms(program);
        ASSERT_EQ(moves.size(), 4u) << program;
        EXPECT_EQ(point(moves[0].end), "(0,0,-5)") << program;
        EXPECT_EQ(moves[0].compensated, 0) << program;
        EXPECT_EQ(point(moves[1].end), "(5,0,-5)") << program;
        EXPECT_EQ(point(moves[2].end), "(5,10,-5)") << program;
    }
}

TEST_F(CompensationTest, NormalAxisBlocksAreCutAfterTheHeldMoveInOrder) {
    // Twenty Z steps between two moves: more than any fixed buffer; none is dropped, each
    // is cut at the first move's offset end with its own feed, before the corner.
    std::string program = "G00 X-10\nG41 D1 G01 X0 F100\nX50\n";
    for (int k = 1; k <= 20; ++k) program += "Z-" + std::to_string(k) + (k == 3 ? " F30\n" : "\n");
    program += "Y-50\nG40 X70\n";
    std::vector<MoveRecord> moves = both_forms(program);
    ASSERT_EQ(moves.size(), 27u);
    EXPECT_EQ(point(moves[2].end), "(50,5,0)");
    for (int k = 1; k <= 20; ++k) {
        const MoveRecord& z = moves[static_cast<std::size_t>(2 + k)];
        EXPECT_EQ(point(z.end), "(50,5,-" + std::to_string(k) + ")");
        EXPECT_EQ(z.line, 3 + k);
        EXPECT_DOUBLE_EQ(z.feed, k < 3 ? 100.0 : 30.0);
    }
    // The corner points follow at the new depth.
    EXPECT_EQ(point(moves[23].end), "(55,5,-20)");
    EXPECT_EQ(point(moves[24].end), "(55,0,-20)");
}

TEST_F(CompensationTest, G40AloneFollowsOnlyG40) {
    const std::string program = "G41 D1 G01 X50 F100\nY50\nZ5\nG40\nZ10\nX0\n";
    // OFFSET: the offset holds until the next move, which leaves it.
    std::vector<MoveRecord> offset = both_forms(program, BASE_CTL + "ONLY G40 = OFFSET\n");
    EXPECT_EQ(ends(offset),
              (Texts{"1:(45,0,0)", "1:(45,50,0)", "1:(45,50,5)", "1:(45,50,10)", "1:(0,50,10)"}));
    EXPECT_EQ(offset[4].compensated, 1);
    // RESET: the held move ends at its programmed end at once.
    std::vector<MoveRecord> reset = both_forms(program, BASE_CTL + "ONLY G40 = RESET\n");
    EXPECT_EQ(ends(reset),
              (Texts{"1:(45,0,0)", "1:(50,50,0)", "1:(50,50,5)", "1:(50,50,10)", "1:(0,50,10)"}));
    EXPECT_EQ(reset[4].compensated, 0);
}

TEST_F(CompensationTest, G41AfterG40WithdrawsTheCancel) {
    std::vector<MoveRecord> moves = both_forms("G41 D1 G01 X50 F100\nG40\nG41\nY50\nX0\nG40 Y60\n");
    EXPECT_EQ(ends(moves), (Texts{"1:(45,0,0)", "1:(45,45,0)", "1:(0,45,0)", "1:(0,60,0)"}));
}

TEST_F(CompensationTest, ProgramEndHandsOutTheHeldMoves) {
    // The end of the file, the end code and M02 of a memory run all end the program after
    // the held move (kept on its offset path), the deferred moves and the last move.
    const std::string eor = BASE_CTL + "EOR = %\n";
    struct Row {
        std::string ctl, program;
    };
    const Row rows[] = {
        {BASE_CTL, "G41 D1 G01 X50 F100\nY50\nZ3\n"},
        {eor, "%\nG41 D1 G01 X50 F100\nY50\nZ3\n%\nX99\n"},
        {BASE_CTL + "RUN TYPE = MEMORY\n", "G41 D1 G01 X50 F100\nY50\nZ3 M02\nX99\n"},
    };
    for (const Row& row : rows) {
        for (bool pre_read : {false, true}) {
            std::vector<MoveRecord> moves = moves_of(row.program, row.ctl, pre_read);
            EXPECT_EQ(ends(moves), (Texts{"1:(45,0,0)", "1:(45,50,0)", "1:(45,50,3)"}))
                << row.program << pre_read;
            EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDED);
            EXPECT_EQ(compensation_state.state, 0);
        }
    }
    // A move in the ending block itself is offset and cut too.
    std::vector<MoveRecord> last =
        moves_of("G41 D1 G01 X50 F100\nY50 M02\n", BASE_CTL + "RUN TYPE = MEMORY\n", false);
    EXPECT_EQ(ends(last), (Texts{"1:(45,0,0)", "1:(45,50,0)"}));
}

TEST_F(CompensationTest, LocalShiftCutsTheHeldMoveInTheOldOffsetAndStartsAgain) {
    for (bool pre_read : {false, true}) {
        use_controller(BASE_CTL + (pre_read ? PRE_READ : ""));
        open_program("G41 D1 G01 X50 F100\nY50\nG52 X100\nX0\nY0\nG40 X-10\n");
        restart();
        Texts machine;
        for (int n = 0; n < 40 && nc_modal_state.end_state != END_STATE_ENDED; ++n) {
            next_move();
            transform_current_move();
            if (current_move.motion) {
                double m[3];
                for (int a = 0; a < 3; ++a)
                    m[a] = current_move.end[a] + machine_position.work_offset[a];
                machine.push_back(point(m));
            }
        }
        // The held move ends at its programmed end in the old system; the path starts again
        // in the new one (X0 is machine X100).
        EXPECT_EQ(machine, (Texts{"(45,0,0)", "(50,50,0)", "(105,50,0)", "(105,0,0)", "(90,0,0)"}))
            << pre_read;
    }
}

TEST_F(CompensationTest, NurbsMoveBetweenHeldMovesIsCutAsProgrammed) {
    const std::string program =
        "G41 D1 G01 X10 F100\nY10\nG06.2 P3 X10 Y10 R1. K0\nX20. Y20. R1. K0\nX30. Y10. R1. K0\n"
        "X40. Y20. R1. K0.5\nK1.\nK1.\nK1.\nG01 X50\nG40 Y0\n";
    std::vector<MoveRecord> moves = both_forms(program);
    Texts types;
    for (const MoveRecord& m : moves) types.push_back(std::to_string(m.type));
    EXPECT_EQ(types, (Texts{"1", "1", "132", "1", "1"}));
    EXPECT_EQ(point(moves[1].end), "(10,10,0)");  // the held move ends where the curve starts
}

// ---------------------------------------------------------------------------------------
// Alarm log

class CompensationAlarmTest : public CompensationTest {
  protected:
    void SetUp() override {
        CompensationTest::SetUp();
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        reset_alarm_log();
    }
    void TearDown() override {
        reset_alarm_log();
        std::filesystem::current_path(saved_);
        CompensationTest::TearDown();
    }
    std::filesystem::path saved_;
};

// An inner corner whose offset paths do not cross (a step narrower than the diameter).
const std::string NOTCH = "G00 X-10\nG41 D1 G01 X0 F100\nX50\nY2\nX100\nG40 Y-10\n";

TEST_F(CompensationAlarmTest, UnresolvedInnerCornerGetsAConnectingMoveAndAnAlarmEntry) {
    for (bool pre_read : {false, true}) {
        reset_alarm_log();
        std::vector<MoveRecord> moves =
            moves_of(NOTCH, BASE_CTL + "CHECK RADIUS OFFSET = LIST\n", pre_read);
        EXPECT_EQ(ends(moves)[3], "1:(45,0,0)");  // the connecting move
        EXPECT_EQ(alarm_log.alarm, 1);
        close_alarm_log();
        EXPECT_EQ(read_file("alarm.txt"),
                  "<<< ALARM INFORMATION >>>\n--------------\n"
                  "INTERFERENCE IN RADIUS(5.000) OFFSET\n4:Y2\n");
    }
}

TEST_F(CompensationAlarmTest, NoAlarmWithoutTheCheckOrDuringThePrescan) {
    moves_of(NOTCH, BASE_CTL, false);
    EXPECT_EQ(alarm_log.alarm, 0);
    use_controller(BASE_CTL + "CHECK RADIUS OFFSET = STOP\n");
    program_statistics.prescan_running = 1;
    run_moves(NOTCH);
    program_statistics.prescan_running = 0;
    EXPECT_EQ(alarm_log.alarm, 0);
    run_moves(NOTCH);
    EXPECT_EQ(alarm_log.alarm, 1);
    EXPECT_EQ(consume_alarm_pause(), 1);
    EXPECT_FALSE(std::filesystem::exists("alarm.txt"));  // STOP alone writes no log
}

// ---------------------------------------------------------------------------------------
// PRE READ: queries, the run's reading order, the lookahead queue and the editor

// The run's loop with a stop mode: unless the interpreter still has moves of the current
// block, the run reads the next block itself (to stop-test it) before next_move takes it.
std::vector<MoveRecord> run_like_the_run() {
    std::vector<MoveRecord> moves;
    const CompensationState& c = compensation_state;
    for (int n = 0; n < 2000; ++n) {
        const bool pending = rapid_steps.index < rapid_steps.count || cycle_points_pending() ||
                             c.deferred_index < c.deferred_count || compensation_move_pending() ||
                             nc_modal_state.ref_phase == 1 ||
                             nc_modal_state.end_state == END_STATE_ENDING;
        if (!pending) {
            if (!read_next_nc_line()) {
                if (nc_modal_state.end_state == END_STATE_ENDED || nc_modal_state.error_code) break;
                continue;
            }
            run_state.paused = 1;
        }
        next_move();
        if (compensation_block_pending()) {
            EXPECT_EQ(current_move.motion, 0);  // nothing the run skips is lost
            continue;
        }
        transform_current_move();
        if (current_move.motion) {
            MoveRecord r;
            r.type = current_move.type;
            r.feed = current_move.feed;
            r.line = nc_source.move_line;
            for (int a = 0; a < 3; ++a) {
                r.start[a] = current_move.start[a];
                r.end[a] = current_move.end[a];
                r.centre[a] = current_move.centre[a];
            }
            moves.push_back(r);
        }
        for (int a = 0; a < 3; ++a) machine_position.program_position[a] = current_move.end[a];
        if (nc_modal_state.end_state == END_STATE_ENDED || nc_modal_state.error_code) break;
    }
    return moves;
}

const std::string PROFILE =
    "G00 X-20 Y-10 Z5\nG41 D1 G01 X0 Y0 F200\nZ-2 F50\nX40 F200\nG02 X60 Y-20 R20\n"
    "(A COMMENT)\nG01 Y-40\nM05\nX40 Y-60\nG03 X20 Y-40 I0 J20\nG39\nG01 X0\nY0\nZ-3\n"
    "G40 X-20\nZ5\n";

TEST_F(CompensationTest, RunReadingAheadForStopTestsGetsTheSameMoves) {
    // The profile, a program whose file ends while a move is held, and one whose end code
    // the run itself reads ahead.
    const std::string eor = BASE_CTL + "EOR = %\n";
    const std::pair<std::string, std::string> cases[] = {
        {PROFILE, BASE_CTL},
        {"G41 D1 G01 X50 F100\nY50\nZ3\n", BASE_CTL},
        {"%\nG41 D1 G01 X50 F100\nY50\nZ3\n%\nX99\n", eor},
    };
    for (const auto& [program, ctl] : cases) {
        std::vector<MoveRecord> plain = moves_of(program, ctl, false);
        for (bool pre_read : {false, true}) {
            use_controller(ctl + (pre_read ? PRE_READ : ""));
            open_program(program);
            restart();
            EXPECT_EQ(cut_moves(run_like_the_run()), cut_moves(plain)) << program << pre_read;
            EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDED);
        }
    }
}

TEST_F(CompensationTest, PreReadQueriesFollowTheHeldBlocks) {
    use_controller(BASE_CTL + PRE_READ);
    open_program("G00 X-10\nG41 D1 G01 X0 F100\nX50\nZ-1\nY-50\nG40 X70\n");
    restart();
    struct Step {
        int state, move_pending, block_pending, motion;
    };
    std::vector<Step> steps;
    for (int n = 0; n < 12 && nc_modal_state.end_state != END_STATE_ENDED; ++n) {
        next_move();
        steps.push_back({compensation_state.state, compensation_move_pending(),
                         compensation_block_pending(), current_move.motion});
    }
    const std::vector<Step> expected = {
        {0, 0, 0, 1},  // G00 X-10
        {2, 1, 1, 0},  // the first move is held
        {3, 0, 0, 1},  // X50: the first move is cut; the next block is to be read
        {3, 0, 1, 0},  // Z-1 is held behind X50
        {3, 1, 0, 1},  // Y-50: X50 is cut, Z-1 and the corner wait
        {3, 1, 0, 1},  // Z-1
        {3, 1, 0, 1},  // the first corner point
        {3, 0, 0, 1},  // the second
        {5, 1, 0, 1},  // G40: Y-50 is cut, the G40 move waits
        {0, 0, 0, 1},  // the G40 move; the compensation is off
    };
    ASSERT_GE(steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(steps[i].state, expected[i].state) << i;
        EXPECT_EQ(steps[i].move_pending, expected[i].move_pending) << i;
        EXPECT_EQ(steps[i].block_pending, expected[i].block_pending) << i;
        EXPECT_EQ(steps[i].motion, expected[i].motion) << i;
    }
    EXPECT_EQ(lookahead_queue.count, 0);
}

std::vector<int> told_lines;
void record_editor_line(int line, int, int) {
    told_lines.push_back(line);
}

TEST_F(CompensationTest, WithPreReadTheEditorAndTheQueueFollowTheMoveBeingCut) {
    use_controller(BASE_CTL + PRE_READ);
    told_lines.clear();
    nc_run_hooks.editor_line = record_editor_line;
    run_state.run_mode = RUN_MODE_REAL;
    open_program(PROFILE);
    restart();
    run_state.run_mode = RUN_MODE_REAL;
    int checked = 0;
    for (int n = 0; n < 200 && nc_modal_state.end_state != END_STATE_ENDED; ++n) {
        next_move();
        if (!current_move.motion || compensation_state.state == 0) continue;
        ASSERT_FALSE(told_lines.empty());
        EXPECT_EQ(told_lines.back(), nc_source.move_line) << n;
        const LookaheadQueue& q = lookahead_queue;
        ASSERT_GT(q.count, 0);
        EXPECT_EQ(q.entries[static_cast<std::size_t>(q.read_position)].line, nc_source.move_line);
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // Without PRE READ the editor follows the lines as they are read.
    use_controller(BASE_CTL);
    told_lines.clear();
    open_program(PROFILE);
    restart();
    run_state.run_mode = RUN_MODE_REAL;
    next_move();
    next_move();  // the first offset move: blocks 2 to 4 have been read
    EXPECT_EQ(told_lines, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(CompensationTest, ReferenceReturnsGiveNoMovesWithPreRead) {
    const std::string program = "G00 X5 Y5\nG28 Z20\nG00 X10\n";
    EXPECT_EQ(ends(moves_of(program, BASE_CTL, false)),
              (Texts{"0:(5,5,0)", "0:(5,5,20)", "0:(5,5,0)", "0:(10,5,0)"}));
    EXPECT_EQ(ends(moves_of(program, BASE_CTL, true)), (Texts{"0:(5,5,0)", "0:(10,5,0)"}));
}

// ---------------------------------------------------------------------------------------
// Sub-programs

TEST_F(CompensationTest, EndCodeInASubProgramEndsOnlyThatLevel) {
    // The sub-program files open and close with the end-of-record character; the main
    // program goes on after each call, and its own end code flushes the held moves.
    write_text_file(folder, "CONTOUR", "%\n(CONTOUR)\nX40.\nY-30.\nZ-1.\nX0\nM99\n%\n");
    write_text_file(folder, "STEP", "Y-40.\nX20.\n%\n");
    const std::string program =
        "%\nG90 G00 X-20. Y0 Z5.\nG41 D1 G01 X0 F100\nM98<CONTOUR>\nM98<STEP>\nY-60.\n%\n";
    std::vector<MoveRecord> moves = both_forms(program, BASE_CTL + "EOR = %\n");
    // (Y-40. of STEP is 10 long at radius 5: both corners trim it to nothing.)
    EXPECT_EQ(ends(moves), (Texts{"0:(-20,0,5)", "1:(0,5,5)", "1:(40,5,5)", "1:(45,5,5)",
                                  "1:(45,0,5)", "1:(45,-30,5)", "1:(45,-30,-1)", "1:(45,-35,-1)",
                                  "1:(40,-35,-1)", "1:(5,-35,-1)", "1:(5,-35,-1)", "1:(20,-35,-1)",
                                  "1:(25,-35,-1)", "1:(25,-40,-1)", "1:(25,-60,-1)"}));
    EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDED);
}

// ---------------------------------------------------------------------------------------
// Offset geometry and crossings

class OffsetGeometryTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\n");
    }
    // The CurrentMove from start to end (an arc about centre with type 2 or 3).
    static void set_move(int type, std::vector<double> s, std::vector<double> e,
                         std::vector<double> c = {0, 0, 0}) {
        CurrentMove& mv = current_move;
        mv.type = type;
        mv.feed = 100.0;
        for (int a = 0; a < 3; ++a) {
            mv.start[a] = s[static_cast<std::size_t>(a)];
            mv.end[a] = e[static_cast<std::size_t>(a)];
            mv.centre[a] = c[static_cast<std::size_t>(a)];
        }
        if (type == MOVE_CW_ARC || type == MOVE_CCW_ARC) {
            double r1 = std::hypot(s[0] - c[0], s[1] - c[1]),
                   r2 = std::hypot(e[0] - c[0], e[1] - c[1]);
            mv.r1 = r1;
            mv.r2 = r2;
            mv.u1[0] = (s[0] - c[0]) / r1;
            mv.u1[1] = (s[1] - c[1]) / r1;
            mv.u2[0] = (e[0] - c[0]) / r2;
            mv.u2[1] = (e[1] - c[1]) / r2;
            mv.angle = 3.14159265358979323846 / 2.0;
            mv.length = mv.angle * r1;
        }
    }
    static std::string offset_text() {
        const OffsetGeometry& g = compensation_state.offset;
        return point(g.offset_start) + "->" + point(g.offset_end) + " r" +
               format_number(g.offset_r1) + "/" + format_number(g.offset_r2) + " l" +
               format_number(g.offset_length) + " f" + format_number(g.offset_feed);
    }
};

TEST_F(OffsetGeometryTest, LinesAndArcsInEachMode) {
    nc_modal_state.comp_radius = 5.0;
    compensation_state.next.offset_end[0] = 7.0;  // where the previous offset path ended
    compensation_state.next.offset_end[1] = 8.0;
    struct Row {
        int type, mode;
        const char* expected;
    };
    const Row rows[] = {
        {MOVE_LINEAR, OFFSET_MODE_START, "(0,0,0)->(10,5,2) r0/0 l0 f100"},
        {MOVE_LINEAR, OFFSET_MODE_RUN, "(0,5,0)->(10,5,2) r0/0 l0 f100"},
        {MOVE_LINEAR, OFFSET_MODE_END, "(7,8,0)->(10,0,2) r0/0 l0 f100"},
        // A clockwise quarter of radius 10 about the origin, from (0,10) to (10,0): the left
        // side is outside.
        {MOVE_CW_ARC, OFFSET_MODE_START, "(0,10,0)->(15,0,0) r10/15 l19.634954 f100"},
        {MOVE_CW_ARC, OFFSET_MODE_RUN, "(0,15,0)->(15,0,0) r15/15 l23.561945 f100"},
        {MOVE_CW_ARC, OFFSET_MODE_END, "(0,15,0)->(10,0,0) r15/10 l19.634954 f100"},
    };
    for (const Row& row : rows) {
        if (row.type == MOVE_LINEAR) {
            set_move(row.type, {0, 0, 0}, {10, 0, 2});
        } else {
            set_move(row.type, {0, 10, 0}, {10, 0, 0});
        }
        offset_move_geometry(row.mode);
        EXPECT_EQ(offset_text(), row.expected) << row.type << "/" << row.mode;
    }
    // The counter-clockwise way round the left side is inside: radius 5, feed halved.
    set_move(MOVE_CCW_ARC, {10, 0, 0}, {0, 10, 0});
    offset_move_geometry(OFFSET_MODE_RUN);
    EXPECT_EQ(offset_text(), "(5,0,0)->(0,5,0) r5/5 l7.853982 f50");
    // A line of no in-plane length keeps its points (no division by zero).
    set_move(MOVE_LINEAR, {3, 3, 0}, {3, 3, -5});
    offset_move_geometry(OFFSET_MODE_RUN);
    EXPECT_EQ(offset_text(), "(3,3,0)->(3,3,-5) r0/0 l0 f100");
}

TEST_F(OffsetGeometryTest, TurnDirectionByCompensationSide) {
    CompensationState& c = compensation_state;
    c.previous.type = c.next.type = MOVE_LINEAR;
    c.previous.end[0] = 10.0;  // along +X
    c.next.start[0] = 10.0;
    c.next.end[0] = 10.0;
    c.next.end[1] = -10.0;  // then -Y: a right turn
    nc_modal_state.comp_radius = 5.0;
    EXPECT_EQ(offset_turn_direction(), 1);  // left compensation: outer corner
    nc_modal_state.comp_radius = -5.0;
    EXPECT_EQ(offset_turn_direction(), 0);
    // An arc's direction at its end: clockwise about (10,-10) ending at (10,0) heads +X.
    c.previous.type = MOVE_CW_ARC;
    c.previous.u2[0] = 0.0;
    c.previous.u2[1] = 1.0;
    nc_modal_state.comp_radius = 5.0;
    EXPECT_EQ(offset_turn_direction(), 1);
}

PathSegment line_segment(double x0, double y0, double x1, double y1) {
    PathSegment s;
    s.type = MOVE_LINEAR;
    s.start[0] = x0;
    s.start[1] = y0;
    s.end[0] = x1;
    s.end[1] = y1;
    return s;
}

PathSegment arc_segment(int type, double cx, double cy, double r, double from_deg,
                        double angle_deg) {
    const double to_rad = 3.14159265358979323846 / 180.0;
    PathSegment s;
    s.type = type;
    s.centre[0] = cx;
    s.centre[1] = cy;
    s.radius = r;
    s.angle = angle_deg * to_rad;
    const double sign = type == MOVE_CW_ARC ? -1.0 : 1.0;
    s.start[0] = cx + r * std::cos(from_deg * to_rad);
    s.start[1] = cy + r * std::sin(from_deg * to_rad);
    s.end[0] = cx + r * std::cos((from_deg + sign * angle_deg) * to_rad);
    s.end[1] = cy + r * std::sin((from_deg + sign * angle_deg) * to_rad);
    return s;
}

std::string crossing_text(const SegmentCrossing& x) {
    return std::to_string(x.found) + "/" + std::to_string(x.status) + " " + point(x.point1) + " t" +
           format_number(x.t1) + "," + format_number(x.t2);
}

TEST_F(OffsetGeometryTest, CrossingsOfLinesAndArcs) {
    struct Row {
        PathSegment p, n;
        const char* expected;
    };
    const Row rows[] = {
        {line_segment(0, 0, 10, 0), line_segment(8, -5, 8, 5), "1/0 (8,0,0) t0.8,0.5"},
        {line_segment(0, 0, 10, 0), line_segment(12, -5, 12, 5), "1/-1 (12,0,0) t1.2,0.5"},
        {line_segment(0, 0, 10, 0), line_segment(0, 1, 10, 1), "0/-2 (0,0,0) t0,0"},
        // A line into a counter-clockwise arc about (10,5) of radius 5 starting at (10,0).
        {line_segment(0, 3, 12, 3), arc_segment(MOVE_CCW_ARC, 10, 5, 5, -90, 180),
         "1/-1 (5.417424,3,0) t0.451452,1.63099"},  // the first point, on neither
        {line_segment(0, 3, 20, 3), arc_segment(MOVE_CCW_ARC, 10, 5, 5, -90, 180),
         "1/0 (14.582576,3,0) t0.729129,0.36901"},
        {line_segment(0, 20, 10, 20), arc_segment(MOVE_CCW_ARC, 10, 5, 5, -90, 180),
         "0/-2 (0,0,0) t0,0"},
        // Two arcs: unit circles about (0,0) and (1,0) cross at (0.5, +-0.866).
        {arc_segment(MOVE_CCW_ARC, 0, 0, 1, 0, 90), arc_segment(MOVE_CW_ARC, 1, 0, 1, 180, 90),
         "1/0 (0.5,0.866025,0) t0.666667,0.666667"},
        {arc_segment(MOVE_CCW_ARC, 0, 0, 1, 0, 90), arc_segment(MOVE_CCW_ARC, 0, 0, 2, 0, 90),
         "0/-2 (0,0,0) t0,0"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(crossing_text(intersect_path_segments(row.p, row.n, 0, 1)), row.expected);
    }
    // An arc first and a line second: the fractions follow the order of the segments.
    SegmentCrossing x = intersect_path_segments(arc_segment(MOVE_CW_ARC, 10, 5, 5, 90, 180),
                                                line_segment(14, 10, 14, 0), 0, 1);
    EXPECT_EQ(crossing_text(x), "1/0 (14,8,0) t0.295167,0.2");
}

// ---------------------------------------------------------------------------------------
// Lookahead queue

TEST_F(CompensationTest, LookaheadQueueGrowsFollowsAndCompacts) {
    for (int k = 1; k <= 40; ++k) EXPECT_EQ(push_lookahead_block(k, "X" + std::to_string(k)), 1);
    EXPECT_EQ(lookahead_queue.count, 40);
    EXPECT_EQ(follow_lookahead_line(25), 25);
    EXPECT_EQ(follow_lookahead_line(3), 25);  // never back
    compact_lookahead();
    EXPECT_EQ(lookahead_queue.count, 16);
    EXPECT_EQ(lookahead_queue.read_position, 0);
    EXPECT_EQ(lookahead_queue.entries[0].text, "X25");
    compensation_state.lookahead_active = 1;
    clear_lookahead();
    EXPECT_EQ(lookahead_queue.count, 0);
    EXPECT_EQ(compensation_state.lookahead_active, 0);
}

// ---------------------------------------------------------------------------------------
// Golden traces

TEST_F(CompensationTest, GoldenTracesAndTheSameMovesWithPreRead) {
    for (const char* name :
         {"comp_outer_corner", "comp_profile", "comp_pre_read", "comp_subprogram"}) {
        const std::string dir = std::string(KIRNEX_NC_CASES) + "/" + name;
        EXPECT_EQ(check_golden_case(dir), "") << name;
        // The same program in the other form cuts the same moves.
        std::string ctl;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string file = entry.path().filename().string();
            if (file == "controller.ctl") {
                ctl = read_file(entry.path().string());
            } else if (file != "input.nc" && file != "expected.txt" && file != "actual.txt") {
                write_text_file(folder, file, read_file(entry.path().string()));
            }
        }
        const std::string pre_read_off =
            std::regex_replace(ctl, std::regex("PRE READ[^\\n]*\\n"), "");
        both_forms(read_file(dir + "/input.nc"), pre_read_off);
    }
}

}  // namespace
