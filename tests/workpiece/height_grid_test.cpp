// Height grid storage: block layout, automatic pitch, grow-only allocation, failure
// clean-up, memory use, backup and undo, removed volume and share mode.
#include "workpiece/height_grid.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/shared_memory.h"
#include "platform/switches.h"
#include "platform/system.h"

// Every grid buffer comes from the nothrow array new. The test binary replaces it so that
// a test can record the sizes asked for and make the n-th request fail.
namespace alloc_probe {
constexpr int MAX_RECORDS = 64;
bool armed = false;
int calls = 0;
int fail_at = 0;  // 1-based call that returns nullptr; 0 never
std::size_t sizes[MAX_RECORDS];

void arm(int fail_call = 0) {
    armed = true;
    calls = 0;
    fail_at = fail_call;
}
std::vector<std::size_t> disarm() {
    armed = false;
    return std::vector<std::size_t>(sizes, sizes + std::min(calls, MAX_RECORDS));
}
}  // namespace alloc_probe

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (alloc_probe::armed) {
        const int call = ++alloc_probe::calls;
        if (call <= alloc_probe::MAX_RECORDS) alloc_probe::sizes[call - 1] = size;
        if (call == alloc_probe::fail_at) return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

class HeightGridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_height_grid();
        batch_mode = 0;
    }
    void TearDown() override {
        alloc_probe::disarm();
        reset_height_grid();
        batch_mode = 0;
    }
};

// The calling order of the new-block command, without the view and the tool.
int make_block(double width, double depth, double height, double pitch) {
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{width, depth, height};
    height_grid.pitch = pitch;
    if (!lay_out_block_grid()) return 0;
    if (!alloc_height_grid(1)) return 0;
    height_grid.allocated = 1;
    height_grid.state = MODEL_STATE_NONE;
    height_grid.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
    init_block_and_fit_view();
    clear_line_number_layer();
    clear_attribute_layers();
    backup_model();
    return 1;
}

// Sets the node counts directly, as the file readers do.
void set_counts(int nx, int ny) {
    height_grid.nx = nx;
    height_grid.ny = ny;
    height_grid.nx_1 = nx - 1;
    height_grid.ny_1 = ny - 1;
    height_grid.cells = nx * ny;
}

bool every_buffer_released() {
    const HeightGrid& g = height_grid;
    return g.heights == nullptr && g.attributes == nullptr && g.line_tags == nullptr &&
           g.heights_a == nullptr && g.attributes_a == nullptr && g.heights_b == nullptr &&
           g.attributes_b == nullptr && g.node_coordinates == nullptr && g.row_scratch == nullptr &&
           g.projected_nodes == nullptr && g.u_sides == nullptr && g.v_sides == nullptr &&
           g.points == nullptr && g.map_heights.data == nullptr &&
           g.map_attributes.data == nullptr && g.map_line_tags.data == nullptr;
}

TEST_F(HeightGridTest, BlockLayoutCountsNodesAndSnapsTheMaximum) {
    struct Case {
        double width, depth, pitch;
        int nx, ny;
        double max_x, max_y;
    };
    const Case cases[] = {
        {100.0, 100.0, 1.0, 101, 101, 100.0, 100.0},
        {0.3, 100.0, 1.0, 2, 101, 1.0, 100.0},     // at least two nodes
        {100.4, 50.6, 1.0, 101, 52, 100.0, 51.0},  // rounded to the nearest whole pitch
        {10.0, 5.0, 0.25, 41, 21, 10.0, 5.0},
    };
    for (const Case& c : cases) {
        block_box.min_corner = Vec3{-5.0, 2.0, -10.0};
        block_box.max_corner = Vec3{-5.0 + c.width, 2.0 + c.depth, 20.0};
        height_grid.pitch = c.pitch;
        ASSERT_EQ(lay_out_block_grid(), 1);
        const HeightGrid& g = height_grid;
        EXPECT_EQ(g.nx, c.nx) << c.width;
        EXPECT_EQ(g.ny, c.ny) << c.depth;
        EXPECT_EQ(g.nx_1, c.nx - 1);
        EXPECT_EQ(g.cells, c.nx * c.ny);
        EXPECT_DOUBLE_EQ(g.max_x, -5.0 + c.max_x);
        EXPECT_DOUBLE_EQ(g.max_y, 2.0 + c.max_y);
        EXPECT_DOUBLE_EQ(block_box.max_corner.x, g.max_x);
        EXPECT_DOUBLE_EQ(block_box.max_corner.y, g.max_y);
        EXPECT_EQ(g.x0, -5.0);
        EXPECT_EQ(g.bottom_z, -10.0);
        EXPECT_EQ(g.top_z, 20.0);
        EXPECT_DOUBLE_EQ(g.cell_area, c.pitch * c.pitch);
    }
    height_grid.pitch = 0.0;
    EXPECT_EQ(lay_out_block_grid(), 0);
    height_grid.pitch = 1e-9;  // far too many nodes
    EXPECT_EQ(lay_out_block_grid(), 0);
}

TEST_F(HeightGridTest, NewBlockIsUncutAndTheViewIsFitted) {
    ASSERT_EQ(make_block(100.0, 100.0, 30.0, 1.0), 1);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.state, MODEL_STATE_UNCUT);
    EXPECT_EQ(g.nx, 101);
    EXPECT_EQ(g.max_x, 100.0);
    for (int k = 0; k < g.cells; ++k) ASSERT_EQ(g.heights[k], 30.0f);
    EXPECT_EQ(g.heights, g.heights_a);
    EXPECT_EQ(g.node_coordinates[100], 100.0);
    EXPECT_EQ(g.lowest_z, 0.0);
    EXPECT_EQ(watched_cell.index, g.cells + 1);
    EXPECT_DOUBLE_EQ(view_fit.centre.x, 50.5);  // nx x pitch / 2, not nx_1
    EXPECT_DOUBLE_EQ(view_fit.centre.z, 15.0);
    EXPECT_DOUBLE_EQ(view_fit.eye_distance, 1010.0);
    EXPECT_EQ(discolour_levels.lower_level, 0.0f);
    EXPECT_EQ(discolour_levels.upper_level, 20.0f);
    EXPECT_EQ(g.memo_nx, 101);
}

TEST_F(HeightGridTest, TargetAreaBatchModeAndUserLevelsChangeTheFit) {
    view_fit.target_area = 1;
    view_fit.target_min = Vec3{20.0, 30.0, -4.0};
    view_fit.target_max = Vec3{40.0, 50.0, 8.0};
    discolour_levels.set_by_user = 1;
    discolour_levels.upper_level = 7.0f;
    block_box.min_corner = Vec3{10.0, 10.0, 0.0};
    block_box.max_corner = Vec3{60.0, 60.0, 30.0};
    height_grid.pitch = 1.0;
    ASSERT_EQ(lay_out_block_grid(), 1);
    ASSERT_EQ(alloc_height_grid(1), 1);
    init_block_and_fit_view();
    EXPECT_DOUBLE_EQ(view_fit.centre.x, 20.0);  // middle of the box, relative to x0
    EXPECT_DOUBLE_EQ(view_fit.centre.y, 30.0);
    EXPECT_DOUBLE_EQ(view_fit.centre.z, 2.0);
    EXPECT_DOUBLE_EQ(view_fit.eye_distance, 600.0);
    EXPECT_EQ(discolour_levels.upper_level, 7.0f);

    height_grid.state = MODEL_STATE_NONE;
    view_fit.centre = Vec3{1.0, 2.0, 3.0};
    batch_mode = 1;
    init_block_and_fit_view();
    EXPECT_EQ(view_fit.centre.x, 1.0);  // no view in batch mode
    EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
}

TEST_F(HeightGridTest, AutoPitchPicksTheFinestTableEntryWithinTheLimit) {
    struct Case {
        double width, depth;
        int limit;
        double minimum, configured;
        double expected;
    };
    const Case cases[] = {
        {100, 100, 20000, 0.001, 0.7, 1.0},  // 101 x 101 fits, 0.5 gives 40401
        {100, 100, 50000, 0.001, 0.7, 0.5},
        {2000, 2000, 20000, 0.001, 0.7, 0.7},    // nothing fits up to 10.0: stays
        {1, 1, 20000, 0.001, 0.7, 0.01},         // 0.01 gives 101 x 101 = 10201
        {1, 1, 20000, 0.05, 0.7, 0.05},          // the minimum is a floor
        {0.001, 0.001, 20000, 0.0, 0.7, 0.001},  // the finest entry
    };
    for (const Case& c : cases) {
        grid_config = GridConfig{};
        grid_config.auto_pitch = 1;
        grid_config.auto_cell_limit = c.limit;
        grid_config.minimum_pitch = c.minimum;
        grid_config.configured_pitch = c.configured;
        block_box.min_corner = Vec3{5.0, 5.0, 0.0};
        block_box.max_corner = Vec3{5.0 + c.width, 5.0 + c.depth, 10.0};
        choose_auto_pitch();
        EXPECT_DOUBLE_EQ(height_grid.pitch, c.expected) << c.width << " limit " << c.limit;
        EXPECT_DOUBLE_EQ(grid_config.work_pitch, c.expected);
        EXPECT_DOUBLE_EQ(grid_config.configured_pitch, c.expected);
    }
}

TEST_F(HeightGridTest, AutoMovePitchFollowsTheWorkPitch) {
    grid_config.configured_pitch = 0.25;
    grid_config.move_pitch = 3.0;
    choose_auto_pitch();
    EXPECT_EQ(height_grid.pitch, 0.25);  // not AUTO: the configured pitch, no floor applied
    EXPECT_EQ(grid_config.move_pitch, 3.0);
    grid_config.auto_move_pitch = 1;
    grid_config.move_pitch_factor = 2.0;
    choose_auto_pitch();
    EXPECT_EQ(grid_config.move_pitch, 0.5);
}

TEST_F(HeightGridTest, MemoryUseCountsTheLayersKept) {
    EXPECT_EQ(height_grid_bytes(), 0u);  // no model
    ASSERT_EQ(make_block(100.0, 100.0, 30.0, 1.0), 1);
    EXPECT_EQ(height_grid_bytes(), 188902u);
    ASSERT_EQ(alloc_basic_model_grid(), 1);
    EXPECT_EQ(height_grid_bytes(), 188902u + 4u * 10201u);
    free_basic_model_grid();
    set_grid_data_level(4);
    EXPECT_EQ(height_grid_bytes(), 188902u - 9u * 10201u);
    set_grid_data_level(2);
    EXPECT_EQ(height_grid_bytes(), 188902u - 4u * 10201u);
}

TEST_F(HeightGridTest, DataLevelSetsTheTwoLayerSwitches) {
    struct Case {
        int level, stored, backup, lines;
    };
    const Case cases[] = {{1, 1, 1, 1}, {2, 2, 1, 0}, {3, 3, 0, 1}, {4, 4, 0, 0}, {7, 1, 1, 1}};
    for (const Case& c : cases) {
        set_grid_data_level(c.level);
        EXPECT_EQ(grid_config.data_level, c.stored);
        EXPECT_EQ(grid_config.backup_enabled, c.backup) << c.level;
        EXPECT_EQ(grid_config.line_layer_enabled, c.lines) << c.level;
    }
}

struct BufferSet {
    void* points;
    void* coordinates;
    void* projected;
    void* heights_a;
    void* row_scratch;
    void* u_sides;
    void* v_sides;
};

BufferSet buffers() {
    const HeightGrid& g = height_grid;
    return {g.points,      g.node_coordinates, g.projected_nodes, g.heights_a,
            g.row_scratch, g.u_sides,          g.v_sides};
}

TEST_F(HeightGridTest, GrowingReallocatesOnlyTheBuffersThatGrew) {
    set_counts(100, 100);
    ASSERT_EQ(alloc_height_grid(1), 1);
    const BufferSet first = buffers();

    set_counts(100, 200);
    alloc_probe::arm();
    ASSERT_EQ(alloc_height_grid(1), 1);
    const std::vector<std::size_t> grown = alloc_probe::disarm();
    // node coordinates, the cell group in order, then the v side array
    const std::vector<std::size_t> expected = {200 * 8,   2 * 20000 * 2, 20000 * 4, 20000,
                                               20000 * 4, 20000,         20000 * 4, 202 * 8};
    EXPECT_EQ(grown, expected);
    const BufferSet second = buffers();
    EXPECT_EQ(second.points, first.points);  // 200 is not above 300
    EXPECT_EQ(second.row_scratch, first.row_scratch);
    EXPECT_EQ(second.u_sides, first.u_sides);
    EXPECT_EQ(height_grid.node_coordinates[199], 199.0);

    set_counts(100, 100);  // shrinking reuses everything
    alloc_probe::arm();
    ASSERT_EQ(alloc_height_grid(1), 1);
    EXPECT_TRUE(alloc_probe::disarm().empty());
    const BufferSet third = buffers();
    EXPECT_EQ(std::memcmp(&third, &second, sizeof third), 0);
    EXPECT_EQ(height_grid.memo_ny, 100);
}

TEST_F(HeightGridTest, WideGridsGrowThePointBufferAndTheRowBuffers) {
    set_counts(100, 100);
    ASSERT_EQ(alloc_height_grid(0), 1);
    set_counts(400, 10);  // fewer cells, but wider than 300
    alloc_probe::arm();
    ASSERT_EQ(alloc_height_grid(0), 1);
    const std::vector<std::size_t> expected = {403 * 8, 400 * 8, 400 * 4, 402 * 8};
    EXPECT_EQ(alloc_probe::disarm(), expected);
}

TEST_F(HeightGridTest, BatchRunsKeepNoProjectedNodeTable) {
    // Only the window reads the projected nodes (2 x 2 bytes a node): a batch run's grid is
    // the first allocation without them, and a window's grid has them.
    batch_mode = 1;
    set_counts(100, 100);
    alloc_probe::arm();
    ASSERT_EQ(alloc_height_grid(1), 1);
    const std::vector<std::size_t> batch = alloc_probe::disarm();
    EXPECT_EQ(height_grid.projected_nodes, nullptr);
    EXPECT_NE(height_grid.heights_a, nullptr);
    free_height_grid();
    batch_mode = 0;
    alloc_probe::arm();
    ASSERT_EQ(alloc_height_grid(1), 1);
    const std::vector<std::size_t> window = alloc_probe::disarm();
    EXPECT_NE(height_grid.projected_nodes, nullptr);
    // The one request more is the table's: 2 x 10000 values of 2 bytes.
    const std::size_t table = 2 * 10000 * 2;
    EXPECT_EQ(window.size(), batch.size() + 1);
    EXPECT_EQ(std::count(window.begin(), window.end(), table),
              std::count(batch.begin(), batch.end(), table) + 1);
}

TEST_F(HeightGridTest, LayersFollowTheDataLevelAtEveryAllocation) {
    set_grid_data_level(4);
    set_counts(10, 10);
    ASSERT_EQ(alloc_height_grid(1), 1);
    EXPECT_EQ(height_grid.heights_b, nullptr);
    EXPECT_EQ(height_grid.line_tags, nullptr);
    set_grid_data_level(1);
    alloc_probe::arm();
    ASSERT_EQ(alloc_height_grid(1), 1);
    const std::vector<std::size_t> expected = {100 * 4, 100, 100 * 4};  // missing layers only
    EXPECT_EQ(alloc_probe::disarm(), expected);
    set_grid_data_level(3);
    ASSERT_EQ(alloc_height_grid(1), 1);
    EXPECT_EQ(height_grid.heights_b, nullptr);  // no longer kept
    EXPECT_NE(height_grid.line_tags, nullptr);
}

TEST_F(HeightGridTest, AnyFailedAllocationReleasesEveryBuffer) {
    // Fail each request of a first allocation in turn: every failure must leave nothing.
    int requests = 0;
    for (int fail = 1;; ++fail) {
        set_counts(20, 30);
        height_grid.state = MODEL_STATE_UNCUT;
        height_grid.allocated = 1;
        alloc_probe::arm(fail);
        const int ok = alloc_height_grid(1);
        requests = static_cast<int>(alloc_probe::disarm().size());
        if (ok) break;
        EXPECT_TRUE(every_buffer_released()) << fail;
        EXPECT_EQ(height_grid.state, MODEL_STATE_NONE);
        EXPECT_EQ(height_grid.allocated, 0);
        ASSERT_LT(fail, 20);
    }
    EXPECT_EQ(requests, 11);  // points, coordinates, 6 cell layers, row scratch, u and v sides
    free_height_grid();

    // A failure while growing also drops the buffers that already existed.
    set_counts(20, 30);
    ASSERT_EQ(alloc_height_grid(1), 1);
    set_counts(40, 30);
    alloc_probe::arm(3);
    EXPECT_EQ(alloc_height_grid(1), 0);
    alloc_probe::disarm();
    EXPECT_TRUE(every_buffer_released());
    EXPECT_EQ(height_grid_bytes(), 0u);
}

// 101 x 101 nodes with every layer need 188902 bytes (worked out in the test above): a
// limit of exactly that allows the grid, one byte less refuses it before any allocation.
TEST_F(HeightGridTest, AnAllocationOverTheMemoryLimitIsRefused) {
    EXPECT_EQ(grid_bytes_needed(101, 101), 188902u);
    grid_config.max_grid_bytes = 188902;
    ASSERT_EQ(make_block(100.0, 100.0, 30.0, 1.0), 1);
    grid_config.max_grid_bytes = 188901;
    alloc_probe::arm();
    EXPECT_EQ(alloc_height_grid(1), 0);
    EXPECT_TRUE(alloc_probe::disarm().empty());
    EXPECT_TRUE(every_buffer_released());
    EXPECT_EQ(height_grid.state, MODEL_STATE_NONE);
    // Without a configured limit the grid may use half the physical memory at most.
    grid_config.max_grid_bytes = 0;
    const std::uint64_t physical = platform::memory_status().total_bytes;
    if (physical > 0) {
        EXPECT_LE(grid_memory_limit(), physical / 2);
    }
}

TEST_F(HeightGridTest, BadCountsAreRefused) {
    set_counts(1, 50);
    EXPECT_EQ(alloc_height_grid(1), 0);
    set_counts(10, 10);
    height_grid.cells = 99;  // inconsistent with nx x ny
    EXPECT_EQ(alloc_height_grid(1), 0);
    EXPECT_TRUE(every_buffer_released());
}

TEST_F(HeightGridTest, UndoSwapsAndASecondSwapRestores) {
    ASSERT_EQ(make_block(10.0, 10.0, 5.0, 1.0), 1);
    HeightGrid& g = height_grid;
    machine_position.program_position[0] = 1.0;
    machine_position.work_offset[2] = -3.0;
    ASSERT_EQ(backup_model(), MODEL_STATE_UNCUT);

    // A "run": cut some nodes, mark them, tag them, move the tool.
    for (int k = 0; k < 30; ++k) {
        g.heights[k] = 2.0f;
        g.attributes[k] = 0x16;
        g.line_tags[k] = 7;
    }
    g.state = MODEL_STATE_CUT;
    g.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    machine_position.program_position[0] = 9.0;
    machine_position.work_offset[2] = 4.0;

    swap_model_with_backup();
    EXPECT_EQ(g.heights[0], 5.0f);
    EXPECT_EQ(g.attributes[0], 0);
    EXPECT_EQ(g.line_tags[0], 0);
    EXPECT_EQ(g.state, MODEL_STATE_UNCUT);
    EXPECT_EQ(g.attribute_colouring, ATTRIBUTE_COLOURING_NONE);
    EXPECT_EQ(machine_position.program_position[0], 1.0);
    EXPECT_EQ(machine_position.work_offset[2], -3.0);
    EXPECT_EQ(g.heights, g.heights_b);
    EXPECT_EQ(g.attributes, g.attributes_b);

    swap_model_with_backup();
    EXPECT_EQ(g.heights, g.heights_a);
    EXPECT_EQ(g.heights[29], 2.0f);
    EXPECT_EQ(g.heights[30], 5.0f);
    EXPECT_EQ(g.attributes[29], 0x16);
    EXPECT_EQ(g.line_tags[29], 0);  // line tags are not backed up
    EXPECT_EQ(g.state, MODEL_STATE_CUT);
    EXPECT_EQ(g.attribute_colouring, ATTRIBUTE_COLOURING_SOME);
    EXPECT_EQ(machine_position.program_position[0], 9.0);
    EXPECT_EQ(machine_position.work_offset[2], 4.0);
}

TEST_F(HeightGridTest, UndoOfAResizedModelRestoresItsLatticeAndMovesTheView) {
    ASSERT_EQ(make_block(10.0, 10.0, 5.0, 1.0), 1);
    HeightGrid& g = height_grid;
    // An edit cropped the model to 9 x 11 nodes starting at x0 = 2.
    g.x0 = 2.0;
    set_counts(9, 11);
    g.max_x = 10.0;
    g.bottom_z = -1.0;
    view_fit.centre.x = 3.0;
    view_fit.display_step_stale = 0;

    swap_model_with_backup();
    EXPECT_EQ(g.nx, 11);
    EXPECT_EQ(g.cells, 121);
    EXPECT_EQ(g.nx_1, 10);
    EXPECT_EQ(g.x0, 0.0);
    EXPECT_EQ(g.max_x, 10.0);
    EXPECT_EQ(g.lowest_z, 0.0);  // the restored bottom
    EXPECT_EQ(view_fit.display_step_stale, 1);
    EXPECT_DOUBLE_EQ(view_fit.centre.x, 5.0);  // moved by old x0 - new x0
    EXPECT_EQ(model_backup.nx, 9);
    EXPECT_EQ(model_backup.x0, 2.0);
}

TEST_F(HeightGridTest, UndoNeedsABackupOfTheCurrentBuffers) {
    // Backup of a 200 x 200 model, then a smaller model and a larger one without a backup
    // in between: the second pair was made anew for 150 x 150 nodes and holds no model.
    set_counts(200, 200);
    ASSERT_EQ(alloc_height_grid(1), 1);
    height_grid.state = MODEL_STATE_UNCUT;
    ASSERT_EQ(backup_model(), MODEL_STATE_UNCUT);
    set_counts(100, 100);
    ASSERT_EQ(alloc_height_grid(1), 1);
    set_counts(150, 150);
    ASSERT_EQ(alloc_height_grid(1), 1);
    swap_model_with_backup();
    EXPECT_EQ(height_grid.nx, 150);  // nothing to undo
    EXPECT_EQ(height_grid.heights, height_grid.heights_a);
    ASSERT_EQ(backup_model(), MODEL_STATE_UNCUT);
    swap_model_with_backup();
    EXPECT_EQ(height_grid.heights, height_grid.heights_b);
}

TEST_F(HeightGridTest, WithoutABackupPairUndoAndVolumeDoNothing) {
    set_grid_data_level(3);
    ASSERT_EQ(make_block(10.0, 10.0, 5.0, 1.0), 1);
    EXPECT_EQ(height_grid.heights_b, nullptr);
    EXPECT_EQ(backup_model(), 0);
    height_grid.heights[12] = 1.0f;
    const float* before = height_grid.heights;
    swap_model_with_backup();
    EXPECT_EQ(height_grid.heights, before);
    EXPECT_EQ(height_grid.heights[12], 1.0f);
    removed_volume_result = 5.0;
    removed_volume();
    EXPECT_EQ(removed_volume_result, 0.0);
}

TEST_F(HeightGridTest, RemovedVolumeWeighsEdgesAndCorners) {
    ASSERT_EQ(make_block(100.0, 100.0, 30.0, 1.0), 1);
    HeightGrid& g = height_grid;
    removed_volume();
    EXPECT_EQ(removed_volume_result, 0.0);
    struct Case {
        int i, j;
        double expected;
    };
    const Case cases[] = {
        {50, 50, -1.0}, {0, 0, -0.25}, {100, 100, -0.25}, {0, 40, -0.5}, {40, 100, -0.5}};
    for (const Case& c : cases) {
        const int k = c.j * g.nx + c.i;
        g.heights[k] -= 1.0f;
        removed_volume();
        EXPECT_DOUBLE_EQ(removed_volume_result, c.expected) << c.i << "," << c.j;
        g.heights[k] += 1.0f;
    }
}

TEST_F(HeightGridTest, RemovedVolumeUsesTheCellArea) {
    ASSERT_EQ(make_block(10.0, 10.0, 30.0, 0.5), 1);
    for (int k : {22, 23, 44}) height_grid.heights[k] -= 2.0f;
    removed_volume();
    EXPECT_DOUBLE_EQ(removed_volume_result, -3.0 * 2.0 * 0.25);
}

// A cut through the block's bottom removes only the material that was there: 16 interior
// nodes of a 10 mm block cut 5 mm below its bottom lose 10 mm each, not 15.
TEST_F(HeightGridTest, RemovedVolumeStopsAtTheBottom) {
    ASSERT_EQ(make_block(20.0, 20.0, 10.0, 1.0), 1);
    HeightGrid& g = height_grid;
    for (int j = 8; j <= 11; ++j)
        for (int i = 8; i <= 11; ++i) g.heights[j * g.nx + i] = -5.0f;
    g.heights[0] = -2.0f;  // a corner node, a quarter of its 10 mm
    removed_volume();
    EXPECT_DOUBLE_EQ(removed_volume_result, -16.0 * 10.0 - 2.5);
}

TEST_F(HeightGridTest, LayerClearingAndBottomClamp) {
    ASSERT_EQ(make_block(10.0, 10.0, 5.0, 1.0), 1);
    HeightGrid& g = height_grid;
    std::fill(g.attributes_a, g.attributes_a + g.cells, 0x0F);
    std::fill(g.attributes_b, g.attributes_b + g.cells, 0x0F);
    std::fill(g.line_tags, g.line_tags + g.cells, 12);
    clear_attribute_layers();
    clear_line_number_layer();
    EXPECT_EQ(std::count(g.attributes_a, g.attributes_a + g.cells, 0), g.cells);
    EXPECT_EQ(std::count(g.attributes_b, g.attributes_b + g.cells, 0), g.cells);
    EXPECT_EQ(std::count(g.line_tags, g.line_tags + g.cells, 0), g.cells);

    g.bottom_z = 0.5;
    g.heights[3] = -2.0f;
    g.heights[4] = 0.75f;
    clamp_grid_to_bottom();
    EXPECT_EQ(g.heights[3], 0.5f);
    EXPECT_EQ(g.heights[4], 0.75f);
}

TEST_F(HeightGridTest, BasicModelGridFollowsTheNodeCount) {
    ASSERT_EQ(make_block(10.0, 10.0, 5.0, 1.0), 1);
    ASSERT_EQ(alloc_basic_model_grid(), 1);
    ReferenceModels& r = reference_models;
    EXPECT_EQ(r.basic_grid_count, 121);
    EXPECT_EQ(r.basic_grid[120], NO_SURFACE);
    r.basic_grid[0] = 3.0f;
    const float* first = r.basic_grid;
    ASSERT_EQ(alloc_basic_model_grid(), 1);
    EXPECT_EQ(r.basic_grid, first);  // same count: kept with its contents
    EXPECT_EQ(r.basic_grid[0], 3.0f);

    set_counts(12, 11);
    alloc_probe::arm(1);
    EXPECT_EQ(alloc_basic_model_grid(), 0);
    alloc_probe::disarm();
    EXPECT_EQ(r.basic_grid, nullptr);
    EXPECT_EQ(r.basic_grid_count, 0);
    ASSERT_EQ(alloc_basic_model_grid(), 1);
    EXPECT_EQ(r.basic_grid_count, 132);
}

// Share mode: each test uses share names of its own.
class HeightGridShareTest : public HeightGridTest {
  protected:
    void SetUp() override {
        HeightGridTest::SetUp();
        share = "KXTEST" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        share.resize(std::min<std::size_t>(share.size(), 30));
        grid_config.share_mode = 1;
        grid_config.share_name = share;
    }
    void TearDown() override {
        HeightGridTest::TearDown();
        for (const char* suffix : {"_TOP", "_TOPC", "_TOPN"}) {
            const std::string path = "/dev/shm/" + share + suffix;
            rmdir(path.c_str());
            shm_unlink(("/" + share + suffix).c_str());
        }
    }
    bool shm_exists(const char* suffix) const {
        struct stat st;
        return stat(("/dev/shm/" + share + suffix).c_str(), &st) == 0;
    }
    std::string share;
};

TEST_F(HeightGridShareTest, AnotherMappingSeesTheLiveGrid) {
    ASSERT_EQ(make_block(10.0, 10.0, 5.0, 1.0), 1);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.state, MODEL_STATE_CUT);  // a shared block is never taken as uniform
    EXPECT_EQ(g.heights_a, g.map_heights.data);
    EXPECT_GE(g.map_line_tags.size, 121u * 4u);
    EXPECT_EQ(g.heights_b != nullptr && g.map_heights.data != g.heights_b, true);

    platform::SharedMapping other;
    ASSERT_TRUE(platform::shared_memory_open(share + "_TOP", 121 * sizeof(float), other));
    const float* seen = static_cast<const float*>(other.data);
    EXPECT_EQ(seen[120], 5.0f);
    g.heights[7] = 1.5f;
    EXPECT_EQ(seen[7], 1.5f);
    platform::shared_memory_release(other);
}

TEST_F(HeightGridShareTest, FailedLineTagMappingReleasesEverything) {
    // A folder in the way makes the "_TOPN" object impossible to open.
    ASSERT_EQ(mkdir(("/dev/shm/" + share + "_TOPN").c_str(), 0700), 0);
    set_counts(10, 10);
    height_grid.pitch = 1.0;
    EXPECT_EQ(alloc_height_grid(1), 0);
    EXPECT_TRUE(every_buffer_released());
    EXPECT_FALSE(shm_exists("_TOP"));  // the mappings made before were removed again
    EXPECT_FALSE(shm_exists("_TOPC"));
}

TEST_F(HeightGridShareTest, ASmallerExistingObjectIsNeverWrittenPastItsEnd) {
    // Another program left a 16-byte "_TOP" object behind.
    const std::string name = "/" + share + "_TOP";
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 16), 0);
    close(fd);

    ASSERT_EQ(make_block(100.0, 100.0, 30.0, 1.0), 1);
    // The mapping covers the whole layer, which the new block was written into.
    EXPECT_GE(height_grid.map_heights.size, 10201u * sizeof(float));
    EXPECT_EQ(height_grid.heights[10200], 30.0f);
    struct stat st;
    ASSERT_EQ(stat(("/dev/shm" + name).c_str(), &st), 0);
    EXPECT_GE(static_cast<std::size_t>(st.st_size), 10201u * sizeof(float));
}

TEST_F(HeightGridShareTest, BadShareNamesAreRefused) {
    set_counts(10, 10);
    grid_config.share_name = std::string(36, 'K');  // one character too many: not cut
    EXPECT_EQ(alloc_height_grid(1), 0);
    grid_config.share_name = "KX/SUB";
    EXPECT_EQ(alloc_height_grid(1), 0);
    grid_config.share_name = "";
    EXPECT_EQ(alloc_height_grid(1), 0);
    EXPECT_TRUE(every_buffer_released());
}

TEST_F(HeightGridShareTest, LeavingShareModeMovesTheLayersToPrivateMemory) {
    set_counts(10, 10);
    ASSERT_EQ(alloc_height_grid(1), 1);
    EXPECT_TRUE(shm_exists("_TOP"));
    grid_config.share_mode = 0;
    ASSERT_EQ(alloc_height_grid(1), 1);
    EXPECT_EQ(height_grid.map_heights.data, nullptr);
    EXPECT_EQ(height_grid.map_line_tags.data, nullptr);
    EXPECT_NE(height_grid.heights_a, nullptr);
    EXPECT_FALSE(shm_exists("_TOP"));
    free_height_grid();
    EXPECT_TRUE(every_buffer_released());
}

}  // namespace
