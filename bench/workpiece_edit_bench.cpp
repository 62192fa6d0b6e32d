// Figures of the heavy workpiece operations: the whole-grid offset of a 1001 x 1001 node
// grid (100 mm at pitch 0.1) by 1 mm along the normal on 1, 4 and 8 threads, and the STL
// import of a binary model of one million triangles (a wavy sheet of 708 x 707 quads) onto
// the same lattice, which includes both passes over the 50 MB file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/stl_import.h"
#include "workpiece/workpiece_offset.h"

namespace {

constexpr double SIZE = 100.0;               // mm
constexpr double PITCH = 0.1;                // mm
// Each quad gives two facets, so the file holds 84 + 50 x 1 001 112 = 50 055 684 bytes.
constexpr int QUADS_X = 708, QUADS_Y = 707;  // 2 x 708 x 707 = 1 001 112 triangles

// Heights stay between 17 and 23 mm, inside the 30 mm block. Both benchmarks take their surface
// from here.
double wave(double x, double y) {
    return 20.0 + 3.0 * std::sin(x * 0.21) * std::cos(y * 0.17);
}

// The box and pitch are set before the lattice is laid out from them, and the wave is written
// last, over the initialised block.
void make_wavy_grid() {
    reset_height_grid();
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{SIZE, SIZE, 30.0};
    height_grid.pitch = PITCH;
    lay_out_block_grid();
    alloc_height_grid(1);
    height_grid.allocated = 1;
    init_block_and_fit_view();
    HeightGrid& g = height_grid;
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i)
            g.heights[j * g.nx + i] = static_cast<float>(wave(i * PITCH, j * PITCH));
    g.state = MODEL_STATE_CUT;
}

void BM_OffsetWholeGrid(benchmark::State& state) {
    make_wavy_grid();
    // The input is a copy and the result goes to a separate buffer, so each iteration offsets the
    // same surface and offsets do not add up.
    const std::vector<float> input(height_grid.heights, height_grid.heights + height_grid.cells);
    std::vector<float> output(input.size());
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        offset_height_map(output.data(), input.data(), 1.0f, OFFSET_MODE_NORMAL, threads);
        benchmark::DoNotOptimize(output.data());
    }
    // This counter kind multiplies by the iteration count before dividing by the time, so the node
    // count of one pass is given.
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(input.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    reset_height_grid();
}
// Wall-clock time is used because the main thread's CPU time would leave out work done on other
// threads.
BENCHMARK(BM_OffsetWholeGrid)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Writes one 50-byte binary STL record: 12 bytes of normal, 36 of vertices, 2 of attribute.
// Separate writes keep struct padding out of the file.
void put_facet(std::FILE* f, const float v[9]) {
    const float normal[3] = {0, 0, 0};
    std::fwrite(normal, 4, 3, f);
    std::fwrite(v, 4, 9, f);
    const unsigned short attribute = 0;
    std::fwrite(&attribute, 2, 1, f);
}

// The process id in the name keeps simultaneous runs apart. The caller removes the file.
std::string write_million_triangles() {
    const std::string path = "/tmp/kirnex_bench_" + std::to_string(getpid()) + ".stl";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    char header[80];
    std::memset(header, ' ', sizeof header);
    std::fwrite(header, 1, sizeof header, f);
    // Must equal the number of put_facet calls below, two for each quad.
    const std::uint32_t count = 2u * QUADS_X * QUADS_Y;
    std::fwrite(&count, 4, 1, f);
    const double dx = SIZE / QUADS_X, dy = SIZE / QUADS_Y;
    for (int r = 0; r < QUADS_Y; ++r)
        for (int c = 0; c < QUADS_X; ++c) {
            // Column c's right edge uses the same expression as column c + 1's left edge, so
            // neighbouring quads share identical vertices without gaps.
            const float x0 = static_cast<float>(c * dx), x1 = static_cast<float>((c + 1) * dx);
            const float y0 = static_cast<float>(r * dy), y1 = static_cast<float>((r + 1) * dy);
            auto z = [](float x, float y) { return static_cast<float>(wave(x, y)); };
            // Both triangles share the diagonal from (x1, y0) to (x0, y1) and run
            // counter-clockwise seen from above.
            const float a[9] = {x0, y0, z(x0, y0), x1, y0, z(x1, y0), x0, y1, z(x0, y1)};
            const float b[9] = {x1, y1, z(x1, y1), x0, y1, z(x0, y1), x1, y0, z(x1, y0)};
            put_facet(f, a);
            put_facet(f, b);
        }
    std::fclose(f);
    return path;
}

void BM_StlImportMillionTriangles(benchmark::State& state) {
    const std::string path = write_million_triangles();
    for (auto _ : state) {
        // The reset is inside the timed loop, so every import starts from a reset grid and the
        // reset's cost is part of the figure.
        reset_height_grid();
        grid_config.configured_pitch = PITCH;
        grid_config.work_pitch = PITCH;
        benchmark::DoNotOptimize(load_stl_workpiece(path, 0));
    }
    // Read before the reset below, while the last imported grid is still in place.
    state.counters["grid nodes"] = height_grid.cells;
    state.counters["triangles/s"] =
        benchmark::Counter(2.0 * QUADS_X * QUADS_Y, benchmark::Counter::kIsIterationInvariantRate);
    reset_height_grid();
    std::remove(path.c_str());
}
BENCHMARK(BM_StlImportMillionTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
