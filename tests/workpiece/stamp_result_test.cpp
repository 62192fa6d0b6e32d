// Folding the results of a stamp's bands in whatever order the pool's threads cut them
// must leave what merging them one by one in row order leaves: the cut state of the last
// band that set one, the nearest and farthest contacts of the first band that found them
// at that distance, and every flag, kind, rectangle and required value.
#include "workpiece/stamp_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "workpiece/engagement_stats.h"
#include "workpiece/height_grid.h"

namespace {

struct Merged {
    StampResult result;
    EngagementStats engagement;
    RequiredValues required;
    DirtyRect rect;
};

BandResult band_with(int cut_state, int cut_kind, double min_distance, double min_z,
                     double max_distance, double max_z) {
    BandResult b;
    b.cut_state = cut_state;
    b.cut_kind = cut_kind;
    b.material_removed = cut_kind != CUT_KIND_UNSET;
    b.engaged = min_distance < 100000.0;
    b.min_distance = min_distance;
    b.min_z_difference = min_z;
    b.max_distance = max_distance;
    b.max_z_difference = max_z;
    return b;
}

// Four bands in row order whose order-dependent values tie: bands 1 and 3 set different
// cut states, bands 0 and 2 share the nearest distance and bands 1 and 2 the farthest,
// each with its own height above the tip.
std::array<BandResult, 4> tied_bands(const RequiredValues& snapshot) {
    std::array<BandResult, 4> b = {
        band_with(CUT_STATE_CLEAR, CUT_KIND_UP, 0.5, 1.0, 2.0, 1.5),
        band_with(CUT_STATE_NEAR, CUT_KIND_UP, 0.75, 2.0, 3.0, 2.5),
        band_with(CUT_STATE_CLEAR, CUT_KIND_DOWN, 0.5, 3.0, 3.0, 3.5),
        band_with(CUT_STATE_TOUCHED, CUT_KIND_UNSET, 100000.0, 0.0, 0.0, 0.0),
    };
    for (BandResult& r : b) r.required = snapshot;
    b[0].shank_contact = 1;
    b[2].rect = DirtyRect{40, 12, 30, 10};
    b[3].rect = DirtyRect{35, 20, 33, 15};
    b[1].required.neck_length = 4.0;
    b[2].required.total_length = 9.0;
    b[3].required.total_length = 7.0;
    b[3].marks = {17, 18};
    return b;
}

void start_stamp() {
    reset_stamp_result();
    engagement_stats = EngagementStats{};
    engagement_stats.max_z_difference = -1.0;  // left from an earlier stamp
    reset_dirty_rect(dirty_rect);
}

Merged take_merged() {
    return Merged{stamp_result, engagement_stats, required_values, dirty_rect};
}

void expect_same(const Merged& a, const Merged& b) {
    EXPECT_EQ(a.result.cut_state, b.result.cut_state);
    EXPECT_EQ(a.result.cut_kind, b.result.cut_kind);
    EXPECT_EQ(a.result.shank_contact, b.result.shank_contact);
    EXPECT_EQ(a.result.material_removed, b.result.material_removed);
    // Field by field: the record has padding after its tool number.
    const EngagementStats& e = a.engagement;
    const EngagementStats& f = b.engagement;
    EXPECT_EQ(e.tool_number, f.tool_number);
    EXPECT_EQ(e.min_distance, f.min_distance);
    EXPECT_EQ(e.min_z_difference, f.min_z_difference);
    EXPECT_EQ(e.max_distance, f.max_distance);
    EXPECT_EQ(e.max_z_difference, f.max_z_difference);
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(e.tool_position[axis], f.tool_position[axis]);
    EXPECT_EQ(std::memcmp(&a.required, &b.required, sizeof(RequiredValues)), 0);
    EXPECT_EQ(std::memcmp(&a.rect, &b.rect, sizeof(DirtyRect)), 0);
}

class StampResultFoldTest : public testing::Test {
  protected:
    void SetUp() override {
        reset_height_grid();
        reset_required_values();
        required_values.total_length = 5.0;
        snapshot_ = required_values;
    }

    // Bands merged one by one in row order.
    Merged in_row_order(const std::array<BandResult, 4>& bands) {
        required_values = snapshot_;
        start_stamp();
        for (const BandResult& b : bands) merge_band_result(b, snapshot_);
        return take_merged();
    }

    RequiredValues snapshot_;
};

TEST_F(StampResultFoldTest, AnyClaimOrderOverTwoThreadsEqualsRowOrder) {
    const std::array<BandResult, 4> bands = tied_bands(snapshot_);
    const Merged expected = in_row_order(bands);
    // Worked from the bands: band 3's state is the last set, band 0's nearest and band 1's
    // farthest contact come first at their distances, up-cut and down-cut mix.
    EXPECT_EQ(expected.result.cut_state, CUT_STATE_TOUCHED);
    EXPECT_EQ(expected.engagement.min_z_difference, 1.0);
    EXPECT_EQ(expected.engagement.max_z_difference, 2.5);
    EXPECT_EQ(expected.result.cut_kind, CUT_KIND_GENERAL);
    EXPECT_EQ(expected.required.total_length, 9.0);
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        // The first two bands claimed go to one thread, the others to a second; the
        // caller folds the second thread first.
        for (const int split : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message()
                         << order[0] << order[1] << order[2] << order[3] << " split " << split);
            FoldedBands first, second, all;
            begin_folded_bands(first, snapshot_);
            begin_folded_bands(second, snapshot_);
            for (int k = 0; k < 4; ++k) {
                const int n = order[static_cast<std::size_t>(k)];
                fold_band_result(k < split ? first : second, bands[static_cast<std::size_t>(n)], n);
            }
            begin_folded_bands(all, snapshot_);
            fold_folded_bands(all, second);
            fold_folded_bands(all, first);
            EXPECT_EQ(all.result.marks.size(), 2u);
            required_values = snapshot_;
            start_stamp();
            merge_band_result(all.result, snapshot_);
            expect_same(take_merged(), expected);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(StampResultFoldTest, ABandWithoutATotalLengthMakesItImpossibleInAnyOrder) {
    std::array<BandResult, 4> bands = tied_bands(snapshot_);
    bands[1].total_length_invalid = 1;
    const Merged expected = in_row_order(bands);
    EXPECT_EQ(expected.required.total_length, -1.0);
    EXPECT_EQ(expected.required.neck_length, 4.0);
    FoldedBands all;
    begin_folded_bands(all, snapshot_);
    for (const int n : {3, 1, 0, 2}) fold_band_result(all, bands[static_cast<std::size_t>(n)], n);
    required_values = snapshot_;
    start_stamp();
    merge_band_result(all.result, snapshot_);
    expect_same(take_merged(), expected);
}

}  // namespace
