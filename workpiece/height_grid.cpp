// Storage of the height grid: grow-only allocation of its layers and the view's display
// buffers, share mode in named shared memory, the backup pair for undo, block layout,
// automatic pitch, memory use and removed volume.
// Allocation never throws: every buffer comes from new (std::nothrow), and any failure
// releases every grid buffer, so a grid is either complete or absent. A shared mapping is
// used only when its checked size covers the whole layer.
#include "workpiece/height_grid.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "platform/switches.h"
#include "platform/system.h"
#include "workpiece/stroke_list.h"

// These records are the shared state that the functions below work on, so order matters.
// choose_auto_pitch sets the pitch, lay_out_block_grid turns the block box and pitch into origin
// and node counts, alloc_height_grid makes buffers for those counts, and init_block_and_fit_view
// fills the heights when no model is held.
HeightGrid height_grid;
BlockBox block_box;
GridAxisMap grid_axis_map;
ModelBackup model_backup;
WatchedCell watched_cell;
double removed_volume_result = 0.0;

GridConfig grid_config;
ViewFit view_fit;
DiscolourLevels discolour_levels;
MachinePosition machine_position;
ReferenceModels reference_models;

namespace {

// The grid's memory limit when the physical memory cannot be read.
constexpr std::uint64_t FALLBACK_MEMORY_LIMIT = std::uint64_t{8} << 30;

// Work pitches (mm) that AUTO tries, finest first.
constexpr double PITCH_TABLE[] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.025, 0.05, 0.1,
                                  0.2,   0.25,  0.5,   1.0,  1.5,  2.0,   2.5,  3.0,
                                  4.0,   5.0,   6.0,   7.0,  8.0,  9.0,   10.0};

template <class T>
T* new_array(std::size_t count) {
    // A failed allocation gives null here, which the make functions pass up as false. Plain
    // numeric elements come back uninitialised, so heights hold nothing usable until a fill or a
    // load writes them.
    return new (std::nothrow) T[count];
}

// Takes the pointer by reference and nulls it, because a null pointer is what make_buffer and
// make_layer read as "missing, allocate it". It also makes a second release do nothing.
template <class T>
void delete_array(T*& p) {
    delete[] p;
    p = nullptr;
}

// Widened before callers multiply by an element size, so byte counts are not computed in int.
std::size_t cell_count() {
    return static_cast<std::size_t>(height_grid.cells);
}

int largest_side(int nx, int ny) {
    return std::max(nx, ny);
}

// Which buffer groups the next allocation has to make anew because the model grew past
// the memo. On the first allocation every group counts as grown.
struct GrowPlan {
    bool points = false;
    bool coordinates = false;
    bool cell_group = false;
    bool row_group = false;  // row_scratch and u_sides
    bool v_sides = false;
};

// Compares the counts of the last successful allocation with the new ones, separately for each
// size a buffer depends on. Going from 400 x 100 to 200 x 200 nodes keeps the cell group (40000
// cells both times) and the row group, but v_sides grows from 100 to 200 and is made anew.
GrowPlan plan_growth() {
    const HeightGrid& g = height_grid;
    GrowPlan plan;
    // heights_a stands for the whole grid: when it is null, nothing from an earlier allocation is
    // counted on.
    if (g.heights_a == nullptr) {
        plan = GrowPlan{true, true, true, true, true};
        return plan;
    }
    const int memo_side = largest_side(g.memo_nx, g.memo_ny);
    const int side = largest_side(g.nx, g.ny);
    // Sides up to 300 share the minimum capacity, so growing from 100 to 250 nodes keeps the point
    // buffer, while growing from 250 to 400 replaces it.
    plan.points = memo_side < side && side > POINT_BUFFER_MIN;
    plan.coordinates = memo_side < side;
    plan.cell_group = static_cast<long long>(g.memo_nx) * g.memo_ny < g.cells;
    plan.row_group = g.memo_nx < g.nx;
    plan.v_sides = g.memo_ny < g.ny;
    return plan;
}

// Pair a's heights (or attributes, line tags) come from shared memory exactly when share
// mode is on; a layer of the wrong kind or under another share name must be made anew.
bool layer_kind_matches(const platform::SharedMapping& mapping, const char* suffix) {
    if (!grid_config.share_mode) return mapping.data == nullptr;
    // A share name changed while share mode stays on also fails here: with the name PART, the
    // heights must be mapped as /PART_TOP.
    return mapping.data != nullptr && mapping.name == "/" + grid_config.share_name + suffix;
}

// Unmaps a layer that lives in shared memory, or frees it.
template <class T>
void release_mapped_or_owned(T*& p, platform::SharedMapping& mapping) {
    // The mapping record decides who owns the memory. Mapped memory must never reach delete[], and
    // the pointer is nulled in both branches so that make_layer sees the layer as missing.
    if (mapping.data != nullptr) {
        platform::shared_memory_release(mapping);
        p = nullptr;
    } else {
        delete_array(p);
    }
}

// Releases the layers sized by the cell count. It leaves g.heights and g.attributes alone, so
// these must not be used until alloc_height_grid points them at pair a again or
// release_all_buffers nulls them.
void release_cell_group() {
    HeightGrid& g = height_grid;
    delete_array(g.projected_nodes);
    release_mapped_or_owned(g.heights_a, g.map_heights);
    release_mapped_or_owned(g.attributes_a, g.map_attributes);
    delete_array(g.heights_b);
    delete_array(g.attributes_b);
    release_mapped_or_owned(g.line_tags, g.map_line_tags);
}

// Frees the layers that the configuration no longer keeps or that live in the wrong kind
// of memory, so that the allocation below makes them as the configuration now says.
void release_unwanted_layers() {
    HeightGrid& g = height_grid;
    if (!grid_config.backup_enabled) {
        delete_array(g.heights_b);
        delete_array(g.attributes_b);
    }
    // The line layer goes for either of two reasons, being switched off or living in the wrong
    // kind of memory. Heights and attributes have no switch, so only their kind is tested.
    if (!grid_config.line_layer_enabled || !layer_kind_matches(g.map_line_tags, "_TOPN"))
        release_mapped_or_owned(g.line_tags, g.map_line_tags);
    if (!layer_kind_matches(g.map_heights, "_TOP"))
        release_mapped_or_owned(g.heights_a, g.map_heights);
    if (!layer_kind_matches(g.map_attributes, "_TOPC"))
        release_mapped_or_owned(g.attributes_a, g.map_attributes);
}

// Maps SHARE NAME + suffix with at least `bytes` bytes. The mapping is kept only when its
// checked size covers the layer; a smaller object is never written.
void* map_shared_layer(const char* suffix, std::size_t bytes, platform::SharedMapping& mapping) {
    // Opened into a local record first, so the grid's own mapping record changes only after the
    // size check has passed.
    platform::SharedMapping opened;
    if (!platform::shared_memory_open(grid_config.share_name + suffix, bytes, opened)) {
        return nullptr;
    }
    if (opened.data == nullptr || opened.size < bytes) {
        platform::shared_memory_release(opened);
        return nullptr;
    }
    mapping = std::move(opened);
    return mapping.data;
}

// A layer that is still present is taken as large enough, because the release step has already
// dropped those that are too small or of the wrong kind. It must therefore run after that step.
template <class T>
bool make_layer(T*& p, std::size_t count, bool shared, const char* suffix,
                platform::SharedMapping& mapping) {
    if (p != nullptr) return true;
    if (shared) {
        p = static_cast<T*>(map_shared_layer(suffix, count * sizeof(T), mapping));
    } else {
        p = new_array<T>(count);
    }
    return p != nullptr;
}

template <class T>
bool make_buffer(T*& p, std::size_t count) {
    if (p == nullptr) p = new_array<T>(count);
    return p != nullptr;
}

// Allocates every missing buffer in the fixed order: point buffer, node coordinates, the
// cell group (without the projected nodes in batch mode), row scratch and u sides, v sides.
bool make_missing_buffers() {
    // On failure the buffers made so far stay allocated; alloc_height_grid then frees them all,
    // which keeps the grid complete or absent.
    HeightGrid& g = height_grid;
    const std::size_t c = cell_count();
    const std::size_t side = static_cast<std::size_t>(largest_side(g.nx, g.ny));
    const bool shared = grid_config.share_mode != 0;
    // Capacity follows the longer side but never drops below the minimum: 200 x 100 nodes give 303
    // points, 400 x 100 give 403.
    if (!make_buffer(g.points, std::max<std::size_t>(POINT_BUFFER_MIN, side) + 3)) return false;
    if (!make_buffer(g.node_coordinates, side)) return false;
    // Only the window reads the projected nodes; a batch run never draws.
    if (!batch_mode && !make_buffer(g.projected_nodes, 2 * c)) return false;
    if (!make_layer(g.heights_a, c, shared, "_TOP", g.map_heights)) return false;
    if (!make_layer(g.attributes_a, c, shared, "_TOPC", g.map_attributes)) return false;
    if (grid_config.backup_enabled) {
        if (!make_buffer(g.heights_b, c)) return false;
        if (!make_buffer(g.attributes_b, c)) return false;
    }
    if (grid_config.line_layer_enabled &&
        !make_layer(g.line_tags, c, shared, "_TOPN", g.map_line_tags))
        return false;
    if (!make_buffer(g.row_scratch, static_cast<std::size_t>(g.nx))) return false;
    if (!make_buffer(g.u_sides, static_cast<std::size_t>(g.nx) + 2)) return false;
    if (!make_buffer(g.v_sides, static_cast<std::size_t>(g.ny) + 2)) return false;
    return true;
}

// Besides the range check, this requires cells to agree with nx and ny, so set_grid_lattice must
// have run for these counts. The product is formed in 64 bits: 50000 x 50000 is 2.5 billion, more
// than an int holds, and is refused.
bool grid_counts_valid() {
    const HeightGrid& g = height_grid;
    if (g.nx < 2 || g.ny < 2) return false;
    const long long product = static_cast<long long>(g.nx) * g.ny;
    return product <= INT_MAX && g.cells == product;
}

// Mapped names are compared as one leading slash, the share name and a suffix, so a slash inside
// the share name is refused.
bool share_name_valid() {
    const std::string& name = grid_config.share_name;
    return !name.empty() && name.size() <= SHARE_NAME_MAX_CHARS &&
           name.find('/') == std::string::npos;
}

void release_all_buffers() {
    HeightGrid& g = height_grid;
    delete_array(g.points);
    delete_array(g.node_coordinates);
    release_cell_group();
    delete_array(g.row_scratch);
    delete_array(g.u_sides);
    delete_array(g.v_sides);
    // The current-layer pointers only alias pair a or b, so they are nulled, not freed. The zeroed
    // memo makes the next allocation count as growth throughout.
    g.heights = nullptr;
    g.attributes = nullptr;
    g.memo_nx = 0;
    g.memo_ny = 0;
}

void fill_node_coordinates() {
    HeightGrid& g = height_grid;
    const int side = largest_side(g.nx, g.ny);
    // Each coordinate is a fresh product, not a running sum, so rounding errors do not build up
    // along the row.
    for (int i = 0; i < side; ++i) g.node_coordinates[i] = i * g.pitch;
}

// The buffer pair that is not current: the backup.
float* other_heights() {
    // After an undo the current layer is heights_b and this returns heights_a; the roles of the
    // pairs swap without any data moving.
    const HeightGrid& g = height_grid;
    return g.heights == g.heights_a ? g.heights_b : g.heights_a;
}

CellAttribute* other_attributes() {
    const HeightGrid& g = height_grid;
    return g.attributes == g.attributes_a ? g.attributes_b : g.attributes_a;
}

// The current heights must be non-null as well, since other_heights and other_attributes find the
// backup by comparing with the current pointers.
bool backup_pair_present() {
    const HeightGrid& g = height_grid;
    return grid_config.backup_enabled && g.heights != nullptr && g.heights_b != nullptr &&
           g.attributes_b != nullptr && g.heights_a != nullptr && g.attributes_a != nullptr;
}

// A pure exchange, so running it twice restores the start; that is how a second undo acts as a
// redo. Values derived from these (cells, nx_1, ny_1, cell_area) are not exchanged and must be
// recomputed by the caller.
void exchange_backup_descriptors() {
    HeightGrid& g = height_grid;
    ModelBackup& b = model_backup;
    std::swap(g.max_x, b.max_x);
    std::swap(g.max_y, b.max_y);
    std::swap(g.top_z, b.top_z);
    std::swap(g.x0, b.x0);
    std::swap(g.y0, b.y0);
    std::swap(g.bottom_z, b.bottom_z);
    for (int k = 0; k < 3; ++k) {
        std::swap(machine_position.program_position[k], b.program_position[k]);
        std::swap(machine_position.work_offset[k], b.work_offset[k]);
    }
    std::swap(g.pitch, b.pitch);
    std::swap(g.nx, b.nx);
    std::swap(g.ny, b.ny);
    std::swap(g.attribute_colouring, b.attribute_colouring);
    std::swap(g.state, b.state);
}

}  // namespace

// Level 1 keeps both the backup and the line layer, 2 only the backup, 3 only the line layer, 4
// neither; a level outside 1 to 4 becomes 1. Only the switches change here; the buffers follow at
// the next alloc_height_grid.
void set_grid_data_level(int level) {
    if (level < 2 || level > 4) level = 1;
    grid_config.data_level = level;
    grid_config.line_layer_enabled = (level == 2 || level == 4) ? 0 : 1;
    grid_config.backup_enabled = (level == 3 || level == 4) ? 0 : 1;
}

void reset_height_grid() {
    // Everything is released before the records are overwritten, because the records hold the only
    // pointers and mappings by which the memory can be released.
    free_height_grid();
    free_basic_model_grid();
    delete_array(reference_models.merge_grid);
    height_grid = HeightGrid{};
    block_box = BlockBox{};
    grid_axis_map = GridAxisMap{};
    model_backup = ModelBackup{};
    watched_cell = WatchedCell{};
    removed_volume_result = 0.0;
    grid_config = GridConfig{};
    view_fit = ViewFit{};
    discolour_levels = DiscolourLevels{};
    machine_position = MachinePosition{};
    reference_models = ReferenceModels{};
}

int node_count_for_extent(double extent, double pitch) {
    // Written as a negated comparison so that a NaN pitch is refused along with zero and negative
    // ones.
    if (!(pitch > 0.0)) return 0;
    // Rounds to the nearest number of intervals and adds one node: 100 mm at 0.5 mm gives 201.5,
    // cut to 201 nodes. An extent of 0.2 mm gives 1.9, cut to 1, and is then raised to the minimum
    // of 2.
    const double n = std::trunc(extent / pitch + 1.5);
    if (!(n < static_cast<double>(INT_MAX))) return 0;  // too many nodes, or NaN
    return n < 2.0 ? 2 : static_cast<int>(n);
}

int block_node_counts(int& nx, int& ny) {
    const BlockBox& box = block_box;
    const int x = node_count_for_extent(box.max_corner.x - box.min_corner.x, height_grid.pitch);
    const int y = node_count_for_extent(box.max_corner.y - box.min_corner.y, height_grid.pitch);
    // Each side may fit an int while the product does not, so the product is checked in 64 bits.
    // nx and ny are written only after this, so a failure leaves the caller's values alone.
    if (x == 0 || y == 0 || static_cast<long long>(x) * y > INT_MAX) return 0;
    nx = x;
    ny = y;
    return 1;
}

// Needs the origin and pitch in place already, and a product that fits an int. The maximum lies
// one interval short of the node count: 201 nodes at 0.5 mm from x0 = 0 end at 100 mm.
void set_grid_lattice(int nx, int ny) {
    HeightGrid& g = height_grid;
    g.nx = nx;
    g.ny = ny;
    g.nx_1 = nx - 1;
    g.ny_1 = ny - 1;
    g.cells = nx * ny;
    g.cell_area = g.pitch * g.pitch;
    g.max_x = g.x0 + g.nx_1 * g.pitch;
    g.max_y = g.y0 + g.ny_1 * g.pitch;
}

int lay_out_block_grid() {
    HeightGrid& g = height_grid;
    BlockBox& box = block_box;
    int nx = 0, ny = 0;
    if (!block_node_counts(nx, ny)) return 0;
    // The origin has to be set before set_grid_lattice, which computes max_x and max_y from it.
    g.x0 = box.min_corner.x;
    g.y0 = box.min_corner.y;
    g.bottom_z = box.min_corner.z;
    g.top_z = box.max_corner.z;
    set_grid_lattice(nx, ny);
    // The box takes over the snapped size: at 0.5 mm, a width of 100.2 mm becomes 100.0 (201
    // nodes) and 100.3 mm becomes 100.5 (202 nodes).
    box.max_corner.x = g.max_x;
    box.max_corner.y = g.max_y;
    return 1;
}

// Old buffers go before the larger ones are requested, so the two sizes never have to fit in
// memory together. Their contents are lost, not copied.
void release_growing_grid_buffers() {
    HeightGrid& g = height_grid;
    const GrowPlan plan = plan_growth();
    if (plan.points) delete_array(g.points);
    if (plan.coordinates) delete_array(g.node_coordinates);
    if (plan.cell_group) release_cell_group();
    if (plan.row_group) {
        delete_array(g.row_scratch);
        delete_array(g.u_sides);
    }
    if (plan.v_sides) delete_array(g.v_sides);
    release_unwanted_layers();
}

std::uint64_t grid_memory_limit() {
    // A configured limit is returned as it is; the caps from physical memory and address space
    // apply only to the automatic limit.
    if (grid_config.max_grid_bytes > 0) return grid_config.max_grid_bytes;
    const std::uint64_t physical = platform::memory_status().total_bytes;
    std::uint64_t limit = physical > 0 ? physical / 2 : FALLBACK_MEMORY_LIMIT;
    const std::uint64_t address_space = platform::address_space_limit();
    // Zero from the platform call is treated as no limit; otherwise half of it may lower the
    // result further.
    if (address_space > 0) limit = std::min(limit, address_space / 2);
    return limit;
}

std::uint64_t grid_bytes_needed(long long nx, long long ny) {
    if (nx <= 0 || ny <= 0) return 0;
    const std::uint64_t c = static_cast<std::uint64_t>(nx) * static_cast<std::uint64_t>(ny);
    const std::uint64_t m = static_cast<std::uint64_t>(std::max(nx, ny));
    // Per cell: 4 bytes of height, 1 of attribute and 4 for the two 16-bit projected coordinates,
    // which are counted in batch mode too. A backup pair adds 5 and the line tags 4, giving 18
    // with both layers on.
    std::uint64_t per_cell = 9;
    if (grid_config.backup_enabled) per_cell += 5;
    if (grid_config.line_layer_enabled) per_cell += 4;
    // 8 bytes per node coordinate, 12 per column (row scratch 4, u_sides 8), 8 per row and 8 per
    // screen point. The 56 covers the fixed extras: two spare doubles in each side array (32) and
    // three spare points (24). With both layers, 1000 x 500 nodes need 9,032,056 bytes.
    return per_cell * c + 8 * m + 12 * static_cast<std::uint64_t>(nx) +
           8 * static_cast<std::uint64_t>(ny) + 8 * std::max<std::uint64_t>(POINT_BUFFER_MIN, m) +
           56;
}

// Success does not set state or allocated and does not fill heights. A refusal also drops the grid
// that was held before, so callers cannot go on with the old model after a 0.
int alloc_height_grid(int fill_coordinates) {
    HeightGrid& g = height_grid;
    if (!grid_counts_valid() || (grid_config.share_mode && !share_name_valid()) ||
        grid_bytes_needed(g.nx, g.ny) > grid_memory_limit()) {
        free_height_grid();
        return 0;
    }
    if (g.heights_a != nullptr) {
        release_growing_grid_buffers();
    } else {
        release_all_buffers();  // first allocation: nothing is kept
    }
    // Has to be read after the release step and before the make step: only in between does a null
    // heights_b show that the second pair is about to be new or is not kept.
    const bool fresh_backup_pair = g.heights_b == nullptr;
    if (!make_missing_buffers()) {
        free_height_grid();
        return 0;
    }
    // A new second pair holds no model yet: forget the descriptors of the old backup, so
    // that undo cannot take a lattice larger than the new buffers.
    if (fresh_backup_pair) model_backup = ModelBackup{};
    // Pair a becomes current even if an undo had left pair b current; no layer contents are
    // carried over.
    g.heights = g.heights_a;
    g.attributes = g.attributes_a;
    // The memo is written only after complete success, as plan_growth relies on it as a size the
    // buffers really have.
    g.memo_nx = g.nx;
    g.memo_ny = g.ny;
    if (fill_coordinates) fill_node_coordinates();
    return 1;
}

// Counts, origin and pitch stay in the grid record; only buffers, backup descriptors, state and
// the allocated mark are cleared.
void free_height_grid() {
    HeightGrid& g = height_grid;
    release_all_buffers();
    model_backup = ModelBackup{};
    g.state = MODEL_STATE_NONE;
    g.allocated = 0;
}

std::size_t height_grid_bytes() {
    const HeightGrid& g = height_grid;
    if (g.state == MODEL_STATE_NONE) return 0;
    std::size_t bytes = static_cast<std::size_t>(grid_bytes_needed(g.nx, g.ny));
    if (reference_models.basic_grid != nullptr) bytes += 4 * cell_count();
    return bytes;
}

void choose_auto_pitch() {
    GridConfig& cfg = grid_config;
    if (cfg.auto_pitch) {
        const double width = block_box.max_corner.x - block_box.min_corner.x;
        const double depth = block_box.max_corner.y - block_box.min_corner.y;
        // The first pitch that fits wins, and so the finest one. For a 100 x 100 mm block and a
        // limit of 1,000,000 cells, 0.1 mm needs 1001 x 1001 = 1,002,001 and fails, while 0.2 mm
        // needs 501 x 501 = 251,001 and is taken. If none fits, configured_pitch keeps its earlier
        // value.
        for (double p : PITCH_TABLE) {
            const double nx = std::max(2.0, std::trunc(width * (1.0 / p) + 1.5));
            const double ny = std::max(2.0, std::trunc(depth * (1.0 / p) + 1.5));
            if (nx * ny <= static_cast<double>(cfg.auto_cell_limit)) {
                cfg.configured_pitch = p;
                break;
            }
        }
        // Applied after the search, so the result can be a pitch that is not in the table.
        if (cfg.minimum_pitch > 0.0)
            cfg.configured_pitch = std::max(cfg.configured_pitch, cfg.minimum_pitch);
    }
    cfg.work_pitch = cfg.configured_pitch;
    height_grid.pitch = cfg.work_pitch;
    if (cfg.auto_move_pitch) cfg.move_pitch = cfg.work_pitch * cfg.move_pitch_factor;
}

// Copies the current layers over whatever the other pair held, so only one earlier model is ever
// kept. A grid that is allocated but has state 0 also returns 0.
int backup_model() {
    const HeightGrid& g = height_grid;
    if (!backup_pair_present()) return 0;
    ModelBackup& b = model_backup;
    b.max_x = g.max_x;
    b.max_y = g.max_y;
    b.top_z = g.top_z;
    b.x0 = g.x0;
    b.y0 = g.y0;
    b.bottom_z = g.bottom_z;
    for (int k = 0; k < 3; ++k) {
        b.program_position[k] = machine_position.program_position[k];
        b.work_offset[k] = machine_position.work_offset[k];
    }
    b.pitch = g.pitch;
    b.nx = g.nx;
    b.ny = g.ny;
    b.attribute_colouring = g.attribute_colouring;
    b.state = g.state;
    std::memcpy(other_attributes(), g.attributes, cell_count());
    std::memcpy(other_heights(), g.heights, cell_count() * sizeof(float));
    return g.state;
}

void swap_model_with_backup() {
    HeightGrid& g = height_grid;
    // alloc_height_grid and free_height_grid clear model_backup, so counts below 2 mean that
    // nothing has been saved into the other pair yet.
    if (!backup_pair_present() || model_backup.nx < 2 || model_backup.ny < 2) return;
    const int old_nx = g.nx;
    const int old_ny = g.ny;
    const double old_x0 = g.x0;
    const double old_y0 = g.y0;
    exchange_backup_descriptors();
    // The backup does not store lowest_z, so it starts again from the restored bottom.
    g.lowest_z = g.bottom_z;
    g.cells = g.nx * g.ny;
    g.nx_1 = g.nx - 1;
    g.ny_1 = g.ny - 1;
    g.cell_area = g.pitch * g.pitch;
    if (g.nx != old_nx || g.ny != old_ny) {
        view_fit.display_step_stale = 1;
        // The view centre is measured from the grid origin. When x0 moves from 0 to 10, a centre
        // of 50 becomes 40 and still shows the same work position.
        if (g.x0 != old_x0) view_fit.centre.x -= g.x0 - old_x0;
        if (g.y0 != old_y0) view_fit.centre.y -= g.y0 - old_y0;
    }
    // Undo only switches pointers, so its cost here does not depend on the grid size. Both layers
    // must switch together to stay in the same pair.
    g.heights = other_heights();
    g.attributes = other_attributes();
    // There is one line-tag layer, not one per pair, so its tags belong to the model just left. It
    // is cleared after cells has been recomputed, because the clear covers cell_count() entries.
    clear_line_number_layer();
}

void clear_line_number_layer() {
    const HeightGrid& g = height_grid;
    if (!grid_config.line_layer_enabled || g.line_tags == nullptr) return;
    std::memset(g.line_tags, 0, cell_count() * sizeof(std::int32_t));
}

void clear_attribute_layers() {
    const HeightGrid& g = height_grid;
    if (g.attributes_a != nullptr) std::memset(g.attributes_a, 0, cell_count());
    if (grid_config.backup_enabled && g.attributes_b != nullptr)
        std::memset(g.attributes_b, 0, cell_count());
}

// Heights are filled only when state is 0; a model already loaded keeps its heights, and just the
// watched cell, stroke list, view and levels are brought into line with it.
void init_block_and_fit_view() {
    HeightGrid& g = height_grid;
    if (g.state == MODEL_STATE_NONE && g.heights != nullptr) {
        std::fill(g.heights, g.heights + cell_count(), static_cast<float>(g.top_z));
        g.lowest_z = g.bottom_z;
        // In share mode the heights are memory that other programs may map, so the model is not
        // marked as having every height at top_z.
        g.state = grid_config.share_mode ? MODEL_STATE_CUT : MODEL_STATE_UNCUT;
    }
    // Valid indices end at cells - 1, so this value matches no node.
    watched_cell.index = g.cells + 1;
    restart_stroke_list();  // points recorded on the old model mean nothing on this one
    if (!batch_mode) {
        if (view_fit.target_area) {
            // The target area is in work coordinates while the centre is relative to the grid
            // origin in x and y, hence the subtraction; z stays a work height.
            view_fit.centre.x = (view_fit.target_min.x + view_fit.target_max.x) / 2.0 - g.x0;
            view_fit.centre.y = (view_fit.target_min.y + view_fit.target_max.y) / 2.0 - g.y0;
            view_fit.centre.z = (view_fit.target_min.z + view_fit.target_max.z) / 2.0;
        } else {
            view_fit.centre.x = g.nx * g.pitch / 2.0;
            view_fit.centre.y = g.ny * g.pitch / 2.0;
            view_fit.centre.z = (g.top_z + g.lowest_z) / 2.0;
        }
    }
    // The largest of four distances, so flat or small blocks still get at least 300. The default
    // 100 x 100 x 30 block at 0.5 mm has its centre at 50.25 and gives max(300, 300, 1005, 1005) =
    // 1005.
    view_fit.eye_distance = std::max(
        {10.0 * (g.top_z - g.lowest_z), 300.0, 20.0 * view_fit.centre.x, 20.0 * view_fit.centre.y});
    // Levels set by the user survive a new model. Otherwise they span the lower two thirds of the
    // block: bottom 0 and top 30 give 0 and 20.
    if (!discolour_levels.set_by_user) {
        discolour_levels.lower_level = static_cast<float>(g.bottom_z);
        discolour_levels.upper_level =
            static_cast<float>(g.bottom_z + (g.top_z - g.bottom_z) * 2.0 / 3.0);
    }
}

// Changes only the current pair; the backup keeps its own heights, which is why removed_volume
// applies the bottom limit to both sides itself.
void clamp_grid_to_bottom() {
    const HeightGrid& g = height_grid;
    if (g.heights == nullptr) return;
    const float bottom = static_cast<float>(g.bottom_z);
    for (std::size_t k = 0; k < cell_count(); ++k) g.heights[k] = std::max(g.heights[k], bottom);
}

// Compares the pairs index by index, so the result has meaning only while both hold the same
// lattice. Removed material comes out negative, because the backup height is subtracted from the
// current one.
void removed_volume() {
    const HeightGrid& g = height_grid;
    removed_volume_result = 0.0;
    if (g.state == MODEL_STATE_NONE || !backup_pair_present()) return;
    const float* now = g.heights;
    const float* before = other_heights();
    // Material below the bottom never existed: a through-cut removes down to the bottom.
    const float bottom = static_cast<float>(g.bottom_z);
    double sum = 0.0;
    for (int j = 0; j < g.ny; ++j) {
        // Border nodes stand for half a cell and corners for a quarter, so the weights add up to
        // (nx - 1) x (ny - 1) cells. Lowering 201 x 201 nodes at 0.5 mm by 1 mm gives -40000 x
        // 0.25 = -10000 mm³.
        const double row_weight = (j == 0 || j == g.ny_1) ? 0.5 : 1.0;
        const std::size_t row = static_cast<std::size_t>(j) * static_cast<std::size_t>(g.nx);
        double row_sum = 0.0;
        for (int i = 0; i < g.nx; ++i) {
            const double w = (i == 0 || i == g.nx_1) ? 0.5 : 1.0;
            const double h = std::max(now[row + i], bottom);
            row_sum += (h - std::max(before[row + i], bottom)) * w;
        }
        sum += row_sum * row_weight;
    }
    removed_volume_result = sum * g.cell_area;
}

int alloc_basic_model_grid() {
    ReferenceModels& r = reference_models;
    const int count = height_grid.cells;
    // A grid of the right count is returned with its contents untouched; only a new one is filled
    // with NO_SURFACE.
    if (r.basic_grid != nullptr && r.basic_grid_count == count) return 1;
    free_basic_model_grid();
    if (count <= 0) return 0;
    r.basic_grid = new_array<float>(static_cast<std::size_t>(count));
    if (r.basic_grid == nullptr) return 0;
    std::fill(r.basic_grid, r.basic_grid + count, NO_SURFACE);
    r.basic_grid_count = count;
    return 1;
}

// Zeroing the count along with the pointer keeps the two in step for the test in
// alloc_basic_model_grid.
void free_basic_model_grid() {
    delete_array(reference_models.basic_grid);
    reference_models.basic_grid_count = 0;
}
