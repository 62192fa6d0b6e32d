// Whole programs run through run_machining on the headless backend: heights, logs, the
// run-log line, pauses and resumptions, the stop key, abandoning, the cutting pool.
#include <cmath>
#include <string>
#include <vector>

#include "definitions/offset_memory.h"
#include "nc/run_end.h"
#include "tests/nc/run_test_support.h"

namespace {

// Crosses the block from wall to wall along Y50, 2 deep. The plunge at X-10 is beside the block,
// so all the material is cut by the third block.
const std::vector<std::string> SLOT_PROGRAM = {"G00 X-10 Y50 Z5", "G01 Z-2 F600", "G01 X110",
                                               "G00 Z5"};
const std::vector<std::string> RAPID_PLUNGE = {"G00 X50 Y50 Z5", "G00 Z-2", "G00 Z5"};

// A program of several kinds of moves: straight, arcs, a canned cycle, a tool change.
const std::vector<std::string> MIXED_PROGRAM = {
    "G00 X10 Y10 Z5",  "G01 Z-1 F500", "G01 X60 Y30", "G02 X80 Y50 I0 J20",
    "G03 X60 Y70 R20", "G00 Z5",       "T2 M06",      "G81 X20 Y80 Z-3 R2 F300",
    "X30 Y80",         "G80",          "G00 X70 Y15", "G01 Z-0.5",
    "G01 X90 Y15",     "G00 Z10",      "M30"};

// Adds nothing to RunTest. The usual order is make_block, select_program, then run_once, which
// posts a command and returns when the run ends or pauses; posting again resumes a paused run.
// run_to_end goes on until the end and returns how many pauses it met.
class MachiningRunTest : public RunTest {};

TEST_F(MachiningRunTest, FlatEndMillCutsASlotOfItsWidth) {
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    run_once(RUN_COMMAND_RESULT);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(machining_run.ended, 1);
    EXPECT_EQ(machining_run.outcome_reason, 0);
    // Nodes up to 4 from the centre line must be cut and nodes from 6 on must be untouched. Those
    // at exactly 5, Y45 and Y55, lie on the edge of the slot and are left unchecked.
    for (int y = 0; y <= 100; ++y) {
        for (int x = 0; x <= 100; ++x) {
            const float h = height_at(x, y);
            if (std::abs(y - 50) <= 4) {
                EXPECT_EQ(h, -2.0f) << x << "," << y;
            } else if (std::abs(y - 50) >= 6) {
                EXPECT_EQ(h, 0.0f) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(height_grid.state, MODEL_STATE_CUT);
    // A run that ends normally leaves the tool where the program ended.
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 110.0);
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], 5.0);
    // The line layer names the block that cut the node.
    const HeightGrid& g = height_grid;
    // With a node spacing of 1 the node at X50 Y50 is row 50, column 50. Tag 3 is the third block,
    // "G01 X110".
    EXPECT_EQ(g.line_tags[50 * g.nx + 50], 3);
}

// A change of the work frame keeps the tool where it is and re-expresses its position in
// the new frame, so each program below cuts the plain path: down at machine (10, 50) and
// along to machine X 35 (G52 X20 and G55 with WK2 X 20 shift the frame by 20; after it the
// tool is at program X -10, and G91 X25 ends at program X 15).
TEST_F(MachiningRunTest, FrameChangeBeforeTheMovesCutsThePlainPath) {
    // Rows that switch to G91 return to G90 because the helper below appends "G00 Z5"; read
    // incrementally from Z-2 that would lift the tool to Z3 only.
    const std::vector<std::vector<std::string>> frames = {
        {"G52 X20.", "G01 Z-2 F600", "G01 X15."},
        {"G55", "G01 Z-2 F600", "G01 X15."},
        {"G52 X20.", "G01 Z-2 F600", "G91 G01 X25.", "G90"},
        {"G55", "G01 Z-2 F600", "G91 G01 X25.", "G90"},
        {"G91 G52 X20.", "G90 G01 Z-2 F600", "G01 X15."},
    };
    // Runs one program on a new block and returns its heights, so that later runs can be compared
    // with the first one.
    auto cut = [&](const std::vector<std::string>& tail) {
        std::vector<std::string> program = {"G00 X10 Y50 Z5"};
        program.insert(program.end(), tail.begin(), tail.end());
        program.push_back("G00 Z5");
        make_block(100, 100, 0, -30, 1);
        // A run that ends normally leaves the tool at the end of its program, here X35, so the
        // position is put back to its default for every run to start alike.
        machine_position = MachinePosition{};
        offset_memory.work_offsets[2][0] = 20.0;  // G55
        select_program(program);
        run_once(RUN_COMMAND_RESULT);
        EXPECT_EQ(machining_run.outcome_reason, 0) << tail[0];
        return heights();
    };
    const std::vector<float> plain = cut({"G01 Z-2 F600", "G01 X35."});
    for (double x : {10.0, 20.0, 35.0}) EXPECT_EQ(height_at(x, 50), -2.0f) << x;
    // X41 is 6 beyond the end of the path, out of reach of the cutter.
    EXPECT_EQ(height_at(41, 50), 0.0f);
    for (const std::vector<std::string>& tail : frames) {
        // Compared without a tolerance: X35 reached as program X15 plus a shift of 20 must give
        // the very same heights as X35 programmed directly.
        EXPECT_TRUE(cut(tail) == plain) << tail[0] << " " << tail[2];
    }
}

TEST_F(MachiningRunTest, RapidIntoMaterialEndsADriverRunWithItsMessage) {
    make_block(100, 100, 0, -30, 1);
    select_program(RAPID_PLUNGE);
    batch_mode = 1;
    batch_request.run_mode = 6;
    batch_request.exit_code_mode = 1;
    check_modes.rapid_check = 1;
    run_once(RUN_COMMAND_RESULT);
    // Closed before the file is read back.
    close_run_log();
    const std::string log = read_text("kirnex.log");
    const std::string tail = "(2) - The tool was dameged. (G00 interference)\n";
    ASSERT_GE(log.size(), tail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
    EXPECT_NE(log.find(nc_source.nc_path), std::string::npos);
    EXPECT_FALSE(exists("interference.txt"));
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(machining_run.outcome_reason, 1);
    EXPECT_EQ(machining_run.exit_code_request, 1);
    // The request is used up by the run, so it cannot start another one.
    EXPECT_EQ(batch_request.run_mode, -1);
    // The run ended at the plunge: the third block was never executed and the tool is
    // back where the run started.
    EXPECT_EQ(nc_source.main_line, 2);
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], 0.0);
}

TEST_F(MachiningRunTest, RapidCheckInPauseModeLogsTheInterferenceOnceInBatch) {
    make_block(100, 100, 0, -30, 1);
    // The moves after the plunge give a repeated entry or a late pause the chance to show up.
    select_program({"G00 X50 Y50 Z5", "G00 Z-2", "G00 Z5", "G01 X60 F500", "G01 X70"});
    batch_mode = 1;
    batch_request.run_mode = 6;
    check_modes.rapid_check = 2;
    const int pauses = run_to_end(RUN_COMMAND_RESULT);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(read_text("interference.txt"),
              "<<< INTERFERENCE INFORMATION >>>\n--------------\nRAPID(G00)\n2:G00 Z-2\n");
    EXPECT_EQ(machining_run.outcome_reason, 0);
    // In batch the pause is never taken, yet the state must not outlive the run.
    EXPECT_EQ(run_state.interference_pause, 0);
}

TEST_F(MachiningRunTest, RapidCheckInPauseModeExactTextOfTheBatchRun) {
    make_block(100, 100, 0, -30, 1);
    select_program(RAPID_PLUNGE);
    batch_mode = 1;
    batch_request.run_mode = 6;
    check_modes.rapid_check = 2;
    run_to_end(RUN_COMMAND_RESULT);
    EXPECT_EQ(read_text("interference.txt"),
              "<<< INTERFERENCE INFORMATION >>>\n--------------\nRAPID(G00)\n2:G00 Z-2\n");
}

TEST_F(MachiningRunTest, InterferencePausesOnceThenTheRunGoesOn) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X50 Y50 Z5", "G00 Z-2", "G00 Z5", "G01 X60 F500", "G01 X70", "G01 X80"});
    check_modes.rapid_check = 2;
    run_once(RUN_COMMAND_RESULT);
    // The first call returns at the pause with the run still open; run_to_end below carries it on.
    ASSERT_EQ(run_state.paused, 1);
    // The pause comes before the block after the interference, which is held.
    EXPECT_EQ(nc_source.block_text, "G00 Z5\n");
    EXPECT_EQ(run_state.interference_pause, 0);
    const int pauses = run_to_end(RUN_COMMAND_RESULT);
    EXPECT_EQ(pauses, 0);
    EXPECT_EQ(read_text("interference.txt"),
              "<<< INTERFERENCE INFORMATION >>>\n--------------\nRAPID(G00)\n2:G00 Z-2\n");
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 80.0);
}

TEST_F(MachiningRunTest, SingleBlockRunResumedToTheEndEqualsANonStopRun) {
    check_modes.arbor_check = 1;  // the tool-check log is written too
    make_block(100, 100, 0, -30, 1, 0.5);
    select_program(MIXED_PROGRAM);
    run_to_end(RUN_COMMAND_RESULT);
    // Copies are taken here because the second run starts by resetting everything.
    const std::vector<float> h = heights();
    const std::vector<CellAttribute> a = attributes();
    const std::vector<std::int32_t> t = line_tags();
    const std::string tool_log = read_text("length.txt");
    // Keeps the last comparison meaningful: two missing logs would also be equal.
    ASSERT_FALSE(tool_log.empty());

    reset_all();
    // The reset drops the definitions and the check mode too, so both are set again to give the
    // two runs the same start.
    load_definitions("run_tools.ttl", "run_plain.ctl", "");
    check_modes.arbor_check = 1;
    make_block(100, 100, 0, -30, 1, 0.5);
    select_program(MIXED_PROGRAM);
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    // The program has fifteen blocks, so fifteen pauses. The two that drill, "G81 X20 Y80 Z-3 R2
    // F300" and "X30 Y80", count once each however many moves they make.
    const int pauses = run_to_end(RUN_COMMAND_RESULT);
    // Every block pauses once before it runs; the cycle's moves run on without pausing.
    EXPECT_EQ(pauses, static_cast<int>(MIXED_PROGRAM.size()));
    EXPECT_EQ(heights(), h);
    EXPECT_EQ(attributes(), a);
    EXPECT_EQ(line_tags(), t);
    EXPECT_EQ(read_text("length.txt"), tool_log);
}

TEST_F(MachiningRunTest, HoldKeyPausesBeforeTheNextBlockWhichRunsFirstAfterTheResume) {
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    // Pressed before the run starts, so the pause already comes before the first block and nothing
    // has been executed yet.
    platform::set_key_down(define_settings.hold_key, true);
    run_once(RUN_COMMAND_REAL);
    ASSERT_EQ(run_state.paused, 1);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_REAL);
    EXPECT_EQ(nc_source.block_text, "G00 X-10 Y50 Z5\n");
    EXPECT_EQ(height_at(50, 50), 0.0f);
    // Re-posting resumes with the held block: still held, it pauses before the next one.
    run_once(RUN_COMMAND_REAL);
    ASSERT_EQ(run_state.paused, 1);
    EXPECT_EQ(nc_source.block_text, "G01 Z-2 F600\n");
    // The held block was executed on resuming: the tool is at X-10, while the plunge is now the
    // block that waits.
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], -10.0);
    platform::set_key_down(define_settings.hold_key, false);
    EXPECT_EQ(run_to_end(RUN_COMMAND_REAL), 0);
    EXPECT_EQ(height_at(50, 50), -2.0f);
}

TEST_F(MachiningRunTest, StopKeyDuringAMoveEndsTheRunAfterTheCurrentStamp) {
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    batch_request.exit_code_mode = 1;
    static int stamps = 0;
    // Assigned separately because the initialiser of a static runs once per process; a repeated
    // test would otherwise go on from the old count. It is static so that the lambda can reach it
    // without a capture.
    stamps = 0;
    run_shell_hooks.show_position_panes = [](int stamp) {
        // The step count of 120 singles out the move from X-10 to X110 in 1 mm steps. It is tested
        // before the counter is raised, so stamps of the other moves are not counted.
        if (stamp > 0 && run_state.step_count == 120 && ++stamps == 40)
            platform::set_key_down(define_settings.stop_key, true);
    };
    run_once(RUN_COMMAND_REAL);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(machining_run.outcome_stopped, 1);
    EXPECT_EQ(machining_run.exit_code_request, 1);
    // 40 stamps of 1 mm from X-10: the tool stopped at X30.
    EXPECT_DOUBLE_EQ(run_state.stop_position[0], 30.0);
    EXPECT_EQ(height_at(30, 50), -2.0f);
    // X40 is 10 ahead of the stop, so the slot must not have reached it.
    EXPECT_EQ(height_at(40, 50), 0.0f);
    // The tool returns to where the run started.
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 0.0);
    // Released again, since a key left down would stop the next run.
    platform::set_key_down(define_settings.stop_key, false);
}

TEST_F(MachiningRunTest, StopKeyMarksTheToolCheckLine) {
    check_modes.length_check = 1;
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    static int stamps = 0;
    stamps = 0;
    run_shell_hooks.show_position_panes = [](int stamp) {
        // Counts the stamps of all moves together; which move is stopped does not matter here,
        // only that the stop leaves its mark in the log.
        if (stamp > 0 && ++stamps == 30) platform::set_key_down(define_settings.stop_key, true);
    };
    run_once(RUN_COMMAND_REAL);
    platform::set_key_down(define_settings.stop_key, false);
    const std::string log = read_text("height.txt");
    EXPECT_NE(log.find("T01:"), std::string::npos) << log;
    EXPECT_NE(log.find(" *Warning*STOP(Operation)\n"), std::string::npos) << log;
}

TEST_F(MachiningRunTest, AbandoningAPausedRunClosesEverything) {
    check_modes.length_check = 1;
    // Two threads make the run start a worker pool, which abandoning then has to stop.
    define_settings.cut_thread_count = 2;
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    run_once(RUN_COMMAND_RESULT);  // pauses before the first block
    // Runs the first block and pauses before the plunge; the call after it runs the plunge and
    // pauses before the slot is cut.
    run_once(RUN_COMMAND_RESULT);
    run_once(RUN_COMMAND_RESULT);  // the plunge ran, the tool moved
    ASSERT_EQ(run_state.paused, 1);
    // The pool and the program file stay open through a pause, so giving up a paused run has to
    // release both.
    EXPECT_EQ(cut_worker_pool.running, 1);
    EXPECT_EQ(nc_source.main_open, 1);
    abandon_paused_run();
    EXPECT_EQ(run_state.paused, 0);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(cut_worker_pool.running, 0);
    EXPECT_EQ(nc_source.main_open, 0);
    EXPECT_EQ(machining_run.outcome_stopped, 1);
    EXPECT_EQ(tool_check_log.file, nullptr);
    const std::string log = read_text("height.txt");
    EXPECT_NE(log.find(" *Warning*STOP(Operation)\n"), std::string::npos) << log;
    // A new run starts afresh.
    run_stop_options.stop_mode = STOP_MODE_NONE;
    run_once(RUN_COMMAND_RESULT);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(height_at(50, 50), -2.0f);
}

TEST_F(MachiningRunTest, CuttingTheMeasuredNodePausesAtTheNextBlockOnce) {
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    // The node at X50 Y50, which the third block of the program cuts.
    watched_cell.index = 50 * height_grid.nx + 50;
    run_once(RUN_COMMAND_RESULT);
    ASSERT_EQ(run_state.paused, 1);
    // The slot block is finished first; the pause falls on the block that follows it, which is
    // held.
    EXPECT_EQ(nc_source.block_text, "G00 Z5\n");
    EXPECT_EQ(height_at(50, 50), -2.0f);
    EXPECT_EQ(run_to_end(RUN_COMMAND_RESULT), 0);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
}

TEST_F(MachiningRunTest, OptimisingRunNeverPauses) {
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    // Two reasons to pause are active at once, single block and the hold key, and an optimising
    // run must ignore both.
    platform::set_key_down(define_settings.hold_key, true);
    run_once(RUN_COMMAND_OPTIMIZE);
    platform::set_key_down(define_settings.hold_key, false);
    EXPECT_EQ(run_state.paused, 0);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(check_modes.optimise, 1);
    EXPECT_EQ(height_at(50, 50), -2.0f);
}

TEST_F(MachiningRunTest, StopModePausesAreSkippedInBatchMode) {
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    batch_mode = 1;
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    run_once(RUN_COMMAND_RESULT);
    EXPECT_EQ(run_state.paused, 0);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(height_at(50, 50), -2.0f);
}

TEST_F(MachiningRunTest, NcErrorEndsTheRunAndAsksForTheExitCode) {
    make_block(100, 100, 0, -30, 1);
    // The arc starts at X10 with its centre at X13, a radius of 3, but its end at X30 is 17 from
    // that centre, so the third block is in error.
    select_program({"G00 X10 Y10 Z5", "G01 Z-1 F500", "G02 X30 Y10 I3 J0", "G01 X90"});
    batch_mode = 1;
    batch_request.run_mode = 6;
    batch_request.exit_code_mode = 1;
    run_once(RUN_COMMAND_RESULT);
    close_run_log();
    const std::string log = read_text("kirnex.log");
    EXPECT_NE(log.find("(3) - G02/G03 IJK Error - Invalid IJK Value.\n"), std::string::npos) << log;
    EXPECT_EQ(machining_run.outcome_reason, 101);
    EXPECT_EQ(machining_run.exit_code_request, 1);
    // The block after the error was never run.
    EXPECT_EQ(height_at(90, 10), 0.0f);
}

TEST_F(MachiningRunTest, InteractiveResultRunReportsItsOutcome) {
    make_block(100, 100, 0, -30, 1);
    select_program(RAPID_PLUNGE);
    run_once(RUN_COMMAND_RESULT);
    // Outside batch mode the outcome goes to a message box, exactly one, with the path of the
    // program in it.
    const std::vector<std::string> boxes = recorded("message_box The tool was dameged.");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(nc_source.nc_path), std::string::npos);
    // Without a request for exit codes the program's exit code is left alone.
    EXPECT_EQ(machining_run.exit_code_request, 0);
}

TEST_F(MachiningRunTest, PooledRunCutsExactlyLikeTheSingleThreadedRun) {
    make_block(100, 100, 0, -30, 0.5, 0.25);
    select_program(MIXED_PROGRAM);
    run_to_end(RUN_COMMAND_RESULT);
    const std::vector<float> h = heights();
    const std::vector<CellAttribute> a = attributes();
    const std::vector<std::int32_t> t = line_tags();

    // The single-threaded results are already copied; from here the same set-up is repeated with
    // only the thread count changed.
    reset_all();
    load_definitions("run_tools.ttl", "run_plain.ctl", "");
    define_settings.cut_thread_count = 4;
    make_block(100, 100, 0, -30, 0.5, 0.25);
    select_program(MIXED_PROGRAM);
    run_to_end(RUN_COMMAND_RESULT);
    EXPECT_EQ(machining_run.pool_bands, 4);
    EXPECT_EQ(cut_worker_pool.running, 0);
    // Exact equality on heights, attributes and line tags: the result must not depend on how the
    // cutting is divided among the threads.
    EXPECT_EQ(heights(), h);
    EXPECT_EQ(attributes(), a);
    EXPECT_EQ(line_tags(), t);
}

TEST_F(MachiningRunTest, PathDisplaysCutNothingAndLeaveTheToolAtTheStart) {
    make_block(100, 100, 0, -30, 1);
    select_program(SLOT_PROGRAM);
    static int paths = 0;
    paths = 0;
    run_shell_hooks.draw_move_path = [](int pens) {
        // Checked inside the hook because the expected pens depend on which of the two displays is
        // running.
        EXPECT_EQ(pens,
                  run_state.run_mode == RUN_MODE_TIP_PATH ? PATH_PENS_TOP : PATH_PENS_CONTROL);
        ++paths;
    };
    for (int command : {RUN_COMMAND_TIP_PATH, RUN_COMMAND_COMMAND_PATH}) {
        run_once(command);
        EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
        EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
        EXPECT_EQ(height_at(50, 50), 0.0f);
        // The tool goes back to the start here even though the program ran to its end, unlike a
        // cutting run, which would leave it at X110.
        EXPECT_DOUBLE_EQ(machine_position.program_position[0], 0.0);
    }
    // Four moves drawn for each of the two commands.
    EXPECT_EQ(paths, 8);
}

TEST_F(MachiningRunTest, WithoutAWorkpieceTheCommandDoesNothing) {
    // No make_block before this, which is the condition under test: the run must not begin, and
    // the program file must not be left open.
    select_program(SLOT_PROGRAM);
    run_once(RUN_COMMAND_RESULT);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(machining_run.ended, 0);
    EXPECT_EQ(nc_source.main_open, 0);
}

TEST_F(MachiningRunTest, ProgramWithoutItsStartCodeEndsWithError3) {
    make_block(100, 100, 0, -30, 1);
    // The program contains no such character, so the run ends before any block has cut.
    controller_definition.start_code = '%';
    select_program(SLOT_PROGRAM);
    batch_mode = 1;
    batch_request.run_mode = 6;
    run_once(RUN_COMMAND_RESULT);
    // Error 3 appears as reason 103, while a rapid interference gives the plain reason 1.
    EXPECT_EQ(machining_run.outcome_reason, 103);
    EXPECT_EQ(height_at(50, 50), 0.0f);
}

}  // namespace
