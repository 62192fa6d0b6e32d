// The plain workpiece-file reader. The header was checked against the stream's size, so the
// body reads below can only fall short on a read error. Heights are read a row per call;
// integer counts are converted in place after the row arrived.
#include "workpiece/dmf_reader.h"

#include <algorithm>
#include <cstring>

#include "workpiece/dmf_file.h"
#include "workpiece/dmf_tilted_reader.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/model_rotation.h"

namespace {

std::size_t row_start(int j, int nx) {
    // Both factors are widened before multiplying. Nodes are stored row by row, so row 2 of a
    // 100-wide grid starts at 200, and row_start(ny, nx) is the end of the whole layer.
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(nx);
}

bool read_uniform_body(const DmfHeader& h) {
    HeightGrid& g = height_grid;
    const std::size_t cells = static_cast<std::size_t>(g.cells);
    float height = 0.0f;
    // The values are read in file order without seeking. A layer the file lacks leaves its 0,
    // which then fills the whole grid.
    if (!dmf_read_height_row(&height, 1, h.quantum)) return false;
    std::fill(g.heights, g.heights + cells, height);
    g.top_z = height;
    CellAttribute attribute = 0;
    if (h.layout.has_attributes && !dmf_read(&attribute, 1)) return false;
    std::memset(g.attributes, attribute, cells);
    std::int32_t tag = 0;
    // The tag is read even if the grid has no line tags, so a file cut short there still counts as
    // a failure.
    if (h.layout.has_lines && !dmf_read(&tag, sizeof tag)) return false;
    if (g.line_tags != nullptr) std::fill(g.line_tags, g.line_tags + cells, tag);
    return true;
}

bool read_full_body(const DmfHeader& h) {
    HeightGrid& g = height_grid;
    const std::size_t cells = static_cast<std::size_t>(g.cells);
    for (int j = 0; j < g.ny; ++j) {
        float* row = g.heights + row_start(j, g.nx);
        if (!dmf_read_height_row(row, g.nx, h.quantum)) return false;
        // This only ever raises top_z, so read_dmf_body has to lower it first; otherwise the top
        // of the previous workpiece could remain.
        for (int i = 0; i < g.nx; ++i)
            if (row[i] > g.top_z) g.top_z = row[i];
    }
    if (h.layout.has_attributes) {
        if (!dmf_read(g.attributes, cells)) return false;
    } else {
        std::memset(g.attributes, 0, cells);
    }
    // Stopping early loses nothing, because the bottom Z behind the line layer was already taken
    // by read_dmf_header.
    if (g.line_tags == nullptr) return true;  // a line layer in the file is skipped
    if (h.layout.has_lines) return dmf_read(g.line_tags, cells * sizeof(std::int32_t)) == 1;
    std::memset(g.line_tags, 0, cells * sizeof(std::int32_t));
    return true;
}

bool grid_matches_header(const DmfHeader& h) {
    const HeightGrid& g = height_grid;
    // The body readers write by the grid's counts into its buffers, so a grid allocated for
    // another size must be refused before the first write.
    return dmf_stream.stream != nullptr && g.heights_a != nullptr && g.attributes_a != nullptr &&
           g.nx == h.nx && g.ny == h.ny && g.cells == h.nx * h.ny &&
           (!grid_config.line_layer_enabled || g.line_tags != nullptr);
}

void set_loaded_pitch(double pitch) {
    HeightGrid& g = height_grid;
    g.pitch = pitch;
    g.cell_area = pitch * pitch;
    if (g.node_coordinates == nullptr) return;
    // One table serves both axes, hence the longer side. It holds distances from the origin, not
    // machine coordinates: at pitch 0.5 it starts 0, 0.5, 1.0.
    const int side = std::max(g.nx, g.ny);
    for (int i = 0; i < side; ++i) g.node_coordinates[i] = i * pitch;
}

// The descriptors of the file's lattice, before the grid is allocated for it.
void lay_out_loaded_grid(const double origin[3], int nx, int ny) {
    HeightGrid& g = height_grid;
    g.x0 = origin[0];
    g.y0 = origin[1];
    g.nx = nx;
    g.ny = ny;
    g.nx_1 = nx - 1;
    g.ny_1 = ny - 1;
    // Cannot overflow, since parse_header refused counts whose product exceeds INT_MAX.
    g.cells = nx * ny;
    g.pitch = dmf_stream.header.pitch;
    g.cell_area = g.pitch * g.pitch;
    block_box.min_corner.x = g.x0;
    block_box.min_corner.y = g.y0;
}

int load_plain() {
    double origin[3];
    int nx = 0, ny = 0;
    // Nothing in the grid has changed yet, so a refused file leaves the workpiece alone. From
    // lay_out_loaded_grid on, the old descriptors are gone.
    const int header = read_dmf_header(origin, nx, ny);
    if (header != DMF_READ_OK) return header;
    lay_out_loaded_grid(origin, nx, ny);
    if (!alloc_height_grid(1)) {
        set_dmf_read_message(DMF_READ_NO_MEMORY);
        return DMF_READ_NO_MEMORY;
    }
    height_grid.allocated = 1;
    height_grid.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
    if (read_dmf_body() != DMF_READ_OK) {
        // The buffers may hold part of the file by now, so the grid is given up rather than left
        // half loaded.
        free_height_grid();
        set_dmf_read_message(DMF_READ_BROKEN);
        return DMF_READ_BROKEN;
    }
    init_block_and_fit_view();
    return DMF_READ_OK;
}

}  // namespace

int dmf_read_height_row(float* row, int nx, double quantum) {
    if (nx <= 0) return 1;
    // The 4-byte values land in the float row even when they are counts. Each is then copied out
    // as an integer and overwritten by its height, which needs no second buffer; memcpy avoids
    // reading a float object through an integer pointer.
    if (!dmf_read(row, static_cast<std::size_t>(nx) * sizeof(float))) return 0;
    if (quantum == 0.0) return 1;
    const float q = static_cast<float>(quantum);
    for (int i = 0; i < nx; ++i) {
        std::int32_t n;
        std::memcpy(&n, row + i, sizeof n);
        row[i] = dmf_height_from_count(n, q);
    }
    return 1;
}

int read_dmf_body() {
    HeightGrid& g = height_grid;
    const DmfHeader& h = dmf_stream.header;
    if (!grid_matches_header(h)) return DMF_READ_BROKEN;
    g.heights = g.heights_a;
    g.attributes = g.attributes_a;
    set_loaded_pitch(h.pitch);
    dmf_take_quantum(h.quantum);
    const bool uniform = h.grid_mode == DMF_GRID_UNIFORM;
    // A uniform file is an uncut block unless share_mode is on; a full file counts as cut even if
    // all its heights are equal.
    g.state = (grid_config.share_mode || !uniform) ? MODEL_STATE_CUT : MODEL_STATE_UNCUT;
    g.top_z = -99999.0;
    // The far edge lies nx - 1 pitches from the origin: x0 = 10, 101 nodes and pitch 0.5 give 60.
    g.max_x = g.x0 + g.nx_1 * g.pitch;
    g.max_y = g.y0 + g.ny_1 * g.pitch;
    if (!dmf_seek(h.layout.heights_offset)) return DMF_READ_BROKEN;
    if (!(uniform ? read_uniform_body(h) : read_full_body(h))) return DMF_READ_BROKEN;
    // Set only after all layers arrived. After a failed read these values are still the old ones,
    // though pitch, state and some heights are new.
    g.lowest_z = h.bottom_z;
    g.bottom_z = h.bottom_z;
    block_box.min_corner.z = h.bottom_z;
    block_box.max_corner = Vec3{g.max_x, g.max_y, g.top_z};
    return DMF_READ_OK;
}

int read_dmf_heights(int nx, int ny, double& pitch_out, float* heights_out) {
    const DmfHeader& h = dmf_stream.header;
    if (dmf_stream.stream == nullptr || heights_out == nullptr || nx != h.nx || ny != h.ny ||
        !dmf_seek(h.layout.heights_offset))
        return 0;
    // Written before any height is read, so when a read fails pitch_out has changed and
    // heights_out may be partly filled.
    pitch_out = h.pitch;
    if (h.grid_mode == DMF_GRID_UNIFORM) {
        float height = 0.0f;
        if (!dmf_read_height_row(&height, 1, h.quantum)) return 0;
        std::fill(heights_out, heights_out + row_start(ny, nx), height);
        return 1;
    }
    for (int j = 0; j < ny; ++j)
        if (!dmf_read_height_row(heights_out + row_start(j, nx), nx, h.quantum)) return 0;
    return 1;
}

int load_dmf_workpiece(const std::string& path) {
    int result = open_dmf_file(path);
    if (result == DMF_READ_OK) result = model_rotation.tilt_on_load ? load_dmf_tilted() : load_plain();
    // Runs after failures too: the stream is closed, the recorded message stays for the shell, and
    // the tilt switch is cleared so that it cannot affect the next load.
    close_dmf_file();
    model_rotation.tilt_on_load = 0;
    return result;
}
