// STL import: a triangulated surface model turned into heights on the grid's lattice.
// Files are ASCII STL, binary little-endian or binary big-endian STL (".DME" files are
// binary little-endian without detection). Two passes: the bounds pass lays the grid over
// the model, the rasterising pass gives every node under a triangle that triangle's height,
// keeping the highest. The same rasteriser fills the reference grids with other base
// values. Every vertex is turned by model_rotation while its tilt-on-load switch is on.
// Only whole triangles with finite vertices take part: an ASCII loop that ends with fewer
// than three vertices and a binary facet cut off by the end of the file are not read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Kinds of STL file.
constexpr int STL_KIND_UNKNOWN = 0;
constexpr int STL_KIND_ASCII = 2;
constexpr int STL_KIND_BINARY = 3;      // little-endian
constexpr int STL_KIND_BINARY_BIG = 4;  // every 4-byte value byte-swapped
constexpr int STL_KIND_DME = 101;       // ".DME": binary little-endian, not detected

// Results of the import functions.
constexpr int STL_READ_OK = 1;
constexpr int STL_READ_UNKNOWN = 0;        // not an STL file (kind 0), or unreadable
constexpr int STL_READ_NO_TRIANGLES = -2;  // no usable triangle
constexpr int STL_READ_TOO_LARGE = -3;     // the grid over the model exceeds the memory limit
constexpr int STL_READ_NO_MEMORY = -4;     // the grid could not be allocated (none is left)

// point_in_triangle_xy results.
constexpr int TRIANGLE_OUTSIDE = 0;
constexpr int TRIANGLE_AT_VERTEX = 1;
constexpr int TRIANGLE_ON_EDGE = 2;
constexpr int TRIANGLE_INSIDE = 3;

constexpr double STL_BOUNDS_START = 9999999.0;  // mm, bounds before the first vertex
constexpr double STL_VERTEX_TOLERANCE = 0.01;   // mm, plan distance that counts as a vertex

// One triangle as read: vertices in file order and the normal the file gives (mm).
struct StlTriangle {
    double v[3][3] = {};
    double normal[3] = {};
};

// An open model file delivering its triangles one by one.
struct StlReader {
    std::FILE* stream = nullptr;
    int kind = STL_KIND_UNKNOWN;
    std::uint32_t facets_left = 0;  // binary: facets the header still announces
    std::uint64_t bytes_read = 0;   // progress: ASCII line lengths, or 84 + 50 per facet
};

// The model's extent over its usable triangles (turned when the tilt is on), mm.
struct StlBounds {
    double min[3] = {STL_BOUNDS_START, STL_BOUNDS_START, STL_BOUNDS_START};
    double max[3] = {-STL_BOUNDS_START, -STL_BOUNDS_START, -STL_BOUNDS_START};
    std::uint64_t triangles = 0;  // usable triangles seen
};

// The kind of the file at path: STL_KIND_ASCII, _BINARY, _BINARY_BIG, or _UNKNOWN (also
// for a file that cannot be read or is empty).
int detect_stl_kind(const std::string& path);

// Opens path as kind (a binary kind reads past the header). Returns 1, or 0.
int open_stl_reader(StlReader& reader, const std::string& path, int kind);
void close_stl_reader(StlReader& reader);
// The next whole triangle with finite vertices into t. Returns 1, or 0 at the end.
int next_stl_triangle(StlReader& reader, StlTriangle& t);

// Reverses the byte order of count 4-byte values in place.
void byte_swap_32(void* values, std::size_t count);

// 1 when any two of the three vertices are exactly equal.
int triangle_has_equal_vertices(const float v[3][3]);
int triangle_has_equal_vertices_d(const double v[3][3]);

// Where the plan point (x, y) lies against the triangle's plan projection: TRIANGLE_*.
// Within 0.01 mm of a vertex counts as the vertex, points on an edge (the directions to
// its two ends opposite within 1e-6) as the edge; else the winding angle decides.
int point_in_triangle_xy(const StlTriangle& t, double x, double y);

// The bounds pass: every usable triangle of the file widens bounds. Returns STL_READ_OK,
// STL_READ_UNKNOWN (cannot be read) or STL_READ_NO_TRIANGLES.
int read_stl_bounds(int kind, const std::string& path, StlBounds& bounds);

// stl_min_max: the bounds pass, then the pitch (auto pitch when configured) and the grid
// descriptors and block box over the model: origin at the minimum corner, nx and ny by
// trunc(extent / pitch + 1.001) (at least 2), bottom and top from the z range. Nothing
// changes unless the result is STL_READ_OK; STL_READ_TOO_LARGE when the grid would exceed
// the workpiece load's memory limit.
int stl_min_max(int kind, const std::string& path);

// The rasterising pass into heights (cells floats laid out like the current grid), every
// node first set to base. Returns STL_READ_OK, or STL_READ_UNKNOWN when the file cannot be
// read (heights then hold base).
int stl_to_height_map(int kind, const std::string& path, float* heights, float base);

// The rasterising pass of the workpiece import: into the current heights with base bottom_z,
// inside the progress box; then lowest_z := bottom_z and the state is cut.
int compute_z_values(int kind, const std::string& path);

// Fills the one-node pits left at bottom_z, along the rows and then along the columns.
void peak_filter();

// The whole workpiece import of path: kind (101 when dme is set: a ".DME" file), bounds,
// allocation, heights, view fit and cleared attribute and line layers. Returns STL_READ_OK or an
// STL_READ_* failure: STL_READ_UNKNOWN, _NO_TRIANGLES and _TOO_LARGE leave the workpiece unchanged;
// after STL_READ_NO_MEMORY (or a file that could not be read again for the heights) no
// grid is left. The tilt-on-load switch is cleared.
int load_stl_workpiece(const std::string& path, int dme);
