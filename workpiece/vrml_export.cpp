// The VRML writers. Point index of node (row i, column j) is i x nx + j; the bottom corners
// follow as cells, cells + 1 (x end), cells + 2 (y end) and cells + 3 (both ends). A model
// with through-cut holes also lists every node at bottom_z (index cells + 4 + node), and
// its walls and bottom are written cell by cell from those points, leaving the holes
// open. Every formatted write is checked, so a full disk stops the export.
#include "workpiece/vrml_export.h"

#include <climits>
#include <cstdarg>
#include <initializer_list>

#include "workpiece/height_grid.h"
#include "workpiece/model_export.h"

namespace {

constexpr double BYTE_TO_UNIT = 0.00392156862745098;  // 1 / 255

bool print(std::FILE* f, const char* format, ...) __attribute__((format(printf, 2, 3)));

bool print(std::FILE* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vfprintf(f, format, args);
    va_end(args);
    return n >= 0;
}

// The shape's opening lines up to its appearance, ending each line with eol.
bool write_appearance(std::FILE* f, std::uint32_t colour, const char* eol) {
    const double red = (colour & 0xFFu) * BYTE_TO_UNIT;
    const double green = ((colour >> 8) & 0xFFu) * BYTE_TO_UNIT;
    const double blue = ((colour >> 16) & 0xFFu) * BYTE_TO_UNIT;
    return print(f, "#VRML V2.0 utf8%s", eol) && print(f, "Shape {%s", eol) &&
           print(f, " appearance Appearance {%s", eol) && print(f, "  material Material {%s", eol) &&
           print(f, "   diffuseColor %f %f %f%s", red, green, blue, eol) &&
           print(f, "  }%s", eol) && print(f, " }%s", eol);
}

bool write_point(std::FILE* f, const ExportPoint& p, bool last) {
    return print(f, last ? "        %f %f %f\n" : "        %f %f %f,\n", p.x, p.y, p.z);
}

bool write_points(std::FILE* f, bool holes) {
    const HeightGrid& g = height_grid;
    for (int i = 0; i < g.ny; ++i)
        for (int j = 0; j < g.nx; ++j)
            if (!write_point(f, grid_point(i, j), false)) return false;
    if (!write_point(f, bottom_point(0, 0), false) ||
        !write_point(f, bottom_point(0, g.nx - 1), false) ||
        !write_point(f, bottom_point(g.ny - 1, 0), false) ||
        !write_point(f, bottom_point(g.ny - 1, g.nx - 1), !holes))
        return false;
    for (int i = 0; holes && i < g.ny; ++i)
        for (int j = 0; j < g.nx; ++j)
            if (!write_point(f, bottom_point(i, j), i == g.ny - 1 && j == g.nx - 1)) return false;
    return true;
}

// Point index of node (row, column) on top, or at bottom_z for a model with holes.
int point_index(int row, int column, bool bottom) {
    const int node = row * height_grid.nx + column;
    return bottom ? height_grid.cells + 4 + node : node;
}

// Writes faces of 3 or 4 points. Without holes each face ends in ",\n", as the walls and
// the bottom face follow; with holes a face list ends at the last face, so the comma is
// written before every face but the first.
struct FaceWriter {
    std::FILE* f = nullptr;
    bool holes = false;
    bool any = false;
};

bool write_face(FaceWriter& w, std::initializer_list<int> points) {
    if (w.holes && w.any && !print(w.f, ",\n")) return false;
    w.any = true;
    if (!print(w.f, " ")) return false;
    for (const int p : points)
        if (!print(w.f, " %d", p)) return false;
    return print(w.f, w.holes ? " -1" : " -1,\n");
}

// A top rectangle (facing up) or, with holes, the bottom under it (facing down); open
// triangles are left out.
bool write_rect_faces(FaceWriter& w, const SurfaceRect& r, bool bottom) {
    const int p1 = point_index(r.row, r.column, bottom);
    const int p2 = point_index(r.row, r.last_column, bottom);
    const int p3 = point_index(r.last_row, r.column, bottom);
    const int p4 = point_index(r.last_row, r.last_column, bottom);
    const float h1 = node_height(r.row, r.column), h2 = node_height(r.row, r.last_column);
    const float h3 = node_height(r.last_row, r.column), h4 = node_height(r.last_row, r.last_column);
    const int open = open_triangles(r);
    if (open == 0 && ((h1 == h2 && h3 == h4) || (h1 == h3 && h2 == h4)))
        return bottom ? write_face(w, {p1, p3, p4, p2}) : write_face(w, {p1, p2, p4, p3});
    if (!(open & TRIANGLE_FIRST) &&
        !(bottom ? write_face(w, {p1, p3, p2}) : write_face(w, {p1, p2, p3})))
        return false;
    return (open & TRIANGLE_SECOND) ||
           (bottom ? write_face(w, {p4, p2, p3}) : write_face(w, {p4, p3, p2}));
}

int write_surface_face(const SurfaceRect& r, void* context) {
    return write_rect_faces(*static_cast<FaceWriter*>(context), r, false) ? 1 : 0;
}

int write_bottom_face(const SurfaceRect& r, void* context) {
    return write_rect_faces(*static_cast<FaceWriter*>(context), r, true) ? 1 : 0;
}

// One wall of a model with holes, a face per pair of neighbouring side nodes (node k at
// first + k x step, in the order of the single-face wall), without the corners that stand
// on the bottom.
bool write_wall_by_cells(FaceWriter& w, int first, int step, int count) {
    const int nx = height_grid.nx;
    const float bottom = static_cast<float>(height_grid.bottom_z);
    for (int k = 0; k + 1 < count; ++k) {
        const int a = first + k * step, b = a + step;
        const bool a_up = node_height(a / nx, a % nx) > bottom;
        const bool b_up = node_height(b / nx, b % nx) > bottom;
        const int ba = point_index(a / nx, a % nx, true), bb = point_index(b / nx, b % nx, true);
        bool ok = true;
        if (a_up && b_up) {
            ok = write_face(w, {a, b, bb, ba});
        } else if (a_up) {
            ok = write_face(w, {a, bb, ba});
        } else if (b_up) {
            ok = write_face(w, {b, bb, ba});
        }
        if (!ok) return false;
    }
    return true;
}

bool write_faces_with_holes(std::FILE* f) {
    const int nx = height_grid.nx, ny = height_grid.ny;
    FaceWriter w{f, true};
    return walk_top_surface(write_surface_face, &w) && write_wall_by_cells(w, nx - 1, -1, nx) &&
           write_wall_by_cells(w, ny * nx - 1, -nx, ny) &&
           write_wall_by_cells(w, (ny - 1) * nx, 1, nx) && write_wall_by_cells(w, 0, nx, ny) &&
           walk_top_surface(write_bottom_face, &w) && print(f, "\n");
}

// One wall face: count top nodes first + k x step, then the two bottom corners.
bool write_wall(std::FILE* f, int first, int step, int count, int corner_a, int corner_b) {
    for (int k = 0; k < count; ++k)
        if (!print(f, "%d,\n", first + k * step)) return false;
    return print(f, "%d %d -1,\n", corner_a, corner_b);
}

bool write_faces(std::FILE* f) {
    const HeightGrid& g = height_grid;
    const int nx = g.nx, ny = g.ny, cells = g.cells;
    FaceWriter w{f, false};
    return walk_top_surface(write_surface_face, &w) &&
           write_wall(f, nx - 1, -1, nx, cells, cells + 1) &&
           write_wall(f, ny * nx - 1, -nx, ny, cells + 1, cells + 3) &&
           write_wall(f, (ny - 1) * nx, 1, nx, cells + 3, cells + 2) &&
           write_wall(f, 0, nx, ny, cells + 2, cells) &&
           print(f, "%d %d %d %d -1\n", cells, cells + 2, cells + 3, cells + 1);
}

}  // namespace

int write_vrml_faces(std::FILE* f, std::uint32_t work_colour) {
    if (height_grid.cells > INT_MAX / 2 - 4) return 0;
    const bool holes = model_has_holes() == 1;
    const bool ok =
        write_appearance(f, work_colour, "\n") && print(f, "  geometry IndexedFaceSet {\n") &&
        print(f, "    coord Coordinate {\n") && print(f, "      point [\n") &&
        write_points(f, holes) && print(f, "      ]\n") && print(f, "    }\n") &&
        print(f, "    coordIndex [\n") && (holes ? write_faces_with_holes(f) : write_faces(f)) &&
        print(f, "    ]\n") && print(f, "  }\n") && print(f, "}\n");
    return ok ? 1 : 0;
}

int write_vrml_elevation_grid(std::FILE* f, std::uint32_t work_colour) {
    const HeightGrid& g = height_grid;
    bool ok = write_appearance(f, work_colour, "\r\n") &&
              print(f, " geometry ElevationGrid {\r\n") &&
              print(f, "  xDimension %d\r\n  zDimension %d\r\n", g.nx, g.ny) &&
              print(f, "  xSpacing %f\r\n  zSpacing %f\r\n", g.pitch, g.pitch) &&
              print(f, "  height[\r\n");
    for (int i = g.ny - 1; ok && i >= 0; --i) {
        for (int j = 0; ok && j < g.nx; ++j) {
            const bool last = i == 0 && j == g.nx - 1;
            ok = print(f, last ? "  %f\r\n" : "  %f,\r\n", node_height(i, j));
        }
    }
    ok = ok && print(f, "  ]\r\n") && print(f, " }\r\n") && print(f, "}\r\n");
    return ok ? 1 : 0;
}
