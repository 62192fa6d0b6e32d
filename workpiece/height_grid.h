// The workpiece: one height grid of nx x ny nodes at one pitch, row-major (index j*nx + i),
// each node with a float height, an attribute byte and, when enabled, an NC line tag.
// Invariants: heights and attributes point into the same buffer pair (a or b); buffers are
// only ever grown, never shrunk or resized in place, so a smaller model reuses them; the
// other pair holds the model as it was at the last backup_model. In share mode pair a and
// the line tags are named shared memory that other programs may map.
// The display buffers of the view are allocated and freed together with the grid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/shared_memory.h"
#include "workpiece/cell_attribute.h"
#include "workpiece/geometry.h"
#include "workpiece/grid_config.h"
#include "workpiece/machine_position.h"
#include "workpiece/reference_models.h"
#include "workpiece/view_fit.h"

// What the grid holds.
using ModelState = int;
constexpr ModelState MODEL_STATE_NONE = 0;   // no model
constexpr ModelState MODEL_STATE_UNCUT = 1;  // every height equals top_z
constexpr ModelState MODEL_STATE_CUT = 2;    // anything else

// Which nodes carry the paint mark (HeightGrid::attribute_colouring).
constexpr int ATTRIBUTE_COLOURING_NONE = 0;
constexpr int ATTRIBUTE_COLOURING_ALL = 1;
constexpr int ATTRIBUTE_COLOURING_SOME = 2;

// Smallest capacity of the view's point buffer; it holds max(300, nx, ny) + 3 points.
constexpr int POINT_BUFFER_MIN = 300;

// A screen point of the view's polygon batches, in pixels.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct HeightGrid {
    int allocated = 0;  // 1 once allocated and marked by the caller
    ModelState state = MODEL_STATE_NONE;
    int nx = 0, ny = 0;               // node counts along u (columns) and v (rows), >= 2
    int nx_1 = 0, ny_1 = 0;           // nx - 1, ny - 1
    int cells = 0;                    // nx x ny
    double pitch = 1.0;               // mm, node spacing (the effective PITCH(WORK))
    double cell_area = 1.0;           // mm², pitch x pitch
    double x0 = 0.0, y0 = 0.0;        // mm, work position of node (0, 0)
    double bottom_z = 0.0;            // mm, the block's bottom
    double lowest_z = 0.0;            // mm, lowest Z as loaded or laid out
    double max_x = 0.0, max_y = 0.0;  // mm, x0 + nx_1 x pitch, y0 + ny_1 x pitch
    double top_z = 0.0;               // mm, the block's top

    float* heights = nullptr;             // mm, current height layer (pair a or b)
    CellAttribute* attributes = nullptr;  // current attribute layer (same pair as heights)
    std::int32_t* line_tags = nullptr;    // NC line per node, 0 never cut; only with the line layer

    float* heights_a = nullptr;  // first pair; shared mappings in share mode
    CellAttribute* attributes_a = nullptr;
    float* heights_b = nullptr;  // second pair; only with the backup enabled
    CellAttribute* attributes_b = nullptr;
    platform::SharedMapping map_heights;     // share mode: SHARE NAME + "_TOP"
    platform::SharedMapping map_attributes;  // share mode: SHARE NAME + "_TOPC"
    platform::SharedMapping map_line_tags;   // share mode: SHARE NAME + "_TOPN"

    int memo_nx = 0, memo_ny = 0;         // nx and ny at the last successful allocation
    double* node_coordinates = nullptr;   // mm, i x pitch for i < max(nx, ny)
    std::int32_t* row_scratch = nullptr;  // nx 32-bit values: one row of heights or codes
    int attribute_colouring = ATTRIBUTE_COLOURING_NONE;

    // Display buffers of the view (their contents belong to the view):
    std::int16_t* projected_nodes = nullptr;  // pixels: cells x values, then cells y values
    double* u_sides = nullptr;                // nx + 2 doubles
    double* v_sides = nullptr;                // ny + 2 doubles
    ScreenPoint* points = nullptr;            // max(300, nx, ny) + 3 points
};

// The nominal block: minimum and maximum corner in work coordinates (mm).
struct BlockBox {
    Vec3 min_corner{0.0, 0.0, 0.0};
    Vec3 max_corner{100.0, 100.0, 30.0};
};

// For each grid axis u, v, w (w along the tool) the machine axis (0 X, 1 Y, 2 Z) serving as it.
struct GridAxisMap {
    int axis[3] = {0, 1, 2};
};

// Descriptors of the other buffer pair, exchanged with the live ones by the undo key.
struct ModelBackup {
    double max_x = 0.0, max_y = 0.0, top_z = 0.0;  // mm
    double x0 = 0.0, y0 = 0.0, bottom_z = 0.0;     // mm
    double program_position[3] = {0.0, 0.0, 0.0};  // mm, tool position
    double work_offset[3] = {0.0, 0.0, 0.0};       // mm
    double pitch = 0.0;                            // mm
    int nx = 0, ny = 0;
    int attribute_colouring = ATTRIBUTE_COLOURING_NONE;
    ModelState state = MODEL_STATE_NONE;
};

// The node whose first cut pauses a run; index cells + 1 means none.
struct WatchedCell {
    int index = 1;         // j x nx + i
    float height = 0.0f;   // mm, the node's height when it was picked
    int exact_height = 0;  // 1: fires only while the node still has that height
};

extern HeightGrid height_grid;
extern BlockBox block_box;
extern GridAxisMap grid_axis_map;
extern ModelBackup model_backup;
extern WatchedCell watched_cell;
extern double removed_volume_result;  // mm³, set by removed_volume

// Frees every buffer (grid and reference grids) and returns all records of this module
// (grid, block box, axis map, backup, watched cell, grid configuration, view fit,
// discolouration levels, machine position, reference models) to their start values.
void reset_height_grid();

// max(2, trunc(extent / pitch + 1.5)): the node count over an extent; 0 when pitch is not
// positive or the count does not fit an int.
int node_count_for_extent(double extent, double pitch);

// Sets nx, ny, nx_1, ny_1, cells, cell_area and max_x, max_y of a lattice of nx by ny nodes
// from the grid's origin and pitch.
void set_grid_lattice(int nx, int ny);

// Lays the grid descriptors over block_box at height_grid.pitch: origin, bottom and top,
// nx, ny, nx_1, ny_1, cells, cell_area, and max_x, max_y snapped to whole pitches (the box's
// maximum x and y too). Returns 1, or 0 (nothing changed) for a bad pitch or too many nodes.
int lay_out_block_grid();

// The bytes a grid may use: grid_config.max_grid_bytes when set, else half the physical
// memory (8 GiB when it cannot be read), and never more than half the address space the
// process is allowed.
std::uint64_t grid_memory_limit();
// The bytes the grid buffers of nx x ny nodes take with the current layer switches (as
// height_grid_bytes counts them, without a reference grid); 0 for counts below 1.
std::uint64_t grid_bytes_needed(long long nx, long long ny);

// The node counts of a block over block_box at height_grid.pitch (max(2, trunc(extent /
// pitch + 1.5)) each way). Returns 1, or 0 for a bad pitch or more nodes than an int holds.
int block_node_counts(int& nx, int& ny);

// Allocates or grows every grid buffer for the current nx, ny, cells; fills
// node_coordinates when fill_coordinates is non-zero. Returns 1, or 0 after freeing every
// buffer (out of memory, a grid over grid_memory_limit, a failed mapping, bad counts or
// share name); a grid over the limit is refused before anything is allocated. When the second
// pair is made anew, model_backup is cleared until the next backup_model.
int alloc_height_grid(int fill_coordinates);

// Frees or unmaps every grid buffer and clears model_backup; state and allocated become 0.
void free_height_grid();

// Frees the buffers whose required size grew since the memo (those alloc_height_grid will
// allocate again), and layers that the configuration no longer keeps.
void release_growing_grid_buffers();

// Bytes the grid buffers use; 0 when state is 0.
std::size_t height_grid_bytes();

// Chooses the effective work pitch (and an AUTO move pitch) from grid_config and block_box;
// writes grid_config.configured_pitch, grid_config.work_pitch and height_grid.pitch.
void choose_auto_pitch();

// Saves the descriptors into model_backup and the current layers into the other pair.
// Returns the state, or 0 when the backup is disabled or no grid exists.
int backup_model();

// Exchanges the current model and the backup (undo); nothing without a backup pair or
// before the first backup_model of the current buffers.
void swap_model_with_backup();

// line tags := 0 (when the line layer exists).
void clear_line_number_layer();

// attributes_a := 0 and, with the backup enabled, attributes_b := 0.
void clear_attribute_layers();

// Lays out an uncut block when state is 0, resets the watched cell and fits view_fit and
// the discolouration levels to the grid.
void init_block_and_fit_view();

// Every height := max(height, bottom_z).
void clamp_grid_to_bottom();

// removed_volume_result := the sum of (current - backup height) x node weight (mm³),
// both heights taken no lower than bottom_z; 0 without a grid or a backup pair.
void removed_volume();

// The Basic Model grid of reference_models for the current node count (remade when missing
// or of another count; a new grid starts at NO_SURFACE). Returns 1, or 0 with no grid kept.
int alloc_basic_model_grid();
void free_basic_model_grid();
