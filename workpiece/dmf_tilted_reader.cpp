// The two passes of the tilted load. Every turned coordinate is measured from the minimum
// corner of the bounds, so new node (c, k) lies at (c x pitch, k x pitch). Lattice ranges
// take the nodes whose position lies within a segment or triangle, with a tolerance of a
// millionth of a pitch so that rounding never drops an edge node. A node only ever rises.
#include "workpiece/dmf_tilted_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "workpiece/dmf_file.h"
#include "workpiece/dmf_reader.h"
#include "workpiece/dmf_writer.h"
#include "workpiece/height_grid.h"
#include "workpiece/model_rotation.h"

namespace {

constexpr double BOUNDS_START = 9999999.0;
constexpr double LATTICE_TOLERANCE = 1e-6;  // in pitches

template <class T>
std::unique_ptr<T[]> new_buffer(std::size_t count) {
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

struct Bounds {
    double min[3] = {BOUNDS_START, BOUNDS_START, BOUNDS_START};
    double max[3] = {-BOUNDS_START, -BOUNDS_START, -BOUNDS_START};
};

// A stored point turned about the rotation's centre.
struct Turned {
    double v[3];
};

Turned turned(double x, double y, double z) {
    Turned t{{x, y, z}};
    rotate_model_point(t.v);
    return t;
}

void widen(Bounds& b, double x, double y, double z) {
    const Turned t = turned(x, y, z);
    for (int k = 0; k < 3; ++k) {
        if (t.v[k] < b.min[k]) b.min[k] = t.v[k];
        if (t.v[k] > b.max[k]) b.max[k] = t.v[k];
    }
}

// The stored rows in file order: read, or all equal to the one height of a uniform file.
struct StoredRows {
    const DmfTiltPlan* plan = nullptr;
    float uniform_height = 0.0f;
};

bool begin_rows(const DmfTiltPlan& plan, StoredRows& rows) {
    rows.plan = &plan;
    if (!dmf_seek(DMF_HEADER_BYTES)) return false;
    if (plan.source_grid_mode != DMF_GRID_UNIFORM) return true;
    return dmf_read_height_row(&rows.uniform_height, 1, plan.quantum) == 1;
}

bool next_row(const StoredRows& rows, float* row) {
    const DmfTiltPlan& plan = *rows.plan;
    if (plan.source_grid_mode == DMF_GRID_UNIFORM) {
        std::fill(row, row + plan.source_nx, rows.uniform_height);
        return true;
    }
    return dmf_read_height_row(row, plan.source_nx, plan.quantum) == 1;
}

bool collect_bounds(const DmfTiltPlan& p, Bounds& b) {
    StoredRows rows;
    auto row = new_buffer<float>(static_cast<std::size_t>(p.source_nx));
    if (!row || !begin_rows(p, rows)) return false;
    const double x_end = p.source_x0 + (p.source_nx - 1) * p.pitch;
    const double y_end = p.source_y0 + (p.source_ny - 1) * p.pitch;
    if (p.source_grid_mode == DMF_GRID_UNIFORM) {
        for (double x : {p.source_x0, x_end})
            for (double y : {p.source_y0, y_end}) widen(b, x, y, rows.uniform_height);
    } else {
        for (int j = 0; j < p.source_ny; ++j) {
            if (!next_row(rows, row.get())) return false;
            for (int i = 0; i < p.source_nx; ++i)
                widen(b, p.source_x0 + i * p.pitch, p.source_y0 + j * p.pitch, row[i]);
        }
    }
    for (double x : {p.source_x0, x_end})
        for (double y : {p.source_y0, y_end}) widen(b, x, y, p.source_bottom_z);
    return true;
}

// The new lattice over the bounds; DMF_READ_OK when it is sound and fits the limit.
int plan_lattice(DmfTiltPlan& p, const Bounds& b) {
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(b.min[k]) || !std::isfinite(b.max[k]) || b.min[k] > b.max[k])
            return DMF_READ_BROKEN;
        p.min_corner[k] = b.min[k];
        p.max_corner[k] = b.max[k];
    }
    p.nx = node_count_for_extent(b.max[0] - b.min[0], p.pitch);
    p.ny = node_count_for_extent(b.max[1] - b.min[1], p.pitch);
    if (p.nx == 0 || p.ny == 0 || static_cast<long long>(p.nx) * p.ny > INT_MAX ||
        grid_bytes_needed(p.nx, p.ny) > grid_memory_limit())
        return DMF_READ_NO_MEMORY;
    return DMF_READ_OK;
}

void lay_out_tilted_grid(const DmfTiltPlan& p) {
    HeightGrid& g = height_grid;
    g.x0 = p.min_corner[0];
    g.y0 = p.min_corner[1];
    g.nx = p.nx;
    g.ny = p.ny;
    g.nx_1 = p.nx - 1;
    g.ny_1 = p.ny - 1;
    g.cells = p.nx * p.ny;
    g.pitch = p.pitch;
    g.cell_area = p.pitch * p.pitch;
    g.max_x = g.x0 + g.nx_1 * g.pitch;
    g.max_y = g.y0 + g.ny_1 * g.pitch;
    g.bottom_z = p.min_corner[2];
    g.lowest_z = p.min_corner[2];
    g.top_z = p.max_corner[2];
    g.state = MODEL_STATE_CUT;
    block_box.min_corner = Vec3{p.min_corner[0], p.min_corner[1], p.min_corner[2]};
    block_box.max_corner = Vec3{g.max_x, g.max_y, p.max_corner[2]};
}

// Raises the nodes of one lattice line (count nodes, stride apart) whose position lies on
// the segment from (a, za) to (b, zb), a < b, to the segment's Z there.
void fill_segment(float* line, int count, std::size_t stride, double pitch, double a, double za,
                  double b, double zb) {
    const double first = std::max(0.0, std::ceil(a / pitch - LATTICE_TOLERANCE));
    const double last = std::min(count - 1.0, std::floor(b / pitch + LATTICE_TOLERANCE));
    for (double c = first; c <= last; c += 1.0) {
        const double t = std::clamp((c * pitch - a) / (b - a), 0.0, 1.0);
        const float z = static_cast<float>(za + t * (zb - za));
        float& node = line[static_cast<std::size_t>(c) * stride];
        if (z > node) node = z;
    }
}

// A closed profile of turned points (position along the line, Z): its segments whose
// position increases strictly fill the line.
void fill_profile(const std::vector<std::pair<double, double>>& profile, float* line, int count,
                  std::size_t stride, double pitch) {
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const auto& [a, za] = profile[k];
        const auto& [b, zb] = profile[k + 1];
        if (a < b) fill_segment(line, count, stride, pitch, a, za, b, zb);
    }
}

// About Y: stored row j is the profile (x0, bottom), the row's nodes, (x end, bottom),
// (x0, bottom) in the X-Z plane and fills new row j.
bool resample_about_y(const DmfTiltPlan& p, StoredRows& rows) {
    HeightGrid& g = height_grid;
    auto row = new_buffer<float>(static_cast<std::size_t>(p.source_nx));
    std::vector<std::pair<double, double>> profile;
    try {
        profile.reserve(static_cast<std::size_t>(p.source_nx) + 3);
    } catch (const std::exception&) {
        return false;
    }
    if (!row) return false;
    const double x_end = p.source_x0 + (p.source_nx - 1) * p.pitch;
    for (int j = 0; j < p.source_ny; ++j) {
        if (!next_row(rows, row.get())) return false;
        if (j >= g.ny) continue;
        const double y = p.source_y0 + j * p.pitch;
        auto add = [&](double x, double z) {
            const Turned t = turned(x, y, z);
            profile.emplace_back(t.v[0] - p.min_corner[0], t.v[2]);
        };
        profile.clear();
        add(p.source_x0, p.source_bottom_z);
        for (int i = 0; i < p.source_nx; ++i) add(p.source_x0 + i * p.pitch, row[i]);
        add(x_end, p.source_bottom_z);
        add(p.source_x0, p.source_bottom_z);
        fill_profile(profile, g.heights + static_cast<std::size_t>(j) * g.nx, g.nx, 1, p.pitch);
    }
    return true;
}

// About X: every stored column j is walked from (y0, bottom) through its nodes to
// (y end, bottom) and back in the Y-Z plane, row by row; the turned previous node of each
// column supplies the start of its next segment. It fills new column j.
bool resample_about_x(const DmfTiltPlan& p, StoredRows& rows) {
    HeightGrid& g = height_grid;
    const std::size_t n = static_cast<std::size_t>(p.source_nx);
    auto row = new_buffer<float>(n);
    auto prev_y = new_buffer<double>(n);
    auto prev_z = new_buffer<double>(n);
    if (!row || !prev_y || !prev_z) return false;
    const int columns = std::min(p.source_nx, g.nx);
    auto step = [&](int j, double y, double z) {
        const Turned t = turned(p.source_x0 + j * p.pitch, y, z);
        const double along = t.v[1] - p.min_corner[1];
        if (prev_y[j] < along)
            fill_segment(g.heights + j, g.ny, static_cast<std::size_t>(g.nx), p.pitch, prev_y[j],
                         prev_z[j], along, t.v[2]);
        prev_y[j] = along;
        prev_z[j] = t.v[2];
    };
    for (int j = 0; j < columns; ++j) {
        const Turned t = turned(p.source_x0 + j * p.pitch, p.source_y0, p.source_bottom_z);
        prev_y[j] = t.v[1] - p.min_corner[1];
        prev_z[j] = t.v[2];
    }
    for (int r = 0; r < p.source_ny; ++r) {
        if (!next_row(rows, row.get())) return false;
        for (int j = 0; j < columns; ++j) step(j, p.source_y0 + r * p.pitch, row[j]);
    }
    const double y_end = p.source_y0 + (p.source_ny - 1) * p.pitch;
    for (int j = 0; j < columns; ++j) {
        step(j, y_end, p.source_bottom_z);
        step(j, p.source_y0, p.source_bottom_z);
    }
    return true;
}

// Raises the lattice nodes inside the turned triangle (a, b, c) to its plane.
void fill_triangle(const Turned& a, const Turned& b, const Turned& c, const double* origin,
                   double pitch) {
    HeightGrid& g = height_grid;
    const double ax = a.v[0] - origin[0], ay = a.v[1] - origin[1];
    const double bx = b.v[0] - origin[0], by = b.v[1] - origin[1];
    const double cx = c.v[0] - origin[0], cy = c.v[1] - origin[1];
    const double det = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
    if (!(std::fabs(det) > 0.0)) return;
    const double c0 = std::max(0.0, std::ceil(std::min({ax, bx, cx}) / pitch - LATTICE_TOLERANCE));
    const double c1 =
        std::min(g.nx - 1.0, std::floor(std::max({ax, bx, cx}) / pitch + LATTICE_TOLERANCE));
    const double k0 = std::max(0.0, std::ceil(std::min({ay, by, cy}) / pitch - LATTICE_TOLERANCE));
    const double k1 =
        std::min(g.ny - 1.0, std::floor(std::max({ay, by, cy}) / pitch + LATTICE_TOLERANCE));
    const double slack = -LATTICE_TOLERANCE;
    for (double k = k0; k <= k1; k += 1.0) {
        for (double col = c0; col <= c1; col += 1.0) {
            const double px = col * pitch, py = k * pitch;
            const double wa = ((bx - px) * (cy - py) - (cx - px) * (by - py)) / det;
            const double wb = ((cx - px) * (ay - py) - (ax - px) * (cy - py)) / det;
            const double wc = 1.0 - wa - wb;
            if (wa < slack || wb < slack || wc < slack) continue;
            const float z = static_cast<float>(wa * a.v[2] + wb * b.v[2] + wc * c.v[2]);
            float& node = g.heights[static_cast<std::size_t>(k) * g.nx + static_cast<std::size_t>(col)];
            if (z > node) node = z;
        }
    }
}

// About Z: each stored cell between two rows is split into two triangles, turned and laid
// onto the lattice.
bool resample_about_z(const DmfTiltPlan& p, StoredRows& rows) {
    const std::size_t n = static_cast<std::size_t>(p.source_nx);
    auto prev = new_buffer<float>(n);
    auto cur = new_buffer<float>(n);
    if (!prev || !cur) return false;
    for (int r = 0; r < p.source_ny; ++r) {
        if (!next_row(rows, cur.get())) return false;
        if (r > 0) {
            const double y0 = p.source_y0 + (r - 1) * p.pitch, y1 = y0 + p.pitch;
            for (int k = 0; k + 1 < p.source_nx; ++k) {
                const double x0 = p.source_x0 + k * p.pitch, x1 = x0 + p.pitch;
                const Turned a = turned(x0, y0, prev[k]), b = turned(x1, y0, prev[k + 1]);
                const Turned c = turned(x0, y1, cur[k]), d = turned(x1, y1, cur[k + 1]);
                fill_triangle(a, b, c, p.min_corner, p.pitch);
                fill_triangle(d, c, b, p.min_corner, p.pitch);
            }
        }
        std::swap(prev, cur);
    }
    return true;
}

}  // namespace

int read_dmf_rotated_bounds() {
    double origin[3];
    int nx = 0, ny = 0;
    const int header = read_dmf_header(origin, nx, ny);
    if (header != DMF_READ_OK) return header;
    const DmfHeader& h = dmf_stream.header;
    DmfTiltPlan plan;
    plan.source_x0 = h.x0;
    plan.source_y0 = h.y0;
    plan.source_nx = h.nx;
    plan.source_ny = h.ny;
    plan.source_grid_mode = h.grid_mode == DMF_GRID_UNIFORM ? DMF_GRID_UNIFORM : DMF_GRID_FULL;
    plan.source_bottom_z = h.bottom_z;
    plan.pitch = h.pitch;
    plan.quantum = h.quantum;
    Bounds bounds;
    int result = collect_bounds(plan, bounds) ? plan_lattice(plan, bounds) : DMF_READ_BROKEN;
    if (result != DMF_READ_OK) {
        set_dmf_read_message(result);
        return result;
    }
    dmf_take_quantum(plan.quantum);
    dmf_stream.tilt = plan;
    lay_out_tilted_grid(plan);
    return DMF_READ_OK;
}

int read_dmf_rotated_resample() {
    HeightGrid& g = height_grid;
    const DmfTiltPlan& p = dmf_stream.tilt;
    if (dmf_stream.stream == nullptr || g.heights_a == nullptr || g.nx != p.nx || g.ny != p.ny)
        return DMF_READ_BROKEN;
    g.heights = g.heights_a;
    g.attributes = g.attributes_a;
    std::fill(g.heights, g.heights + static_cast<std::size_t>(g.cells),
              static_cast<float>(g.lowest_z));
    if (g.node_coordinates != nullptr)
        for (int i = 0; i < std::max(g.nx, g.ny); ++i) g.node_coordinates[i] = i * g.pitch;
    g.state = MODEL_STATE_CUT;
    StoredRows rows;
    if (!begin_rows(p, rows)) return DMF_READ_BROKEN;
    bool ok = false;
    switch (model_rotation.axis) {
    case ROTATION_AXIS_Y: ok = resample_about_y(p, rows); break;
    case ROTATION_AXIS_Z: ok = resample_about_z(p, rows); break;
    default: ok = resample_about_x(p, rows); break;
    }
    return ok ? DMF_READ_OK : DMF_READ_BROKEN;
}

int load_dmf_tilted() {
    const int bounds = read_dmf_rotated_bounds();
    if (bounds != DMF_READ_OK) return bounds;
    if (!alloc_height_grid(1)) {
        set_dmf_read_message(DMF_READ_NO_MEMORY);
        return DMF_READ_NO_MEMORY;
    }
    height_grid.allocated = 1;
    height_grid.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
    if (read_dmf_rotated_resample() != DMF_READ_OK) {
        free_height_grid();
        set_dmf_read_message(DMF_READ_BROKEN);
        return DMF_READ_BROKEN;
    }
    clear_attribute_layers();
    clear_line_number_layer();
    init_block_and_fit_view();
    return DMF_READ_OK;
}

int tilt_loaded_model() {
    clear_dmf_message();
    std::vector<std::uint8_t> image;
    int result = write_dmf_image_to_memory(DmfWriteOptions{}, image);
    if (result != DMF_SAVE_OK) {
        set_dmf_save_message(result);
    } else if (!open_dmf_image(std::move(image))) {
        result = DMF_SAVE_NO_RESOURCES;
        set_dmf_save_message(result);
    } else {
        result = load_dmf_tilted();
        close_dmf_file();
    }
    model_rotation.tilt_on_load = 0;
    return result;
}
