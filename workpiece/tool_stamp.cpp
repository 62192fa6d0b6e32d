// The stamp: placing the tool, choosing its footprint, handing its rows to the row scan
// (stamp_row_scan.cpp) and merging the bands' results.
#include "workpiece/tool_stamp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/switches.h"
#include "workpiece/cell_range.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/display_hooks.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/radius_stamp.h"
#include "workpiece/stamp_checks.h"
#include "workpiece/stamp_context.h"

// Cuts the grid with the tool standing at one position. cut_at_position sends scriber and radius
// tools to their own routines; other tools go through begin_stamp, which works out the tool point,
// footprint and index ranges and fills cut_grid and stamp_params, then through the band scan, then
// through finish_stamp, which merges the bands' results. The order matters: the scan needs those
// shared values, and finish_stamp reads the row range and the row sums set up for it. When
// begin_stamp returns 0, neither the scan nor finish_stamp runs.
CutGrid cut_grid;
// Each thread owns a separate copy, so what begin_stamp writes here is not visible to another
// thread unless it is handed over.
thread_local constinit StampParams stamp_params;
thread_local constinit RowSumSlots stamp_row_volumes;
thread_local constinit RowSumSlots stamp_row_moments;

// Storage behind the calling thread's row slots; resizing may move it, so the slot pointers must
// be taken again afterwards.
std::vector<double> own_row_volumes;
std::vector<double> own_row_moments;

namespace {

// Clamped because the result is used as an index into the work offsets.
int axis_of(int k) { return std::clamp(grid_axis_map.axis[k], 0, 2); }

// Radius of the widest attachment section reaching below top_z, 0 when none does.
double attachment_footprint(double w, double lift, double top_z) {
    const CutterGeometry& g = cutter_geometry;
    const int count = std::clamp(current_tool.attachment.count, 0, ATTACHMENT_MAX_SECTIONS);
    // The search runs from the highest section down and stops at the first hit, so the result is
    // the widest only while radii do not shrink with rising index.
    for (int i = count - 1; i >= 0; --i) {
        if (w + g.attachment_height[i] + lift < top_z) return g.attachment_radius[i + 1];
    }
    return 0.0;
}

// Radius of the widest holder section reaching below top_z, 0 when none does.
double holder_footprint(double w, double lift, double top_z) {
    const CutterGeometry& g = cutter_geometry;
    const ArborProfile& arbor = current_tool.arbor;
    const int count = std::clamp(arbor.count, 0, ARBOR_MAX_SECTIONS);
    for (int i = count; i >= 1; --i) {
        if (w + g.holder_section_height[i - 1] + lift < top_z) {
            // A set flag on an ARBOR3 section takes the radius at index i + 1 instead of the one
            // at i.
            const bool widest = arbor.kind == ARBOR_KIND_ARBOR3 && arbor.flags[i - 1] != 0;
            return widest ? g.holder_section_radius[i + 1] : g.holder_section_radius[i];
        }
    }
    return 0.0;
}

// Radius (mm) that the stamp has to cover with the tip at w. Attachment and holder are tried
// first, and a part that stays at or above the block's top yields 0 and passes the choice on,
// ending at the shank or the cutting radius.
double footprint_radius(double w, int clearance_flag) {
    const CutterGeometry& g = cutter_geometry;
    const int arbor_check = check_modes.arbor_check;
    const double top_z = height_grid.top_z;
    // With arbor_check 1 the sections are tested as if the tool had the required projection:
    // required 60 mm and a first section at 50 mm raise them all by 10 mm.
    const double lift =
        arbor_check == 1 ? required_values.projection_length - g.holder_section_height[0] : 0.0;
    if (arbor_check >= 1 && current_tool.attachment_check) {
        const double r = attachment_footprint(w, lift, top_z);
        if (r > 0.0) return r;
    }
    if (arbor_check >= 1 && current_tool.arbor.defined) {
        const double r = holder_footprint(w, lift, top_z);
        if (r > 0.0) return r;
    }
    if (arbor_check == 0)
        return clearance_flag ? g.cutting_radius_with_clearance : g.cutting_radius;
    // The clearance widens the footprint here only when shank and cutter have exactly the same
    // radius; otherwise the shank radius stands.
    if (clearance_flag && g.shank_radius == g.cutting_radius) return g.cutting_radius_with_clearance;
    return g.shank_radius;
}

// The run's modes, the move and the settings as the bands read them.
void set_run_params(StampParams& p) {
    const StampContext& c = stamp_context;
    p.fast_run = check_modes.fast_run;
    p.optimise = check_modes.optimise;
    p.arbor_check = check_modes.arbor_check;
    p.length_check = check_modes.length_check;
    p.tip_check = check_modes.tip_check;
    p.move_du = c.program_position[0] - c.previous_point[0];
    p.move_dv = c.program_position[1] - c.previous_point[1];
    p.plunge = (c.program_position[0] == c.previous_point[0] &&
                c.program_position[1] == c.previous_point[1]) ? 1 : 0;
    p.line_tag = stamp_line_tag(c);
    p.sum_volume = (p.optimise || current_tool.limit.kind != LIMIT_KIND_NONE) ? 1 : 0;
    p.torque_volume = c.torque_volume;
    p.peak_filter_on = c.peak_filter_on;
    p.peak_filter_depth = c.peak_filter_depth;
    p.peak_filter_length = c.peak_filter_length;
    p.peak_filter_factor = c.peak_filter_factor;
    // A move counts as rapid here by its type or by its feed alone, so a linear move at or above
    // the rapid feedrate is included.
    p.rapid_cutting = (check_modes.rapid_check >= 1 &&
                       (c.move_type == STAMP_MOVE_RAPID || c.move_feed >= c.rapid_feedrate)) ? 1 : 0;
    p.paint_all_cuts = (c.paint_compensation_alarm && c.compensation_alarm) ? 1 : 0;
    p.batch = batch_mode;
    p.project = (!batch_mode && p.run_mode != STAMP_RUN_MODE_NO_DRAWING &&
                 display_hooks.update_node_projection != nullptr) ? 1 : 0;
    p.watched_index = watched_cell.index;
    p.watched_exact = watched_cell.exact_height;
    p.watched_height = watched_cell.height;
    // The bands start from this copy, and finish_stamp later passes the same values to each merge.
    p.required = required_values;
}

// The current tool's values as the bands read them.
void set_tool_params(StampParams& p) {
    const CutterGeometry& g = cutter_geometry;
    p.attachment_check = (current_tool.attachment_check && p.arbor_check >= 1) ? 1 : 0;
    p.radius_tool = current_tool.shape.type == TOOL_TYPE_RADIUS ? 1 : 0;
    p.pen_byte = current_tool.pen_colour;
    p.profile_form = PROFILE_FORM_GENERAL;
    // With no bottom slope and the lower tangent at or beyond the cutting radius, the whole
    // cutting part lies at tip height, so flat_surface alone describes it.
    if (g.bottom_slope == 0.0 && g.lower_tangent_radius_sq >= g.cutting_radius_sq) {
        p.profile_form = PROFILE_FORM_FLAT;
    } else if (g.bottom_slope == 0.0 && g.lower_tangent_radius_sq == 0.0 &&
               g.corner_centre_radius == 0.0 && g.upper_tangent_radius_sq >= g.cutting_radius_sq) {
        // Here the corner centre lies on the axis and the rounding spans from the axis to the
        // cutting radius, so one sphere describes the cutting part.
        p.profile_form = PROFILE_FORM_BALL;
    }
    p.flat_surface = static_cast<float>(p.tool_point[2]);
    p.corner_radius_sq = g.corner_radius_sq;
    p.tool_clearance = current_tool.tool_clearance;
    // Taking the larger radius keeps a negative clearance from shrinking the reach below the
    // cutter itself.
    const double reach = p.clearance_flag ? std::max(g.cutting_radius_with_clearance, g.cutting_radius)
                                          : g.cutting_radius;
    p.clearance_reach_sq = reach * reach;
    p.cutting_radius_sq = g.cutting_radius_sq;
    const bool tip_checked = p.tip_check > 0 && (p.radius_tool || g.vertical_limit_sq > 0.0);
    // Gathers the conditions for per-node work into one flag; a tip check counts only for a radius
    // tool or one with a positive vertical limit.
    p.node_checks = (p.paint_all_cuts || p.rapid_cutting || tip_checked || p.length_check > 0 ||
                     p.sum_volume) ? 1 : 0;
}

}  // namespace

void stamp_tool_point(double point[3]) {
    tool_point_at(stamp_context.program_position, point);
}

// The tool shift acts on the third coordinate only: height 5 with offset 2 and shift 1 gives a tip
// at 6.
void tool_point_at(const double p[3], double point[3]) {
    const double* offset = machine_position.work_offset;
    point[0] = p[0] + offset[axis_of(0)];
    point[1] = p[1] + offset[axis_of(1)];
    point[2] = p[2] + offset[axis_of(2)] - current_tool.shift;
}

void reset_tool_stamp() {
    cut_grid = CutGrid{};
    stamp_params = StampParams{};
    own_row_volumes.clear();
    own_row_moments.clear();
    // The slots pointed into the vectors just cleared, so they are nulled too. This affects the
    // calling thread's slots only.
    stamp_row_volumes.slots = nullptr;
    stamp_row_moments.slots = nullptr;
    stamp_row_scan = scan_stamp_rows;
}

void set_cut_grid(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                  int ny, int nx_1, int ny_1, double cell_area) {
    CutGrid& g = cut_grid;
    g.heights = heights;
    g.attributes = attributes;
    g.line_tags = line_tags;
    g.nx = nx;
    g.ny = ny;
    g.nx_1 = nx_1;
    g.ny_1 = ny_1;
    g.cell_area = cell_area;
    // Assumes square cells, so 0.25 mm² gives 0.5 mm. Callers in this file that know the pitch
    // overwrite this value afterwards, which avoids the rounding of the root.
    g.pitch = std::sqrt(cell_area);
}

// Fills only part of the parameters; begin_stamp adds the row range, the footprint radius, the
// modes and the tool values.
void set_stamp_params(int run_mode, int left_flag, int right_flag, int first_column,
                      int last_column, int centre_column_left, int centre_column_right,
                      int clearance_flag, const double tool_point[3], double corner_z,
                      int step_case, float tool_top_z) {
    StampParams& p = stamp_params;
    p.run_mode = run_mode;
    p.left_flag = left_flag;
    p.right_flag = right_flag;
    p.first_column = first_column;
    p.last_column = last_column;
    p.centre_column_left = centre_column_left;
    p.centre_column_right = centre_column_right;
    p.clearance_flag = clearance_flag;
    for (int k = 0; k < 3; ++k) p.tool_point[k] = tool_point[k];
    p.corner_z = corner_z;
    p.step_case = step_case;
    p.tool_top_z = tool_top_z;
}

// Recognises a level straight move along one grid axis: du = 0 with dv = -0.5 gives
// STEP_CASE_MINUS_V. Oblique moves, height changes and zero steps give STEP_CASE_NONE. The
// comparisons with zero are exact, so a tiny cross component already makes a move oblique.
int stamp_step_case(double du, double dv, double dw) {
    const StampContext& c = stamp_context;
    if (c.move_type != STAMP_MOVE_RAPID && c.move_type != STAMP_MOVE_LINEAR) return STEP_CASE_NONE;
    if (dw != 0.0 || (c.plane != 17 && c.plane != -17)) return STEP_CASE_NONE;
    if (du == 0.0) {
        if (dv > 0.0) return STEP_CASE_PLUS_V;
        if (dv < 0.0) return STEP_CASE_MINUS_V;
    } else if (dv == 0.0) {
        return du > 0.0 ? STEP_CASE_PLUS_U : STEP_CASE_MINUS_U;
    }
    return STEP_CASE_NONE;
}

void start_stamp_outcome(int run_mode, int stamp_index) {
    reset_stamp_result();
    // Starting values that the first contact replaces: a nearer distance lowers the minimum, a
    // positive one raises the maximum.
    engagement_stats.min_distance = 100000.0;
    engagement_stats.max_distance = 0.0;
    // In run mode 2 only stamp 1 clears the rectangle, so it can keep growing over the stamps that
    // follow.
    if (run_mode == 1 || (run_mode == 2 && stamp_index == 1)) reset_dirty_rect(dirty_rect);
}

// Returns 1 when there are rows to scan. It returns 0 when the tip is above the block's top,
// heights or attributes are missing, or the footprint misses the grid; the stamp parameters then
// keep their earlier values, so finish_stamp must not follow.
int begin_stamp(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                int ny, int nx_1, int ny_1, double pitch, double cell_area, int run_mode,
                int stamp_index, double du, double dv, int step_case) {
    set_cut_grid(heights, attributes, grid_config.line_layer_enabled ? line_tags : nullptr, nx, ny,
                 nx_1, ny_1, cell_area);
    cut_grid.pitch = pitch;
    // Done before the early returns, so a stamp that cuts nothing does not leave the previous
    // stamp's result standing.
    start_stamp_outcome(run_mode, stamp_index);
    double point[3];
    stamp_tool_point(point);
    const double w = point[2];
    if (w > height_grid.top_z || heights == nullptr || attributes == nullptr) return 0;
    const CheckModes& m = check_modes;
    const int clearance_flag =
        (m.optimise || (stamp_context.move_type == STAMP_MOVE_RAPID && !m.fast_run &&
                        stamp_context.tool_clearance_enabled)) ? 1 : 0;
    const float tool_top_z =
        m.length_check > 0 ? static_cast<float>(w + current_tool.shape.length) : 0.0f;
    const double radius = footprint_radius(w, clearance_flag);
    int first_column, last_column, first_row, last_row;
    if (!cell_range_for_radius(point, radius, pitch, nx, ny, step_case, du, dv, first_column,
                               last_column, first_row, last_row)) {
        return 0;
    }
    // The range may overhang the grid's edge, so it is cut to valid indices before the row count
    // and the scan use it.
    clamp_index_range(first_column, last_column, nx);
    clamp_index_range(first_row, last_row, ny);
    const CentreColumns centre = centre_columns(point[0], pitch, nx);
    set_stamp_params(run_mode, centre.left_flag, centre.right_flag, first_column, last_column,
                     centre.left, centre.right, clearance_flag, point,
                     w + cutter_geometry.corner_centre_height, step_case, tool_top_z);
    StampParams& p = stamp_params;
    p.first_row = first_row;
    p.last_row = last_row;
    p.footprint_radius = radius;
    set_run_params(p);
    set_tool_params(p);
    // Both ends are included: rows 4 to 9 make 6 slots. The vectors only grow between resets, and
    // their old contents are not cleared here, so with sum_volume set the scan must write a slot
    // for each row.
    const std::size_t rows = static_cast<std::size_t>(last_row - first_row + 1);
    if (own_row_volumes.size() < rows) {
        own_row_volumes.resize(rows);
        own_row_moments.resize(rows);
    }
    stamp_row_volumes.slots = own_row_volumes.data();
    stamp_row_moments.slots = own_row_moments.data();
    return 1;
}

// Call it once the bands are done, on the thread that ran begin_stamp, since it reads that
// thread's parameters and row slots.
void finish_stamp(const BandResult* const* bands, int band_count) {
    const StampParams& p = stamp_params;
    const RequiredValues snapshot = p.required;
    for (int k = 0; k < band_count; ++k) merge_band_result(*bands[k], snapshot);
    if (p.sum_volume) {
        double volume = 0.0;
        double moment = 0.0;
        // Adding row by row in a fixed order, rather than band by band, keeps the floating-point
        // total independent of how the rows were divided.
        for (int r = 0; r <= p.last_row - p.first_row; ++r) {
            volume += stamp_row_volumes[static_cast<std::size_t>(r)];
            moment += stamp_row_moments[static_cast<std::size_t>(r)];
        }
        stamp_result.removed_volume = volume;
        stamp_result.removed_moment = p.torque_volume ? moment : 0.0;
    }
    const int nx = cut_grid.nx;
    for (int k = 0; k < band_count; ++k) {
        // Painting waits until here because a mark reaches into the rows above and below, which
        // may belong to another band. With nx = 100, index 205 is column 5, row 2.
        for (const std::int32_t index : bands[k]->marks) mark_cell_changed(index, index % nx, index / nx);
    }
    if (stamp_result.material_removed) height_grid.state = MODEL_STATE_CUT;
}

void cut_at_position(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                     int ny, int nx_1, int ny_1, double pitch, double cell_area, int run_mode,
                     int stamp_index, double du, double dv, double dw) {
    const int step_case = stamp_step_case(du, dv, dw);
    const int type = current_tool.shape.type;
    if (type == TOOL_TYPE_SCRIBER) {
        set_cut_grid(heights, attributes, grid_config.line_layer_enabled ? line_tags : nullptr, nx,
                     ny, nx_1, ny_1, cell_area);
        cut_grid.pitch = pitch;
        reset_stamp_result();
        // A rapid scriber move only clears the stamp result and marks nothing.
        if (stamp_context.move_type != STAMP_MOVE_RAPID)
            mark_with_scriber(heights, attributes, line_tags, run_mode, stamp_index);
        return;
    }
    if (type == TOOL_TYPE_RADIUS) {
        cut_at_position_radius_tool(heights, attributes, line_tags, nx, ny, nx_1, ny_1, pitch,
                                    cell_area, run_mode, stamp_index, du, dv);
        return;
    }
    if (!begin_stamp(heights, attributes, line_tags, nx, ny, nx_1, ny_1, pitch, cell_area,
                     run_mode, stamp_index, du, dv, step_case)) {
        return;
    }
    int band_count = 0;
    const BandResult* const* bands =
        cut_stamp_bands(stamp_params.first_row, stamp_params.last_row, band_count);
    finish_stamp(bands, band_count);
}

// Paints the node and its neighbours, clipped at the grid's edges, so a corner node paints four
// cells. The mark is OR-ed in, which keeps the other attribute bits.
void mark_cell_changed(int index, int column, int row) {
    const CutGrid& g = cut_grid;
    const int i0 = std::max(column - 1, 0);
    const int i1 = std::min(column + 1, g.nx - 1);
    const int j0 = std::max(row - 1, 0);
    const int j1 = std::min(row + 1, g.ny - 1);
    (void)index;
    for (int j = j0; j <= j1; ++j) {
        CellAttribute* line = g.attributes + static_cast<long>(j) * g.nx;
        for (int i = i0; i <= i1; ++i) line[i] |= CELL_PAINT_MARK;
    }
}

void tag_cell_line(std::int32_t* tag) { *tag = stamp_line_tag(stamp_context); }

// Tool number and position follow the latest call, while the nearest and farthest contacts keep
// their own height differences. The comparisons are strict, so at equal distance the earlier
// contact stays.
void record_engagement(double rho_sq, double surface_z, double tip_z) {
    EngagementStats& e = engagement_stats;
    const double rho = std::sqrt(rho_sq);
    e.tool_number = stamp_context.tool_number;
    if (rho < e.min_distance) {
        e.min_distance = rho;
        e.min_z_difference = surface_z - tip_z;
    }
    if (rho > e.max_distance) {
        e.max_distance = rho;
        e.max_z_difference = surface_z - tip_z;
    }
    e.tool_position[0] = stamp_context.program_position[0] + height_grid.x0;
    e.tool_position[1] = stamp_context.program_position[1] + height_grid.y0;
    e.tool_position[2] = stamp_context.program_position[2];
}
