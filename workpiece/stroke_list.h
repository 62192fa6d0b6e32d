// The points recorded by the hand tools and by measurement: each in work coordinates
// (grid position minus the work offset), with a pen-down flag (1 when the stroke went on
// to the next point). At most STROKE_LIST_CAPACITY points; count 0 while none is kept.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int STROKE_LIST_CAPACITY = 10000;

struct StrokeList {
    std::vector<std::array<float, 3>> points;  // mm, STROKE_LIST_CAPACITY once allocated
    std::vector<std::uint8_t> pen_down;        // STROKE_LIST_CAPACITY once allocated
    int count = 0;                             // points recorded, 0..STROKE_LIST_CAPACITY
    int last_node[2] = {-1, -1};               // grid node of the last point; -1 none
};

extern StrokeList stroke_list;

// No points, no buffers.
void reset_stroke_list();
