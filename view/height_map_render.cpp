// Full renders of the height grid. A batch collects polygons of one brush and draws them
// with one poly-polygon call; a cell whose triangles differ (in brush or in facing) is drawn
// as two triangles, the first of them closing the batch, so the painter's order of the
// cells is kept exactly.
#include "view/height_map_render.h"

#include <algorithm>

#include "definitions/define_settings.h"
#include "platform/switches.h"
#include "view/cell_walk.h"
#include "view/drawing_resources.h"
#include "view/shading.h"
#include "view/view_bitmap.h"

namespace {

using platform::Canvas;
using platform::PixelPoint;

// Paints the height grid, or an uncut block, into view_bitmap.memory in painter's order, far cells
// first. render_height_map walks the visible cells, and batch_cell either adds a cell to the
// pending PolygonBatch or splits it into two triangles. A batch has one brush, so flush has to run
// before the brush changes and once more after the walk. render_uncut_block skips the batch and
// fills three polygons from the corner nodes. begin_full_render sets the view clip, which must be
// lifted on the way out; draw_wireframe lifts it itself.
struct PolygonBatch {
    // The limit is tested before a cell is appended, so a batch of 299 points can still take a
    // quad and end at 303, within the 308 entries.
    PixelPoint points[BATCH_POINT_LIMIT + 8];
    int counts[BATCH_POINT_LIMIT + 8];
    int point_count = 0;
    int polygon_count = 0;
    // Holds for every pending polygon and means nothing while polygon_count is 0.
    int brush = 0;
};

void set_shade_brush(Canvas& dc, int brush) {
    // A ramp offset plus a shade level may fall outside the table, so the index is held to its
    // ends before the lookup.
    brush = std::clamp(brush, 0, SHADE_BRUSH_COUNT - 1);
    platform::canvas_set_brush(
        dc, platform::Brush{platform::BrushStyle::solid, shade_brushes.brushes[brush]});
}

void flush(Canvas& dc, PolygonBatch& b) {
    if (b.polygon_count == 0) return;
    set_shade_brush(dc, b.brush);
    platform::canvas_poly_polygon(dc, b.points, b.counts, b.polygon_count);
    // The brush number stays behind; batch_cell sets it again with the next append.
    b.point_count = b.polygon_count = 0;
}

// Copies n screen corners of the cell as one polygon. Nothing is checked here: the caller must
// already have flushed a full batch or one of another brush.
void append(PolygonBatch& b, const DisplayCell& cell, const int* corners, int n) {
    for (int k = 0; k < n; ++k)
        b.points[b.point_count + k] = PixelPoint{cell.x[corners[k]], cell.y[corners[k]]};
    b.point_count += n;
    b.counts[b.polygon_count++] = n;
}

// Corner numbers of load_display_cell: 0 (i0,j0), 1 (i1,j0), 2 (i1,j1), 3 (i0,j1).
constexpr int QUAD[4] = {0, 1, 2, 3};
// The two triangles share the diagonal from corner 1 to corner 3 and together cover the quad.
constexpr int TRIANGLE_A[3] = {0, 1, 3};
constexpr int TRIANGLE_B[3] = {2, 3, 1};

// Catches cells squeezed onto a vertical or horizontal screen line. A cell squeezed onto a slanted
// line passes and is shaded like the others.
bool degenerate(const DisplayCell& c) {
    return (c.x[0] == c.x[1] && c.x[1] == c.x[2] && c.x[2] == c.x[3]) ||
           (c.y[0] == c.y[1] && c.y[1] == c.y[2] && c.y[2] == c.y[3]);
}

// Compares the cell's bounding box with the view. The tests are strict, so a cell that just
// touches the border is kept, and the clip cuts what sticks out.
bool outside_view(const DisplayCell& c) {
    const ViewBitmap& b = view_bitmap;
    const int min_x = std::min({c.x[0], c.x[1], c.x[2], c.x[3]});
    const int max_x = std::max({c.x[0], c.x[1], c.x[2], c.x[3]});
    const int min_y = std::min({c.y[0], c.y[1], c.y[2], c.y[3]});
    const int max_y = std::max({c.y[0], c.y[1], c.y[2], c.y[3]});
    return max_x < b.view_left || min_x > b.view_right || max_y < b.view_top ||
           min_y > b.view_bottom;
}

// A node exactly on the border counts as outside, which leaves the per-cell test of
// render_height_map switched on.
bool node_inside_view(int i, int j) {
    const ViewBitmap& b = view_bitmap;
    const std::size_t k = static_cast<std::size_t>(j) * height_grid.nx + i;
    const int x = node_x_table()[k], y = node_y_table()[k];
    return b.view_left < x && x < b.view_right && b.view_top < y && y < b.view_bottom;
}

// Adds one cell to the batch, as a quad when both triangles share a brush and face the viewer,
// else as separate triangles. Example with b_first false, brush 7 pending and a cell of brushes 7
// and 9: triangle A joins the pending batch, which is drawn, and triangle B starts a new batch
// with brush 9.
void batch_cell(Canvas& dc, PolygonBatch& b, const DisplayCell& cell, bool b_first) {
    int brush[2] = {0, 0};
    float fa = 0.0f, fb = 0.0f;
    cell_shade_colours(cell.i0, cell.i1, cell.w, cell.j0, cell.j1, cell.h, brush, &fa, &fb);
    // Entry 0 and fa belong to triangle A, entry 1 and fb to triangle B. A triangle whose facing
    // value is not above zero is left out.
    if (brush[0] == brush[1] && fa > 0.0f && fb > 0.0f) {
        if (b.polygon_count > 0 && (b.brush != brush[0] || b.point_count >= BATCH_POINT_LIMIT))
            flush(dc, b);
        append(b, cell, QUAD, 4);
        b.brush = brush[0];
        return;
    }
    // Index 0 is the triangle painted first, so index 1 may cover it. Points, facing and brush
    // must be swapped together.
    const int* tri[2] = {b_first ? TRIANGLE_B : TRIANGLE_A, b_first ? TRIANGLE_A : TRIANGLE_B};
    const float face[2] = {b_first ? fb : fa, b_first ? fa : fb};
    const int tri_brush[2] = {b_first ? brush[1] : brush[0], b_first ? brush[0] : brush[1]};
    const bool first_faces = face[0] > 0.0f;
    // Pending cells are also drawn when the first triangle is left out, because the second one
    // needs an empty batch for its own brush.
    if (b.polygon_count > 0 &&
        (b.brush != tri_brush[0] || !first_faces || b.point_count >= BATCH_POINT_LIMIT))
        flush(dc, b);
    if (first_faces) {
        append(b, cell, tri[0], 3);
        b.brush = tri_brush[0];
        flush(dc, b);
    }
    // The second triangle stays pending, so the next cell can join it if its brush matches.
    if (face[1] > 0.0f) {
        append(b, cell, tri[1], 3);
        b.brush = tri_brush[1];
    }
}

// Fills one wall outline in the shade of its horizontal outward normal (nx, ny, 0). Fewer than
// three points enclose no area and draw nothing.
void fill_wall(Canvas& dc, const std::vector<PixelPoint>& wall, float nx, float ny) {
    if (wall.size() < 3) return;
    const float n[3] = {nx, ny, 0.0f};
    set_shade_brush(dc, RAMP_WORK + shade_level(n));
    platform::canvas_polygon(dc, wall.data(), static_cast<int>(wall.size()));
}

void begin_full_render(Canvas& dc) {
    // The background goes down before the clip is set, so it covers all of picture_rect and not
    // just the view region.
    platform::canvas_fill_rect(dc, view_bitmap.picture_rect, drawing_pens.background);
    platform::canvas_set_clip(dc, view_bitmap.view_region);
}

// Nodes are stored row by row, so node (i, j) is entry j * nx + i. The projection tables must
// exist, which the renders check first.
PixelPoint table_point(int i, int j) {
    const std::size_t k = static_cast<std::size_t>(j) * height_grid.nx + i;
    return PixelPoint{node_x_table()[k], node_y_table()[k]};
}

// One polyline per displayed row (or column) in the visible window, through its displayed
// nodes in the window; lines of fewer than 2 points are left out.
void draw_grid_lines(Canvas& dc, bool rows) {
    const ProjectedGrid& p = projected_grid;
    const int lines = rows ? p.rows : p.columns, along = rows ? p.columns : p.rows;
    std::vector<PixelPoint> line;
    line.reserve(static_cast<std::size_t>(along));
    for (int a = 0; a < lines; ++a) {
        const int fixed = rows ? displayed_row_node(a) : displayed_column_node(a);
        // A line whose own row or column lies outside the window is dropped before its nodes are
        // visited.
        if (rows ? (fixed < p.min_j || fixed > p.max_j) : (fixed < p.min_i || fixed > p.max_i))
            continue;
        line.clear();
        for (int b = 0; b < along; ++b) {
            const int moving = rows ? displayed_column_node(b) : displayed_row_node(b);
            const bool inside = rows ? (moving >= p.min_i && moving <= p.max_i)
                                     : (moving >= p.min_j && moving <= p.max_j);
            if (inside)
                line.push_back(rows ? table_point(moving, fixed) : table_point(fixed, moving));
        }
        if (line.size() >= 2)
            platform::canvas_polyline(dc, line.data(), static_cast<int>(line.size()));
    }
}

// The top offset of an uncut block: paint when node (0, 0) is exactly the paint mark,
// discolouration when its height lies in the band, else the work ramp.
int uncut_top_offset() {
    const HeightGrid& g = height_grid;
    // Paint is tested first, so a painted node inside the discolouration band still gets the paint
    // ramp.
    if (g.attributes[0] == 1) return RAMP_PAINT;
    if (discolour_levels.mode == 1 && discolour_levels.lower_level <= g.heights[0] &&
        g.heights[0] <= discolour_levels.upper_level)
        return RAMP_DISCOLORATION;
    return RAMP_WORK;
}

void fill_face(Canvas& dc, const PixelPoint (&face)[4], float nx, float ny) {
    const float n[3] = {nx, ny, 0.0f};
    set_shade_brush(dc, RAMP_WORK + shade_level(n));
    platform::canvas_polygon(dc, face, 4);
}

int sector_in(int s, int lo, int hi) {
    return s >= lo && s <= hi;
}

// The sectors on either side of 0 belong together here, so the range wraps: 10, 11, 0, 1 and 2
// show the face at j = 0.
bool row_face_at_near_edge(int s) {
    return s <= 2 || s >= 10;
}

}  // namespace

void draw_front_walls(Canvas& dc) {
    const ProjectedGrid& p = projected_grid;
    const HeightGrid& g = height_grid;
    const int s = view_state.sector;
    const double a = view_state.azimuth_d;
    platform::canvas_set_pen(dc, drawing_pens.null_pen);
    // At exactly 90 or 270 degrees the row walls are seen edge-on, and at 0 or 180 the column
    // walls are.
    if (a != 90.0 && a != 270.0) {
        // A wall is drawn when the visible window reaches that edge of the grid. Sectors 3 and 9
        // match neither row test, and sectors 0 and 6 neither column test.
        if (row_face_at_near_edge(s) && p.min_j == 0) fill_wall(dc, p.front_row_wall, 0.0f, -1.0f);
        if (sector_in(s, 4, 8) && p.max_j == g.ny - 1) fill_wall(dc, p.front_row_wall, 0.0f, 1.0f);
    }
    if (a != 0.0 && a != 180.0) {
        if (sector_in(s, 1, 5) && p.min_i == 0) fill_wall(dc, p.front_column_wall, -1.0f, 0.0f);
        if (sector_in(s, 7, 11) && p.max_i == g.nx - 1)
            fill_wall(dc, p.front_column_wall, 1.0f, 0.0f);
    }
}

void render_height_map() {
    if (batch_mode) return;
    const HeightGrid& g = height_grid;
    Canvas& dc = view_bitmap.memory;
    begin_full_render(dc);
    // The background is already painted, so a missing grid gives an empty picture. Fewer than two
    // columns form no cell.
    if (g.heights == nullptr || g.projected_nodes == nullptr || projected_grid.columns < 2) {
        platform::canvas_clear_clip(dc);
        return;
    }
    if (define_settings.mesh_mode) {
        draw_wireframe(dc);
        return;
    }
    platform::canvas_set_pen(dc, drawing_pens.null_pen);
    // With all four corner nodes inside the view the per-cell outside test is skipped; the clip
    // still cuts a cell that reaches past the border.
    const bool all_inside = node_inside_view(0, 0) && node_inside_view(g.nx - 1, 0) &&
                            node_inside_view(0, g.ny - 1) && node_inside_view(g.nx - 1, g.ny - 1);
    const bool b_first = view_state.sector <= 4;
    PolygonBatch batch;
    DisplayCell cell;
    walk_visible_cells([&](int c, int r) {
        load_display_cell(c, r, cell);
        if (degenerate(cell)) return;
        if (!all_inside && outside_view(cell)) return;
        batch_cell(dc, batch, cell, b_first);
    });
    // The last batch is still pending after the walk and must be drawn before the walls, or its
    // cells would cover them.
    flush(dc, batch);
    draw_front_walls(dc);
    platform::canvas_clear_clip(dc);
}

void render_uncut_block() {
    if (batch_mode) return;
    const HeightGrid& g = height_grid;
    Canvas& dc = view_bitmap.memory;
    begin_full_render(dc);
    if (g.heights == nullptr || g.projected_nodes == nullptr) {
        platform::canvas_clear_clip(dc);
        return;
    }
    if (define_settings.mesh_mode) {
        draw_wireframe(dc);
        return;
    }
    platform::canvas_set_pen(dc, drawing_pens.null_pen);
    const int ie = g.nx - 1, je = g.ny - 1;
    const float up[3] = {0.0f, 0.0f, 1.0f};
    const PixelPoint top[4] = {table_point(0, 0), table_point(ie, 0), table_point(ie, je),
                               table_point(0, je)};
    // The top is flat, so one upward normal gives its shade level, and the offset picks the ramp.
    set_shade_brush(dc, shade_level(up) + uncut_top_offset());
    platform::canvas_polygon(dc, top, 4);

    const int s = view_state.sector;
    const double a = view_state.azimuth_d;
    const PixelPoint* bc = projected_grid.bottom_corners;  // (0,0) (0,je) (ie,0) (ie,je)
    if (a != 90.0 && a != 270.0) {
        const bool near = row_face_at_near_edge(s);
        const int j = near ? 0 : je;
        // Runs along the top edge and back along the bottom edge, so the outline does not cross
        // itself. For j = 0 that is top (0,0), top (ie,0), bottom (ie,0), bottom (0,0).
        const PixelPoint face[4] = {table_point(0, j), table_point(ie, j), near ? bc[2] : bc[3],
                                    near ? bc[0] : bc[1]};
        fill_face(dc, face, 0.0f, near ? -1.0f : 1.0f);
    }
    if (a != 0.0 && a != 180.0) {
        const bool near = sector_in(s, 1, 5);
        const int i = near ? 0 : ie;
        const PixelPoint face[4] = {table_point(i, 0), table_point(i, je), near ? bc[1] : bc[3],
                                    near ? bc[0] : bc[2]};
        fill_face(dc, face, near ? -1.0f : 1.0f, 0.0f);
    }
    platform::canvas_clear_clip(dc);
}

void draw_wireframe(Canvas& dc) {
    const ProjectedGrid& p = projected_grid;
    const HeightGrid& g = height_grid;
    platform::canvas_set_pen(dc, drawing_pens.work);
    draw_grid_lines(dc, true);
    draw_grid_lines(dc, false);
    const PixelPoint* bc = p.bottom_corners;  // (0,0) (0,je) (ie,0) (ie,je)
    // The corners are not stored in perimeter order; 0, 2, 3, 1, 0 goes round the border without a
    // diagonal.
    const PixelPoint outline[5] = {bc[0], bc[2], bc[3], bc[1], bc[0]};
    platform::canvas_polyline(dc, outline, 5);
    const int ie = g.nx - 1, je = g.ny - 1;
    // Listed in the same order as bottom_corners, so k names the same corner in both.
    const int ci[4] = {0, 0, ie, ie}, cj[4] = {0, je, 0, je};
    for (int k = 0; k < 4; ++k) {
        if (ci[k] < p.min_i || ci[k] > p.max_i || cj[k] < p.min_j || cj[k] > p.max_j) continue;
        const PixelPoint top = table_point(ci[k], cj[k]);
        platform::canvas_move_to(dc, top.x, top.y);
        platform::canvas_line_to(dc, bc[k].x, bc[k].y);
    }
    platform::canvas_clear_clip(dc);
}
