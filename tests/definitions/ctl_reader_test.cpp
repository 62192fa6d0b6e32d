/*
 * Checks how reading a controller definition turns its text lines into the settings the simulator
 * runs with. A test writes a small text to a file, names that file in definition_files and calls
 * read_ctl_file, then compares the globals it filled: the controller definition, offset memory,
 * run-stop options, grid axis map and start work offset. These globals outlive a reading, and some
 * values are kept on purpose from one reading to the next while others go back to their defaults.
 * The set-up therefore has to reset them before a test reads its first file.
 */
#include "definitions/ctl_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "definition_test_folder.h"
#include "definitions/controller_definition.h"
#include "definitions/definition_files.h"
#include "definitions/offset_memory.h"
#include "definitions/subprogram_index.h"
#include "platform/switches.h"
#include "workpiece/height_grid.h"

namespace {

class CtlReaderTest : public DefinitionTestFolder {
  protected:
    // The reader itself keeps the name, the tolerances and the F values between readings, so
    // without these resets a test could pass or fail on values from the test before it. Messages
    // and texts are fixed to English as well.
    void SetUp() override {
        DefinitionTestFolder::SetUp();
        reset_controller_definition();
        reset_offset_memory();
        reset_definition_files();
        free_subprogram_index();
        grid_axis_map = GridAxisMap{};
        english_ui = 1;
    }
    // A file with RUN TYPE = MEMORY allocates the subprogram index, so it is released here even
    // when a test ends early on a failed ASSERT.
    void TearDown() override {
        free_subprogram_index();
        DefinitionTestFolder::TearDown();
    }
    // Rewrites the same test.ctl on each call, so a second call in one test is a second reading on
    // top of the state the first one left. The tests for kept and reset values depend on this.
    void read_ctl(const std::string& text) {
        definition_files.controller.name = write_file("test.ctl", text);
        read_ctl_file();
    }
    // The extra line goes in front of the fixture text, so a PRODUCT line is already known when
    // the rest is read. An empty string reads the fixture as it is.
    void read_fixture_with(const std::string& first_line) {
        std::string fixture = read_text(std::string(KIRNEX_FIXTURES) + "/ctl_check.ctl");
        read_ctl(first_line + fixture);
    }
    // References to the live globals, not copies: they show the result of the latest reading, and
    // a test that needs an earlier value has to copy it first.
    const ControllerDefinition& c = controller_definition;
    const OffsetMemory& m = offset_memory;
};

TEST_F(CtlReaderTest, CheckFileInTheDefaultDialect) {
    // The two files must exist before the reading; otherwise the later checks that they are gone
    // would hold even if the reader deleted nothing.
    write_file("SIGNAL1", "");
    write_file("waitfile", "");
    read_fixture_with("");

    EXPECT_EQ(definition_files.controller.watch_state, WATCH_READ);
    FileTime time;
    // The time kept by the reader is compared with one taken afresh from the file, so reading must
    // store the write time and leave the file untouched.
    ASSERT_EQ(read_file_write_time(definition_files.controller.name, time), 1);
    EXPECT_TRUE(definition_files.controller.time == time);

    EXPECT_EQ(c.controller_name, "TEST CONTROLLER");
    EXPECT_EQ(c.length_unit, 10000);
    EXPECT_DOUBLE_EQ(c.rounding_tolerance, 0.00005);

    ASSERT_EQ(run_stop_options.wait_count, 2);
    EXPECT_EQ(run_stop_options.wait_m_codes[0], 100);
    EXPECT_EQ(run_stop_options.wait_file_names[0], "SIGNAL1");
    EXPECT_EQ(run_stop_options.wait_m_codes[1], 101);
    EXPECT_EQ(run_stop_options.wait_file_names[1], "waitfile");
    EXPECT_FALSE(exists(path("SIGNAL1"))) << "wait files present before are deleted";
    EXPECT_FALSE(exists(path("waitfile")));

    // The loop covers all switches, so it also catches a reader that turns on one the file does
    // not list.
    for (int i = 0; i < BLOCK_SKIP_SWITCHES; ++i) {
        EXPECT_EQ(c.block_skip_switches[i], (i == 1 || i == 3) ? 1 : 0) << "switch " << i;
    }
    EXPECT_EQ(c.block_skip_on, 1);

    EXPECT_FLOAT_EQ(m.d_offsets[1], 5.0f);
    EXPECT_FLOAT_EQ(m.d_offsets_2[1], 0.1f);

    // X and Y have changed places here. The arc centre letters follow the axis letters, the plane
    // codes of the two planes containing Z trade numbers, and all three get a minus sign because
    // the swap reverses their sense of rotation. The grid axis map stays 0, 1, 2.
    EXPECT_EQ(std::string(c.axis_letters, 3), "YXZ");
    EXPECT_EQ(std::string(c.arc_centre_letters, 3), "JIK");
    EXPECT_EQ(c.plane_codes[0], -17);
    EXPECT_EQ(c.plane_codes[1], -19);
    EXPECT_EQ(c.plane_codes[2], -18);
    EXPECT_EQ(grid_axis_map.axis[0], 0);
    EXPECT_EQ(grid_axis_map.axis[1], 1);
    EXPECT_EQ(grid_axis_map.axis[2], 2);

    ASSERT_EQ(c.stop_strings.size(), 2u);
    EXPECT_EQ(c.stop_strings[0], "M06");
    EXPECT_EQ(c.stop_strings[1], "T01");

    EXPECT_EQ(start_work_offset.work_index, 1);
    // 11, 22, 33 is a sum: EXOFS of 1, 2, 3, which the OSP test below sees alone, plus 10, 20, 30
    // from the first work offset.
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[0], 11.0);
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[1], 22.0);
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[2], 33.0);
    EXPECT_EQ(c.initial_plane, 17);
}

// The file is the same as above apart from the product line, so the changed start offset and work
// index 0 come from the dialect.
TEST_F(CtlReaderTest, CheckFileInTheOspDialectUsesExofsAlone) {
    read_fixture_with("PRODUCT = OSP\n");
    EXPECT_EQ(c.dialect, DIALECT_OSP);
    EXPECT_EQ(c.dialect_osp, 1);
    EXPECT_EQ(start_work_offset.work_index, 0);
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[0], 1.0);
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[1], 2.0);
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[2], 3.0);
}

// The default dialect would add the two lines to 11, 22, 33; here the start offset is the first
// work offset by itself.
TEST_F(CtlReaderTest, HeidenhainUsesTheFirstWorkOffsetWithoutExofs) {
    read_ctl("PRODUCT = HEIDENHAIN\nMEMORY EXOFS= (1,2,3)\nMEMORY WK1= (10,20,30)\n");
    EXPECT_EQ(c.dialect, DIALECT_HEIDENHAIN);
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[0], 10.0);
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[2], 30.0);
}

TEST_F(CtlReaderTest, ValueWordsOfIntegerFields) {
    struct Case {
        const char* line;
        // A pointer to a member lets one loop check a different integer field for each line of
        // text.
        int ControllerDefinition::*field;
        int expected;
    } cases[] = {
        {"DECIMAL POINT = NORMAL\n", &ControllerDefinition::decimal_point_mode, 3},
        {"DECIMAL POINT = NO\n", &ControllerDefinition::decimal_point_mode, 0},
        {"decimal point=yes\n", &ControllerDefinition::decimal_point_mode, 1},
        {"DECIMAL POINT = MAYBE\n", &ControllerDefinition::decimal_point_mode, 2},
        {"PRE READ = 5\n", &ControllerDefinition::pre_read, 5},
        {"PRE READ = NEW\n", &ControllerDefinition::pre_read, 10},
        {"ONLY G40 = RESET\n", &ControllerDefinition::only_g40_mode, 2},
        {"INITIAL PLANE = ZX\n", &ControllerDefinition::initial_plane, 18},
        {"INITIAL PLANE = G19\n", &ControllerDefinition::initial_plane, 19},
        {"RETURN LEVEL = G99\n", &ControllerDefinition::return_level, 0},
        {"RETURN LEVEL = R\n", &ControllerDefinition::return_level, 0},
        {"CHECK F0 = YES\n", &ControllerDefinition::check_f0, 1},
        {"CHECK F0 = NO\n", &ControllerDefinition::check_f0, 0},
        {"CODE CHECK = YES\n", &ControllerDefinition::code_check, 1},
        {"CHECK REVERSE ARC = YES\n", &ControllerDefinition::check_reverse_arc, 1},
        {"CHECK OVER OFFSET = YES\n", &ControllerDefinition::check_over_offset, 1},
        {"FEEDRATE = INDIRECT\n", &ControllerDefinition::feed_mode, 1},
        {"FEEDRATE = AUTO2\n", &ControllerDefinition::feed_mode, 3},
        {"TOOL OFFSET MEMORY = A\n", &ControllerDefinition::offset_memory_type, 1},
        {"TOOL OFFSET MEMORY = b\n", &ControllerDefinition::offset_memory_type, 3},
        {"G10MODE = FANUC-B\n", &ControllerDefinition::offset_memory_type, 2},
        {"G92MODE = MOVE\n", &ControllerDefinition::g92_mode, 1},
        {"G49MODE = KEEP\n", &ControllerDefinition::g49_mode, 1},
        {"G00MODE = ASYNC2\n", &ControllerDefinition::rapid_path_type, 2},
        {"G00MODE = ASYNC\n", &ControllerDefinition::rapid_path_type, 1},
        {"G00MODE = UNKNOWN\n", &ControllerDefinition::rapid_path_type, 9},
        {"G00PATH = LINE\n", &ControllerDefinition::rapid_straight_line, 1},
        {"CONCAVE-ARC FEED = KEEP\n", &ControllerDefinition::concave_arc_feed, 0},
        {"CYCLE(L0) = IGNORE\n", &ControllerDefinition::cycle_l0_ignore, 1},
        {"CYCLE(K0) = IGNORE\n", &ControllerDefinition::cycle_k0_ignore, 1},
        {"D-CODE VALUE = AUTO\n", &ControllerDefinition::d_auto, 1},
        {"H-CODE VALUE = AUTO\n", &ControllerDefinition::h_auto, 1},
        {"PRODUCT = MAZAK\n", &ControllerDefinition::dialect_mazak, 1},
        {"PRODUCT = SIEMENS\n", &ControllerDefinition::dialect_siemens, 1},
        {"UNIT(DEG) = 1/100000\n", &ControllerDefinition::angle_unit, 100000},
        {"UNIT(SCALE) = .00001\n", &ControllerDefinition::scale_unit, 100000},
        {"UNIT = .01\n", &ControllerDefinition::length_unit, 100},
        {"UNIT = 0.0001\n", &ControllerDefinition::length_unit, 10000},
        {"UNIT = 1/10\n", &ControllerDefinition::length_unit, 1000},
        {"UNIT (X) = 1/10000\n", &ControllerDefinition::length_unit, 1000},
    };
    for (const Case& k : cases) {
        // Each line is a whole file of its own, so the other fields are at their reset or kept
        // values. Unknown words have a result too: MAYBE gives decimal point mode 2, G00MODE =
        // UNKNOWN gives 9, and UNIT = 1/10 leaves 1000.
        read_ctl(k.line);
        // Member access binds tighter than the pointer-to-member operator, so this reads as
        // c.*(k.field).
        EXPECT_EQ(c.*k.field, k.expected) << k.line;
    }
}

TEST_F(CtlReaderTest, UnitSetsTheRoundingTolerance) {
    read_ctl("UNIT = .01\n");
    // The tolerance is not half a unit for each setting: 1/10000 gives half of it, 0.00005, while
    // .01 gives 0.0005, which is half of 1/1000.
    EXPECT_DOUBLE_EQ(c.rounding_tolerance, 0.0005);
    read_ctl("UNIT = 1/10000\n");
    EXPECT_DOUBLE_EQ(c.rounding_tolerance, 0.00005);
}

TEST_F(CtlReaderTest, NumbersTextsAndFlags) {
    read_ctl(
        "NAME COLOR = 1, 2, 3, 4, 5, 6\n"
        "R-TOLERANCE = 0.02\n"
        "SMOOTH ANGLE = 5\n"
        "CYCLE(D) = 2.5\n"
        "G83_D = 0.75\n"
        "G73_D = 0.4\n"
        "G81 CLEARANCE = 2.5\n"
        "G76 CLEARANCE = 0.3\n"
        "G8X CLEARANCE = 9\n"
        "SCALE(Z) = 0.5\n"
        "ROTATION ANGLE = 30\n"
        "SCALE EFFECT(Y) = OFF\n"
        "SCALE EFFECT(Q) = OFF\n"
        "CHECK CHAR = \"GXYZ\"\n"
        "CHECK RADIUS OFFSET = STOP+OPEN\n"
        "STOP OPTION = SINGLE\n"
        "EOR = %\n");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.name_colours[i], i + 1);
    EXPECT_FLOAT_EQ(c.r_tolerance, 0.02f);
    EXPECT_FLOAT_EQ(c.smooth_angle, 5.0f);
    // CYCLE(D) sets both peck depths to 2.5, and the G83_D and G73_D lines after it replace them
    // one by one.
    EXPECT_FLOAT_EQ(c.g73_peck_depth, 0.4f);
    EXPECT_FLOAT_EQ(c.g83_peck_depth, 0.75f);
    // Clearances are stored under the G number less 70: G81 is entry 11 and G76 entry 6. Entry 13
    // would be G83, whose G83_D line sets a peck depth instead. G8X has no number to store under.
    EXPECT_DOUBLE_EQ(c.cycle_clearances[11], 2.5);
    EXPECT_DOUBLE_EQ(c.cycle_clearances[6], 0.3);
    EXPECT_DOUBLE_EQ(c.cycle_clearances[13], 0.0) << "G73_D is not a clearance line";
    EXPECT_DOUBLE_EQ(c.scale_factors[2], 0.5);
    EXPECT_DOUBLE_EQ(c.rotation_angle, 30.0);
    // Scaling is on for an axis until it is turned off, so Y alone becomes 0; Q names no axis and
    // changes nothing.
    EXPECT_EQ(c.scale_effect[0], 1);
    EXPECT_EQ(c.scale_effect[1], 0);
    EXPECT_EQ(c.scale_effect[2], 1);
    EXPECT_EQ(c.check_characters, "GXYZ");
    // The plus sign joins two actions in one value: STOP sets the stop flag, OPEN sets the list
    // mode to 2, and paint stays off.
    EXPECT_EQ(c.radius_offset_stop, 1);
    EXPECT_EQ(c.radius_offset_list, 2);
    EXPECT_EQ(c.radius_offset_paint, 0);
    EXPECT_EQ(c.radius_offset_check, 1);
    EXPECT_EQ(run_stop_options.stop_mode, STOP_MODE_SINGLE);
    EXPECT_EQ(c.start_code, '%');
}

TEST_F(CtlReaderTest, OffsetEntriesAreReadOverTheirDigits) {
    read_ctl(
        "MEMORY F150= 2000\n"
        "D005 2.0\n"
        "D01 5.0 0.1\n"
        "MEMORY D02= 4.0\n"
        "H12= 1.5,0.25\n"
        "MEMORY D1000= 9\n"
        "MEMORY D-5= 9\n"
        "MEMORY D= 9\n"
        "F7 1200\n"
        "MEMORY WK12= (1,2,3)\n"
        "MEMORY WK201= (9,9,9)\n"
        "MEMORY G59= (6,6,6)\n"
        "MEMORY G52= (9,9,9)\n"
        "MEMORY REF-PT2= (1,2,3)\n"
        "MEMORY REF-PT= (4,5,6)\n"
        "MEMORY REF-PT5= (9,9,9)\n");
    EXPECT_FLOAT_EQ(m.f_values[150], 2000.0f);
    // Entry 15 guards against taking two digits of F150 and leaving the last one over.
    EXPECT_FLOAT_EQ(m.f_values[15], 0.0f);
    EXPECT_FLOAT_EQ(m.f_values[7], 1200.0f);
    // Leading zeros do not matter, so D005 is entry 5. The later D-5 line would have put 9 here if
    // its sign had been skipped.
    EXPECT_FLOAT_EQ(m.d_offsets[5], 2.0f);
    EXPECT_FLOAT_EQ(m.d_offsets[1], 5.0f);
    EXPECT_FLOAT_EQ(m.d_offsets_2[1], 0.1f);
    EXPECT_FLOAT_EQ(m.d_offsets[2], 4.0f);
    EXPECT_FLOAT_EQ(m.d_offsets_2[2], 0.0f);
    EXPECT_FLOAT_EQ(m.h_offsets[12], 1.5f);
    EXPECT_FLOAT_EQ(m.h_offsets_2[12], 0.25f);
    // These are the entries a wrong reading of D1000 or of D without a number could hit: 0 for no
    // digits, 100 for a cut number, 999 for a clamped one.
    for (int n : {0, 9, 100, 999}) EXPECT_FLOAT_EQ(m.d_offsets[n], 0.0f) << "D" << n;
    EXPECT_DOUBLE_EQ(m.work_offsets[12][1], 2.0);
    // G54 to G59 are entries 1 to 6, the G number less 53. G52 falls below that range, and WK201
    // must not end up as entry 20 or 200.
    EXPECT_DOUBLE_EQ(m.work_offsets[6][0], 6.0) << "G59 is entry 6";
    for (int e : {0, 20, 200}) EXPECT_DOUBLE_EQ(m.work_offsets[e][0], 0.0) << "entry " << e;
    // Reference point n is stored at n - 1, and the key without a number means the first point.
    EXPECT_EQ(m.ref_point_defined[0], 1);
    EXPECT_FLOAT_EQ(m.ref_points[0][2], 6.0f);
    EXPECT_EQ(m.ref_point_defined[1], 1);
    EXPECT_FLOAT_EQ(m.ref_points[1][0], 1.0f);
    EXPECT_EQ(m.ref_point_defined[2], 0);
    EXPECT_EQ(m.ref_point_defined[3], 0);
}

TEST_F(CtlReaderTest, G54AndWk1AreTheSameEntry) {
    read_ctl("MEMORY WK1= (10,20,30)\n");
    // Copied because m shows the live memory, which the next reading resets. The check of 20.0 at
    // the end rules out two equal rows of zeros.
    double wk[3] = {m.work_offsets[1][0], m.work_offsets[1][1], m.work_offsets[1][2]};
    read_ctl("MEMORY G54= (10,20,30)\n");
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(m.work_offsets[1][k], wk[k]);
    EXPECT_DOUBLE_EQ(wk[1], 20.0);
}

TEST_F(CtlReaderTest, ResetAtEveryReadingAndKeptValues) {
    read_ctl(
        "NAME(MAX20)= FIRST\n"
        "R-TOLERANCE = 0.02\n"
        "SMOOTH ANGLE = 5\n"
        "CYCLE(D) = 2.5\n"
        "MEMORY F3= 900\n"
        "MEMORY D3= 1.5\n"
        "MEMORY H3= 1.5\n"
        "MEMORY WK3= (1,1,1)\n"
        "MEMORY REF-PT1= (1,1,1)\n"
        "UNIT = .01\n"
        "REPLACE \"A\" \"B\"\n"
        "CHECK CHAR = \"XYZ\"\n"
        "WAIT M-CODE = 100\n"
        "STOP OPTION = DEFINE\n"
        "STOP CHARACTER = M06\n"
        "RUN TYPE = MEMORY\n"
        "Z-CODE = -Z\n");
    // The index is allocated during the reading itself, so the later check that it is gone proves
    // the second reading freed it.
    ASSERT_TRUE(subprogram_index_allocated(subprogram_index));
    EXPECT_EQ(subprogram_index.o_numbers.size(),
              static_cast<std::size_t>(SUBPROGRAM_INDEX_CAPACITY));
    // This file has a single product line, so what is found afterwards was either kept from the
    // first file or reset. Kept are the name, tolerances, peck depths and F values; the offsets,
    // unit, rules, stop and wait settings and axis signs go back to their defaults.
    read_ctl("PRODUCT = MAZAK\n");

    EXPECT_EQ(c.controller_name, "FIRST");
    EXPECT_FLOAT_EQ(c.r_tolerance, 0.02f);
    EXPECT_FLOAT_EQ(c.smooth_angle, 5.0f);
    EXPECT_FLOAT_EQ(c.g73_peck_depth, 2.5f);
    EXPECT_FLOAT_EQ(c.g83_peck_depth, 2.5f);
    EXPECT_FLOAT_EQ(m.f_values[3], 900.0f);

    EXPECT_FLOAT_EQ(m.d_offsets[3], 0.0f);
    EXPECT_FLOAT_EQ(m.h_offsets[3], 0.0f);
    EXPECT_DOUBLE_EQ(m.work_offsets[3][0], 0.0);
    EXPECT_EQ(m.ref_point_defined[0], 0);
    EXPECT_EQ(c.length_unit, 1000);
    EXPECT_TRUE(c.replace_rules.empty());
    EXPECT_TRUE(c.check_characters.empty());
    EXPECT_EQ(run_stop_options.wait_count, 0);
    EXPECT_EQ(run_stop_options.stop_mode, STOP_MODE_NONE);
    EXPECT_TRUE(c.stop_strings.empty());
    EXPECT_EQ(c.memory_run, 0);
    EXPECT_FALSE(subprogram_index_allocated(subprogram_index));
    EXPECT_EQ(c.axis_negative[2], 0);
    EXPECT_EQ(c.plane_codes[1], 18);
}

TEST_F(CtlReaderTest, MissingFileLeavesResetValues) {
    read_ctl("UNIT = .01\nX-CODE = Z\nY-CODE = X\nZ-CODE = Y\nMEMORY G54= (5,5,5)\n");
    // Confirms that the first file really moved the grid axes, so the 0 expected after the missing
    // file shows a reset.
    ASSERT_EQ(grid_axis_map.axis[0], 2);
    definition_files.controller.name = path("missing.ctl");
    // The defaults are put in place even when the file cannot be opened; otherwise the old
    // controller's unit, axes and offsets would stay in force under the new name.
    read_ctl_file();
    EXPECT_EQ(definition_files.controller.watch_state, WATCH_NOT_FOUND);
    EXPECT_EQ(c.length_unit, 1000);
    EXPECT_EQ(c.plane_codes[0], 17);
    EXPECT_EQ(grid_axis_map.axis[0], 0) << "the map follows the reset axis letters";
    EXPECT_DOUBLE_EQ(start_work_offset.work_offset[0], 0.0);
}

// A cyclic exchange such as X = Z, Y = X, Z = Y changes the grid map, here to 2, 0, 1, and keeps
// the plane codes positive. A mirrored axis or a swap of two leaves the map at 0, 1, 2 and shows
// up in the codes: -Z turns the sign of the two planes containing Z.
TEST_F(CtlReaderTest, AxisArrangements) {
    struct Case {
        const char* text;
        int map[3];
        int codes[3];
    } cases[] = {
        {"", {0, 1, 2}, {17, 18, 19}},
        {"Z-CODE = -Z\n", {0, 1, 2}, {17, -18, -19}},
        {"X-CODE = Z\nY-CODE = X\nZ-CODE = Y\n", {2, 0, 1}, {19, 17, 18}},
        {"X-CODE = Y\nY-CODE = Z\nZ-CODE = X\n", {1, 2, 0}, {18, 19, 17}},
        {"X-CODE = -Y\nY-CODE = X\n", {0, 1, 2}, {17, 19, -18}},
        {"X-CODE = Y\n", {0, 1, 2}, {17, 18, 19}},  // X used twice: taken as X, Y, Z
    };
    for (const Case& k : cases) {
        read_ctl(k.text);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(grid_axis_map.axis[i], k.map[i]) << k.text << " map " << i;
            EXPECT_EQ(c.plane_codes[i], k.codes[i]) << k.text << " code " << i;
        }
    }
}

TEST_F(CtlReaderTest, CharLettersRenameAxesAndLabels) {
    // CHAR renames the letters without moving an axis, so the labels change, with their leading
    // tab, while the plane code stays 17.
    read_ctl("CHAR(X) = A\nCHAR(Z) = W\n");
    EXPECT_EQ(std::string(c.char_letters, 3), "AYW");
    EXPECT_EQ(std::string(c.axis_letters, 3), "AYW");
    EXPECT_EQ(c.axis_label_strings[0], "\tA");
    EXPECT_EQ(c.axis_label_strings[2], "\tW");
    EXPECT_EQ(c.plane_codes[0], 17);
}

TEST_F(CtlReaderTest, ReplaceRules) {
    std::string text = "REPLACE \"#1\" \"X\"\nREPLACE 'AB' ''\nREPLACE \"\" \"Z\"\nREPLACE \"Q\"\n";
    // Two of the four rules above are accepted, so R0 becomes entry 2 and R27 entry 29; the rules
    // after that are dropped once the table is full. An empty replacement is allowed, an empty
    // search is not.
    for (int i = 0; i < 40; ++i) text += "REPLACE \"R" + std::to_string(i) + "\" \"S\"\n";
    read_ctl(text);
    ASSERT_EQ(c.replace_rules.size(), static_cast<std::size_t>(MAX_REPLACE_RULES));
    EXPECT_EQ(c.replace_rules[0].search, "#1");
    EXPECT_EQ(c.replace_rules[0].replacement, "X");
    EXPECT_EQ(c.replace_rules[1].search, "AB");
    EXPECT_EQ(c.replace_rules[1].replacement, "");
    EXPECT_EQ(c.replace_rules[2].search, "R0") << "empty search and a missing pair are ignored";
    EXPECT_EQ(c.replace_rules.back().search, "R27");
}

TEST_F(CtlReaderTest, StopStringsStayWithinTheirLimits) {
    // Commas, tabs and repeated blanks all separate strings. LONGER-THAN-10 has 14 characters and
    // is left out whole, not cut to 10, which is why S0 follows T01.
    std::string line = "STOP CHARACTER = M06,\tT01  LONGER-THAN-10 ";
    for (int i = 0; i < 30; ++i) line += "S" + std::to_string(i) + " ";
    read_ctl(line + "\nSTOP CHARACTER M30\n");
    ASSERT_EQ(c.stop_strings.size(), static_cast<std::size_t>(MAX_STOP_STRINGS));
    EXPECT_EQ(c.stop_strings[1], "T01");
    EXPECT_EQ(c.stop_strings[2], "S0");
    for (const std::string& s : c.stop_strings) EXPECT_LE(s.size(), 10u);
}

TEST_F(CtlReaderTest, WaitListLimitsAndNames) {
    // A number opens an entry and a name goes to the entry before it; an entry without an accepted
    // name gets waitfile. Since wait files found at reading are deleted, a name with a path
    // separator could reach outside the folder and is refused.
    std::string line =
        "WAIT M-CODE = SIGNAL0, 100, SIG-A, 101, x/../up, 102, a\\b, 103, "
        "NAME-LONGER-THAN-14, 104, (PAREN)";
    for (int i = 105; i < 112; ++i) line += ", " + std::to_string(i);
    line += ", LATE\n";
    // Refused names are reported on stderr, so capturing has to start before the reading.
    testing::internal::CaptureStderr();
    read_ctl(line);
    std::string messages = testing::internal::GetCapturedStderr();
    const RunStopOptions& w = run_stop_options;
    ASSERT_EQ(w.wait_count, MAX_WAIT_ENTRIES);
    EXPECT_EQ(w.wait_m_codes[0], 100) << "a name before any code is ignored";
    EXPECT_EQ(w.wait_file_names[0], "SIG-A");
    EXPECT_EQ(w.wait_file_names[1], "waitfile") << "x/../up is refused";
    EXPECT_EQ(w.wait_file_names[2], "waitfile") << "a\\b is refused";
    EXPECT_EQ(w.wait_file_names[3], "waitfile") << "over 14 characters is refused";
    EXPECT_EQ(w.wait_file_names[4], "(PAREN)");
    EXPECT_EQ(w.wait_m_codes[9], 109);
    EXPECT_EQ(w.wait_file_names[9], "waitfile") << "LATE belongs to a dropped entry";
    EXPECT_NE(messages.find("x/../up"), std::string::npos);
    EXPECT_NE(messages.find("a\\b"), std::string::npos);
    EXPECT_NE(messages.find("NAME-LONGER-THAN-14"), std::string::npos);
    EXPECT_EQ(messages.find("LATE"), std::string::npos);
}

TEST_F(CtlReaderTest, BlockSkipSwitches) {
    read_ctl("OPTIONAL BLOCK SKIP = 2, 12, 9, -4\n");
    EXPECT_EQ(c.block_skip_switches[1], 1) << "numbers below 1 count as 1";
    EXPECT_EQ(c.block_skip_switches[2], 1);
    EXPECT_EQ(c.block_skip_switches[9], 1);
    EXPECT_EQ(c.block_skip_switches[0], 0);
    EXPECT_EQ(c.block_skip_on, 1);
}

// A NUL byte inside a line ends what the list reader sees of it (found by fuzzing: the
// reader looped on the comma before it).
TEST_F(CtlReaderTest, ANulByteEndsTheBlockSkipList) {
    // The length of 47 is needed because a string built from the literal alone would stop at the
    // NUL byte. The 3 behind it is ignored, yet the next line is still read.
    read_ctl(std::string("OPTIONAL BLOCK SKIP = 5,\0 3\nNAME(MAX20)= AFTER\n", 47));
    EXPECT_EQ(c.block_skip_switches[5], 1);
    EXPECT_EQ(c.block_skip_switches[3], 0);
    EXPECT_EQ(c.block_skip_on, 1);
    EXPECT_EQ(c.controller_name, "AFTER");
}

TEST_F(CtlReaderTest, LongControllerNameIsCutAtACharacterBoundary) {
    // After 510 single bytes, the next character would end at byte 513. It does not fit and is
    // dropped whole, so the name never ends in a partial UTF-8 sequence.
    std::string name(510, 'A');
    name += "\xE5\xB7\xA5\xE5\x85\xB7";  // two 3-byte characters across the limit
    read_ctl("NAME(MAX20)= " + name + "\r\n");
    EXPECT_EQ(c.controller_name, std::string(510, 'A'));
    read_ctl("NAME(MAX20)=\xE5\xB7\xA5\n");
    EXPECT_EQ(c.controller_name, "\xE5\xB7\xA5");
}

TEST_F(CtlReaderTest, ExampleControllerReads) {
    definition_files.controller.name = std::string(KIRNEX_FIXTURES) + "/../../examples/hanuc.ctl";
    read_ctl_file();
    EXPECT_EQ(definition_files.controller.watch_state, WATCH_READ);
    EXPECT_FALSE(c.controller_name.empty());
    EXPECT_EQ(c.dialect, DIALECT_DEFAULT);
    EXPECT_EQ(c.plane_codes[0], 17);
    // The example is checked loosely, by values present and not by exact numbers, so most edits to
    // its data leave this test valid.
    EXPECT_GT(m.d_offsets[1], 0.0f);
}

}  // namespace
