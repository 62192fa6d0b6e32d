// The VRML writers. Point index of node (row i, column j) is i x nx + j; the bottom corners
// follow as cells, cells + 1 (x end), cells + 2 (y end) and cells + 3 (both ends). Every
// formatted write is checked, so a full disk stops the export.
#include "workpiece/vrml_export.h"

#include <climits>
#include <cstdarg>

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

bool write_points(std::FILE* f) {
    const HeightGrid& g = height_grid;
    for (int i = 0; i < g.ny; ++i) {
        for (int j = 0; j < g.nx; ++j) {
            const ExportPoint p = grid_point(i, j);
            if (!print(f, "        %f %f %f,\n", p.x, p.y, p.z)) return false;
        }
    }
    const ExportPoint a = bottom_point(0, 0), b = bottom_point(0, g.nx - 1);
    const ExportPoint c = bottom_point(g.ny - 1, 0), d = bottom_point(g.ny - 1, g.nx - 1);
    return print(f, "        %f %f %f,\n", a.x, a.y, a.z) &&
           print(f, "        %f %f %f,\n", b.x, b.y, b.z) &&
           print(f, "        %f %f %f,\n", c.x, c.y, c.z) &&
           print(f, "        %f %f %f\n", d.x, d.y, d.z);
}

int write_surface_face(const SurfaceRect& r, void* context) {
    auto* f = static_cast<std::FILE*>(context);
    const int nx = height_grid.nx;
    const int p1 = r.row * nx + r.column, p2 = r.row * nx + r.last_column;
    const int p3 = r.last_row * nx + r.column, p4 = r.last_row * nx + r.last_column;
    const float h1 = node_height(r.row, r.column), h2 = node_height(r.row, r.last_column);
    const float h3 = node_height(r.last_row, r.column), h4 = node_height(r.last_row, r.last_column);
    if ((h1 == h2 && h3 == h4) || (h1 == h3 && h2 == h4))
        return print(f, "  %d %d %d %d -1,\n", p1, p2, p4, p3) ? 1 : 0;
    return print(f, "  %d %d %d -1,\n", p1, p2, p3) && print(f, "  %d %d %d -1,\n", p4, p3, p2)
               ? 1
               : 0;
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
    return walk_top_surface(write_surface_face, f) &&
           write_wall(f, nx - 1, -1, nx, cells, cells + 1) &&
           write_wall(f, ny * nx - 1, -nx, ny, cells + 1, cells + 3) &&
           write_wall(f, (ny - 1) * nx, 1, nx, cells + 3, cells + 2) &&
           write_wall(f, 0, nx, ny, cells + 2, cells) &&
           print(f, "%d %d %d %d -1\n", cells, cells + 2, cells + 3, cells + 1);
}

}  // namespace

int write_vrml_faces(std::FILE* f, std::uint32_t work_colour) {
    if (height_grid.cells > INT_MAX - 4) return 0;
    const bool ok = write_appearance(f, work_colour, "\n") &&
                    print(f, "  geometry IndexedFaceSet {\n") && print(f, "    coord Coordinate {\n") &&
                    print(f, "      point [\n") && write_points(f) && print(f, "      ]\n") &&
                    print(f, "    }\n") && print(f, "    coordIndex [\n") && write_faces(f) &&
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
