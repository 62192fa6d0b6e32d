// A NURBS move: the order, the control points with their weights and the knots read over
// several blocks (G6.2 with knot letter K, G132 with knot letter Q), and the evaluation of
// the rational B-spline. The arrays exist only between alloc_nurbs_buffers and
// free_nurbs_buffers (allocated = 1). Invariant: knot_count = point_count + order for a
// complete definition; a definition that is incomplete or does not fit the arrays is
// refused with NC error 8 and leaves point_count = knot_count = 0 (the move goes nowhere).
#pragma once

#include <vector>

constexpr int NURBS_MAX_POINTS = 1000;
constexpr int NURBS_MAX_KNOTS = 1010;
constexpr int NURBS_MAX_ORDER = 16;
constexpr int NURBS_MIN_ORDER = 2;
constexpr int NURBS_DEFAULT_ORDER = 4;

struct NurbsCurve {
    int knot_count = 0;
    int order = NURBS_DEFAULT_ORDER;  // 4, or the P word of the first block; 2..16
    int point_count = 0;
    std::vector<double> x, y, z;  // mm, control points (program coordinates, grid axes 0..2)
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
// in the blocks that follow; knot_letter is 'K' for G6.2 and 'Q' for G132. The axis words
// are taken as ordinary axis words (sign, incremental, scaling), so the CurrentMove end
// is the last control point; its start stays the point the tool stood at. An F word of
// the first block gives the feed of this move alone. The interpreter makes the move type
// 132 and ends the block's scan afterwards.
void read_nurbs_block(int pos, const char* block, char knot_letter);

// The k non-zero basis values N[0..k-1] of span i (knots[i] <= u <= knots[i+1]) of order
// k (1..16); a factor whose knot interval is zero contributes 0.
void bspline_basis(int k, const double* knots, int i, double u, double* N);

// The curve point at parameter u of span i (control points i - order + 1 .. i).
void nurbs_point(int i, double u, double out[3]);

// Length of span i as the sum of 10 chords; 0 for a span outside the curve.
double nurbs_span_length(int i);

// The sum of the span lengths over the spans whose knots increase.
double nurbs_total_length();
