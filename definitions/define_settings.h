// The values of section [Define] of the settings file, one field per key, with the value
// the key's default text gives. The settings reader fills the record; every layer from
// the definitions up reads it directly. Keys kept in records of a lower layer are not
// repeated here: the pitches (GridConfig), TARGET AREA (ViewFit), the discolouration keys
// (DiscolourLevels), the check modes (CheckModes); the colours live in the colour table.
#pragma once

#include <string>

constexpr int DEFAULT_MAX_MAGAZINE = 200;
constexpr int PROGRESS_NAME_MAX_CHARS = 23;
constexpr double DEFAULT_EXPAND_RATE = 5.0;  // EXPAND RATE, the zoom ratio of W and S

// TOOL BASE POINT values.
constexpr int TOOL_BASE_BOTTOM = 0;
constexpr int TOOL_BASE_BALL_CENTER = 1;
constexpr int TOOL_BASE_F_CENTER = 2;
constexpr int TOOL_BASE_R_HEIGHT = 3;
constexpr int TOOL_BASE_LENGTH_TOP = 4;
constexpr int TOOL_BASE_ARBOR_TOP = 5;

// TOOL CLEARANCE and ARBOR CLEARANCE modes.
constexpr int CLEARANCE_NO = 0;
constexpr int CLEARANCE_YES = 1;
constexpr int CLEARANCE_VALUE = 2;

struct DefineSettings {
    // display
    double light_vector[3] = {0.0, 0.0, 1.0};  // LIGHT VECTOR, normalised
    double light_azimuth = 0.0;       // degrees, from LIGHT VECTOR
    double light_elevation = 0.0;     // degrees, from LIGHT VECTOR
    int optimize_drawing = 2;         // OPTIMIZE DRAWING: 0 NO, 1 NO_OLD, 2 otherwise
    int optimize_drawing_copy = 2;    // second field set to the same value
    float optimize_dots = 3.0f;       // OPTIMIZE DOTS, at least 1.0
    int mesh_mode = 0;                // MESH MODE
    int display_guidance = 2;         // DISPLAY GUIDANCE: 0 NO, 1 YES, 2 DETAIL
    int color_mode = 0;               // COLOR MODE: 0 TOOL-PEN, 1 cutting direction
    int tool_top_color_mode = 1;      // TOOL-TOP COLOR MODE: 0 PEN, 1 SPECIFIED

    // workpiece and control point
    float work_margin[3] = {0.0f, 0.0f, 0.0f};  // WORK MARGIN(X), (Y), (Z), mm
    double control_point[3] = {0.0, 0.0, 0.0};  // CONTROL POINT, mm
    int new_control_point_d = 0;      // NEW CONTROL POINTD: 0 BOX-TOP, 1 CURRENT, 2 SPECIFY
    int new_control_point = 0;        // NEW CONTROL POINT: 0 BOX-TOP, 1 CURRENT, 2 SPECIFY
    double specified_point_d[3] = {0.0, 0.0, 100.0};  // SPECIFIED POINTD, mm
    double specified_point[3] = {0.0, 0.0, 100.0};    // SPECIFIED POINT, mm
    int tool_base_point = TOOL_BASE_BOTTOM;            // TOOL BASE POINT, TOOL_BASE_*

    // hand tools
    float welding_height = 0.5f;      // WELDING(HEIGHT), mm
    float welding_width = 5.0f;       // WELDING(WIDTH), mm
    int welding_pen = 0;              // WELDING(PEN), colour position
    float grinder_depth = 1.0f;       // GRINDER(DEPTH), mm
    float grinder_width = 3.0f;       // GRINDER(WIDTH), mm
    int grinder_pen = 0;              // GRINDER(PEN)
    float paper_depth = 0.1f;         // PAPER(DEPTH), mm
    float paper_width = 1.0f;         // PAPER(WIDTH), mm
    int paper_pen = 0;                // PAPER(PEN)
    float brush_width = 1.0f;         // BRUSH(WIDTH), mm
    float hera_width = 1.0f;          // HERA(WIDTH), mm

    // checks (the check modes themselves are in CheckModes)
    int length_type = 1;              // LENGTH TYPE: TYPE1..TYPE4 give 1..4
    double rapid_feedrate = 999999999.0;  // RAPID FEEDRATE, mm/min
    int tool_clearance_mode = CLEARANCE_NO;   // TOOL CLEARANCE, CLEARANCE_*
    double tool_clearance = 0.0;              // mm, its value in mode 2
    int arbor_clearance_mode = CLEARANCE_NO;  // ARBOR CLEARANCE, CLEARANCE_*
    double arbor_clearance = 0.0;             // mm, its value in mode 2

    // display, run and program keys
    int path_start = 0;               // PATH(START)
    int path_result = 1;              // PATH(RESULT)
    int tool_display = 1;             // TOOL DISPLAY
    int construction_point = 0;       // CONSTRUCTION POINT
    int boundary_box = 1;             // BOUNDARY BOX
    int basic_axis = 1;               // BASIC AXIS
    int progress_bar = 1;             // PROGRESS BAR
    std::string progress_name;        // PROGRESS NAME, at most 23 characters
    int update = 0;                   // UPDATE: 1 for YES or FULL
    int sound = 0;                    // SOUND
    int ignore_g00 = 0;               // IGNORE G00
    int difference_mode = 0;          // DIFFERENCE MODE: 1 ALWAYS, 0 TMP
    int cut_thread_count = 0;         // threadnc: cutting bands (0 no workers)
    int cut_extra_threads = 0;        // threadnc: pooled threads, count - 1
    int offset_thread_count = 0;      // threadno: workpiece offset threads
    int offset_extra_threads = 0;     // threadno: count - 1
    int volume_unit = 0;              // VOLUME UNIT: 0 mm3, 1 m3
    float offset_value = 5.0f;        // OFFSET VALUE, mm
    int hold_key = 17;                // STOP KEY: virtual-key code that pauses a run
    int stop_key = 27;                // ESCAPE KEY: virtual-key code that ends a run
    int perspective = 1;              // PERSPECTIVE
    int ime_version = 1;              // IME VERSION: 0 OLD, 1 otherwise

    // difference painting
    int difference_area = 1;          // DIFFERENCE AREA: -1 MINUS, 1 otherwise
    double difference_margin = 0.01;  // DIFFERENCE MARGIN, mm
    int difference_direction = 0;     // DIFFERENCE DIRECTION: 1 NORMAL, 0 HEIGHT
    int difference_pen_flag = 0;      // DIFFERENCE COLOR: 0 PENKI (paint), 1 PEN n
    int difference_pen = 1;           // its pen 1..7
    int difference_recolour = 1;      // DIFFERENCE KEEP SAME COLOR: YES gives 0
    double difference_offset = 0.0;   // DIFFERENCE OFFSET, mm

    // second pass
    float angle_a = 315.0f;           // ANGLE-A, view azimuth, degrees
    float angle_b = 45.0f;            // ANGLE-B, view tilt, degrees
    double expand_rate = DEFAULT_EXPAND_RATE;  // EXPAND RATE, > 0 and finite
    int max_magazine = DEFAULT_MAX_MAGAZINE;  // MAX MAGAZINE: highest slot of the tool table
    int thin_count = 5;               // THIN COUNT
    int thin_x_edge = 1;              // THIN X-EDGE: 1 ADD
    int thin_y_edge = 1;              // THIN Y-EDGE: 1 ADD
};

extern DefineSettings define_settings;

// Returns every [Define] value to the one its default text gives.
void reset_define_settings();
