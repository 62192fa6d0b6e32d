// Thinning, the Z cut and the XY crop. Thinning and cropping move nodes toward the start of
// the arrays (every source index is at least its target index), so they work in place.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "workpiece/edit_source.h"
#include "workpiece/grid_edits.h"
#include "workpiece/height_grid.h"

// Thins, clips and crops the height grid within its own arrays. Parameters come from
// grid_edit_settings, apart from the crop rectangle, which is passed in. Thinning and cropping
// copy nodes while the old row length is still in force, and only then hand the new counts to
// set_lattice, which also renews the block box and the node coordinates. A crop ends with the Z
// cut unless the remaining heights already satisfy it.
GridEditSettings grid_edit_settings;

namespace {

constexpr double INDEX_TOLERANCE = 0.1;  // nodes
constexpr double TOP_START = -9999999.0;

std::size_t at(int column, int row, int nx) {
    // Widened before multiplying, so the product is not limited to the range of int.
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(nx) + column;
}

int thinned_count(int n_1, int f, int keep_end) {
    // n_1 is the last node index. With n_1 = 10 and f = 4 the kept nodes are 0, 4 and 8, so n = 3;
    // keep_end sees 8 < 10 and adds a fourth, which coarsen_model_grid reads from node 10.
    int n = n_1 / f + 1;
    if (keep_end && f * (n_1 / f) < n_1) ++n;
    return std::max(2, n);  // a factor beyond the grid still leaves both ends
}

// Pitch and origin must already hold their new values, because the node coordinates and the lower
// box corner are taken from them here.
void set_lattice(int nx, int ny) {
    HeightGrid& g = height_grid;
    set_grid_lattice(nx, ny);
    block_box.min_corner.x = g.x0;
    block_box.min_corner.y = g.y0;
    block_box.max_corner.x = g.max_x;
    block_box.max_corner.y = g.max_y;
    if (g.node_coordinates != nullptr)
        for (int i = 0; i < std::max(nx, ny); ++i) g.node_coordinates[i] = i * g.pitch;
}

void clear_node(std::size_t k) {
    HeightGrid& g = height_grid;
    g.attributes[k] = 0;
    if (g.line_tags != nullptr) g.line_tags[k] = 0;
}

// Steps 1-6 of the Z cut on every node.
void cut_in_z() {
    HeightGrid& g = height_grid;
    const GridEditSettings& s = grid_edit_settings;
    // The old floor, in the type the heights are stored in, so the equality test below can match;
    // bottom_z is replaced only after the loop.
    const float bottom = static_cast<float>(g.bottom_z);
    bool kept = false;
    for (std::size_t k = 0; k < static_cast<std::size_t>(g.cells); ++k) {
        float& h = g.heights[k];
        float to = h;
        // With a level of 50, a node at 60 becomes 50, or the old bottom under cut_drop. A node at
        // exactly 50 is touched only by the drop.
        if (s.cut_drop ? h >= s.cut_level : h > s.cut_level)
            to = s.cut_drop ? bottom : s.cut_level;
        else if (s.cut_bottom_follows && h == bottom)
            to = s.cut_minimum;
        else if (h < s.cut_minimum)
            to = s.cut_minimum;
        // A node caught by the drop counts as cut even if it already lay at the bottom, so its
        // attribute is still cleared.
        if (to == h && !(s.cut_drop && h >= s.cut_level)) {
            kept = true;
            continue;
        }
        h = to;
        clear_node(k);
        if (g.attribute_colouring == ATTRIBUTE_COLOURING_ALL)
            g.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    }
    if (!kept) g.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
    // Taken from the settings rather than measured, so top_z can lie above the highest node.
    g.top_z = s.cut_level;
    g.bottom_z = s.cut_minimum;
    g.lowest_z = s.cut_minimum;
    g.state = MODEL_STATE_CUT;
}

int node_index(double coordinate, double origin, double pitch, int last) {
    // The tolerance forgives a coordinate just short of a node: 1.95 pitches gives node 2, 1.85
    // gives node 1. Clamping happens in double, before the cast, so a far-off coordinate cannot
    // overflow int.
    const double n = std::trunc((coordinate - origin) / pitch + INDEX_TOLERANCE);
    return static_cast<int>(std::clamp(n, 0.0, static_cast<double>(last)));
}

}  // namespace

void reset_grid_edits() {
    grid_edit_settings = GridEditSettings{};
}

int coarsen_model_grid() {
    HeightGrid& g = height_grid;
    const GridEditSettings& s = grid_edit_settings;
    const int f = s.thin_factor;
    if (f < 2 || g.heights == nullptr || g.cells <= 0) return -1;
    const int nx = thinned_count(g.nx_1, f, s.thin_x_end);
    const int ny = thinned_count(g.ny_1, f, s.thin_y_end);
    for (int r = 0; r < ny; ++r)
        for (int c = 0; c < nx; ++c) {
            // The limits redirect an end node past the grid to the real last node. The stride is
            // the old g.nx, so set_lattice has to wait until the loop is done.
            const std::size_t from = at(std::min(c * f, g.nx_1), std::min(r * f, g.ny_1), g.nx);
            const std::size_t to = at(c, r, nx);
            g.heights[to] = g.heights[from];
            g.attributes[to] = g.attributes[from];
            if (g.line_tags != nullptr) g.line_tags[to] = g.line_tags[from];
        }
    g.pitch *= f;
    set_lattice(nx, ny);
    return g.ny_1;
}

int clip_model_z() {
    if (height_grid.heights == nullptr || height_grid.cells <= 0) return 0;
    cut_in_z();
    return 1;
}

int crop_model_xy(double x_min, double y_min, double x_max, double y_max) {
    HeightGrid& g = height_grid;
    if (g.heights == nullptr) return 0;
    const int c0 = node_index(x_min, g.x0, g.pitch, g.nx_1);
    const int c1 = node_index(x_max, g.x0, g.pitch, g.nx_1);
    const int r0 = node_index(y_min, g.y0, g.pitch, g.ny_1);
    const int r1 = node_index(y_max, g.y0, g.pitch, g.ny_1);
    // Fewer than two nodes along an axis is refused before anything is written; swapped limits end
    // here too.
    if (c1 - c0 < 1 || r1 - r0 < 1) return 0;
    const float* sh = other_pair_heights();
    const CellAttribute* sa = other_pair_attributes();
    if (sh == nullptr) sh = g.heights;
    if (sa == nullptr) sa = g.attributes;
    const int nx = c1 - c0 + 1, ny = r1 - r0 + 1;
    for (int r = 0; r < ny; ++r) {
        const std::size_t from = at(c0, r0 + r, g.nx), to = at(0, r, nx);
        // Source and target can overlap when the grid is its own source, which memmove allows.
        std::memmove(g.heights + to, sh + from, nx * sizeof(float));
        std::memmove(g.attributes + to, sa + from, nx);
        if (g.line_tags != nullptr)
            std::memmove(g.line_tags + to, g.line_tags + from, nx * sizeof(std::int32_t));
    }
    // The view keeps showing the same material.
    view_fit.centre.x -= c0 * g.pitch;
    view_fit.centre.y -= r0 * g.pitch;
    if (c0 > 0 || r0 > 0) view_fit.display_step_stale = 1;
    g.x0 += c0 * g.pitch;
    g.y0 += r0 * g.pitch;
    set_lattice(nx, ny);
    g.top_z = TOP_START;
    for (int k = 0; k < g.cells; ++k)
        g.top_z = std::max(g.top_z, static_cast<double>(g.heights[k]));
    const GridEditSettings& s = grid_edit_settings;
    // Under cut_drop a top exactly at the level still needs the cut, since such nodes are to be
    // dropped.
    const bool within = g.top_z <= s.cut_level && !(s.cut_drop && g.top_z == s.cut_level);
    if (!(within && g.lowest_z == s.cut_minimum)) cut_in_z();
    g.state = MODEL_STATE_CUT;
    return 1;
}
