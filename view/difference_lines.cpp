// Difference segments, node by node over the displayed grid (every step-th node and the
// last one in each direction). The pen is selected only when it changes.
#include "view/difference_lines.h"

#include "definitions/define_settings.h"
#include "view/drawing_resources.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"
#include "workpiece/height_grid.h"
#include "workpiece/reference_models.h"

// Strokes the height error at each displayed node by projecting the same grid position twice, once
// at the reference height and once at the workpiece height. A full render enters through
// draw_render_difference_lines, which turns the display state into a direction and passes it on
// with the memory canvas. The returned flag must be checked, since an unknown state leaves the
// direction at 0, which equals DIFFERENCE_BOTH.
int difference_direction_of_state(int state, int* direction) {
    switch (state) {
        case 1:
            *direction = DIFFERENCE_BOTH;
            return 1;
        case 2:
            *direction = DIFFERENCE_PLUS_ONLY;
            return 1;
        case 3:
            *direction = DIFFERENCE_MINUS_ONLY;
            return 1;
        default:
            return 0;
    }
}

void draw_render_difference_lines(int display_state) {
    int direction = 0;
    if (define_settings.difference_mode != 1) return;
    if (!difference_direction_of_state(display_state, &direction)) return;
    draw_reference_difference_lines(view_bitmap.memory, direction);
}

int draw_reference_difference_lines(platform::Canvas& dc, int direction) {
    const HeightGrid& g = height_grid;
    const ReferenceModels& ref = reference_models;
    // One index serves both grids, so the reference must hold at least as many cells as the
    // workpiece.
    if (g.heights == nullptr || ref.basic_grid == nullptr || ref.basic_grid_count < g.cells)
        return 0;
    const ProjectedGrid& p = projected_grid;
    platform::canvas_set_clip(dc, view_bitmap.view_region);
    // Null matches neither pen, so the first segment always selects one.
    const platform::Pen* selected = nullptr;
    for (int r = 0; r < p.rows; ++r) {
        const int j = displayed_row_node(r);
        if (j < p.min_j || j > p.max_j) continue;
        for (int c = 0; c < p.columns; ++c) {
            const int i = displayed_column_node(c);
            if (i < p.min_i || i > p.max_i) continue;
            const std::size_t at = static_cast<std::size_t>(j) * g.nx + i;
            const float b = ref.basic_grid[at], h = g.heights[at];
            // The comparison is exact: the smallest height difference still yields a segment.
            if (b == NO_SURFACE || b == h) continue;
            const bool plus = b < h;
            // With b = 10 and h = 12 the node is plus: drawn for DIFFERENCE_BOTH and
            // DIFFERENCE_PLUS_ONLY, skipped for DIFFERENCE_MINUS_ONLY.
            if (plus ? direction == DIFFERENCE_MINUS_ONLY : direction == DIFFERENCE_PLUS_ONLY)
                continue;
            const platform::Pen* pen = plus ? &drawing_pens.plus : &drawing_pens.minus;
            if (pen != selected) platform::canvas_set_pen(dc, *pen);
            selected = pen;
            platform::PixelPoint seg[2];
            project_to_screen_int(i * g.pitch, j * g.pitch, b, &seg[0].x, &seg[0].y);
            project_to_screen_int(i * g.pitch, j * g.pitch, h, &seg[1].x, &seg[1].y);
            platform::canvas_polyline(dc, seg, 2);
        }
    }
    platform::canvas_clear_clip(dc);
    return 0;
}
