// next_move. Queues are drained in a fixed order (rapid sub-steps, deferred normal-axis
// moves, cycle points, the reference return) before a block is read; a generated move
// starts where the previous one ended, except rapid sub-steps, which keep the start of
// the whole rapid move. While the moves of a G52 block are handed out the old work offset
// stays in force until the last one. The generator calls the cutter compensation, never
// the other way round: with PRE READ the compensation is asked first in every call.
#include "nc/move_generator.h"

#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "nc/arc_geometry.h"
#include "nc/block_interpreter.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/coordinate_transform.h"
#include "nc/current_block.h"
#include "nc/current_move.h"
#include "nc/cutter_compensation.h"
#include "nc/local_shift_rule.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/program_statistics.h"
#include "nc/rapid_path.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

CurrentMove& move() {
    return current_move;
}

int tool_axis() {
    int w = grid_axis_map.axis[2];
    return (w < 0 || w > 2) ? 2 : w;
}

// Step 2: a fresh call clears the per-call registers.
void begin_call() {
    canned_cycle_buffer.repeat_count = 1;
    if (nc_modal_state.ref_phase == 2) nc_modal_state.ref_phase = 0;
    move().angle = 0.0;
    move().length = 0.0;
    clear_block_registers();
}

bool hand_out_rapid_step() {
    RapidSteps& r = rapid_steps;
    if (r.index >= r.count) return false;
    CurrentMove& mv = move();
    mv.type = MOVE_RAPID;
    mv.motion = 1;
    mv.compensated = 0;
    int i = r.index++;
    if (r.path_type == RAPID_PATH_ASYNC2) {
        rapid_step_position(r.count, i + 1, mv.end);
    } else {
        for (int a = 0; a < 3; ++a) mv.end[a] = r.points[i][a];
    }
    if (r.index >= r.count) r.count = r.index = 0;
    return true;
}

bool rapid_expansion_allowed() {
    return !program_statistics.prescan_running &&
           (compensation_state.state == 0 || nc_modal_state.comp_radius == 0.0);
}

// Expands the rapid CurrentMove; when it has sub-steps the first becomes the move.
bool start_rapid_steps() {
    RapidSteps& r = rapid_steps;
    int type = controller_definition.rapid_path_type;
    int count = 0;
    expand_rapid_move(type, move().start, move().end, count, r.points);
    if (count == 0) return false;
    r.count = count;
    r.index = 0;
    r.path_type = type;
    return hand_out_rapid_step();
}

void hand_out_cycle_point() {
    CannedCycleBuffer& c = canned_cycle_buffer;
    CurrentMove& mv = move();
    std::size_t k = static_cast<std::size_t>(c.index++);
    mv.compensated = 0;
    if (compensation_state.state != 0) {
        mv.feed = nc_modal_state.modal_feed;
        mv.compensated = 1;
    }
    nc_source.move_line = current_block_line();
    mv.type = c.flags[k];
    mv.motion = 1;
    double shift[3];
    apply_local_shift_rule(c.index == c.count, shift);
    for (int a = 0; a < 3; ++a) {
        mv.start[a] = mv.end[a];
        mv.end[a] = c.points[k][static_cast<std::size_t>(a)] + shift[a];
    }
    if (is_arc_move(mv.type)) {
        for (int a = 0; a < 3; ++a) mv.centre[a] = c.arc_centre[a] + shift[a];
        compute_arc_from_centre();
    }
}

// Step 7: the second phase of G28/G30 (to the reference point, or back to the run's
// start when the point is not defined) or the end of G29 (to its target).
bool continue_reference_return() {
    NcModalState& m = nc_modal_state;
    if (m.ref_phase != 1) return false;
    CurrentMove& mv = move();
    for (int a = 0; a < 3; ++a) mv.start[a] = mv.end[a];
    mv.type = MOVE_RAPID;
    mv.motion = 1;
    if (m.ref_kind == 1) {
        int p = m.ref_point;
        bool defined = p >= 0 && p < REF_POINT_COUNT && offset_memory.ref_point_defined[p];
        m.ref_phase = defined ? 2 : 0;
        if (!defined) m.ref_kind = 0;
        // The reference point and the run's start (kept in the start's frame) are machine
        // positions: the program end is taken off the work offset and, on the tool axis, the
        // length offset, so that the cut point lands on them.
        double lift = m.length_comp != 0 ? m.length_offset : 0.0;
        for (int a = 0; a < 3; ++a) {
            if (!m.ref_via_given[a]) continue;
            const double machine =
                defined ? offset_memory.ref_points[p][a]
                        : run_state.start_position[a] + run_state.start_work_offset[a];
            const double target = machine - machine_position.work_offset[a];
            mv.end[a] = target - (a == tool_axis() ? lift : 0.0);
        }
    } else {
        m.ref_phase = 0;
        for (int a = 0; a < 3; ++a) {
            if (m.ref_kind == 2 && m.g29_target_given[a]) mv.end[a] = m.g29_target[a];
        }
    }
    for (int a = 0; a < 3; ++a) work_coordinates.programmed_position[a] = mv.end[a];
    return true;
}

// Step 11: the controller's start code starts the program, ends a sub-program's block
// and ends the main program. Returns true when the block gives no move.
bool start_or_end_code() {
    NcModalState& m = nc_modal_state;
    const bool is_code = is_end_code_block(nc_source.block_text) != 0;
    if (!m.started) {
        if (is_code) {
            m.started = 1;
            m.skip = 1;
        }
        return true;
    }
    if (!is_code) return false;
    if (subprogram_stack.depth > 0) {
        m.skip = 1;
        return true;
    }
    m.incremental = 0;
    m.end_state = cycle_points_pending() ? END_STATE_ENDING : END_STATE_ENDED;
    return true;
}

void start_reference_return() {
    NcModalState& m = nc_modal_state;
    CurrentMove& mv = move();
    mv.type = MOVE_RAPID;
    mv.motion = 1;
    for (int a = 0; a < 3; ++a) {
        if (m.ref_via_given[a]) mv.end[a] = m.ref_via[a];
    }
    m.ref_phase = 1;
}

DrillCycleInput cycle_input() {
    const CannedCycleBuffer& c = canned_cycle_buffer;
    DrillCycleInput in;
    in.cycle_code = c.cycle_code;
    in.bottom = c.bottom;
    in.r_level = c.r_level;
    in.peck = c.peck;
    in.dwell = c.dwell;
    if (controller_definition.dialect == DIALECT_HEIDENHAIN) {
        const double* p = c.heidenhain_parameters;
        in.bottom = p[1];
        in.r_level = p[0];
        in.peck = p[2];
        in.dwell = (c.cycle_code == 73 || c.cycle_code == 83) ? p[3] : p[2];
    }
    in.repeat_count = c.repeat_count;
    in.cycle_incremental = c.cycle_incremental;
    in.return_mode = c.return_mode;
    in.initial_level = c.initial_level;
    in.osp_return_level = c.osp_return_level;
    in.i0 = nc_modal_state.plane_axes[0];
    in.i1 = nc_modal_state.plane_axes[1];
    return in;
}

// After a row of holes the programmed position is the last hole, so that the next
// incremental word continues from there (programmed positions are unscaled).
void follow_hole_row(const double first[3], const double last[3]) {
    const CoordinateTransform& t = coordinate_transform;
    for (int k = 0; k < 2; ++k) {
        int a = nc_modal_state.plane_axes[k];
        double shift = last[a] - first[a];
        if (shift == 0.0) continue;
        if (t.scaling_on && controller_definition.scale_effect[a]) {
            double factor = t.common_factor_in_use ? t.common_factor : t.axis_factors[a];
            if (factor != 0.0) shift /= factor;
        }
        work_coordinates.programmed_position[a] += shift;
    }
}

// A cycle block with an axis word: the list is filled and its first point handed out.
void start_cycle_points() {
    NcModalState& m = nc_modal_state;
    if (m.osp_no_cycle) {
        m.osp_no_cycle = 0;  // the block only positions
        return;
    }
    CurrentMove& mv = move();
    double start[3], end[3];
    for (int a = 0; a < 3; ++a) {
        start[a] = mv.start[a];
        end[a] = mv.end[a];
    }
    expand_drill_cycle(cycle_input(), start, end, canned_cycle_buffer);
    // A HEIDENHAIN cycle runs at its M99 block only; later blocks are ordinary again.
    if (controller_definition.dialect == DIALECT_HEIDENHAIN)
        canned_cycle_buffer.cycle_code = CYCLE_NONE;
    follow_hole_row(mv.end, end);
    compensation_cycle_block();
    if (!cycle_points_pending()) return;
    for (int a = 0; a < 3; ++a) mv.end[a] = mv.start[a];
    hand_out_cycle_point();
    if (mv.type == MOVE_RAPID && rapid_expansion_allowed()) start_rapid_steps();
}

// Step 12: a new block without the compensation running. The move line is the block's
// own line, taken before a call or a return in the block changes the level.
void interpret_new_block() {
    nc_source.move_line = current_block_line();
    interpret_block(nc_source.block_text.c_str());
    NcModalState& m = nc_modal_state;
    CurrentMove& mv = move();
    if (mv.type == MOVE_RAPID && !canned_cycle_active() && rapid_expansion_allowed() &&
        start_rapid_steps()) {
        return;
    }
    if (compensation_state.state == 1 && compensation_start_move()) return;
    if (canned_cycle_active() && m.axis_word_given) {
        start_cycle_points();
        return;
    }
    if (m.ref_kind == 1 || m.ref_kind == 2) {
        start_reference_return();
    } else if (m.local_shift_block && !mv.motion) {
        // A G52 block without a move takes the tool into the new frame at once, as
        // G54..G59 do; its queued moves (above) switch at their last one instead.
        const WorkCoordinates& w = work_coordinates;
        change_work_offset_in_place(w.offset_before_g52, w.offset_after_g52);
    }
}

// Steps 3 to 13 of a call: the queues, then the next block.
void generate_move() {
    NcModalState& m = nc_modal_state;
    if (hand_out_rapid_step() || compensation_deferred_move()) return;
    if (cycle_points_pending()) return hand_out_cycle_point();
    move().compensated = 0;
    move().motion = 0;
    if (continue_reference_return()) return;
    // While the compensation is on it reads and finishes the held moves itself.
    if (compensation_state.state != 0 && compensation_next_move()) return;
    if (m.end_state == END_STATE_ENDING) {
        m.end_state = END_STATE_ENDED;
        return;
    }
    for (int a = 0; a < 3; ++a) m.ref_via_given[a] = m.g29_target_given[a] = 0;
    if (!read_next_nc_line()) return;
    if (start_or_end_code()) return;
    interpret_new_block();
}

// With PRE READ a G28, G29 or G30 block gives no reference-return moves: its points are
// only recorded, and the block's first move stays where the tool stands.
void drop_reference_return() {
    NcModalState& m = nc_modal_state;
    if (m.ref_phase != 1) return;
    m.ref_phase = 0;
    m.ref_kind = 0;
    CurrentMove& mv = move();
    for (int a = 0; a < 3; ++a) mv.end[a] = mv.start[a];
    mv.motion = 0;
}

}  // namespace

void next_move() {
    begin_call();
    const bool pre_read = controller_definition.pre_read != 0;
    if (!pre_read || !compensation_pre_read_move()) {
        generate_move();
        if (pre_read) drop_reference_return();
    }
    // A G49 kept by G49MODE KEEP takes effect with the move of the block whose axis word
    // released it: that move is cut without the offset.
    NcModalState& m = nc_modal_state;
    if (m.g49_pending == 2) {
        m.length_comp = 0;
        m.length_offset = 0.0;
        m.g49_pending = 0;
    }
    CurrentMove& mv = current_move;
    int fresh_arc = is_arc_move(mv.type) && mv.motion ? 1 : 0;
    mv.arc_flip_pending = fresh_arc;
    mv.arc_transform_pending = fresh_arc;
}
