// The displayed grid: the height grid thinned to every step-th node (plus the last row and
// column), its back-to-front drawing order, the screen positions of its nodes and the
// window of nodes inside the view. The node table is the grid's projected_nodes buffer:
// all x values (nx x ny int16, index j x nx + i), then all y values; only displayed nodes
// hold current values. Displayed column c is node c x step, the last one node nx - 1;
// cell column c spans step nodes, the last one last_column_width. Rows likewise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/pixel_rect.h"
#include "workpiece/height_grid.h"

// Loop bounds of one axis in drawing order (far to near).
struct AxisOrder {
    int first_node = 0;  // node index of the first displayed column (row) drawn
    int last_node = 0;   // node index of the last one: the front column (row)
    int first_cell = 0;  // cell index drawn first
    int last_cell = 0;   // cell index drawn last
    int direction = 1;   // +1 or -1
    int node_step = 1;   // +step or -step
};

struct ProjectedGrid {
    int step = 1;                                      // display step in nodes, >= 1
    int columns = 0, rows = 0;                         // displayed node columns and rows
    int columns_1 = 0, columns_2 = 0, columns_p2 = 0;  // columns - 1, - 2, + 2
    int rows_1 = 0, rows_2 = 0, rows_p2 = 0;           // rows - 1, - 2, + 2
    int last_column_width = 1;                         // nodes in the last displayed cell column
    int last_row_width = 1;                            // nodes in the last displayed cell row
    AxisOrder column_order, row_order;
    int min_i = 0, max_i = 0, min_j = 0, max_j = 0;  // visible window of node indices
    // Visible cell range, each pair in drawing order (first is where drawing starts).
    int first_column_cell = 0, last_column_cell = 0;
    int first_row_cell = 0, last_row_cell = 0;
    // Front walls: top profile (increasing column / row order) then the two bottom corners.
    std::vector<platform::PixelPoint> front_row_wall;     // columns + 2 points, px
    std::vector<platform::PixelPoint> front_column_wall;  // rows + 2 points, px
    // Grid corners (0,0), (0,ny-1), (nx-1,0), (nx-1,ny-1) at the lowest surface Z, px.
    platform::PixelPoint bottom_corners[4];
    int zoomed_in = 0;  // 1 after a zoom-in: the next projection keeps to the old window
    // Lowest and highest height of each node row (ny entries, mm), kept by the projection
    // and by every re-projection of a changed node (rows are written only by their owner).
    std::vector<float> row_low, row_high;
};

extern ProjectedGrid projected_grid;

// Step 1, no displayed nodes, empty walls.
void reset_projected_grid();

// The node tables (valid while the grid's buffers are).
inline std::int16_t* node_x_table() {
    return height_grid.projected_nodes;
}
inline std::int16_t* node_y_table() {
    return height_grid.projected_nodes ? height_grid.projected_nodes + height_grid.cells : nullptr;
}

// Node index of displayed column c (row r).
inline int displayed_column_node(int c) {
    return c >= projected_grid.columns_1 ? height_grid.nx - 1 : c * projected_grid.step;
}
inline int displayed_row_node(int r) {
    return r >= projected_grid.rows_1 ? height_grid.ny - 1 : r * projected_grid.step;
}
// Width in nodes of cell column c (row r).
inline int cell_column_width(int c) {
    return c >= projected_grid.columns_2 ? projected_grid.last_column_width : projected_grid.step;
}
inline int cell_row_height(int r) {
    return r >= projected_grid.rows_2 ? projected_grid.last_row_width : projected_grid.step;
}

// Chooses the step (optimise 0 forces 1) and the displayed counts, then the drawing order.
void set_display_step(int optimise);

// Loop bounds and directions for back-to-front drawing.
void choose_draw_order();

// Projects the displayed nodes, records the visible window, rebuilds the walls and bottom
// corners and the visible cell range.
void project_grid_nodes();

// Lowest and highest height of the displayed surface (mm) from the row bounds; 0 when
// they are not known.
int surface_height_range(float* low, float* high);

// The visible window as the visible cell range.
void compute_visible_grid_range();

// Rebuilds the two wall polygons from the node table (top profile) and the bottom line.
void rebuild_front_walls();

// Scales the view so that the workpiece box fills 90 % of the view, then set_display_step(1).
void fit_view_zoom();

// Recomputes the display step when laying out or exchanging the grid asked for it.
void apply_display_step_request();
