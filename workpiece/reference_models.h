// The reference shapes laid onto the lattice of the current height grid: the Basic Model
// (one reference height per node, NO_SURFACE where the model has no surface) that the
// workpiece is compared against, and the Merge Model that is merged into it.
// The basic grid always holds basic_grid_count floats; it is remade when the grid's node
// count differs (alloc_basic_model_grid in height_grid.h). Both grids are new[] arrays
// (allocated with std::nothrow) and are released with delete[].
// A load either fills its target completely or fails with a message and releases it, so a
// grid that exists always holds a model.
#pragma once

#include <string>

#include "workpiece/cell_attribute.h"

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

// A message for the user, recorded by the reference functions; the shell shows it.
struct ReferenceMessage {
    std::string text;     // "" when the last call had nothing to say
    std::string caption;  // the message box caption
};

// Results of load_reference_model besides 1 (loaded) and 0 (failed, message recorded).
constexpr int REFERENCE_LOAD_OK = 1;
constexpr int REFERENCE_LOAD_FAILED = 0;
constexpr int REFERENCE_LOAD_OTHER_KIND = -1;  // neither a workpiece file nor an STL model

// How marking colours a node: the paint mark, or colour painting with one colour position.
constexpr int MARK_POSITION_PAINT = 99;  // position of the paint mark without colour painting
struct MarkColour {
    int colour_painting = 0;             // 1: DIFFERENCE COLOR names a pen
    int position = MARK_POSITION_PAINT;  // colour position 0-8, or 99 for the paint mark
};

// What difference painting compares (the [Define] DIFFERENCE keys).
struct DifferenceOptions {
    int area = 1;              // 1 PLUS (material left over), -1 MINUS (cut too deep)
    double margin = 0.01;      // mm
    int direction_normal = 0;  // 1 NORMAL: along the reference's surface normal; 0 HEIGHT
    MarkColour colour;         // the paint mark, or the pen of DIFFERENCE COLOR
    int recolour = 1;  // 1 (KEEP SAME COLOR NO): compared nodes within the margin are unmarked
};

// A measurement at a picked node against the reference surface (grid-local mm).
struct ReferenceMeasure {
    double dz = 0.0;        // workpiece height - reference height at the node
    double distance = 0.0;  // nearest distance to the reference, negative below it
    double work_point[3] = {0.0, 0.0, 0.0};
    double reference_point[3] = {0.0, 0.0, 0.0};
};

// Results of the measurements.
constexpr int MEASURE_DONE = 0;
constexpr int MEASURE_OUTSIDE = 1;     // no picked node (or the reference file cannot be read)
constexpr int MEASURE_NO_SURFACE = 2;  // the reference has no surface there

extern ReferenceModels reference_models;
extern ReferenceMessage reference_message;

// The byte marking writes for a colour position (0-8), and the value unmarking compares
// the pen bits with: the position for 0-7, 32 (bit 6) for 8.
CellAttribute mark_colour_byte(int position);
int mark_compare_value(int position);

// Lays the heights of another lattice onto the target lattice: each source cell is split
// along its diagonal into two planes. Target nodes outside the source stay NO_SURFACE.
void resample_height_grid(int source_nx, int source_ny, double source_x0, double source_y0,
                          double source_pitch, const float* source, int target_nx, int target_ny,
                          double target_x0, double target_y0, double target_pitch, float* target);

// Loads the model at path onto the current lattice into the basic grid (load_target 0) or
// into a new merge grid. Workpiece files (".DMF", ".DMFZ", compressed or not, unpacked in
// memory) and STL models are read here; REFERENCE_LOAD_OTHER_KIND is left to the loader
// plug-ins (nothing allocated then). On failure the message is recorded and the target
// grid released.
int load_reference_model(const std::string& path);

// The grid a load fills: the basic grid or a new merge grid (the old one freed). nullptr
// after recording "Memory over!".
float* reference_load_target();
// Releases the grid the load target names.
void release_reference_target();
void free_merge_model_grid();

// Merges the merge grid into the workpiece: mode >= 1 raises nodes to it, mode <= 0 lowers
// them to it (never below bottom_z). Returns 1, or 0 without a merge grid or workpiece.
int merge_model_into_workpiece(int mode);

// Marks or unmarks one attribute byte by the colour; marking makes the grid cut and its
// attribute_colouring "some nodes".
void mark_cell(CellAttribute& byte, const MarkColour& colour);
void unmark_cell(CellAttribute& byte, const MarkColour& colour);

// Marks, from a snapshot of the attributes, every node within radius (3-D) of a source node:
// one carrying the paint mark (position 99) or the position's pen, or one whose seed is not 0.
void spread_marks_from_attributes(int position, double radius);
void spread_marks_from_seeds(int position, double radius, const int* seeds);

// Paints the nodes where the workpiece deviates from the basic grid by more than the margin;
// seeds (one per node) receive 1 for each marked node. Returns 1, or 0 without a basic grid.
int paint_difference_to_reference(const DifferenceOptions& options, int* seeds);

// Measures at node (column i, row j) against the basic grid (measure_against_reference) or,
// without one, against the workpiece file at path.
int measure_against_reference(int i, int j, ReferenceMeasure& out);
int measure_against_reference_dmf(int i, int j, const std::string& path, ReferenceMeasure& out);
