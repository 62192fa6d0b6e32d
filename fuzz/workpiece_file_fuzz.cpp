// Fuzz target of the workpiece-file readers: each input is a DMF or compressed DMF file,
// loaded plainly, loaded tilted about the axis its size picks, and read for its heights as
// a reference model. A load that succeeds must leave a grid whose every height is finite
// and within the bounds a sound file has; grids are held to 64 MiB so that no input makes
// the fuzzer itself run out of memory.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/switches.h"
#include "workpiece/dmf_file.h"
#include "workpiece/dmf_reader.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/model_rotation.h"

namespace {

constexpr std::uint64_t FUZZ_GRID_BYTES = std::uint64_t{64} << 20;

void reset_modules() {
    reset_height_grid();
    reset_dmf_file();
    reset_model_rotation();
    grid_config.max_grid_bytes = FUZZ_GRID_BYTES;
}

// A loaded grid must hold only heights a sound file can give.
void check_loaded_grid(int result) {
    if (result != DMF_READ_OK) return;
    const HeightGrid& g = height_grid;
    for (int k = 0; k < g.cells; ++k)
        if (!std::isfinite(g.heights[k]) || std::fabs(g.heights[k]) > DMF_COORDINATE_LIMIT)
            __builtin_trap();
}

void read_as_reference(const std::string& path) {
    if (open_dmf_file(path) != DMF_READ_OK) return;
    double origin[3];
    int nx = 0, ny = 0;
    if (read_dmf_header(origin, nx, ny) == DMF_READ_OK) {
        std::vector<float> heights(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
        double pitch = 0.0;
        read_dmf_heights(nx, ny, pitch, heights.data());
    }
    close_dmf_file();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    batch_mode = 1;
    const std::string path = fuzz::write_input("input.dmf", data, size);

    reset_modules();
    check_loaded_grid(load_dmf_workpiece(path));

    reset_modules();
    model_rotation.axis = static_cast<int>(size % 3);
    model_rotation.sine = 0.5;
    model_rotation.cosine = std::sqrt(0.75);
    model_rotation.tilt_on_load = 1;
    check_loaded_grid(load_dmf_workpiece(path));

    reset_modules();
    read_as_reference(path);
    check_dmf_compatible(path);
    reset_modules();
    return 0;
}
