// A hash of the finished workpiece for the benchmarks: FNV-1a over the height, attribute
// and (when enabled) line-tag layers, so equal grids give equal hashes and a change of the
// kernel that must not change results shows in the same run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"

inline std::uint32_t grid_hash() {
    const HeightGrid& g = height_grid;
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < bytes; ++k) hash = (hash ^ p[k]) * 16777619u;
    };
    const auto cells = static_cast<std::size_t>(g.cells);
    add(g.heights, cells * sizeof(float));
    add(g.attributes, cells);
    if (grid_config.line_layer_enabled) add(g.line_tags, cells * sizeof(std::int32_t));
    return hash;
}
