// RADIUS tool and scriber stamps. The RADIUS profile is lowest on its ring (rho = corner
// centre radius) and rises on both sides. Inside the ring it falls outward, so a later
// stamp can cut nodes behind the previous one: every RADIUS stamp scans its whole
// footprint with true distances, never only the strip a straight move newly swept. A
// half row skips nodes by the running surface only beyond the ring, and that running
// surface starts at the ring bottom (the tip), never at a surface from inside the ring.
#include "workpiece/radius_stamp.h"

#include <algorithm>
#include <cmath>

#include "platform/switches.h"
#include "workpiece/cell_range.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/display_hooks.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/stamp_checks.h"
#include "workpiece/stamp_context.h"
#include "workpiece/tool_stamp.h"

namespace {

// Height of the tool surface at squared distance rho_sq from the axis: the recessed flat inside,
// beyond it an arc around the corner centre. With centre radius 8, corner radius 2 and corner_z 2,
// rho = 8 gives 0 and rho = 9 gives 2 - sqrt(3) = 0.27.
float radius_profile(const StampParams& p, double rho_sq) {
    const CutterGeometry& g = cutter_geometry;
    const double t = p.tool_point[2];
    if (rho_sq <= g.radius_flat_sq) return static_cast<float>(t + current_tool.shape.corner_height);
    const double d = g.corner_centre_radius - std::sqrt(rho_sq);
    // Rounding can bring d slightly past the corner radius at the rim; the max keeps the root from
    // turning into NaN.
    return static_cast<float>(p.corner_z - std::sqrt(std::max(0.0, g.corner_radius_sq - d * d)));
}

// Tests node height h against the lowest surface found within the clearance distance of the node,
// as if the ring were widened by cl to both sides. Must get the height from before the cut.
void radius_clearance_test(BandResult& band, const StampParams& p, double rho_sq, float h) {
    const CutterGeometry& g = cutter_geometry;
    if (rho_sq > p.clearance_reach_sq) return;
    const double rho = std::sqrt(rho_sq);
    const double cl = p.tool_clearance;
    const double rc = g.corner_centre_radius;
    const double e = std::sqrt(g.radius_flat_sq);
    float sc;
    // Still on the flat even when moved outward by the clearance, so the flat's height applies.
    if (rho < rc && rho + cl <= e) {
        sc = static_cast<float>(p.tool_point[2] + current_tool.shape.corner_height);
    } else {
        // Distance to the widened ring, 0 within cl of it, which gives the ring bottom. With rc =
        // 8, cl = 0.5 and rho = 9.5, d is 1.0 instead of 1.5, so the surface compared is lower
        // than the real one there.
        const double d = rho < rc ? std::max(0.0, (rc - cl) - rho) : std::max(0.0, rho - (rc + cl));
        sc = static_cast<float>(p.corner_z - std::sqrt(std::max(0.0, g.corner_radius_sq - d * d)));
    }
    note_clearance(band, p, rho_sq, h, sc);
}

// Walks one row from the centre column outward in one direction and adds what it cuts to the
// caller's volume and moment, so both halves of a row share one pair of sums. The outward order is
// what makes the running surface a valid bound for the nodes still to come.
void scan_radius_half_row(BandResult& band, const StampParams& p, const CutGrid& g, int row,
                          double dv, double row_weight, int direction, double& volume,
                          double& moment) {
    const double c_sq = cutter_geometry.cutting_radius_sq;
    const double lower_sq = cutter_geometry.lower_tangent_radius_sq;
    // A footprint clipped by the grid edge may not hold the centre column; the walk then starts at
    // the nearest column in range.
    const int start = direction < 0 ? std::min(p.centre_column_left, p.last_column)
                                    : std::max(p.centre_column_right, p.first_column);
    const int end = direction < 0 ? p.first_column : p.last_column;
    bool pretest = false;
    double running = p.tool_point[2];
    RowTally tally = start_tally(band);
    for (int i = start; direction < 0 ? i >= end : i <= end; i += direction) {
        const double du = p.tool_point[0] - i * g.pitch;
        const double rho_sq = du * du + dv * dv;
        // Happens once per half row. Until here running was overwritten with heights from inside
        // the ring, which can lie above the surface further out; kept, they would skip nodes the
        // ring still has to cut.
        if (!pretest && rho_sq >= lower_sq) {
            pretest = true;
            running = p.tool_point[2];
        }
        const int index = row * g.nx + i;
        const float h = g.heights[index];
        // From here the surface does not fall again, so a node no higher than the surface already
        // reached cannot be cut: with running at 0.27 a node at 0.20 is passed over. Nodes the
        // shank checks ask for are evaluated regardless.
        if (pretest && !(h > running) && !shank_needs_evaluation(p, rho_sq)) continue;
        float s;
        if (rho_sq <= c_sq) {
            if (p.clearance_flag) radius_clearance_test(band, p, rho_sq, h);
            s = radius_profile(p, rho_sq);
        } else {
            // Beyond the cutting radius the zone decides: OUTER_END ends the half row before any
            // clearance test, OUTER_SKIP leaves running as it was, and OUTER_KEEP takes s as the
            // new running surface but cuts nothing.
            const int zone = outer_zone_surface(band, p, du, dv, rho_sq, h, s);
            if (zone == OUTER_END) break;
            if (p.clearance_flag) radius_clearance_test(band, p, rho_sq, h);
            if (zone == OUTER_SKIP) continue;
            running = s;
            if (zone == OUTER_KEEP) continue;
        }
        running = s;
        // A node exactly at the surface height is not cut again.
        if (s < h) {
            cut_node(band, tally, p, g, index, i, row, du, dv, rho_sq, h, s, row_weight, volume,
                     moment);
        }
    }
    // A break out of the loop also arrives here, so what was tallied up to then is not lost.
    write_back_tally(band, tally);
}

// Heights the scriber measures its depth from: the backup pair when it holds this grid.
const float* scriber_reference(const float* heights) {
    const HeightGrid& g = height_grid;
    // Node indices are shared between the arrays, so a backup of another grid size cannot be used.
    if (!grid_config.backup_enabled || model_backup.nx != g.nx || model_backup.ny != g.ny)
        return heights;
    // The array of the pair that is not being cut keeps its height during the scribing, so
    // overlapping stamps do not add up: from 10.0 at depth 0.1 each stamp gives 9.9. Measured from
    // the current heights, a second stamp would reach 9.8.
    const float* other = heights == g.heights_a ? g.heights_b : g.heights_a;
    return other != nullptr ? other : heights;
}

// What every scribed node of one stamp shares.
struct Scribe {
    const float* reference = nullptr;  // heights the depth is measured from
    float depth = 0.0f;                // mm
    double point[3] = {0.0, 0.0, 0.0};  // mm, the scriber's tip, grid relative
    double reach_sq = 0.0;             // mm², holder radius squared
    int run_mode = 0;
    int project = 0;                   // re-project through the display hooks
    std::int32_t line_tag = 0;
};

// Marks and lowers one node. The caller must pass a target not above the node's height, otherwise
// the volume added would be negative.
void scribe_node(const Scribe& sc, int index, int column, double row_weight, float target,
                 double& volume) {
    const CutGrid& g = cut_grid;
    const CurrentTool& tool = current_tool;
    CellAttribute& a = g.attributes[index];
    // Without a pen and without depth the node gets just the paint mark and its other attribute
    // bits stay.
    if (tool.pen == 0 && tool.shape.length == 0.0f) {
        a |= CELL_PAINT_MARK;
    } else if (check_modes.fast_run) {
        a = tool.pen_colour;
    } else {
        // Bits 4, 5 and 7 survive; bit 6 and the low four bits make room for the pen colour. A
        // fast run overwrites the whole byte instead.
        a = static_cast<CellAttribute>((a & 0xB0) | tool.pen_colour);
    }
    if (g.line_tags != nullptr) g.line_tags[index] = sc.line_tag;
    height_grid.state = MODEL_STATE_CUT;
    const float h = g.heights[index];
    // Border nodes stand for half a cell and corner nodes for a quarter: at a cell area of 0.01 a
    // corner weighs 0.0025, because the row weight arrives already halved.
    const double weight = (column == 0 || column == g.nx_1) ? 0.5 * row_weight : row_weight;
    volume += (static_cast<double>(h) - target) * weight;
    // Batch mode leaves before the watched cell and the picture are looked at.
    if (batch_mode) {
        g.heights[index] = target;
        return;
    }
    // With exact_height set, the watched cell counts as cut only if its height before this stamp
    // matches the remembered one.
    if (index == watched_cell.index && (!watched_cell.exact_height || h == watched_cell.height))
        stamp_result.measured_point_cut = 1;
    g.heights[index] = target;
    if (sc.project && sc.run_mode != STAMP_RUN_MODE_NO_DRAWING)
        display_hooks.update_node_projection(column, index / g.nx, index, target, &dirty_rect);
}

// Scribes row j from first to last column; returns the row's removed volume (mm³).
double scribe_row(const Scribe& sc, int j, int first_column, int last_column) {
    const CutGrid& g = cut_grid;
    const double row_weight = (j == 0 || j == g.ny_1) ? 0.5 * g.cell_area : g.cell_area;
    const double dv = sc.point[1] - j * g.pitch;
    double volume = 0.0;
    bool inside = false;
    for (int i = first_column; i <= last_column; ++i) {
        const double du = sc.point[0] - i * g.pitch;
        if (!(du * du + dv * dv <= sc.reach_sq)) {
            // A circle crosses a row in one unbroken stretch, so the first node outside after one
            // inside ends the row.
            if (inside) break;
            continue;
        }
        inside = true;
        const int index = j * g.nx + i;
        const float target = sc.reference[index] - sc.depth;
        // A node already deeper than the target is left alone, attributes included. At equal
        // height it is scribed again: no volume is added, but the pen colour and line tag are
        // renewed.
        if (!(target > g.heights[index])) scribe_node(sc, index, i, row_weight, target, volume);
    }
    return volume;
}

}  // namespace

void cut_at_position_radius_tool(float* heights, CellAttribute* attributes, std::int32_t* line_tags,
                                 int nx, int ny, int nx_1, int ny_1, double pitch, double cell_area,
                                 int run_mode, int stamp_index, double du, double dv) {
    if (!begin_stamp(heights, attributes, line_tags, nx, ny, nx_1, ny_1, pitch, cell_area, run_mode,
                     stamp_index, du, dv, STEP_CASE_NONE)) {
        return;
    }
    // Copied after begin_stamp, which prepares both for this stamp.
    const StampParams p = stamp_params;
    const CutGrid g = cut_grid;
    BandResult& band = cut_worker_pool.single_strip.result;
    begin_band_result(band, p.required);
    for (int j = p.first_row; j <= p.last_row; ++j) {
        const double row_weight = (j == 0 || j == ny_1) ? 0.5 * cell_area : cell_area;
        const double row_dv = p.tool_point[1] - j * pitch;
        double volume = 0.0;
        double moment = 0.0;
        if (p.left_flag)
            scan_radius_half_row(band, p, g, j, row_dv, row_weight, -1, volume, moment);
        if (p.right_flag)
            scan_radius_half_row(band, p, g, j, row_dv, row_weight, +1, volume, moment);
        // Stored by offset from first_row, also when nothing was cut, so a zero replaces whatever
        // an earlier stamp left in the slot.
        stamp_row_volumes[static_cast<std::size_t>(j - p.first_row)] = volume;
        stamp_row_moments[static_cast<std::size_t>(j - p.first_row)] = moment;
    }
    const BandResult* bands[1] = {&band};
    finish_stamp(bands, 1);
}

// Does not go through begin_stamp: it sets the layer pointers in cut_grid itself, while the node
// counts, pitch and cell area there must already be valid.
void mark_with_scriber(float* heights, CellAttribute* attributes, std::int32_t* line_tags,
                       int run_mode, int stamp_index) {
    const StampContext& c = stamp_context;
    if (c.move_type == STAMP_MOVE_RAPID || c.move_feed >= c.rapid_feedrate) return;
    CutGrid& g = cut_grid;
    g.heights = heights;
    g.attributes = attributes;
    g.line_tags = grid_config.line_layer_enabled ? line_tags : nullptr;
    stamp_result.removed_volume = 0.0;
    stamp_result.removed_moment = 0.0;
    // Run mode 1 starts a new dirty rectangle for each stamp, run mode 2 only at stamp index 1, so
    // that there it grows over the following stamps.
    if (run_mode == 1 || (run_mode == 2 && stamp_index == 1)) reset_dirty_rect(dirty_rect);
    if (heights == nullptr || attributes == nullptr || g.nx < 1 || g.ny < 1) return;
    Scribe sc;
    stamp_tool_point(sc.point);
    const double r = cutter_geometry.cutting_radius;
    int first_column = first_index(sc.point[0] - r, g.pitch);
    int last_column = last_index(sc.point[0] + r, g.pitch);
    int first_row = first_index(sc.point[1] - r, g.pitch);
    int last_row = last_index(sc.point[1] + r, g.pitch);
    // A box wholly off the grid has to be dropped before clamping, which is meant for boxes that
    // overlap the grid.
    if (first_column >= g.nx || last_column < 0 || first_row >= g.ny || last_row < 0) return;
    clamp_index_range(first_column, last_column, g.nx);
    clamp_index_range(first_row, last_row, g.ny);
    sc.reference = scriber_reference(heights);
    sc.depth = current_tool.shape.length;
    // The box above comes from the cutting radius, this circle from the holder radius; a node must
    // lie in both to be scribed.
    sc.reach_sq = cutter_geometry.holder_radius_sq;
    sc.run_mode = run_mode;
    sc.project = (!batch_mode && display_hooks.update_node_projection != nullptr) ? 1 : 0;
    sc.line_tag = stamp_line_tag(c);
    double total = 0.0;
    for (int j = first_row; j <= last_row; ++j) total += scribe_row(sc, j, first_column, last_column);
    stamp_result.removed_volume = total;
}
