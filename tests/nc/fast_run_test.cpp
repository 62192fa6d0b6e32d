// The fast run on the headless backend: which moves are swept and which are stamped, its
// heights against the normal run's, the stop key by run mode, pauses resumed by the fast
// run's own command, its outcome codes without the check modes, and what it leaves behind
// (no fast flag, the normal clearance, no tool-check or limit log).
#include "nc/fast_run.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "nc/current_move.h"
#include "nc/fast_run_end.h"
#include "nc/fast_run_moves.h"
#include "nc/run_end.h"
#include "tests/nc/run_test_support.h"
#include "workpiece/move_sweep.h"

namespace {

class FastRunTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        reset_fast_run();
        reset_move_sweep();
    }
    void TearDown() override {
        reset_fast_run();
        reset_move_sweep();
        RunTest::TearDown();
    }

    static void run_fast(int command) { run_fast_machining(0, command); }

    // Runs the fast command and posts it again at every pause; returns the pauses.
    static int run_fast_to_end(int command, int limit = 10000) {
        int pauses = 0;
        run_fast_machining(0, command);
        while (run_state.run_mode != RUN_MODE_IDLE && run_state.paused && pauses < limit) {
            ++pauses;
            run_fast_machining(0, command);
        }
        return pauses;
    }
};

struct SweepCase {
    const char* name;
    std::vector<std::string> program;
    int swept;
    int stamped;
    int refused;
};

// Every program starts with a lift, so the moves to the start point are air moves.
const SweepCase SWEEP_CASES[] = {
    {"flat level line",
     {"T1 M06", "G00 Z5", "G00 X20 Y50", "G01 Z-2 F600", "G01 X80", "G00 Z5"},
     1,
     1,
     0},
    {"flat ramp",
     {"T1 M06", "G00 Z5", "G00 X20 Y50", "G01 Z-1 F600", "G01 X80 Z-3", "G00 Z5"},
     0,
     2,
     0},
    {"ball ramp",
     {"T2 M06", "G00 Z5", "G00 X20 Y50", "G01 Z-1 F600", "G01 X80 Z-3", "G00 Z5"},
     1,
     1,
     0},
    {"flat XY arc",
     {"T1 M06", "G00 Z5", "G00 X30 Y50", "G01 Z-1 F600", "G02 X70 Y50 I20 J0", "G00 Z5"},
     1,
     1,
     0},
    {"flat helical arc",
     {"T1 M06", "G00 Z5", "G00 X30 Y50", "G01 Z-1 F600", "G02 X70 Y50 Z-2 I20 J0", "G00 Z5"},
     0,
     2,
     0},
    {"ball ZX half circle",
     {"T2 M06", "G00 Z5", "G00 X45 Y50", "G01 Z-1 F600", "G18 G02 X55 Z-1 I5 K0", "G00 Z5"},
     1,
     1,
     0},
    {"ball ZX three-quarter circle",
     {"T2 M06", "G00 Z5", "G00 X45 Y50", "G01 Z-1 F600", "G18 G03 X50 Z-6 I5 K0", "G00 Z5"},
     0,
     2,
     1},
    {"flat NURBS move",
     {"T1 M06", "G00 Z5", "G00 X0 Y0", "G01 Z-1 F500", "G06.2 P3 X0 Y0 R1. K0 F500",
      "X10. Y10. R1. K0", "X20. Y0 R2. K0", "X30. Y10. R1. K0.5", "K1.", "K1.", "K1.",
      "G01 X40. F100", "G00 Z5"},
     1,
     2,
     0},
    {"flat ZX half circle",
     {"T1 M06", "G00 Z5", "G00 X45 Y50", "G01 Z-1 F600", "G18 G02 X55 Z-1 I5 K0", "G00 Z5"},
     0,
     2,
     0},
};

TEST_F(FastRunTest, MovesAreSweptOrStampedByTheirShapeAndTheTool) {
    for (const SweepCase& c : SWEEP_CASES) {
        reset_fast_run();
        make_block(100, 100, 0, -30, 1);
        select_program(c.program);
        run_fast(FAST_COMMAND_RESULT);
        EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE) << c.name;
        EXPECT_EQ(machining_run.outcome_reason, 0) << c.name;
        EXPECT_EQ(fast_run.swept_moves, c.swept) << c.name;
        EXPECT_EQ(fast_run.stamped_moves, c.stamped) << c.name;
        EXPECT_EQ(fast_run.refused_sweeps, c.refused) << c.name;
        EXPECT_EQ(height_grid.state, MODEL_STATE_CUT) << c.name;
    }
}

TEST_F(FastRunTest, StampCountIsTheIntegerPartOfTheStepsPlusPointNineNine) {
    EXPECT_EQ(fast_stamp_count(2.3, 1.0), 3);
    EXPECT_EQ(fast_stamp_count(2.0, 1.0), 2);
    EXPECT_EQ(fast_stamp_count(2.005, 1.0), 2);
    EXPECT_EQ(fast_stamp_count(2.011, 1.0), 3);
    EXPECT_EQ(fast_stamp_count(0.0001, 1.0), 1);
    EXPECT_EQ(fast_stamp_count(5.0, 0.0), 1);
    EXPECT_EQ(fast_stamp_count(1e30, 1e-9), 2000000000);
}

TEST_F(FastRunTest, PureToolAxisMoveIsOneStamp) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 Z5", "G00 X50 Y50", "G01 Z-7.3 F600", "G00 Z5"});
    run_fast(FAST_COMMAND_RESULT);
    EXPECT_EQ(fast_run.stamped_moves, 1);
    EXPECT_EQ(fast_run.stamps, 1);
    EXPECT_EQ(height_at(50, 50), -7.3f);
}

TEST_F(FastRunTest, FlatEndMillCutsTheSlotOfTheNormalRun) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X-10 Y50 Z5", "G01 Z-2 F600", "G01 X110", "G00 Z5"});
    static int fast_flag_seen = 0;
    static int repaints = 0;
    fast_flag_seen = repaints = 0;
    run_shell_hooks.show_position_panes = [](int) { fast_flag_seen |= check_modes.fast_run; };
    run_shell_hooks.redraw_changed_region = [](int) { ++repaints; };
    run_fast(FAST_COMMAND_SKIP);
    EXPECT_EQ(fast_flag_seen, 1);
    // Skip machining repaints after the last stamp of the rapid ramp and of the plunge
    // and after the sweep.
    EXPECT_EQ(repaints, 3);
    EXPECT_EQ(check_modes.fast_run, 0);
    EXPECT_EQ(fast_run.swept_moves, 1);
    for (int y = 0; y <= 100; ++y) {
        for (int x = 0; x <= 100; ++x) {
            const float h = height_at(x, y);
            if (std::abs(y - 50) <= 4) {
                ASSERT_EQ(h, -2.0f) << x << "," << y;
            } else if (std::abs(y - 50) >= 6) {
                ASSERT_EQ(h, 0.0f) << x << "," << y;
            }
        }
    }
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.line_tags[50 * g.nx + 50], 3);
    EXPECT_EQ(g.attributes[50 * g.nx + 50], current_tool.pen_colour);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 110.0);
    // A fast run keeps no tool-check or limit log.
    EXPECT_FALSE(exists("length.txt"));
    EXPECT_FALSE(exists("limitp.txt"));
}

// The lowest of the normal run's heights at node k and its four neighbours: one move pitch
// (the work pitch here) around the node, the spacing of the normal run's stamps.
float lowest_around(const std::vector<float>& h, int k) {
    const int nx = height_grid.nx, ny = height_grid.ny, i = k % nx, j = k / nx;
    float low = h[static_cast<std::size_t>(k)];
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& s : steps) {
        const int a = i + s[0], b = j + s[1];
        if (a >= 0 && b >= 0 && a < nx && b < ny)
            low = std::min(low, h[static_cast<std::size_t>(b) * nx + a]);
    }
    return low;
}

// The fast run against the normal run on one program of every swept kind: it never
// leaves a node above the normal run's height, and lies at most one scallop of the move
// pitch below the normal run's surface within one move pitch of the node (at a wall the
// normal run's stamps, a pitch apart, reach a node the sweep passes exactly).
TEST_F(FastRunTest, NeverAboveTheNormalRunAndWithinOneScallopOfIt) {
    const std::vector<std::string> program = {"T2 M06",
                                              "G00 Z5",
                                              "G00 X10 Y10",
                                              "G01 Z-1 F500",
                                              "G01 X60",
                                              "G01 X80 Y30 Z-2",
                                              "G01 Y60",
                                              "G02 X60 Y80 I-20 J0",
                                              "G03 X40 Y60 R20",
                                              "G01 Z-1.5",
                                              "G18 G02 X50 Z-1.5 I5 K0",
                                              "G17",
                                              "G01 X20 Y20 Z-0.5",
                                              "G01 X20 Y40",
                                              "G00 Z5",
                                              "M30"};
    const double pitch = 0.5;
    make_block(100, 100, 0, -30, pitch);
    select_program(program);
    run_machining(0, RUN_COMMAND_RESULT);
    ASSERT_EQ(machining_run.outcome_reason, 0);
    const std::vector<float> normal = heights();
    make_block(100, 100, 0, -30, pitch);
    machine_position = MachinePosition{};
    select_program(program);
    run_fast(FAST_COMMAND_RESULT);
    ASSERT_EQ(machining_run.outcome_reason, 0);
    EXPECT_GE(fast_run.swept_moves, 7);
    const std::vector<float> fast = heights();
    const double r = 3.0;
    const double scallop = r - std::sqrt(r * r - pitch * pitch / 4.0);
    double deepest = 0.0;
    int lower = 0;
    for (std::size_t k = 0; k < fast.size(); ++k) {
        ASSERT_LE(fast[k], normal[k] + 1e-5f) << "node " << k;
        if (fast[k] < normal[k] - 1e-5f) ++lower;
        const double below = lowest_around(normal, static_cast<int>(k)) - fast[k];
        deepest = std::max(deepest, below);
    }
    EXPECT_LE(deepest, scallop + 1e-5);
    EXPECT_GT(lower, 0);
    EXPECT_LT(*std::min_element(fast.begin(), fast.end()), -6.0f);
}

TEST_F(FastRunTest, StopKeyIsTestedAtTheBlockHeadOnlyWithResultDisplay) {
    const std::vector<std::string> program = {"G00 Z5", "G00 X20 Y50", "G01 Z-2 F600", "G01 X80",
                                              "G00 Z5"};
    struct Row {
        int command;
        float plunge;  // height at the plunge
    };
    const Row rows[] = {{FAST_COMMAND_RESULT, 0.0f}, {FAST_COMMAND_SKIP, -2.0f}};
    for (const Row& row : rows) {
        make_block(100, 100, 0, -30, 1);
        machine_position = MachinePosition{};
        select_program(program);
        platform::set_key_down(define_settings.stop_key, true);
        run_fast(row.command);
        platform::set_key_down(define_settings.stop_key, false);
        EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE) << row.command;
        EXPECT_EQ(machining_run.outcome_stopped, 1) << row.command;
        EXPECT_EQ(height_at(20, 50), row.plunge) << row.command;
        EXPECT_EQ(height_at(50, 50), 0.0f) << row.command;
        EXPECT_DOUBLE_EQ(machine_position.program_position[2], 0.0) << row.command;
        EXPECT_EQ(check_modes.fast_run, 0) << row.command;
    }
}

TEST_F(FastRunTest, PausedFastRunResumesThroughItsOwnCommand) {
    const std::vector<std::string> program = {"G00 Z5",  "G00 X20 Y50",        "G01 Z-2 F600",
                                              "G01 X80", "G02 X80 Y70 I0 J10", "G00 Z5"};
    make_block(100, 100, 0, -30, 1);
    select_program(program);
    run_fast(FAST_COMMAND_RESULT);
    const std::vector<float> plain = heights();
    make_block(100, 100, 0, -30, 1);
    machine_position = MachinePosition{};
    select_program(program);
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    static unsigned watch = 0;
    watch = 0;
    run_shell_hooks.arm_run_watch = [](unsigned ms) { watch = ms + 1; };
    run_fast(FAST_COMMAND_RESULT);
    ASSERT_EQ(run_state.paused, 1);
    EXPECT_EQ(check_modes.fast_run, 1);
    EXPECT_EQ(watch, 501u);
    // The resumed run takes the run mode of the command that resumed it.
    run_fast(FAST_COMMAND_SKIP);
    ASSERT_EQ(run_state.paused, 1);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_SKIP);
    EXPECT_GT(run_fast_to_end(FAST_COMMAND_RESULT), 3);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(check_modes.fast_run, 0);
    EXPECT_EQ(heights(), plain);
}

TEST_F(FastRunTest, RapidSweepIntoMaterialEndsADriverRunWithItsMessage) {
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 X-10 Y50 Z5", "G01 Z-2 F600", "G00 X110", "G00 Z5"});
    batch_mode = 1;
    batch_request.run_mode = 6;
    batch_request.exit_code_mode = 1;
    check_modes.rapid_check = 1;
    run_fast(FAST_COMMAND_RESULT);
    close_run_log();
    const std::string log = read_text("kirnex.log");
    const std::string tail = "(3) - The tool was dameged. (G00 interference)\n";
    ASSERT_GE(log.size(), tail.size()) << log;
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
    EXPECT_EQ(machining_run.outcome_reason, 1);
    EXPECT_EQ(machining_run.exit_code_request, 1);
    EXPECT_EQ(fast_run.swept_moves, 1);
    // The rapid sweep paints what it cut, and the tool is back where the run started.
    const HeightGrid& g = height_grid;
    EXPECT_NE(g.attributes[50 * g.nx + 50] & CELL_PAINT_MARK, 0);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 0.0);
    EXPECT_EQ(check_modes.fast_run, 0);
}

TEST_F(FastRunTest, OutcomeCodesDoNotAskTheCheckModes) {
    struct Row {
        const char* name;
        void (*set)();
        int code;
    };
    const Row rows[] = {
        {"shank, arbor check pausing",
         [] {
             stamp_result.shank_contact = 1;
             check_modes.arbor_check = 4;
         },
         5},
        {"beyond holder", [] { stamp_result.beyond_holder_contact = 1; }, 8},
        {"holder, arbor check ignoring",
         [] {
             stamp_result.holder_contact = 1;
             check_modes.arbor_check = 0;
         },
         2},
        {"effective length forced",
         [] {
             stamp_result.length_contact = 1;
             check_modes.length_check = 0;
         },
         3},
        {"tip forced",
         [] {
             stamp_result.tip_contact = 1;
             check_modes.tip_check = 0;
         },
         4},
        {"spindle stopped",
         [] {
             check_modes.spindle_check = 1;
             stamp_result.material_removed = 1;
             current_move.spindle = 0;
         },
         9},
        {"spindle too slow",
         [] {
             check_modes.spindle_check = 2;
             check_modes.spindle_limits_given = 1;
             check_modes.spindle_min = 1000;
             check_modes.spindle_max = 5000;
             stamp_result.material_removed = 1;
             current_move.spindle = 1;
             nc_modal_state.spindle_speed = 500;
         },
         10},
        {"NC error", [] { nc_modal_state.error_code = 2; }, 102},
        {"rapid without rapid check",
         [] {
             check_modes.rapid_check = 0;
             current_move.type = MOVE_RAPID;
         },
         1},
        {"feed move after an over-load",
         [] {
             current_move.type = MOVE_LINEAR;
             run_state.overload = 1;
         },
         6},
    };
    for (const Row& row : rows) {
        reset_stamp_result();
        reset_check_modes();
        reset_current_move();
        nc_modal_state = NcModalState{};
        run_state = RunState{};
        current_move.spindle = 1;
        current_move.type = MOVE_LINEAR;
        row.set();
        EXPECT_EQ(fast_stop_reason(), row.code) << row.name;
    }
}

TEST_F(FastRunTest, EndRestoresTheClearanceOfANormalRun) {
    define_settings.tool_clearance_mode = CLEARANCE_VALUE;
    define_settings.tool_clearance = 0.5;
    compute_tool_clearance();
    ASSERT_DOUBLE_EQ(current_tool.tool_clearance, 0.5);
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 Z5", "G00 X20 Y50", "G01 Z-2 F600", "G01 X80", "G00 Z5"});
    static double during = -1.0;
    during = -1.0;
    run_shell_hooks.show_position_panes = [](int) { during = current_tool.tool_clearance; };
    run_fast(FAST_COMMAND_SKIP);
    EXPECT_DOUBLE_EQ(during, 0.0);
    EXPECT_DOUBLE_EQ(current_tool.tool_clearance, 0.5);
}

// A fast run checks no load limit: a LIMITP tool changed in by the program opens no limit
// log at its tool change nor over its limit, and a LIMIT tool whose stamped ramp would
// over-load it cuts the whole ramp.
TEST_F(FastRunTest, LoadLimitsAreNeitherLoggedNorChecked) {
    static int log_open = 0;
    log_open = 0;
    run_shell_hooks.show_position_panes = [](int) { log_open |= limit_log.file != nullptr; };
    make_block(100, 100, 0, -30, 1);
    select_program({"T3 M06", "G00 Z5", "G00 X20 Y50", "G01 Z-5 F600", "G01 X80 Z-6", "G00 Z5"});
    run_fast(FAST_COMMAND_SKIP);
    EXPECT_EQ(machining_run.outcome_reason, 0);
    EXPECT_EQ(tool_table.current_tool_number, 3);
    EXPECT_GE(fast_run.stamps, 60);
    EXPECT_EQ(log_open, 0);
    EXPECT_EQ(limit_log.file, nullptr);
    EXPECT_FALSE(exists("limitp.txt"));
    // The flat end's lowest point over node 50 is the ramp's height 5 mm further on.
    EXPECT_NEAR(height_at(50, 50), -5.0 - 35.0 / 60.0, 0.02);

    make_block(100, 100, 0, -30, 1);
    machine_position = MachinePosition{};
    select_program({"T5 M06", "G00 Z5", "G00 X-10 Y50", "G01 Z-2 F600", "G01 X110 Z-3", "G00 Z5"});
    run_fast(FAST_COMMAND_RESULT);
    EXPECT_EQ(machining_run.outcome_reason, 0);
    EXPECT_EQ(run_state.overload, 0);
    EXPECT_EQ(engagement_stats.tool_number, -1);
    EXPECT_NEAR(height_at(90, 50), -2.0 - 105.0 / 120.0, 0.02);
}

// The sweep leaves the kernel its line layer: a move stamped after a swept one tags the
// nodes it cuts with its own line.
TEST_F(FastRunTest, StampsAfterASweepTagTheirLine) {
    make_block(100, 100, 0, -30, 1);
    select_program(
        {"G00 Z5", "G00 X20 Y50", "G01 Z-2 F600", "G01 X60", "G01 Z-4", "G01 X70", "G00 Z5"});
    run_fast(FAST_COMMAND_RESULT);
    ASSERT_EQ(fast_run.swept_moves, 2);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.line_tags[50 * g.nx + 20], 3);
    EXPECT_EQ(g.line_tags[50 * g.nx + 40], 4);
    EXPECT_EQ(g.line_tags[50 * g.nx + 60], 5);
    EXPECT_EQ(g.line_tags[50 * g.nx + 70], 6);
    EXPECT_EQ(height_at(70, 50), -4.0f);
    EXPECT_EQ(cut_grid.line_tags, g.line_tags);
}

// The stop key on a paused fast run ends it like any run, and leaves the fast-run flag
// off and the tool's clearance that of a normal run.
TEST_F(FastRunTest, AbandonedFastRunRestoresTheNormalClearance) {
    define_settings.tool_clearance_mode = CLEARANCE_VALUE;
    define_settings.tool_clearance = 0.5;
    make_block(100, 100, 0, -30, 1);
    select_program({"G00 Z5", "G00 X20 Y50", "G01 Z-2 F600", "G01 X80", "G00 Z5"});
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    run_fast(FAST_COMMAND_RESULT);
    run_fast(FAST_COMMAND_RESULT);
    ASSERT_EQ(run_state.paused, 1);
    EXPECT_EQ(check_modes.fast_run, 1);
    EXPECT_DOUBLE_EQ(current_tool.tool_clearance, 0.0);
    abandon_paused_run();
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(machining_run.outcome_stopped, 1);
    EXPECT_EQ(nc_source.main_open, 0);
    EXPECT_EQ(check_modes.fast_run, 0);
    EXPECT_DOUBLE_EQ(current_tool.tool_clearance, 0.5);
}

TEST_F(FastRunTest, OtherCommandsAndAMissingWorkpieceDoNothing) {
    select_program({"G00 Z5", "G01 X10 F100"});
    run_fast(FAST_COMMAND_RESULT);
    EXPECT_EQ(check_modes.fast_run, 0);
    EXPECT_EQ(nc_source.main_open, 0);
    make_block(100, 100, 0, -30, 1);
    run_fast(RUN_COMMAND_RESULT);
    EXPECT_EQ(check_modes.fast_run, 0);
    EXPECT_EQ(fast_run_mode_of_command(FAST_COMMAND_SKIP), RUN_MODE_SKIP);
    EXPECT_EQ(fast_run_mode_of_command(FAST_COMMAND_RESULT), RUN_MODE_RESULT);
    EXPECT_EQ(fast_run_mode_of_command(FAST_COMMAND_BASE + 1), 0);
}

}  // namespace
