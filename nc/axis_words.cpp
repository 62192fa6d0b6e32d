// Axis, arc-centre and radius words. Values are read with the controller's UNIT and
// DECIMAL POINT rules; incremental words add to programmed_position, which stays
// unscaled, while the CurrentMove end is scaled when G51 is active.
#include "nc/axis_words.h"

#include "definitions/controller_definition.h"
#include "nc/canned_cycle.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/program_words.h"
#include "nc/word_readers.h"
#include "workpiece/machine_position.h"

namespace {

// A word in least units of `unit` (degrees, scale factors): as written with a decimal
// point, else divided by unit, whatever the DECIMAL POINT mode. pos is not moved.
double unit_word(const BlockScan& scan, int unit) {
    return parse_word_divided(scan.pos, scan.text, unit);
}

bool rotation_being_defined() {
    const CoordinateTransform& t = coordinate_transform;
    return t.rotation_state == ROTATION_DEFINING && t.rotation_count < MAX_ROTATIONS;
}

void update_mirror_in_force() {
    CoordinateTransform& t = coordinate_transform;
    t.mirror_in_force = (t.mirror_on[0] || t.mirror_on[1] || t.mirror_on[2]) ? 1 : 0;
}

// G10 L2: the value sets the work offset entry g10_number and the active work offset.
void set_work_offset_entry(int a, double value) {
    int n = nc_modal_state.g10_number;
    if (n < 0 || n >= WORK_OFFSET_ENTRIES) return;
    double& entry = offset_memory.work_offsets[n][a];
    if (nc_modal_state.incremental) value += entry;
    machine_position.work_offset[a] = value;
    entry = value;
}

void ordinary_axis_word(int a, double value) {
    NcModalState& m = nc_modal_state;
    CurrentMove& mv = current_move;
    double v = axis_word_negated(a) ? -value : value;
    // OSP G71 Z: only the level M53 returns to; the tool does not move.
    if (controller_definition.dialect == DIALECT_OSP && a == 2 && m.osp_return_level_pending) {
        double level = v;
        if (coordinate_transform.scaling_on) scale_axis_value(a, level);
        canned_cycle_buffer.osp_return_level = level;
        m.osp_return_level_pending = 0;
        return;
    }
    double* programmed = work_coordinates.programmed_position;
    double end = v;
    if (m.incremental && m.g_code != 92) end += programmed[a];
    programmed[a] = end;
    if (coordinate_transform.scaling_on && m.g_code != 92) scale_axis_value(a, end);
    mv.end[a] = end;
    move_axis_given(mv, a) = 1;
    mv.motion = 1;
}

// The roles of an axis word that do not depend on g_code 51, 52, 53, 501 or 511.
void modal_axis_word(int a, double value) {
    NcModalState& m = nc_modal_state;
    if (rotation_being_defined()) {
        coordinate_transform.rotations[coordinate_transform.rotation_count].centre[a] = value;
    } else if (m.ref_kind == 1) {
        m.ref_via[a] = m.incremental ? value + current_move.transformed_end[a] : value;
        m.ref_via_given[a] = 1;
    } else if (m.ref_kind == 2) {
        m.g29_target[a] = m.incremental ? value + m.ref_via[a] : value;
        m.g29_target_given[a] = 1;
    } else if (m.g10_l == 2) {
        set_work_offset_entry(a, value);
    } else {
        ordinary_axis_word(a, value);
    }
}

}  // namespace

void interpret_axis_word(int a, BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    ++scan.pos;
    if (m.g49_pending == 1 && m.g_code != 49) m.g49_pending = 2;
    m.axis_word_given = 1;
    double value = parse_axis_word(scan.pos, scan.text);
    if (scan.rotation_words_ignored) return;
    if (canned_cycle_active() && a == m.plane_axes[2]) {
        canned_cycle_buffer.bottom = value;
        return;
    }
    CoordinateTransform& t = coordinate_transform;
    bool default_dialect = controller_definition.dialect == DIALECT_DEFAULT;
    switch (m.g_code) {
        case 52:
            if (!default_dialect) break;
            work_coordinates.local_shifts[work_coordinates.work_index][a] =
                m.incremental
                    ? work_coordinates.local_shifts[work_coordinates.work_index][a] + value
                    : value;
            return;
        case 53:
            // OSP G53 is its tool length cancel: the words stay work coordinates.
            if (controller_definition.dialect == DIALECT_OSP) break;
            work_coordinates.programmed_position[a] = value - machine_position.work_offset[a];
            current_move.end[a] = work_coordinates.programmed_position[a];
            current_move.motion = 1;
            return;
        case 51:
            t.scaling_centre[a] = value;
            return;
        case 501:
            t.mirror_on[a] = 0;
            t.mirror_positions[a] = value;
            update_mirror_in_force();
            return;
        case 511:
            t.mirror_on[a] = 1;
            t.mirror_positions[a] = value;
            update_mirror_in_force();
            return;
        default:
            break;
    }
    modal_axis_word(a, value);
}

void interpret_arc_centre_word(int a, BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    CoordinateTransform& t = coordinate_transform;
    ++scan.pos;
    int dialect = controller_definition.dialect;
    if (m.g_code == 51) {
        if (dialect == DIALECT_DEFAULT) {
            t.axis_factors[a] = unit_word(scan, controller_definition.scale_unit);
        } else if (dialect == DIALECT_OSP) {
            t.axis_factors[a] = parse_word_value(scan.pos, scan.text);
        }
        return;
    }
    double value = parse_axis_word(scan.pos, scan.text);
    if (scan.rotation_words_ignored) return;
    if (axis_word_negated(a)) value = -value;
    m.ijk[a] = value;
    if (dialect == DIALECT_DEFAULT && rotation_being_defined()) {
        if (value != 0.0) t.rotations[t.rotation_count].axis_choice = a + 1;
        return;
    }
    if (t.scaling_on && controller_definition.scale_effect[a]) {
        m.ijk[a] *= t.common_factor_in_use ? t.common_factor : t.axis_factors[a];
    }
    m.ijk_state = 1;
    m.centre_mode = 1;
}

void interpret_r_word(BlockScan& scan) {
    if (interpret_r_word_other(scan)) return;
    ++scan.pos;
    if (scan.rotation_words_ignored) return;
    if (rotation_being_defined()) {
        coordinate_transform.rotations[coordinate_transform.rotation_count].angle =
            unit_word(scan, controller_definition.angle_unit);
        return;
    }
    if (interpret_cycle_r_level(scan)) return;
    nc_modal_state.centre_mode = 2;
    current_move.r1 = parse_axis_word(scan.pos, scan.text);
}
