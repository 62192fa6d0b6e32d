// The fast run against the normal run, with result display, on the same programs and the
// example set-up (examples/mill.ttl, examples/hanuc.ctl) in batch mode: a raster finishing
// program (200 zig-zag lines of 0.5 mm G01 steps along X over a wavy surface around Z-8,
// BALL R5), where every step changes height, and a roughing program of long level lines
// (FLAT D10), at PITCH(WORK) = PITCH(MOVE) = 0.25 and 0.1 mm on a 100 x 100 mm block; and
// the NC programs of examples/ at 0.25 mm. Each iteration runs both on a fresh block; the
// counters give the seconds of each run, the ratio normal / fast and a hash of the grid the
// fast run leaves (heights, attribute bytes and line tags), by which a change of the sweep
// that must not change results is checked. The raster is also cut with the sweep's
// portable lanes: its hash must equal that of the same raster in the widest lanes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "definitions/ctl_reader.h"
#include "definitions/definition_files.h"
#include "definitions/subprogram_index.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "grid_hash.h"
#include "nc/fast_run.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/run_state.h"
#include "nc/subprogram_scan.h"
#include "platform/switches.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/sweep_lanes.h"

namespace {

constexpr double BLOCK = 100.0;  // mm

std::string program_folder() {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "kirnex_fast_bench";
    std::filesystem::create_directories(p);
    return p.string();
}

std::string write_program(const std::string& name, const std::string& text) {
    const std::string path = program_folder() + "/" + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    return path;
}

std::string raster_program() {
    std::string text = "%\nT3 M06\nG00 Z5\nG00 X0 Y0\nG01 Z-8 F2000\n";
    char line[96];
    for (int row = 0; row < 200; ++row) {
        const double y = 0.5 * row;
        for (int step = 1; step <= 200; ++step) {
            const double x = row % 2 == 0 ? 0.5 * step : BLOCK - 0.5 * step;
            const double z = -8.0 + 2.0 * std::sin(x / 10.0) * std::cos(y / 15.0);
            std::snprintf(line, sizeof line, "G01 X%.3f Y%.3f Z%.4f\n", x, y, z);
            text += line;
        }
        std::snprintf(line, sizeof line, "G01 Y%.3f\n", y + 0.5);
        text += line;
    }
    return text + "G00 Z5\nM30\n%\n";
}

std::string roughing_program() {
    std::string text = "%\nT1 M06\nG00 Z5\nG00 X-10 Y0\nG01 Z-2 F2000\n";
    char line[64];
    for (int row = 0; row <= 20; ++row) {
        std::snprintf(line, sizeof line, "G01 X%.1f\nG01 Y%.1f\n", row % 2 == 0 ? 110.0 : -10.0,
                      5.0 * (row + 1));
        text += line;
    }
    return text + "G00 Z5\nM30\n%\n";
}

void load_example_set_up() {
    batch_mode = 1;
    alloc_tool_tables();
    definition_files.tool.name = std::string(KIRNEX_EXAMPLES) + "/mill.ttl";
    read_ttl_file();
    definition_files.controller.name = std::string(KIRNEX_EXAMPLES) + "/hanuc.ctl";
    read_ctl_file();
    apply_controller_reading();
}

// A fresh uncut block and the program selected, the tool at the origin.
void prepare(const std::string& path, double pitch) {
    reset_height_grid();
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};  // the example's G54 puts Z0 on its top
    block_box.max_corner = Vec3{BLOCK, BLOCK, 30.0};
    grid_config.work_pitch = pitch;
    grid_config.move_pitch = pitch;
    height_grid.pitch = pitch;
    lay_out_block_grid();
    alloc_height_grid(1);
    height_grid.allocated = 1;
    init_block_and_fit_view();
    clear_line_number_layer();
    clear_attribute_layers();
    machine_position = MachinePosition{};
    set_nc_path(path);
    subprogram_index.image_time = 0;
    build_subprogram_index();
}

double timed_run(const std::string& path, double pitch, int command) {
    prepare(path, pitch);
    const auto start = std::chrono::steady_clock::now();
    if (command == FAST_COMMAND_RESULT) {
        run_fast_machining(0, command);
    } else {
        run_machining(0, command);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// The label names the program (when given) and the fast run's grid hash in hex.
void run_both(benchmark::State& state, const std::string& path, double pitch,
              const std::string& label = "") {
    load_example_set_up();
    double normal = 0.0, fast = 0.0;
    std::uint32_t fast_hash = 0;
    for (auto _ : state) {
        const double n = timed_run(path, pitch, RUN_COMMAND_RESULT);
        const double f = timed_run(path, pitch, FAST_COMMAND_RESULT);
        fast_hash = grid_hash();
        normal += n;
        fast += f;
        state.SetIterationTime(n + f);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["normal_s"] = normal / runs;
    state.counters["fast_s"] = fast / runs;
    state.counters["normal_over_fast"] = fast > 0.0 ? normal / fast : 0.0;
    state.counters["outcome"] = machining_run.outcome_reason;
    char hash_text[16];
    std::snprintf(hash_text, sizeof hash_text, "%08x", static_cast<unsigned>(fast_hash));
    state.SetLabel(label.empty() ? std::string("fast grid ") + hash_text
                                 : label + " fast grid " + hash_text);
}

// range(0): the pitch in 1/100 mm.
double pitch_of(const benchmark::State& state) {
    return static_cast<double>(state.range(0)) / 100.0;
}

void BM_RasterFinishing(benchmark::State& state) {
    run_both(state, write_program("raster.nc", raster_program()), pitch_of(state));
}

void BM_RasterFinishingPortableLanes(benchmark::State& state) {
    sweep_lanes.kind = SWEEP_LANES_PORTABLE;
    run_both(state, write_program("raster.nc", raster_program()), pitch_of(state));
    reset_sweep_lanes();
}

void BM_LevelRoughing(benchmark::State& state) {
    run_both(state, write_program("roughing.nc", roughing_program()), pitch_of(state));
}

// range(1): the example program (sub-programs are found beside it in examples/).
const char* const EXAMPLE_PROGRAMS[] = {"pocket.nc", "drilling.nc", "subprogram.nc"};

void BM_ExampleProgram(benchmark::State& state) {
    const char* name = EXAMPLE_PROGRAMS[state.range(1)];
    run_both(state, std::string(KIRNEX_EXAMPLES) + "/" + name, pitch_of(state), name);
}

}  // namespace

BENCHMARK(BM_RasterFinishing)
    ->Arg(25)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_RasterFinishingPortableLanes)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_LevelRoughing)
    ->Arg(25)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ExampleProgram)
    ->Args({25, 0})
    ->Args({25, 1})
    ->Args({25, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
