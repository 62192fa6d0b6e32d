// Surface measurement; see measurement.h.
#include "view/measurement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/grid_picking.h"
#include "view/pane_dc.h"
#include "view/view_state.h"
#include "workpiece/height_grid.h"
#include "workpiece/reference_models.h"
#include "workpiece/stroke_list.h"

// Measures the grid node under the cursor, stores it and marks it on screen. measure_surface_point
// picks the node and works out the radii from the points already in stroke_list;
// record_measured_point may add the new point only after that. The panes are then refreshed
// through measure_hooks, and the marks are drawn between begin_pane_drawing and end_pane_drawing.
// The two stop tools put the node in watched_cell and leave the point list alone.
MeasureHooks measure_hooks;

namespace {

// Hooks are optional; an unset one is skipped.
void call(void (*hook)()) {
    if (hook) hook();
}

void sound(const char* wav_name) {
    if (measure_hooks.play_sound) measure_hooks.play_sound(wav_name);
}

// No range check: callers must pass a node inside the grid and a grid that has heights.
float grid_height(int i, int j) {
    return height_grid.heights[j * height_grid.nx + i];
}

void clear_watched_cell() {
    watched_cell.index = height_grid.cells + 1;
}

// R(X) along the row and R(Y) along the column at node (i, j), the node taken no nearer
// the edge than one node. A grid only two nodes across has no middle node: a plane.
void measure_curvature(int i, int j) {
    const HeightGrid& g = height_grid;
    // An axis with fewer than three nodes keeps this value.
    measure_result.radius_x = CURVATURE_PLANE;
    measure_result.radius_y = CURVATURE_PLANE;
    if (g.nx >= 3) {
        // The centre is moved inward so that it has a neighbour on both sides: with nx = 10, node
        // 0 becomes 1 and node 9 becomes 8.
        const int c = i < 1 ? 1 : (i > g.nx - 2 ? g.nx - 2 : i);
        const float h = grid_height(c, j);
        measure_result.radius_x =
            curvature_radius(grid_height(c - 1, j) - h, grid_height(c + 1, j) - h, g.pitch);
    }
    if (g.ny >= 3) {
        const int r = j < 1 ? 1 : (j > g.ny - 2 ? g.ny - 2 : j);
        const float h = grid_height(i, r);
        measure_result.radius_y =
            curvature_radius(grid_height(i, r - 1) - h, grid_height(i, r + 1) - h, g.pitch);
    }
}

// Writes the point into slot s.count, so the caller must have checked that the count is below the
// capacity.
void store_point(int tool, const StrokePoint& p) {
    StrokeList& s = stroke_list;
    MeasureResult& m = measure_result;
    // The first point, and any point of a tool other than the drag, has no predecessor to compare
    // with and reports zeros.
    m.delta_x = m.delta_y = m.delta_z = m.distance = 0.0;
    if (s.count > 0 && tool == MEASURE_TOOL_DRAG) {
        const StrokePoint& last = s.points[s.count - 1];
        m.delta_x = static_cast<double>(p.x) - last.x;
        m.delta_y = static_cast<double>(p.y) - last.y;
        m.delta_z = static_cast<double>(p.z) - last.z;
        m.distance =
            std::sqrt(m.delta_x * m.delta_x + m.delta_y * m.delta_y + m.delta_z * m.delta_z);
    }
    s.points[s.count] = p;
    s.pen_down[s.count] = 1;
    // Other tools leave the count alone, so their next pick overwrites the same slot.
    if (tool == MEASURE_TOOL_DRAG) ++s.count;
}

void record_measured_point(int tool, int i, int j, const StrokePoint& p) {
    StrokeList& s = stroke_list;
    // A pick on a full list is not stored. It empties the list and ends any watch, and the next
    // pick starts again at slot 0.
    if (s.count >= stroke_capacity()) {
        s.count = 0;
        s.last_node[0] = s.last_node[1] = -1;
        clear_watched_cell();
        return;
    }
    const bool watches = tool == MEASURE_TOOL_STOP_AT_HEIGHT || tool == MEASURE_TOOL_STOP_AT_CUT;
    if (!watches) store_point(tool, p);
    s.last_node[0] = i;
    s.last_node[1] = j;
    if (watches) {
        // The height is kept along with the index, as the value the cell had when it was picked.
        watched_cell.index = j * height_grid.nx + i;
        watched_cell.height = grid_height(i, j);
    }
}

void line_between(const platform::Pen& pen, int x0, int y0, int x1, int y1) {
    platform::Canvas& c = pane_dc.canvas;
    platform::canvas_set_pen(c, pen);
    platform::canvas_move_to(c, x0, y0);
    platform::canvas_line_to(c, x1, y1);
    // A pen width of 0 still counts as one pixel. A line from x = 10 to 20 with width 1 marks 9 to
    // 22.
    const int reach = pen.width < 1 ? 1 : pen.width;
    pane_dc_mark(platform::PixelRect{std::min(x0, x1) - reach, std::min(y0, y1) - reach,
                                     std::max(x0, x1) + reach + 1, std::max(y0, y1) + reach + 1});
}

void draw_red_cross(int i, int j) {
    if (!pane_dc_open()) return;
    int x = 0, y = 0;
    project_to_screen_int(i * height_grid.pitch, j * height_grid.pitch, grid_height(i, j), &x, &y);
    line_between(drawing_pens.red, x - 2, y, x + 3, y);
    line_between(drawing_pens.red, x, y - 2, x, y + 3);
}

// Draws from the surface node (i, j) to a point given in model coordinates, and does nothing while
// the pane canvas is not open.
void segment_to(int i, int j, const double to[3], const platform::Pen& pen) {
    if (!pane_dc_open()) return;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    project_to_screen_int(i * height_grid.pitch, j * height_grid.pitch, grid_height(i, j), &x0,
                          &y0);
    project_to_screen_int(to[0], to[1], to[2], &x1, &y1);
    line_between(pen, x0, y0, x1, y1);
}

// Tool 5: the difference to the reference shape at the node, with its segments.
void measure_reference_difference(int i, int j) {
    ReferenceMeasure m;
    const int result = measure_against_reference_dmf(i, j, reference_models.reference_path, m);
    auto show = measure_hooks.show_value_pair_panes;
    // Without a usable result both panes show "none" or a dash, and no segment is drawn.
    if (result != MEASURE_DONE) {
        if (show)
            show(result == MEASURE_NO_SURFACE ? VALUE_PAIR_NONE : VALUE_PAIR_DASH, 0.0,
                 0.0);
        return;
    }
    if (show) show(VALUE_PAIR_VALUES, m.dz, m.distance);
    // A difference of exactly 0 takes the minus pen.
    const platform::Pen& pen = m.dz > 0.0 ? drawing_pens.plus : drawing_pens.minus;
    segment_to(i, j, m.work_point, pen);
    // At distance 0 the reference point gets no segment of its own.
    if (m.distance != 0.0) segment_to(i, j, m.reference_point, pen);
}

}  // namespace

void reset_measurement() {
    reset_measure_result();
    // This drops the hooks too, so they have to be set again before panes or sounds work.
    measure_hooks = MeasureHooks{};
}

// Radius of the circle through (-pitch, a), (0, 0) and (pitch, b), where a and b are the
// neighbours' heights relative to the centre node. The circle's centre is (u, t), and the radius
// is rounded to 0.1. It is positive when the centre of the circle lies above the surface: a = b =
// 1 with pitch 1 gives t = 1, u = 0 and radius 1.0, while a = b = -1 gives -1.0.
double curvature_radius(float a, float b, double pitch) {
    // Opposite or zero heights put the three points on a straight line, and the division below
    // would be by zero.
    if (a + b == 0.0f) return CURVATURE_PLANE;
    const double p = pitch;
    const double t = (2.0 * p * p + static_cast<double>(a) * a + static_cast<double>(b) * b) * 0.5 /
                     (static_cast<double>(a) + b);
    const double u = (2.0 * a * t - static_cast<double>(a) * a - p * p) * 0.5 / p;
    const double r = std::trunc(std::sqrt(t * t + u * u) * 10.0 + 0.5) * 0.1;
    return t < 0.0 ? -r : r;
}

// Finds the centre where the perpendicular bisectors of p1-p2 and p2-p3 meet, and returns its
// distance to p3. For (0,0,0), (1,0,0) and (1,1,0) s is -0.5, the centre (0.5, 0.5, 0) and the
// radius about 0.707.
double circle_radius_3pt(const float p1[3], const float p2[3], const double p3[3]) {
    double m12[3], m23[3], a[3], b[3];
    for (int k = 0; k < 3; ++k) {
        m12[k] = (static_cast<double>(p1[k]) + p2[k]) / 2.0;
        m23[k] = (static_cast<double>(p2[k]) + p3[k]) / 2.0;
        a[k] = static_cast<double>(p2[k]) - p1[k];
        b[k] = p3[k] - p2[k];
    }
    const auto cross = [](const double u[3], const double v[3], double out[3]) {
        out[0] = u[1] * v[2] - u[2] * v[1];
        out[1] = u[2] * v[0] - u[0] * v[2];
        out[2] = u[0] * v[1] - u[1] * v[0];
    };
    double n[3], d1[3], d2[3];
    cross(a, b, n);
    // Crossing a chord with the plane normal n gives a direction in the plane at right angles to
    // that chord.
    cross(a, n, d1);
    cross(b, n, d2);
    // m12 + t d1 = m23 + s d2 in the first coordinate pair that is not degenerate.
    for (int k = 0; k < 3; ++k) {
        const int x = k, y = (k + 1) % 3;
        const double det = -d1[x] * d2[y] + d2[x] * d1[y];
        // The pairs xy, yz and zx are tried in turn, since a plane standing upright on one of them
        // gives no solution there. Points in a line make n zero and fail in all three.
        if (std::fabs(det) <= 0.001) continue;
        const double rx = m23[x] - m12[x], ry = m23[y] - m12[y];
        const double s = (d1[x] * ry - d1[y] * rx) / det;
        double r2 = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double d = m23[c] + s * d2[c] - p3[c];
            r2 += d * d;
        }
        return std::sqrt(r2);
    }
    return RADIUS_COLLINEAR;
}

void measure_surface_point(platform::WindowId window, int tool, int set_sound) {
    if (height_grid.state == MODEL_STATE_NONE || batch_mode) return;
    int i = -1, j = 0;
    pick_model_point(window, &i, &j);
    // A pick that finds nothing returns i = -1. It clears the searched line, and for the stop
    // tools it also ends the watch.
    if (i < 0 || i >= height_grid.nx || j < 0 || j >= height_grid.ny) {
        measure_result.searched_line = SEARCHED_LINE_NONE;
        if (tool == MEASURE_TOOL_STOP_AT_HEIGHT || tool == MEASURE_TOOL_STOP_AT_CUT)
            clear_watched_cell();
        return;
    }
    if (height_grid.line_tags)
        measure_result.searched_line = height_grid.line_tags[j * height_grid.nx + i];
    // Sounds before the repeat test below, so it is heard even when the same point is picked
    // again.
    if (tool == MEASURE_TOOL_NC_SEARCH) sound("touch.wav");
    const StrokePoint p = stroke_point_at_node(i, j, grid_height(i, j));
    const StrokeList& s = stroke_list;
    if (s.count > 0 && s.count <= stroke_capacity()) {
        const StrokePoint& last = s.points[s.count - 1];
        // Picking the last stored point again ends here, before any radius, list entry or pane
        // changes. The exact comparison works because the same node and height give the same
        // coordinates.
        if (last.x == p.x && last.y == p.y && last.z == p.z) return;
    }
    if (set_sound) sound("workset.wav");
    if (tool == MEASURE_TOOL_DRAG) {
        measure_curvature(i, j);
        // The new point is the third one, so two stored points are needed. This must come before
        // record_measured_point, which raises the count and would shift both indices.
        if (s.count >= 2 && s.count <= stroke_capacity()) {
            const StrokePoint& a = s.points[s.count - 2];
            const StrokePoint& b = s.points[s.count - 1];
            const float first[3] = {a.x, a.y, a.z}, second[3] = {b.x, b.y, b.z};
            const double here[3] = {p.x, p.y, p.z};
            measure_result.radius_3pt = circle_radius_3pt(first, second, here);
        } else {
            measure_result.radius_3pt = 0.0;
        }
    }
    record_measured_point(tool, i, j, p);
    // Opens the canvas that the cross and the segments draw on; end_pane_drawing must follow on
    // the same window.
    begin_pane_drawing(window);
    call(measure_hooks.show_pick_panes);
    if (tool == MEASURE_TOOL_DRAG) call(measure_hooks.show_measure_panes);
    draw_red_cross(i, j);
    if (tool == MEASURE_TOOL_NC_SEARCH) measure_reference_difference(i, j);
    end_pane_drawing(window);
}
