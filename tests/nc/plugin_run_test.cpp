// The simulation plug-in run against the recording test simulator (tests/plugins, scenario
// "run"): the call order of a run and the arguments it hands over, moves sent whole or in
// segments by their shape and the plug-in's path options, the plug-in's answers ending the
// run (silently, or with the message of its code), refused set-ups, the tool exported
// again at a tool change, and the workpiece state after the run.
#include "nc/plugin_run.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/plugin_host.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "nc/plugin_run_moves.h"
#include "platform/shell/modules.h"
#include "tests/nc/run_test_support.h"

namespace {

// With one simulator loaded, this is the command that reaches it; the last test adds 1 and 3 to
// get commands with no simulator behind them.
constexpr int SIM_COMMAND = PLUGIN_RUN_FIRST_COMMAND;

// The tests set switches in the simulator module, run a program through it, then read the module's
// text log back and compare it with strings. The plug-in table, run state, tool and workpiece are
// globals, so a test that runs more than once has to put back what the previous run moved.
class PluginRunTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        reset_plugin_table();
        reset_plugin_tool_state();
        reset_plugin_run();
        reset_plugin_move_state();
        reload();
        ASSERT_EQ(plugin_table.simulator_count, 1);
        // Block of 100 x 100 mm with its top at Z0 and its bottom at Z-30, on a 1 mm grid. The
        // expected heights and the grid line of the log depend on these numbers.
        make_block(100, 100, 0, -30, 1);
    }
    void TearDown() override {
        reset_plugin_table();
        RunTest::TearDown();
    }

    // The "run" scenario's modules, loaded afresh (a reload starts a module's log and
    // switches anew).
    static void reload() {
        // Switches set and table entries changed before this are lost, so a test sets them after a
        // reload, not before.
        reset_plugin_table();
        // canonical() throws when the folder does not exist, so a wrong path shows up here and not
        // as an empty table.
        plugin_table.module_folder =
            std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/run").string();
        load_plugins();
    }
    template <typename F>
    static F entry(const char* name) {
        // The cast is unchecked: F has to match the signature the module exports. Callers test the
        // result for null before they call it.
        return reinterpret_cast<F>(
            platform::module_symbol(plugin_table.simulator_modules[0], name));
    }
    static void set_switch(const char* key, int value) {
        auto f = entry<int (*)(const char*, int)>("kxtest_set");
        // The null test comes first, so a missing entry is not called. A zero answer for the key
        // fails too, but ASSERT leaves just this helper and the calling test goes on.
        ASSERT_TRUE(f && f(key, value)) << key;
    }
    // The simulator's call log, one call per line.
    static std::vector<std::string> calls() {
        // Reading does not clear the log, so one test can ask for names, lines and moves of the
        // same run. A missing entry yields an empty list.
        auto f = entry<const char* (*)()>("kxtest_log");
        std::vector<std::string> lines;
        std::istringstream in(f ? f() : "");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The entry names of the calls, in order.
    static std::vector<std::string> call_names() {
        std::vector<std::string> names;
        // A line without a space is kept whole, since find() then gives npos and substr() takes
        // everything.
        for (const std::string& line : calls()) names.push_back(line.substr(0, line.find(' ')));
        return names;
    }
    // "type=... from=... to=..." of every KXSIMCUTWORK call.
    static std::vector<std::string> cut_moves() {
        std::vector<std::string> moves;
        for (const std::string& line : calls()) {
            // rfind() with position 0 can match only at the line's start, which makes this a
            // "starts with" test.
            if (line.rfind("KXSIMCUTWORK", 0) != 0) continue;
            // The slice stops before " centre=", leaving out the fields from there on. A line
            // without "type=" would make substr() throw.
            const std::size_t a = line.find("type="), b = line.find(" centre=");
            moves.push_back(line.substr(a, b - a));
        }
        return moves;
    }
    static std::vector<std::string> cut_types() {
        std::vector<std::string> types;
        // Keeps the text up to the first space, for example "type=1".
        for (const std::string& m : cut_moves()) types.push_back(m.substr(0, m.find(' ')));
        return types;
    }
    static void run_plugin(int command = SIM_COMMAND) { run_simulation_plugin(0, command); }
};

TEST_F(PluginRunTest, RunCallsTheEntriesInOrderWithTheGridAndEachMove) {
    select_program({"G00 X10 Y20 Z5", "G01 Z-1 F300", "G01 X60", "G00 Z5"});
    run_plugin();
    // Four questions set the run up, three describe the tool, then the four blocks give one cut
    // call each before the closing call.
    const std::vector<std::string> names = {"KXSIMPARAMETER", "KXSIMPATHTYPE", "KXSIMGETWORK",
                                            "KXSIMSTART",     "KXSIMGETTOOL",  "KXSIMGETTOOLLEN",
                                            "KXSIMGETARBOR",  "KXSIMCUTWORK",  "KXSIMCUTWORK",
                                            "KXSIMCUTWORK",   "KXSIMCUTWORK",  "KXSIMEND"};
    EXPECT_EQ(call_names(), names);
    const std::vector<std::string> lines = calls();
    ASSERT_GE(lines.size(), 5u);
    // 100 mm at a pitch of 1 mm has 101 nodes per side, counting both edges. The origin's Z is the
    // block's bottom.
    EXPECT_EQ(lines[2],
              "KXSIMGETWORK box=100.000,100.000,0.000 origin=0.000,0.000,-30.000 pitch=1.000 "
              "nx=101 ny=101 attributes=1 line_tags=1");
    EXPECT_NE(lines[4].find("KXSIMGETTOOL code=2 D=10.000"), std::string::npos) << lines[4];
    // Each move starts where the last one ended, the first at the origin. The closing G00 Z5 is
    // logged as type=1 and not type=0, because it runs purely along the tool axis.
    const std::vector<std::string> moves = {
        "type=0 from=0.000,0.000,0.000 to=10.000,20.000,5.000",
        "type=1 from=10.000,20.000,5.000 to=10.000,20.000,-1.000",
        "type=1 from=10.000,20.000,-1.000 to=60.000,20.000,-1.000",
        "type=1 from=60.000,20.000,-1.000 to=60.000,20.000,5.000"};
    EXPECT_EQ(cut_moves(), moves);
    // Index 8 is the second cut call, after seven set-up and tool calls and the first move; it
    // belongs to the second block, G01 Z-1 F300.
    EXPECT_NE(lines[8].find("line=2 "), std::string::npos) << lines[8];
    EXPECT_NE(lines[8].find("plane=17 feed=300.000"), std::string::npos) << lines[8];
    // The simulator lowered the node at each move's end; the run marks the block cut.
    EXPECT_EQ(height_at(10, 20), -1.0f);
    EXPECT_EQ(height_at(60, 20), -1.0f);
    EXPECT_EQ(height_grid.state, MODEL_STATE_CUT);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 60.0);
    // -1 means no tool record was taken; a run that ends on a negative answer does fill it in.
    EXPECT_EQ(engagement_stats.tool_number, -1);
    // The plug-in run writes no logs.
    EXPECT_FALSE(exists("interference.txt"));
    EXPECT_FALSE(exists("length.txt"));
}

TEST_F(PluginRunTest, StraightMovesGoWholeUnlessTheyBarelyMoveInXOrY) {
    struct Row {
        const char* move;
        std::vector<std::string> types;
    };
    // Every row starts from X10 Y10 Z0. A shift of 0.2 mm in X or Y alone is enough to go whole.
    // With 0.05 mm in both over a 5 mm descent, the move is split into five pieces of about 1 mm,
    // sent as type=1 although the block is G00.
    const Row rows[] = {
        {"G00 X10.2 Y10 Z-5", {"type=0"}},
        {"G00 X10 Y9.8 Z-5", {"type=0"}},
        {"G00 X10.05 Y10.05 Z-5", {"type=1", "type=1", "type=1", "type=1", "type=1"}},
        {"G00 X10 Y10 Z-5", {"type=1"}},  // a pure tool-axis move is one segment
    };
    for (const Row& row : rows) {
        reload();
        // The previous row left the machine at its end point; without this the first move would
        // not start from the origin.
        machine_position = MachinePosition{};
        select_program({"G00 X10 Y10 Z0", row.move});
        run_plugin();
        std::vector<std::string> types = cut_types();
        // erase(begin()) on an empty vector is undefined, so a run without moves has to stop here.
        ASSERT_FALSE(types.empty()) << row.move;
        types.erase(types.begin());  // the move to the start point
        EXPECT_EQ(types, row.types) << row.move;
    }
}

TEST_F(PluginRunTest, SegmentsEndExactlyAtTheMoveEnd) {
    select_program({"G00 X10 Y10 Z0", "G01 X10.05 Y10.05 Z-5 F100"});
    run_plugin();
    const std::vector<std::string> moves = cut_moves();
    // One move to the start point and five segments.
    ASSERT_EQ(moves.size(), 6u);
    // A fifth of the way: 0.05 / 5 = 0.01 in X and Y, 5 / 5 = 1 in Z.
    EXPECT_EQ(moves[1], "type=1 from=10.000,10.000,0.000 to=10.010,10.010,-1.000");
    EXPECT_EQ(moves[5], "type=1 from=10.040,10.040,-4.000 to=10.050,10.050,-5.000");
}

TEST_F(PluginRunTest, NurbsMoveGoesAsAChainOfSegmentsToItsEnd) {
    select_program({"G00 X0 Y0 Z0", "G06.2 P3 X0 Y0 R1. K0 F500", "X10. Y10. R1. K0",
                    "X20. Y0 R2. K0", "X30. Y10. R1. K0.5", "K1.", "K1.", "K1.", "G01 X40. F100"});
    run_plugin();
    const std::vector<std::string> moves = cut_moves();
    // The ends of the curve are already 31.6 mm apart in a straight line, so pieces of about 1 mm
    // must number more than 30. The exact count is left open.
    ASSERT_GT(moves.size(), 30u);
    std::string previous_end = "0.000,0.000,0.000";
    // The loop leaves out the last move, the G01 after the curve. Comparing the logged texts
    // proves there is no gap between segments to three decimals.
    for (std::size_t k = 0; k + 1 < moves.size(); ++k) {
        const std::string& m = moves[k];
        EXPECT_EQ(m.substr(0, 7), "type=1 ") << m;
        // "to" is the position of the space before "to=", so it ends the start point, and adding 4
        // skips " to=" to reach the end point.
        const std::size_t from = m.find("from=") + 5, to = m.find(" to=");
        EXPECT_EQ(m.substr(from, to - from), previous_end) << k;
        previous_end = m.substr(to + 4);
    }
    EXPECT_EQ(previous_end, "30.000,10.000,0.000");
    // The straight move starts at the curve's end, so the position was carried on past the last
    // segment.
    EXPECT_EQ(moves.back(), "type=1 from=30.000,10.000,0.000 to=40.000,10.000,0.000");
}

struct ArcRow {
    const char* name;
    int whole, other_axis, helical;  // the path options; -1: no KXSIMPATHTYPE
    // Expected result for the XY arc, the G18 arc and the helix: 1 for one type=2 move, 0 for
    // segments.
    int xy_whole, zx_whole, helix_whole;
};

// The first option rules the other two: with whole arcs off, accepting other-axis and helical arcs
// changes nothing. A simulator without the entry gets all three arcs whole.
const ArcRow ARC_ROWS[] = {
    {"no PATHTYPE", -1, -1, -1, 1, 1, 1},     {"all accepted", 1, 1, 1, 1, 1, 1},
    {"none accepted", 0, 0, 0, 0, 0, 0},      {"whole arcs only", 1, 0, 0, 1, 0, 0},
    {"no other-axis arcs", 1, 0, 1, 1, 0, 1}, {"no helical arcs", 1, 1, 0, 1, 1, 0},
    {"whole arcs off", 0, 1, 1, 0, 0, 0},
};

TEST_F(PluginRunTest, ArcsGoWholeOrAsSegmentsByThePathOptions) {
    // Three half circles of radius 20 about X50, in the order of the expected columns: in XY, in
    // the G18 plane, and in XY with a 3 mm descent.
    const std::vector<std::string> arcs[3] = {{"G00 X30 Y50 Z0", "G02 X70 Y50 I20 J0 F100"},
                                              {"G00 X30 Y50 Z0", "G18 G02 X70 Z0 I20 K0 F100"},
                                              {"G00 X30 Y50 Z0", "G02 X70 Y50 Z-3 I20 J0 F100"}};
    for (const ArcRow& row : ARC_ROWS) {
        const int expected[3] = {row.xy_whole, row.zx_whole, row.helix_whole};
        for (int a = 0; a < 3; ++a) {
            reload();
            if (row.whole < 0) {
                // Clearing the table entry stands for a simulator that does not export it; the
                // next reload brings it back.
                plugin_table.simulator_entries[0].path_type = nullptr;
            } else {
                set_switch("whole_arcs", row.whole);
                set_switch("other_axis_arcs", row.other_axis);
                set_switch("helical_arcs", row.helical);
            }
            select_program(arcs[a]);
            machine_position = MachinePosition{};
            run_plugin();
            std::vector<std::string> types = cut_types();
            ASSERT_FALSE(types.empty()) << row.name << " " << a;
            types.erase(types.begin());
            if (expected[a]) {
                EXPECT_EQ(types, std::vector<std::string>{"type=2"}) << row.name << " " << a;
            } else {
                // half a circle of radius 20: 62.8 mm (helix 62.9 mm) in 63 segments
                EXPECT_EQ(types, std::vector<std::string>(63, "type=1")) << row.name << " " << a;
            }
        }
    }
}

TEST_F(PluginRunTest, NegativeAnswerEndsTheRunWithTheMessageOfItsCode) {
    select_program({"G00 X10 Y20 Z5", "G01 Z-1 F300", "G01 X60", "G00 Z5"});
    // The second cut call answers with the stop code, so the last two of the four blocks are not
    // sent.
    set_switch("cut_stop_after", 2);
    set_switch("cut_stop_code", -6);
    batch_request.exit_code_mode = 1;
    run_plugin();
    EXPECT_EQ(cut_moves().size(), 2u);
    EXPECT_EQ(call_names().back(), "KXSIMEND");
    // The code is kept without its sign: the answer -6 becomes 6, which also picks the message.
    EXPECT_EQ(plugin_run.failure_code, 6);
    EXPECT_EQ(run_state.stop_reason, 6);
    EXPECT_EQ(outcome_message(6, 0), "RAPID Interference(Too fast Feedrate).");
    const std::vector<std::string> boxes = recorded("message_box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("RAPID Interference(Too fast Feedrate)."), std::string::npos)
        << boxes[0];
    // The tool's record is taken at the failure and the tool returns to the start.
    EXPECT_EQ(engagement_stats.tool_number, tool_table.current_tool_number);
    // The record holds Z-1, the end of the move that was refused, while the program position below
    // is back at Z0. The record therefore has to be taken before the tool returns.
    EXPECT_DOUBLE_EQ(engagement_stats.tool_position[2], -1.0);
    EXPECT_DOUBLE_EQ(engagement_stats.max_distance, 0.0);
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], 0.0);
    EXPECT_EQ(machining_run.exit_code_request, 1);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
}

TEST_F(PluginRunTest, NegativeAnswerOfADriverRunGoesToTheRunLog) {
    select_program({"G00 X10 Y20 Z5", "G01 Z-1 F300", "G01 X60"});
    set_switch("cut_stop_after", 3);
    set_switch("cut_stop_code", -6);
    // In batch mode the message goes to the run log and no box is shown.
    batch_mode = 1;
    batch_request.run_mode = 6;
    run_plugin();
    EXPECT_EQ(run_state.run_log_active, 1);
    // The requested run mode is used up by the run: 6 goes in and -1 is left.
    EXPECT_EQ(batch_request.run_mode, -1);
    // The log is closed before it is read, so that buffered text is in the file.
    close_run_log();
    const std::string log = read_text("kirnex.log");
    EXPECT_NE(log.find(nc_source.nc_path), std::string::npos) << log;
    const std::string tail = " - RAPID Interference(Too fast Feedrate).";
    EXPECT_NE(log.find(tail), std::string::npos) << log;
    EXPECT_TRUE(recorded("message_box").empty());
}

TEST_F(PluginRunTest, ZeroAnswerEndsTheRunSilently) {
    select_program({"G00 X10 Y20 Z5", "G01 Z-1 F300", "G01 X60", "G00 Z5"});
    set_switch("cut_stop_after", 2);
    set_switch("cut_stop_code", 0);
    run_plugin();
    EXPECT_EQ(cut_moves().size(), 2u);
    EXPECT_EQ(call_names().back(), "KXSIMEND");
    EXPECT_TRUE(recorded("message_box").empty());
    EXPECT_EQ(plugin_run.ended_by_plugin, 1);
    EXPECT_EQ(plugin_run.failure_code, 0);
    // Unlike after a negative answer, the tool stays at the end of the second move, and no tool
    // record is taken.
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], -1.0);
    EXPECT_EQ(engagement_stats.tool_number, -1);
}

TEST_F(PluginRunTest, RefusedSetUpEndsTheCommand) {
    struct Row {
        const char* key;
        std::vector<std::string> names;
    };
    // A refusal before KXSIMSTART ends the calls at once, but a refused KXSIMSTART is still
    // followed by KXSIMEND.
    const Row rows[] = {
        {"parameter_ok", {"KXSIMPARAMETER"}},
        {"get_work_ok", {"KXSIMPARAMETER", "KXSIMPATHTYPE", "KXSIMGETWORK"}},
        {"start_ok", {"KXSIMPARAMETER", "KXSIMPATHTYPE", "KXSIMGETWORK", "KXSIMSTART", "KXSIMEND"}},
    };
    select_program({"G00 X10 Y20 Z5", "G01 Z-1 F300"});
    for (const Row& row : rows) {
        reload();
        set_switch(row.key, 0);
        run_plugin();
        EXPECT_EQ(call_names(), row.names) << row.key;
        EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE) << row.key;
        EXPECT_EQ(plugin_run.started, 0) << row.key;
        // The program must be closed again on each of these early exits, as the next row opens it
        // anew.
        EXPECT_EQ(nc_source.main_open, 0) << row.key;
        EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT) << row.key;
    }
}

TEST_F(PluginRunTest, UnchangedHeightsKeepTheWorkpieceState) {
    select_program({"G00 X10 Y20 Z5", "G01 X60 F300"});
    run_plugin();
    EXPECT_EQ(cut_moves().size(), 2u);
    // The tool rises to Z5 and stays above the block's top at Z0, so no node gets lower and the
    // block still counts as uncut although two moves were sent.
    EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
}

TEST_F(PluginRunTest, ToolIsExportedAgainAfterEveryToolChange) {
    select_program({"G00 X10 Y20 Z5", "T2 M06", "G00 X20"});
    // The simulator writes this diameter into the tool it is handed, at each export.
    set_switch("tool_diameter", 8);
    run_plugin();
    std::vector<std::string> tools;
    for (const std::string& line : calls()) {
        // The space after the name keeps KXSIMGETTOOLLEN lines out.
        if (line.rfind("KXSIMGETTOOL ", 0) == 0) tools.push_back(line.substr(0, 40));
    }
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_NE(tools[0].find("code=2 D=10.000 R=0.000"), std::string::npos) << tools[0];
    // Tool 2 is exported with its own D6 and R3; the 8 written during the first export does not
    // carry over.
    EXPECT_NE(tools[1].find("code=1 D=6.000 R=3.000"), std::string::npos) << tools[1];
    // The plug-in set the diameter of the ball tool; its radius follows.
    EXPECT_EQ(tool_table.current_tool_number, 2);
    EXPECT_FLOAT_EQ(current_tool.shape.diameter, 8.0f);
    // 8 / 2 = 4, in place of the exported radius of 3.
    EXPECT_FLOAT_EQ(current_tool.shape.corner_radius, 4.0f);
}

// The plug-in run keeps no logs: changing in a LIMITP tool opens no limit log.
TEST_F(PluginRunTest, ToolChangeToALoggedLimitOpensNoLimitLog) {
    select_program({"G00 X10 Y20 Z5", "T3 M06", "G01 X20 Z-5 F300"});
    run_plugin();
    EXPECT_EQ(tool_table.current_tool_number, 3);
    // The tool change itself sends no move, so the two are the G00 and the G01.
    EXPECT_EQ(cut_moves().size(), 2u);
    EXPECT_EQ(limit_log.file, nullptr);
    EXPECT_FALSE(exists("limitp.txt"));
}

TEST_F(PluginRunTest, NothingHappensWithoutAModuleOrWorkpieceOrWhileARunIsPaused) {
    select_program({"G00 X10 Y20 Z5"});
    // The workpiece is present and no run is paused here, so the missing simulator is the one
    // reason to refuse.
    run_plugin(SIM_COMMAND + 1);
    run_plugin(SIM_COMMAND + 3);
    run_state.run_mode = RUN_MODE_RESULT;
    run_state.paused = 1;
    run_plugin();
    // The pause is lifted so that the last attempt is refused for the missing workpiece and not
    // for the paused run.
    run_state = RunState{};
    free_height_grid();
    height_grid.state = MODEL_STATE_NONE;
    run_plugin();
    // One check covers all four attempts, since the log was not restarted between them.
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(nc_source.main_open, 0);
}

}  // namespace
