// The STL writer. Vertices are the floats of ExportPoint; normals are computed in double
// and written as floats. Walls are walked along each side; a quad ends where the height
// changes, at the side's end, or before a change, so a run of equal heights is one quad.
#include "workpiece/stl_export.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "workpiece/height_grid.h"

namespace {

struct StlContext {
    int type = EXPORT_STL_ASCII;
    std::FILE* stream = nullptr;
    int count = 0;
};

std::uint32_t swapped_bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return __builtin_bswap32(bits);
}

bool write_binary_triangle(const StlContext& s, const float values[12]) {
    unsigned char record[STL_RECORD_BYTES] = {};
    for (int k = 0; k < 12; ++k) {
        if (s.type == EXPORT_STL_BINARY_BIG) {
            const std::uint32_t bits = swapped_bits(values[k]);
            std::memcpy(record + 4 * k, &bits, 4);
        } else {
            std::memcpy(record + 4 * k, &values[k], 4);
        }
    }
    return std::fwrite(record, sizeof record, 1, s.stream) == 1;
}

bool write_ascii_triangle(std::FILE* f, const float v[12]) {
    return std::fprintf(f, "  facet normal %f %f %f\n", v[0], v[1], v[2]) >= 0 &&
           std::fputs("    outer loop\n", f) >= 0 &&
           std::fprintf(f, "      vertex %f %f %f\n", v[3], v[4], v[5]) >= 0 &&
           std::fprintf(f, "      vertex %f %f %f\n", v[6], v[7], v[8]) >= 0 &&
           std::fprintf(f, "      vertex %f %f %f\n", v[9], v[10], v[11]) >= 0 &&
           std::fputs("    endloop\n", f) >= 0 && std::fputs("  endfacet\n", f) >= 0;
}

bool write_triangle(StlContext& s, const ExportPoint& a, const ExportPoint& b,
                    const ExportPoint& c) {
    const double ux = double{b.x} - a.x, uy = double{b.y} - a.y, uz = double{b.z} - a.z;
    const double vx = double{c.x} - a.x, vy = double{c.y} - a.y, vz = double{c.z} - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 0.0)) return true;
    const float values[12] = {static_cast<float>(nx / length), static_cast<float>(ny / length),
                              static_cast<float>(nz / length), a.x, a.y, a.z, b.x, b.y, b.z,
                              c.x, c.y, c.z};
    if (s.type == EXPORT_STL_ASCII) return write_ascii_triangle(s.stream, values);
    if (!write_binary_triangle(s, values)) return false;
    ++s.count;
    return true;
}

bool write_quad(StlContext& s, const ExportQuad& q) {
    return write_stl_facet(s.type, s.stream, q, s.count) == 1;
}

// The rectangle's triangles that are not open, on top (facing up) or, for the bottom of a
// model with holes, at bottom_z (facing down).
int write_rect_triangles(StlContext& s, const SurfaceRect& r, bool bottom) {
    const auto corner = bottom ? bottom_point : grid_point;
    const ExportPoint p1 = corner(r.row, r.column), p2 = corner(r.row, r.last_column);
    const ExportPoint p3 = corner(r.last_row, r.column), p4 = corner(r.last_row, r.last_column);
    const int open = open_triangles(r);
    if (!(open & TRIANGLE_FIRST) &&
        !(bottom ? write_triangle(s, p1, p3, p2) : write_triangle(s, p1, p2, p3)))
        return 0;
    if (!(open & TRIANGLE_SECOND) &&
        !(bottom ? write_triangle(s, p4, p2, p3) : write_triangle(s, p4, p3, p2)))
        return 0;
    return 1;
}

int write_surface_rect(const SurfaceRect& r, void* context) {
    return write_rect_triangles(*static_cast<StlContext*>(context), r, false);
}

int write_bottom_rect(const SurfaceRect& r, void* context) {
    return write_rect_triangles(*static_cast<StlContext*>(context), r, true);
}

// One side of the grid: its node count and the (row, column) of its node k, and whether
// its walk runs against the outward orientation (back and left), so the quad's corners
// are taken from its far end.
struct Side {
    int count;
    int row0, column0;    // node 0
    int row_step, column_step;
    bool reversed;
};

bool write_side(StlContext& s, const Side& side) {
    auto row = [&](int k) { return side.row0 + k * side.row_step; };
    auto column = [&](int k) { return side.column0 + k * side.column_step; };
    auto height = [&](int k) { return node_height(row(k), column(k)); };
    int start = 0;
    for (int k = 0; k + 1 < side.count; ++k) {
        const bool ends = k + 1 == side.count - 1 || height(start) != height(k + 1) ||
                          height(k + 1) != height(k + 2);
        if (!ends) continue;
        const int near = side.reversed ? k + 1 : start;
        const int far = side.reversed ? start : k + 1;
        const ExportQuad q{bottom_point(row(near), column(near)), bottom_point(row(far), column(far)),
                           grid_point(row(near), column(near)), grid_point(row(far), column(far))};
        if (!write_quad(s, q)) return false;
        start = k + 1;
    }
    return true;
}

bool write_walls_and_bottom(StlContext& s) {
    const HeightGrid& g = height_grid;
    const Side sides[4] = {
        {g.nx, 0, 0, 0, 1, false},         // front: row 0 along x
        {g.ny, 0, g.nx - 1, 1, 0, false},  // right: column nx - 1 along y
        {g.nx, g.ny - 1, 0, 0, 1, true},   // back: row ny - 1 along x
        {g.ny, 0, 0, 1, 0, true},          // left: column 0 along y
    };
    for (const Side& side : sides)
        if (!write_side(s, side)) return false;
    // With holes the bottom follows the top's rectangles, leaving out the open ones.
    if (model_has_holes()) return walk_top_surface(write_bottom_rect, &s) == 1;
    const ExportQuad bottom{bottom_point(0, 0), bottom_point(g.ny - 1, 0),
                            bottom_point(0, g.nx - 1), bottom_point(g.ny - 1, g.nx - 1)};
    return write_quad(s, bottom);
}

// The binary header: the title's bytes, cut before a partial UTF-8 character, then blanks.
bool write_binary_header(std::FILE* f, const std::string& title) {
    unsigned char header[STL_HEADER_BYTES];
    std::memset(header, ' ', sizeof header);
    std::size_t length = title.size() < STL_HEADER_BYTES ? title.size() : STL_HEADER_BYTES;
    if (length < title.size())
        while (length > 0 && (static_cast<unsigned char>(title[length]) & 0xC0) == 0x80) --length;
    std::memcpy(header, title.data(), length);
    const std::uint32_t zero = 0;
    return std::fwrite(header, sizeof header, 1, f) == 1 && std::fwrite(&zero, 4, 1, f) == 1;
}

bool patch_count(const StlContext& s) {
    std::uint32_t count = static_cast<std::uint32_t>(s.count);
    if (s.type == EXPORT_STL_BINARY_BIG) count = __builtin_bswap32(count);
    return std::fseek(s.stream, static_cast<long>(STL_HEADER_BYTES), SEEK_SET) == 0 &&
           std::fwrite(&count, sizeof count, 1, s.stream) == 1 &&
           std::fseek(s.stream, 0, SEEK_END) == 0;
}

}  // namespace

int write_stl_facet(int type, std::FILE* stream, const ExportQuad& quad, int& triangle_count) {
    StlContext s{type, stream, triangle_count};
    const bool ok = write_triangle(s, quad.p1, quad.p2, quad.p3) &&
                    write_triangle(s, quad.p4, quad.p3, quad.p2);
    triangle_count = s.count;
    return ok ? 1 : 0;
}

int write_stl_model(int type, std::FILE* stream, const std::string& title) {
    StlContext s{type, stream, 0};
    const bool ascii = type == EXPORT_STL_ASCII;
    if (!(ascii ? std::fputs("solid\n", stream) >= 0 : write_binary_header(stream, title)))
        return 0;
    if (!walk_top_surface(write_surface_rect, &s) || !write_walls_and_bottom(s)) return 0;
    const bool ok = ascii ? std::fputs("endsolid\n", stream) >= 0 : patch_count(s);
    return ok ? 1 : 0;
}
