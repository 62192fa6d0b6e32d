// The machining-time model of the program pre-scan. Rapid moves are timed one by one on
// their dominant axis; feed moves are collected into segments: consecutive moves in the
// same direction (within MACHINING_CORNER_ANGLE) at the same feed blend into one segment
// that accelerates once and decelerates once. A segment ends at speed 0 at a corner, or
// at the lower of the two feeds at a change of feed. Speeds in the model are mm/s,
// accelerations mm/s^2 (the machine definition's value x 9800), times seconds.
// Every time and length goes into program_statistics: the totals and the current entry of
// the tool list (tool_entries[tool_entry_count]).
#pragma once

constexpr double MACHINING_CORNER_ANGLE = 2.0;   // degrees: sharper corners stop the tool
constexpr double MACHINING_GRAVITY = 9800.0;     // mm/s^2 per unit of the machine's values
constexpr double MACHINING_MIN_SPEED = 10.0;     // mm/s in place of a speed of exactly 0

// The segment being collected (count 0: none).
struct MachiningTimeModel {
    int type = 0;               // move type of the last move merged
    double length = 0.0;        // mm
    double feed = 0.0;          // mm/min
    double entry_speed = 0.0;   // mm/min, speed at the segment's start
    double start[3] = {};       // mm, start of the first move
    double end[3] = {};         // mm, end of the last move
    double direction[3] = {};   // direction of the last move (zero: breaks any blend)
    int count = 0;              // moves merged into the segment
};

extern MachiningTimeModel machining_time_model;

// No pending segment: type 0, length 0, feed 0, entry speed 0, count 0.
void reset_time_model();

// Seconds to cover d (mm) starting at v_start, cruising at v_top and ending at v_end
// (mm/s) with acceleration a (machine units, x 9800 mm/s^2). A speed of exactly 0 counts
// as MACHINING_MIN_SPEED. A trapezoid when the ramps fit in d, else a triangle whose peak
// is reached where the ramps meet.
double accel_segment_time(double d, double v_start, double v_top, double v_end, double a);

// Seconds of a rapid move by delta (mm, per program axis): the axis with the largest
// travel (ties to X, then Y) at that axis's rapid speed and rapid acceleration, from and
// to standstill.
double rapid_move_time(const double delta[3]);

// Times one segment of the given type and length (mm) entered at v_entry, cruising at
// feed and left at v_exit (all mm/min). The pending segment's start, end and count say
// whether it is a single linear move, which is timed on its dominant axis; any other is
// timed along its path with the cutting acceleration of X. Adds the seconds to TIME2, to
// TIMEF (feed below RAPID FEEDRATE) or TIMER, and to the current entry.
void add_segment_time(int type, double length, double v_entry, double feed, double v_exit);

// A feed move of type 1, 2, 3 or 132 from start to end (mm) of path length `length` (mm,
// > 0) at feed (mm/min). direction is the move's vector (zero for arcs and NURBS, which
// always end the blend). Blends it into the pending segment or ends that segment and
// starts a new one.
void add_move_time(int type, const double start[3], const double end[3], double feed,
                   double length, const double direction[3]);

// Ends a pending segment at speed 0 (its time, LEN2, LENR or LENF and the entry's lengths)
// and resets the model.
void flush_pending_segment_time();
