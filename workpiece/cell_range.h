// Index rules that turn grid-relative coordinates (mm from node (0, 0)) into node
// indices, shared by the stamp, the whole-move sweep and the grid queries so that all of
// them visit the same nodes: a range's first index is the ceiling of its low end, its last
// index the truncation of its high end, and the column or row that holds the tool axis is
// the floor of the axis position (so a tool just left of node 0 keeps node 0 ahead of it).
// Every conversion saturates far outside the int range instead of overflowing.
#pragma once

// Step cases of a stamp: only the strip newly swept by a straight G17 move is visited.
constexpr int STEP_CASE_NONE = 0;
constexpr int STEP_CASE_PLUS_U = 1;    // moving toward larger u
constexpr int STEP_CASE_MINUS_U = -1;  // moving toward smaller u
constexpr int STEP_CASE_PLUS_V = 2;    // moving toward larger v
constexpr int STEP_CASE_MINUS_V = -2;  // moving toward smaller v

// First node index of a range starting at low (mm): ceil(low / pitch).
int first_index(double low, double pitch);

// Last node index of a range ending at high (mm): trunc(high / pitch).
int last_index(double high, double pitch);

// Index of the node at or just below x (mm): floor(x / pitch). The tool axis lies between
// this node and the next one.
int centre_index(double x, double pitch);

// Clamps first to >= 0 and last to <= count - 1.
void clamp_index_range(int& first, int& last, int count);

// Columns and rows of the square of half-width radius around point (u, v) (mm, grid
// relative), narrowed for the step cases to the strip swept since the previous stamp
// (du, dv: the move's increments per stamp, mm). Returns 1 when the range meets the
// nx x ny grid, else 0 (as soon as a first index is >= its count or a last index < 0).
// The indices are not clamped.
int cell_range_for_radius(const double point[2], double radius, double pitch, int nx, int ny,
                          int step_case, double du, double dv, int& first_column,
                          int& last_column, int& first_row, int& last_row);

// The columns next to the tool axis at u (mm): left = floor(u / pitch), right = left + 1.
// left_flag is 0 when the left column lies before column 0 (else left is clamped to
// nx - 1); right_flag is 0 when the right column lies past nx - 1 (else right is clamped
// to >= 0).
struct CentreColumns {
    int left = 0;
    int right = 0;
    int left_flag = 0;
    int right_flag = 0;
};
CentreColumns centre_columns(double u, double pitch, int nx);
