// The two passes of the STL import and the workpiece load that runs them. Each triangle
// only visits the nodes of its own plan box, and a row stops at the first outside node
// once the interior was entered, so a facet costs its area (or its length when thin).
#include "workpiece/stl_import.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "workpiece/dmf_file.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/model_rotation.h"
#include "workpiece/work_progress.h"

namespace {

constexpr double NODE_BOX_TOLERANCE = 0.1;      // nodes: the triangle's node box is widened
constexpr double NODE_COUNT_TOLERANCE = 1.001;  // one node and 0.001 of a pitch
constexpr double Z_CLAMP_REACH = 5.0;           // mm beyond the vertex z range
constexpr double VERTICAL_NORMAL_Z = 1e-8;
constexpr double EDGE_COSINE = -0.999999;
constexpr double INSIDE_WINDING = 6.0;  // radians
constexpr long long PUMP_NODE_BOX = 7999999;
constexpr float PEAK_RISE = 0.1f;    // mm above bottom_z of the pit's neighbours
constexpr float PEAK_PIT = 0.0001f;  // mm: a pit lies this close to bottom_z

// The lattice a rasterising pass writes.
struct RasterTarget {
    float* heights = nullptr;
    int nx = 0, ny = 0;
    double x0 = 0.0, y0 = 0.0, pitch = 1.0, bottom_z = 0.0;
};

// A cross product of length 0 leaves out as it was, so a zero normal stays zero and
// prepare_triangle turns the triangle down at its last test.
void normalised_cross(const double (&v)[3][3], double out[3]) {
    const double a[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const double b[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                         a[0] * b[1] - a[1] * b[0]};
    const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    if (length <= 0.0) return;
    for (int i = 0; i < 3; ++i) out[i] = c[i] / length;
}

bool all_equal(double a, double b, double c) {
    return a == b && b == c;
}

// The triangle as the rasteriser uses it: tilted, with a usable normal. False when it adds
// nothing to a height grid (degenerate, or seen edge-on from above).
bool prepare_triangle(StlTriangle& t) {
    if (triangle_has_equal_vertices_d(t.v)) return false;
    double* n = t.normal;
    // A normal with no x or y part can only belong to a level triangle. When the vertex heights
    // differ it is replaced from the vertices, before the tilt, so that it is in the same unturned
    // frame as a normal from the file.
    if (n[0] == 0.0 && n[1] == 0.0 && !all_equal(t.v[0][2], t.v[1][2], t.v[2][2]))
        normalised_cross(t.v, n);
    const bool tilt = model_rotation.tilt_on_load != 0;
    if (tilt)
        for (auto& v : t.v) rotate_model_point(v);
    // Tested after the tilt, because only the turned position decides whether the plan projection
    // shrinks to a line along an axis and covers no area.
    if (all_equal(t.v[0][0], t.v[1][0], t.v[2][0]) || all_equal(t.v[0][1], t.v[1][1], t.v[2][1]))
        return false;
    // A normal that is still zero is computed from vertices already turned, so it must not be
    // turned again; one that was present before the tilt has to follow the vertices.
    if (n[0] == 0.0 && n[1] == 0.0 && n[2] == 0.0)
        normalised_cross(t.v, n);
    else if (tilt)
        rotate_vector_about_axis(n);
    // rasterise_triangle divides by n[2], so this bound also keeps that division away from zero. A
    // NaN fails the comparison and drops the triangle.
    return std::fabs(n[2]) >= VERTICAL_NORMAL_Z;
}

// The node range of a triangle along one axis: from the first node at or after low to the
// last at or before high, each with a tolerance of 0.1 node and held to the lattice.
int first_node(double low, double origin, double pitch) {
    // Truncation can start one node early: a low bound at 3.5 pitches gives trunc(3.6) = 3, while
    // 3.95 gives 4. The extra node does no harm, since point_in_triangle_xy still judges each one.
    const double n = std::max(0.0, std::trunc((low - origin) / pitch + NODE_BOX_TOLERANCE));
    return n >= INT_MAX ? INT_MAX : static_cast<int>(n);
}

int last_node(double high, double origin, double pitch, int last) {
    const double n = std::trunc((high - origin) / pitch + NODE_BOX_TOLERANCE);
    // The result is held between -1 and last before the cast, so a far-off vertex cannot overflow
    // the int. A triangle wholly below the origin, say at -1.5 pitches, gives -1, which is less
    // than any first node and so makes the range empty.
    return n >= last ? last : static_cast<int>(std::max(n, -1.0));
}

// The triangle is taken by value because prepare_triangle turns its vertices and replaces its
// normal in place.
void rasterise_triangle(StlTriangle t, const RasterTarget& r) {
    if (!prepare_triangle(t)) return;
    const double* n = t.normal;
    // The plane is n · p = d, solved below for z. The normal need not have unit length, because
    // its scale cancels in the division.
    const double d = n[0] * t.v[0][0] + n[1] * t.v[0][1] + n[2] * t.v[0][2];
    double lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = std::min({t.v[0][i], t.v[1][i], t.v[2][i]});
        hi[i] = std::max({t.v[0][i], t.v[1][i], t.v[2][i]});
    }
    const int c0 = first_node(lo[0], r.x0, r.pitch), c1 = last_node(hi[0], r.x0, r.pitch, r.nx - 1);
    const int r0 = first_node(lo[1], r.y0, r.pitch), r1 = last_node(hi[1], r.y0, r.pitch, r.ny - 1);
    if (c0 > c1 || r0 > r1) return;
    // Progress is otherwise pumped only between triangles, so one with a very large node box also
    // pumps after each row.
    const bool pump = static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1) > PUMP_NODE_BOX;
    for (int row = r0; row <= r1; ++row) {
        const double y = r.y0 + row * r.pitch;
        float* line = r.heights + static_cast<std::size_t>(row) * r.nx;
        bool entered = false;
        for (int column = c0; column <= c1; ++column) {
            const double x = r.x0 + column * r.pitch;
            const int where = point_in_triangle_xy(t, x, y);
            if (where == TRIANGLE_OUTSIDE) {
                if (entered) break;
                continue;
            }
            // Vertex and edge nodes receive a height but do not count as entering, so an outside
            // node after one of them does not end the row before the interior is reached.
            if (where == TRIANGLE_INSIDE) entered = true;
            double z = (d - n[0] * x - n[1] * y) / n[2];
            // On steep triangles a node accepted by tolerance can get a height past the vertices.
            // With vertex heights from 2 to 8, a z of 12 is pulled back to 8, while 13.5 is beyond
            // the reach of 5 and becomes bottom_z.
            if (z >= lo[2] - Z_CLAMP_REACH && z <= hi[2] + Z_CLAMP_REACH)
                z = std::clamp(z, lo[2], hi[2]);
            else
                z = r.bottom_z;
            // Taking the maximum makes the result independent of the order of the triangles, and
            // lets upper faces win over undersides without looking at which way a normal points.
            line[column] = std::max(line[column], static_cast<float>(z));
        }
        if (pump) work_progress::pump();
    }
}

// Every triangle the reader delivers widens the bounds, including vertical ones that
// prepare_triangle later drops. The tilt is applied to a copy, as in the rasterising pass, so both
// passes see the same model position.
void widen_bounds(StlBounds& b, const StlTriangle& t) {
    for (const auto& vertex : t.v) {
        double p[3] = {vertex[0], vertex[1], vertex[2]};
        if (model_rotation.tilt_on_load) rotate_model_point(p);
        for (int i = 0; i < 3; ++i) {
            b.min[i] = std::min(b.min[i], p[i]);
            b.max[i] = std::max(b.max[i], p[i]);
        }
    }
    ++b.triangles;
}

// Counts the bytes the reader has passed since the last call into the progress box.
void report_progress(const StlReader& reader, std::uint64_t& reported) {
    work_progress::advance(reader.bytes_read - reported);
    reported = reader.bytes_read;
    work_progress::refresh();
    work_progress::pump();
}

std::uint64_t file_size(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    const off_t end = fseeko(f, 0, SEEK_END) == 0 ? ftello(f) : 0;
    std::fclose(f);
    return end > 0 ? static_cast<std::uint64_t>(end) : 0;
}

// max(2, trunc(extent / pitch + 1.001)), or 0 when that does not fit an int.
int stl_node_count(double extent, double pitch) {
    // An extent of 10 at pitch 0.5 gives trunc(21.001) = 21 nodes, one more than the 20 intervals.
    // The extra 0.001 keeps a quotient rounded to just under 20 from losing the last node.
    const double n = std::trunc(extent / pitch + NODE_COUNT_TOLERANCE);
    // Written as a negation so that NaN is refused along with values too large for the cast.
    if (!(n < static_cast<double>(INT_MAX))) return 0;
    return std::max(2, static_cast<int>(n));
}

void lay_out_over_bounds(const StlBounds& b, int nx, int ny) {
    HeightGrid& g = height_grid;
    g.x0 = b.min[0];
    g.y0 = b.min[1];
    set_grid_lattice(nx, ny);
    g.bottom_z = b.min[2];
    g.lowest_z = b.min[2];
    g.top_z = b.max[2];
    block_box.min_corner = Vec3{b.min[0], b.min[1], b.min[2]};
    // The plan maximum is read from the grid after set_grid_lattice, not from the model's bounds;
    // only the height comes from the model.
    block_box.max_corner = Vec3{g.max_x, g.max_y, b.max[2]};
}

}  // namespace

int triangle_has_equal_vertices(const float v[3][3]) {
    auto same = [](const float* a, const float* b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    };
    return same(v[0], v[1]) || same(v[1], v[2]) || same(v[2], v[0]) ? 1 : 0;
}

int triangle_has_equal_vertices_d(const double v[3][3]) {
    auto same = [](const double* a, const double* b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    };
    return same(v[0], v[1]) || same(v[1], v[2]) || same(v[2], v[0]) ? 1 : 0;
}

int point_in_triangle_xy(const StlTriangle& t, double x, double y) {
    double u[3][2];
    for (int k = 0; k < 3; ++k) {
        const double dx = t.v[k][0] - x, dy = t.v[k][1] - y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // This return also guards the divisions below, which would otherwise meet a length of zero
        // at a vertex.
        if (length <= STL_VERTEX_TOLERANCE) return TRIANGLE_AT_VERTEX;
        u[k][0] = dx / length;
        u[k][1] = dy / length;
    }
    double cosines[3];
    for (int k = 0; k < 3; ++k) {
        const double* a = u[k];
        const double* b = u[(k + 1) % 3];
        // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
        // would return NaN.
        cosines[k] = std::clamp(a[0] * b[0] + a[1] * b[1], -1.0, 1.0);
        if (cosines[k] < EDGE_COSINE) return TRIANGLE_ON_EDGE;
    }
    double winding = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double* a = u[k];
        const double* b = u[(k + 1) % 3];
        const double angle = std::acos(cosines[k]);
        // The cross product's sign tells which way the turn from one vertex to the next goes. From
        // inside, three turns of 120 degrees add up to about 6.283; from outside they cancel, as
        // 30 + 20 - 50 = 0. INSIDE_WINDING lies between the two, and fabs accepts either vertex
        // order.
        winding += a[0] * b[1] - a[1] * b[0] < 0.0 ? -angle : angle;
    }
    return std::fabs(winding) > INSIDE_WINDING ? TRIANGLE_INSIDE : TRIANGLE_OUTSIDE;
}

int read_stl_bounds(int kind, const std::string& path, StlBounds& bounds) {
    StlReader reader;
    // The reader is opened before the progress box, so a failure here leaves no box to close.
    if (!open_stl_reader(reader, path, kind)) return STL_READ_UNKNOWN;
    work_progress::open(file_size(path), "最大最小チェック", "Checking Min-Max");
    StlTriangle t;
    std::uint64_t reported = 0;
    while (next_stl_triangle(reader, t)) {
        // The bounds are widened, not reset, so the caller passes in a fresh StlBounds.
        widen_bounds(bounds, t);
        report_progress(reader, reported);
    }
    close_stl_reader(reader);
    work_progress::close();
    return bounds.triangles > 0 ? STL_READ_OK : STL_READ_NO_TRIANGLES;
}

int stl_min_max(int kind, const std::string& path) {
    StlBounds b;
    const int read = read_stl_bounds(kind, path, b);
    if (read != STL_READ_OK) return read;
    // The box and the pitch are changed provisionally for choose_auto_pitch, and both are put back
    // if the grid is refused.
    const BlockBox box_before = block_box;
    const double pitch_before = height_grid.pitch;
    block_box.min_corner = Vec3{b.min[0], b.min[1], b.min[2]};
    block_box.max_corner = Vec3{b.max[0], b.max[1], b.max[2]};
    choose_auto_pitch();
    const double pitch = height_grid.pitch;
    const int nx = pitch > 0.0 ? stl_node_count(b.max[0] - b.min[0], pitch) : 0;
    const int ny = pitch > 0.0 ? stl_node_count(b.max[1] - b.min[1], pitch) : 0;
    // The order counts: a zero from stl_node_count is caught first, then the product is formed in
    // 64 bits, and only counts whose product fits an int reach grid_bytes_needed.
    if (nx == 0 || ny == 0 || static_cast<long long>(nx) * ny > INT_MAX ||
        grid_bytes_needed(nx, ny) > grid_memory_limit()) {
        block_box = box_before;
        height_grid.pitch = pitch_before;
        return STL_READ_TOO_LARGE;
    }
    lay_out_over_bounds(b, nx, ny);
    return STL_READ_OK;
}

int stl_to_height_map(int kind, const std::string& path, float* heights, float base) {
    const HeightGrid& g = height_grid;
    // The grid descriptors must already be laid out, and heights must have room for g.cells
    // floats.
    std::fill(heights, heights + g.cells, base);
    StlReader reader;
    if (!open_stl_reader(reader, path, kind)) return STL_READ_UNKNOWN;
    const RasterTarget target{heights, g.nx, g.ny, g.x0, g.y0, g.pitch, g.bottom_z};
    StlTriangle t;
    std::uint64_t reported = 0;
    while (next_stl_triangle(reader, t)) {
        rasterise_triangle(t, target);
        report_progress(reader, reported);
    }
    close_stl_reader(reader);
    return STL_READ_OK;
}

int compute_z_values(int kind, const std::string& path) {
    HeightGrid& g = height_grid;
    work_progress::open(file_size(path), "Z値算出", "Calculating Z-Value");
    const int result = stl_to_height_map(kind, path, g.heights, static_cast<float>(g.bottom_z));
    work_progress::close();
    g.lowest_z = g.bottom_z;
    g.state = MODEL_STATE_CUT;
    return result;
}

void peak_filter() {
    HeightGrid& g = height_grid;
    const float bottom = static_cast<float>(g.bottom_z);
    // With bottom at 0, the heights 5, 0, 3 become 5, 4, 3. Two pits side by side, as in 5, 0, 0,
    // 3, stay, because each has a neighbour that is not raised.
    auto fill = [bottom](float& a, float& pit, float& b) {
        if (a - bottom > PEAK_RISE && b - bottom > PEAK_RISE && std::fabs(pit - bottom) <= PEAK_PIT)
            pit = (a + b) * 0.5f;
    };
    for (int j = 0; j < g.ny; ++j) {
        float* row = g.heights + static_cast<std::size_t>(j) * g.nx;
        for (int i = 0; i + 2 < g.nx; ++i) fill(row[i], row[i + 1], row[i + 2]);
    }
    const std::size_t stride = static_cast<std::size_t>(g.nx);
    // This pass works on the heights the row pass left, so a node filled there can serve as a
    // raised neighbour here. End nodes are never the middle of a triple along their own axis.
    for (int i = 0; i < g.nx; ++i) {
        float* column = g.heights + i;
        for (int j = 0; j + 2 < g.ny; ++j)
            fill(column[j * stride], column[(j + 1) * stride], column[(j + 2) * stride]);
    }
}

int load_stl_workpiece(const std::string& path, int dme) {
    const int kind = dme ? STL_KIND_DME : detect_stl_kind(path);
    // stl_min_max has to come first: it sets the node counts, origin and pitch that the
    // rasterising pass works with.
    int result = kind == STL_KIND_UNKNOWN ? STL_READ_UNKNOWN : stl_min_max(kind, path);
    if (result == STL_READ_OK) {
        if (!alloc_height_grid(1)) {
            free_height_grid();
            result = STL_READ_NO_MEMORY;
        } else {
            height_grid.allocated = 1;
            height_grid.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
            result = compute_z_values(kind, path);
            if (result != STL_READ_OK) free_height_grid();  // the file went away meanwhile
        }
    }
    if (result == STL_READ_OK) {
        init_block_and_fit_view();
        clear_line_number_layer();
        clear_attribute_layers();
    }
    // Cleared on success and failure alike, but only after both passes: each reads the switch, and
    // clearing it between them would rasterise an unturned model into a grid laid over the turned
    // one.
    model_rotation.tilt_on_load = 0;
    return result;
}
