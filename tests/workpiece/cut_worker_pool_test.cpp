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
#include "workpiece/stamp_batch.h"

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
        make_wavy_block();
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
        keep_layers(out);
        return out;
    }

    static void make_wavy_block() {
        make_block(60.0, 60.0, 20.0, 0.25);
        for (int j = 0; j < height_grid.ny; ++j) {
            for (int i = 0; i < height_grid.nx; ++i) {
                height_at(i, j) =
                    static_cast<float>(15.0 + 3.0 * std::sin(i * 0.05) * std::cos(j * 0.07) +
                                       0.37 * ((i * 7 + j * 13) % 5));
            }
        }
    }

    static void keep_layers(Outcome& out) {
        const int cells = height_grid.cells;
        out.heights.assign(height_grid.heights, height_grid.heights + cells);
        out.attributes.assign(height_grid.attributes, height_grid.attributes + cells);
        out.tags.assign(height_grid.line_tags, height_grid.line_tags + cells);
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

// One stamp of a straight move as the run hands it to the kernel: the tip, the stamp point
// before it (plan) and the move's increments per stamp.
struct MoveStamp {
    double x, y, z, px, py, du, dv, dw;
};

class StampBatchTest : public CutWorkerPoolTest {
  protected:
    // Three moves of a ball tool with a shank over the wavy block in run mode 3: down from
    // above the block obliquely (the first stamps cut nothing, the later ones their whole
    // footprints), level along +u (the swept strips) and level along -v. Each move has its
    // own NC line, so undoing a stamp must put line tags back too.
    static std::vector<std::vector<MoveStamp>> moves() {
        std::vector<std::vector<MoveStamp>> m(3);
        double x = 12.0, y = 14.0, z = 22.0;
        for (int k = 1; k <= 24; ++k) {
            m[0].push_back({x + 0.5, y + 0.3, z - 0.4, x, y, 0.5, 0.3, -0.4});
            x += 0.5, y += 0.3, z -= 0.4;
        }
        for (int k = 1; k <= 40; ++k, x += 0.25)
            m[1].push_back({x + 0.25, y, z, x, y, 0.25, 0.0, 0.0});
        for (int k = 1; k <= 30; ++k, y -= 0.25)
            m[2].push_back({x, y - 0.25, z, x, y, 0.0, -0.25, 0.0});
        return m;
    }

    static void place(const MoveStamp& s) {
        StampContext& c = stamp_context;
        c.run_mode = STAMP_RUN_MODE_NO_DRAWING;
        c.program_position[0] = s.x;
        c.program_position[1] = s.y;
        c.program_position[2] = s.z;
        c.previous_point[0] = s.px;
        c.previous_point[1] = s.py;
        c.previous_point[2] = s.z + s.dw;
    }

    // Runs the moves stamp by stamp (bands 0: without the pool) or in batches over the
    // pool; with end_after >= 0 the run ends after that stamp (counted over all moves), and
    // a batched run undoes its batch's later stamps. A batch whose stamp set paint marks
    // leaves its later stamps to be cut one by one. rapid: the moves are rapid moves, which
    // the rapid check makes mark every node they cut.
    static Outcome run_moves(int bands, bool batched, int end_after = -1, bool rapid = false,
                             int* batches_undone = nullptr) {
        reset_kernel_state();
        make_wavy_block();
        check_modes.optimise = 1;
        check_modes.arbor_check = 3;
        stamp_context.torque_volume = 1;
        stamp_context.move_type = rapid ? STAMP_MOVE_RAPID : STAMP_MOVE_LINEAR;
        watched_cell.index = 85 * height_grid.nx + 120;  // (30, 21.25), on the level move
        ball_tool(6.0, 2);
        add_length2_shank(9.0, 3.0, 4.5);
        current_tool.tool_clearance = 0.4;
        cutter_geometry.cutting_radius_with_clearance = 3.4;
        reset_required_values();
        EXPECT_EQ(start_cut_workers(bands), 1);
        cut_worker_pool.follow_pace = 0;  // every batch over the pool, however fast it is
        if (batched) {
            EXPECT_EQ(stamp_batching_allowed(STAMP_RUN_MODE_NO_DRAWING), 1);
        }
        Outcome out;
        HeightGrid& g = height_grid;
        int count = 0;
        const auto stamp_alone = [&](const MoveStamp& s, int index) {
            place(s);
            cut_at_position(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1,
                            g.pitch, g.cell_area, STAMP_RUN_MODE_NO_DRAWING, index, s.du, s.dv,
                            s.dw);
            record(out, false);
            return count++ == end_after;
        };
        const std::vector<std::vector<MoveStamp>> all = moves();
        for (std::size_t m = 0; m < all.size(); ++m) {
            stamp_context.move_line = 10 * static_cast<int>(m + 1);
            const std::vector<MoveStamp>& move = all[m];
            std::size_t next = 0;
            if (batched) {
                clear_stamp_batch();
                for (std::size_t i = 0; i < move.size(); ++i) {
                    place(move[i]);
                    add_batch_stamp(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1,
                                    g.ny_1, g.pitch, g.cell_area, STAMP_RUN_MODE_NO_DRAWING,
                                    static_cast<int>(i) + 1, move[i].du, move[i].dv, move[i].dw);
                }
                cut_stamp_batch();
                for (; next < move.size(); ++next) {
                    place(move[next]);
                    const int undone =
                        finish_batch_stamp(static_cast<int>(next), STAMP_RUN_MODE_NO_DRAWING,
                                           static_cast<int>(next) + 1);
                    record(out, false);
                    if (count++ == end_after) {
                        undo_batch_stamps_after(static_cast<int>(next));
                        stop_cut_workers();
                        keep_layers(out);
                        return out;
                    }
                    if (undone) {
                        if (batches_undone) ++*batches_undone;
                        ++next;
                        break;
                    }
                }
            }
            for (; next < move.size(); ++next) {
                if (stamp_alone(move[next], static_cast<int>(next) + 1)) {
                    stop_cut_workers();
                    keep_layers(out);
                    return out;
                }
            }
        }
        stop_cut_workers();
        keep_layers(out);
        return out;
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
                    EXPECT_NE(std::find_if(n.begin(), n.end(),
                                           [](int b) { return b > 1 && b < 8 * BANDS_PER_THREAD; }),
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

// Bands 0..count-1 cover rows first..last once, in order (a band may be empty).
void expect_rows_covered(const CutStrip* s, int count, int first, int last) {
    int next = first;
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(s[k].first_row, next) << "band " << k;
        EXPECT_GE(s[k].last_row, s[k].first_row - 1) << "band " << k;
        next = s[k].last_row + 1;
    }
    EXPECT_EQ(next, last + 1);
}

TEST_F(CutWorkerPoolTest, FourBandsOverThreeRows) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(2.0);
    ASSERT_EQ(start_cut_workers(4), 1);
    cut_worker_pool.min_band_nodes = 0;  // split however small the footprint
    plunge(5.0, 5.0, 5.0);  // rows 4, 5 and 6
    const CutStrip* s = thread_work_arrays.cut_strips.get();
    expect_rows_covered(s, 4, 4, 6);
    int empty = 0;
    for (int k = 0; k < 4; ++k) empty += s[k].last_row < s[k].first_row;
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(count_heights(5.0f), 5);
    EXPECT_EQ(cut_worker_pool.last_band_count, 4);
}

TEST_F(CutWorkerPoolTest, BandsShareTheDiscByItsChords) {
    // A disc of 81 rows over 4 bands: the rows near the centre carry the longest chords,
    // so the middle bands get fewer rows than the outer ones, and each band about a
    // quarter of the disc's nodes (a split by rows alone gives the middle bands 38 % each).
    make_block(40.0, 40.0, 10.0, 0.25);
    flat_tool(20.0);
    ASSERT_EQ(start_cut_workers(4), 1);
    cut_worker_pool.min_band_nodes = 0;
    plunge(20.0, 20.0, 9.0);  // rows 40..120
    const CutStrip* s = thread_work_arrays.cut_strips.get();
    expect_rows_covered(s, 4, 40, 120);
    const auto rows = [&](int k) { return s[k].last_row - s[k].first_row + 1; };
    EXPECT_GT(rows(0), rows(1));
    EXPECT_GT(rows(3), rows(2));
    const int total = count_heights(9.0f);
    for (int k = 0; k < 4; ++k) {
        int cut = 0;
        for (int j = s[k].first_row; j <= s[k].last_row; ++j) {
            for (int i = 0; i < height_grid.nx; ++i) cut += height_at(i, j) == 9.0f;
        }
        EXPECT_NEAR(cut, total / 4.0, total * 0.03) << "band " << k;
    }
}

TEST_F(CutWorkerPoolTest, BandsFollowTheMeasuredCostOfTheirRows) {
    make_block(40.0, 40.0, 10.0, 0.25);
    flat_tool(20.0);
    ASSERT_EQ(start_cut_workers(4), 1);
    cut_worker_pool.min_band_nodes = 0;
    plunge(20.0, 20.0, 9.0);  // rows 40..120; each band measured the cost of its rows
    StampBatch& b = stamp_batch;
    ASSERT_GE(b.row_cost.size(), 121u);
    for (int j = 40; j <= 120; ++j) EXPECT_GT(b.row_cost[static_cast<std::size_t>(j)], 0.0f) << j;
    // Rows above the axis took three times as long a node as those below (uncut material
    // against rows cut before): the split of the same stamp gives them fewer rows.
    for (int j = 40; j <= 120; ++j)
        b.row_cost[static_cast<std::size_t>(j)] = j > 80 ? 3e-9f : 1e-9f;
    CutStrip* s = thread_work_arrays.cut_strips.get();
    split_batch_rows(s, 4);
    expect_rows_covered(s, 4, 40, 120);
    const auto rows = [&](int k) { return s[k].last_row - s[k].first_row + 1; };
    EXPECT_GT(rows(0) + rows(1), 45);  // the cheap half holds two thirds of the time
    EXPECT_LT(rows(2) + rows(3), 36);
    // A band's time over its estimated work becomes the cost of its rows.
    EXPECT_GT(s[3].work, 0.0f);
    const float before = b.row_cost[120];
    plunge(20.0, 20.0, 8.0);
    EXPECT_NE(b.row_cost[120], before);
    // A new start of the pool forgets the costs of the grid it cut.
    ASSERT_EQ(start_cut_workers(4), 1);
    EXPECT_TRUE(b.row_cost.empty());
}

TEST_F(CutWorkerPoolTest, LifeCycleAndStampsWithoutThePool) {
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(4.0);
    plunge(10.0, 10.0, 9.0);  // no pool started: one band
    EXPECT_EQ(cut_worker_pool.last_band_count, 1);
    ASSERT_EQ(start_cut_workers(3), 1);
    cut_worker_pool.min_band_nodes = 0;
    EXPECT_EQ(cut_worker_pool.running, 1);
    EXPECT_EQ(cut_worker_pool.pooled_count, 2);
    check_modes.fast_run = 1;  // a fast run never uses the pool
    plunge(10.0, 10.0, 8.0);
    EXPECT_EQ(cut_worker_pool.last_band_count, 1);
    check_modes.fast_run = 0;
    plunge(10.0, 10.0, 7.0);
    EXPECT_EQ(cut_worker_pool.last_band_count, 3);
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
    flat_tool(6.0);  // 25 x 25 footprint nodes
    ASSERT_EQ(start_cut_workers(8), 1);
    cut_worker_pool.min_band_nodes = 50;
    plunge(20.0, 20.0, 9.0);
    // 625 nodes make work for each of the 8 threads, BANDS_PER_THREAD bands each, but the
    // 25 rows hold only 6 bands of MIN_BAND_ROWS rows.
    ASSERT_EQ(cut_worker_pool.last_band_count, 6);
    // Bands 0..5 in the first six strips; together they cover rows 68..92 once, in order.
    const CutStrip* s = thread_work_arrays.cut_strips.get();
    expect_rows_covered(s, 6, 68, 92);
    const int cut_over_ten = count_heights(9.0f);
    EXPECT_GT(cut_over_ten, 400);  // the disc of radius 3 mm
    // A threshold above the footprint cuts it on the calling thread: the same nodes.
    cut_worker_pool.min_band_nodes = 2000;
    plunge(20.0, 20.0, 8.0);
    EXPECT_EQ(cut_worker_pool.last_band_count, 1);
    EXPECT_EQ(count_heights(8.0f), cut_over_ten);
}

TEST_F(CutWorkerPoolTest, ThreadArraysServeTheLargerPool) {
    ASSERT_EQ(alloc_thread_work_arrays(3, 5), 1);
    EXPECT_EQ(thread_work_arrays.threads.size(), 5u);
    EXPECT_EQ(thread_work_arrays.offset_exit_codes.size(), 5u);
    EXPECT_EQ(thread_work_arrays.cut_strip_count, 3 * BANDS_PER_THREAD);
    ASSERT_EQ(alloc_thread_work_arrays(0, 0), 1);
    EXPECT_TRUE(thread_work_arrays.threads.empty());
    EXPECT_EQ(thread_work_arrays.cut_strips, nullptr);
}

}  // namespace

namespace {

TEST_F(StampBatchTest, BatchedMovesEqualStampsOneByOne) {
    const Outcome single = run_moves(0, false);
    // What the bands must keep per stamp and the caller merge: sums, clearance states,
    // engagement, the watched node, and stamps that cut nothing.
    int removed = 0, touched = 0, engaged = 0, measured = 0;
    for (const StampRecord& r : single.records) {
        removed += r.result.material_removed;
        touched += r.result.cut_state != CUT_STATE_CLEAR;
        engaged += r.engagement.min_distance < 100000.0;
        measured += r.result.measured_point_cut;
    }
    EXPECT_GT(removed, 60);
    EXPECT_LT(removed, 94);
    EXPECT_GT(touched, 0);
    EXPECT_GT(engaged, 0);
    EXPECT_GT(measured, 0);
    for (const int bands : {2, 3, 4, 8, 15}) {
        SCOPED_TRACE(testing::Message() << "bands " << bands);
        const Outcome batched = run_moves(bands, true);
        expect_same(single, batched);
        // The moves went to the pool as batches split into bands.
        EXPECT_GT(*std::max_element(batched.band_counts.begin(), batched.band_counts.end()), 1);
    }
}

TEST_F(StampBatchTest, RunEndingAfterAStampUndoesTheRestOfItsBatch) {
    // Ends in the first move before it reaches the block, at its first stamp that cuts, in
    // the middle of the level move, and at its last stamp but one.
    for (const int end_after : {3, 8, 15, 40, 62}) {
        SCOPED_TRACE(testing::Message() << "end after stamp " << end_after);
        const Outcome single = run_moves(0, false, end_after);
        ASSERT_EQ(single.records.size(), static_cast<std::size_t>(end_after) + 1);
        for (const int bands : {2, 8}) {
            SCOPED_TRACE(testing::Message() << "bands " << bands);
            expect_same(single, run_moves(bands, true, end_after));
        }
    }
}

TEST_F(StampBatchTest, StampThatPaintsUndoesTheLaterStampsOfItsBatch) {
    // Rapid moves into material: every cut node is painted with its neighbours after the
    // stamp, and the next stamp's cut clears the paint of the nodes it cuts again.
    const Outcome single = run_moves(0, false, -1, true);
    int painted = 0;
    for (const CellAttribute a : single.attributes) painted += (a & CELL_PAINT_MARK) != 0;
    EXPECT_GT(painted, 100);
    int undone = 0;
    const Outcome batched = run_moves(8, true, -1, true, &undone);
    EXPECT_EQ(undone, 3);  // each move's first stamp that cuts
    expect_same(single, batched);
    const int end_after = 9;  // the first move's first cut, which paints
    expect_same(run_moves(0, false, end_after, true), run_moves(8, true, end_after, true));
}

}  // namespace
