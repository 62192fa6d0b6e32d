// A NURBS move: the order, the control points with their weights and the knots read over
// several blocks (G6.2 with knot letter K, G132 with knot letter Q). The arrays exist
// only between alloc_nurbs_buffers and free_nurbs_buffers (allocated = 1).
// Invariant: knot_count = point_count + order once a definition is complete.
#pragma once

#include <vector>

constexpr int NURBS_MAX_POINTS = 1000;
constexpr int NURBS_MAX_KNOTS = 1010;
constexpr int NURBS_MAX_ORDER = 16;

struct NurbsCurve {
    int knot_count = 0;
    int order = 4;
    int point_count = 0;
    std::vector<double> x, y, z;  // mm, control points (program coordinates)
    std::vector<double> weights;  // 1.0 when not given
    std::vector<double> knots;
    int allocated = 0;
};

extern NurbsCurve nurbs_curve;

// Allocates the five arrays (1000 points, 1010 knots) and sets allocated.
void alloc_nurbs_buffers();
// Frees the arrays and clears allocated.
void free_nurbs_buffers();

// Reads a NURBS definition starting at position pos of block (just after the G word) and
// in the blocks that follow; knot_letter is 'K' for G6.2 and 'Q' for G132. The interpreter
// makes the move type 132 and ends the block's scan afterwards.
void read_nurbs_block(int pos, const char* block, char knot_letter);
