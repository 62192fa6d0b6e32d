// Working-plane selection, work offsets and least-increment rounding of the interpreter.
#include "nc/modal_state.h"

#include <cmath>
#include <limits>

#include "definitions/controller_definition.h"
#include "nc/current_move.h"
#include "nc/subprogram_stack.h"
#include "workpiece/machine_position.h"

// Holds the interpreter's modal and coordinate registers and derives the working plane, the work
// offset and rounded lengths from the controller's settings. compose_work_offset only calculates
// an offset, while change_work_offset_in_place puts one in force in machine_position and adjusts
// the positions that depend on it. apply_controller_reading sets the requested plane first,
// because select_plane reads its request from there.
NcModalState nc_modal_state;
WorkCoordinates work_coordinates;

namespace {

// The axes stay in cyclic order, Z before X for plane 18, so that first, second and normal axis
// form a right-handed set.
void set_plane(int plane, int a0, int a1, int a2) {
    nc_modal_state.plane = plane;
    nc_modal_state.plane_axes[0] = a0;
    nc_modal_state.plane_axes[1] = a1;
    nc_modal_state.plane_axes[2] = a2;
}

}  // namespace

void select_plane() {
    // The request is overwritten by the result, so plane needs a fresh code before each call. With
    // codes[0] = -18 a request for 18 becomes plane -17 on axes 0, 1, 2.
    int c = nc_modal_state.plane;
    if (c != PLANE_XY && c != PLANE_ZX) c = PLANE_YZ;
    const int* codes = controller_definition.plane_codes;
    if (codes[0] == c) return set_plane(17, 0, 1, 2);
    if (codes[0] == -c) return set_plane(-17, 0, 1, 2);
    if (codes[1] == c) return set_plane(18, 2, 0, 1);
    if (codes[1] == -c) return set_plane(-18, 2, 0, 1);
    if (codes[2] == c) return set_plane(19, 1, 2, 0);
    // Also taken when no entry of the map matches.
    set_plane(-19, 1, 2, 0);
}

void reset_work_offset() {
    const double* exofs = offset_memory.work_offsets[0];
    bool base_only = controller_definition.dialect == DIALECT_OSP ||
                     controller_definition.dialect == DIALECT_HEIDENHAIN;
    work_coordinates.work_index = base_only ? 0 : 1;
    for (int a = 0; a < 3; ++a) {
        machine_position.work_offset[a] =
            exofs[a] + (base_only ? 0.0 : offset_memory.work_offsets[1][a]);
    }
}

void compose_work_offset(int index, double out[3]) {
    if (index < 0 || index >= WORK_OFFSET_ENTRIES) index = 0;
    const WorkCoordinates& w = work_coordinates;
    for (int a = 0; a < 3; ++a) {
        out[a] = w.g92_shift[a] + offset_memory.work_offsets[0][a] +
                 offset_memory.work_offsets[index][a] + w.local_shifts[index][a];
    }
}

void change_work_offset_in_place(const double old_offset[3], const double new_offset[3]) {
    for (int a = 0; a < 3; ++a) {
        // Old offset 100, new 120, tool at 50: the shift is -20 and the tool moves to 30, so the
        // machine position stays 150. program_position is rebuilt from current_move.end, which
        // must therefore be where the tool stands.
        const double shift = old_offset[a] - new_offset[a];
        machine_position.work_offset[a] = new_offset[a];
        machine_position.program_position[a] = current_move.end[a] + shift;
        work_coordinates.programmed_position[a] += shift;
        current_move.end[a] = machine_position.program_position[a];
        current_move.transformed_end[a] += shift;
    }
}

int round_to_increment(double length) {
    const double v = length * controller_definition.length_unit;
    // Counts beyond the int range stop at its ends (the conversion would be undefined).
    constexpr double LIMIT = std::numeric_limits<int>::max();
    // With a length_unit of 1000, 0.0625 gives 62.5 and rounds to 63, and -0.0625 to -63.
    if (v > 0)
        return v + 0.5 >= LIMIT ? std::numeric_limits<int>::max()
                                : static_cast<int>(std::trunc(v + 0.5));
    if (v < 0)
        return v - 0.5 <= -LIMIT - 1.0 ? std::numeric_limits<int>::min()
                                       : static_cast<int>(std::trunc(v - 0.5));
    // NaN ends here too, since it fails both comparisons.
    return 0;
}

void apply_controller_reading() {
    nc_modal_state.plane = controller_definition.initial_plane;
    select_plane();
    work_coordinates.work_index = start_work_offset.work_index;
    for (int a = 0; a < 3; ++a) machine_position.work_offset[a] = start_work_offset.work_offset[a];
    clear_subprogram_stack();
}

void reset_modal_state() {
    nc_modal_state = NcModalState{};
    work_coordinates = WorkCoordinates{};
}
