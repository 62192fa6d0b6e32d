// The sweep's entry: it maps the move onto the grid, decides which variant takes it (or
// refuses it before anything is touched), sets up the frame the variants share and
// merges what they found into the stamp's result records.
#include "workpiece/move_sweep.h"

#include <algorithm>
#include <cmath>

#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/display_hooks.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/geometry.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_result.h"
#include "workpiece/sweep_arc.h"
#include "workpiece/sweep_line.h"
#include "workpiece/tool_stamp.h"

SweepMove sweep_move;

namespace {

// An upright arc's extent counts as spanned by its end points when it passes them by no
// more than this: an end that lies on the arc's extreme (a half circle from -r to +r)
// must not be refused for the last bit of its rounded radius.
constexpr double SPAN_TOLERANCE = 1.0e-6;  // mm

// How a move is swept.
enum class SweepKind { refused, level_line, ball_line, level_arc, upright_arc };

int machine_axis(int k) {
    return std::clamp(grid_axis_map.axis[k], 0, 2);
}

// The grid axis that serves machine axis m.
int grid_axis_of(int m) {
    for (int k = 0; k < 3; ++k) {
        if (machine_axis(k) == m) return k;
    }
    return m;
}

// A machine point of the move in grid coordinates (u, v and the tip height w).
void to_grid(const double point[3], double out[3]) {
    const double* offset = machine_position.work_offset;
    const double origin[3] = {height_grid.x0, height_grid.y0, current_tool.shift};
    for (int k = 0; k < 3; ++k) {
        const int m = machine_axis(k);
        out[k] = point[m] + offset[m] - origin[k];
    }
}

bool is_arc(int type) {
    return type == STAMP_MOVE_CW_ARC || type == STAMP_MOVE_CCW_ARC;
}

SweepKind choose_kind(const SweepMove& m, const double s[3], const double e[3]) {
    const int tool = current_tool.shape.type;
    if (tool == TOOL_TYPE_RADIUS || tool == TOOL_TYPE_SCRIBER) return SweepKind::refused;
    const bool ball = tool == TOOL_TYPE_BALL;
    if (m.type == STAMP_MOVE_RAPID || m.type == STAMP_MOVE_LINEAR) {
        if (s[2] == e[2]) return SweepKind::level_line;
        return ball ? SweepKind::ball_line : SweepKind::refused;
    }
    if (!is_arc(m.type)) return SweepKind::refused;
    const int normal = grid_axis_of(std::clamp(m.plane_axes[2], 0, 2));
    if (normal == 2) return s[2] == e[2] ? SweepKind::level_arc : SweepKind::refused;
    if (!ball || s[normal] != e[normal]) return SweepKind::refused;
    return SweepKind::upright_arc;
}

// A negative start radius: the radius vectors point away from the start; turn them round.
void normalise_arc(SweepMove& m) {
    if (!(m.start_radius < 0.0)) return;
    m.start_radius = -m.start_radius;
    m.end_radius = -m.end_radius;
    for (int k = 0; k < 3; ++k) {
        m.start_unit[k] = -m.start_unit[k];
        m.end_unit[k] = -m.end_unit[k];
    }
}

// Swept radius of a level move: the lowest holder section reaching below the top when
// the holder is cut with its shape, else the shank with the holder checks on, else R.
double level_sweep_radius(double w) {
    const CutterGeometry& g = cutter_geometry;
    const ArborProfile& arbor = current_tool.arbor;
    const int arbor_check = check_modes.arbor_check;
    const int count = std::clamp(arbor.count, 0, ARBOR_MAX_SECTIONS);
    if (arbor.defined && arbor_check >= 2) {
        for (int i = count; i >= 1; --i) {
            if (!(w + g.holder_section_height[i - 1] < height_grid.top_z)) continue;
            const bool second = arbor.kind == ARBOR_KIND_ARBOR3 && arbor.flags[i - 1] != 0;
            return second ? g.holder_section_radius[i + 1] : g.holder_section_radius[i];
        }
    }
    return arbor_check >= 2 ? g.shank_radius : g.cutting_radius;
}

void fill_frame(SweepFrame& f, const SweepMove& m, SweepKind kind) {
    const CutterGeometry& g = cutter_geometry;
    const StampContext& c = stamp_context;
    f.corner_height = g.corner_centre_height;
    f.corner_radius = g.corner_radius;
    f.r_cut = g.cutting_radius;
    f.r_cut_sq = g.cutting_radius_sq;
    f.r_sweep = f.r_cut;
    if (kind == SweepKind::level_line || kind == SweepKind::level_arc)
        f.r_sweep = std::max(level_sweep_radius(f.s[2]), f.r_cut);
    f.r_sweep_sq = f.r_sweep * f.r_sweep;
    f.shank_sq = g.shank_radius_sq;
    f.holder_sq = g.holder_radius_sq;
    f.top_z = height_grid.top_z;
    f.ball_form = cutting_part_is_ball(g) ? 1 : 0;
    const bool line = kind == SweepKind::level_line || kind == SweepKind::ball_line;
    f.rapid_marks = (line && check_modes.rapid_check > 0 &&
                     (m.type == STAMP_MOVE_RAPID || m.feed >= c.rapid_feedrate))
                        ? 1
                        : 0;
    f.outer_checks = (kind == SweepKind::level_line || kind == SweepKind::level_arc) ? 1 : 0;
    f.paint_alarm = (c.paint_compensation_alarm && c.compensation_alarm) ? 1 : 0;
    f.project = f.run_mode == 2 ? 1 : 0;
    f.batch = batch_mode;
    f.arbor_check = check_modes.arbor_check;
    f.watched_index = watched_cell.index;
    f.watched_exact = watched_cell.exact_height;
    f.watched_height = watched_cell.height;
    f.pen_byte = current_tool.pen_colour;
    f.line_tag = stamp_line_tag(c);
}

// The arc in the grid's terms. A plan arc whose in-plane axes the grid map exchanges
// turns the other way on the grid.
SweepArc grid_arc(const SweepMove& m) {
    SweepArc a;
    a.clockwise = m.type == STAMP_MOVE_CW_ARC ? 1 : 0;
    a.radius = m.start_radius;
    a.angle = m.arc_angle;
    const int first = grid_axis_of(std::clamp(m.plane_axes[0], 0, 2));
    if (grid_axis_of(std::clamp(m.plane_axes[2], 0, 2)) == 2 && first == 1) a.clockwise ^= 1;
    a.start_unit[0] = m.start_unit[machine_axis(0)];
    a.start_unit[1] = m.start_unit[machine_axis(1)];
    return a;
}

bool same_extent(double a, double b) {
    return std::fabs(a - b) <= SPAN_TOLERANCE;
}

// 1 when an upright arc runs over its centre, -1 under it, 0 when its extent along the
// horizontal axis h (a machine axis) is not spanned by its end points.
int upright_orientation(const SweepMove& m, const Vec3& low, const Vec3& high, int h) {
    const double lo = vec3_component(low, h), hi = vec3_component(high, h);
    const double sh = m.start[h], eh = m.end[h];
    if (!((same_extent(lo, sh) && same_extent(hi, eh)) ||
          (same_extent(lo, eh) && same_extent(hi, sh)))) {
        return 0;
    }
    // A spanned arc lies on one side of its centre along the tool axis: the side of its
    // middle point. Counter-clockwise turns from the plane's first axis to its second.
    const int p0 = std::clamp(m.plane_axes[0], 0, 2), p1 = std::clamp(m.plane_axes[1], 0, 2);
    const double a0 = m.start[p0] - m.centre[p0], a1 = m.start[p1] - m.centre[p1];
    const double turn = m.type == STAMP_MOVE_CCW_ARC ? 0.5 * m.arc_angle : -0.5 * m.arc_angle;
    const double mid = std::atan2(a1, a0) + turn;
    const int w_axis = machine_axis(2);
    const double up = w_axis == p0 ? std::cos(mid) : (w_axis == p1 ? std::sin(mid) : 0.0);
    return up < 0.0 ? -1 : 1;
}

int sweep_upright(SweepFrame& f, const SweepMove& m) {
    const int p[3] = {std::clamp(m.plane_axes[0], 0, 2), std::clamp(m.plane_axes[1], 0, 2),
                      std::clamp(m.plane_axes[2], 0, 2)};
    const Vec3 s{m.start[0], m.start[1], m.start[2]};
    const Vec3 e{m.end[0], m.end[1], m.end[2]};
    const Vec3 c{m.centre[0], m.centre[1], m.centre[2]};
    Vec3 low, high;
    arc_extent_in_plane(p[0], p[1], p[2], m.type, s, e, c, m.start_radius, m.arc_angle, low, high);
    const int normal_axis = grid_axis_of(p[2]);
    const int h_axis = 1 - normal_axis;
    const int h = machine_axis(h_axis);
    const int w = machine_axis(2);
    const double* offset = machine_position.work_offset;
    const double origin_h = h_axis == 0 ? height_grid.x0 : height_grid.y0;
    const double low_h = vec3_component(low, h) + offset[h] - origin_h;
    const double high_h = vec3_component(high, h) + offset[h] - origin_h;
    const double low_w = vec3_component(low, w) + offset[w] - current_tool.shift;
    return sweep_upright_arc(f, grid_arc(m), normal_axis, low_h, high_h, low_w,
                             upright_orientation(m, low, high, h));
}

void begin_results(int run_mode) {
    reset_stamp_result();
    engagement_stats.min_distance = 100000.0;
    engagement_stats.max_distance = 0.0;
    if (run_mode == 2) reset_dirty_rect(dirty_rect);
}

void finish_results(const SweepFrame& f) {
    StampResult& r = stamp_result;
    r.material_removed = f.material_removed;
    r.shank_contact = f.shank_contact;
    r.holder_contact = f.holder_contact;
    r.measured_point_cut = f.measured_point_cut;
    if (f.colouring_some) height_grid.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    for (const std::int32_t k : f.marks) mark_cell_changed(k, k % f.nx, k / f.nx);
    if (f.material_removed) height_grid.state = MODEL_STATE_CUT;
}

}  // namespace

void reset_move_sweep() {
    sweep_move = SweepMove{};
}

int sweep_move_fast(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                    int ny, int nx_1, int ny_1, double pitch, int run_mode) {
    (void)line_tags;  // tags go to the grid's own line layer
    SweepMove& m = sweep_move;
    if (is_arc(m.type)) normalise_arc(m);
    SweepFrame f;
    to_grid(m.start, f.s);
    to_grid(m.end, f.e);
    to_grid(m.centre, f.c);
    const SweepKind kind = choose_kind(m, f.s, f.e);
    if (kind == SweepKind::refused) return SWEEP_REFUSED;
    begin_results(run_mode);
    if (heights == nullptr || attributes == nullptr || nx < 1 || ny < 1 || !(pitch > 0.0))
        return SWEEP_DONE;
    // The kernel's grid view keeps the line layer, so the stamps that follow the sweep in
    // the same run still tag the nodes they cut.
    std::int32_t* tags = grid_config.line_layer_enabled ? height_grid.line_tags : nullptr;
    set_cut_grid(heights, attributes, tags, nx, ny, nx_1, ny_1, pitch * pitch);
    cut_grid.pitch = pitch;
    f.heights = heights;
    f.attributes = attributes;
    f.line_tags = tags;
    f.nx = nx;
    f.ny = ny;
    f.pitch = pitch;
    f.run_mode = run_mode;
    fill_frame(f, m, kind);
    int result = SWEEP_DONE;
    switch (kind) {
        case SweepKind::level_line:
            sweep_level_line(f);
            break;
        case SweepKind::ball_line:
            sweep_ball_line(f);
            break;
        case SweepKind::level_arc:
            sweep_level_arc(f, grid_arc(m));
            break;
        case SweepKind::upright_arc:
            result = sweep_upright(f, m);
            break;
        case SweepKind::refused:
            break;
    }
    finish_results(f);
    return result;
}

void update_node_projection(int column, int row, int index, float height) {
    if (batch_mode || display_hooks.update_node_projection == nullptr) return;
    display_hooks.update_node_projection(column, row, index, height, &dirty_rect);
}
