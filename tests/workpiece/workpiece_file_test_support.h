// Shared set-up of the workpiece-file and export tests: a fresh temporary folder per test,
// every module of the file code reset, small grids laid out directly, and byte helpers.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/switches.h"
#include "workpiece/dmf_file.h"
#include "workpiece/height_grid.h"
#include "workpiece/lzms_codec.h"
#include "workpiece/model_rotation.h"

namespace wp_test {

class WorkpieceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_height_grid();
        reset_dmf_file();
        reset_model_rotation();
        reset_lzms_codec();
        batch_mode = 1;
        char pattern[] = "/tmp/kirnex_workpiece_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        reset_dmf_file();
        reset_height_grid();
        batch_mode = 0;
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string folder;
};

// Lays out an uncut grid of nx x ny nodes at pitch from (x0, y0), bottom to top, with
// cleared attribute and line layers. Returns 1, or 0 when the grid could not be made.
inline int make_grid(int nx, int ny, double pitch, double x0 = 0.0, double y0 = 0.0,
                     double bottom = 0.0, double top = 10.0) {
    block_box.min_corner = Vec3{x0, y0, bottom};
    block_box.max_corner = Vec3{x0 + (nx - 1) * pitch, y0 + (ny - 1) * pitch, top};
    height_grid.pitch = pitch;
    if (!lay_out_block_grid() || !alloc_height_grid(1)) return 0;
    height_grid.allocated = 1;
    height_grid.state = MODEL_STATE_NONE;
    init_block_and_fit_view();
    clear_line_number_layer();
    clear_attribute_layers();
    return 1;
}

// Gives the grid these heights (row-major) and marks it cut; top_z follows the highest.
inline void set_heights(const std::vector<float>& heights) {
    HeightGrid& g = height_grid;
    ASSERT_EQ(heights.size(), static_cast<std::size_t>(g.cells));
    std::memcpy(g.heights, heights.data(), heights.size() * sizeof(float));
    g.state = MODEL_STATE_CUT;
    g.top_z = heights[0];
    for (float h : heights)
        if (h > g.top_z) g.top_z = h;
}

inline std::vector<float> grid_heights() {
    return std::vector<float>(height_grid.heights, height_grid.heights + height_grid.cells);
}

inline std::vector<std::uint8_t> read_bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::string& name, const std::vector<std::uint8_t>& data) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

template <class T>
T value_at(const std::vector<std::uint8_t>& data, std::size_t offset) {
    T v{};
    if (offset + sizeof v <= data.size()) std::memcpy(&v, data.data() + offset, sizeof v);
    return v;
}

template <class T>
void put_value(std::vector<std::uint8_t>& data, std::size_t offset, T v) {
    std::memcpy(data.data() + offset, &v, sizeof v);
}

inline std::string fixture(const std::string& name) {
    return std::string(KIRNEX_FIXTURES) + "/" + name;
}

// Files left in the folder (temporary files included).
inline std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace wp_test
