// The points that the hand tools and the measurement record from the mouse: up to 10000
// points in work coordinates (grid position minus the work offset), each with a pen-down
// byte (1: the stroke went on from this point to the next). The list restarts at 0 when
// full; last_node is the grid node of the last recorded point, (-1, -1) after a restart.
// The grinder's level lives from the first ground node of a stroke to the stroke's end.
#pragma once

#include <cstdint>
#include <vector>

constexpr int STROKE_CAPACITY = 10000;
constexpr float GRINDER_LEVEL_UNSET = 999999.0f;  // mm; grinder_level while not set

struct StrokePoint {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // mm, work coordinates
};

struct StrokeList {
    std::vector<StrokePoint> points;     // STROKE_CAPACITY entries once allocated
    std::vector<std::uint8_t> pen_down;  // STROKE_CAPACITY bytes; the first is 1 from the start
    int count = 0;                       // recorded points, 0..STROKE_CAPACITY
    int last_node[2] = {-1, -1};         // column, row of the last recorded point
};

extern StrokeList stroke_list;
extern float grinder_level;  // mm, the level the grinder works down to

// Allocates the buffers (at start-up). Returns 1, or 0 when memory is short (no buffers).
int alloc_stroke_buffers();
// Frees the buffers (at exit); count 0.
void free_stroke_buffers();
// Frees the buffers and returns the list and the grinder level to their start values.
void reset_stroke_list();

// Points that can be recorded: STROKE_CAPACITY, or 0 while the buffers are not allocated.
int stroke_capacity();

// The count back to 0 (a mouse tool chosen, a new or loaded workpiece).
void restart_stroke_list();

// Lifts the pen after the last recorded point (when one is recorded).
void lift_stroke_pen();

// The work-coordinate point of grid node (i, j) at height z (mm): node position plus the
// grid origin, minus the work offset of each grid axis.
StrokePoint stroke_point_at_node(int i, int j, double z);

// Steps from node (c0, r0) to node (c, r): max(1, trunc(0.5 + the float distance)).
int stroke_step_count(int c0, int r0, int c, int r);
// Node of step i (1..steps) of that walk; the last step is (c, r) itself.
void stroke_step_node(int c0, int r0, int c, int r, int i, int steps, int* ci, int* ri);
