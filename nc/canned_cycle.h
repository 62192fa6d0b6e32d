// Registers of the canned drilling cycles and the list of points a cycle block expands
// into (the cutter compensation also queues its corner points here). The block words set
// the registers; the move generator hands the points out one by one (index < count).
#pragma once

constexpr int CYCLE_NONE = 80;  // cycle_code / defined_cycle when no cycle is set
constexpr int CYCLE_POINT_CAPACITY = 1000;
constexpr int CYCLE_PECK_POINT_LIMIT = 995;  // peck loops stop beyond this many points

// return_mode values.
constexpr int CYCLE_RETURN_R_LEVEL = 0;    // G99, OSP M54
constexpr int CYCLE_RETURN_INITIAL = 1;    // G98, OSP M52
constexpr int CYCLE_RETURN_OSP_LEVEL = 2;  // OSP M53

struct CannedCycleBuffer {
    int cycle_code = CYCLE_NONE;     // 80 none, else 73, 74, 76, 81..89
    int defined_cycle = CYCLE_NONE;  // HEIDENHAIN: cycle defined by G70..G89, run by M99
    double r_level = 0.0;            // mm, R of the block
    double bottom = 0.0;             // mm, the normal-axis word of the cycle block
    double peck = 0.0;               // mm, Q of the block
    double dwell = 0.0;              // s, P of the block (also the G4 dwell time)
    int repeat_count = 1;            // K or L of the block; 1 when none
    double initial_level = 0.0;      // mm, start point on the normal axis at cycle start
    int return_mode = CYCLE_RETURN_INITIAL;
    double osp_return_level = 0.0;                // mm, Z given after OSP G71
    int cycle_incremental = 0;                    // incremental mode when the cycle started
    double heidenhain_parameters[5] = {};         // first to fifth cycle parameter
    int count = 0;                                // points in the list
    int index = 0;                                // next point to hand out
    int flags[CYCLE_POINT_CAPACITY] = {};         // 0 rapid, 1 feed, 2 cw arc, 3 ccw arc
    double points[CYCLE_POINT_CAPACITY][3] = {};  // mm, program coordinates
    double arc_centre[3] = {};                    // mm, centre of a corner arc in the list
};

extern CannedCycleBuffer canned_cycle_buffer;

// 1 while a canned cycle is modal (cycle_code other than 80).
inline int canned_cycle_active() {
    return canned_cycle_buffer.cycle_code != CYCLE_NONE;
}

// 1 while points of the list are still to be handed out.
inline int cycle_points_pending() {
    return canned_cycle_buffer.index < canned_cycle_buffer.count;
}

// Returns the registers and the list to their start values (no cycle, empty list,
// return mode from the controller's RETURN LEVEL).
void reset_canned_cycle_buffer();
