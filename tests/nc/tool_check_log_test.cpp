// The tool-check log: its file name, the kind names of tools, each tool's line with the
// required values and the stop mark, in both languages, byte for byte.
#include "nc/tool_check_log.h"

#include <gtest/gtest.h>

#include "tests/nc/run_logs_test_folder.h"

namespace {

// Sets up five tools of diameter 10 that differ in type, length kind and holder; tests pick one by
// its number to reach a given form of the log line. All checks a test needs are switched on in the
// test itself.
class ToolCheckLogTest : public RunLogsTest {
  protected:
    void SetUp() override {
        RunLogsTest::SetUp();
        // Has to be set before the tables are allocated, as it gives their size: tool 20 is the
        // last one inside, 21 the first one outside.
        define_settings.max_magazine = 20;
        ASSERT_EQ(alloc_tool_tables(), 1);
        define_tool(3, TOOL_TYPE_BALL, LENGTH_KIND_LENGTH2, 1);
        // The length that LENGTH2 adds to Lu in the projection tests.
        tool_table.tool_lengths[3].values[2] = 8.0f;
        define_tool(6, TOOL_TYPE_FLAT, LENGTH_KIND_LENGTH, 0);
        define_tool(7, TOOL_TYPE_VERTICAL, LENGTH_KIND_NONE, 0);
        define_tool(8, TOOL_TYPE_RADIUS, LENGTH_KIND_NONE, 0);
        define_tool(9, TOOL_TYPE_BULL, LENGTH_KIND_LENGTH3, 1);
        check_modes.arbor_check = 0;
        check_modes.rapid_check = 0;
        // Lines are written in this run mode; with mode 4 the same call writes none.
        run_state.run_mode = 3;
        nc_source.nc_path = path("part.nc");
    }
    // Fills the three parallel tables for one slot. They share the tool number as index, so a tool
    // set in one table alone would be half defined.
    static void define_tool(int slot, int type, int length_kind, int arbor) {
        tool_table.tool_shapes[slot].defined = 1;
        tool_table.tool_shapes[slot].type = type;
        tool_table.tool_shapes[slot].diameter = 10.0f;
        tool_table.tool_lengths[slot].kind = length_kind;
        tool_table.tool_arbors[slot].defined = arbor;
    }
    // Opens the log, lets tool `tool` move with the given required values and writes its
    // line; returns the line (the file without its first line, the NC path).
    std::string line_of(int tool, int stopped = 0, int reason = 0) {
        if (!tool_check_log.file) {
            EXPECT_EQ(open_tool_check_log(), 1);
        }
        tool_table.current_tool_number = tool;
        // Has to follow the opening, which clears the required values. The fixture's own copy
        // survives the write, so a test can call line_of again and change just the value it is
        // about.
        required_values = values;
        tool_check_log.tool_used = 1;
        write_tool_check_line(stopped, reason);
        // The log is still open, so its text may sit in the stream buffer and be missing from the
        // file until it is flushed.
        std::fflush(tool_check_log.file);
        const std::string text = read_text(tool_check_log.path);
        const std::string first = nc_source.nc_path + "\n";
        EXPECT_EQ(text.substr(0, first.size()), first);
        const std::string rest = text.substr(first.size());
        // Leaves no open stream, so the next call opens the log anew and its result again holds
        // one tool's line.
        reset_tool_check_log();
        return rest;
    }
    RequiredValues values;
};

TEST_F(ToolCheckLogTest, ProjectionLengthAndLengthsUnderTheNeck) {
    // The line shows each required length with 1 mm added: Lu = 15 + 1 = 16, Lt = 30 + 1 = 31,
    // projection 20 + 1 = 21. Lu plus the 8 of values[2] gives 24, which is more than 21 and is
    // written instead.
    check_modes.arbor_check = 1;
    values.projection_length = 20.0;
    values.neck_length = 15.0;
    values.total_length = 30.0;
    // TYPE1 raises the projection length to Lu + the shank cone rise of LENGTH2
    EXPECT_EQ(line_of(3), "T03:Ball End mill:Length=  24.000:Lu= 16.000 or Lt= 31.000\n");
    EXPECT_EQ(required_values.projection_length, 0.0);  // the next tool starts again
    EXPECT_EQ(required_values.neck_length, 0.0);
    EXPECT_EQ(tool_check_log.tool_used, 0);

    // A negative total length turns into NG in place of a number; the other two lengths do not
    // change.
    values.total_length = -1.0;  // no length clears the material
    EXPECT_EQ(line_of(3), "T03:Ball End mill:Length=  24.000:Lu= 16.000 or Lt= NG\n");

    english_ui = 0;
    values.total_length = 30.0;
    EXPECT_EQ(
        line_of(3, 1, 0),
        "T03:ボールエンドミル:突出=  24.000以上:首下= 16.000 or Lt= 31.000以上 *警告*中断(操作)\n");
}

struct LengthTypeCase {
    int length_type;
    int tool;
    const char* projection;
};

TEST_F(ToolCheckLogTest, LengthTypeDecidesTheShankShare) {
    check_modes.arbor_check = 1;
    values.projection_length = 20.0;
    values.neck_length = 25.0;
    values.total_length = 30.0;
    cutter_geometry.shank_taper_top = 12.0;
    // The plain projection is 20 + 1 = 21 and Lu is 25 + 1 = 26. Type 1 gives 26 + 8 = 34 for tool
    // 3 and 26 + 12 = 38 for tool 9, the 12 coming from shank_taper_top. Types 2 and 3 keep 21,
    // and type 4 takes the larger of 21 and 26.
    const LengthTypeCase cases[] = {
        {1, 3, ":Length=  34.000"},  // Lu + values[2] of LENGTH2
        {1, 9, ":Length=  38.000"},  // Lu + neck and shank cone of LENGTH3
        {2, 3, ":Length=  21.000"},  // unchanged
        {3, 9, ":Length=  21.000"}, {4, 3, ":Length=  26.000"},  // at least Lu
        {4, 9, ":Length=  26.000"},
    };
    for (const LengthTypeCase& c : cases) {
        define_settings.length_type = c.length_type;
        const std::string line = line_of(c.tool);
        EXPECT_NE(line.find(c.projection), std::string::npos) << c.length_type << " " << line;
    }
}

TEST_F(ToolCheckLogTest, HolderNotDefined) {
    check_modes.arbor_check = 1;
    values.projection_length = 20.0;
    // Tool 6 has no arbor, so the message takes the place of the length. The blank before the line
    // end belongs to the text.
    EXPECT_EQ(line_of(6), "T06:Flat End mill:ARBOR not defined \n");
    // an attachment counts as a holder
    current_tool.attachment.shape = ATTACHMENT_SHAPE_SQUARE;
    EXPECT_EQ(line_of(6), "T06:Flat End mill:Length=  21.000\n");
    english_ui = 0;
    current_tool.attachment.shape = ATTACHMENT_SHAPE_NONE;
    EXPECT_EQ(line_of(6), "T06:フラットエンドミル:ARBOR未定義（算出不能） \n");
}

TEST_F(ToolCheckLogTest, EffectiveLengthAndTipValues) {
    // With both checks on, the line carries two fields. The cutting length gets 1 mm added, 12 to
    // 13, while the tip values are written as they are. The tool type picks the second field: tip
    // width for vertical, centre height for radius, and a message for the flat mill, which has
    // neither.
    check_modes.length_check = 1;
    check_modes.tip_check = 1;
    values.effective_length = 12.0;
    values.tip_width = 3.5;
    values.centre_height = 0.75;
    EXPECT_EQ(line_of(7), "T07:Vertical Mill:Height=  13.000:TipW=   3.500\n");
    EXPECT_EQ(line_of(8), "T08:Radius Mill:Height=  13.000:CenterH=   0.750\n");
    EXPECT_EQ(line_of(6), "T06:Flat End mill:Height=  13.000:NOT VERTICAL \n");
    english_ui = 0;
    EXPECT_EQ(line_of(7), "T07:バーティカルミル:刃長=  13.000以上:チップ幅=   3.500以上\n");
    EXPECT_EQ(line_of(6), "T06:フラットエンドミル:刃長=  13.000以上:NOT VERTICAL（算出不能）\n");
}

struct StopMarkCase {
    int stopped;
    int reason;
    const char* english;
    const char* japanese;
};

TEST_F(ToolCheckLogTest, StopMarks) {
    check_modes.length_check = 1;
    // A set stopped flag wins over the reason, as the pair 1, 7 shows: it gives the operation text
    // and not the overload one. Reasons 1 and 100 share one text, 103 has its own, and no mark is
    // added when both are 0. The required length is 0 here, so the 1 mm addition alone makes
    // 1.000.
    const StopMarkCase cases[] = {
        {1, 0, " *Warning*STOP(Operation)", " *警告*中断(操作)"},
        {1, 7, " *Warning*STOP(Operation)", " *警告*中断(操作)"},
        {0, 7, " *Warning*STOP(Over Load)", " *警告*中断(過負荷)"},
        {0, 1, " *Warning*STOP(Interference etc)", " *警告*中断(干渉など)"},
        {0, 100, " *Warning*STOP(Interference etc)", " *警告*中断(干渉など)"},
        {0, 103, " *Warning*STOP(NC Error)", " *警告*中断(NCエラー)"},
        {0, 0, "", ""},
    };
    for (const StopMarkCase& c : cases) {
        english_ui = 1;
        EXPECT_EQ(line_of(6, c.stopped, c.reason),
                  std::string("T06:Flat End mill:Height=   1.000") + c.english + "\n");
        english_ui = 0;
        EXPECT_EQ(line_of(6, c.stopped, c.reason),
                  std::string("T06:フラットエンドミル:刃長=   1.000以上") + c.japanese + "\n");
    }
}

TEST_F(ToolCheckLogTest, ToolNumbersOutsideTheTableAreUndefinedTools) {
    check_modes.arbor_check = 1;
    // A number outside the table is still printed in full, with at least two digits, but is
    // treated as a tool without shape and holder. The lookup must not index the tables with it,
    // nor with tool 3 once they are freed.
    EXPECT_EQ(line_of(21), "T21:No Tool:ARBOR not defined \n");
    EXPECT_EQ(line_of(250), "T250:No Tool:ARBOR not defined \n");
    free_tool_tables();  // no table at all
    EXPECT_EQ(line_of(3), "T03:No Tool:ARBOR not defined \n");
}

TEST_F(ToolCheckLogTest, ToolFromTheNcProgram) {
    check_modes.length_check = 1;
    // While the plug-in tool is active, slot 0 describes the tool and current_tool_number 3 is
    // ignored. TMP replaces the number, and the tool's own name replaces the kind name.
    tool_table.tool_shapes[0].defined = 1;
    tool_table.tool_shapes[0].type = TOOL_TYPE_BALL;
    tool_table.tool_shapes[0].name = "R3 BALL";
    plugin_tool_state.plugin_tool_active = 1;
    EXPECT_EQ(line_of(3), "TMP:R3 BALL:Height=   1.000\n");
}

TEST_F(ToolCheckLogTest, NoLineUnlessAComputingCheckSawTheToolMove) {
    check_modes.length_check = 1;
    // Opening comes first because it would clear the values set below. The three writes that
    // follow break one condition each: a computing check, the run mode, and a tool that moved.
    ASSERT_EQ(open_tool_check_log(), 1);
    tool_table.current_tool_number = 6;
    required_values.effective_length = 5.0;
    tool_check_log.tool_used = 1;
    check_modes.length_check = 2;
    write_tool_check_line(0, 0);  // no check computes
    check_modes.length_check = 1;
    run_state.run_mode = 4;  // path display
    write_tool_check_line(0, 0);
    run_state.run_mode = 3;
    tool_check_log.tool_used = 0;  // the tool did not move
    write_tool_check_line(0, 0);
    // A skipped write leaves the required values alone, whereas a written line clears them for the
    // next tool. The file ends up with just the path line from the opening.
    EXPECT_EQ(required_values.effective_length, 5.0);
    close_tool_check_log();
    EXPECT_EQ(read_text(path("height.txt")), nc_source.nc_path + "\n");
}

TEST_F(ToolCheckLogTest, KindNames) {
    struct NameCase {
        int type;
        float corner_offset;
        const char* english;
        const char* japanese;
    };
    // The oval mill is the one type here with two names: at diameter 10 a corner offset of 5.0
    // still gives the plain one and 5.5 the R form. Type 42 shows that an unknown number falls
    // back to the name of the general tool.
    const NameCase cases[] = {
        {TOOL_TYPE_GENERAL, 0.0f, "Other Tool", "その他の工具"},
        {TOOL_TYPE_BALL, 0.0f, "Ball End mill", "ボールエンドミル"},
        {TOOL_TYPE_FLAT, 0.0f, "Flat End mill", "フラットエンドミル"},
        {TOOL_TYPE_BULL, 0.0f, "Bull End mill", "ブルエンドミル"},
        {TOOL_TYPE_TAPER_BALL, 0.0f, "Taper Ball End mill", "テーパーボールエンドミル"},
        {TOOL_TYPE_VERTICAL, 0.0f, "Vertical Mill", "バーティカルミル"},
        {TOOL_TYPE_OVAL, 5.0f, "Oval Mill", "オーバルミル"},
        {TOOL_TYPE_OVAL, 5.5f, "Oval-R Mill", "複合楕円ミル"},
        {7, 0.0f, "T-Throw", "Tスロー"},
        {TOOL_TYPE_RADIUS, 0.0f, "Radius Mill", "ラジアスミル"},
        {TOOL_TYPE_SCRIBER, 0.0f, "Kegaki Tool", "ケガキ工具"},
        {42, 0.0f, "Other Tool", "その他の工具"},
    };
    for (const NameCase& c : cases) {
        ToolShape shape;
        shape.defined = 1;
        shape.type = c.type;
        shape.diameter = 10.0f;
        shape.corner_offset = c.corner_offset;
        english_ui = 1;
        EXPECT_EQ(format_tool_type_name(shape), c.english) << c.type;
        english_ui = 0;
        EXPECT_EQ(format_tool_type_name(shape), c.japanese) << c.type;
    }
    // A shape that is not defined is no tool, whatever its type says. Once it is defined, a name
    // of its own comes before the kind name.
    ToolShape shape;
    EXPECT_EQ(format_tool_type_name(shape), "工具無し");
    english_ui = 1;
    EXPECT_EQ(format_tool_type_name(shape), "No Tool");
    shape.defined = 1;
    shape.name = "MY CUTTER";
    EXPECT_EQ(format_tool_type_name(shape), "MY CUTTER");
}

TEST_F(ToolCheckLogTest, FileNames) {
    settings.folders.length_dir = "checks";
    // One file serves all checks, so its name follows the first active one in the order arbor,
    // length, tip. The steps below switch them off and on again to walk through that order in both
    // languages.
    check_modes.arbor_check = 1;
    check_modes.length_check = 1;
    check_modes.tip_check = 1;
    EXPECT_EQ(tool_check_log_path(), "checks/length.txt");
    check_modes.arbor_check = 0;
    EXPECT_EQ(tool_check_log_path(), "checks/height.txt");
    check_modes.length_check = 0;
    EXPECT_EQ(tool_check_log_path(), "checks/chip-w.txt");
    english_ui = 0;
    EXPECT_EQ(tool_check_log_path(), "checks/チップ幅.txt");
    check_modes.length_check = 1;
    EXPECT_EQ(tool_check_log_path(), "checks/有効刃長.txt");
    check_modes.arbor_check = 1;
    EXPECT_EQ(tool_check_log_path(), "checks/突出し長.txt");

    settings.output.naming_mode_length = 1;  // FIXED
    // The interface is still Japanese here: fixed naming keeps the English file name.
    EXPECT_EQ(tool_check_log_path(), "checks/length.txt");
    settings.output.naming_mode_length = 2;  // AUTO
    // Automatic naming leaves length_dir out and builds on the program path. The part from the
    // last dot is cut off, but only within the last component, so the dot in nc.v2 stays and
    // part.v2.nc loses just .nc.
    const std::pair<const char*, const char*> autos[] = {
        {"/work/nc/part.nc", "/work/nc/part_length.txt"},
        {"/work/nc/part", "/work/nc/part_length.txt"},
        {"/work/nc.v2/part", "/work/nc.v2/part_length.txt"},
        {"/work/nc/part.v2.nc", "/work/nc/part.v2_length.txt"},
    };
    for (const auto& [nc, log] : autos) {
        nc_source.nc_path = nc;
        EXPECT_EQ(tool_check_log_path(), log);
    }
}

TEST_F(ToolCheckLogTest, AutoNameGoesBesideTheProgramAndAppendModeKeepsOldRuns) {
    check_modes.length_check = 1;
    settings.output.naming_mode_length = 2;
    settings.output.create_mode_length = 1;  // APPEND
    write_text(path("part_length.txt"), "earlier\n");
    ASSERT_EQ(open_tool_check_log(), 1);
    EXPECT_EQ(tool_check_log.path, path("part_length.txt"));
    tool_table.current_tool_number = 6;
    tool_check_log.tool_used = 1;
    write_tool_check_line(0, 0);
    close_tool_check_log();
    // Append mode adds a new path line after the old text, which is what separates one run from
    // the next in the file.
    EXPECT_EQ(read_text(path("part_length.txt")),
              "earlier\n" + nc_source.nc_path + "\nT06:Flat End mill:Height=   1.000\n");

    settings.output.create_mode_length = 0;  // a new file
    ASSERT_EQ(open_tool_check_log(), 1);
    close_tool_check_log();
    EXPECT_EQ(read_text(path("part_length.txt")), nc_source.nc_path + "\n");
}

TEST_F(ToolCheckLogTest, OpeningResetsTheRequiredValues) {
    check_modes.tip_check = 1;
    // Leftovers of an earlier run; if they survived the opening, the first tool of the new run
    // would be given their lengths.
    required_values.tip_width = 2.0;
    required_values.total_length_slope = 0.5;
    tool_check_log.tool_used = 1;
    ASSERT_EQ(open_tool_check_log(), 1);
    EXPECT_EQ(required_values.tip_width, 0.0);
    EXPECT_EQ(required_values.total_length_slope, 0.0);
    EXPECT_EQ(tool_check_log.tool_used, 0);
    EXPECT_EQ(tool_check_log.path, "chip-w.txt");
}

TEST_F(ToolCheckLogTest, ViewerAtTheEnd) {
    check_modes.length_check = 1;
    ASSERT_EQ(open_tool_check_log(), 1);
    close_tool_check_log();
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open height.txt"), 1);

    // Forgets the viewer call recorded above, so the final check sees just the two closings that
    // follow. An active run log and the quiet flag must each hold the viewer back alone, hence the
    // reset of the first before the second is set.
    platform::reset_shell();
    run_state.run_log_active = 1;
    ASSERT_EQ(open_tool_check_log(), 1);
    close_tool_check_log();
    run_state.run_log_active = 0;
    batch_request.quiet_tool_log = 1;
    ASSERT_EQ(open_tool_check_log(), 1);
    close_tool_check_log();
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);
    close_tool_check_log();  // nothing open: nothing happens
}

TEST_F(ToolCheckLogTest, UnwritableFolderIsReportedAndSkipped) {
    settings.folders.length_dir = "missing/deeper";
    check_modes.length_check = 1;
    EXPECT_EQ(open_tool_check_log(), 0);
    // The failed opening is reported once, by a message box, and the run can go on without a log.
    ASSERT_EQ(platform::headless_state.calls.size(), 1u);
    EXPECT_NE(platform::headless_state.calls[0].find("| Write protect |"), std::string::npos);
    tool_table.current_tool_number = 6;
    tool_check_log.tool_used = 1;
    write_tool_check_line(0, 0);  // no stream: skipped
    // The flag is cleared even without a stream, so the next tool does not inherit it.
    EXPECT_EQ(tool_check_log.tool_used, 0);
}

}  // namespace
