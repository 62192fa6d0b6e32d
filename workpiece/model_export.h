// Export of the current workpiece as a closed surface model: STL (ASCII, binary
// little-endian, binary big-endian) or VRML 2.0 (a face set of the whole solid, or an
// elevation grid of the top). The grid is only read. The top surface is cut into
// rectangles greedily: flat areas and areas that slope one way only become one rectangle
// each, so machined floors and walls take far fewer than two triangles per cell.
// Node (row i, column j) lies at (x0 + j x pitch, y0 + i x pitch, its height, never below
// bottom_z); the walls and the bottom reach down to bottom_z. Where a cut went through the
// bottom, the top triangles that lie in the bottom plane are left out together with the
// bottom under them, so a through-cut is a real hole and the solid never has a face of
// zero thickness. Files are written through a temporary file and a rename; a failed
// export leaves no file and reports 0.
#pragma once

#include <cstdint>
#include <string>

// Export types, as the save command numbers them.
constexpr int EXPORT_STL_ASCII = 2;
constexpr int EXPORT_STL_BINARY = 3;      // little-endian
constexpr int EXPORT_STL_BINARY_BIG = 4;  // big-endian
constexpr int EXPORT_VRML_FACES = 5;      // IndexedFaceSet
constexpr int EXPORT_VRML_GRID = 6;       // ElevationGrid

// One exported corner, mm.
struct ExportPoint {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A lattice rectangle: P1 (left, front), P2 (right, front), P3 (left, back), P4 (right,
// back), front being the lower row index and left the lower column index; written as the
// triangles (P1, P2, P3) and (P4, P3, P2).
struct ExportQuad {
    ExportPoint p1, p2, p3, p4;
};

// A rectangle of the top surface: rows row..last_row, columns column..last_column.
struct SurfaceRect {
    int row = 0, column = 0;
    int last_row = 0, last_column = 0;
};

// Receives each rectangle of the top surface; returns 1 to go on, 0 to stop.
using SurfaceVisitor = int (*)(const SurfaceRect& rect, void* context);

// Cuts the top surface into rectangles, row by row and column by column, and hands each to
// visit. Returns 1 when every rectangle was handed over and accepted, 0 when visit stopped
// or the mask of written cells could not be allocated.
int walk_top_surface(SurfaceVisitor visit, void* context);

// The exported corner of node (row, column) at its height, and at bottom_z.
ExportPoint grid_point(int row, int column);
ExportPoint bottom_point(int row, int column);
// The exported height of node (row, column): its height, or bottom_z where it was cut
// below the bottom.
float node_height(int row, int column);

// Which triangles of a top rectangle lie in the bottom plane (open, left out of the
// solid with the bottom below them): TRIANGLE_FIRST for (P1, P2, P3), TRIANGLE_SECOND for
// (P4, P3, P2), or both.
constexpr int TRIANGLE_FIRST = 1;
constexpr int TRIANGLE_SECOND = 2;
int open_triangles(const SurfaceRect& rect);

// 1 when some top triangle lies in the bottom plane (the model has a through-cut).
int model_has_holes();

// Writes the current workpiece as export type 2 to 6 at path; work_colour (0x00BBGGRR, red
// in the low byte, as the colour table holds it) is the VRML material colour. Returns 1,
// or 0 when there is no model, the type is unknown, or the file could not be written (no
// file is left then).
int export_model(int type, const std::string& path, std::uint32_t work_colour);
