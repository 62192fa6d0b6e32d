// reset_interpreter. The order matters: the plane comes first (the cycle levels and the
// rotation planes are taken in it), the work offset before the run's start values.
#include "nc/interpreter_reset.h"

#include "definitions/controller_definition.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_table.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/reader_plugin.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "workpiece/current_tool.h"
#include "workpiece/machine_position.h"

namespace {

// Every modal field whose start value is 0 (or -1 for m_code); h_number, d_number,
// feed_number and centre_mode keep their values. motion_type starts as rapid, like the
// CurrentMove type, because blocks without a motion code take it.
void reset_modal_registers() {
    NcModalState& m = nc_modal_state;
    NcModalState fresh;
    fresh.h_number = m.h_number;
    fresh.d_number = m.d_number;
    fresh.feed_number = m.feed_number;
    fresh.centre_mode = m.centre_mode;
    fresh.plane = m.plane;
    for (int k = 0; k < 3; ++k) fresh.plane_axes[k] = m.plane_axes[k];
    m = fresh;
}

void reset_current_move_registers() {
    CurrentMove& mv = current_move;
    mv.feed = 0.0;
    mv.type = MOVE_RAPID;
    mv.motion = 0;
    mv.x_given = mv.y_given = mv.z_given = 0;
}

// Slot 0 loses a plug-in tool unless the whole-file query brought one for this program.
void reset_program_tool() {
    PluginToolState& p = plugin_tool_state;
    p.nccom_tool_status = 0;
    p.nccom_length_status = 0;
    p.nccom_arbor_status = 0;
    if (!p.file_tool_loaded && tool_table.slot_count > 0) {
        tool_table.tool_shapes[0].type = -1;
        tool_table.tool_pens[0] = -1;
        tool_table.tool_shifts[0] = TOOL_SHIFT_NOT_GIVEN;
        tool_table.tool_arbors[0].defined = 0;
        tool_table.tool_lengths[0].kind = LENGTH_KIND_NONE;
    }
    if (!p.file_tool_kept) p.plugin_tool_active = 0;
}

}  // namespace

void reset_interpreter() {
    nc_modal_state.plane = controller_definition.initial_plane;
    select_plane();
    reset_coordinate_transform();
    reset_modal_registers();
    reset_current_move_registers();
    reset_canned_cycle_buffer();
    reset_compensation_state();
    rapid_steps = RapidSteps{};
    reset_nc_line_counters();
    clear_subprogram_stack();
    for (auto& shift : work_coordinates.local_shifts) shift[0] = shift[1] = shift[2] = 0.0;
    for (double& v : work_coordinates.g92_shift) v = 0.0;
    reset_work_offset();
    reset_program_tool();
    nc_modal_state.decimal_mode = controller_definition.decimal_point_mode;
    nc_modal_state.started =
        (controller_definition.start_code == ' ' || reader_registers.active) ? 1 : 0;
    const double* position = machine_position.program_position;
    for (int a = 0; a < 3; ++a) {
        current_move.end[a] = position[a];
        current_move.transformed_end[a] = position[a];
        work_coordinates.programmed_position[a] = position[a];
        run_state.start_position[a] = position[a];
        run_state.previous_point[a] = position[a];
        run_state.start_work_offset[a] = machine_position.work_offset[a];
    }
    controller_definition.compensation_alarm = 0;
}
