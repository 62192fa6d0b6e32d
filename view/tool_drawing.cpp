// Tool projection, box, drawing and redraw. In the plan view the rings are drawn as circles
// around the projected tip, so the box there covers the widest ring and every projected
// mesh point (the meridians); elsewhere it is the bounding box of the projected points.
#include "view/tool_drawing.h"

#include <algorithm>
#include <cmath>

#include "definitions/machine_definition.h"
#include "view/drawing_resources.h"
#include "view/pane_dc.h"
#include "view/tool_mesh.h"
#include "view/tool_screen_box.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"
#include "workpiece/current_tool.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

using platform::Canvas;
using platform::PixelPoint;

// An exact compare with 0. draw_ring and tool_screen_bounds both ask here, so the circles drawn
// and the box that later erases them follow the same case.
bool plan_view() {
    return view_state.tilt_d == 0.0;
}

bool attachment_mounted() {
    return machine_definition.attachment_count > 0 &&
           current_tool.attachment.shape != ATTACHMENT_SHAPE_NONE;
}

// Ring k, point j lies at k * 36 + j, so ring 2, point 3 is entry 75. The index is not checked:
// the mesh must be allocated and the ring below TOOL_PROFILE_MAX.
PixelPoint mesh_point(int ring, int j) {
    const std::size_t at = static_cast<std::size_t>(ring * TOOL_RING_POINTS + j);
    return PixelPoint{tool_mesh.screen_x[at], tool_mesh.screen_y[at]};
}

void segment(Canvas& dc, PixelPoint a, PixelPoint b) {
    const PixelPoint pts[2] = {a, b};
    platform::canvas_polyline(dc, pts, 2);
}

// The pen of the meridians from ring k to ring k + 1.
const platform::Pen& meridian_pen(int k) {
    const ToolMesh& m = tool_mesh;
    const ToolShape& s = current_tool.shape;
    // The profile of a radius form tool begins with its flat top (k = 0) and, if the corner height
    // exceeds the radius, an upright wall (k = 1). This condition must match the points add_bottom
    // places in view/tool_mesh.cpp.
    if (s.type == TOOL_TYPE_RADIUS && (k == 0 || (k == 1 && s.corner_height > s.corner_radius)))
        return drawing_pens.tool_side;
    // The holder is tested before the shank, because its steps also satisfy the shank test. With
    // cutting_count 8, holder_start 11 and 15 points, steps 0 to 6 are cutting part, 7 to 9 shank
    // and 10 to 13 holder. Without a holder, holder_start equals count and no step gets this far.
    if (k >= m.holder_start - 1) return drawing_pens.arbor;
    if (k >= m.cutting_count - 1) return drawing_pens.tool_side;
    return drawing_pens.tool_top;
}

void draw_meridians(Canvas& dc) {
    const ToolMesh& m = tool_mesh;
    const platform::Pen* selected = nullptr;
    // On a vertical tool, step 0 runs from the axis to the inner edge of the tip flat; leaving it
    // out keeps the middle of the bottom open.
    const int first = current_tool.shape.type == TOOL_TYPE_VERTICAL ? 1 : 0;
    for (int k = first; k + 1 < m.count; ++k) {
        const platform::Pen& pen = meridian_pen(k);
        // Pens are compared by address, which works because meridian_pen returns references to the
        // shared drawing_pens; the pen is set only where the part changes.
        if (&pen != selected) platform::canvas_set_pen(dc, pen);
        selected = &pen;
        for (int j = 0; j < TOOL_RING_POINTS; ++j)
            segment(dc, mesh_point(k, j), mesh_point(k + 1, j));
    }
}

void draw_ring(Canvas& dc, int ring) {
    const ToolMesh& m = tool_mesh;
    // An index outside the profile draws nothing, so callers may pass a part's last index without
    // testing it.
    if (ring < 0 || ring >= m.count) return;
    if (plan_view()) {
        // Truncated like the reach in tool_screen_bounds, so the circle of the widest ring matches
        // the box: 5 mm at scale 3.5 gives 17 px in both. The sign is dropped because a profile
        // radius can be negative.
        const int radius = static_cast<int>(std::trunc(m.r[ring] * view_state.scale));
        platform::canvas_circle(dc, m.tip_x, m.tip_y, std::abs(radius));
        return;
    }
    PixelPoint pts[TOOL_RING_POINTS + 1];
    for (int j = 0; j < TOOL_RING_POINTS; ++j) pts[j] = mesh_point(ring, j);
    // The mesh holds 36 points without a repeated first one, so the outline needs a 37th point to
    // close.
    pts[TOOL_RING_POINTS] = pts[0];
    platform::canvas_polyline(dc, pts, TOOL_RING_POINTS + 1);
}

void draw_rings(Canvas& dc) {
    const ToolMesh& m = tool_mesh;
    // With the null brush the plan view circles are outlines only and the picture under the tool
    // stays visible.
    platform::canvas_set_brush(dc, platform::Brush{platform::BrushStyle::null, 0});
    platform::canvas_set_pen(dc, drawing_pens.tool_side);
    draw_ring(dc, m.cutting_count - 1);
    if (!current_tool.arbor.defined) return;
    platform::canvas_set_pen(dc, drawing_pens.arbor);
    // Starts at the tool's top point, one before the first holder point, so the joint also gets a
    // ring in the holder pen.
    for (int k = m.holder_start - 1; k < m.count; ++k) draw_ring(dc, k);
}

void draw_attachments(Canvas& dc) {
    const ToolMesh& m = tool_mesh;
    if (m.attachment_sections == 0) return;
    platform::canvas_set_pen(dc, drawing_pens.attachment);
    for (int i = 0; i < m.attachment_sections; ++i) {
        PixelPoint p[8];
        for (int c = 0; c < 8; ++c) p[c] = PixelPoint{m.attachment_x[i][c], m.attachment_y[i][c]};
        const PixelPoint bottom[5] = {p[0], p[1], p[2], p[3], p[0]};
        const PixelPoint top[5] = {p[4], p[5], p[6], p[7], p[4]};
        platform::canvas_polyline(dc, bottom, 5);
        // Corner c + 4 stands above corner c, the order in which project_tool_mesh stores them, so
        // these are the four upright edges.
        for (int c = 0; c < 4; ++c) segment(dc, p[c], p[c + 4]);
        platform::canvas_polyline(dc, top, 5);
    }
}

void widen(ToolScreenBox& b, int x, int y) {
    b.min_x = std::min(b.min_x, x);
    b.max_x = std::max(b.max_x, x);
    b.min_y = std::min(b.min_y, y);
    b.max_y = std::max(b.max_y, y);
}

// The tool box cut to the view, as a drawing rectangle (right and bottom exclusive); the
// bottom reaches two rows further for the pen's reach below the last point.
platform::PixelRect box_in_view(const ToolScreenBox& t) {
    // A box ending at x 120 and y 80 gives right 121 and bottom 83, so rows 81 and 82 are covered
    // too.
    const platform::PixelRect r{t.min_x, t.min_y, t.max_x + 1, t.max_y + 3};
    return platform::intersect_pixel_rects(r, view_bitmap.view_region);
}

}  // namespace

void project_tool_mesh(const double p[3]) {
    ToolMesh& m = tool_mesh;
    if (!m.allocated) return;
    const HeightGrid& g = height_grid;
    const double* off = machine_position.work_offset;
    // The tip in grid coordinates: a program x of 10 with work offset 100 and grid origin 80 gives
    // 30. Height has no grid origin to take off, only the tool's shift.
    const double tip[3] = {p[0] + off[0] - g.x0, p[1] + off[1] - g.y0,
                           p[2] + off[2] - current_tool.shift};
    for (int k = 0; k < m.count; ++k) {
        for (int j = 0; j < TOOL_RING_POINTS; ++j) {
            const std::size_t at = static_cast<std::size_t>(k * TOOL_RING_POINTS + j);
            // Mesh and heights are relative to the tip, so a move needs only a new projection, not
            // a new profile.
            project_to_screen(m.mesh_x[at] + tip[0], m.mesh_y[at] + tip[1], m.z[k] + tip[2],
                              &m.screen_x[at], &m.screen_y[at]);
        }
    }
    project_to_screen_int(tip[0], tip[1], tip[2], &m.tip_x, &m.tip_y);
    // Cleared before the early return, so a tool without an attachment does not keep the boxes of
    // the one before.
    m.attachment_sections = 0;
    if (!attachment_mounted() || m.count == 0) return;
    const Attachment& a = current_tool.attachment;
    // Attachments stack upward from the last profile point, the top of the holder if there is one.
    double z = tip[2] + m.z[m.count - 1];
    const int sections = std::clamp(a.count, 0, ATTACHMENT_MAX_SECTIONS);
    for (int i = 0; i < sections; ++i) {
        const double h = cutter_geometry.attachment_display_radius[i];
        const double xs[4] = {tip[0] - h, tip[0] + h, tip[0] + h, tip[0] - h};
        const double ys[4] = {tip[1] - h, tip[1] - h, tip[1] + h, tip[1] + h};
        for (int level = 0; level < 2; ++level) {
            for (int c = 0; c < 4; ++c)
                project_to_screen_int(xs[c], ys[c], z, &m.attachment_x[i][level * 4 + c],
                                      &m.attachment_y[i][level * 4 + c]);
            // Height rises only after the bottom corners, so a section's top is the next one's
            // bottom: from 100, lengths 40 and 30 give 100 to 140 and 140 to 170.
            if (level == 0) z += a.lengths[i];
        }
    }
    m.attachment_sections = sections;
}

void tool_screen_bounds() {
    const ToolMesh& m = tool_mesh;
    ToolScreenBox b{-9999, -9999, 9999, 9999};
    for (int k = 0; k < m.count; ++k)
        for (int j = 0; j < TOOL_RING_POINTS; ++j) {
            const PixelPoint p = mesh_point(k, j);
            widen(b, p.x, p.y);
        }
    for (int i = 0; i < m.attachment_sections; ++i)
        for (int c = 0; c < 8; ++c) widen(b, m.attachment_x[i][c], m.attachment_y[i][c]);
    if (plan_view()) {
        const double scale = view_state.scale;
        int reach = static_cast<int>(std::trunc(tool_profile_max_radius() * scale));
        if (m.attachment_sections > 0) {
            const int count = std::clamp(current_tool.attachment.count, 0, ATTACHMENT_MAX_SECTIONS);
            const double r = cutter_geometry.attachment_radius[count];
            // Adding 1 before truncating makes the reach cover a fraction of a pixel: 10.2 px
            // becomes 11.
            reach = std::max(reach, static_cast<int>(std::trunc(r * scale + 1.0)));
        }
        // Two opposite corners of the square around the tip are enough to take in the whole
        // circle.
        widen(b, m.tip_x - reach, m.tip_y - reach);
        widen(b, m.tip_x + reach, m.tip_y + reach);
    }
    tool_screen_box = b;
}

void draw_tool(Canvas& dc) {
    if (!current_tool.shape.defined || !tool_mesh.allocated || tool_mesh.count == 0) return;
    platform::canvas_set_clip(dc, view_bitmap.view_region);
    draw_meridians(dc);
    draw_rings(dc);
    draw_attachments(dc);
    platform::canvas_clear_clip(dc);
    platform::canvas_set_pen(dc, drawing_pens.null_pen);
    // Measured from the same screen points that were just drawn; the box must hold until
    // redraw_tool erases this picture.
    tool_screen_bounds();
    if (&dc == &pane_dc.canvas) pane_dc_mark(box_in_view(tool_screen_box));
}

void redraw_tool(Canvas& window_dc, const platform::Surface& memory, const double position[3]) {
    // Read before the reset below, as it is the only record of where the old tool stands. An old
    // box wholly outside the view has nothing to restore.
    const platform::PixelRect old = box_in_view(tool_screen_box);
    if (!platform::pixel_rect_empty(old)) {
        // Source and target use the same coordinates, so the memory picture must be laid out like
        // the window.
        platform::canvas_copy(window_dc, old.left, old.top, old.right - old.left,
                              old.bottom - old.top, memory, old.left, old.top);
        if (&window_dc == &pane_dc.canvas) pane_dc_mark(old);
    }
    reset_tool_screen_box();
    if (!current_tool.shape.defined) return;
    project_tool_mesh(position);
    draw_tool(window_dc);
}
