// Picking in the view: hit testing against the displayed cells' screen boxes, front first.
#include "view/grid_picking.h"

#include <algorithm>
#include <cstdlib>

#include "platform/shell/keys.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/cell_walk.h"
#include "view/view_bitmap.h"

namespace {

// Cell corners in the order ties are settled: (i0,j0), (i1,j0), (i0,j1), (i1,j1).
constexpr int TIE_ORDER[4] = {0, 1, 3, 2};

// Tests the point against the cell's bounding box, edges included, then returns the node of the
// nearest corner. On false, *i and *j are left untouched.
bool try_cell(int c, int r, int sx, int sy, int* i, int* j) {
    DisplayCell cell;
    load_display_cell(c, r, cell);
    const int min_x = std::min({cell.x[0], cell.x[1], cell.x[2], cell.x[3]});
    const int max_x = std::max({cell.x[0], cell.x[1], cell.x[2], cell.x[3]});
    const int min_y = std::min({cell.y[0], cell.y[1], cell.y[2], cell.y[3]});
    const int max_y = std::max({cell.y[0], cell.y[1], cell.y[2], cell.y[3]});
    if (sx < min_x || sx > max_x || sy < min_y || sy > max_y) return false;
    // A cell reaching past the right edge of the view is never picked, even where the point lies
    // on its visible part.
    if (max_x > view_bitmap.view_right) return false;
    int best = TIE_ORDER[0];
    // Distance is |dx| + |dy|. For a square cell from (10,10) to (20,20), a click at (18,12) gives
    // 10 and 4 for the first two corners, so (i1, j0) wins. At (15,15) all four give 10 and the
    // strict comparison keeps (i0, j0).
    int best_d = std::abs(cell.x[best] - sx) + std::abs(cell.y[best] - sy);
    for (int t = 1; t < 4; ++t) {
        const int n = TIE_ORDER[t];
        const int d = std::abs(cell.x[n] - sx) + std::abs(cell.y[n] - sy);
        if (d < best_d) {
            best = n;
            best_d = d;
        }
    }
    *i = (best == 0 || best == 3) ? cell.i0 : cell.i1;
    *j = (best == 0 || best == 1) ? cell.j0 : cell.j1;
    return true;
}

}  // namespace

void hit_test_grid(int sx, int sy, int* i, int* j) {
    *i = -1;
    *j = 0;
    if (batch_mode) return;
    const ViewBitmap& b = view_bitmap;
    const ProjectedGrid& p = projected_grid;
    // Fewer than two nodes in a direction make no cell.
    if (height_grid.projected_nodes == nullptr || p.columns < 2 || p.rows < 2) return;
    if (!(b.view_left < sx && sx < b.view_right && b.view_top < sy && sy < b.view_bottom)) return;
    // Reversing the drawing directions and starting at the last cell meets the front cells first,
    // so the first hit ends the search. Cells 2 to 7 drawn upward are walked from 7 down to 2, six
    // in all.
    const int cdir = -p.column_order.direction, rdir = -p.row_order.direction;
    const int nc = walk_length(p.last_column_cell, p.first_column_cell, cdir);
    const int nr = walk_length(p.last_row_cell, p.first_row_cell, rdir);
    for (int a = 0, r = p.last_row_cell; a < nr; ++a, r += rdir)
        for (int k = 0, c = p.last_column_cell; k < nc; ++k, c += cdir)
            if (try_cell(c, r, sx, sy, i, j)) return;
}

void pick_model_point(platform::WindowId window, int* i, int* j) {
    ViewState& v = view_state;
    *i = -1;
    *j = 0;
    if (batch_mode) return;
    // The flag swallows exactly one pick: it reports no node and leaves the cursor and
    // picked_point as they were.
    if (v.suppress_next_pick) {
        v.suppress_next_pick = 0;
        v.picked_node[0] = -1;
        v.picked_node[1] = 0;
        return;
    }
    // Must precede the next assignment, or the earlier position is lost.
    v.previous_cursor = v.cursor;
    v.cursor = platform::screen_to_client(window, platform::get_cursor_pos());
    screen_to_model_point(v.cursor.x, v.cursor.y, v.picked_point);
    hit_test_grid(v.cursor.x, v.cursor.y, i, j);
    v.picked_node[0] = *i;
    v.picked_node[1] = *j;
}

void recentre_view(platform::WindowId window) {
    if (batch_mode) return;
    // Without a model there is nothing to pick, so only the view setup runs and no redraw flag is
    // set.
    if (height_grid.state == MODEL_STATE_NONE) {
        setup_view();
        return;
    }
    redraw_flags.view_only = 1;
    redraw_flags.stale = 1;
    // With Ctrl held the mouse position is ignored: the view is centred on the workpiece and then
    // zoomed to fit.
    if (platform::key_is_down(platform::VK_CONTROL)) {
        setup_view();
        centre_view_on_workpiece();
        fit_view_zoom();
        return;
    }
    int i = -1, j = 0;
    // Picks before setup_view, so the click is tested against the projection in place when it was
    // made. A miss or a suppressed pick leaves i at -1, and the view is set up without recentring.
    pick_model_point(window, &i, &j);
    setup_view();
    if (i >= 0) centre_view_on_cell(i, j);
}
