// The cutting worker pool: its life cycle, the split of a stamp's rows into bands, the
// smaller split of a small footprint, and the property that a pooled run leaves
// byte-identical layers and identical results to a single-threaded one, whatever the band
// count, however many of the bands a stamp uses and whether the pooled threads were awake
// or asleep when the stamp came. Built with KIRNEX_TSAN this test also shows the hand-over
// free of data races.
#include "workpiece/cut_worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "stamp_fixture.h"

namespace {

// Everything a stamp leaves besides the grid layers, flattened for exact comparison.
struct StampRecord {
    StampResult result;
    EngagementStats engagement;
    RequiredValues required;
    DirtyRect rect;
    int colouring = 0;
};

bool same_record(const StampRecord& a, const StampRecord& b) {
    const StampResult& x = a.result;
    const StampResult& y = b.result;
    return x.holder_contact == y.holder_contact && x.shank_contact == y.shank_contact &&
           x.length_contact == y.length_contact && x.tip_contact == y.tip_contact &&
           x.beyond_holder_contact == y.beyond_holder_contact &&
           x.material_removed == y.material_removed && x.cut_state == y.cut_state &&
           x.cut_kind == y.cut_kind && x.removed_volume == y.removed_volume &&
           x.removed_moment == y.removed_moment && x.measured_point_cut == y.measured_point_cut &&
           std::memcmp(&a.engagement, &b.engagement, sizeof(EngagementStats)) == 0 &&
           std::memcmp(&a.required, &b.required, sizeof(RequiredValues)) == 0 &&
           std::memcmp(&a.rect, &b.rect, sizeof(DirtyRect)) == 0 && a.colouring == b.colouring;
}

// Hook that widens the band's rectangle by the node's lattice position (no shared state).
void lattice_projection(int column, int row, int /*index*/, float /*height*/, DirtyRect* rect) {
    const DirtyRect node{column, row, column, row};
    merge_dirty_rect(*rect, node);
}

class CutWorkerPoolTest : public StampFixture {
protected:
    struct Outcome {
        std::vector<float> heights;
        std::vector<CellAttribute> attributes;
        std::vector<std::int32_t> tags;
        std::vector<StampRecord> records;
        std::vector<int> band_counts;  // bands that cut each stamp
    };

    // With idle, the pooled threads have gone to sleep before each stamp is handed over.
    static void record(Outcome& out, bool idle) {
        if (idle) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        StampRecord r;
        r.result = stamp_result;
        r.engagement = engagement_stats;
        r.required = required_values;
        r.rect = dirty_rect;
        r.colouring = height_grid.attribute_colouring;
        out.records.push_back(r);
        out.band_counts.push_back(cut_worker_pool.last_band_count);
    }

    // A wavy surface, then plunges and straight moves of a ball and a flat tool with a
    // shank, contacts, volume and moment sums, the clearance test and a watched node.
    // first_job: the number of stamps the pool is taken to have handed over already.
    static Outcome run_scenario(int band_count, int arbor_check, int min_band_nodes = 0,
                                bool idle = false, std::uint64_t first_job = 0) {
        reset_kernel_state();
        cut_worker_pool.min_band_nodes = min_band_nodes;
        make_block(60.0, 60.0, 20.0, 0.25);
        for (int j = 0; j < height_grid.ny; ++j) {
            for (int i = 0; i < height_grid.nx; ++i) {
                height_at(i, j) = static_cast<float>(15.0 + 3.0 * std::sin(i * 0.05) *
                                                                std::cos(j * 0.07) +
                                                     0.37 * ((i * 7 + j * 13) % 5));
            }
        }
        display_hooks.update_node_projection = lattice_projection;
        check_modes.arbor_check = arbor_check;
        check_modes.optimise = 1;
        stamp_context.torque_volume = 1;
        stamp_context.move_line = 10;
        reset_required_values();
        watched_cell.index = 100 * height_grid.nx + 130;
        EXPECT_EQ(start_cut_workers(band_count), 1);
        cut_worker_pool.min_band_nodes = min_band_nodes;
        cut_worker_pool.words.last_job = first_job;
        Outcome out;
        ball_tool(10.0, 2);
        add_length2_shank(6.0, 3.0, 7.0);
        current_tool.tool_clearance = 0.4;
        cutter_geometry.cutting_radius_with_clearance = 5.4;
        for (int k = 0; k < 6; ++k) {
            plunge(20.0 + 3.1 * k, 25.0 + 1.7 * k, 12.0 - 0.4 * k);
            record(out, idle);
        }
        flat_tool(10.0, 3);
        add_length2_shank(8.0, 2.0, 8.0);
        stamp_context.move_type = STAMP_MOVE_LINEAR;
        for (int k = 1; k <= 30; ++k) {  // along +u, then along -v, then oblique
            stamp(15.0 + 0.25 * k, 30.0, 11.0, 15.0 + 0.25 * (k - 1), 30.0, 0.25, 0.0, 0.0, 1, k);
            record(out, idle);
        }
        for (int k = 1; k <= 30; ++k) {
            stamp(22.5, 30.0 - 0.25 * k, 10.5, 22.5, 30.0 - 0.25 * (k - 1), 0.0, -0.25, 0.0, 2, k);
            record(out, idle);
        }
        for (int k = 1; k <= 20; ++k) {
            stamp(22.5 + 0.3 * k, 22.5 + 0.2 * k, 10.0, 22.5 + 0.3 * (k - 1), 22.5 + 0.2 * (k - 1),
                  0.3, 0.2, 0.0, 1, k);
            record(out, idle);
        }
        stop_cut_workers();
        const int cells = height_grid.cells;
        out.heights.assign(height_grid.heights, height_grid.heights + cells);
        out.attributes.assign(height_grid.attributes, height_grid.attributes + cells);
        out.tags.assign(height_grid.line_tags, height_grid.line_tags + cells);
        return out;
    }

    static void expect_same(const Outcome& a, const Outcome& b) {
        ASSERT_EQ(a.heights.size(), b.heights.size());
        EXPECT_EQ(std::memcmp(a.heights.data(), b.heights.data(), a.heights.size() * sizeof(float)), 0);
        EXPECT_EQ(a.attributes, b.attributes);
        EXPECT_EQ(a.tags, b.tags);
        ASSERT_EQ(a.records.size(), b.records.size());
        for (std::size_t k = 0; k < a.records.size(); ++k)
            EXPECT_TRUE(same_record(a.records[k], b.records[k])) << "stamp " << k;
    }
};

TEST_F(CutWorkerPoolTest, PooledStampsEqualSingleThreadedOnes) {
    for (const int arbor_check : {3, 1}) {
        const Outcome single = run_scenario(0, arbor_check);
        // The scenario exercises what the bands must merge: sums, contacts with their
        // deferred paint, extremes, cut states and required lengths.
        int contacts = 0, touched = 0, kinds = 0;
        for (const StampRecord& r : single.records) {
            contacts += r.result.shank_contact;
            touched += r.result.cut_state != CUT_STATE_CLEAR;
            kinds += r.result.cut_kind == CUT_KIND_GENERAL;
        }
        EXPECT_GT(single.records[0].result.removed_volume, 0.0);
        EXPECT_GT(single.records[0].result.removed_moment, 0.0);
        EXPECT_GT(touched, 0);
        EXPECT_GT(kinds, 0);
        if (arbor_check == 3) {
            EXPECT_GT(contacts, 0);
        } else {
            EXPECT_GT(single.records.back().required.neck_length, 0.0);
            EXPECT_GT(single.records.back().required.total_length_slope, 0.0);
        }
        // Every band in use (0), and a threshold that splits a whole footprint into two
        // bands (leaving the other threads parked) and cuts the swept strips of the
        // straight moves on the calling thread alone (1500).
        for (const int min_nodes : {0, 1500}) {
            for (const int bands : {1, 2, 3, 4, 8, 15}) {
                SCOPED_TRACE(testing::Message() << "bands " << bands << " arbor_check "
                                                << arbor_check << " min nodes " << min_nodes);
                const Outcome pooled = run_scenario(bands, arbor_check, min_nodes);
                expect_same(single, pooled);
                if (bands == 8 && min_nodes > 0) {  // the scenario meets every split
                    const auto& n = pooled.band_counts;
                    EXPECT_NE(std::find(n.begin(), n.end(), 1), n.end());
                    EXPECT_NE(std::find_if(n.begin(), n.end(), [](int b) { return b > 1 && b < 8; }),
                              n.end());
                }
            }
        }
    }
}

TEST_F(CutWorkerPoolTest, StampsHandedToSleepingThreadsEqualSingleThreadedOnes) {
    const Outcome single = run_scenario(0, 3);
    const Outcome pooled = run_scenario(4, 3, 0, true);
    expect_same(single, pooled);
    const auto& n = pooled.band_counts;
    EXPECT_EQ(std::count(n.begin(), n.end(), 4), static_cast<long>(n.size()));
}

TEST_F(CutWorkerPoolTest, BandsUnusedForBillionsOfStampsAreStillTaken) {
    // Half the 32-bit range of stamps after the bands were last claimed: a claim number
    // that wrapped around would look older than the band's and no thread would take it.
    const Outcome single = run_scenario(0, 3);
    expect_same(single, run_scenario(4, 3, 0, false, (std::uint64_t{1} << 31) + 5));
    expect_same(single, run_scenario(4, 3, 0, false, (std::uint64_t{1} << 32) - 3));
}

TEST_F(CutWorkerPoolTest, FourBandsOverThreeRows) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(2.0);
    ASSERT_EQ(start_cut_workers(4), 1);
    cut_worker_pool.min_band_nodes = 0;  // split however small the footprint
    plunge(5.0, 5.0, 5.0);  // rows 4, 5 and 6
    const CutStrip* s = thread_work_arrays.cut_strips.get();
    const int first[4] = {4, 5, 6, 6};
    const int last[4] = {4, 5, 5, 6};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s[k].first_row, first[k]) << k;
        EXPECT_EQ(s[k].last_row, last[k]) << k;
    }
    EXPECT_EQ(count_heights(5.0f), 5);
    EXPECT_EQ(cut_worker_pool.band_list.size(), 4u);
}

TEST_F(CutWorkerPoolTest, LifeCycleAndStampsWithoutThePool) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(4.0);
    plunge(10.0, 10.0, 9.0);  // no pool started: one band
    EXPECT_EQ(cut_worker_pool.band_list.size(), 1u);
    ASSERT_EQ(start_cut_workers(3), 1);
    cut_worker_pool.min_band_nodes = 0;
    EXPECT_EQ(cut_worker_pool.running, 1);
    EXPECT_EQ(cut_worker_pool.pooled_count, 2);
    check_modes.fast_run = 1;  // a fast run never uses the pool
    plunge(10.0, 10.0, 8.0);
    EXPECT_EQ(cut_worker_pool.band_list.size(), 1u);
    check_modes.fast_run = 0;
    plunge(10.0, 10.0, 7.0);
    EXPECT_EQ(cut_worker_pool.band_list.size(), 3u);
    stop_cut_workers();
    EXPECT_EQ(cut_worker_pool.running, 0);
    ASSERT_EQ(start_cut_workers(2), 1);  // a second start after a stop
    plunge(10.0, 10.0, 6.0);
    EXPECT_FLOAT_EQ(height_at(10, 10), 6.0f);
    ASSERT_EQ(start_cut_workers(0), 1);  // restarting without bands ends the pool
    EXPECT_EQ(cut_worker_pool.running, 0);
}

TEST_F(CutWorkerPoolTest, BandsPerStampFollowTheFootprint) {
    struct Case {
        long long nodes;
        int bands, min_nodes, expected;
    };
    const Case cases[] = {
        {625, 8, MIN_BAND_NODES, 1},   // BALL D6 at pitch 0.25: the calling thread alone
        {3721, 8, MIN_BAND_NODES, 8},  // BALL D6 at pitch 0.1: the whole pool
        {1300, 8, 400, 3},
        {3721, 4, 0, 4},      // no threshold: every band
        {40401, 8, 400, 8},   // never more bands than the pool has
        {0, 4, 400, 1},
        {5000, 0, 400, 1},    // no pool
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stamp_band_count(c.nodes, c.bands, c.min_nodes), c.expected)
            << c.nodes << " nodes, " << c.bands << " bands, " << c.min_nodes;
    }
}

TEST_F(CutWorkerPoolTest, SmallFootprintsUseFewerBands) {
    make_block(40.0, 40.0, 10.0, 0.25);
    flat_tool(10.0);  // 41 x 41 footprint nodes
    ASSERT_EQ(start_cut_workers(8), 1);
    cut_worker_pool.min_band_nodes = 300;
    plunge(20.0, 20.0, 9.0);
    ASSERT_EQ(cut_worker_pool.last_band_count, 5);
    ASSERT_EQ(cut_worker_pool.band_list.size(), 5u);
    // Bands 0..4 in the first five strips; together they cover rows 60..100 once, in order.
    const CutStrip* s = thread_work_arrays.cut_strips.get();
    int next = 60;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(cut_worker_pool.band_list[static_cast<std::size_t>(k)], &s[k].result) << k;
        EXPECT_EQ(s[k].first_row, next) << k;
        next = s[k].last_row + 1;
    }
    EXPECT_EQ(next, 101);
    const int cut_over_five = count_heights(9.0f);
    EXPECT_GT(cut_over_five, 1200);  // the disc of radius 5 mm
    // A threshold above the footprint cuts it on the calling thread: the same nodes.
    cut_worker_pool.min_band_nodes = 2000;
    plunge(20.0, 20.0, 8.0);
    EXPECT_EQ(cut_worker_pool.last_band_count, 1);
    EXPECT_EQ(cut_worker_pool.band_list.size(), 1u);
    EXPECT_EQ(count_heights(8.0f), cut_over_five);
}

TEST_F(CutWorkerPoolTest, ThreadArraysServeTheLargerPool) {
    ASSERT_EQ(alloc_thread_work_arrays(3, 5), 1);
    EXPECT_EQ(thread_work_arrays.threads.size(), 5u);
    EXPECT_EQ(thread_work_arrays.offset_exit_codes.size(), 5u);
    EXPECT_EQ(thread_work_arrays.cut_strip_count, 3);
    ASSERT_EQ(alloc_thread_work_arrays(0, 0), 1);
    EXPECT_TRUE(thread_work_arrays.threads.empty());
    EXPECT_EQ(thread_work_arrays.cut_strips, nullptr);
}

}  // namespace
