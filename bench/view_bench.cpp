// Render figures of the view: a full redraw of a fitted 1000 x 1000 mm grid at pitch 1
// (1001 x 1001 nodes) in an 1800 x 1000 view, with and without the node projection, and
// the partial redraw after one stamp of a D10 tool (timed alone, without the stamp); and
// the example pocket program's result (100 x 100 mm at 0.25 mm, its FLAT D10 in its holder)
// painted with and without the tool and the axis triad, and one move of the tool (the
// copy-back over its old box and the drawing at the new place).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "definitions/color_table.h"
#include "definitions/ctl_reader.h"
#include "definitions/definition_files.h"
#include "definitions/subprogram_index.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "definitions/define_settings.h"
#include "definitions/shading_light.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/run_state.h"
#include "nc/subprogram_scan.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/node_reprojection.h"
#include "view/overlay_hooks.h"
#include "view/paint_view.h"
#include "view/partial_redraw.h"
#include "view/projected_grid.h"
#include "view/tool_drawing.h"
#include "view/tool_mesh.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"
#include "view/view_state.h"
#include "view/axis_triad.h"
#include "workpiece/display_hooks.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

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

constexpr double POCKET_PITCH = 0.25;  // mm, work and move pitch

// The pocket program cut in batch mode (machining with result display), then the view of
// its result in an 1800 x 1000 window, the tool at the program's end position.
void set_up_pocket() {
    batch_mode = 1;
    reset_height_grid();
    reset_define_settings();
    reset_color_table();
    reset_shading_light();
    reset_run_state();
    reset_display_hooks();
    reset_view();
    alloc_tool_tables();
    definition_files.tool.name = std::string(KIRNEX_EXAMPLES) + "/mill.ttl";
    read_ttl_file();
    definition_files.controller.name = std::string(KIRNEX_EXAMPLES) + "/hanuc.ctl";
    read_ctl_file();
    apply_controller_reading();
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};  // the example's G54 puts Z0 on its top
    block_box.max_corner = Vec3{100.0, 100.0, 30.0};
    grid_config.work_pitch = grid_config.move_pitch = height_grid.pitch = POCKET_PITCH;
    lay_out_block_grid();
    alloc_height_grid(1);
    height_grid.allocated = 1;
    init_block_and_fit_view();
    clear_line_number_layer();
    clear_attribute_layers();
    machine_position = MachinePosition{};
    set_nc_path(std::string(KIRNEX_EXAMPLES) + "/pocket.nc");
    build_subprogram_index();
    run_machining(0, RUN_COMMAND_RESULT);
    batch_mode = 0;
    create_gdi_resources();
    set_view_client_size(1800, 1000);
    create_view_bitmap(1800, 1000);
    setup_view();
    centre_view_on_workpiece();
    fit_view_zoom();
    project_grid_nodes();
    build_tool_profile(tool_table.tool_arbors[static_cast<std::size_t>(tool_table.current_tool_number)]);
    render_view_picture(0);
}

// A full paint of the pocket: render and copy to the window surface, with the overlays
// (tool and triad) when `overlays` is set.
void pocket_full_paint(benchmark::State& state) {
    set_up_pocket();
    const int overlays = static_cast<int>(state.range(0));
    platform::Surface window;
    window.ensure_size(1800, 1000);
    platform::Canvas dc;
    platform::init_canvas(dc, &window);
    const ViewBitmap& b = view_bitmap;
    for (auto _ : state) {
        render_view_picture(0);
        platform::canvas_copy(dc, b.view_left, b.view_top, b.view_width, b.view_height, b.picture,
                              b.view_left, b.view_top);
        if (overlays) {
            project_tool_mesh(machine_position.program_position);
            draw_tool(dc);
            draw_axis_triad(dc);
        }
        benchmark::DoNotOptimize(window.pixels.data());
    }
    state.counters["cells"] = double(projected_grid.columns - 1) * (projected_grid.rows - 1);
    state.counters["profile_points"] = tool_mesh.count;
}
BENCHMARK(pocket_full_paint)->ArgNames({"overlays"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One tool move over the pocket: erase at the old box, draw at the new place.
void pocket_tool_move(benchmark::State& state) {
    set_up_pocket();
    platform::Surface window;
    window.ensure_size(1800, 1000);
    platform::Canvas dc;
    platform::init_canvas(dc, &window);
    double p[3] = {30.0, 50.0, -2.5};
    redraw_tool(dc, view_bitmap.picture, p);
    for (auto _ : state) {
        p[0] = p[0] > 70.0 ? 30.0 : p[0] + POCKET_PITCH;
        redraw_tool(dc, view_bitmap.picture, p);
        benchmark::DoNotOptimize(window.pixels.data());
    }
}
BENCHMARK(pocket_tool_move)->Unit(benchmark::kMicrosecond);

}  // namespace
