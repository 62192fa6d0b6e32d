// What the stamp reads of the machining run that lies above this library: the run mode,
// the program position and the previous stamp point, the move's type, feed and plane, the
// NC line numbers and the compensation state, the settings RAPID FEEDRATE, TOOL CLEARANCE
// and V-VALUE, and the move's peak filter. The run fills the record before each stamp;
// the start values are those of an idle run with the default settings. The run's check
// modes and its fast and optimise flags are read from CheckModes, the work offset from
// MachinePosition. Nothing here changes while a stamp runs.
#pragma once

#include <cstdint>

// Move types as the run numbers them.
constexpr int STAMP_MOVE_RAPID = 0;
constexpr int STAMP_MOVE_LINEAR = 1;
constexpr int STAMP_MOVE_CW_ARC = 2;
constexpr int STAMP_MOVE_CCW_ARC = 3;
constexpr int STAMP_MOVE_NURBS = 132;

// Run modes: 3 draws nothing during the run, above 3 the run only displays paths.
constexpr int STAMP_RUN_MODE_NO_DRAWING = 3;

struct StampContext {
    int run_mode = 0;  // 1 real, 2 skip, 3 result display, 4 and 5 path displays
    // mm, by grid axis u, v, w: the program position minus the grid origin (x0, y0, 0),
    // i.e. the stamp point, and the stamp point before it (a plunge when u and v agree)
    double program_position[3] = {0.0, 0.0, 0.0};
    double previous_point[3] = {0.0, 0.0, 0.0};
    int move_type = STAMP_MOVE_RAPID;  // STAMP_MOVE_*
    double move_feed = 0.0;            // mm/min, the move's feed
    int plane = 17;                    // working plane code: 17 / -17 XY, 18 ZX, 19 YZ
    int main_program_line = 0;         // NC line of the main program
    int move_line = 0;                 // NC line of the current move
    int in_subprogram = 0;             // 1 while the move comes from a sub-program
    int compensated = 0;               // 1 when the move is cutter-compensated
    int compensation_alarm = 0;        // 1 when the move raised the compensation alarm
    int paint_compensation_alarm = 0;  // CHECK RADIUS OFFSET PENKI: paint what such moves cut
    double rapid_feedrate = 999999999.0;  // mm/min, [Define] RAPID FEEDRATE
    int tool_clearance_enabled = 0;       // [Define] TOOL CLEARANCE is not NO
    int torque_volume = 0;                // [Optimize] V-VALUE TORQUE: sum the removed moment
    int peak_filter_on = 0;               // the move's peak filter applies
    double peak_filter_depth = 0.0;       // mm, removed depth above which a node is discounted
    double peak_filter_length = 0.0;      // mm, in-plane length below which it is discounted
    double peak_filter_factor = 1.0;      // factor applied to a discounted node's volume
    int tool_number = 1;                  // magazine slot of the current tool
};

extern StampContext stamp_context;

// Returns the context to its start values.
void reset_stamp_context();

// The line tag of the nodes cut now: the main program's line inside a sub-program, else
// the move's line; negated for a cutter-compensated move.
std::int32_t stamp_line_tag(const StampContext& context);
