// The stroke list and the node walk between two cursor positions; see stroke_list.h.
#include "workpiece/stroke_list.h"

#include <cmath>
#include <new>

#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

// Keeps the recorded stroke points in two parallel buffers of fixed size and computes the grid
// nodes between two cursor positions. The buffers must be allocated before anything is recorded;
// until then the capacity reads 0, which the other functions use as their guard. Restarting only
// rewinds the count, while a reset also releases the memory.
StrokeList stroke_list;
float grinder_level = GRINDER_LEVEL_UNSET;

int alloc_stroke_buffers() {
    StrokeList& s = stroke_list;
    try {
        s.points.assign(STROKE_CAPACITY, StrokePoint{});
        s.pen_down.assign(STROKE_CAPACITY, 0);
    } catch (const std::bad_alloc&) {
        // The second assign may fail after the first succeeded; freeing both leaves all or
        // nothing.
        free_stroke_buffers();
        return 0;
    }
    s.pen_down[0] = 1;
    s.count = 0;
    return 1;
}

void free_stroke_buffers() {
    StrokeList& s = stroke_list;
    // Swapping with an empty temporary releases the memory, which clear() would not guarantee.
    std::vector<StrokePoint>().swap(s.points);
    std::vector<std::uint8_t>().swap(s.pen_down);
    s.count = 0;
}

void reset_stroke_list() {
    free_stroke_buffers();
    stroke_list = StrokeList{};
    grinder_level = GRINDER_LEVEL_UNSET;
}

int stroke_capacity() {
    const StrokeList& s = stroke_list;
    return s.points.size() == STROKE_CAPACITY && s.pen_down.size() == STROKE_CAPACITY
               ? STROKE_CAPACITY
               : 0;
}

void restart_stroke_list() {
    stroke_list.count = 0;
}

void lift_stroke_pen() {
    StrokeList& s = stroke_list;
    // The byte of point count - 1 governs the move to the point recorded next.
    if (s.count > 0 && s.count <= stroke_capacity()) s.pen_down[s.count - 1] = 0;
}

StrokePoint stroke_point_at_node(int i, int j, double z) {
    const HeightGrid& g = height_grid;
    const double* offset = machine_position.work_offset;
    const int* axis = grid_axis_map.axis;
    StrokePoint p;
    p.x = static_cast<float>(i * g.pitch + g.x0 - offset[axis[0]]);
    p.y = static_cast<float>(j * g.pitch + g.y0 - offset[axis[1]]);
    p.z = static_cast<float>(z - offset[axis[2]]);
    return p;
}

int stroke_step_count(int c0, int r0, int c, int r) {
    const float dc = static_cast<float>(c - c0);
    const float dr = static_cast<float>(r - r0);
    // From (0, 0) to (3, 4) the distance 5 gives 5 steps. The minimum of 1 keeps stroke_step_node
    // from dividing by zero.
    const int steps = static_cast<int>(0.5 + std::sqrt(dc * dc + dr * dr));
    return steps < 1 ? 1 : steps;
}

void stroke_step_node(int c0, int r0, int c, int r, int i, int steps, int* ci, int* ri) {
    if (i >= steps) {
        *ci = c;
        *ri = r;
        return;
    }
    // The 0.1 added before truncation absorbs float results just under a whole number. Over 4
    // columns in 5 steps, step 2 gives 1.6 + 0.1, so column 1.
    const float part = 1.0f / static_cast<float>(steps);
    const float fi = static_cast<float>(i);
    *ci = static_cast<int>(static_cast<float>(c - c0) * fi * part + static_cast<float>(c0) + 0.1);
    *ri = static_cast<int>(static_cast<float>(r - r0) * fi * part + static_cast<float>(r0) + 0.1);
}
