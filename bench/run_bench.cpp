// A whole machining run of a generated raster finishing program: 200 zig-zag lines of
// 0.5 mm G01 steps along X over a 100 x 100 mm block, following a wavy surface around
// Z-8, with a BALL D6, at work and move pitch 0.25, 0.1 and 0.05, single-threaded and with the
// cutting pool. Each iteration cuts a fresh block in batch mode (nothing drawn) and runs
// the program through run_machining from its fresh set-up to its end. Prints the stamps,
// the run time, the peak resident memory of the process and a hash of the finished grid
// (heights, attribute bytes and line tags), by which a change of the kernel that must not change
// results is checked on the same run. Every iteration starts from an uncut block, so the
// hash does not depend on the iteration count. The runs marked reference_scan cut with
// the kernel's earlier row scan (reference_row_scan.h): their time is the one the row scan
// is measured against, and their grid hash must equal that of the same run with the
// kernel's own scan.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "definitions/controller_definition.h"
#include "definitions/ctl_reader.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/subprogram_index.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "grid_hash.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/run_state.h"
#include "platform/switches.h"
#include "reference_row_scan.h"
#include "workpiece/check_modes.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/tool_stamp.h"

namespace {

constexpr double BLOCK_SIZE = 100.0;  // mm
constexpr int LINES = 200;            // raster lines along X
constexpr double STEP = 0.5;          // mm, G01 step along X
constexpr double SURFACE_Z = -8.0;    // mm, mean height of the finished surface
constexpr double WAVE = 2.0;          // mm, amplitude of the surface

double surface(double x, double y) {
    return SURFACE_Z + WAVE * std::sin(x / 9.0) * std::cos(y / 13.0);
}

// The raster program: down onto each line, along it in 0.5 mm steps, up and over.
std::string raster_program() {
    std::string text = "G90 G00 X0 Y0 Z5\n";
    char line[96];
    const int steps = static_cast<int>(BLOCK_SIZE / STEP);
    for (int k = 0; k < LINES; ++k) {
        const double y = BLOCK_SIZE * k / (LINES - 1);
        const bool forward = k % 2 == 0;
        const double x0 = forward ? 0.0 : BLOCK_SIZE;
        std::snprintf(line, sizeof line, "G00 X%.3f Y%.3f\nG01 Z%.3f F2000\n", x0, y,
                      surface(x0, y));
        text += line;
        for (int i = 1; i <= steps; ++i) {
            const double x = forward ? i * STEP : BLOCK_SIZE - i * STEP;
            std::snprintf(line, sizeof line, "X%.3f Z%.3f\n", x, surface(x, y));
            text += line;
        }
        text += "G00 Z5\n";
    }
    return text + "M30\n";
}

struct BenchFiles {
    std::string folder;
    std::string program;
};

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The tool, the controller and the program in a temporary folder, read once.
const BenchFiles& bench_files() {
    static BenchFiles files = [] {
        BenchFiles f;
        char pattern[] = "/tmp/kirnex_run_bench_XXXXXX";
        f.folder = mkdtemp(pattern) ? pattern : "/tmp";
        write_file(f.folder + "/bench.ttl",
                   "I1\nMAGAZINE 1 BALL 6, 20 \"BALL D6\" LENGTH 60 PEN 1\n");
        write_file(f.folder + "/bench.ctl", "UNIT= 1/1000\nDECIMAL POINT= NORMAL\n");
        f.program = f.folder + "/raster.nc";
        write_file(f.program, raster_program());
        batch_mode = 1;
        alloc_tool_tables();
        definition_files.tool.name = f.folder + "/bench.ttl";
        read_ttl_file();
        definition_files.controller.name = f.folder + "/bench.ctl";
        read_ctl_file();
        apply_controller_reading();
        check_modes.arbor_check = 0;
        return f;
    }();
    return files;
}

void make_block(double pitch) {
    reset_height_grid();
    block_box.min_corner = Vec3{0.0, 0.0, -30.0};
    block_box.max_corner = Vec3{BLOCK_SIZE, BLOCK_SIZE, 0.0};
    height_grid.pitch = pitch;
    grid_config.work_pitch = pitch;
    grid_config.move_pitch = pitch;
    lay_out_block_grid();
    alloc_height_grid(1);
    height_grid.allocated = 1;
    init_block_and_fit_view();
    clear_line_number_layer();
    clear_attribute_layers();
}

long peak_resident_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// range(0): pitch in 1/100 mm; range(1): cutting bands (0: no pool); range(2): 1 cuts with
// the reference row scan.
void BM_RasterRun(benchmark::State& state) {
    const BenchFiles& files = bench_files();
    const double pitch = static_cast<double>(state.range(0)) / 100.0;
    define_settings.cut_thread_count = static_cast<int>(state.range(1));
    stamp_row_scan = state.range(2) != 0 ? reference_scan_stamp_rows : scan_stamp_rows;
    make_block(pitch);
    double stamps = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        height_grid.state = MODEL_STATE_NONE;  // init_block_and_fit_view refills only then
        init_block_and_fit_view();
        clear_line_number_layer();
        clear_attribute_layers();
        machine_position = MachinePosition{};
        set_nc_path(files.program);
        subprogram_index.image_time = 0;
        state.ResumeTiming();
        run_machining(0, RUN_COMMAND_RESULT);
        if (run_state.run_mode != RUN_MODE_IDLE || nc_modal_state.error_code) {
            state.SkipWithError("the run did not end cleanly");
            break;
        }
    }
    // The stamp count of one run: every move is stepped at ceil(L / pitch).
    const int steps = static_cast<int>(BLOCK_SIZE / STEP);
    for (int k = 0; k < LINES; ++k) {
        const double y = BLOCK_SIZE * k / (LINES - 1);
        for (int i = 1; i <= steps; ++i) {
            const double x = i * STEP;
            const double dz = surface(x, y) - surface(x - STEP, y);
            stamps += std::ceil(std::sqrt(STEP * STEP + dz * dz) / pitch - 1e-9);
        }
    }
    state.counters["raster_stamps"] = stamps;
    state.counters["stamps_per_s"] = benchmark::Counter(
        stamps, benchmark::Counter::kIsIterationInvariantRate);  // of the raster steps
    state.counters["grid_nodes"] = static_cast<double>(height_grid.cells);
    state.counters["peak_rss_MiB"] = static_cast<double>(peak_resident_kib()) / 1024.0;
    state.counters["finished_z_mid"] = static_cast<double>(
        height_grid.heights[(height_grid.ny / 2) * height_grid.nx + height_grid.nx / 2]);
    state.counters["grid_hash"] = static_cast<double>(grid_hash());
    stamp_row_scan = scan_stamp_rows;
    free_height_grid();
}

BENCHMARK(BM_RasterRun)
    ->ArgNames({"pitch_cmm", "bands", "reference_scan"})
    ->Args({25, 0, 1})
    ->Args({25, 0, 0})
    ->Args({25, 4, 0})
    ->Args({25, 8, 0})
    ->Args({10, 0, 1})
    ->Args({10, 0, 0})
    ->Args({10, 4, 0})
    ->Args({10, 8, 0})
    ->Args({5, 0, 1})
    ->Args({5, 0, 0})
    ->Args({5, 2, 0})
    ->Args({5, 4, 0})
    ->Args({5, 8, 0})
    ->Args({5, 15, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
