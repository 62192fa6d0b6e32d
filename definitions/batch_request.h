// What the command line asked for. The command line is parsed before the settings file is
// read, so the settings reader can take the settings file's name from here and leave alone
// the keys whose values the command line gave. The batch driver consumes the request once
// the main window exists and clears each field when it has acted on it, so a command
// handler that looks here sees only what is still pending. Every field starts at the
// value of a start without arguments.
#pragma once

#include <string>

// output_type values.
constexpr int OUTPUT_NONE = 0;
constexpr int OUTPUT_DMF = 1;
constexpr int OUTPUT_STL_TEXT = 2;
constexpr int OUTPUT_STL_BINARY = 3;
constexpr int OUTPUT_STL_BINARY_BIG_ENDIAN = 4;
constexpr int OUTPUT_VRML_FACES = 5;
constexpr int OUTPUT_VRML_ELEVATION = 6;
constexpr int OUTPUT_SAVER_PLUGIN_FIRST = 7;  // model-saver plug-ins 1..3 are 7..9

// command_result before a command has reported anything.
constexpr int COMMAND_RESULT_NONE = -1000;

// reverse_axis values.
constexpr int REVERSE_AXIS_X = 1;
constexpr int REVERSE_AXIS_Y = 2;

struct BatchRequest {
    std::string settings_file = "kirnex.ini";  // the settings file to read
    int settings_file_given = 0;               // 1 once an argument or /I named it
    std::string colour_file;                   // colour file read after the settings
    int colour_file_given = 0;
    std::string tool_file;  // in place of [Table] TOOL_TABLE
    int tool_file_given = 0;
    int start_tool = 0;           // > 0: made current after the tool file
    std::string controller_file;  // in place of [Table] CONTROLLER_TABLE
    int controller_file_given = 0;
    std::string machine_file;  // in place of [Table] MACHINE_TABLE
    int machine_file_given = 0;
    std::string model_file;  // workpiece model to load
    int model_given = 0;
    int block_given = 0;               // a block by its corners (into BlockBox)
    std::string reference_model_file;  // basic model; BASIC MODEL/DMF not read
    std::string merge_model_file;
    std::string output_file;
    int output_type = OUTPUT_NONE;  // OUTPUT_*
    std::string nc_file;
    int nc_given = 0;
    int run_mode = -1;  // -1 none, 0..7
    int fast_run = 0;
    int sim_plugin = 0;  // 1..3: simulation plug-in
    int quiet_tool_log = 0;
    int quiet_check_logs = 0;
    int exit_code_mode = 0;  // runs 5..7: an aborted run ends the program with -1
    int report_variant = 0;  // 0, 1, 5, 6
    int report_after_run = 0;
    int offset_code = 0;                      // pending offset: 1, 2, 3, 11, 12, 21, 22, 23
    float offset_value = 0.0f;                // mm; OFFSET VALUE is then not read
    int merge_mode = 0;                       // 1 keep higher, -1 keep lower
    int move_mode = 0;                        // 1 shift, 2 minimum corner to a position
    double move_vector[3] = {0.0, 0.0, 0.0};  // mm
    int rotate_mode = 0;                      // 1..5
    int paint_mode = 0;                       // 1 paint all, 2 strip paint
    int pen_strip = 0;                        // pen 1..7, 8 all pens
    int modifier_command = 0;                 // model-modifier plug-in 1..3
    int difference_pending = 0;               // difference keys of [Define] not read
    int control_point_given = 0;              // CONTROL POINT not read
    int window_place_given = 0;               // [Save] X, Y, HEIGHT, WIDE, SCREENS not read
    int batch_mode = 0;                       // copied to the process-wide batch switch
    int batch_pending = 0;                    // the batch driver is to be started once
    // The -P values: mm, 0 when not given. The settings reader takes a non-zero value in
    // place of PITCH(WORK) or PITCH(MOVE), whose keys are then not read.
    double work_pitch = 0.0;
    double move_pitch = 0.0;
    // Start-up values for records of the shell and the cutting pool, which the start-up
    // copies where they belong.
    int ideal_processor = -1;  // -G: the main thread's ideal processor, -1 none
    int pane_font_height = 0;  // -F: pane font height in pixels, 0 none
    // -DPX / -DPY: the next model load is reversed (the reverse dialog's fields).
    int reverse_on_load = 0;
    int reverse_axis = REVERSE_AXIS_X;  // REVERSE_AXIS_*
    int reverse_keep[3] = {0, 0, 0};    // 1 keeps the paint mark, pen, direction
    // The outcome of the last command the batch driver sent: the driver sets it to
    // COMMAND_RESULT_NONE before each command; the workpiece and file commands it sends
    // (load 32784, save 32786, the workpiece operations) store 1 on success and 0 or their
    // negative code on failure. A command that leaves it at NONE has done nothing.
    int command_result = COMMAND_RESULT_NONE;
};

extern BatchRequest batch_request;

// Returns the request to a start without arguments.
void reset_batch_request();
