// The fast whole-move sweep: one pass per move lowers every grid node under the whole
// move to the lowest height the tool's surface reaches there anywhere along the move,
// instead of one stamp per pitch step. It takes straight moves that keep their height and
// XY arcs with any profile tool, and straight moves that change height and ZX or YZ arcs
// with a BALL tool; the area behind the start point (which the tool occupied already) is
// not visited. It writes the same layers, result flags and statistics as a fast run's
// stamp, so the run's checks, logs and picture work unchanged. A move it does not take is
// refused with nothing cut, and the run stamps it step by step instead.
#pragma once

#include <cstdint>

#include "workpiece/cell_attribute.h"

// Results of sweep_move_fast.
constexpr int SWEEP_DONE = 0;      // the move is swept (possibly cutting nothing)
constexpr int SWEEP_REFUSED = -1;  // not swept, nothing cut: stamp the move instead

// The move the sweep cuts: the transformed copy of the run's current move, filled by the
// fast run before each sweep. Points and vectors are indexed by machine axis (0 X, 1 Y,
// 2 Z) in program coordinates; the sweep adds the work offset and maps them onto the grid
// through the grid axis map, as a stamp does.
struct SweepMove {
    int type = 1;                            // STAMP_MOVE_*: 0 rapid, 1 linear, 2 cw, 3 ccw arc
    double start[3] = {0.0, 0.0, 0.0};       // mm, transformed start
    double end[3] = {0.0, 0.0, 0.0};         // mm, transformed end
    double centre[3] = {0.0, 0.0, 0.0};      // mm, transformed arc centre
    double start_radius = 0.0;               // mm, arc radius at the start; may be negative
    double end_radius = 0.0;                 // mm, arc radius at the end
    double start_unit[3] = {0.0, 0.0, 0.0};  // unit vector centre -> start (with the radius's sign)
    double end_unit[3] = {0.0, 0.0, 0.0};    // unit vector centre -> end
    double arc_angle = 0.0;                  // radians, swept angle 0 .. 2 pi
    double feed = 0.0;                       // mm/min
    int plane_axes[3] = {0, 1, 2};           // machine axes: first and second in-plane axis, normal
};

extern SweepMove sweep_move;

// Returns sweep_move to its start values.
void reset_move_sweep();

// Sweeps sweep_move into the grid layers (heights, attributes; nx x ny nodes at pitch mm)
// for a run in run_mode. line_tags is not used: tags go to the grid's own line layer when
// it is enabled. An arc whose start radius is negative is first normalised in sweep_move
// (start radius made positive, end radius and both radius vectors negated). Returns
// SWEEP_DONE, or SWEEP_REFUSED with nothing cut for a move it does not take: a ZX or YZ
// arc whose extent along its horizontal axis is not spanned by its end points, a line
// that changes height or a ZX / YZ arc without a BALL tool, a helical arc, any other
// move type, or a RADIUS tool or scriber. The outcome is in stamp_result (contact flags,
// material removed, measured_point_cut), engagement_stats and, in run mode 2, dirty_rect.
int sweep_move_fast(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                    int ny, int nx_1, int ny_1, double pitch, int run_mode);

// Keeps the view's projection of node (column, row; index row x nx + column) current
// after it was lowered to height (mm), widening dirty_rect, through the display hooks.
// Does nothing in batch mode or while the view has filled no hook.
void update_node_projection(int column, int row, int index, float height);
