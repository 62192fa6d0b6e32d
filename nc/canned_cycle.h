// Registers of the canned drilling cycles and the list of points a cycle block expands
// into (the cutter compensation also queues its corner points here). The block words set
// the registers; the move generator hands the points out one by one (index < count).
// The list grows as needed, so a long K/L row of holes is never cut short; only the peck
// loops stop adding pecks once the list holds more than CYCLE_PECK_POINT_LIMIT points.
#pragma once

#include <array>
#include <vector>

constexpr int CYCLE_NONE = 80;               // cycle_code / defined_cycle when no cycle is set
constexpr int CYCLE_PECK_POINT_LIMIT = 995;  // pecks go straight to the bottom beyond this
constexpr int CYCLE_MAX_REPEAT = 9999;       // largest K or L repeat count taken

// return_mode values.
constexpr int CYCLE_RETURN_R_LEVEL = 0;    // G99, OSP M54
constexpr int CYCLE_RETURN_INITIAL = 1;    // G98, OSP M52
constexpr int CYCLE_RETURN_OSP_LEVEL = 2;  // OSP M53

// Point flags of the list.
constexpr int CYCLE_POINT_RAPID = 0;
constexpr int CYCLE_POINT_FEED = 1;

using CyclePoint = std::array<double, 3>;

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
    double osp_return_level = 0.0;         // mm, Z given after OSP G71
    int cycle_incremental = 0;             // incremental mode when the cycle started
    double heidenhain_parameters[5] = {};  // first to fifth cycle parameter
    int count = 0;                         // points in the list
    int index = 0;                         // next point to hand out
    std::vector<int> flags;                // per point: 0 rapid, 1 feed, 2 cw arc, 3 ccw arc
    std::vector<CyclePoint> points;        // mm, program coordinates
    double arc_centre[3] = {};             // mm, centre of a corner arc in the list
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

// Appends point p with flag to the list at its count (the list grows as needed).
void append_cycle_point(CannedCycleBuffer& list, int flag, const double p[3]);

// What a drilling cycle block gives its expansion. In the HEIDENHAIN dialect the caller
// puts the cycle parameters in place of bottom (second), r_level (first), peck (third)
// and dwell (fourth for cycles 73 and 83, else third).
struct DrillCycleInput {
    int cycle_code = CYCLE_NONE;
    double bottom = 0.0;   // mm
    double r_level = 0.0;  // mm
    double peck = 0.0;     // mm
    double dwell = 0.0;    // s, not part of the list
    int repeat_count = 1;  // holes; 0 positions only
    int cycle_incremental = 0;
    int return_mode = CYCLE_RETURN_INITIAL;
    double initial_level = 0.0;     // mm
    double osp_return_level = 0.0;  // mm
    int i0 = 0, i1 = 1;             // in-plane axes; the normal axis is the third
};

// Refills list from its start (count and index 0) with the points of one cycle block
// whose tool stands at start and whose hole is at end (both in and out: after a row of
// holes end holds the last hole and start the one before it).
void expand_drill_cycle(const DrillCycleInput& in, double start[3], double end[3],
                        CannedCycleBuffer& list);

// HEIDENHAIN cycle parameter of a P word; pos is the position after the "P" (a leading
// 0 is passed over, the next digit picks the parameter). Parameter 2 counts as an axis
// word of the block.
void parse_cycle_q_parameter(int pos, const char* block);

// Appends the points that take an outer corner round the corner point c with radius r
// from s to e (direction 2 clockwise, 3 counter-clockwise; i0, i1 the in-plane axes):
// e alone, or one tangent-crossing point, or two points along the tangents, then e. The
// caller sets the flags of the appended points (they are appended as feed points).
void arc_envelope_points(int direction, const double s[3], const double e[3], const double c[3],
                         double r, int i0, int i1, CannedCycleBuffer& list);
