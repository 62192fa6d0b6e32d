// Render figures of the view: a full redraw of a fitted 1000 x 1000 mm grid at pitch 1
// (1001 x 1001 nodes) in an 1800 x 1000 view, with and without the node projection, and
// the partial redraw after one stamp of a D10 tool (timed alone, without the stamp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "definitions/color_table.h"
#include "definitions/define_settings.h"
#include "definitions/shading_light.h"
#include "nc/run_state.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/node_reprojection.h"
#include "view/paint_view.h"
#include "view/partial_redraw.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"
#include "view/view_state.h"
#include "workpiece/display_hooks.h"
#include "workpiece/height_grid.h"

namespace {

// 0: a flat cut surface; 1: a wavy one whose cells mostly split into two shades.
void set_up(int wavy) {
    batch_mode = 0;
    reset_height_grid();
    reset_define_settings();
    reset_color_table();
    reset_shading_light();
    reset_run_state();
    reset_display_hooks();
    reset_view();
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{1000.0, 1000.0, 30.0};
    height_grid.pitch = 1.0;
    lay_out_block_grid();
    alloc_height_grid(1);
    height_grid.allocated = 1;
    init_block_and_fit_view();
    clear_attribute_layers();
    HeightGrid& g = height_grid;
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i)
            g.heights[static_cast<std::size_t>(j) * g.nx + i] =
                wavy ? static_cast<float>(25.0 + 4.0 * std::sin(i * 0.05) * std::cos(j * 0.037))
                     : 30.0f;
    g.state = MODEL_STATE_CUT;
    create_gdi_resources();
    set_view_client_size(1800, 1000);
    create_view_bitmap(1800, 1000);
    install_view_display_hooks();
    setup_view();
    centre_view_on_workpiece();
    fit_view_zoom();
    project_grid_nodes();
    render_view_picture(0);
}

void full_redraw(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    const int project = static_cast<int>(state.range(1));
    for (auto _ : state) {
        render_view_picture(project);
        benchmark::DoNotOptimize(view_bitmap.picture.pixels.data());
    }
    state.counters["step"] = projected_grid.step;
    state.counters["cells"] = double(projected_grid.columns - 1) * (projected_grid.rows - 1);
    state.counters["scale_px_per_mm"] = view_state.scale;
}
BENCHMARK(full_redraw)
    ->ArgNames({"wavy", "project"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// Lowers the nodes under a D10 tool at (cx, cy) by 0.5 mm, as a stamp does.
void stamp_d10(double cx, double cy) {
    HeightGrid& g = height_grid;
    const int i0 = static_cast<int>(cx - 5.0), i1 = static_cast<int>(cx + 5.0) + 1;
    const int j0 = static_cast<int>(cy - 5.0), j1 = static_cast<int>(cy + 5.0) + 1;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const double dx = i - cx, dy = j - cy;
            if (dx * dx + dy * dy > 25.0) continue;
            const int k = j * g.nx + i;
            g.heights[k] = std::max(20.0f, g.heights[k] - 0.5f);
            g.attributes[k] = cell_pen_byte(1);
            display_hooks.update_node_projection(i, j, k, g.heights[k], &dirty_rect);
        }
}

void partial_redraw_after_stamp(benchmark::State& state) {
    set_up(1);
    double x = 100.0;
    for (auto _ : state) {
        reset_dirty_rect(dirty_rect);
        stamp_d10(x, 500.0);
        x = x > 900.0 ? 100.0 : x + 1.0;
        const auto start = std::chrono::steady_clock::now();
        redraw_changed_region(view_bitmap.memory, 0);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["rect_w"] = dirty_rect.max_x - dirty_rect.min_x;
    state.counters["rect_h"] = dirty_rect.max_y - dirty_rect.min_y;
}
BENCHMARK(partial_redraw_after_stamp)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
