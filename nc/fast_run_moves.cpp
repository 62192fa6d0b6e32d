// The fast run's move processing; see fast_run_moves.h. The steps up to the cut are the
// normal run's (move_processing.h), without its logs. A swept move leaves the program
// position at its end and its start as the previous point, as its last stamp would, and
// is followed by what follows a last stamp; a stamped move is handed to the normal run's
// stepping with the fast run's stamp count and single-precision tool-axis steps.
#include "nc/fast_run_moves.h"

#include <algorithm>
#include <cmath>

#include "definitions/controller_definition.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/move_processing.h"
#include "nc/move_stepping.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "workpiece/current_tool.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/move_sweep.h"
#include "workpiece/stamp_context.h"
#include "workpiece/tool_stamp.h"

FastRun fast_run;

namespace {

constexpr int DONE = MOVE_STEP_DONE;
constexpr int END = MOVE_STEP_END;

constexpr double STAMP_ROUND_UP = 0.99;
constexpr double MAX_STAMPS = 2.0e9;

int axis_of(int k) {
    return std::clamp(grid_axis_map.axis[k], 0, 2);
}

bool is_arc(int type) {
    return type == MOVE_CW_ARC || type == MOVE_CCW_ARC;
}

bool is_straight(int type) {
    return type == MOVE_RAPID || type == MOVE_LINEAR;
}

// The swept move in the sweep's terms: points and vectors by machine axis.
void fill_sweep_move() {
    const CurrentMove& mv = current_move;
    SweepMove& s = sweep_move;
    s.type = mv.type;
    for (int k = 0; k < 3; ++k) {
        const int m = axis_of(k);
        s.start[m] = mv.transformed_start[k];
        s.end[m] = mv.transformed_end[k];
        s.centre[m] = mv.transformed_centre[k];
        s.start_unit[m] = mv.u1[k];
        s.end_unit[m] = mv.u2[k];
        s.plane_axes[k] = axis_of(std::clamp(nc_modal_state.plane_axes[k], 0, 2));
    }
    s.start_radius = mv.r1;
    s.end_radius = mv.r2;
    s.arc_angle = mv.angle;
    s.feed = mv.feed;
}

// One sweep of the whole move; SWEEP_REFUSED leaves everything as it was.
int sweep_current_move(int& outcome) {
    const CurrentMove& mv = current_move;
    RunState& r = run_state;
    fill_sweep_move();
    prepare_move_stamps(0);
    StampContext& c = stamp_context;
    for (int a = 0; a < 3; ++a) {
        r.previous_point[a] = mv.transformed_start[a];
        machine_position.program_position[a] = mv.transformed_end[a];
    }
    const double origin[3] = {height_grid.x0, height_grid.y0, 0.0};
    for (int a = 0; a < 3; ++a) {
        c.previous_point[a] = mv.transformed_start[a] - origin[a];
        c.program_position[a] = mv.transformed_end[a] - origin[a];
    }
    if (r.run_mode != RUN_MODE_RESULT) run_shell::show_position_panes(0);
    HeightGrid& g = height_grid;
    const int result = sweep_move_fast(g.heights, g.attributes, nullptr, g.nx, g.ny, g.nx_1, g.ny_1,
                                       g.pitch, r.run_mode);
    if (result == SWEEP_REFUSED) return SWEEP_REFUSED;
    ++fast_run.swept_moves;
    outcome = finish_swept_move() == STEP_END_RUN ? END : DONE;
    return SWEEP_DONE;
}

// The move stepped with the fast run's stamp count.
int stamp_current_move(double length, const double d[3]) {
    const RunState& r = run_state;
    const int count = r.pure_axis_move ? 1 : fast_stamp_count(length, grid_config.move_pitch);
    set_move_steps(count, length, d, 1);
    prepare_move_stamps(0);
    ++fast_run.stamped_moves;
    fast_run.stamps += count;
    return step_move(count) == STEP_END_RUN ? END : DONE;
}

bool sweep_takes(const double d[3]) {
    const CurrentMove& mv = current_move;
    const bool ball = current_tool.shape.type == TOOL_TYPE_BALL;
    if (is_straight(mv.type)) return !run_state.pure_axis_move && (d[2] == 0.0 || ball);
    if (!is_arc(mv.type)) return false;
    const int normal = std::clamp(nc_modal_state.plane_axes[2], 0, 2);
    const bool planar = mv.transformed_start[normal] == mv.transformed_end[normal];
    return planar && (normal == 2 || ball);
}

// What is cut of a move that moves.
int cut_move(const double d[3]) {
    if (current_move.type == MOVE_NURBS) {
        ++fast_run.stamped_moves;
        return step_nurbs_move() == STEP_END_RUN ? END : DONE;
    }
    if (move_cuts_nothing(d)) return DONE;
    const double length = cut_move_length();
    if (length < controller_definition.rounding_tolerance) return DONE;
    if (sweep_takes(d)) {
        int outcome = DONE;
        if (sweep_current_move(outcome) == SWEEP_DONE) return outcome;
        ++fast_run.refused_sweeps;
    }
    return stamp_current_move(length, d);
}

}  // namespace

void reset_fast_run() {
    fast_run = FastRun{};
}

int fast_stamp_count(double length, double move_pitch) {
    if (!(move_pitch > 0.0) || !(length > 0.0)) return 1;
    const double r = std::trunc(std::min(length / move_pitch + STAMP_ROUND_UP, MAX_STAMPS));
    return r < 1.0 ? 1 : static_cast<int>(r);
}

void hand_grid_to_kernel() {
    HeightGrid& g = height_grid;
    set_cut_grid(g.heights, g.attributes, grid_config.line_layer_enabled ? g.line_tags : nullptr,
                 g.nx, g.ny, g.nx_1, g.ny_1, g.cell_area);
}

int fast_process_move() {
    double d[3];
    int step = process_move_before_cut(0, d);
    if (step == MOVE_STEP_GO_ON) step = cut_move(d);
    return step == END ? MOVE_END_RUN : MOVE_NEXT;
}
