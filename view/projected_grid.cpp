// Display step, drawing order and node projection of the displayed grid. The walls' top
// profile is taken from the node table, so a wall meets the surface cells without a seam
// and a partial redraw rebuilds exactly what the full render drew.
#include "view/projected_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "definitions/define_settings.h"
#include "platform/switches.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"

ProjectedGrid projected_grid;

namespace {

// Start value of the search for the smallest visible index; it must stay above every node index.
// If it is still there after the projection loop, no node was visible.
constexpr int WINDOW_UNSET = 3000000;

// The cell count of one axis for n nodes at `step`: counts and the last width.
void axis_counts(int n, int step, int* count, int* last_width) {
    // For n = 11 and step 5 there are 10 spans: nodes 0, 5, 10 give count 3 and last width 5. For
    // n = 12 there are 11 spans: nodes 0, 5, 10, 11 give count 4 and last width 1. Needs a step of
    // at least 1.
    const int spans = n - 1;
    if (spans % step == 0) {
        *count = spans / step + 1;
        *last_width = step;
    } else {
        *count = spans / step + 2;
        *last_width = spans % step;
    }
}

// Must run after each change of columns or rows: displayed_column_node, cell_column_width and
// their row twins compare against these copies to find the last node and the last cell.
void refresh_derived_counts() {
    ProjectedGrid& p = projected_grid;
    p.columns_1 = p.columns - 1;
    p.columns_2 = p.columns - 2;
    p.columns_p2 = p.columns + 2;
    p.rows_1 = p.rows - 1;
    p.rows_2 = p.rows - 2;
    p.rows_p2 = p.rows + 2;
}

// Picks the step from the size of one node spacing at the current scale, rounded to the nearest
// whole number. In mode 1 a cell of 0.25 gives trunc(4.5) = 4, and a cell of 4 gives trunc(0.75) =
// 0, which is raised to 1. Any mode other than 1 and 2 keeps step 1.
int optimised_step() {
    const HeightGrid& g = height_grid;
    const double cell = g.pitch * view_state.scale * (10.0 / 9.0);
    double s = 1.0;
    if (define_settings.optimize_drawing == 2)
        s = std::trunc(define_settings.optimize_dots / cell + 0.5);
    else if (define_settings.optimize_drawing == 1)
        s = std::trunc(1.0 / cell + 0.5);
    if (!(s >= 1.0)) s = 1.0;  // also NaN
    const double largest = std::min(g.nx - 1, g.ny - 1);
    // The cap is the span count of the shorter axis, so both axes keep at least two displayed
    // nodes: a 100 x 40 grid allows step 39 at most. It is applied while the value is still a
    // double, so an infinite quotient from a zero cell never reaches the conversion to int.
    return static_cast<int>(std::min(s, std::max(1.0, largest)));
}

// A node lies in the view when its column from the surface down to the lowest Z reaches
// into the view (strict tests, so a node on the left edge is outside). Lowering a point
// moves it down the screen, or keeps it below the screen centre, so only a node above the
// view's top needs its lowest point projected.
bool node_visible(int sx, int sy, int i, int j) {
    const ViewBitmap& b = view_bitmap;
    if (!(b.view_left < sx && sx < b.view_right && sy < b.view_bottom)) return false;
    // One return for two cases: a node below the top edge is inside, and at zero tilt a node on or
    // above that edge is outside without a second projection.
    if (view_state.tilt_d == 0.0 || sy > b.view_top) return sy > b.view_top;
    std::int16_t lx = 0, ly = 0;
    project_node(i * height_grid.pitch, j * height_grid.pitch, height_grid.lowest_z, &lx, &ly);
    return ly > b.view_top;
}

void project_bottom_corners() {
    const HeightGrid& g = height_grid;
    const double mx = (g.nx - 1) * g.pitch, my = (g.ny - 1) * g.pitch;
    const double xs[4] = {0.0, 0.0, mx, mx}, ys[4] = {0.0, my, 0.0, my};
    for (int k = 0; k < 4; ++k) {
        std::int16_t sx = 0, sy = 0;
        project_to_screen(xs[k], ys[k], g.lowest_z, &sx, &sy);
        projected_grid.bottom_corners[k] = platform::PixelPoint{sx, sy};
    }
}

// Row height bounds over the displayed nodes of every displayed row.
void note_row_heights() {
    ProjectedGrid& p = projected_grid;
    const HeightGrid& g = height_grid;
    // The bounds are indexed by node row, not displayed row. Rows skipped by the step keep
    // +infinity and -infinity, which cannot affect the minimum and maximum taken in
    // surface_height_range.
    p.row_low.assign(static_cast<std::size_t>(g.ny), std::numeric_limits<float>::infinity());
    p.row_high.assign(static_cast<std::size_t>(g.ny), -std::numeric_limits<float>::infinity());
    for (int r = 0; r < p.rows; ++r) {
        const int j = displayed_row_node(r);
        const float* row = g.heights + static_cast<std::size_t>(j) * g.nx;
        float lo = p.row_low[j], hi = p.row_high[j];
        for (int c = 0; c < p.columns; ++c) {
            const float h = row[displayed_column_node(c)];
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
        p.row_low[j] = lo;
        p.row_high[j] = hi;
    }
}

}  // namespace

int surface_height_range(float* low, float* high) {
    const ProjectedGrid& p = projected_grid;
    // A size other than ny means that no projection has filled the bounds for the present grid.
    if (p.row_low.size() != static_cast<std::size_t>(height_grid.ny) || p.row_low.empty()) return 0;
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (std::size_t j = 0; j < p.row_low.size(); ++j) {
        lo = std::min(lo, p.row_low[j]);
        hi = std::max(hi, p.row_high[j]);
    }
    // If no row holds a real height, lo is still +infinity and hi -infinity, so the first test
    // fails. The caller's values are left untouched when the result is 0.
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) return 0;
    *low = lo;
    *high = hi;
    return 1;
}

void reset_projected_grid() {
    projected_grid = ProjectedGrid{};
}

void set_display_step(int optimise) {
    if (batch_mode) return;
    ProjectedGrid& p = projected_grid;
    const HeightGrid& g = height_grid;
    // With fewer than two nodes on an axis there is no cell to draw; the previous step and counts
    // stay in place.
    if (g.nx < 2 || g.ny < 2) return;
    if (optimise == 0) {
        p.step = 1;
        p.columns = g.nx;
        p.rows = g.ny;
        p.last_column_width = p.last_row_width = 1;
    } else {
        p.step = optimised_step();
        axis_counts(g.nx, p.step, &p.columns, &p.last_column_width);
        axis_counts(g.ny, p.step, &p.rows, &p.last_row_width);
    }
    // The derived counts come first because choose_draw_order reads columns_2, rows_2 and the
    // step.
    refresh_derived_counts();
    choose_draw_order();
}

void choose_draw_order() {
    if (batch_mode) return;
    ProjectedGrid& p = projected_grid;
    const HeightGrid& g = height_grid;
    // The azimuth decides which end of each axis is drawn last and so becomes the front. At 45
    // degrees both axes run downward, which puts the front walls at node column 0 and node row 0.
    // Exactly 180 counts as downward for columns, exactly 90 or 270 as upward for rows.
    const double a = view_state.azimuth_d;
    if (a > 180.0)
        p.column_order = AxisOrder{0, g.nx - 1, 0, p.columns_2, 1, p.step};
    else
        p.column_order = AxisOrder{g.nx - 1, 0, p.columns_2, 0, -1, -p.step};
    if (a < 90.0 || a > 270.0)
        p.row_order = AxisOrder{g.ny - 1, 0, p.rows_2, 0, -1, -p.step};
    else
        p.row_order = AxisOrder{0, g.ny - 1, 0, p.rows_2, 1, p.step};
}

void project_grid_nodes() {
    if (batch_mode) return;
    ProjectedGrid& p = projected_grid;
    HeightGrid& g = height_grid;
    if (g.heights == nullptr || g.projected_nodes == nullptr || p.columns < 2 || p.rows < 2) return;
    // The zoom-in flag serves one projection only and counts only in the cut state. Nodes outside
    // the old window are then skipped and keep the screen points they had.
    const int restrict = g.state == MODEL_STATE_CUT ? p.zoomed_in : 0;
    p.zoomed_in = 0;
    // The old window has to be copied before the next lines reset it, since the same fields
    // collect the new one.
    const int lim_i0 = p.min_i, lim_i1 = p.max_i, lim_j0 = p.min_j, lim_j1 = p.max_j;
    p.min_i = p.min_j = WINDOW_UNSET;
    p.max_i = p.max_j = 0;
    std::int16_t* xs = node_x_table();
    std::int16_t* ys = node_y_table();
    // Runs over all displayed nodes before the loop, so a restricted projection does not narrow
    // the height bounds.
    note_row_heights();
    for (int r = 0; r < p.rows; ++r) {
        const int j = displayed_row_node(r);
        if (restrict && (j < lim_j0 || j > lim_j1)) continue;
        bool row_visible = false;
        for (int c = 0; c < p.columns; ++c) {
            const int i = displayed_column_node(c);
            if (restrict && (i < lim_i0 || i > lim_i1)) continue;
            const std::size_t k = static_cast<std::size_t>(j) * g.nx + i;
            project_node(i * g.pitch, j * g.pitch, g.heights[k], &xs[k], &ys[k]);
            if (!node_visible(xs[k], ys[k], i, j)) continue;
            p.min_i = std::min(p.min_i, i);
            p.max_i = std::max(p.max_i, i);
            row_visible = true;
        }
        if (row_visible) {
            p.min_j = std::min(p.min_j, j);
            p.max_j = std::max(p.max_j, j);
        }
    }
    // With nothing visible the window becomes node (0, 0) alone, which the cell range turns into
    // the single cell (0, 0).
    if (p.min_i == WINDOW_UNSET) p.min_i = 0;
    if (p.min_j == WINDOW_UNSET) p.min_j = 0;
    // The order matters: the cell range needs the finished window, and the walls read their top
    // profile from the node table just filled.
    compute_visible_grid_range();
    rebuild_front_walls();
    project_bottom_corners();
}

void compute_visible_grid_range() {
    if (batch_mode) return;
    ProjectedGrid& p = projected_grid;
    const HeightGrid& g = height_grid;
    const int step = std::max(1, p.step);
    // The cell before the first visible node also touches it, so the range starts one cell
    // earlier: with step 5, min_i 10 gives cell 1, which spans nodes 5 to 10.
    const int col_low = p.min_i < 1 ? 0 : (p.min_i - step) / step;
    // The last node has no cell after it. With nx 11 and step 5, max_i 10 would divide to cell 2,
    // but the last cell is columns_2 = 1.
    const int col_high = p.max_i == g.nx - 1 ? p.columns_2 : p.max_i / step;
    const int row_low = p.min_j < 1 ? 0 : (p.min_j - step) / step;
    const int row_high = p.max_j == g.ny - 1 ? p.rows_2 : p.max_j / step;
    // The direction is read from first_cell. On an axis with a single cell this is 0 both ways,
    // but low and high are then both 0 too.
    const bool col_up = p.column_order.first_cell == 0;
    const bool row_up = p.row_order.first_cell == 0;
    p.first_column_cell = col_up ? col_low : col_high;
    p.last_column_cell = col_up ? col_high : col_low;
    p.first_row_cell = row_up ? row_low : row_high;
    p.last_row_cell = row_up ? row_high : row_low;
}

void rebuild_front_walls() {
    if (batch_mode) return;
    ProjectedGrid& p = projected_grid;
    const HeightGrid& g = height_grid;
    if (g.projected_nodes == nullptr || p.columns < 2 || p.rows < 2) return;
    const std::int16_t* xs = node_x_table();
    const std::int16_t* ys = node_y_table();
    const double mx = (g.nx - 1) * g.pitch, my = (g.ny - 1) * g.pitch;
    const int jf = p.row_order.last_node, i_f = p.column_order.last_node;
    p.front_row_wall.resize(static_cast<std::size_t>(p.columns) + 2);
    for (int c = 0; c < p.columns; ++c) {
        const std::size_t k = static_cast<std::size_t>(jf) * g.nx + displayed_column_node(c);
        p.front_row_wall[c] = platform::PixelPoint{xs[k], ys[k]};
    }
    // The profile runs from x = 0 to x = mx, so the bottom corner at mx comes first and the one at
    // 0 second; the outline then closes without crossing itself. The column wall does the same
    // along y.
    platform::PixelPoint* tail = &p.front_row_wall[p.columns];
    project_to_screen_int(mx, jf * g.pitch, g.lowest_z, &tail[0].x, &tail[0].y);
    project_to_screen_int(0.0, jf * g.pitch, g.lowest_z, &tail[1].x, &tail[1].y);
    p.front_column_wall.resize(static_cast<std::size_t>(p.rows) + 2);
    for (int r = 0; r < p.rows; ++r) {
        const std::size_t k = static_cast<std::size_t>(displayed_row_node(r)) * g.nx + i_f;
        p.front_column_wall[r] = platform::PixelPoint{xs[k], ys[k]};
    }
    tail = &p.front_column_wall[p.rows];
    project_to_screen_int(i_f * g.pitch, my, g.lowest_z, &tail[0].x, &tail[0].y);
    project_to_screen_int(i_f * g.pitch, 0.0, g.lowest_z, &tail[1].x, &tail[1].y);
}

void fit_view_zoom() {
    if (batch_mode) return;
    const HeightGrid& g = height_grid;
    const ViewBitmap& b = view_bitmap;
    // The extents are measured at scale 1, so the ratio found below is itself the new scale.
    view_state.scale = 1.0;
    // X and Y are taken relative to the grid origin x0, y0, while Z stays as it is; the target box
    // is shifted the same way.
    Vec3 lo{0.0, 0.0, g.bottom_z}, hi{g.max_x - g.x0, g.max_y - g.y0, g.top_z};
    if (view_fit.target_area) {
        lo =
            Vec3{view_fit.target_min.x - g.x0, view_fit.target_min.y - g.y0, view_fit.target_min.z};
        hi =
            Vec3{view_fit.target_max.x - g.x0, view_fit.target_max.y - g.y0, view_fit.target_max.z};
    }
    int min_x = 32767, max_x = -32768, min_y = 32767, max_y = -32768;
    // Bits 0, 1 and 2 of k choose the low or high x, y and z, which covers the eight corners of
    // the box.
    for (int k = 0; k < 8; ++k) {
        std::int16_t sx = 0, sy = 0;
        project_to_screen(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, &sx, &sy);
        min_x = std::min<int>(min_x, sx);
        max_x = std::max<int>(max_x, sx);
        min_y = std::min<int>(min_y, sy);
        max_y = std::max<int>(max_y, sy);
    }
    // The floor of 1 avoids a division by zero for a box that projects to a line or a point.
    const double ex = std::max(1, max_x - min_x), ey = std::max(1, max_y - min_y);
    const double by_height = b.view_height * 0.9 / ey, by_width = b.view_width * 0.9 / ex;
    // The smaller ratio wins so that both directions fit: an 800 x 600 view and a 400 x 200 extent
    // give 1.8 by width and 2.7 by height, so the scale is 1.8.
    const double s = by_height <= by_width ? by_height : by_width;
    if (s > 0.0) view_state.scale = s;  // an empty view keeps scale 1
    // The optimised step depends on the scale and must be chosen again after it changes.
    set_display_step(1);
}

void apply_display_step_request() {
    // Clearing the flag makes repeated calls cheap: the step is recomputed once per request.
    if (batch_mode || !view_fit.display_step_stale) return;
    view_fit.display_step_stale = 0;
    set_display_step(1);
}
