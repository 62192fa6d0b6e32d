// Workpiece offset: bands, the ball dome and disc step worked out by hand, threads giving
// the unthreaded result byte for byte, the command's choice of operation, painted offsets,
// the cleared attributes, and the stop key.
#include "workpiece/workpiece_offset.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "workpiece/work_progress.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

// Runs the offset at two levels: offset_height_map() on plain arrays, and run_workpiece_offset()
// on the global grid with the global settings. The array tests still need make_grid(), because
// size and pitch come from the grid. The command tests set the heights and paint first and call
// backup_model() afterwards, since the offset reads the backup and writes the model. The same
// backup then serves as undo.
class WorkpieceOffsetTest : public WorkpieceFileTest {
  protected:
    void SetUp() override {
        WorkpieceFileTest::SetUp();
        reset_workpiece_offset();
        reset_work_progress_hooks();
    }
    void TearDown() override {
        // The hooks are global, so a stop key left in place would reach later tests.
        reset_work_progress_hooks();
        WorkpieceFileTest::TearDown();
    }
    float at(int i, int j) { return height_grid.heights[j * height_grid.nx + i]; }
};

// Both bounds are inclusive, and a band ends right before the next begins. The starts are b x 10 /
// 4 in whole numbers, 0, 2, 5 and 7, so 10 rows split into 2, 3, 2 and 3.
TEST_F(WorkpieceOffsetTest, BandsSplitTheRows) {
    const int expected[4][2] = {{0, 1}, {2, 4}, {5, 6}, {7, 9}};
    for (int b = 0; b < 4; ++b) {
        int first = 0, last = 0;
        offset_band_rows(10, 4, b, first, last);
        EXPECT_EQ(first, expected[b][0]);
        EXPECT_EQ(last, expected[b][1]);
    }
}

// A node takes the highest value of neighbour height plus ball bump within the distance, where the
// bump is 3 x sqrt(1 - d² / 9). Next to the spike this is 5 + 2.83 = 7.83. Node (7,5) has d² = 9 +
// 1 = 10, beyond the disc, and is left with the floor.
TEST_F(WorkpieceOffsetTest, BallOverASpikeIsADome) {
    ASSERT_EQ(make_grid(9, 9, 1.0, 0, 0, -10, 10), 1);
    std::vector<float> h(81, 0.0f);
    h[4 * 9 + 4] = 5.0f;
    set_heights(h);
    std::vector<float> out(81);
    ASSERT_EQ(offset_height_map(out.data(), h.data(), 3.0f, OFFSET_MODE_NORMAL, 0), 1);
    auto o = [&](int i, int j) { return out[j * 9 + i]; };
    EXPECT_FLOAT_EQ(o(4, 4), 8.0f);
    EXPECT_FLOAT_EQ(o(5, 4), 5.0f + 3.0f * std::sqrt(1.0f - 1.0f / 9.0f));
    EXPECT_FLOAT_EQ(o(5, 5), 5.0f + 3.0f * std::sqrt(1.0f - 2.0f / 9.0f));
    EXPECT_FLOAT_EQ(o(7, 4), 5.0f);  // the rim: bump 0
    EXPECT_FLOAT_EQ(o(7, 5), 3.0f);  // outside the disc: the floor + 3
    EXPECT_FLOAT_EQ(o(0, 0), 3.0f);
    for (float v : out) EXPECT_GE(v, 3.0f);
}

TEST_F(WorkpieceOffsetTest, DistanceBelowThePitchAndTheDiscStep) {
    ASSERT_EQ(make_grid(10, 3, 1.0, 0, 0, -10, 20), 1);
    std::vector<float> step(30);
    for (int k = 0; k < 30; ++k) step[k] = k % 10 >= 5 ? 10.0f : 0.0f;
    std::vector<float> out(30, -7.0f);
    // At 0.4 with pitch 1 the disc holds just the node itself. The normal offset then adds the
    // full distance, and the horizontal one changes nothing.
    offset_height_map(out.data(), step.data(), 0.4f, OFFSET_MODE_NORMAL, 0);
    for (int k = 0; k < 30; ++k) EXPECT_FLOAT_EQ(out[k], step[k] + 0.4f);
    offset_height_map(out.data(), step.data(), 0.4f, OFFSET_MODE_HORIZONTAL, 0);
    EXPECT_EQ(out, step);
    offset_height_map(out.data(), step.data(), -2.0f, OFFSET_MODE_HORIZONTAL, 0);
    // A negative distance takes the lowest node within the disc. The step begins at column 5, so
    // column 6 still reaches column 4 and drops to 0, while column 7 reaches no further than 5 and
    // stays at 10.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out[10 + i], i >= 7 ? 10.0f : 0.0f) << i;
}

// At pitch 0.5 the distance 2.3 reaches 4 rows, more than the 2 or 3 rows of a band with 8
// threads, so bands depend on input rows belonging to others. 40 threads are more than the 23
// rows, which covers bands without any row.
TEST_F(WorkpieceOffsetTest, ThreadsGiveTheUnthreadedResultByteForByte) {
    ASSERT_EQ(make_grid(37, 23, 0.5, 0, 0, -20, 20), 1);
    std::vector<float> h(37 * 23);
    for (std::size_t k = 0; k < h.size(); ++k)
        h[k] = static_cast<float>(std::sin(0.37 * k) * 3.0 + std::cos(0.11 * k * k));
    h[40] = NO_SURFACE;
    for (int mode : {OFFSET_MODE_NORMAL, OFFSET_MODE_HORIZONTAL})
        for (float d : {2.3f, -1.7f}) {
            std::vector<float> single(h.size(), 99.0f);
            ASSERT_EQ(offset_height_map(single.data(), h.data(), d, mode, 0), 1);
            EXPECT_EQ(single[40], 99.0f);  // a node without surface is never written
            for (int threads : {1, 3, 4, 8, 40}) {
                // Filled with the same 99 as the unthreaded result, since node 40 is not written
                // and would differ otherwise.
                std::vector<float> pooled(h.size(), 99.0f);
                ASSERT_EQ(offset_height_map(pooled.data(), h.data(), d, mode, threads), 1);
                EXPECT_EQ(std::memcmp(pooled.data(), single.data(), h.size() * sizeof(float)), 0)
                    << "mode " << mode << " d " << d << " threads " << threads;
            }
        }
}

TEST_F(WorkpieceOffsetTest, OffsetModelReadsTheBackupAndClearsTheLayers) {
    ASSERT_EQ(make_grid(5, 5, 1.0, 0, 0, 0, 10), 1);
    std::vector<float> h(25, 4.0f);
    h[12] = 6.0f;
    set_heights(h);
    height_grid.attributes[3] = 0x0F;
    height_grid.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    backup_model();
    offset_settings.distance = -1.0f;
    offset_settings.mode = OFFSET_MODE_HORIZONTAL;
    offset_settings.thread_count = 2;
    ASSERT_EQ(run_workpiece_offset(), 1);
    for (float v : grid_heights()) EXPECT_EQ(v, 4.0f);  // the peak is narrower than the disc
    EXPECT_EQ(height_grid.top_z, 4.0);
    EXPECT_EQ(height_grid.attributes[3], 0);
    EXPECT_EQ(height_grid.attribute_colouring, ATTRIBUTE_COLOURING_NONE);
    swap_model_with_backup();  // undo restores the model
    EXPECT_EQ(grid_heights(), h);
}

// The input must stay unchanged while the result is written. Worked in place, a node raised to 5
// would raise its own neighbours in turn, and the peak would spread beyond the disc of one node.
TEST_F(WorkpieceOffsetTest, WithoutTheBackupPairTheOffsetWorksOnACopy) {
    set_grid_data_level(3);
    ASSERT_EQ(make_grid(5, 5, 1.0, 0, 0, 0, 10), 1);
    std::vector<float> h(25, 2.0f);
    h[12] = 5.0f;
    set_heights(h);
    offset_settings.distance = 1.0f;
    offset_settings.mode = OFFSET_MODE_HORIZONTAL;
    ASSERT_EQ(run_workpiece_offset(), 1);
    EXPECT_EQ(at(2, 1), 5.0f);
    EXPECT_EQ(at(1, 1), 2.0f);  // the diagonal lies outside a disc of one node
    EXPECT_EQ(at(0, 0), 2.0f);
}

// An uncut block has no steps to widen, so the horizontal offset returns 0 and leaves it alone.
// The normal offset raises the whole top from 10 to 12. A distance of 0 is refused as well.
TEST_F(WorkpieceOffsetTest, WhatTheCommandRunsOnAnUncutBlock) {
    ASSERT_EQ(make_grid(3, 3, 1.0, 0, 0, 0, 10), 1);
    offset_settings.distance = 2.0f;
    offset_settings.mode = OFFSET_MODE_HORIZONTAL;
    EXPECT_EQ(run_workpiece_offset(), 0);
    for (float v : grid_heights()) EXPECT_EQ(v, 10.0f);
    offset_settings.mode = OFFSET_MODE_NORMAL;
    backup_model();
    EXPECT_EQ(run_workpiece_offset(), 1);
    for (float v : grid_heights()) EXPECT_EQ(v, 12.0f);
    EXPECT_EQ(height_grid.top_z, 12.0);
    offset_settings.distance = 0.0f;
    EXPECT_EQ(run_workpiece_offset(), 0);
}

TEST_F(WorkpieceOffsetTest, PaintedOffsetsChangeOnlyAroundPaintedNodes) {
    ASSERT_EQ(make_grid(7, 3, 1.0, 0, 0, 0, 10), 1);
    set_heights(std::vector<float>(21, 1.0f));
    for (int i : {2, 3}) height_grid.attributes[7 + i] = CELL_PAINT_MARK;
    backup_model();
    offset_settings.distance = 2.0f;
    offset_settings.mode = OFFSET_MODE_HORIZONTAL;
    offset_settings.only_painted = 1;
    height_grid.state = MODEL_STATE_CUT;
    ASSERT_EQ(run_workpiece_offset(), 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(at(i, 1), 1.0f);  // disc bumps are 0: no rise
    offset_settings.mode = OFFSET_MODE_NORMAL;
    // The run has cleared the paint marks, so the swap brings back the painted model. It is then
    // backed up again, because the next run reads its input from there.
    swap_model_with_backup();
    backup_model();
    ASSERT_EQ(run_workpiece_offset(), 1);
    EXPECT_EQ(at(2, 1), 3.0f);
    EXPECT_EQ(at(3, 1), 3.0f);
    EXPECT_EQ(at(4, 1), 1.0f);  // not painted
    swap_model_with_backup();
    backup_model();
    // Now unpainted nodes near painted ones rise too. Node (4,1) is 1 away from (3,1) and gets 1 +
    // 2 x sqrt(3/4) = 2.73, where it stayed at 1 before.
    offset_settings.spread_outside = 1;
    ASSERT_EQ(run_workpiece_offset(), 1);
    EXPECT_FLOAT_EQ(at(4, 1), 1.0f + 2.0f * std::sqrt(1.0f - 1.0f / 4.0f));
    EXPECT_FLOAT_EQ(at(5, 1), 1.0f);  // the rim of the ball around (3,1)
    EXPECT_EQ(height_grid.attributes[7 + 4], 0);
}

// The painted node goes from 2 to 2 - 2.5 = -0.5, below the old bottom at 0, so bottom_z and
// lowest_z have to follow it down.
TEST_F(WorkpieceOffsetTest, RaiseAlongZ) {
    ASSERT_EQ(make_grid(3, 2, 1.0, 0, 0, 0, 10), 1);
    set_heights({1, 2, 3, 4, 5, 6});
    height_grid.attributes[1] = CELL_PAINT_MARK;
    backup_model();
    offset_settings.mode = OFFSET_MODE_Z;
    offset_settings.distance = -2.5f;
    offset_settings.only_painted = 1;
    ASSERT_EQ(run_workpiece_offset(), 1);
    EXPECT_EQ(grid_heights(), (std::vector<float>{1, -0.5f, 3, 4, 5, 6}));
    EXPECT_EQ(height_grid.bottom_z, -0.5);
    EXPECT_EQ(height_grid.lowest_z, -0.5);
    EXPECT_EQ(height_grid.attributes[1], 0);
}

int stop_always() {
    return 1;
}

TEST_F(WorkpieceOffsetTest, StopKeyEndsTheOffsetAndKeepsTheRowsDone) {
    // The fixture turns batch mode on, in which the stop key is not read, so it is turned off
    // here.
    batch_mode = 0;
    work_progress_hooks.stop_key_down = stop_always;
    ASSERT_EQ(make_grid(4, 3, 1.0, 0, 0, 0, 10), 1);
    const std::vector<float> in(12, 1.0f);
    std::vector<float> out(12, 0.0f);
    EXPECT_EQ(offset_height_map(out.data(), in.data(), 0.5f, OFFSET_MODE_NORMAL, 0), 0);
    // The first row is complete before the stop takes effect; the other rows keep the zeros they
    // were filled with.
    EXPECT_EQ(out, (std::vector<float>{1.5f, 1.5f, 1.5f, 1.5f, 0, 0, 0, 0, 0, 0, 0, 0}));
    batch_mode = 1;  // in batch mode no key is read
    EXPECT_EQ(offset_height_map(out.data(), in.data(), 0.5f, OFFSET_MODE_NORMAL, 0), 1);
    EXPECT_EQ(out, std::vector<float>(12, 1.5f));
}

}  // namespace
