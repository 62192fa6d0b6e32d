// Command lines and the request they give: a table of texts against the whole BatchRequest,
// then the values the command line writes into other records.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "platform/switches.h"
#include "workpiece/height_grid.h"
#include "workpiece/model_rotation.h"

namespace {

// Every field of the request on one line each, so a failed comparison shows what differs.
std::string describe(const BatchRequest& r) {
    // Numbers are printed with the stream's default six significant digits, so a smaller
    // difference in a pitch or an offset would not show.
    std::ostringstream o;
    o << "settings " << r.settings_file << " " << r.settings_file_given << "\n"
      << "colour " << r.colour_file << " " << r.colour_file_given << "\n"
      << "tool " << r.tool_file << " " << r.tool_file_given << " start " << r.start_tool << "\n"
      << "controller " << r.controller_file << " " << r.controller_file_given << "\n"
      << "machine " << r.machine_file << " " << r.machine_file_given << "\n"
      << "model " << r.model_file << " " << r.model_given << " block " << r.block_given << "\n"
      << "reference " << r.reference_model_file << " merge " << r.merge_model_file << "\n"
      << "output " << r.output_file << " " << r.output_type << "\n"
      << "nc " << r.nc_file << " " << r.nc_given << " mode " << r.run_mode << "\n"
      << "fast " << r.fast_run << " sim " << r.sim_plugin << " quiet " << r.quiet_tool_log
      << r.quiet_check_logs << " exit " << r.exit_code_mode << "\n"
      << "report " << r.report_variant << " after " << r.report_after_run << "\n"
      << "offset " << r.offset_code << " " << r.offset_value << " merge " << r.merge_mode
      << " move " << r.move_mode << " " << r.move_vector[0] << "," << r.move_vector[1] << ","
      << r.move_vector[2] << " rotate " << r.rotate_mode << " paint " << r.paint_mode << " pen "
      << r.pen_strip << " modifier " << r.modifier_command << " difference " << r.difference_pending
      << "\n"
      << "given cp " << r.control_point_given << " place " << r.window_place_given << "\n"
      << "batch " << r.batch_mode << " pending " << r.batch_pending << "\n"
      << "pitch " << r.work_pitch << " " << r.move_pitch << " cpu " << r.ideal_processor << " font "
      << r.pane_font_height << "\n"
      << "reverse " << r.reverse_on_load << " " << r.reverse_axis << " " << r.reverse_keep[0]
      << r.reverse_keep[1] << r.reverse_keep[2] << "\n";
    return o.str();
}

class CommandLineTest : public ::testing::Test {
  protected:
    // The files made here are part of the test input: the parser looks at what exists to decide
    // where an unquoted name with spaces ends. The records are reset last, so that a test starts
    // as if no command line had been read.
    void SetUp() override {
        saved_cwd_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kirnex_cmd_XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs a writable
        // buffer, and pattern holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The command lines in the tests use relative names, so the folder must be the current one
        // before the files are created and parsed.
        std::filesystem::current_path(folder_);
        std::ofstream("prog.nc") << "G0X0\n";
        std::ofstream("my prog.nc") << "G0X0\n";
        // The folder "dir" and the file "dir x.nc" share their first word. A parser that stopped
        // at the first existing name would take the folder.
        std::filesystem::create_directory("dir");
        std::ofstream("dir x.nc") << "G0X0\n";
        reset_records();
    }
    void TearDown() override {
        // Leaves the folder before it is deleted, so that the process is not left with a current
        // directory that no longer exists.
        std::filesystem::current_path(saved_cwd_);
        std::filesystem::remove_all(folder_);
        reset_records();
    }
    // A command line writes to several global records, not just to batch_request, so all of them
    // are put back together. Tests that parse more than once call this in between; without it a
    // value from the first text could satisfy a check on the second.
    static void reset_records() {
        reset_batch_request();
        reset_define_settings();
        reset_settings();
        reset_model_rotation();
        block_box = BlockBox{};
        // This also drops the plug-in names and suffixes, so a test that needs them has to set
        // them after the reset.
        reset_command_line_plugins();
        batch_mode = 0;
    }
    std::filesystem::path saved_cwd_;
    std::filesystem::path folder_;
};

// One command line with the request it should give. The function changes only the fields that
// differ from a default BatchRequest, so a field it does not mention is checked to be untouched.
struct Row {
    const char* text;
    std::function<void(BatchRequest&)> expect;  // changes from a start without arguments
};

// Expected fields for an NC program. Mode -1 stands for a program named without a run. Mode 5 sets
// the exit code mode but not batch mode, while 6 and 7 set both, so a row with mode 6 needs no
// batch_mode line of its own.
void run_nc(BatchRequest& e, const char* name, int mode) {
    e.nc_file = name;
    e.nc_given = 1;
    e.run_mode = mode;
    e.batch_pending = 1;
    if (mode >= 5) e.exit_code_mode = 1;
    if (mode >= 6) e.batch_mode = 1;
}

// The name is the one expected after parsing, so a row that types "m" passes "m.DMF" here.
void model(BatchRequest& e, const char* name) {
    e.model_file = name;
    e.model_given = 1;
    e.batch_pending = 1;
}

// The type is given apart from the name because the two do not always agree: "out.DMF" goes with
// OUTPUT_NONE when nothing is to be saved.
void output(BatchRequest& e, const char* name, int type) {
    e.output_file = name;
    e.output_type = type;
}

const Row ROWS[] = {
    {"", [](BatchRequest&) {}},
    {"-X6 prog.nc", [](BatchRequest& e) { run_nc(e, "prog.nc", 6); }},
    {"-D(100,100,30,0,0,0) -X6 -O out.DMF prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 6);
         // A block counts as a given model but leaves model_file empty, so the model helper does
         // not fit here.
         e.model_given = 1;
         e.block_given = 1;
         output(e, "out.DMF", OUTPUT_DMF);
     }},
    // "/" starts an option only when its argument holds no further "/".
    {"/X6 /data/part.nc", [](BatchRequest& e) { run_nc(e, "/data/part.nc", 6); }},
    {"-X6 missing.nc", [](BatchRequest& e) { run_nc(e, "missing.nc", 6); }},
    {"-X4", [](BatchRequest&) {}},
    {"-X 2 my prog.nc", [](BatchRequest& e) { run_nc(e, "my prog.nc", 2); }},
    {"\"my prog.nc\" -X2", [](BatchRequest& e) { run_nc(e, "my prog.nc", 2); }},
    // A folder is not a file: the extension to "dir x.nc" is what opens.
    {"dir x.nc -X2", [](BatchRequest& e) { run_nc(e, "dir x.nc", 2); }},
    // A missing name is kept; its extension stops before the next option.
    {"nothere.nc -X6", [](BatchRequest& e) { run_nc(e, "nothere.nc", 6); }},
    {"-X3nf prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 3);
         // The letters after the mode may come in either order. With modes 3 and 4 the "n" quiets
         // the tool log; with 5 and 6 it quiets the check logs instead.
         e.fast_run = e.quiet_tool_log = 1;
     }},
    {"-X4ns2 prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 4);
         // The digit after "s" picks the plug-in; without a digit, as in the next row, it is
         // plug-in 1.
         e.sim_plugin = 2;
         e.quiet_tool_log = 1;
     }},
    {"-X4s prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 4);
         e.sim_plugin = 1;
     }},
    // An "s" at the very end selects no plug-in: it is read as an NC program name.
    {"prog.nc -X4s", [](BatchRequest& e) { run_nc(e, "s", 4); }},
    {"-X5fn prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 5);
         e.fast_run = e.quiet_check_logs = 1;
     }},
    {"-X6n prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 6);
         e.quiet_check_logs = 1;
     }},
    {"-X7 prog.nc", [](BatchRequest& e) { run_nc(e, "prog.nc", 7); }},
    {"-X1 -O out prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 1);
         output(e, "out.DMF", OUTPUT_NONE);  // only runs 2 to 7 save afterwards
     }},
    {"-X2 -O out prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 2);
         output(e, "out.DMF", OUTPUT_DMF);
     }},
    {"-V5 -X4 prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 4);
         // V5 and VA both give variant 1; only VA also asks for the report after the run.
         e.report_variant = 1;
     }},
    {"-VA -X4 prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 4);
         e.report_variant = e.report_after_run = 1;
     }},
    {"-V6 prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", -1);
         // A report without any -X option: the run mode stays at -1, yet the command line still
         // counts as a batch.
         e.report_variant = 6;
         e.batch_mode = 1;
     }},
    // Conversions: exactly one of a model and an NC program, with an output.
    {"-O \"x.STL\",b2 -D m.dmf",
     [](BatchRequest& e) {
         model(e, "m.dmf");
         // The format letters after the comma are split off the name, whether the comma stands
         // after the closing quote or inside it, and their case does not matter.
         output(e, "x.STL", OUTPUT_STL_BINARY_BIG_ENDIAN);
         e.batch_mode = 1;
     }},
    {"-O x.stl,B2 -D m",
     [](BatchRequest& e) {
         model(e, "m.DMF");
         output(e, "x.stl", OUTPUT_STL_BINARY_BIG_ENDIAN);
         e.batch_mode = 1;
     }},
    {"-O \"a b.WRL,z\" -D m.stl",
     [](BatchRequest& e) {
         model(e, "m.stl");
         output(e, "a b.WRL", OUTPUT_VRML_ELEVATION);
         e.batch_mode = 1;
     }},
    {"-D m.dmf prog.nc -O o.dmfz",
     [](BatchRequest& e) {
         model(e, "m.dmf");
         run_nc(e, "prog.nc", -1);
         output(e, "o.dmfz", OUTPUT_NONE);  // both a model and a program: no conversion
     }},
    // Operations: dropped without a model or an output, and they exclude a run.
    {"-D part -XR2",
     [](BatchRequest& e) {
         model(e, "part.DMF");
         // There is no output here, so rotate_mode stays at its default although -XR2 was given.
         e.batch_mode = 1;
     }},
    {"-D part.stl -XR2 -O out.STL,b -X6 prog.nc",
     [](BatchRequest& e) {
         model(e, "part.stl");
         // run_nc is not used because the rotation wins over -X6: the program name and the exit
         // code mode remain, while nc_given and run_mode keep their defaults.
         e.nc_file = "prog.nc";
         e.exit_code_mode = 1;
         e.rotate_mode = 2;
         output(e, "out.STL", OUTPUT_STL_BINARY);
         e.batch_mode = 1;
     }},
    {"-D m -XON2-0.5 -XAH ref -XMS(1,2,3) -XPAC -O o",
     [](BatchRequest& e) {
         model(e, "m.DMF");
         output(e, "o.DMF", OUTPUT_DMF);
         // Several operations can stand in one command line. The 2 after N goes into the code and
         // the signed number that follows is the value, so N2-0.5 gives code 2 and -0.5.
         e.offset_code = 2;
         e.offset_value = -0.5f;
         e.merge_mode = 1;
         e.merge_model_file = "ref.DMF";
         e.move_mode = 1;
         e.move_vector[0] = 1;
         e.move_vector[1] = 2;
         e.move_vector[2] = 3;
         e.pen_strip = 8;
         e.batch_mode = 1;
     }},
    {"-D m -XOZ3 -O o",
     [](BatchRequest& e) {
         model(e, "m.DMF");
         output(e, "o.DMF", OUTPUT_DMF);
         // Here the 3 after Z is itself the value. In the next row the 3 after H belongs to the
         // code, 23, and 1.5 is the value.
         e.offset_code = 11;
         e.offset_value = 3.0f;
         e.batch_mode = 1;
     }},
    {"-D m -XOH3 1.5 -XMO(4,5,6) -XP3C -O o",
     [](BatchRequest& e) {
         model(e, "m.DMF");
         output(e, "o.DMF", OUTPUT_DMF);
         e.offset_code = 23;
         e.offset_value = 1.5f;
         // XMO gives move mode 2, where XMS above gives 1; the three numbers are stored alike.
         e.move_mode = 2;
         e.move_vector[0] = 4;
         e.move_vector[1] = 5;
         e.move_vector[2] = 6;
         e.pen_strip = 3;
         e.batch_mode = 1;
     }},
    // Definition files, settings and colour files.
    {"-T tools,5 -C fanuc -M vmc.mtl x.ttl",
     [](BatchRequest& e) {
         // A name without an extension gets the default one, while "vmc.mtl" is kept as typed. The
         // later bare "x.ttl" does not replace the tool file already given by -T.
         e.tool_file = "tools.TTL";
         e.tool_file_given = 1;
         e.start_tool = 5;
         e.controller_file = "fanuc.CTL";
         e.controller_file_given = 1;
         e.machine_file = "vmc.mtl";
         e.machine_file_given = 1;
     }},
    {"a.ini b.ini c.ctc",
     [](BatchRequest& e) {
         // Of two bare settings files the first is kept, so b.ini has no effect.
         e.settings_file = "a.ini";
         e.settings_file_given = 1;
         e.colour_file = "c.ctc";
         e.colour_file_given = 1;
     }},
    {"a.ini -I b",
     [](BatchRequest& e) {
         // An explicit -I replaces the settings file taken from a bare name before it.
         e.settings_file = "b.INI";
         e.settings_file_given = 1;
     }},
    {"-IC scheme -ICfoo",
     [](BatchRequest& e) {
         // The space decides: "-IC scheme" names a colour file, but "-ICfoo" is read as -I with
         // the name "Cfoo".
         e.colour_file = "scheme.CTC";
         e.colour_file_given = 1;
         e.settings_file = "Cfoo.INI";
         e.settings_file_given = 1;
     }},
    {"-K base -P(0.5,0.25) -G2 -F16",
     [](BatchRequest& e) {
         e.reference_model_file = "base.DMF";
         e.work_pitch = 0.5;
         e.move_pitch = 0.25;
         e.ideal_processor = 2;
         e.pane_font_height = 16;
     }},
    // An option without its number does not swallow the next option.
    {"-G -X6 prog.nc",
     [](BatchRequest& e) {
         run_nc(e, "prog.nc", 6);
         e.ideal_processor = 0;
     }},
    // A missing ")" ends the scan: the option has no effect and nothing after it is read.
    {"-S(1,2 prog.nc", [](BatchRequest&) {}},
    {"-T\"tools -X6 prog.nc", [](BatchRequest&) {}},
    {"-DPX101 part",
     [](BatchRequest& e) {
         model(e, "part.DMF");
         e.reverse_on_load = 1;
         // The digits 101 fill reverse_keep in order, so the middle entry stays 0. The axis X
         // leaves reverse_axis at its default.
         e.reverse_keep[0] = 1;
         e.reverse_keep[2] = 1;
     }},
    {"shortcut.lnk", [](BatchRequest&) {}},
    {"-Q -Z prog.nc", [](BatchRequest& e) { run_nc(e, "prog.nc", -1); }},
};

TEST_F(CommandLineTest, TableOfCommandLines) {
    for (const Row& row : ROWS) {
        // Rows must not depend on each other, so the table can be reordered or extended freely.
        reset_records();
        parse_command_line(row.text);
        BatchRequest expected;
        row.expect(expected);
        EXPECT_EQ(describe(batch_request), describe(expected)) << "command line: " << row.text;
        // The global batch_mode is a separate variable from the field in the request, and describe
        // does not cover it.
        EXPECT_EQ(batch_mode, expected.batch_mode) << "command line: " << row.text;
    }
}

TEST_F(CommandLineTest, BlockCornersComeMaximumFirst) {
    parse_command_line("-D(100,100,30,0,0,0) -X6 prog.nc");
    EXPECT_EQ(block_box.max_corner.x, 100.0);
    EXPECT_EQ(block_box.max_corner.y, 100.0);
    EXPECT_EQ(block_box.max_corner.z, 30.0);
    EXPECT_EQ(block_box.min_corner.x, 0.0);
    EXPECT_EQ(block_box.min_corner.z, 0.0);
    reset_records();
    // Spaces around the numbers and negative values are accepted. The first three numbers are the
    // maximum corner, so -5 is the maximum X and -50 the minimum.
    parse_command_line("-D( -5 , 10.5, 2, -50, -1.5 ,-20 )");
    EXPECT_EQ(block_box.max_corner.x, -5.0);
    EXPECT_EQ(block_box.max_corner.y, 10.5);
    EXPECT_EQ(block_box.min_corner.y, -1.5);
    EXPECT_EQ(block_box.min_corner.z, -20.0);
    EXPECT_EQ(batch_request.block_given, 1);
}

TEST_F(CommandLineTest, StartUpValuesGoToTheirRecords) {
    parse_command_line("-S(1,2,3) -(10,20,800,600) -DY(5,6,30) part.stl");
    EXPECT_EQ(define_settings.control_point[0], 1.0);
    EXPECT_EQ(define_settings.control_point[2], 3.0);
    EXPECT_EQ(batch_request.control_point_given, 1);
    EXPECT_EQ(settings.save.x, 10);
    EXPECT_EQ(settings.save.y, 20);
    EXPECT_EQ(settings.save.wide, 800);
    EXPECT_EQ(settings.save.height, 600);
    EXPECT_EQ(batch_request.window_place_given, 1);
    EXPECT_EQ(model_rotation.tilt_on_load, 1);
    EXPECT_EQ(model_rotation.axis, ROTATION_AXIS_Y);
    // The two centre numbers go to the coordinates off the axis: for Y, 5 is X and 6 is Z, and the
    // Y entry stays 0. The third number is the angle, 30 degrees, hence a sine of 0.5.
    EXPECT_EQ(model_rotation.centre[0], 5.0);
    EXPECT_EQ(model_rotation.centre[1], 0.0);
    EXPECT_EQ(model_rotation.centre[2], 6.0);
    EXPECT_NEAR(model_rotation.sine, 0.5, 1e-12);
    EXPECT_NEAR(model_rotation.cosine, std::sqrt(3.0) / 2.0, 1e-12);
    EXPECT_EQ(batch_request.model_file, "part.stl");

    reset_records();
    parse_command_line("-DZ part");  // without the bracket: about the origin by 90 degrees
    EXPECT_EQ(model_rotation.axis, ROTATION_AXIS_Z);
    // Compared exactly on purpose: a cosine computed from pi/2 in doubles comes out near 6e-17
    // rather than 0 and would fail here.
    EXPECT_EQ(model_rotation.sine, 1.0);
    EXPECT_EQ(model_rotation.cosine, 0.0);
    EXPECT_EQ(batch_request.model_file, "part.DMF");
}

TEST_F(CommandLineTest, DifferencePaintingSetsEveryKey) {
    // One -XD option with the settings it should leave. The sign goes to the area and the margin
    // is stored without it, so -0.05 gives area -1 and margin 0.05. N gives direction 1 and H
    // gives 0. P clears the pen flag, K clears recolouring, and the number after the comma is the
    // offset. The last row has no number and gets a margin of 0.01.
    struct Case {
        const char* option;
        int area;
        double margin;
        int direction, pen_flag, pen, recolour;
        double offset;
    };
    const Case cases[] = {
        {"-XD-0.05N3K,0.5", -1, 0.05, 1, 1, 3, 0, 0.5},
        {"-XD+0.2hP", 1, 0.2, 0, 0, 1, 1, 0.0},
        {"-XD0.1H12", 1, 0.1, 0, 1, 1, 1, 0.0},  // pen 12 is no pen: pen 1
        {"-XDNP", 1, 0.01, 1, 0, 1, 1, 0.0},
    };
    for (const Case& c : cases) {
        reset_records();
        // The model and the output are needed, since an operation without them is dropped.
        parse_command_line(std::string("-D m -O o ") + c.option);
        const DefineSettings& d = define_settings;
        EXPECT_EQ(batch_request.difference_pending, 1) << c.option;
        EXPECT_EQ(d.difference_area, c.area) << c.option;
        EXPECT_DOUBLE_EQ(d.difference_margin, c.margin) << c.option;
        EXPECT_EQ(d.difference_direction, c.direction) << c.option;
        EXPECT_EQ(d.difference_pen_flag, c.pen_flag) << c.option;
        EXPECT_EQ(d.difference_pen, c.pen) << c.option;
        EXPECT_EQ(d.difference_recolour, c.recolour) << c.option;
        EXPECT_DOUBLE_EQ(d.difference_offset, c.offset) << c.option;
        EXPECT_EQ(batch_mode, 1) << c.option;
    }
}

TEST_F(CommandLineTest, PluginNamesAndSuffixes) {
    // A suffix known to a loader or saver keeps the name as typed, so "part.abc" gets no ".DMF"
    // added. The lists are in capitals and the names in small letters to show that case is
    // ignored.
    command_line_plugins.loader_suffixes[0] = ".ABC;.igs";
    command_line_plugins.saver_suffixes[1] = ".XYZ";
    command_line_plugins.modifier_modules[0] = "kxmod2";
    parse_command_line("-D part.abc -O out.xyz -Xkxmod2");
    EXPECT_EQ(batch_request.model_file, "part.abc");
    EXPECT_EQ(batch_request.output_type, 8);
    EXPECT_EQ(batch_request.output_file, "out.xyz");
    // The command is the slot number plus one, because 0 means that no modifier was asked for.
    EXPECT_EQ(batch_request.modifier_command, 1);
    EXPECT_EQ(batch_mode, 1);

    reset_records();
    // The list sits in another slot this time, and the name matches its second entry, so neither
    // the slot nor the place in the list matters.
    command_line_plugins.loader_suffixes[2] = ".ABC;.igs";
    command_line_plugins.modifier_modules[0] = "kxmod2";
    parse_command_line("-D part.IGS -Xkxmod3");  // a known name, not loaded: nothing
    EXPECT_EQ(batch_request.model_file, "part.IGS");
    EXPECT_EQ(batch_request.modifier_command, 0);
    EXPECT_EQ(batch_request.batch_mode, 0);

    reset_records();  // no modifier loaded: the name is no option
    parse_command_line("-D part -O o -Xkxmod2");
    EXPECT_EQ(batch_request.modifier_command, 0);
    EXPECT_EQ(batch_request.model_file, "part.DMF");
}

TEST_F(CommandLineTest, SuffixListsCompareWithoutCase) {
    EXPECT_EQ(file_has_suffix_in_list("a.Abc", ".ABC"), 1);
    EXPECT_EQ(file_has_suffix_in_list("a.def", ".ABC;.DEF"), 1);
    // The whole ending has to match: ".de" is only the start of ".DEF" and does not count. An
    // empty list or an empty name matches nothing.
    EXPECT_EQ(file_has_suffix_in_list("a.de", ".ABC;.DEF"), 0);
    EXPECT_EQ(file_has_suffix_in_list("a.abc", ""), 0);
    EXPECT_EQ(file_has_suffix_in_list("", ".ABC"), 0);
}

TEST_F(CommandLineTest, ProcessArgumentsKeepFileNamesWhole) {
    // The first entry is the program's own name and is left out of the text. Arguments with spaces
    // are put in quotes, except the bracketed block, whose spaces the parser accepts as they are.
    const char* argv[] = {"kirnex",    "-D(100, 100, 30, 0, 0, 0)", "-X6", "-O", "my out.STL,b",
                          "my prog.nc"};
    const std::string text = command_line_text(6, argv);
    EXPECT_EQ(text, "-D(100, 100, 30, 0, 0, 0) -X6 -O \"my out.STL,b\" \"my prog.nc\"");
    // Parsing the joined text shows that the quotes do their work: the spaces stay in both names,
    // and the ",b" inside the quotes is still split off as the format.
    parse_command_line(text);
    EXPECT_EQ(batch_request.nc_file, "my prog.nc");
    EXPECT_EQ(batch_request.run_mode, 6);
    EXPECT_EQ(batch_request.output_file, "my out.STL");
    EXPECT_EQ(batch_request.output_type, OUTPUT_STL_BINARY);
    EXPECT_EQ(block_box.max_corner.z, 30.0);
}

}  // namespace
