// The sources of the workpiece edits; see edit_source.h.
#include "workpiece/edit_source.h"

#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"

// Picks whichever buffer is not current by comparing the current pointer with the A buffer, so the
// answer changes when the current pointer switches.
float* other_pair_heights() {
    const HeightGrid& g = height_grid;
    if (!grid_config.backup_enabled || g.heights_b == nullptr) return nullptr;
    return g.heights == g.heights_a ? g.heights_b : g.heights_a;
}

CellAttribute* other_pair_attributes() {
    const HeightGrid& g = height_grid;
    if (!grid_config.backup_enabled || g.attributes_b == nullptr) return nullptr;
    return g.attributes == g.attributes_a ? g.attributes_b : g.attributes_a;
}

// The result is borrowed: the other buffer, or scratch storage that stays valid only until the
// vector is resized or destroyed.
const float* backup_heights(std::vector<float>& scratch) {
    if (const float* other = other_pair_heights()) return other;
    scratch.assign(height_grid.heights, height_grid.heights + height_grid.cells);
    return scratch.data();
}

// Attributes choose their source separately from heights, testing their own B pointer.
const CellAttribute* backup_attributes(std::vector<CellAttribute>& scratch) {
    if (const CellAttribute* other = other_pair_attributes()) return other;
    scratch.assign(height_grid.attributes, height_grid.attributes + height_grid.cells);
    return scratch.data();
}
