// The reference shapes laid onto the lattice of the current height grid: the Basic Model
// (one reference height per node, NO_SURFACE where the model has no surface) that the
// workpiece is compared against, and the Merge Model that is merged into it.
// The basic grid always holds basic_grid_count floats; it is remade when the grid's node
// count differs (alloc_basic_model_grid in height_grid.h). Both grids are new[] arrays
// (allocated with std::nothrow) and are released with delete[].
#pragma once

#include <string>

constexpr float NO_SURFACE = -100000.0f;

// Model types of a loaded reference.
constexpr int REFERENCE_TYPE_NONE = 0;
constexpr int REFERENCE_TYPE_DMF = 1;
constexpr int REFERENCE_TYPE_STL = 2;
constexpr int REFERENCE_TYPE_LOADER_FIRST = 6;  // loader plug-ins 1..3 are types 6..8

struct ReferenceModels {
    float* basic_grid = nullptr;           // mm, one reference height per node, or nullptr
    int basic_grid_count = 0;              // nodes the basic grid was allocated for
    float* merge_grid = nullptr;           // mm, the Merge Model per node, or nullptr
    int load_target = 0;                   // 0: a load fills the basic grid; else the merge grid
    int model_type = REFERENCE_TYPE_NONE;  // 0 none, 1 workpiece file, STL reader code, 6..8
    std::string reference_path;            // the Basic Model's file
};

extern ReferenceModels reference_models;
