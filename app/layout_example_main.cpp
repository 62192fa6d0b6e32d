// Example driver: lays out the workpiece block that the settings file in the
// current folder describes ([DMFdata] INITIAL SIZE, [Define] PITCH(WORK)) and prints the
// grid's layout and memory use.
#include <cstdio>
#include <string>

#include "definitions/text_syntax.h"
#include "platform/profile.h"
#include "workpiece/height_grid.h"

namespace {

const char* const SETTINGS_FILE = "./kirnex.ini";

// Reads "(min x, min y, min z, width, depth, height)" into block_box.
void read_block_box() {
    std::string text =
        platform::profile_get_string("DMFdata", "INITIAL SIZE", "(0,0,0,100,100,30)", SETTINGS_FILE);
    double v[6] = {};
    int pos = 0;
    read_double_at(pos, text.c_str(), v[0]);
    for (int i = 1; i < 6; ++i) read_next_double(pos, text.c_str(), v[i]);
    block_box.min_corner = {v[0], v[1], v[2]};
    block_box.max_corner = {v[0] + v[3], v[1] + v[4], v[2] + v[5]};
}

void read_work_pitch() {
    std::string text = platform::profile_get_string("Define", "PITCH(WORK)", "1.0", SETTINGS_FILE);
    double pitch = 0.0;
    int pos = 0;
    read_double_at(pos, text.c_str(), pitch);
    if (pitch > 0.0) grid_config.work_pitch = grid_config.configured_pitch = pitch;
}

}  // namespace

int main() {
    read_block_box();
    read_work_pitch();
    choose_auto_pitch();
    if (!lay_out_block_grid() || !alloc_height_grid(1)) {
        std::fprintf(stderr, "Memory over! Try again!\n");
        return 1;
    }
    height_grid.allocated = 1;
    init_block_and_fit_view();
    std::printf("block (%g,%g,%g)-(%g,%g,%g)\n", block_box.min_corner.x, block_box.min_corner.y,
                block_box.min_corner.z, block_box.max_corner.x, block_box.max_corner.y,
                block_box.max_corner.z);
    std::printf("grid %d x %d nodes at pitch %g mm, %zu bytes\n", height_grid.nx, height_grid.ny,
                height_grid.pitch, height_grid_bytes());
    free_height_grid();
    return 0;
}
