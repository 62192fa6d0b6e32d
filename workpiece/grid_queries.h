// Read-only questions asked of the height grid outside the stamp: where a rapid move
// first meets material, how high the current tool stands when lowered onto the material
// (the drop), and how high material reaches along a move. They use the tool's profile
// zones and the index rules of the stamp (cell_range.h) and never change the grid.
// Program coordinates map to the grid as x + work offset[GridAxisMap[0]] - x0,
// y + work offset[GridAxisMap[1]] - y0 and, for heights, z + work offset[GridAxisMap[2]]
// minus the tool's shift.
#pragma once

// Height returned when nothing is found.
constexpr float NO_MATERIAL_HEIGHT = -9999999.0f;

// Looks for a node higher than z (program coordinates) in the rectangle spanned by p1 and
// p2 (x, y in program coordinates), rows from the lowest upward and columns from the
// lowest upward within a row. Returns 1 and the node's position (program coordinates) in
// out, else 0 (also without a model, and in the path-display run modes above 3).
int first_cell_above(const double p1[2], const double p2[2], double z, double out[2]);

// The lowest tip height, not below point[2], at which the current tool stands on the
// material at plan position (point[0], point[1]) without any node rising above its
// surface. point is in grid coordinates (mm). Far off the grid the result is point[2].
float max_height_under_tool(const double point[3]);

// The height material reaches along the move from start to end (program coordinates): for
// a move that changes both x and y the highest node in the move's box widened by the
// tool's reach (or the higher end when the box misses the grid); otherwise the highest
// drop of the tool at points spaced at most PITCH(MOVE) apart.
float max_height_along_move(const double start[3], const double end[3]);
