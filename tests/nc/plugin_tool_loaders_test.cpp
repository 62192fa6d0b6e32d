// Tools that NC programs bring through plug-ins, run through the machining run with the
// recording test modules (tests/plugins, scenarios "tools" and "tools_nolen"): the reader
// plug-in's tool, length, holder, start point and moves; the NC-comment plug-in's tool per
// block and for the whole file; slot 0's life from one run to the next; the bounds on what
// a plug-in writes. Expected shapes and heights are worked by hand from the tool's profile.
#include "nc/plugin_tool_loaders.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/plugin_host.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "nc/interpreter_reset.h"
#include "nc/program_prescan.h"
#include "nc/program_statistics.h"
#include "nc/reader_plugin.h"
#include "platform/shell/modules.h"
#include "tests/nc/run_test_support.h"
#include "workpiece/current_tool.h"

namespace {

constexpr int RESULT_RUN = 32776;  // machining with result display

class PluginToolTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        reset_plugin_tool_state();
        load_scenario("tools");
        make_block(100, 100, 0, -30, 1);
        select_tool(tool_table.current_tool_number, 0, 1.0);
    }
    void TearDown() override {
        reset_plugin_table();
        reset_plugin_tool_state();
        RunTest::TearDown();
    }

    static void load_scenario(const std::string& name) {
        reset_plugin_table();
        plugin_table.module_folder =
            std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/" + name).string();
        load_plugins();
    }
    static platform::ModuleHandle reader() { return plugin_table.reader_modules[0]; }
    static platform::ModuleHandle nccom() { return plugin_table.nccom_module; }
    static void set_switch(platform::ModuleHandle m, const char* key, int value) {
        auto f =
            reinterpret_cast<int (*)(const char*, int)>(platform::module_symbol(m, "kxtest_set"));
        ASSERT_TRUE(f && f(key, value)) << key;
    }
    // The entry names a module was called with, in order.
    static std::vector<std::string> calls(platform::ModuleHandle m) {
        auto f = reinterpret_cast<const char* (*)()>(platform::module_symbol(m, "kxtest_log"));
        std::vector<std::string> names;
        std::istringstream in(f ? f() : "");
        for (std::string line; std::getline(in, line);)
            names.push_back(line.substr(0, line.find(' ')));
        return names;
    }
    static int count_calls(platform::ModuleHandle m, const std::string& name) {
        int n = 0;
        for (const std::string& c : calls(m)) n += c == name ? 1 : 0;
        return n;
    }
    // A program for the reader plug-in, selected with the reader in use.
    void select_reader_program(const std::vector<std::string>& lines) {
        select_program(lines, "prog.kxr");
        use_reader_plugin(0);
        ASSERT_EQ(reader_registers.active, 1);
    }
    static const ToolShape& slot0() { return tool_table.tool_shapes[0]; }
};

// The reader's tool (code 104: taper ball R 3, taper 10 degrees, limit 12, h 10) becomes
// slot 0 and cuts; its first move starts at the reader's start point, not at the origin.
TEST_F(PluginToolTest, ReaderToolLengthHolderAndStartPointComeAtTheRunsStart) {
    select_reader_program({
        "START 10 80 -1",
        "TOOL 104 0 3 0 0 0 0 0 10 12 0 0 10 -0.0123 3 TAPER BALL",
        "LENGTH 1 40 0 0 0 0 0",
        "ARBOR 0 2 20 30 40 50",
        "MOVE 7 1 40 80 -1 0 0 0 17 300",
        "MOVE 8 0 40 80 5 0 0 0 17 0",
    });
    run_once(RESULT_RUN);
    const std::vector<std::string> order = {"KXREADOPEN", "KXREADTOOL", "KXREADTOOLLEN",
                                            "KXREADARBOR", "KXREADSTARTPOINT"};
    std::vector<std::string> names = calls(reader());
    names.erase(names.begin(), std::find(names.begin(), names.end(), "KXREADOPEN"));
    ASSERT_GE(names.size(), order.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), order);
    EXPECT_EQ(names.back(), "KXREADCLOSE");
    EXPECT_EQ(count_calls(reader(), "KXREADPATH"), 3);  // two moves and the end

    // D = 2R (cos B + sin B tan B - tan B) = 6 x 0.839100 with B = 10 degrees
    EXPECT_EQ(slot0().type, TOOL_TYPE_TAPER_BALL);
    EXPECT_NEAR(slot0().diameter, 5.03460, 1e-4);
    EXPECT_NEAR(slot0().taper_limit, 8.5611, 1e-3);
    EXPECT_EQ(slot0().defined, 1);
    EXPECT_EQ(slot0().name.value_or(""), "TAPER BALL");
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 1);
    EXPECT_EQ(tool_table.current_tool_number, 0);
    EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_TAPER_BALL);
    EXPECT_EQ(current_tool.pen, 3);
    EXPECT_EQ(current_tool.pen_colour, 6);
    EXPECT_FLOAT_EQ(current_tool.shift, 0.0f);  // no shift given
    EXPECT_EQ(tool_table.tool_lengths[0].kind, LENGTH_KIND_LENGTH);
    EXPECT_FLOAT_EQ(tool_table.tool_lengths[0].values[0], 40.0f);
    EXPECT_EQ(tool_table.tool_arbors[0].defined, 1);
    EXPECT_EQ(tool_table.tool_arbors[0].count, 2);
    EXPECT_EQ(current_tool.length.kind, LENGTH_KIND_LENGTH);

    EXPECT_DOUBLE_EQ(run_state.start_position[0], 10.0);
    EXPECT_DOUBLE_EQ(run_state.start_position[1], 80.0);
    // Along the move the tip is at -1; 1 mm aside the sphere of R 3 centred 2 above it
    // leaves -1 + 3 - sqrt(8).
    EXPECT_FLOAT_EQ(height_at(12, 80), -1.0f);
    EXPECT_FLOAT_EQ(height_at(38, 80), -1.0f);
    EXPECT_NEAR(height_at(20, 81), 2.0 - std::sqrt(8.0), 1e-4);
    EXPECT_FLOAT_EQ(height_at(5, 10), 0.0f);   // nothing cut toward the origin
    EXPECT_FLOAT_EQ(height_at(50, 80), 0.0f);  // nor beyond the last move
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 40.0);
}

TEST_F(PluginToolTest, PrescanOpensThroughTheReaderAndScansItsMoves) {
    select_reader_program({
        "START 10 80 20",
        "TOOL 2 8 0 0 0 0 0 0 0 0 0 0 20 -0.0123 1",
        "MOVE 1 0 10 80 5 0 0 0 17 0",
        "MOVE 2 1 70 80 -2 0 0 0 17 200",
    });
    program_statistics.prescan_kind = 1;
    prescan_nc_program(0);
    EXPECT_EQ(nc_modal_state.error_code, 0);
    EXPECT_EQ(count_calls(reader(), "KXREADOPEN"), 1);
    EXPECT_EQ(count_calls(reader(), "KXREADSTARTPOINT"), 1);
    EXPECT_EQ(count_calls(reader(), "KXREADCLOSE"), 1);
    EXPECT_DOUBLE_EQ(program_statistics.max_cut[0], 70.0);
    EXPECT_DOUBLE_EQ(program_statistics.min_cut[2], -2.0);
    EXPECT_DOUBLE_EQ(program_statistics.max_all[2], 5.0);
    EXPECT_EQ(slot0().type, TOOL_TYPE_FLAT);
}

// Code 7 with R 3 and D 6 is a ball; a reader without KXREADTOOLLEN gives no length
// record and so no holder either.
TEST_F(PluginToolTest, TThrowBallFromAReaderWithoutLengthEntry) {
    load_scenario("tools_nolen");
    select_reader_program({
        "TOOL 7 6 3 0 0 0 0 0 0 0 0 0 20 1.5 2",
        "ARBOR 0 1 30 40",
        "MOVE 1 0 10 10 5 0 0 0 17 0",
    });
    run_once(RESULT_RUN);
    EXPECT_EQ(slot0().type, TOOL_TYPE_BALL);
    EXPECT_FLOAT_EQ(slot0().corner_height, 3.0f);
    EXPECT_FLOAT_EQ(slot0().corner_offset, 0.0f);
    EXPECT_EQ(tool_table.tool_lengths[0].kind, LENGTH_KIND_NONE);
    EXPECT_EQ(tool_table.tool_arbors[0].defined, 0);
    EXPECT_EQ(current_tool.arbor.defined, 0);
    EXPECT_FLOAT_EQ(current_tool.shift, 1.5f);
    EXPECT_EQ(count_calls(reader(), "KXREADARBOR"), 0);
}

// Pens outside 0..7 keep the pen in use; a section count beyond 10 is cut to 10.
TEST_F(PluginToolTest, ReaderPenAndHolderSectionsAreBounded) {
    struct Row {
        int pen, expected_pen, arbor_count, expected_count;
    };
    const Row rows[] = {{3, 3, 2, 2}, {7, 7, 10, 10}, {8, 2, 12, 10}, {99, 2, -3, 0}};
    for (const Row& row : rows) {
        tool_table.current_tool_number = 2;
        select_tool(2, 0, 1.0);
        ASSERT_EQ(current_tool.pen, 2);
        select_reader_program({
            "TOOL 2 8 0 0 0 0 0 0 0 0 0 0 20 0 " + std::to_string(row.pen),
            "LENGTH 1 40 0 0 0 0 0",
            "ARBOR 0 " + std::to_string(row.arbor_count) + " 20 30 20 30",
        });
        reset_interpreter();
        ASSERT_EQ(load_reader_plugin_tool_data(), 1);
        EXPECT_EQ(current_tool.pen, row.expected_pen) << row.pen;
        EXPECT_EQ(current_tool.pen_colour, COLOUR_POSITION_TABLE[row.expected_pen]) << row.pen;
        EXPECT_EQ(tool_table.tool_arbors[0].count, row.expected_count) << row.arbor_count;
        EXPECT_LE(current_tool.arbor.count, ARBOR_MAX_SECTIONS);
        close_reader_plugin_source();
    }
}

// A record of a kind the interface cannot describe (NURBS, or any other number) is cut as
// a straight move to its end.
TEST_F(PluginToolTest, ReaderRecordOfAnUnknownTypeMovesStraight) {
    select_reader_program({"START 10 20 5", "MOVE 1 1 10 20 -1 0 0 0 17 300",
                           "MOVE 2 132 40 20 -1 0 0 0 17 300", "MOVE 3 1 40 50 -1 0 0 0 17 300",
                           "MOVE 4 5 10 50 -1 0 0 0 17 300", "MOVE 5 -4 10 80 -1 0 0 0 17 300"});
    run_once(RESULT_RUN);
    EXPECT_EQ(nc_modal_state.error_code, 0);
    EXPECT_FLOAT_EQ(height_at(25, 20), -1.0f);
    EXPECT_FLOAT_EQ(height_at(25, 50), -1.0f);
    EXPECT_FLOAT_EQ(height_at(10, 65), -1.0f);
    EXPECT_FLOAT_EQ(height_at(48, 20), 0.0f);  // beyond the flat D10 at the end of move 2
    EXPECT_DOUBLE_EQ(machine_position.program_position[1], 80.0);
}

TEST_F(PluginToolTest, ReaderWithoutToolLeavesTheCurrentToolAlone) {
    select_reader_program({"MOVE 1 0 10 10 5 0 0 0 17 0"});
    const float diameter = current_tool.shape.diameter;
    run_once(RESULT_RUN);
    EXPECT_EQ(slot0().type, -1);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 0);
    EXPECT_EQ(tool_table.current_tool_number, 1);
    EXPECT_FLOAT_EQ(current_tool.shape.diameter, diameter);
}

// Program of two comment tools: a flat D6 for the first groove, a ball D6 for the second.
const std::vector<std::string> TWO_COMMENT_TOOLS = {
    "G00 X10 Y20 Z5",
    "(KXTOOL 2 6 0 20 5 FLAT6)",
    "G01 Z-2 F300",
    "X30",
    "G00 Z5",
    "(KXTOOL 1 6 3 20 4 BALL6)",
    "X10 Y60",
    "G01 Z-2",
    "X30",
    "G00 Z5",
};

TEST_F(PluginToolTest, CommentPluginGivesEachBlockItsTool) {
    select_program(TWO_COMMENT_TOOLS);
    run_once(RESULT_RUN);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOL"), 2);
    // flat D6: 2 mm aside cut, 4 mm aside (beyond the radius 3) untouched; the tool file's
    // flat D10 would have cut there
    EXPECT_FLOAT_EQ(height_at(20, 22), -2.0f);
    EXPECT_FLOAT_EQ(height_at(20, 24), 0.0f);
    // ball D6 (R 3, centre 1 above the surface): -2 + 3 - sqrt(9 - rho^2)
    EXPECT_FLOAT_EQ(height_at(20, 60), -2.0f);
    EXPECT_NEAR(height_at(20, 61), 1.0 - std::sqrt(8.0), 1e-4);
    EXPECT_NEAR(height_at(20, 62), 1.0 - std::sqrt(5.0), 1e-4);
    EXPECT_EQ(slot0().type, TOOL_TYPE_BALL);
    EXPECT_FLOAT_EQ(slot0().corner_radius, 3.0f);
    EXPECT_FLOAT_EQ(slot0().corner_height, 3.0f);
    EXPECT_EQ(slot0().name.value_or(""), "BALL6");
    EXPECT_EQ(tool_table.tool_pens[0], 4);
    EXPECT_EQ(tool_table.current_tool_number, 0);
    EXPECT_EQ(tool_table.shown_tool_number, 0);
    EXPECT_EQ(current_tool.shape.name.value_or(""), "BALL6");
    EXPECT_EQ(current_tool.pen, 4);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 1);
}

TEST_F(PluginToolTest, NextRunEmptiesSlotZeroAndAsksAgain) {
    select_program(TWO_COMMENT_TOOLS);
    run_once(RESULT_RUN);
    ASSERT_EQ(slot0().type, TOOL_TYPE_BALL);
    reset_interpreter();
    EXPECT_EQ(slot0().type, -1);
    EXPECT_EQ(tool_table.tool_pens[0], -1);
    EXPECT_FLOAT_EQ(tool_table.tool_shifts[0], TOOL_SHIFT_NOT_GIVEN);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 0);
    run_once(RESULT_RUN);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOL"), 4);
    EXPECT_EQ(slot0().type, TOOL_TYPE_BALL);
}

// Status 2 for the tool: no more tool queries in this run, the length still asked at each
// comment (each "(" of a block shows the block once more); the next run asks again.
TEST_F(PluginToolTest, StatusTwoStopsTheToolQueryForTheRestOfTheRun) {
    set_switch(nccom(), "tool_status", 2);
    select_program({
        "(KXTOOL 2 6 0 20 5 FLAT6)(KXLEN 1 40 0 0 0 0 0)",
        "(KXTOOL 1 6 3 20 4 BALL6)(KXLEN 1 50 0 0 0 0 0)",
        "(KXLEN 1 60 0 0 0 0 0)",
        "G00 X10 Y10 Z5",
    });
    run_once(RESULT_RUN);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOL"), 1);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOLLEN"), 5);
    EXPECT_EQ(slot0().type, TOOL_TYPE_FLAT);
    EXPECT_FLOAT_EQ(tool_table.tool_lengths[0].values[0], 60.0f);
    EXPECT_FLOAT_EQ(current_tool.length.values[0], 60.0f);
    run_once(RESULT_RUN);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOL"), 2);
}

TEST_F(PluginToolTest, SwitchedOffNoQueryRunsAndTheToolFileToolCuts) {
    plugin_tool_state.nccom_enabled = 0;
    select_program(TWO_COMMENT_TOOLS);
    load_nccom_file_tool_data();
    run_once(RESULT_RUN);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOL"), 0);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOLF"), 0);
    EXPECT_EQ(tool_table.current_tool_number, 1);
    EXPECT_FLOAT_EQ(height_at(20, 24), -2.0f);  // the flat D10 of the tool file
    EXPECT_FLOAT_EQ(height_at(20, 64), -2.0f);
}

// With stop mode M00 the stop test shows the block to the plug-in before the interpreter
// does; the plug-in's tool is in place when the block runs.
TEST_F(PluginToolTest, StopTestShowsCommentsOfAnM00Block) {
    run_stop_options.stop_mode = STOP_MODE_NORMAL;
    select_program({"G00 X10 Y20 Z5", "(KXTOOL 2 6 0 20 5 FLAT6)M00", "G01 Z-2 F300", "X30"});
    EXPECT_EQ(run_to_end(RESULT_RUN), 1);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOL"), 2);
    EXPECT_FLOAT_EQ(height_at(20, 24), 0.0f);
    EXPECT_FLOAT_EQ(height_at(20, 22), -2.0f);
}

// The whole-file tool stays in slot 0 across interpreter resets until the tool file is
// read again; then the next reset no longer counts it as the program's tool.
TEST_F(PluginToolTest, WholeFileToolOutlivesTheResetUntilTheToolFileIsRead) {
    select_program({"G00 X10 Y20 Z5 (KXTOOL 3 8 1 20 6 BULL8)", "G01 Z-2 F300", "X30"});
    load_nccom_file_tool_data();
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOLF"), 1);
    EXPECT_EQ(count_calls(nccom(), "KXNCCOMTOOLLENF"), 1);  // asked whatever the tool status
    EXPECT_EQ(plugin_tool_state.file_tool_loaded, 1);
    EXPECT_EQ(plugin_tool_state.file_tool_kept, 1);
    EXPECT_EQ(slot0().type, TOOL_TYPE_BULL);
    EXPECT_FLOAT_EQ(slot0().corner_offset, 3.0f);  // D/2 - R
    EXPECT_FLOAT_EQ(slot0().corner_height, 1.0f);
    EXPECT_EQ(tool_table.current_tool_number, 0);
    reset_interpreter();
    EXPECT_EQ(slot0().type, TOOL_TYPE_BULL);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 1);
    read_ttl_file();
    EXPECT_EQ(plugin_tool_state.file_tool_kept, 0);
    reset_interpreter();
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 0);
}

}  // namespace
