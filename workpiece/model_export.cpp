// The top-surface rectangle walk shared by the STL and VRML writers, and the export entry.
// A rectangle grows from its first unwritten cell: a flat cell first to the right while the
// next column keeps the height, then upwards while whole rows keep it; a cell sloping
// across the rows only to the right; a cell sloping across the columns only upwards. The
// mask marks the cells written, so no cell is written twice.
#include "workpiece/model_export.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "workpiece/file_utils.h"
#include "workpiece/height_grid.h"
#include "platform/replace_file.h"
#include "workpiece/stl_export.h"
#include "workpiece/vrml_export.h"

namespace {

// Nodes are stored row by row, nx to a row: with nx 5, row 2, column 3 gives 2 x 5 + 3 = 13. Both
// factors are widened first so the product is not formed in int.
std::size_t node_index(int row, int column) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(height_grid.nx) +
           static_cast<std::size_t>(column);
}

// Both ends are inclusive because these are nodes, not cells. The comparison is exact, so a tiny
// difference in height ends a flat area.
bool row_keeps_height(int row, int first, int last, float height) {
    for (int c = first; c <= last; ++c)
        if (node_height(row, c) != height) return false;
    return true;
}

// Grows the rectangle that starts at cell (i, j) as far as its kind allows.
SurfaceRect grow_rectangle(int i, int j, const unsigned char* mask) {
    const HeightGrid& g = height_grid;
    const float a = node_height(i, j), b = node_height(i, j + 1);
    const float c = node_height(i + 1, j), d = node_height(i + 1, j + 1);
    // x and n are the last node column and row, so the rectangle starts as the single cell (i, j)
    // and a cell that fits no case below stays alone.
    int x = j + 1, n = i + 1;
    // Testing row i alone is enough: an earlier rectangle reaching a higher row in these columns
    // would have started at or below row i and so covered row i too.
    auto column_free = [&](int column) { return mask[node_index(i, column)] == 0; };
    if (a == b && b == c && c == d) {
        while (x < g.nx - 1 && column_free(x) && node_height(i, x + 1) == a &&
               node_height(i + 1, x + 1) == a)
            ++x;
        while (n < g.ny - 1 && row_keeps_height(n + 1, j, x, a)) ++n;
    } else if (a == b && c == d) {
        // The front edge must stay at a and the back edge at c. With front heights 5 5 5 3 and an
        // even back edge, x goes from 1 to 2 and stops, giving two cells.
        while (x < g.nx - 1 && column_free(x) && node_height(i, x + 1) == a &&
               node_height(i + 1, x + 1) == c)
            ++x;
    } else if (a == c && b == d) {
        while (n < g.ny - 1 && node_height(n + 1, j) == a && node_height(n + 1, j + 1) == b) ++n;
    }
    return SurfaceRect{i, j, n, x};
}

// A cell needs four corner nodes, hence at least two nodes each way.
bool grid_exportable() {
    const HeightGrid& g = height_grid;
    return g.state != MODEL_STATE_NONE && g.heights != nullptr && g.nx >= 2 && g.ny >= 2;
}

int write_export(int type, std::FILE* stream, const std::string& path,
                 std::uint32_t work_colour) {
    switch (type) {
    case EXPORT_STL_ASCII:
    case EXPORT_STL_BINARY:
    case EXPORT_STL_BINARY_BIG:
        return write_stl_model(type, stream, file_name_of(path, 1));
    case EXPORT_VRML_FACES:
        return write_vrml_faces(stream, work_colour);
    case EXPORT_VRML_GRID:
        return write_vrml_elevation_grid(stream, work_colour);
    default:
        return 0;
    }
}

}  // namespace

float node_height(int row, int column) {
    // The clamp yields exactly the float that open_triangles compares with, so a node cut below
    // the bottom still counts as lying in it.
    return std::max(height_grid.heights[node_index(row, column)],
                    static_cast<float>(height_grid.bottom_z));
}

int open_triangles(const SurfaceRect& r) {
    const float bottom = static_cast<float>(height_grid.bottom_z);
    const bool p1 = node_height(r.row, r.column) == bottom;
    const bool p2 = node_height(r.row, r.last_column) == bottom;
    const bool p3 = node_height(r.last_row, r.column) == bottom;
    const bool p4 = node_height(r.last_row, r.last_column) == bottom;
    // P2 and P3 lie on the shared diagonal. If only P4 is above the bottom the result is 1; with
    // all four corners down it is 3.
    return (p1 && p2 && p3 ? TRIANGLE_FIRST : 0) | (p4 && p3 && p2 ? TRIANGLE_SECOND : 0);
}

int model_has_holes() {
    const HeightGrid& g = height_grid;
    for (int i = 0; i + 1 < g.ny; ++i)
        for (int j = 0; j + 1 < g.nx; ++j)
            if (open_triangles(SurfaceRect{i, j, i + 1, j + 1}) != 0) return 1;
    return 0;
}

ExportPoint grid_point(int row, int column) {
    const HeightGrid& g = height_grid;
    // Corners are computed from the node indices, not by adding steps, so rectangles that share a
    // node get identical coordinates.
    return ExportPoint{static_cast<float>(g.x0 + column * g.pitch),
                       static_cast<float>(g.y0 + row * g.pitch), node_height(row, column)};
}

ExportPoint bottom_point(int row, int column) {
    ExportPoint p = grid_point(row, column);
    p.z = static_cast<float>(height_grid.bottom_z);
    return p;
}

int walk_top_surface(SurfaceVisitor visit, void* context) {
    const HeightGrid& g = height_grid;
    // One byte per node, indexed by node_index, so cells must be at least nx x ny.
    std::unique_ptr<unsigned char[]> mask(new (std::nothrow)
                                              unsigned char[static_cast<std::size_t>(g.cells)]);
    if (!mask) return 0;
    std::memset(mask.get(), 0, static_cast<std::size_t>(g.cells));
    for (int i = 0; i + 1 < g.ny; ++i) {
        for (int j = 0; j + 1 < g.nx; ++j) {
            if (mask[node_index(i, j)] != 0) continue;
            const SurfaceRect rect = grow_rectangle(i, j, mask.get());
            // The last row and column are only the far edge and stay unmarked for the neighbours:
            // nodes 0..2 by 0..3 mark 2 x 3 = 6 cells.
            for (int r = rect.row; r < rect.last_row; ++r)
                std::memset(mask.get() + node_index(r, rect.column), 1,
                            static_cast<std::size_t>(rect.last_column - rect.column));
            if (!visit(rect, context)) return 0;
        }
    }
    return 1;
}

int export_model(int type, const std::string& path, std::uint32_t work_colour) {
    // Checked before the replacement begins, so an unusable request never starts one.
    if (!grid_exportable() || type < EXPORT_STL_ASCII || type > EXPORT_VRML_GRID) return 0;
    ReplacementFile file;
    if (!begin_replacement(path, file)) return 0;
    if (!write_export(type, file.stream, path, work_colour)) {
        abandon_replacement(file);
        return 0;
    }
    return commit_replacement(file);
}
