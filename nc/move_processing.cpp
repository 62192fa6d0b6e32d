// Move processing; see move_processing.h. The steps follow one another in a fixed order;
// each returns whether the move goes on to the next step, is done (nothing more is cut),
// or ends the run.
#include "nc/move_processing.h"

#include <algorithm>
#include <cmath>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "nc/arc_geometry.h"
#include "nc/compensation_state.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/cutter_compensation.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/move_stepping.h"
#include "nc/optimised_nc.h"
#include "nc/plugin_tool_loaders.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "nc/tool_change.h"
#include "nc/tool_check_log.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/stamp_result.h"

namespace {

// Carries one move through a fixed chain of steps that ends with nothing cut, a drawn path or a
// series of stamps. process_move runs process_move_before_cut and then cut_move, and the first
// result other than GO_ON breaks off the chain. The delta d is taken once, after the transform,
// and is passed on to the motion test, the air test and the stamp planning. The steps also talk
// through run_state: motion_test sets pure_axis_move for the air test, and set_move_steps stores
// the increments that the stepping reads, so the order matters.
constexpr int GO_ON = MOVE_STEP_GO_ON;
constexpr int DONE = MOVE_STEP_DONE;
constexpr int END = MOVE_STEP_END;

constexpr int G_CODE_G92 = 92;
constexpr int G_CODE_G68 = 68;

// The clamp keeps an axis map entry outside 0 to 2 from indexing work_offset out of range.
int tool_axis() {
    return std::clamp(grid_axis_map.axis[2], 0, 2);
}

bool is_arc(int type) {
    return type == MOVE_CW_ARC || type == MOVE_CCW_ARC;
}

bool rotation_active() {
    return coordinate_transform.rotation_state == ROTATION_ACTIVE;
}

// Reads the transformed points, so it is meaningful only once transform_current_move has run for
// this move.
void delta(double d[3]) {
    const CurrentMove& mv = current_move;
    for (int a = 0; a < 3; ++a) d[a] = mv.transformed_end[a] - mv.transformed_start[a];
}

int end_with_error() {
    run_state.stopped = 1;
    return END;
}

// Steps 2 to 5: blocks that cut nothing before the transform.
int skip_before_transform(int normal_run) {
    NcModalState& m = nc_modal_state;
    CurrentMove& mv = current_move;
    // Cleared ahead of the early returns, so a block that cuts nothing does not keep the cut kind
    // of the move before it.
    stamp_result.cut_kind = CUT_KIND_UNSET;
    if (!m.started || m.skip) return DONE;
    if (controller_definition.pre_read && compensation_block_pending()) return DONE;
    // Blocks rejected above change no tool. The G92, G68 and motionless blocks below are rejected
    // after this call, so a tool change in them has already been processed.
    process_tool_change(normal_run);
    const bool first_with_start =
        check_modes.optimise && run_state.opt_header_pending && reader_gives_start_point();
    // The pending flag limits the start-point case to one block, while a G92 takes this branch
    // whether or not the flag is still set.
    if (m.g_code == G_CODE_G92 || first_with_start) {
        run_state.opt_header_pending = 0;
        if (check_modes.optimise) write_opt_nc_header();
        return DONE;
    }
    if (m.g_code == G_CODE_G68) return DONE;
    // With a rotation active, motionless blocks are sorted out here by the motion flag and the arc
    // length, before the transform has touched the move.
    if (rotation_active()) {
        const bool straight = mv.type == MOVE_RAPID || mv.type == MOVE_LINEAR;
        if ((straight && !mv.motion) || (is_arc(mv.type) && mv.length == 0.0)) return DONE;
    }
    return GO_ON;
}

// Steps 7 and 8: the transform, progress and pump, the optimiser's words.
void transform_move() {
    transform_current_move();
    // Blocks inside a subprogram leave the progress box as it is.
    if (subprogram_stack.depth == 0) run_shell::update_progress_box();
    if (!batch_mode) run_shell::pump_messages();
    const NcModalState& m = nc_modal_state;
    // M code 0 counts as given, whereas an S or T word of 0 counts as absent. This comes before
    // the motion test, so a block with words but no motion still gets them written.
    if (check_modes.optimise && settings.optimize.opt_nc != 0 &&
        (m.m_code >= 0 || m.s_word != 0 || m.t_word != 0)) {
        write_opt_nc_words(m.t_word, m.m_code, m.s_word);
    }
}

void redraw_tool_at_end() {
    if (run_state.run_mode < RUN_MODE_RESULT && define_settings.tool_display)
        run_shell::redraw_tool(machine_position.program_position);
}

// Step 9: the motion test.
int motion_test(const double d[3]) {
    const CurrentMove& mv = current_move;
    RunState& r = run_state;
    r.pure_axis_move = 0;
    const bool moves =
        mv.motion || is_arc(mv.type) || mv.type == MOVE_NURBS || d[0] != 0.0 || d[1] != 0.0;
    if (!moves) return DONE;
    // Arcs are judged by length and not by displacement: a full circle has d = (0, 0, 0) but a
    // length above zero, and it must go on.
    if (is_arc(mv.type) && mv.length == 0.0) return DONE;
    if (d[0] == 0.0 && d[1] == 0.0 && !is_arc(mv.type) && mv.type != MOVE_NURBS) {
        if (d[2] != 0.0) {
            // Read later by air_move, which takes an upward move of this kind as air at any
            // height, and by the peak filter, which leaves such moves alone.
            r.pure_axis_move = 1;
        } else {
            redraw_tool_at_end();
            return DONE;
        }
    }
    return GO_ON;
}

// Step 11: the path of the move in the pens of the run mode.
void draw_path() {
    const RunState& r = run_state;
    const CurrentMove& mv = current_move;
    if (r.shift_at_start && mv.type == MOVE_RAPID && r.run_mode >= RUN_MODE_TIP_PATH) return;
    switch (r.run_mode) {
        case RUN_MODE_REAL:
        case RUN_MODE_SKIP:
            if (define_settings.path_start) run_shell::draw_move_path(PATH_PENS_CUT);
            break;
        case RUN_MODE_RESULT:
            if (define_settings.path_result) run_shell::draw_move_path(PATH_PENS_CUT);
            break;
        case RUN_MODE_TIP_PATH:
            run_shell::draw_move_path(PATH_PENS_TOP);
            break;
        case RUN_MODE_COMMAND_PATH:
            run_shell::draw_move_path(PATH_PENS_CONTROL);
            break;
        default:
            break;
    }
}

// Step 14: an air move above the block or upward along the tool axis.
bool air_move(const double d[3]) {
    const CurrentMove& mv = current_move;
    // A scriber's moves go to the stepping whatever their height.
    if (current_tool.shape.type == TOOL_TYPE_SCRIBER) return false;
    if (run_state.pure_axis_move && d[2] > 0.0) return true;
    const int w = tool_axis();
    // Arcs are judged by the heights of their ends only when the tool axis is grid axis 2; other
    // arcs are stepped.
    const bool kind = mv.type == MOVE_RAPID || mv.type == MOVE_LINEAR || grid_axis_map.axis[2] == 2;
    if (!kind) return false;
    // Brings the move's heights to the level of top_z. With a work offset of 50 and a tool shift
    // of 20 the lift is 30, so ends at 5 and 2 lie at 35 and 32 and are air over a top of 30; an
    // end at 0 lies exactly on the top and is not.
    const double lift = machine_position.work_offset[w] - current_tool.shift;
    const double start_w = mv.transformed_start[2] + lift;
    const double end_w = mv.transformed_end[2] + lift;
    return start_w > height_grid.top_z && end_w > height_grid.top_z;
}

void process_air_move() {
    RunState& r = run_state;
    if (r.run_mode != RUN_MODE_RESULT) run_shell::show_position_panes(0);
    if (check_modes.optimise) opt_nc_on_move(0, 1);
    stamp_result.material_removed = 0;
    // Kept because the air sound starts only on the change from cutting material to air, not on
    // each air move.
    const int before = r.cutting_state;
    if (current_move.type == MOVE_RAPID) {
        r.cutting_state = CUTTING_NONE;
    } else {
        r.cutting_state = CUTTING_AIR;
        if (before == CUTTING_MATERIAL) run_shell::play_sound(RUN_SOUND_AIR_LOOP);
    }
    redraw_tool_at_end();
}

// Steps 15 and 16: the stamp count and the increments; 0 when the move is too short,
// MOVE_TOO_LONG when it needs more stamps than a move may have.
int plan_stamps(const double d[3]) {
    const double length = cut_move_length();
    // No steps are stored for such a short move; the 0 makes cut_move drop it.
    if (length < controller_definition.rounding_tolerance) return 0;
    const bool scriber = current_tool.shape.type == TOOL_TYPE_SCRIBER;
    const int count = move_stamp_count(length, grid_config.move_pitch,
                                       scriber ? current_tool.shape.diameter : 0.0);
    // MOVE_TOO_LONG is a marker and not a count, so it must not reach the divisions in
    // set_move_steps.
    if (count != MOVE_TOO_LONG) set_move_steps(count, length, d, 0);
    return count;
}

// Steps 12 to 18: what is cut of a move that moves.
int cut_move(const double d[3]) {
    // NURBS moves have to leave first, because move_cuts_nothing rejects every type above the
    // arcs.
    if (current_move.type == MOVE_NURBS) return step_nurbs_move() == STEP_END_RUN ? END : DONE;
    if (move_cuts_nothing(d)) return DONE;
    const int count = plan_stamps(d);
    if (count == 0) return DONE;
    if (count == MOVE_TOO_LONG) {
        nc_modal_state.error_code = NC_ERROR_MOVE_TOO_LONG;
        return end_with_error();
    }
    // Must follow plan_stamps, since the peak filter reads the step length stored there.
    prepare_move_stamps(count);
    return step_move(count) == STEP_END_RUN ? END : DONE;
}

}  // namespace

int process_move_before_cut(int normal_run, double d[3]) {
    if (nc_modal_state.error_code > 0) return end_with_error();
    int step = skip_before_transform(normal_run);
    if (step != GO_ON) return step;
    transform_move();
    delta(d);
    step = motion_test(d);
    if (step != GO_ON) return step;
    // The end point is entered before the path is drawn; when the move is cut, the stepping
    // replaces it with each stamp point in turn.
    for (int a = 0; a < 3; ++a)
        machine_position.program_position[a] = current_move.transformed_end[a];
    if (normal_run) tool_check_log.tool_used = 1;
    // Catches an error code set since the check at the top, before anything is drawn or cut.
    if (nc_modal_state.error_code > 0) return end_with_error();
    draw_path();
    if (run_state.run_mode >= RUN_MODE_TIP_PATH) {
        // step_nurbs_move does the same once a curve is finished, so a drawn curve also leaves as
        // a rapid.
        if (current_move.type == MOVE_NURBS) current_move.type = MOVE_RAPID;
        return DONE;
    }
    return GO_ON;
}

// The count must be above zero. For d = (6, 8, 0), length 10 and 4 stamps, the step length is 2.5,
// the increments are 1.5, 2 and 0, and the step case stays 0; d = (10, 0, 0) would give case 1.
void set_move_steps(int count, double length, const double d[3], int fast) {
    RunState& r = run_state;
    const CurrentMove& mv = current_move;
    r.step_count = count;
    r.step_length = length / count;
    r.step_case = 0;
    const double w_step = d[2] / count;
    if (is_arc(mv.type)) {
        r.step_increments[0] = (mv.type == MOVE_CW_ARC ? -mv.angle : mv.angle) / count;
        r.step_increments[1] = 0.0;
        r.step_increments[2] = static_cast<float>(w_step);
        return;
    }
    r.step_increments[0] = d[0] / count;
    r.step_increments[1] = d[1] / count;
    r.step_increments[2] = fast ? static_cast<float>(w_step) : w_step;
    if (fast || d[2] != 0.0) return;
    if (d[0] != 0.0 && d[1] == 0.0) r.step_case = 1;
    if (d[0] == 0.0 && d[1] != 0.0) r.step_case = 2;
}

// Not a pure test: an air move is also processed here, with its optimiser record and state change,
// so a move should pass through once. The type test rests on the numeric order of the move types.
int move_cuts_nothing(const double d[3]) {
    const CurrentMove& mv = current_move;
    if (mv.type > MOVE_CCW_ARC) return 1;
    if (define_settings.ignore_g00 && mv.type == MOVE_RAPID) return 1;
    if (!air_move(d)) return 0;
    process_air_move();
    return 1;
}

double cut_move_length() {
    const CurrentMove& mv = current_move;
    double d[3];
    delta(d);
    if (!is_arc(mv.type)) return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return arc_path_length(mv);
}

// d is filled only if the move gets as far as the transform, and is read only after GO_ON.
int process_move() {
    double d[3];
    int step = process_move_before_cut(1, d);
    if (step == GO_ON) step = cut_move(d);
    return step == END ? MOVE_END_RUN : MOVE_NEXT;
}
