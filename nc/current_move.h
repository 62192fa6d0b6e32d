// The one move being executed (CurrentMove) and the queue of rapid sub-steps that the
// rapid path expansion hands out (RapidSteps). Points are program coordinates in mm,
// indexed by grid axis 0, 1, 2; the transformed copy is what the runs cut and draw.
#pragma once

// CurrentMove.type values.
constexpr int MOVE_RAPID = 0;
constexpr int MOVE_LINEAR = 1;
constexpr int MOVE_CW_ARC = 2;
constexpr int MOVE_CCW_ARC = 3;
constexpr int MOVE_NURBS = 132;

struct CurrentMove {
    int type = MOVE_RAPID;  // MOVE_*
    int compensated = 0;    // 1 when produced by the cutter compensation
    int motion = 0;         // 1 when the move moves
    int x_given = 0;        // the block gave the axis word of grid axis 0, 1, 2
    int y_given = 0;
    int z_given = 0;
    int spindle = 0;        // +1 M3, -1 M4, 0 M5
    double start[3] = {};   // mm
    double end[3] = {};     // mm
    double centre[3] = {};  // mm, arcs only
    double r1 = 0.0;        // mm, arc radius at the start (the R word before the geometry)
    double r2 = 0.0;        // mm, arc radius at the end
    double u1[3] = {};      // unit vector centre -> start, in the working plane
    double u2[3] = {};      // unit vector centre -> end, in the working plane
    double v[3] = {};       // second in-plane unit vector (normal x u1)
    double normal[3] = {};  // unit vector of the plane's normal axis
    double rise = 0.0;      // mm, end - start on the normal axis
    double feed = 0.0;      // mm/min
    double angle = 0.0;     // radians, swept angle 0..2 pi
    double length = 0.0;    // mm, angle x (r1 + r2) / 2
    double transformed_start[3] = {};   // mm
    double transformed_end[3] = {};     // mm
    double transformed_centre[3] = {};  // mm
    int arc_flip_pending = 0;           // the mirror image reverses an arc once and clears it
    int arc_transform_pending = 0;      // u1 and normal of the arc just handed out are still
                                        // to be turned and mirrored (once per arc)
};

constexpr int RAPID_STEP_POINTS = 10;

struct RapidSteps {
    int count = 0;                             // pending sub-steps
    int index = 0;                             // next sub-step to hand out
    int path_type = 0;                         // rapid path type that made them
    double points[RAPID_STEP_POINTS][3] = {};  // mm
    // acceleration model (rapid path type 2), per grid axis
    double distance[3] = {};        // mm
    double speed[3] = {};           // mm/s
    double acceleration[3] = {};    // mm/s^2
    double move_time[3] = {};       // s
    double accel_end[3] = {};       // s, end of the acceleration phase
    double cruise_end[3] = {};      // s, end of the cruise phase
    double accel_distance[3] = {};  // mm covered while accelerating
    double start_point[3] = {};     // mm
    double end_point[3] = {};       // mm
    double step_time = 0.0;         // s per sub-step
};

extern CurrentMove current_move;
extern RapidSteps rapid_steps;

// The given flag of grid axis a (0 x_given, 1 y_given, 2 z_given).
inline int& move_axis_given(CurrentMove& move, int a) {
    return a == 0 ? move.x_given : (a == 1 ? move.y_given : move.z_given);
}

// 1 for a clockwise or counter-clockwise arc move type.
inline bool is_arc_move(int type) {
    return type == MOVE_CW_ARC || type == MOVE_CCW_ARC;
}

// Returns both records to their start values.
void reset_current_move();
