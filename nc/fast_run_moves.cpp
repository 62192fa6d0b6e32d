// The fast run's move processing; see fast_run_moves.h. The steps up to the cut keep the
// normal run's order. A swept move leaves the program position at its end and its start
// as the previous point, as its last stamp would; a stamped move is handed to the normal
// run's stepping with the fast run's stamp count and single-precision tool-axis steps.
#include "nc/fast_run_moves.h"

#include <algorithm>
#include <cmath>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "nc/compensation_state.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/cutter_compensation.h"
#include "nc/interference_log.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/move_processing.h"
#include "nc/move_stepping.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "nc/tool_change.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/move_sweep.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

FastRun fast_run;

namespace {

// What a step leads to.
constexpr int GO_ON = 0;
constexpr int DONE = 1;  // nothing (more) is cut for this move
constexpr int END = 2;

constexpr int G_CODE_G92 = 92;
constexpr int G_CODE_G68 = 68;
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

void move_delta(double d[3]) {
    const CurrentMove& mv = current_move;
    for (int a = 0; a < 3; ++a) d[a] = mv.transformed_end[a] - mv.transformed_start[a];
}

int end_with_error() {
    run_state.stopped = 1;
    return END;
}

// Blocks that cut nothing before the transform; the tool change of the block.
int skip_before_transform() {
    const NcModalState& m = nc_modal_state;
    const CurrentMove& mv = current_move;
    stamp_result.cut_kind = CUT_KIND_UNSET;
    if (!m.started || m.skip) return DONE;
    if (controller_definition.pre_read && compensation_block_pending()) return DONE;
    process_tool_change();
    if (m.g_code == G_CODE_G92 || m.g_code == G_CODE_G68) return DONE;
    if (coordinate_transform.rotation_state == ROTATION_ACTIVE) {
        if ((is_straight(mv.type) && !mv.motion) || (is_arc(mv.type) && mv.length == 0.0))
            return DONE;
    }
    return GO_ON;
}

void transform_move() {
    transform_current_move();
    if (subprogram_stack.depth == 0) run_shell::update_progress_box();
    if (!batch_mode) run_shell::pump_messages();
}

void redraw_tool_at_end() {
    if (run_state.run_mode < RUN_MODE_RESULT && define_settings.tool_display)
        run_shell::redraw_tool(machine_position.program_position);
}

// The motion test; a move without any change only redraws the tool (run mode 2).
int motion_test(const double d[3]) {
    const CurrentMove& mv = current_move;
    RunState& r = run_state;
    r.pure_axis_move = 0;
    const bool curve = is_arc(mv.type) || mv.type == MOVE_NURBS;
    if (!(mv.motion || curve || d[0] != 0.0 || d[1] != 0.0)) return DONE;
    if (is_arc(mv.type) && mv.length == 0.0) return DONE;
    if (d[0] == 0.0 && d[1] == 0.0 && !curve) {
        if (d[2] == 0.0) {
            redraw_tool_at_end();
            return DONE;
        }
        r.pure_axis_move = 1;
    }
    return GO_ON;
}

void draw_path() {
    const int mode = run_state.run_mode;
    if ((mode < RUN_MODE_RESULT && define_settings.path_start) ||
        (mode == RUN_MODE_RESULT && define_settings.path_result)) {
        run_shell::draw_move_path(PATH_PENS_CUT);
    }
}

// An upward tool-axis move, or a move above the block's top, with any tool but a scriber.
bool air_move(const double d[3]) {
    const CurrentMove& mv = current_move;
    if (current_tool.shape.type == TOOL_TYPE_SCRIBER) return false;
    if (run_state.pure_axis_move && d[2] > 0.0) return true;
    if (!is_straight(mv.type) && grid_axis_map.axis[2] != 2) return false;
    const double lift = machine_position.work_offset[axis_of(2)] - current_tool.shift;
    return mv.transformed_start[2] + lift > height_grid.top_z &&
           mv.transformed_end[2] + lift > height_grid.top_z;
}

void process_air_move() {
    RunState& r = run_state;
    if (r.run_mode != RUN_MODE_RESULT) run_shell::show_position_panes(0);
    stamp_result.material_removed = 0;
    const int before = r.cutting_state;
    if (current_move.type == MOVE_RAPID) {
        r.cutting_state = CUTTING_NONE;
    } else {
        r.cutting_state = CUTTING_AIR;
        if (before == CUTTING_MATERIAL) run_shell::play_sound(RUN_SOUND_AIR_LOOP);
    }
    redraw_tool_at_end();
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

bool spindle_fault() {
    const CheckModes& c = check_modes;
    if (c.spindle_check <= 0 || !stamp_result.material_removed) return false;
    if (current_move.spindle == 0) return true;
    const double s = nc_modal_state.spindle_speed;
    return c.spindle_limits_given && (s < c.spindle_min || s > c.spindle_max);
}

// The cutting state after a sweep, with its loop sounds; a load limit plays no part.
void update_cutting_state() {
    RunState& r = run_state;
    const StampResult& s = stamp_result;
    const int before = r.cutting_state;
    const bool sounds = r.run_mode < RUN_MODE_RESULT;
    if (!s.material_removed && s.cut_state < CUT_STATE_TOUCHED) {
        r.cutting_state = current_move.type == MOVE_RAPID ? CUTTING_NONE : CUTTING_AIR;
        if (r.cutting_state == CUTTING_NONE && before == CUTTING_MATERIAL)
            run_shell::play_sound(RUN_SOUND_AIR_LOOP);
        if (r.cutting_state == CUTTING_AIR && sounds && before != CUTTING_AIR)
            run_shell::play_sound(RUN_SOUND_AIR_LOOP);
        return;
    }
    const bool fast = current_move.type == MOVE_RAPID ||
                      current_move.feed >= define_settings.rapid_feedrate;
    if ((check_modes.rapid_check > 0 && fast) || spindle_fault() || s.holder_contact ||
        s.shank_contact || s.beyond_holder_contact || s.length_contact || s.tip_contact) {
        r.cutting_state = CUTTING_INTERFERENCE;
        return;
    }
    r.cutting_state = CUTTING_MATERIAL;
    if (sounds && before != CUTTING_MATERIAL) run_shell::play_sound(RUN_SOUND_CUTTING_LOOP);
}

// Drawing, interference and stop key after a sweep; END when the run is to end.
int after_sweep() {
    RunState& r = run_state;
    if (stamp_result.measured_point_cut) machining_run.measured_point_cut = 1;
    update_cutting_state();
    if (r.run_mode == RUN_MODE_SKIP) {
        run_shell::redraw_changed_region(define_settings.tool_display);
        if (define_settings.tool_display) run_shell::redraw_tool(machine_position.program_position);
    }
    if (r.cutting_state == CUTTING_INTERFERENCE) {
        if (!interference_log.file) open_interference2_log();
        if (interference_log.interference2_mode) {
            write_interference2_entry();
            write_interference2_position(1, 1, machine_position.program_position);
        }
        if (collect_interference_flags()) {
            machining_run.aborted_by_check = 1;
            return END;
        }
    }
    if (stop_key_ends_run()) return END;
    if (r.interference_pause) write_interference_entry();
    return DONE;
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
    const int result = sweep_move_fast(g.heights, g.attributes, nullptr, g.nx, g.ny, g.nx_1,
                                       g.ny_1, g.pitch, r.run_mode);
    hand_grid_to_kernel();  // the sweep points the kernel at the grid without its line layer
    if (result == SWEEP_REFUSED) return SWEEP_REFUSED;
    ++fast_run.swept_moves;
    outcome = after_sweep();
    return SWEEP_DONE;
}

// The move stepped with the fast run's stamp count.
int stamp_current_move(double length, const double d[3]) {
    RunState& r = run_state;
    const CurrentMove& mv = current_move;
    const int count = r.pure_axis_move ? 1 : fast_stamp_count(length, grid_config.move_pitch);
    r.step_count = count;
    r.step_length = length / count;
    r.step_case = 0;
    if (is_arc(mv.type)) {
        r.step_increments[0] = (mv.type == MOVE_CW_ARC ? -mv.angle : mv.angle) / count;
        r.step_increments[1] = 0.0;
    } else {
        r.step_increments[0] = d[0] / count;
        r.step_increments[1] = d[1] / count;
    }
    r.step_increments[2] = static_cast<float>(d[2] / count);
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
    const CurrentMove& mv = current_move;
    if (mv.type == MOVE_NURBS) {
        ++fast_run.stamped_moves;
        return step_nurbs_move() == STEP_END_RUN ? END : DONE;
    }
    if (mv.type > MOVE_CCW_ARC) return DONE;
    if (define_settings.ignore_g00 && mv.type == MOVE_RAPID) return DONE;
    if (air_move(d)) {
        process_air_move();
        return DONE;
    }
    const double length = cut_move_length();
    if (length < controller_definition.rounding_tolerance) return DONE;
    if (sweep_takes(d)) {
        int outcome = DONE;
        if (sweep_current_move(outcome) == SWEEP_DONE) return outcome;
        ++fast_run.refused_arcs;
    }
    return stamp_current_move(length, d);
}

int process_steps() {
    if (nc_modal_state.error_code > 0) return end_with_error();
    int step = skip_before_transform();
    if (step != GO_ON) return step;
    transform_move();
    double d[3];
    move_delta(d);
    step = motion_test(d);
    if (step != GO_ON) return step;
    for (int a = 0; a < 3; ++a) machine_position.program_position[a] = current_move.transformed_end[a];
    if (nc_modal_state.error_code > 0) return end_with_error();
    draw_path();
    return cut_move(d);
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
    return process_steps() == END ? FAST_MOVE_END_RUN : FAST_MOVE_NEXT;
}
