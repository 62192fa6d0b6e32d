// One stamp of the current tool into the height grid: every node under the tool whose
// height lies above the tool's surface is lowered to it, marked with the pen and the
// cutting direction, tagged with the NC line, summed into the removed volume and checked
// for contacts of the parts of the tool that must not cut. Rows of the footprint may be
// split into bands over the cutting worker pool; each row is cut by exactly one band and
// depends on no other row, so the result does not depend on the band count.
// Heights only ever decrease while cutting. RADIUS tools and scribers have stamps of their
// own (radius_stamp.h), dispatched from cut_at_position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "workpiece/cell_attribute.h"
#include "workpiece/stamp_result.h"

// Forms of the cutting part that the stamp evaluates without calling the profile: flat
// (the tip height across the cutting radius), ball (one corner arc centred on the axis).
constexpr int PROFILE_FORM_GENERAL = 0;
constexpr int PROFILE_FORM_FLAT = 1;
constexpr int PROFILE_FORM_BALL = 2;

// The grid layers the stamp cuts (the height grid's current layers).
struct CutGrid {
    double cell_area = 0.0;               // mm², pitch x pitch
    float* heights = nullptr;             // mm
    CellAttribute* attributes = nullptr;
    std::int32_t* line_tags = nullptr;    // null: no line layer
    int nx = 0, ny = 0;
    int nx_1 = 0, ny_1 = 0;
    double pitch = 0.0;                   // mm
};

// The stamp's position and footprint (first group, set by set_stamp_params) and the
// values derived from the run, the tool and the settings once per stamp (second group),
// which every band reads and none writes.
struct StampParams {
    double tool_point[3] = {0.0, 0.0, 0.0};  // mm, u, v, w (w the tool tip), grid relative
    double corner_z = 0.0;                   // mm, w + corner centre height
    float tool_top_z = 0.0f;                 // mm, w + cutting length with the length check, else 0
    int run_mode = 0;
    int left_flag = 0, right_flag = 0;       // scan the columns left / right of the axis
    int first_column = 0, last_column = 0;
    int centre_column_left = 0, centre_column_right = 0;
    int clearance_flag = 0;                  // evaluate the clearance-widened tool too
    int step_case = 0;                       // STEP_CASE_*

    int first_row = 0, last_row = 0;  // the footprint's rows (clamped)
    double footprint_radius = 0.0;    // mm, the radius the footprint's square was taken for
    int fast_run = 0;
    int optimise = 0;
    int arbor_check = 0, length_check = 0, tip_check = 0;
    int attachment_check = 0;
    int radius_tool = 0;          // 1 for a RADIUS tool: its tip check uses the recessed centre
    int plunge = 0;               // the stamp point's u and v equal the previous stamp point's
    double move_du = 0.0;         // mm, stamp point minus previous stamp point along u
    double move_dv = 0.0;         // mm, the same along v
    std::int32_t line_tag = 0;    // tag written to every cut node
    CellAttribute pen_byte = 0;   // the current tool's pen colour byte
    int sum_volume = 0;           // optimising or the tool has a load limit
    int torque_volume = 0;        // also sum the removed moment
    int peak_filter_on = 0;
    double peak_filter_depth = 0.0, peak_filter_length = 0.0, peak_filter_factor = 1.0;
    int rapid_cutting = 0;        // rapid check on and the move rapid or at rapid feed
    int paint_all_cuts = 0;       // compensation alarm with CHECK RADIUS OFFSET PENKI
    int batch = 0;                // batch mode: only heights are written
    int project = 0;              // re-project cut nodes through the display hooks
    int watched_index = -1;       // WatchedCell index (cells + 1: none)
    int watched_exact = 0;
    float watched_height = 0.0f;
    int profile_form = 0;         // PROFILE_FORM_*: how the cutting part is evaluated
    float flat_surface = 0.0f;    // mm, the tip height as the grid stores heights
    double corner_radius_sq = 0.0;  // mm², the ball form's corner radius squared
    double tool_clearance = 0.0;  // mm
    double clearance_reach_sq = 0.0;  // mm², (cutting radius + clearance)² with the flag, else c²
    double cutting_radius_sq = 0.0;   // mm², the current tool's
    int node_checks = 0;          // a cut inside the cutting radius needs cut_node_checks
    RequiredValues required;      // required values at the start of the stamp
};

// Where the row scan of a thread writes its sums of one stamp: row j at [j - first_row].
struct RowSumSlots {
    double* slots = nullptr;
    double& operator[](std::size_t row) const { return slots[row]; }
};

extern CutGrid cut_grid;
// Each thread cuts the stamp of its own copy: the pooled threads of a batch of stamps cut
// different stamps at the same time.
extern thread_local constinit StampParams stamp_params;

// Returns the kernel's grid view and parameters to their start values.
void reset_tool_stamp();

// Fills cut_grid with the layers a run cuts (pitch from cell_area).
void set_cut_grid(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                  int ny, int nx_1, int ny_1, double cell_area);

// Fills the first group of stamp_params.
void set_stamp_params(int run_mode, int left_flag, int right_flag, int first_column,
                      int last_column, int centre_column_left, int centre_column_right,
                      int clearance_flag, const double tool_point[3], double corner_z,
                      int step_case, float tool_top_z);

// One stamp of the current tool at stamp_context.program_position (plus the work offset,
// minus the tool's shift). du, dv, dw: the move's increments per stamp (mm); stamp_index
// counts the stamps of the move from 1. line_tags may be null (no line layer). The outcome
// is in stamp_result, engagement_stats, dirty_rect and required_values.
void cut_at_position(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                     int ny, int nx_1, int ny_1, double pitch, double cell_area, int run_mode,
                     int stamp_index, double du, double dv, double dw);

// The step case of a stamp: +1 / -1 for a straight G17 move along +u / -u without a
// change of w, +2 / -2 along +v / -v, else 0.
int stamp_step_case(double du, double dv, double dw);

// Sets the paint mark of node index (column, row) of cut_grid and of each of its up to 8
// neighbours that exist.
void mark_cell_changed(int index, int column, int row);

// *tag := the line tag of a node cut now (see stamp_line_tag).
void tag_cell_line(std::int32_t* tag);

// Records a contact at distance sqrt(rho_sq) from the axis with the tool surface at
// surface_z over the tip at tip_z into engagement_stats (nearest and farthest, the tool
// and the program position).
void record_engagement(double rho_sq, double surface_z, double tip_z);

// Cuts rows first_row..last_row of the current stamp into band (a profile tool), through
// stamp_row_scan.
void cut_stamp_rows(BandResult& band, int first_row, int last_row);

// The kernel's row scan: each half row outward from the axis, searching for the nodes
// above the running surface instead of visiting every node.
void scan_stamp_rows(BandResult& band, int first_row, int last_row);

// The row scan cut_stamp_rows calls: scan_stamp_rows, unless a benchmark or a test put
// another scan in its place to compare with; reset_tool_stamp puts scan_stamp_rows back.
using StampRowScan = void (*)(BandResult& band, int first_row, int last_row);
extern StampRowScan stamp_row_scan;

// The tool point (u, v, w) of the stamp: stamp_context.program_position plus the work
// offset through the grid axis map, minus the tool's shift along the tool axis (mm).
void stamp_tool_point(double point[3]);

// The same for a grid-relative program position p (mm).
void tool_point_at(const double p[3], double point[3]);

// Resets what a stamp leaves (stamp_result, the extremes of engagement_stats and, in run
// mode 1 and at the first stamp of a move in mode 2, dirty_rect).
void start_stamp_outcome(int run_mode, int stamp_index);

// Steps shared by every stamp kind: resets the results (start_stamp_outcome), places the
// tool, chooses the footprint, fills stamp_params and points the calling thread's row sums
// at storage of its own. Returns 1 when there is something to cut, 0 when the
// tool is above the block or its footprint misses the grid.
int begin_stamp(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                int ny, int nx_1, int ny_1, double pitch, double cell_area, int run_mode,
                int stamp_index, double du, double dv, int step_case);

// Merges the bands (in row order) into the stamp's results, adds the row sums in row
// order, applies the deferred paint marks and marks the grid as cut when anything was.
void finish_stamp(const BandResult* const* bands, int band_count);

// Per-row volume and moment sums of the thread's current stamp, indexed by row - first_row.
extern thread_local constinit RowSumSlots stamp_row_volumes;
extern thread_local constinit RowSumSlots stamp_row_moments;
// Storage of the row sums of the stamps that begin_stamp prepares (the calling thread's).
extern std::vector<double> own_row_volumes;
extern std::vector<double> own_row_moments;
