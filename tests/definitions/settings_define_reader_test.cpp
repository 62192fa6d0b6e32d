// Section [Define]: defaults, value words, numbers and lists, the derived values (light
// angles, stop flag, thread counts, move pitch) and the values that keep their defaults
// because they would break the program.
#include "definitions/settings_define_reader.h"

#include <cmath>
#include <functional>

#include "definitions/pane_layout.h"
#include "definitions/settings_reader.h"
#include "settings_test_folder.h"

namespace {

class DefineReaderTest : public SettingsTestFolder {
  protected:
    // Runs the first pass, then the second, over a [Define] section made of these lines. The
    // records are not reset here, so a second call in one test starts from what the first one
    // left; tests that need defaults call reset_records before it.
    void read_define(const std::string& lines) {
        write_ini("[Define]\n" + lines);
        read_define_first_pass();
        read_define_second_pass();
    }
};

TEST_F(DefineReaderTest, MissingFileGivesEveryDefault) {
    // The path names a file that does not exist, so both passes must supply each value themselves.
    settings.location.settings_path = path("none.ini");
    read_define_first_pass();
    read_define_second_pass();
    const DefineSettings& d = define_settings;
    EXPECT_EQ(d.hold_key, 17);
    EXPECT_EQ(d.stop_key, 27);
    EXPECT_EQ(d.perspective, 1);
    EXPECT_EQ(d.path_result, 1);
    EXPECT_EQ(d.basic_axis, 1);
    EXPECT_EQ(d.cut_thread_count, 0);
    EXPECT_EQ(d.cut_extra_threads, 0);
    EXPECT_FLOAT_EQ(d.angle_a, 315.0f);
    EXPECT_FLOAT_EQ(d.angle_b, 45.0f);
    // The magazine size is held twice, in define_settings and in tool_table, and both copies must
    // agree.
    EXPECT_EQ(d.max_magazine, 200);
    EXPECT_EQ(tool_table.max_magazine, 200);
    EXPECT_EQ(check_modes.rapid_check, 1);
    EXPECT_EQ(check_modes.arbor_check, 3);
    EXPECT_EQ(check_modes.any_check_pauses, 0);
    EXPECT_EQ(grid_config.auto_pitch, 0);
    EXPECT_DOUBLE_EQ(grid_config.work_pitch, 1.0);
    EXPECT_DOUBLE_EQ(grid_config.move_pitch, 1.0);
    EXPECT_DOUBLE_EQ(grid_config.minimum_pitch, 0.001);
    EXPECT_DOUBLE_EQ(shading_light.vector[2], 1.0);
    EXPECT_DOUBLE_EQ(shading_light.azimuth, 0.0);
    EXPECT_EQ(view_fit.target_area, 0);
    for (int i = 0; i < COLOR_COUNT; ++i)
        EXPECT_EQ(color_table.colors[i], default_colour(i)) << "entry " << i;
    // The loop compares the table with default_colour, which would pass with any defaults. This
    // line ties one entry to a known colour.
    EXPECT_EQ(color_table.colors[COLOR_BACKGROUND], COLOUR_WHITE);
}

// One ini text, the value to look at and what it must be. The function is called after the read,
// so it sees the global record as it then stands. A double holds the integer fields exactly,
// 999999999 included.
struct DefineCase {
    const char* lines;
    std::function<double()> field;
    double expected;
};

// Some keys set a field whose name suggests another: STOP KEY sets hold_key and ESCAPE KEY sets
// stop_key. DIFFERENCE KEEP SAME COLOR=YES turns difference_recolour off, and WORK COLOR2 lands in
// the pending colours, not the live ones. A number for TOOL CLEARANCE sets two fields, mode 2 and
// the clearance itself. An unknown word such as STOP KEY=F1 leaves the default 17.
TEST_F(DefineReaderTest, ValueWordsAndNumbers) {
    // Colour parts are held to 0..255 with red in the low byte: 300,-5,128 becomes 255,0,128,
    // which is 255 + 128 * 65536 = 8388863. The DIFFERENCE COLOR rows pack two fields as pen * 10
    // + flag, so PEN3 gives 31, while PEN9 falls back to pen 1 and gives 11. EXPAND RATE refuses
    // 0, negative values and 1e999, which is too large for a double, and stays at 5. MAX MAGAZINE
    // likewise stays at 200 for 0 and -5.
    const DefineCase cases[] = {
        {"STOP KEY=SPACE\n", [] { return define_settings.hold_key; }, 32},
        {"STOP KEY=PAUSE\n", [] { return define_settings.hold_key; }, 19},
        {"STOP KEY=CTRL\n", [] { return define_settings.hold_key; }, 17},
        {"STOP KEY=F1\n", [] { return define_settings.hold_key; }, 17},
        {"ESCAPE KEY=BREAK\n", [] { return define_settings.stop_key; }, 3},
        {"ESCAPE KEY=PAUSE\n", [] { return define_settings.stop_key; }, 19},
        {"ESCAPE KEY=ESC\n", [] { return define_settings.stop_key; }, 27},
        {"OPTIMIZE DRAWING=NO_OLD\n", [] { return define_settings.optimize_drawing_copy; }, 1},
        {"OPTIMIZE DRAWING=NO\n", [] { return define_settings.optimize_drawing; }, 0},
        {"OPTIMIZE DOTS=0.5\n", [] { return define_settings.optimize_dots; }, 1.0},
        {"OPTIMIZE DOTS=4.5\n", [] { return define_settings.optimize_dots; }, 4.5},
        {"DISPLAY GUIDANCE=YES\n", [] { return define_settings.display_guidance; }, 1},
        {"COLOR MODE=DIRECTION\n", [] { return define_settings.color_mode; }, 1},
        {"TOOL-TOP COLOR MODE=PEN COLOR\n", [] { return define_settings.tool_top_color_mode; }, 0},
        {"TOOL-TOP COLOR MODE=PEN COLOR\n", [] { return color_table.pending_tool_top_mode; }, 0},
        {"NEW CONTROL POINT=SPECIFY\n", [] { return define_settings.new_control_point; }, 2},
        {"NEW CONTROL POINTD=CURRENT\n", [] { return define_settings.new_control_point_d; }, 1},
        {"TOOL BASE POINT=R-HEIGHT\n", [] { return define_settings.tool_base_point; }, 3},
        {"TOOL BASE POINT=TOP\n", [] { return define_settings.tool_base_point; }, 0},
        {"LENGTH TYPE=TYPE3\n", [] { return define_settings.length_type; }, 3},
        {"RAPID FEEDRATE=NO\n", [] { return define_settings.rapid_feedrate; }, 999999999.0},
        {"RAPID FEEDRATE=12000\n", [] { return define_settings.rapid_feedrate; }, 12000},
        {"TOOL CLEARANCE=0.5\n", [] { return define_settings.tool_clearance_mode; }, 2},
        {"TOOL CLEARANCE=0.5\n", [] { return define_settings.tool_clearance; }, 0.5},
        {"ARBOR CLEARANCE=YES\n", [] { return define_settings.arbor_clearance_mode; }, 1},
        {"PATH(RESULT)=NO\n", [] { return define_settings.path_result; }, 0},
        {"BASIC AXIS=OFF\n", [] { return define_settings.basic_axis; }, 0},
        {"PROGRESS BAR=ON\n", [] { return define_settings.progress_bar; }, 1},
        {"UPDATE=FULL\n", [] { return define_settings.update; }, 1},
        {"SOUND=YES\n", [] { return define_settings.sound; }, 1},
        {"VOLUME UNIT=m3\n", [] { return define_settings.volume_unit; }, 1},
        {"VOLUME UNIT=mm3\n", [] { return define_settings.volume_unit; }, 0},
        {"OFFSET VALUE=2.5\n", [] { return define_settings.offset_value; }, 2.5},
        {"PERSPECTIVE=OFF\n", [] { return define_settings.perspective; }, 0},
        {"DISCOLORATION MODE=ON\n", [] { return discolour_levels.mode; }, 1},
        {"DISCOLORATION UPPER LEVEL=-1.5\n", [] { return discolour_levels.upper_level; }, -1.5},
        {"IME VERSION=OLD\n", [] { return define_settings.ime_version; }, 0},
        {"DIFFERENCE AREA=MINUS\n", [] { return define_settings.difference_area; }, -1},
        {"DIFFERENCE DIRECTION=NORMAL\n", [] { return define_settings.difference_direction; }, 1},
        {"DIFFERENCE COLOR=PEN9\n",
         [] { return define_settings.difference_pen * 10 + define_settings.difference_pen_flag; },
         11},
        {"DIFFERENCE COLOR=PEN3\n",
         [] { return define_settings.difference_pen * 10 + define_settings.difference_pen_flag; },
         31},
        {"DIFFERENCE COLOR=PENKI\n", [] { return define_settings.difference_pen_flag; }, 0},
        {"DIFFERENCE KEEP SAME COLOR=YES\n", [] { return define_settings.difference_recolour; }, 0},
        {"WELDING(PEN)=3\n", [] { return define_settings.welding_pen; }, 3},
        {"HERA(WIDTH)=2.25\n", [] { return define_settings.hera_width; }, 2.25},
        {"ANGLE-A=30.5\n", [] { return define_settings.angle_a; }, 30.5},
        {"EXPAND RATE=2\n", [] { return define_settings.expand_rate; }, 2.0},
        {"EXPAND RATE=0\n", [] { return define_settings.expand_rate; }, 5.0},
        {"EXPAND RATE=-3\n", [] { return define_settings.expand_rate; }, 5.0},
        {"EXPAND RATE=1e999\n", [] { return define_settings.expand_rate; }, 5.0},
        {"THIN COUNT=7\n", [] { return define_settings.thin_count; }, 7},
        {"THIN X-EDGE=CUT\n", [] { return define_settings.thin_x_edge; }, 0},
        {"MAX MAGAZINE=50\n", [] { return tool_table.max_magazine; }, 50},
        {"MAX MAGAZINE=0\n", [] { return tool_table.max_magazine; }, 200},
        {"MAX MAGAZINE=-5\n", [] { return define_settings.max_magazine; }, 200},
        {"PEN1 COLOR=black\n", [] { return color_table.colors[COLOR_PEN1]; }, 0},
        {"PEN1 COLOR=BLACKISH\n", [] { return color_table.colors[COLOR_PEN1]; }, 0},
        {"PEN2 COLOR=300,-5,128\n", [] { return color_table.colors[COLOR_PEN1 + 1]; }, 8388863},
        {"BACKGROUND=(0,0,255)\n", [] { return color_table.colors[COLOR_BACKGROUND]; }, 0xFF0000},
        {"WORK COLOR2=white\n", [] { return color_table.pending[COLOR_DISCOLORATION]; }, 0xFFFFFF},
        {"TOOL-TOP COLOR=(1,2,3)\n", [] { return color_table.colors[COLOR_EFFECTIVE_TOOL_TOP]; },
         0x030201},
    };
    for (const DefineCase& c : cases) {
        // Many rows expect a default, so a value left by the row before would hide a failure or
        // cause one.
        reset_records();
        read_define(c.lines);
        EXPECT_DOUBLE_EQ(c.field(), c.expected) << c.lines;
    }
}

TEST_F(DefineReaderTest, ThreadCounts) {
    // The extra count is one less than the count, and 0 when the count is 0. ON and YES take the
    // number of processors but at least 1, so 0 processors still give 1. A plain number is used as
    // it is up to MAX_WORKER_THREADS; 0, negative numbers and unknown words give 0.
    struct Case {
        const char* value;
        int processors, count, extra;
    } cases[] = {
        {"NO", 8, 0, 0},
        {"OFF", 8, 0, 0},
        {"ON", 1, 1, 0},
        {"YES", 8, 8, 7},
        {"ON", 0, 1, 0},
        {"4", 8, 4, 3},
        {"1", 8, 1, 0},
        {"0", 8, 0, 0},
        {"-3", 8, 0, 0},
        {"nothing", 8, 0, 0},
        {"100000", 8, MAX_WORKER_THREADS, MAX_WORKER_THREADS - 1},
    };
    for (const Case& c : cases) {
        // No row expects -9, so an output that parse_thread_count failed to set would show.
        int count = -9, extra = -9;
        parse_thread_count(c.value, c.processors, count, extra);
        EXPECT_EQ(count, c.count) << c.value;
        EXPECT_EQ(extra, c.extra) << c.value;
    }
    // threadnc feeds the cut counts and threadno the offset counts. 4 and 2 threads give 3 and 1
    // extra.
    read_define("threadnc=4\nthreadno=2\n");
    EXPECT_EQ(define_settings.cut_thread_count, 4);
    EXPECT_EQ(define_settings.cut_extra_threads, 3);
    EXPECT_EQ(define_settings.offset_thread_count, 2);
    EXPECT_EQ(define_settings.offset_extra_threads, 1);
}

TEST_F(DefineReaderTest, SpindleCheckLimitsNeedBothNumbers) {
    // YES turns the check on as mode 1 without pausing the run, so any_check_pauses stays 0.
    read_define("SPINDLE CHECK=YES 500,12000\n");
    EXPECT_EQ(check_modes.spindle_check, 1);
    EXPECT_DOUBLE_EQ(check_modes.spindle_min, 500.0);
    EXPECT_DOUBLE_EQ(check_modes.spindle_max, 12000.0);
    EXPECT_EQ(check_modes.any_check_pauses, 0);

    reset_records();
    // One number is not a range. The check is still on, but both limits stay 0, and 500 is not
    // kept as a lower limit.
    read_define("SPINDLE CHECK=YES 500\n");
    EXPECT_EQ(check_modes.spindle_check, 1);
    EXPECT_DOUBLE_EQ(check_modes.spindle_min, 0.0);
    EXPECT_DOUBLE_EQ(check_modes.spindle_max, 0.0);

    reset_records();
    // The numbers may follow the word with no space between. STOP is mode 2 and must also raise
    // the common pause flag.
    read_define("SPINDLE CHECK=STOP100,200\n");
    EXPECT_EQ(check_modes.spindle_check, 2);
    EXPECT_DOUBLE_EQ(check_modes.spindle_min, 100.0);
    EXPECT_DOUBLE_EQ(check_modes.spindle_max, 200.0);
    EXPECT_EQ(check_modes.any_check_pauses, 1);

    reset_records();
    // With NO the numbers are ignored, so the upper limit stays 0 and does not become 6.
    read_define("SPINDLE CHECK=NO 5,6\n");
    EXPECT_EQ(check_modes.spindle_check, 0);
    EXPECT_DOUBLE_EQ(check_modes.spindle_max, 0.0);
}

TEST_F(DefineReaderTest, InterferenceArborCheckAndTheStopFlag) {
    // INTERFERENCE sets the rapid check and also a start value for the arbor check: NO and TOOL
    // give arbor 1, ARBOR gives 3. An ARBOR CHECK line then replaces that value, as CUT does with
    // 2 in the sixth row. The last column is 1 as soon as one check stands at its STOP value,
    // which is 2 for rapid, 4 for arbor and 3 for length. The unknown word MAYBE gives length 2
    // and no stop.
    struct Case {
        const char* lines;
        int rapid, arbor, length, stops;
    } cases[] = {
        {"INTERFERENCE=STOP\nARBOR CHECK=NO\n", 2, 0, 0, 1},
        {"INTERFERENCE=NO\n", 0, 1, 0, 0},
        {"INTERFERENCE=TOOL\n", 1, 1, 0, 0},
        {"INTERFERENCE=ARBOR\n", 0, 3, 0, 0},
        {"INTERFERENCE=YES\nARBOR CHECK=STOP\n", 1, 4, 0, 1},
        {"INTERFERENCE=NO\nARBOR CHECK=CUT\nHEIGHT CHECK=STOP\n", 0, 2, 3, 1},
        {"HEIGHT CHECK=MAYBE\n", 1, 3, 2, 0},
    };
    for (const Case& c : cases) {
        // The first row raises the pause flag and the second expects it at 0, so the records must
        // be cleared between rows.
        reset_records();
        read_define(c.lines);
        EXPECT_EQ(check_modes.rapid_check, c.rapid) << c.lines;
        EXPECT_EQ(check_modes.arbor_check, c.arbor) << c.lines;
        EXPECT_EQ(check_modes.length_check, c.length) << c.lines;
        EXPECT_EQ(check_modes.any_check_pauses, c.stops) << c.lines;
    }
    reset_records();
    // tip_check alone is at STOP here, which shows that it too feeds the common pause flag.
    read_define("CHIP-W CHECK=STOP\n");
    EXPECT_EQ(check_modes.tip_check, 3);
    EXPECT_EQ(check_modes.any_check_pauses, 1);
}

TEST_F(DefineReaderTest, LightVectorGivesAzimuthAndElevation) {
    // The vector is scaled to length 1, so each part is 1/sqrt(3). The elevation is measured from
    // the Z axis: acos(1/sqrt(3)) = 54.7356 degrees. The azimuth is the angle in XY, 45 degrees
    // for equal X and Y. The angle is also kept in define_settings.
    read_define("LIGHT VECTOR=(1,1,1)\n");
    EXPECT_NEAR(shading_light.azimuth, 45.0, 1e-9);
    EXPECT_NEAR(shading_light.elevation, 54.7356, 1e-4);
    EXPECT_NEAR(define_settings.light_azimuth, 45.0, 1e-9);
    EXPECT_NEAR(shading_light.vector[0], 1.0 / std::sqrt(3.0), 1e-12);

    // The angle of (1,-1) is -45 degrees and must come out as 315, in the range from 0 to 360.
    // With Z at 0 the light lies in the XY plane, 90 degrees from the axis.
    read_define("LIGHT VECTOR=(1,-1,0)\n");
    EXPECT_NEAR(shading_light.azimuth, 315.0, 1e-9);
    EXPECT_NEAR(shading_light.elevation, 90.0, 1e-5);

    read_define("LIGHT VECTOR=(0,0,0)\n");  // no direction: the light stays where it was
    EXPECT_NEAR(shading_light.azimuth, 315.0, 1e-9);
    // A zero vector has no length to divide by. Had it been scaled all the same, the parts would
    // be NaN and this sum would fail; it must still be the unit vector of the read before.
    EXPECT_NEAR(shading_light.vector[0] * shading_light.vector[0] +
                    shading_light.vector[1] * shading_light.vector[1] +
                    shading_light.vector[2] * shading_light.vector[2],
                1.0, 1e-12);
}

TEST_F(DefineReaderTest, TargetAreaReadsSixNumbersUnlessNo) {
    // The first three numbers are the low corner and the last three the high corner: (1,2,3) and
    // (40,50,60).
    read_define("TARGET AREA=(1,2,3,40,50,60)\n");
    EXPECT_EQ(view_fit.target_area, 1);
    EXPECT_DOUBLE_EQ(view_fit.target_min.z, 3.0);
    EXPECT_DOUBLE_EQ(view_fit.target_max.x, 40.0);
    EXPECT_DOUBLE_EQ(view_fit.target_max.z, 60.0);
    // The word before the numbers is skipped. The four numbers not given become 0, so the high Z
    // goes from 60 to 0 and does not keep the value of the first read.
    read_define("TARGET AREA=YES 1,2\n");
    EXPECT_EQ(view_fit.target_area, 1);
    EXPECT_DOUBLE_EQ(view_fit.target_min.y, 2.0);
    EXPECT_DOUBLE_EQ(view_fit.target_max.z, 0.0);
    // NO must switch off the area that the read before had turned on, since nothing was reset in
    // between.
    read_define("TARGET AREA=NO\n");
    EXPECT_EQ(view_fit.target_area, 0);
}

TEST_F(DefineReaderTest, WorkAndMovePitches) {
    // AUTO without a number takes 20000 as the cell limit and 1.0 as the move factor. The height
    // grid's pitch stands at 1.0 after the read.
    read_define("PITCH(WORK)=AUTO\nPITCH(MOVE)=AUTO\n");
    EXPECT_EQ(grid_config.auto_pitch, 1);
    EXPECT_EQ(grid_config.auto_cell_limit, 20000);
    EXPECT_DOUBLE_EQ(height_grid.pitch, 1.0);
    EXPECT_EQ(grid_config.auto_move_pitch, 1);
    EXPECT_DOUBLE_EQ(grid_config.move_pitch_factor, 1.0);

    reset_records();
    // A number after AUTO is the cell limit and not a pitch.
    read_define("PITCH(WORK)=AUTO 50000\n");
    EXPECT_EQ(grid_config.auto_cell_limit, 50000);

    reset_records();
    // The number after AUTO in PITCH(MOVE) is a factor on the work pitch: 2 * 0.5 = 1.0. The work
    // pitch must therefore be known before the move pitch is worked out.
    read_define("PITCH(WORK)=0.5\nPITCH(MOVE)=AUTO 2\nMINIMUM PITCH(WORK)=0.01\n");
    EXPECT_EQ(grid_config.auto_pitch, 0);
    EXPECT_DOUBLE_EQ(grid_config.work_pitch, 0.5);
    // The work pitch is kept in three places, work_pitch, configured_pitch and the height grid's
    // own pitch, and a change to one must reach the others.
    EXPECT_DOUBLE_EQ(grid_config.configured_pitch, 0.5);
    EXPECT_DOUBLE_EQ(height_grid.pitch, 0.5);
    EXPECT_DOUBLE_EQ(grid_config.move_pitch, 1.0);
    EXPECT_DOUBLE_EQ(grid_config.minimum_pitch, 0.01);

    reset_records();
    // Both values are refused and the default 1.0 stays in their place.
    read_define("PITCH(WORK)=0\nPITCH(MOVE)=-2\n");  // nothing can be laid out or stepped at 0
    EXPECT_DOUBLE_EQ(grid_config.work_pitch, 1.0);
    EXPECT_DOUBLE_EQ(grid_config.move_pitch, 1.0);

    reset_records();
    batch_request.work_pitch = 0.2;  // the command line's pitches win over the keys
    batch_request.move_pitch = 0.1;
    // AUTO in the file must not switch auto_pitch on when the command line gave 0.2. That pitch
    // has to reach the height grid as well, and 0.1 replaces the file's 3.
    read_define("PITCH(WORK)=AUTO\nPITCH(MOVE)=3\n");
    EXPECT_EQ(grid_config.auto_pitch, 0);
    EXPECT_DOUBLE_EQ(grid_config.work_pitch, 0.2);
    EXPECT_DOUBLE_EQ(height_grid.pitch, 0.2);
    EXPECT_DOUBLE_EQ(grid_config.move_pitch, 0.1);
}

TEST_F(DefineReaderTest, OverLongProgressNameIsRefused) {
    // 23 characters is the longest name taken. One more and the whole name is dropped, leaving the
    // field empty rather than cut short.
    read_define("PROGRESS NAME=" + std::string(23, 'n') + "\n");
    EXPECT_EQ(define_settings.progress_name, std::string(23, 'n'));
    reset_records();
    read_define("PROGRESS NAME=" + std::string(24, 'n') + "\n");
    EXPECT_EQ(define_settings.progress_name, "");
}

TEST_F(DefineReaderTest, ReadSettingsReadsBothPassesAndSizesTheMagazine) {
    // Written under the name that read_settings looks for itself, so this test also covers finding
    // the file, which read_define leaves out.
    write_file("kirnex.ini",
               "[Define]\nMAX MAGAZINE=30\nANGLE-B=10\nPITCH(WORK)=0.25\nPITCH(MOVE)=AUTO 4\n");
    read_settings();
    EXPECT_EQ(tool_table.max_magazine, 30);
    EXPECT_FLOAT_EQ(define_settings.angle_b, 10.0f);
    // Factor times work pitch again, 4 * 0.25 = 1.0, this time through the full read.
    EXPECT_DOUBLE_EQ(grid_config.move_pitch, 1.0);
    // No key in this ini names a pane position, so these figures do not come from the file.
    EXPECT_EQ(pane_layout.go_button.left, 55);
    EXPECT_EQ(pane_layout.workpiece_values[6].bottom, 438);
    EXPECT_EQ(pane_layout.measured_labels[0].right, 135);
    EXPECT_EQ(pane_layout.measured_labels[1].right, 65);
}

}  // namespace
