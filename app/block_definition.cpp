// The computations of the block commands; see block_definition.h.
#include "app/block_definition.h"

#include "definitions/define_settings.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/run_state.h"
#include "workpiece/grid_config.h"
#include "workpiece/machine_position.h"

namespace {

// The low end of an axis of the given size for the origin's side.
double low_side_offset(int side, double size) {
    // For a size of 100 the low end is -50 with the origin at the centre, -100 with it on the high
    // side, and 0 for any other side value.
    if (side == PLACE_CENTER) return -size / 2.0;
    if (side == PLACE_MAX_SIDE) return -size;
    return 0.0;
}

bool box_empty_in_plan(const double max[3], const double min[3]) {
    // Z is left out on purpose of the test, so a box that is flat in Z still counts. Equal bounds
    // are not empty either; only a maximum below its minimum is.
    return max[0] < min[0] || max[1] < min[1];
}

// Why a block over block_box at the current pitch cannot be made, or 0. Asked before the
// layout, which would change the descriptors of the grid a refused block leaves as it is.
int block_refusal() {
    int nx = 0, ny = 0;
    // The node counts come first because the memory estimate is computed from them.
    if (!block_node_counts(nx, ny)) return BLOCK_BAD_SIZE;
    if (grid_bytes_needed(nx, ny) > grid_memory_limit()) return BLOCK_OVER_MEMORY_LIMIT;
    return 0;
}

}  // namespace

int reversed_block_axis(const BlockBox& box) {
    const double lows[3] = {box.min_corner.x, box.min_corner.y, box.min_corner.z};
    const double highs[3] = {box.max_corner.x, box.max_corner.y, box.max_corner.z};
    for (int a = 0; a < 3; ++a) {
        // The negated comparison matters: any comparison with NaN is false, so NaN lands here,
        // which a plain low >= high test would let through. Equal corners are reported too.
        if (!(lows[a] < highs[a])) return a + 1;
    }
    return 0;
}

BlockBox block_around_work_origin(const BlockPlacement& placement, const double origin[3]) {
    double low[3];
    double high[3];
    for (int a = 0; a < 3; ++a) {
        const double size = placement.size[a];
        // With size 100, a centred origin at 10 and margins 2 and 3, low is -50 + 10 - 2 = -42 and
        // high is -42 + 100 + 2 + 3 = 63. The low margin is added back in high because low already
        // had it subtracted.
        low[a] = low_side_offset(placement.side[a], size) + origin[a] - placement.low_margin[a];
        high[a] = low[a] + size + placement.low_margin[a] + placement.high_margin[a];
    }
    BlockBox box;
    box.min_corner = Vec3{low[0], low[1], low[2]};
    box.max_corner = Vec3{high[0], high[1], high[2]};
    return box;
}

int program_block_from_extents(const ProgramStatistics& stats, const float margin[3],
                               BlockBox& out) {
    BlockBox box;
    if (!box_empty_in_plan(stats.max_cut, stats.min_cut)) {
        box.min_corner = Vec3{stats.min_cut[0], stats.min_cut[1], stats.min_cut[2]};
        box.max_corner = Vec3{stats.max_cut[0], stats.max_cut[1], stats.max_cut[2]};
    } else if (!box_empty_in_plan(stats.max_all, stats.min_all)) {
        // With the lowest move at Z 20 the top is 15 and the bottom 5; the common steps below then
        // lower the bottom to -5 and raise the top by margin[2].
        const double top = stats.min_all[2] - PROGRAM_BLOCK_AIR_TOP;
        box.min_corner = Vec3{stats.min_all[0], stats.min_all[1], top - PROGRAM_BLOCK_AIR_DEPTH};
        box.max_corner = Vec3{stats.max_all[0], stats.max_all[1], top};
    } else {
        return 0;
    }
    box.min_corner.x -= margin[0];
    box.max_corner.x += margin[0];
    box.min_corner.y -= margin[1];
    box.max_corner.y += margin[1];
    box.min_corner.z -= PROGRAM_BLOCK_BOTTOM_DROP;
    box.max_corner.z += margin[2];
    // The result is assigned only here, so the return of 0 above leaves the caller's box as it
    // was.
    out = box;
    return 1;
}

int lay_out_new_block() {
    // The automatic choice may overwrite the pitch of the grid still in use, so the old value is
    // kept to be put back when the block is refused.
    const double previous_pitch = height_grid.pitch;
    choose_auto_pitch();
    const int refusal = block_refusal();
    if (refusal != 0 || !lay_out_block_grid()) {
        height_grid.pitch = previous_pitch;
        // A layout that fails although block_refusal found nothing is reported as a bad size.
        return refusal != 0 ? refusal : BLOCK_BAD_SIZE;
    }
    // The tool is selected again only after the layout is accepted, so a refused block leaves the
    // tool selection alone.
    select_tool(tool_table.current_tool_number, 0, grid_config.work_pitch);
    HeightGrid& g = height_grid;
    // The descriptors already describe the new block at this point, so a failure cannot go back to
    // the old grid and the pitch is not restored.
    if (!alloc_height_grid(1)) return BLOCK_NO_MEMORY;
    g.allocated = 1;
    g.state = MODEL_STATE_NONE;  // init_block_and_fit_view lays the uncut block out
    g.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
    init_block_and_fit_view();
    clear_line_number_layer();
    clear_attribute_layers();
    return BLOCK_LAID_OUT;
}

void place_control_point(int choice) {
    const HeightGrid& g = height_grid;
    double* p = machine_position.program_position;
    if (choice == CONTROL_POINT_CURRENT) {
        // With the top at 50, a point at Z 10 is raised to 50 and one at Z 80 stays; X and Y are
        // kept in both cases.
        if (p[2] < g.top_z) p[2] = g.top_z;
        return;
    }
    if (choice == CONTROL_POINT_SPECIFY) {
        for (int a = 0; a < 3; ++a) p[a] = define_settings.specified_point[a];
        return;
    }
    p[0] = g.x0;
    p[1] = g.y0;
    p[2] = g.top_z;
}

void take_start_control_point() {
    for (int a = 0; a < 3; ++a)
        machine_position.program_position[a] = define_settings.control_point[a];
}

void remember_start_position() {
    for (int a = 0; a < 3; ++a) {
        // These are copies, so the program position must be placed before this call; later moves
        // do not change the recorded start.
        run_state.start_position[a] = machine_position.program_position[a];
        run_state.start_work_offset[a] = machine_position.work_offset[a];
    }
}

const char* control_point_word(int choice) {
    if (choice == CONTROL_POINT_CURRENT) return "CURRENT";
    if (choice == CONTROL_POINT_SPECIFY) return "SPECIFY";
    // Unknown choices give BOX-TOP, matching the placement place_control_point uses for them.
    return "BOX-TOP";
}
