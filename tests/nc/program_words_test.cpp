// Tool, M, offset, feed, spindle, program-number and parameter words in every dialect,
// G10 data setting, sub-program calls and returns, and the range checks of the numbers
// that index tables.
#include "nc/program_words.h"

#include <fstream>
#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/machine_definition.h"
#include "definitions/offset_memory.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/subprogram_index.h"
#include "definitions/tool_table.h"
#include "nc/canned_cycle.h"
#include "nc/coordinate_transform.h"
#include "nc/modal_state.h"
#include "nc/run_state.h"
#include "nc/subprogram_scan.h"
#include "nc/subprogram_stack.h"
#include "platform/switches.h"
#include "tests/nc/nc_test_fixture.h"
#include "workpiece/current_tool.h"

namespace {

// Runs short NC programs or single blocks under a chosen controller definition and reads the
// result back from the interpreter's shared global state. Single blocks go through run_block and
// build on the modal state the earlier blocks of the test left, so the order of the blocks
// matters. Whole programs go through run_moves, which returns the moves, and the tests compare
// their end points. For a memory run the program must be indexed before it is run, since calls by
// number are then looked up in the sub-program index.
class ProgramWordsTest : public NcTest {
  protected:
    // The magazine limit of 20 set here is the bound the tool tests lean on: T20 is accepted, T25
    // refused.
    void SetUp() override {
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\n");
        define_settings.max_magazine = 20;
        ASSERT_EQ(alloc_tool_tables(), 1);
    }
    NcModalState& m = nc_modal_state;

    // Indexes program for the memory run (the controller names it) and runs it.
    std::vector<MoveRecord> memory_run_moves(const std::string& program) {
        // The index is built from the program while it is open as the main file, and the file is
        // closed again before run_moves gets the same text. Clearing image_time before the build
        // keeps a time from an earlier program of the same test from standing. The controller must
        // already have RUN TYPE = MEMORY, or the calls do not use the index.
        allocate_subprogram_index();
        open_program(program);
        subprogram_index.image_time = 0;
        build_subprogram_index();
        close_nc_main_file();
        return run_moves(program);
    }
    // "x,y" of every move's end.
    static std::vector<std::string> xy_ends(const std::vector<MoveRecord>& moves) {
        std::vector<std::string> out;
        for (const MoveRecord& r : moves)
            out.push_back(format_number(r.end[0]) + "," + format_number(r.end[1]));
        return out;
    }
};

using Ends = std::vector<std::string>;

// The run log of a real machining run in the test folder: each warning an entry of its
// own, "(line) - message" after the program's path.
class ProgramWarningsTest : public ProgramWordsTest {
  protected:
    // Tool 3 is the one slot defined and named here, so T3 passes without a warning while T7,
    // inside the magazine but undefined, is reported. The log goes to the test's own folder, where
    // warnings() reads it.
    void SetUp() override {
        ProgramWordsTest::SetUp();
        settings.folders.log_dir = folder;
        run_state.run_mode = RUN_MODE_REAL;
        english_ui = 1;
        tool_table.tool_shapes[3].defined = 1;
        tool_table.tool_shapes[3].name = "Drill";
    }
    // english_ui is a global that would carry over into later tests, so it is put back before the
    // base class tears down.
    void TearDown() override {
        english_ui = 0;
        ProgramWordsTest::TearDown();
    }
    // Cuts each log line just after the program's path, so that whatever precedes it drops out and
    // "(2) - T25 ..." remains. A line without the path is kept whole, so an unexpected entry fails
    // the comparison instead of vanishing.
    std::vector<std::string> warnings() const {
        std::ifstream in(folder + "/" + RUN_LOG_FILE_NAME);
        std::vector<std::string> out;
        const std::string subject = folder + "/main.nc";
        for (std::string line; std::getline(in, line);) {
            std::size_t at = line.find(subject);
            out.push_back(at == std::string::npos ? line : line.substr(at + subject.size()));
        }
        return out;
    }
};

// Words the run passes over are reported with their line; the moves stay as they were.
TEST_F(ProgramWarningsTest, SkippedCallsAndToolWordsAreReported) {
    // T3 names a defined tool and logs nothing; the five lines after it each log one entry. Only
    // the closing G00 moves, which shows that a skipped call neither ends the run nor adds a move.
    std::vector<MoveRecord> moves =
        run_moves("T3 M6\nT25\nT7\nM98<NOSUCH>\nM198 P55\nM98 P2000\nG00 X1.\n");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_DOUBLE_EQ(moves[0].end[0], 1.0);
    // T7 is reported as an empty slot, yet its number is still stored as the tool to change; T25
    // before it was refused outright.
    EXPECT_EQ(m.tool_to_change, 7);
    EXPECT_EQ(warnings(), (Ends{"(2) - T25 is beyond MAX MAGAZINE 20; the tool stays.",
                                "(3) - T7 names an empty magazine slot; the tool stays.",
                                "(4) - Sub-program file \"NOSUCH\" not found; the call is skipped.",
                                "(5) - Sub-program file \"O55\" not found; the call is skipped.",
                                "(6) - M98 P2000 is skipped: the controller has no memory run."}));
}

// With four offset digits T250000 splits into tool 25 and H0000, and T12345 into tool 1 and H2345.
// The first fails on the magazine, the second on the offset table. A warning raised inside a
// sub-program carries the line of the call in the main program, here 1, and adds the sub-program's
// own line, 8, in brackets. T="DRILL" logs nothing because it finds the tool named "Drill"
// whatever the case of the letters.
TEST_F(ProgramWarningsTest, MissingMemoryEntryAndDroppedToolWordsAreReported) {
    use_controller("DECIMAL POINT = NORMAL\nRUN TYPE = MEMORY\nPRODUCT = SIEMENS\n");
    run_state.run_mode = RUN_MODE_REAL;
    machine_definition.atc_type = ATC_TYPE_DIRECT;
    machine_definition.t_format = T_FORMAT_DIRECT_TNM;
    machine_definition.t_format_m = 4;
    memory_run_moves(
        "M98 P2000\nM98 P4000\nT12345\nT=\"NONE\"\nT=\"DRILL\"\nM30\nO2000\nT250000\nM99\n");
    EXPECT_EQ(warnings(),
              (Ends{"(1) - T25 is beyond MAX MAGAZINE 20; the tool stays. (O2000 line 8)",
                    "(2) - Sub-program O4000 not found in the program; the call is skipped.",
                    "(3) - T12345 is skipped: its length offset number H2345 is beyond the "
                    "offset table.",
                    "(4) - T=\"NONE\": no tool has that name; the tool stays."}));
}

TEST_F(ProgramWordsTest, PlainToolWordsBeyondTheMagazineAreIgnored) {
    run_block("T7");
    EXPECT_EQ(m.tool_to_change, 7);
    EXPECT_EQ(m.t_word, 7);
    // A refused number leaves the pending tool at 7 but clears t_word, so the two fields differ
    // after it. T0 below is not refused: it sets the pending tool to 0.
    run_block("T25");
    EXPECT_EQ(m.tool_to_change, 7);
    EXPECT_EQ(m.t_word, 0);
    run_block("T20");
    EXPECT_EQ(m.tool_to_change, 20);
    run_block("T0");
    EXPECT_EQ(m.tool_to_change, 0);
}

TEST_F(ProgramWordsTest, DirectToolFormatCarriesTheLengthOffset) {
    machine_definition.atc_type = ATC_TYPE_DIRECT;
    machine_definition.t_format = T_FORMAT_DIRECT_TNM;
    machine_definition.t_format_n = 6;
    machine_definition.t_format_m = 2;
    offset_memory.h_offsets[3] = 40.0f;
    offset_memory.h_offsets_2[3] = 0.5f;
    // The last two digits are the offset number: 1203 gives tool 12 and H 3. The length offset is
    // the sum of both tables' entries, 40 + 0.5 = 40.5, and compensation is switched on without a
    // G43.
    run_block("T1203");
    EXPECT_EQ(m.tool_to_change, 12);
    EXPECT_EQ(m.h_number, 3);
    EXPECT_EQ(m.t_word, 12);
    EXPECT_EQ(m.length_comp, 1);
    EXPECT_DOUBLE_EQ(m.length_offset, 40.5);
    // Offset digits 00 keep the tool and cancel the length compensation.
    run_block("T1200");
    EXPECT_EQ(m.tool_to_change, 12);
    EXPECT_EQ(m.length_comp, 0);
    EXPECT_DOUBLE_EQ(m.length_offset, 0.0);
    // Beyond the magazine, or offset digits beyond the table: ignored.
    run_block("T2503");
    EXPECT_EQ(m.tool_to_change, 12);
    machine_definition.t_format_m = 4;
    run_block("T12345");  // tool 1, H 2345
    EXPECT_EQ(m.tool_to_change, 12);
    // Twelve offset digits are more than the word has, and a divisor of 10^12 would not fit a
    // 32-bit integer. The word must change neither the tool, still 12, nor the H number, still 0
    // from T1200.
    machine_definition.t_format_m = 12;
    run_block("T1203");
    EXPECT_EQ(m.tool_to_change, 12);
    EXPECT_EQ(m.h_number, 0);
    machine_definition.t_format_m = 0;  // no offset digits: the whole number is the tool
    run_block("T5");
    EXPECT_EQ(m.tool_to_change, 5);
}

TEST_F(ProgramWordsTest, SiemensAndHeidenhainToolForms) {
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = SIEMENS\n");
    tool_table.tool_shapes[3].defined = 1;
    tool_table.tool_shapes[3].name = "Ball10";
    run_block("T=\"BALL10\" X5");
    EXPECT_EQ(m.tool_to_change, 3);
    EXPECT_DOUBLE_EQ(current_move.end[0], 5.0);  // the scan goes on after the name
    // A name no tool has sets the pending tool to 0, whereas a number beyond the magazine, T=99
    // below, leaves the earlier 7 in place.
    run_block("T = \"UNKNOWN\"");
    EXPECT_EQ(m.tool_to_change, 0);
    run_block("T= 7");
    EXPECT_EQ(m.tool_to_change, 7);
    run_block("T=99");
    EXPECT_EQ(m.tool_to_change, 7);
    run_block("T9");
    EXPECT_EQ(m.tool_to_change, 9);
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = HEIDENHAIN\n");
    // The S inside a TOOL CALL must not reach spindle_speed, which stays 0.
    run_block("TOOL CALL 5 Z S3000");
    EXPECT_EQ(m.tool_to_change, 5);
    EXPECT_DOUBLE_EQ(m.spindle_speed, 0.0);
}

TEST_F(ProgramWordsTest, SpindleAndCycleReturnMCodes) {
    run_block("M3");
    EXPECT_EQ(current_move.spindle, 1);
    run_block("M4 S1200");
    EXPECT_EQ(current_move.spindle, -1);
    EXPECT_DOUBLE_EQ(m.spindle_speed, 1200.0);
    run_block("M5");
    EXPECT_EQ(current_move.spindle, 0);
    // The S in an M29 block is stored as the tapping speed; the spindle speed of 1200 from the M4
    // block has to survive it. The G84 that follows then puts its F into tap_feed.
    run_block("M29 S500");
    EXPECT_EQ(m.rigid_tap, 1);
    EXPECT_DOUBLE_EQ(m.tap_speed, 500.0);
    EXPECT_DOUBLE_EQ(m.spindle_speed, 1200.0);
    run_block("G84 X0 R2. Z-5. F1.25");
    EXPECT_DOUBLE_EQ(m.tap_feed, 1.25);
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = OSP\n");
    struct Case {
        const char* block;
        int mode;
    } cases[] = {{"M52", CYCLE_RETURN_INITIAL},
                 {"M53", CYCLE_RETURN_OSP_LEVEL},
                 {"M54", CYCLE_RETURN_R_LEVEL}};
    for (const Case& c : cases) {
        run_block(c.block);
        EXPECT_EQ(canned_cycle_buffer.return_mode, c.mode) << c.block;
    }
}

// The called files move only in X and the main program only in Y, so each pair of ends tells which
// of them made the move. P12 finds the file O0012, its number padded to four digits. X77. after
// the call produces no move, and the calls to 1SUB and P99, which have no file, are passed over:
// five moves remain.
TEST_F(ProgramWordsTest, SubprogramCallsByNameAndNumberAndTheirReturns) {
    write_text_file(folder, "SUB1", "G01 X5. F100\nM99\n");
    write_text_file(folder, "O0012", "G01 X12. F100\nM99\n");
    write_text_file(folder, "O100", "G01 X100. F100\nM99\n");
    std::vector<MoveRecord> moves =
        run_moves("M98<SUB1> X77.\nG00 Y1.\nM198 P12\nM98 <SUB1>\nM98<1SUB>\nM198 P99\nG00 Y2.\n");
    std::vector<double> xs, ys;
    for (const MoveRecord& r : moves) {
        xs.push_back(r.end[0]);
        ys.push_back(r.end[1]);
    }
    EXPECT_EQ(xs, (std::vector<double>{5, 5, 12, 5, 5}));
    EXPECT_EQ(ys, (std::vector<double>{0, 1, 1, 1, 2}));
    // Depth 0 shows that each call that was made returned, and that the skipped calls left no
    // level behind.
    EXPECT_EQ(subprogram_stack.depth, 0);
    // OSP CALL without the memory run opens the file named after CALL.
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = OSP\n");
    moves = run_moves("CALL O100 \nG00 Y3.\n");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_DOUBLE_EQ(moves[0].end[0], 100.0);
}

TEST_F(ProgramWordsTest, MemoryRunCallsEndCodesAndOspReturns) {
    use_controller("DECIMAL POINT = NORMAL\nRUN TYPE = MEMORY\n");
    allocate_subprogram_index();
    // Y9. stands after M30 and before O2000, so it may not run. The two moves expected are X7.
    // from the sub-program and Y1. from the main program.
    std::string program = "M98 P2000\nG00 Y1.\nM30\nG00 Y9.\nO2000\nG01 X7. F100\nM99\n";
    open_program(program);
    subprogram_index.image_time = 0;
    build_subprogram_index();
    close_nc_main_file();
    std::vector<MoveRecord> moves = run_moves(program);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_DOUBLE_EQ(moves[0].end[0], 7.0);
    EXPECT_DOUBLE_EQ(moves[1].end[1], 1.0);
    EXPECT_EQ(m.end_state, END_STATE_ENDED);
    // OSP: CALL O n runs the entry, RTS returns.
    use_controller("DECIMAL POINT = NORMAL\nRUN TYPE = MEMORY\nPRODUCT = OSP\n");
    // The second program has its own entries, so the index is allocated and built again before the
    // run; O2000 of the first program must not be found in it.
    allocate_subprogram_index();
    program = "CALL O300\nG00 Y1.\nM02\nO300\nG01 X3. F100\nRTS\n";
    open_program(program);
    subprogram_index.image_time = 0;
    build_subprogram_index();
    close_nc_main_file();
    moves = run_moves(program);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_DOUBLE_EQ(moves[0].end[0], 3.0);
    EXPECT_EQ(subprogram_stack.depth, 0);
}

// Each run of an incremental sub-program moves X on by its step, so the ends show how
// often it ran: L (M98, M198) and the OSP Q are repeat counts.
TEST_F(ProgramWordsTest, SubprogramCallsRunTheirRepeatCount) {
    // G90 closes the step, so that the caller's coordinates after the call are absolute again. The
    // step itself is incremental, which makes two runs end at 10 where an absolute X5. would end
    // at 5 each time.
    const std::string step = "G91 G01 X5. F100\nG90\n";
    write_text_file(folder, "O0012", step + "M99\n");
    write_text_file(folder, "LOOP", step + "M99\n");
    // L3 gives X 5, 10, 15 and L2 gives 20, 25. L0 still runs the sub-program once, from 25 to 30.
    EXPECT_EQ(xy_ends(run_moves("M198 P12 L3\nG00 Y1.\nM98<LOOP> L2\nM198 P12 L0\nY2.\n")),
              (Ends{"5,0", "10,0", "15,0", "15,1", "20,1", "25,1", "30,1", "30,2"}));
    // A file that ends without M99 starts again at its end.
    write_text_file(folder, "NOEND", step);
    // Reaching the end of the file counts as the end of one pass: after the second pass control
    // returns to the caller, which then moves to Y1.
    EXPECT_EQ(xy_ends(run_moves("M98<NOEND> L2\nG00 Y1.\n")), (Ends{"5,0", "10,0", "10,1"}));
    use_controller("DECIMAL POINT = NORMAL\nRUN TYPE = MEMORY\n");
    EXPECT_EQ(xy_ends(memory_run_moves("M98 P2000 L2\nG00 Y1.\nM30\nO2000\n" + step + "M99\n")),
              (Ends{"5,0", "10,0", "10,1"}));
    // OSP CALL: the file name ends at a blank or a comment; Q repeats, with or without the
    // memory run.
    write_text_file(folder, "O100", step + "RTS\n");
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = OSP\n");
    // Q2 gives X 5 and 10; the second call has no Q and runs once, to 15. The comment behind the
    // name must not become part of the file name.
    EXPECT_EQ(xy_ends(run_moves("CALL O100 Q2\nG00 Y3.\nCALL O100 (FACE)\n")),
              (Ends{"5,0", "10,0", "10,3", "15,3"}));
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = OSP\nRUN TYPE = MEMORY\n");
    EXPECT_EQ(xy_ends(memory_run_moves("CALL O300 Q3\nG00 Y1.\nM02\nO300\n" + step + "RTS\n")),
              (Ends{"5,0", "10,0", "15,0", "15,1"}));
}

// The index closes an entry at an M99 anywhere in its line, and the main program at an
// M30 or M02 anywhere in its line, as the interpreter reads them.
TEST_F(ProgramWordsTest, MemoryRunFindsEntriesClosedByEndCodesAfterOtherWords) {
    use_controller("DECIMAL POINT = NORMAL\nRUN TYPE = MEMORY\n");
    std::vector<MoveRecord> moves = memory_run_moves(
        "M98 P2000\nM98 P3000\nG90 G00 Y9. M30\nO2000\nG01 X7. F100\nG90 M99\n"
        "O3000\nG00 Y3.\nM99\n");
    // 7,0 comes from O2000 and 7,3 from O3000, so the M99 behind G90 closed the first entry and
    // the next one was still found. The move in the M30 block is made before the program ends,
    // giving 7,9.
    EXPECT_EQ(xy_ends(moves), (Ends{"7,0", "7,3", "7,9"}));
    EXPECT_EQ(m.end_state, END_STATE_ENDED);
}

TEST_F(ProgramWordsTest, RadiusAndLengthOffsetNumbers) {
    offset_memory.d_offsets[1] = 5.0f;
    offset_memory.d_offsets_2[1] = 0.25f;
    offset_memory.h_offsets[2] = 100.0f;
    run_block("G41 D1");
    // The radius is the sum of both D tables, 5 + 0.25.
    EXPECT_DOUBLE_EQ(m.comp_radius, 5.25);
    // A D number outside the table, too large or negative, is not simply ignored: it sets the
    // number to 0 and the radius with it, so the earlier 5.25 does not stay in force.
    run_block("D1001");
    EXPECT_EQ(m.d_number, 0);
    EXPECT_DOUBLE_EQ(m.comp_radius, 0.0);
    run_block("D-3");
    EXPECT_EQ(m.d_number, 0);
    run_block("G43 H2");
    EXPECT_DOUBLE_EQ(m.length_offset, 100.0);
    run_block("H0");
    EXPECT_EQ(m.length_comp, 0);
    EXPECT_DOUBLE_EQ(m.length_offset, 0.0);
    run_block("H2");  // an H alone takes effect with a compensation code only
    EXPECT_DOUBLE_EQ(m.length_offset, 0.0);
    // G44 applies the same entry with its sign turned, so 100 becomes -100. H1000, outside the
    // table, then cancels the compensation as H0 does.
    run_block("G44 H2");
    EXPECT_DOUBLE_EQ(m.length_offset, -100.0);
    run_block("H1000");
    EXPECT_EQ(m.h_number, 0);
    EXPECT_EQ(m.length_comp, 0);
}

TEST_F(ProgramWordsTest, AutomaticOffsetValuesFromTheCurrentTool) {
    use_controller("DECIMAL POINT = NORMAL\nD-CODE VALUE = AUTO\nH-CODE VALUE = AUTO\n");
    current_tool.shape.diameter = 10.0f;
    current_tool.shape.length = 25.0f;
    // With AUTO the D word fills the table entry itself from the current tool: diameter 10 gives
    // 5. The table holds the positive radius; the minus sign in comp_radius comes from G42.
    run_block("G42 D4");
    EXPECT_FLOAT_EQ(offset_memory.d_offsets[4], 5.0f);
    EXPECT_DOUBLE_EQ(m.comp_radius, -5.0);
    run_block("G43 H4");
    EXPECT_DOUBLE_EQ(m.length_offset, 25.0);  // no length record: the cutting length
    // Once the tool has a length record of this kind, its first value, 80, takes precedence over
    // the shape's cutting length of 25.
    current_tool.length.kind = LENGTH_KIND_LENGTH;
    current_tool.length.values[0] = 80.0f;
    run_block("G43 H5");
    EXPECT_DOUBLE_EQ(m.length_offset, 80.0);
}

TEST_F(ProgramWordsTest, OspWorkOffsetWordsOfG15AndG16) {
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = OSP\n");
    offset_memory.work_offsets[0][0] = 1.0;
    offset_memory.work_offsets[3][0] = 50.0;
    // The reset comes after the table is filled; the assertion below confirms that entry 0, worth
    // 1.0, is in force before G15 changes the offset.
    reset_interpreter();
    run_block("G00 X10.");
    ASSERT_DOUBLE_EQ(machine_position.work_offset[0], 1.0);
    run_block("G15 H3");
    EXPECT_EQ(work_coordinates.work_index, 3);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 50.0);
    EXPECT_DOUBLE_EQ(current_move.end[0], -39.0);  // machine X 11 seen from offset 3
    // 201 lies beyond the last work offset, so the index and the offset in force both stay those
    // of H3.
    run_block("G15 H201");
    EXPECT_EQ(work_coordinates.work_index, 3);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 50.0);
}

// F numbers can be feeds or indexes into f_values. INDIRECT always uses the index and drops the
// fraction, so F5.9 reads entry 5. AUTO1 takes a single digit without a decimal point as an index:
// F5 gives 55, but F50 and "F5." are feeds. AUTO2 extends this to two digits, so F50 gives 550 and
// F500 is a feed.
TEST_F(ProgramWordsTest, FeedModes) {
    offset_memory.f_values[5] = 55.0f;
    offset_memory.f_values[50] = 550.0f;
    struct Case {
        const char* mode;
        const char* block;
        double feed;
    } cases[] = {
        {"DIRECT", "F5", 5},       {"INDIRECT", "F5", 55},  {"INDIRECT", "F5.9", 55},
        {"AUTO1", "F5 X1.", 55},   {"AUTO1", "F50", 50},    {"AUTO1", "F5.", 5},
        {"AUTO2", "F50", 550},     {"AUTO2", "F500", 500},  {"AUTO2", "F 5 ", 55},
        {"INDIRECT", "F1000", 10}, {"INDIRECT", "F-1", 10},
    };
    for (const Case& c : cases) {
        use_controller(std::string("DECIMAL POINT = NORMAL\nFEEDRATE = ") + c.mode + "\n");
        // The starting feed of 10 shows up ignored words: F1000 and F-1 are outside the table and
        // must leave it as it is.
        nc_modal_state.modal_feed = 10.0;
        run_block(std::string("G01 ") + c.block);
        EXPECT_DOUBLE_EQ(nc_modal_state.modal_feed, c.feed) << c.mode << " " << c.block;
        EXPECT_DOUBLE_EQ(current_move.feed, c.feed) << c.mode << " " << c.block;
    }
}

// Under A and FANUC-B one G10 writes the H and D entries together; B's L11 goes to the second pair
// of tables. FANUC-C keeps four separate targets: L10 for H, L11 or L1 for the second H, L12 for D
// and L13 for the second D. Checking all four tables in each case also catches a write to the
// wrong one.
TEST_F(ProgramWordsTest, ToolOffsetSettingByMemoryType) {
    struct Case {
        const char* memory;
        int l;
        float h, h2, d, d2;
    } cases[] = {
        {"A", 10, 0.5f, 0, 0.5f, 0},       {"A", 12, 0.5f, 0, 0.5f, 0},
        {"FANUC-B", 10, 0.5f, 0, 0.5f, 0}, {"FANUC-B", 11, 0, 0.5f, 0, 0.5f},
        {"FANUC-C", 10, 0.5f, 0, 0, 0},    {"FANUC-C", 11, 0, 0.5f, 0, 0},
        {"FANUC-C", 1, 0, 0.5f, 0, 0},     {"FANUC-C", 12, 0, 0, 0.5f, 0},
        {"FANUC-C", 13, 0, 0, 0, 0.5f},
    };
    for (const Case& c : cases) {
        // The second character tells the two settings apart: "A" is a single letter, so memory[1]
        // is the terminating zero and TOOL OFFSET MEMORY is used; the longer FANUC names go to
        // G10MODE.
        std::string key = c.memory[1] ? "G10MODE" : "TOOL OFFSET MEMORY";
        use_controller("DECIMAL POINT = NORMAL\n" + key + " = " + c.memory + "\n");
        reset_offset_memory();
        run_block("G10 L" + std::to_string(c.l) + " P3 R0.5");
        std::string what = std::string(c.memory) + " L" + std::to_string(c.l);
        EXPECT_FLOAT_EQ(offset_memory.h_offsets[3], c.h) << what;
        EXPECT_FLOAT_EQ(offset_memory.h_offsets_2[3], c.h2) << what;
        EXPECT_FLOAT_EQ(offset_memory.d_offsets[3], c.d) << what;
        EXPECT_FLOAT_EQ(offset_memory.d_offsets_2[3], c.d2) << what;
    }
    // Incremental adds; a number outside the table changes nothing.
    run_block("G91 G10 L13 P3 R0.25");
    EXPECT_FLOAT_EQ(offset_memory.d_offsets_2[3], 0.75f);
    run_block("G90 G10 L13 P1000 R9.");
    run_block("G10 L13 P-1 R9.");
    EXPECT_FLOAT_EQ(offset_memory.d_offsets_2[3], 0.75f);
}

TEST_F(ProgramWordsTest, WorkOffsetSettingOfG54Point1Numbers) {
    run_block("G10 L20 P1 X5.");
    // L20 numbers start behind the first seven entries: index = P + 6. P1 goes to 7, P194 to the
    // last entry, 200, and P195 would need 201.
    EXPECT_DOUBLE_EQ(offset_memory.work_offsets[7][0], 5.0);
    run_block("G10 L20 P194 X6.");
    EXPECT_DOUBLE_EQ(offset_memory.work_offsets[200][0], 6.0);
    // Beyond the table: nothing written and no move either.
    run_block("G10 L20 P195 X7.");
    EXPECT_DOUBLE_EQ(current_move.end[0], 0.0);
    run_block("G10 L2 P201 X7.");
    EXPECT_DOUBLE_EQ(current_move.end[0], 0.0);
    // The refused blocks both carry X7., so a 7 in any entry would mean the number had been
    // wrapped or clamped into the table.
    for (const auto& entry : offset_memory.work_offsets) {
        EXPECT_NE(entry[0], 7.0);
    }
}

TEST_F(ProgramWordsTest, ParameterWordsByCase) {
    run_block("G51 X0 Y0 P1.5");
    EXPECT_EQ(coordinate_transform.common_factor_in_use, 1);
    EXPECT_DOUBLE_EQ(coordinate_transform.common_factor, 1.5);
    run_block("G50");
    run_block("P2.5");
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.dwell, 2.5);  // as written outside a cycle
    // ref_point counts from 0, so P3 is stored as 2.
    run_block("G30 P3");
    EXPECT_EQ(m.ref_point, 2);
    run_block("G30 P9");  // G30 itself picks point 2 again; P9 has no point
    EXPECT_EQ(m.ref_point, 1);
    // Inside a cycle P is in milliseconds, so P500 is stored as 0.5; the P2.5 above, outside a
    // cycle, was kept as written.
    run_block("G82 X0 R2. Z-5. P500 Q1. L3");
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.dwell, 0.5);
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.peck, 1.0);
    EXPECT_EQ(canned_cycle_buffer.repeat_count, 3);
    // A K in a later block, without a G code, replaces the count the cycle got from its L. K0 is a
    // valid count of 0 here, unless the controller says to ignore it, as it does below.
    run_block("K4");
    EXPECT_EQ(canned_cycle_buffer.repeat_count, 4);
    run_block("K99999");  // beyond any row: ignored
    EXPECT_EQ(canned_cycle_buffer.repeat_count, 4);
    run_block("K0");
    EXPECT_EQ(canned_cycle_buffer.repeat_count, 0);
    use_controller("DECIMAL POINT = NORMAL\nCYCLE(K0) = IGNORE\nCYCLE(L0) = IGNORE\n");
    run_block("G81 X0 R2. Z-5. K0");
    EXPECT_EQ(canned_cycle_buffer.repeat_count, 1);
    run_block("L0");
    EXPECT_EQ(canned_cycle_buffer.repeat_count, 1);
    run_block("G80 G02 X10. R5. L3");  // an arc's L is not a repeat count
    EXPECT_EQ(canned_cycle_buffer.repeat_count, 1);
}

TEST_F(ProgramWordsTest, DialectParameterWords) {
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = OSP\n");
    // On OSP the K of G83 and G73 is a depth and is written to the controller definition, each
    // cycle to its own field; it is not a repeat count as in the test above.
    run_block("G83 X0 R2. Z-5. K0.7");
    EXPECT_FLOAT_EQ(controller_definition.g83_peck_depth, 0.7f);
    run_block("G73 X0 R2. Z-5. K0.3");
    EXPECT_FLOAT_EQ(controller_definition.g73_peck_depth, 0.3f);
    run_block("G80");
    run_block("NCYL G81 X10. R2. Z-5.");
    EXPECT_EQ(m.osp_no_cycle, 1);
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = HEIDENHAIN\n");
    // The parameters are stored from index 0, so P02 is at index 1. P05 is the feed: it turns up
    // as 200 in the M99 block below.
    run_block("G83 P01 2. P02 -10. P03 -3. P05 200.");
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.heidenhain_parameters[1], -10.0);
    // The peck is stored without its sign, -4 as 4. K7 and L5 are not repeat counts in this
    // dialect, so the count stays 1.
    run_block("Q-4. K7 L5");
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.peck, 4.0);
    EXPECT_EQ(canned_cycle_buffer.repeat_count, 1);
    // M99 here calls the stored cycle at the block's position instead of returning from a
    // sub-program, and m_code is left at 0. The initial level is the Z before the block, 0, and
    // not its target, Z10.
    run_block("G00 X5. Z10. M99");
    EXPECT_EQ(canned_cycle_buffer.cycle_code, 83);
    EXPECT_DOUBLE_EQ(canned_cycle_buffer.initial_level, 0.0);  // the block's start
    EXPECT_DOUBLE_EQ(current_move.feed, 200.0);
    EXPECT_EQ(m.m_code, 0);
    EXPECT_EQ(m.axis_word_given, 1);
}

TEST_F(ProgramWordsTest, OspNoCycleOnlyPositions) {
    use_controller("DECIMAL POINT = NORMAL\nPRODUCT = OSP\n");
    std::vector<MoveRecord> moves = run_moves("G00 Z50.\nNCYL G81 X10. R2. Z-5.\nX20.\nG80\n");
    // The two single moves are G00 Z50. and the NCYL block, which only goes to X10. and stays at
    // Z50. The plain X20. block then runs the full cycle as four moves, the third of which,
    // moves[4], reaches Z-5.
    ASSERT_EQ(moves.size(), 2u + 4u);
    EXPECT_DOUBLE_EQ(moves[1].end[0], 10.0);
    EXPECT_DOUBLE_EQ(moves[1].end[2], 50.0);
    EXPECT_DOUBLE_EQ(moves[4].end[2], -5.0);  // the next hole drills
    EXPECT_EQ(m.osp_no_cycle, 0);
}

}  // namespace
