// Node re-projection for stamps and hand tools.
#include "view/node_reprojection.h"

#include "view/projected_grid.h"
#include "view/view_state.h"

// Keeps the projected node table in step with changed heights. update_node_projection passes a
// node to reproject_node_and_widen, which has reproject_node store the new point and then grows
// the rectangle by it. For a displayed node the old point is added too, so the rectangle covers
// the place it left.
int node_is_displayed(int i, int j) {
    const HeightGrid& g = height_grid;
    // A step not yet set counts as 1, which avoids a modulo by zero. With step 4 and nx 10,
    // columns 0, 4, 8 and 9 are displayed.
    const int step = projected_grid.step > 0 ? projected_grid.step : 1;
    return (i % step == 0 || i == g.nx - 1) && (j % step == 0 || j == g.ny - 1);
}

int reproject_node(int i, int j, float z, platform::PixelPoint* now,
                   platform::PixelPoint* previous) {
    const HeightGrid& g = height_grid;
    if (g.projected_nodes == nullptr || i < 0 || j < 0 || i >= g.nx || j >= g.ny) return 0;
    const std::size_t k = static_cast<std::size_t>(j) * g.nx + i;
    std::int16_t* xs = node_x_table();
    std::int16_t* ys = node_y_table();
    const int displayed = node_is_displayed(i, j);
    // The old point must be read before project_node overwrites the same entries.
    if (displayed) *previous = platform::PixelPoint{xs[k], ys[k]};
    project_node(i * g.pitch, j * g.pitch, z, &xs[k], &ys[k]);
    ProjectedGrid& p = projected_grid;
    // The row range only grows here: cutting a peak does not lower row_high, so it is an outer
    // bound.
    if (p.row_low.size() == static_cast<std::size_t>(g.ny)) {
        if (z < p.row_low[j]) p.row_low[j] = z;
        if (z > p.row_high[j]) p.row_high[j] = z;
    }
    *now = platform::PixelPoint{xs[k], ys[k]};
    return displayed;
}

namespace {

void widen(DirtyRect& r, int x, int y) {
    if (x < r.min_x) r.min_x = x;
    if (x > r.max_x) r.max_x = x;
    if (y < r.min_y) r.min_y = y;
    if (y > r.max_y) r.max_y = y;
}

}  // namespace

void reproject_node_and_widen(int i, int j, float z, DirtyRect* rect) {
    platform::PixelPoint now, previous;
    const HeightGrid& g = height_grid;
    // Tested again here because a 0 from reproject_node can also mean a hidden node, and outside
    // the grid now would stay unset.
    if (g.projected_nodes == nullptr || i < 0 || j < 0 || i >= g.nx || j >= g.ny) return;
    const int displayed = reproject_node(i, j, z, &now, &previous);
    if (rect == nullptr) return;
    if (displayed) widen(*rect, previous.x, previous.y);
    widen(*rect, now.x, now.y);
}

void update_node_projection(int column, int row, int /*index*/, float height, DirtyRect* rect) {
    reproject_node_and_widen(column, row, height, rect);
}
