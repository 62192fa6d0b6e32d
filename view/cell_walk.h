// Walking the visible cells of the displayed grid in drawing order (back to front). Sectors
// 2, 3, 4, 8, 9 and 10 (the view looks mostly along x) walk cell columns outermost, the
// others rows outermost; both walk the visible range from its first entry to its last.
// A cell is given by its cell column c and row r; DisplayCell holds its node corners and
// their screen points.
#pragma once

#include <cstddef>

#include "view/projected_grid.h"
#include "view/view_state.h"

struct DisplayCell {
    int i0 = 0, i1 = 0, w = 1;  // node columns and width
    int j0 = 0, j1 = 0, h = 1;  // node rows and height
    // Screen points of (i0, j0), (i1, j0), (i1, j1), (i0, j1), px.
    int x[4] = {0, 0, 0, 0};
    int y[4] = {0, 0, 0, 0};
};

// Fills the nodes and screen points of cell (c, r) from the node table.
inline void load_display_cell(int c, int r, DisplayCell& cell) {
    const ProjectedGrid& p = projected_grid;
    cell.i0 = c * p.step;
    cell.w = cell_column_width(c);
    cell.i1 = cell.i0 + cell.w;
    cell.j0 = r * p.step;
    cell.h = cell_row_height(r);
    cell.j1 = cell.j0 + cell.h;
    const std::int16_t* xs = node_x_table();
    const std::int16_t* ys = node_y_table();
    const std::size_t nx = static_cast<std::size_t>(height_grid.nx);
    const std::size_t k0 = static_cast<std::size_t>(cell.j0) * nx;
    const std::size_t k1 = static_cast<std::size_t>(cell.j1) * nx;
    const std::size_t ks[4] = {k0 + cell.i0, k0 + cell.i1, k1 + cell.i1, k1 + cell.i0};
    for (int n = 0; n < 4; ++n) {
        cell.x[n] = xs[ks[n]];
        cell.y[n] = ys[ks[n]];
    }
}

// Number of entries from first to last in steps of +-1 (0 when they run backwards).
inline int walk_length(int first, int last, int direction) {
    const int n = (last - first) * direction + 1;
    return n > 0 ? n : 0;
}

inline bool columns_outermost(int sector) {
    return (sector >= 2 && sector <= 4) || (sector >= 8 && sector <= 10);
}

// The entries of the visible range first..last (in steps of `direction`) that lie within
// lo..hi: *start and the count.
inline int clip_walk(int first, int last, int direction, int lo, int hi, int* start) {
    if (direction > 0) {
        *start = first > lo ? first : lo;
        const int end = last < hi ? last : hi;
        return end >= *start ? end - *start + 1 : 0;
    }
    *start = first < hi ? first : hi;
    const int end = last > lo ? last : lo;
    return *start >= end ? *start - end + 1 : 0;
}

// Calls visit(c, r) for the visible cells within cell columns c_lo..c_hi and cell rows
// r_lo..r_hi, in drawing order.
template <class Visit>
void walk_visible_cells_within(int c_lo, int c_hi, int r_lo, int r_hi, Visit&& visit) {
    const ProjectedGrid& p = projected_grid;
    const int cdir = p.column_order.direction, rdir = p.row_order.direction;
    int c0 = 0, r0 = 0;
    const int nc = clip_walk(p.first_column_cell, p.last_column_cell, cdir, c_lo, c_hi, &c0);
    const int nr = clip_walk(p.first_row_cell, p.last_row_cell, rdir, r_lo, r_hi, &r0);
    if (columns_outermost(view_state.sector)) {
        for (int a = 0, c = c0; a < nc; ++a, c += cdir)
            for (int b = 0, r = r0; b < nr; ++b, r += rdir) visit(c, r);
    } else {
        for (int b = 0, r = r0; b < nr; ++b, r += rdir)
            for (int a = 0, c = c0; a < nc; ++a, c += cdir) visit(c, r);
    }
}

// Calls visit(c, r) for every visible cell in drawing order.
template <class Visit>
void walk_visible_cells(Visit&& visit) {
    walk_visible_cells_within(0, projected_grid.columns_2, 0, projected_grid.rows_2, visit);
}
