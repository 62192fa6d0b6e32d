// The simulated NC controller as the controller definition (CTL) file describes it: its
// dialect, least increments, modal defaults, NC rules, text replacements, stop and wait
// rules and the mapping of machine axes onto the workpiece grid. `read_ctl_file` resets
// every field to the value below at each reading, except the fields marked "kept", which
// keep the last value when a file does not give them. The interpreter and the run read
// these records directly; what the interpreter must apply itself after a reading (the
// initial plane, the start work offset) is recorded here for it.
#pragma once

#include <string>
#include <vector>

constexpr int CONTROLLER_NAME_MAX = 511;  // characters kept of NAME(MAX20)
constexpr int MAX_REPLACE_RULES = 30;
constexpr int MAX_STOP_STRINGS = 24;
constexpr int STOP_STRING_MAX = 10;  // characters of one stop string
constexpr int MAX_WAIT_ENTRIES = 10;
constexpr int WAIT_FILE_NAME_MAX = 14;   // characters of one wait file name
constexpr int BLOCK_SKIP_SWITCHES = 10;  // switches 0..9; 1..9 are settable
constexpr int CANNED_CYCLE_COUNT = 20;   // G70..G89

constexpr int DIALECT_DEFAULT = 0;
constexpr int DIALECT_OSP = 1;
constexpr int DIALECT_HEIDENHAIN = 11;

// Stop modes of a run (the run's stop_mode).
constexpr int STOP_MODE_NONE = 0;    // non-stop
constexpr int STOP_MODE_NORMAL = 1;  // at M00
constexpr int STOP_MODE_M01 = 2;     // at M00 and M01
constexpr int STOP_MODE_SINGLE = 3;  // single block
constexpr int STOP_MODE_DEFINE = 4;  // at the stop strings

// One REPLACE rule: every occurrence of `search` (never empty) becomes `replacement`.
struct ReplaceRule {
    std::string search;
    std::string replacement;  // may be empty
};

struct ControllerDefinition {
    std::string controller_name;                     // NAME(MAX20), at most 511 chars; kept
    int name_colours[6] = {255, 0, 0, 255, 255, 0};  // text R, G, B, background R, G, B
    std::vector<ReplaceRule> replace_rules;          // at most 30
    int scale_unit = 1000;                           // least increments per unit scale factor
    int angle_unit = 1000;                           // least increments per degree
    int length_unit = 1000;                          // least increments per mm
    double rounding_tolerance = 0.0005;              // mm
    int decimal_point_mode = 0;                      // 0 NO, 1 YES, 2 other word, 3 NORMAL
    int dialect = DIALECT_DEFAULT;                   // 0 default, 1 OSP, 11 HEIDENHAIN
    int dialect_osp = 0;                             // PRODUCT flags
    int dialect_mazak = 0;
    int dialect_siemens = 0;
    int dialect_heidenhain = 0;
    int pre_read = 0;        // lookahead blocks, 0 off
    int only_g40_mode = 1;   // 1 OFFSET, 2 RESET
    int initial_plane = 17;  // 17, 18, 19
    int return_level = 1;    // 0 R level (G99), 1 initial level (G98)
    int check_f0 = 0;
    float r_tolerance = 1000000.0f;  // mm, arc radius difference; kept
    int code_check = 0;
    std::string check_characters;  // CHECK CHAR; empty: every character passes
    int radius_offset_stop = 0;    // CHECK RADIUS OFFSET STOP
    int radius_offset_list = 0;    // 1 LIST, 2 OPEN
    int radius_offset_paint = 0;   // PENKI
    int radius_offset_check = 0;   // 1 when any of the three is set
    int compensation_alarm = 0;
    int check_reverse_arc = 0;
    int check_over_offset = 0;
    float smooth_angle = 2.0f;    // degrees; kept
    int feed_mode = 0;            // 0 DIRECT, 1 INDIRECT, 2 AUTO1, 3 AUTO2
    int offset_memory_type = 3;   // 1, 2, 3 (memory types A, B, C)
    int g92_mode = 0;             // 0 NORMAL, 1 MOVE
    int g49_mode = 0;             // 0 NORMAL, 1 KEEP
    int rapid_path_type = 0;      // 0 LINE, 1 ASYNC1/ASYNC, 2 ASYNC2, 9 UNKNOWN
    int rapid_straight_line = 0;  // G00PATH LINE
    unsigned char block_skip_switches[BLOCK_SKIP_SWITCHES] = {};  // 1 = switch on
    int block_skip_on = 0;                             // 1 when one of switches 1..9 is on
    std::vector<std::string> stop_strings;             // at most 24, each 1..10 chars
    int concave_arc_feed = 1;                          // 1 adjust, 0 KEEP
    float g73_peck_depth = 1.0f;                       // mm; kept
    float g83_peck_depth = 1.0f;                       // mm; kept
    double cycle_clearances[CANNED_CYCLE_COUNT] = {};  // mm, index 0 G70 .. 19 G89
    int cycle_l0_ignore = 0;
    int cycle_k0_ignore = 0;
    int scale_effect[3] = {1, 1, 1};  // X, Y, Z; 0 after SCALE EFFECT(..) OFF
    double scale_factors[3] = {1.0, 1.0, 1.0};
    double scaling_centre[3] = {};                 // mm; set by the interpreter
    double rotation_angle = 0.0;                   // degrees
    char axis_letters[3] = {'X', 'Y', 'Z'};        // address letter of grid axes 0, 1, 2
    char arc_centre_letters[3] = {'I', 'J', 'K'};  // arc-centre letter of grid axes 0, 1, 2
    char char_letters[3] = {'X', 'Y', 'Z'};        // letters of machine axes X, Y, Z
    int axis_negative[3] = {};                     // sign flag of machine axes X, Y, Z
    char start_code = ' ';                         // EOR character; blank: none
    int d_auto = 0;                                // D-CODE VALUE AUTO
    int h_auto = 0;                                // H-CODE VALUE AUTO
    int memory_run = 0;                            // RUN TYPE MEMORY
    int plane_codes[3] = {17, 18, 19};             // signed grid plane of G17, G18, G19
    std::string axis_label_strings[3] = {"\tX", "\tY", "\tZ"};  // TAB + char_letters[i]
};

// What the run takes from the controller definition for stopping and waiting; the run's
// stop mode lives here because the definition sets it and the stop-mode commands change it.
struct RunStopOptions {
    int stop_mode = STOP_MODE_NONE;                 // STOP OPTION at each reading
    int wait_m_codes[MAX_WAIT_ENTRIES] = {};        // WAIT M-CODE list
    std::string wait_file_names[MAX_WAIT_ENTRIES];  // plain names in the current folder
    int wait_count = 0;
};

// The work offset the interpreter starts from after a reading: the work index (1, or 0
// after PRODUCT OSP) and the active work offset derived from it.
struct StartWorkOffset {
    int work_index = 1;
    double work_offset[3] = {};  // mm, machine = program + work_offset
};

extern ControllerDefinition controller_definition;
extern RunStopOptions run_stop_options;
extern StartWorkOffset start_work_offset;

// Returns the three records to their program-start values (kept fields included).
void reset_controller_definition();
