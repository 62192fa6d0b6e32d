// NURBS path drawing. Points are evaluated in program coordinates and taken to the
// grid's frame (point + work offset - grid origin) before they are projected; consecutive
// points of a span are joined by two-point polylines.
#include "nc/nurbs_drawing.h"

#include <algorithm>

#include "definitions/define_settings.h"
#include "nc/coordinate_transform.h"
#include "nc/modal_state.h"
#include "nc/nc_display_hooks.h"
#include "nc/nurbs_curve.h"
#include "nc/run_state.h"
#include "workpiece/current_tool.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

// Draws the current NURBS curve as short screen lines. draw_nurbs_curve walks the spans, gets a
// chord count from span_points and passes its curve points through project_curve_point, which
// evaluates, transforms and projects them. Output goes through the global hooks, so these must be
// filled before drawing; the curve is only read.
NcDisplayHooks nc_display_hooks;

namespace {

struct PixelPoint {
    int x = 0, y = 0;
};

// The length offset and tool shift are added after transform_point, so they act along axis w and
// are not transformed themselves.
PixelPoint project_curve_point(int span, double u) {
    double p[3];
    nurbs_point(span, u, p);
    transform_point(p);
    int w = std::clamp(grid_axis_map.axis[2], 0, 2);
    if (nc_modal_state.length_comp != 0) p[w] += nc_modal_state.length_offset;
    if (run_state.run_mode != RUN_MODE_COMMAND_PATH) p[w] -= current_tool.shift;
    const double* offset = machine_position.work_offset;
    double origin[3] = {height_grid.x0, height_grid.y0, 0.0};
    PixelPoint s;
    nc_display_hooks.project_to_screen(p[0] + offset[0] - origin[0], p[1] + offset[1] - origin[1],
                                       p[2] + offset[2] - origin[2], &s.x, &s.y);
    return s;
}

// The construction mark: three rows of the 3 x 3 square, from the upper left to the
// lower right pixel.
void draw_construction_mark(PixelPoint s, int pen) {
    // Leaving before a pen is selected keeps the caller's pen in force.
    if (!nc_display_hooks.select_construction_pen) return;
    nc_display_hooks.select_construction_pen();
    const int mark[12] = {s.x - 1, s.y - 1, s.x + 1, s.y - 1, s.x + 1, s.y,
                          s.x - 1, s.y,     s.x - 1, s.y + 1, s.x + 1, s.y + 1};
    nc_display_hooks.polyline(mark, 6);
    nc_display_hooks.select_pen(pen);
}

// At least 1, so the caller can divide by it: length 2.5 at pitch 1 gives 3 chords. The cap keeps
// the cast within int.
int span_points(int span) {
    double pitch = grid_config.move_pitch > 0.0 ? grid_config.move_pitch : 1.0;
    double n = nurbs_span_length(span) / pitch;
    return n < 1.0e6 ? static_cast<int>(n) + 1 : 1000001;
}

}  // namespace

void reset_nc_display_hooks() {
    nc_display_hooks = NcDisplayHooks{};
}

void draw_nurbs_curve(int pen) {
    const NcDisplayHooks& h = nc_display_hooks;
    const NurbsCurve& c = nurbs_curve;
    if (!h.select_pen || !h.project_to_screen || !h.polyline || c.knot_count == 0) return;
    h.select_pen(pen);
    bool first_point = true;
    // Order 4 with 10 knots visits spans 3, 4 and 5.
    for (int i = c.order - 1; i < c.knot_count - c.order; ++i) {
        double t0 = c.knots[static_cast<std::size_t>(i)];
        double t1 = c.knots[static_cast<std::size_t>(i) + 1];
        // A repeated knot is skipped before first_point is cleared, so the mark waits for the
        // first span drawn.
        if (!(t0 < t1)) continue;
        int n = span_points(i);
        PixelPoint previous = project_curve_point(i, t0);
        if (first_point && define_settings.construction_point &&
            t0 == c.knots[static_cast<std::size_t>(c.order - 1)]) {
            draw_construction_mark(previous, pen);
        }
        first_point = false;
        for (int j = 1; j <= n; ++j) {
            // The last chord ends at t1 itself, so rounding cannot leave a gap before the next
            // span.
            double u = j == n ? t1 : t0 + j * (t1 - t0) / n;
            PixelPoint s = project_curve_point(i, u);
            const int line[4] = {previous.x, previous.y, s.x, s.y};
            h.polyline(line, 2);
            previous = s;
        }
    }
}
