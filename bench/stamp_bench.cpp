// Throughput of the tool stamp: plunges of a FLAT D10 and a BALL D10 into a 100 x 100 mm
// block at pitch 0.1 and 0.05, each stamp 0.001 mm deeper than the last so that every
// node under the tool is evaluated and cut, single-threaded and over 2, 4 and 8 bands;
// and a straight move along u (swept strips) of many stamps. Prints stamps per second,
// nodes changed per second and footprint nodes scanned per second. The cases marked
// reference_scan cut with the kernel's earlier row scan (reference_row_scan.h), the
// figures the row scan is measured against; lane_pass picks the chord lanes' width (0 one
// node at a time, 1 SSE2, 2 AVX2; -1 the widest this processor runs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "workpiece/check_modes.h"
#include "workpiece/chord_lanes.h"
#include "workpiece/current_tool.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/display_hooks.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/height_grid.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"
#include "reference_row_scan.h"

namespace {

constexpr double BLOCK_SIZE = 100.0;  // mm
constexpr double BLOCK_TOP = 30.0;    // mm
constexpr double TOOL_DIAMETER = 10.0;
constexpr double PLUNGE_STEP = 0.001;  // mm deeper per stamp

void make_block(double pitch) {
    reset_height_grid();
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{BLOCK_SIZE, BLOCK_SIZE, BLOCK_TOP};
    height_grid.pitch = pitch;
    lay_out_block_grid();
    alloc_height_grid(1);
    height_grid.allocated = 1;
    init_block_and_fit_view();
    clear_line_number_layer();
    clear_attribute_layers();
}

void refill_block() {
    HeightGrid& g = height_grid;
    for (int k = 0; k < g.cells; ++k) g.heights[k] = static_cast<float>(BLOCK_TOP);
}

// FLAT (ball = false) or BALL tool of TOOL_DIAMETER without shank or holder.
void select_cylinder(bool ball) {
    reset_current_tool();
    const double rt = TOOL_DIAMETER / 2.0;
    const double r = ball ? rt : 0.0;
    CurrentTool& t = current_tool;
    CutterGeometry& g = cutter_geometry;
    t.shape.defined = 1;
    t.shape.type = ball ? TOOL_TYPE_BALL : TOOL_TYPE_FLAT;
    t.shape.diameter = static_cast<float>(TOOL_DIAMETER);
    t.shape.corner_radius = static_cast<float>(r);
    t.shape.length = 20.0f;
    t.pen = 1;
    t.pen_colour = 2;
    g.corner_radius = r;
    g.corner_radius_sq = r * r;
    g.lower_tangent_radius = ball ? 0.0 : rt;
    g.lower_tangent_radius_sq = g.lower_tangent_radius * g.lower_tangent_radius;
    g.corner_centre_radius = ball ? 0.0 : rt;
    g.corner_centre_height = r;
    g.upper_tangent_radius = g.cutting_radius = g.cutting_radius_with_clearance = rt;
    g.upper_tangent_radius_sq = g.cutting_radius_sq = rt * rt;
    g.flank_offset = r;
    g.shank_radius = g.neck_radius = g.holder_radius = rt;
    g.shank_radius_sq = g.neck_radius_sq = g.holder_radius_sq = rt * rt;
}

void prepare(bool ball, double pitch, int bands, bool reference_scan) {
    reset_cut_worker_pool();
    reset_check_modes();
    reset_engagement_stats();
    reset_stamp_result();
    reset_required_values();
    reset_stamp_context();
    reset_display_hooks();
    reset_tool_stamp();
    make_block(pitch);
    select_cylinder(ball);
    stamp_context.move_type = STAMP_MOVE_LINEAR;
    stamp_context.move_feed = 1000.0;
    stamp_context.move_line = 1;
    if (reference_scan) stamp_row_scan = reference_scan_stamp_rows;
    if (bands > 1) start_cut_workers(bands);
}

void stamp_at(double x, double y, double z, double px, double du) {
    HeightGrid& g = height_grid;
    StampContext& c = stamp_context;
    c.program_position[0] = x;
    c.program_position[1] = y;
    c.program_position[2] = z;
    c.previous_point[0] = px;
    c.previous_point[1] = y;
    c.previous_point[2] = z;
    cut_at_position(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1, g.pitch,
                    g.cell_area, 1, 1, du, 0.0, 0.0);
}

// Nodes whose height differs between two copies of the height layer.
double changed_nodes(const std::vector<float>& before) {
    double n = 0.0;
    for (int k = 0; k < height_grid.cells; ++k) n += height_grid.heights[k] != before[static_cast<std::size_t>(k)];
    return n;
}

std::vector<float> height_copy() {
    return std::vector<float>(height_grid.heights, height_grid.heights + height_grid.cells);
}

// Nodes of the footprint's square that a plunge scans.
double footprint_square(double pitch) {
    const double n = 2.0 * std::trunc(TOOL_DIAMETER / 2.0 / pitch) + 1.0;
    return n * n;
}

// args: 0 FLAT / 1 BALL, pitch in micrometres, bands (1 = no pool), 1 for the reference
// row scan, the lane pass. The ball starts deep
// enough that its whole cutting part lies in the material, so that every stamp lowers the
// same nodes.
void BM_Plunge(benchmark::State& state) {
    const bool ball = state.range(0) != 0;
    const double pitch = state.range(1) / 1000.0;
    const int bands = static_cast<int>(state.range(2));
    int passes = 0;
    const ChordLanePassEntry* pass = chord_lane_passes(&passes);
    const int lane_pass = static_cast<int>(state.range(4));
    if (lane_pass >= passes) {
        state.SkipWithError("this processor does not run that lane pass");
        return;
    }
    const ChordLanePass widest = chord_lane_pass;
    if (lane_pass >= 0) chord_lane_pass = pass[lane_pass].pass;
    prepare(ball, pitch, bands, state.range(3) != 0);
    const double top_stamp = ball ? BLOCK_TOP - TOOL_DIAMETER : BLOCK_TOP - 0.01;
    stamp_at(50.0, 50.0, top_stamp, 50.0, 0.0);
    const std::vector<float> before = height_copy();
    stamp_at(50.0, 50.0, top_stamp - PLUNGE_STEP, 50.0, 0.0);
    const double changed_per_stamp = changed_nodes(before);
    double z = top_stamp - 2.0 * PLUNGE_STEP;
    for (auto _ : state) {
        stamp_at(50.0, 50.0, z, 50.0, 0.0);
        z -= PLUNGE_STEP;
        if (z < 1.0) {
            state.PauseTiming();
            refill_block();
            stamp_at(50.0, 50.0, top_stamp, 50.0, 0.0);
            z = top_stamp - PLUNGE_STEP;
            state.ResumeTiming();
        }
    }
    const double stamps = static_cast<double>(state.iterations());
    state.counters["stamps/s"] = benchmark::Counter(stamps, benchmark::Counter::kIsRate);
    state.counters["changed/s"] =
        benchmark::Counter(stamps * changed_per_stamp, benchmark::Counter::kIsRate);
    state.counters["scanned/s"] =
        benchmark::Counter(stamps * footprint_square(pitch), benchmark::Counter::kIsRate);
    stop_cut_workers();
    stamp_row_scan = scan_stamp_rows;
    chord_lane_pass = widest;
}

// A FLAT D10 moving along u at pitch 0.05 and 1 mm depth, one stamp per 0.05 mm. args:
// bands, 1 for the reference row scan.
void BM_StraightMove(benchmark::State& state) {
    const double pitch = 0.05;
    const int bands = static_cast<int>(state.range(0));
    prepare(false, pitch, bands, state.range(1) != 0);
    const double step = 0.05;
    const double start = 10.0;
    const double z = BLOCK_TOP - 1.0;
    const int stamps_per_move = 1600;  // 80 mm
    const auto whole_move = [&] {
        for (int k = 1; k <= stamps_per_move; ++k)
            stamp_at(start + k * step, 50.0, z, start + (k - 1) * step, step);
    };
    stamp_at(start, 50.0, z, start, 0.0);
    const std::vector<float> before = height_copy();
    whole_move();
    const double changed_per_stamp = changed_nodes(before) / stamps_per_move;
    refill_block();
    stamp_at(start, 50.0, z, start, 0.0);
    int k = 0;
    for (auto _ : state) {
        ++k;
        stamp_at(start + k * step, 50.0, z, start + (k - 1) * step, step);
        if (k == stamps_per_move) {
            state.PauseTiming();
            refill_block();
            k = 0;
            stamp_at(start, 50.0, z, start, 0.0);
            state.ResumeTiming();
        }
    }
    const double stamps = static_cast<double>(state.iterations());
    state.counters["stamps/s"] = benchmark::Counter(stamps, benchmark::Counter::kIsRate);
    state.counters["changed/s"] =
        benchmark::Counter(stamps * changed_per_stamp, benchmark::Counter::kIsRate);
    stop_cut_workers();
    stamp_row_scan = scan_stamp_rows;
}

void plunge_arguments(benchmark::internal::Benchmark* b) {
    for (int tool : {0, 1})
        for (int pitch_um : {100, 50})
            for (int bands : {1, 2, 4, 8})
                for (int reference : {1, 0}) {
                    if (reference == 0 || bands == 1)
                        b->Args({tool, pitch_um, bands, reference, -1});
                    if (reference == 0 && bands == 1) {
                        for (int lane_pass : {0, 1, 2})
                            b->Args({tool, pitch_um, bands, reference, lane_pass});
                    }
                }
    b->ArgNames({"ball", "pitch_um", "bands", "reference_scan", "lane_pass"});
    b->UseRealTime();
}

BENCHMARK(BM_Plunge)->Apply(plunge_arguments);
BENCHMARK(BM_StraightMove)
    ->ArgNames({"bands", "reference_scan"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({8, 0})
    ->UseRealTime();

}  // namespace
