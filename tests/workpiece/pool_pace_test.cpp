// The pool's pace: splitting only while the pool is faster by its gain, probes of the other
// way as seldom as the other way is slower, and means that follow a change of the load.
#include "workpiece/pool_pace.h"

#include <gtest/gtest.h>

namespace {

// Decisions of `count` pieces; returns how many went over the pool.
int pooled_decisions(PoolPace& pace, int count) {
    int pooled = 0;
    for (int k = 0; k < count; ++k) pooled += pace_prefers_pool(pace);
    return pooled;
}

// Sums of 1000 nodes at ns_per_node.
PaceSums sums_at(double ns_per_node) {
    return PaceSums{ns_per_node * 1e-6, 1000.0};
}

TEST(PoolPaceTest, BothWaysAreMeasuredFirstEachFromItsSecondPiece) {
    PoolPace pace;
    EXPECT_EQ(pace_prefers_pool(pace), 1);  // nothing known: the pool, its threads waking
    EXPECT_EQ(pace.timing_single, 0);
    record_pace(pace, 1, 1000, 90e-6);
    EXPECT_DOUBLE_EQ(pace.pooled.nodes, 0.0);  // the first piece of a way is not timed
    EXPECT_EQ(pace_prefers_pool(pace), 1);     // the second is
    record_pace(pace, 1, 1000, 20e-6);
    EXPECT_DOUBLE_EQ(pace_ns_per_node(pace.pooled), 20.0);
    EXPECT_EQ(pace_prefers_pool(pace), 0);  // the calling thread alone, its rows elsewhere
    EXPECT_EQ(pace.timing_single, 0);
    EXPECT_EQ(pace_prefers_pool(pace), 0);  // then timed
    EXPECT_EQ(pace.timing_single, 1);
    record_pace(pace, 0, 1000, 4e-6);          // a batch cut stamp by stamp: 1000 nodes in 4 us,
    record_pace(pace, 0, 1000, 36e-6);         // then 1000 in 36 us (rows not in this cache)
    EXPECT_DOUBLE_EQ(pace.single.nodes, 0.0);  // counted when the piece is over
    pace_prefers_pool(pace);
    EXPECT_DOUBLE_EQ(pace_ns_per_node(pace.single), 20.0);
}

TEST(PoolPaceTest, TheFasterWayIsTakenAndTheOtherProbedAsSeldomAsItIsSlower) {
    // A probe after `period` choices of the faster way takes two pieces the other way (the
    // first untimed) and one untimed piece of the faster way back, which is then chosen
    // again: `period` + 2 decisions give the faster way `period` pieces.
    struct Case {
        double pooled_ns, single_ns;
        int period;           // pieces from one probe to the next
        int expected_pooled;  // of period + 2 decisions
    };
    static_assert(PACE_POOL_GAIN == 1.25, "the cases below are worked out for this gain");
    const Case cases[] = {
        {5.0, 10.0, 2 * PACE_PROBE_PERIOD, 2 * PACE_PROBE_PERIOD},  // the pool pays twice
        {8.0, 10.0, 80, 80},  // it pays just the gain (ratio 1.25: 64 x 1.25 pieces)
        {9.0, 10.0, 72, 2},   // it pays less: alone, the pool probed after 64 x 10 / 9 pieces
        {7.0, 7.0, PACE_PROBE_PERIOD, 2},       // a tie stays with the calling thread
        {10.0, 5.0, 2 * PACE_PROBE_PERIOD, 2},  // it costs twice: one probe over the pool
        {50.0, 2.5, 20 * PACE_PROBE_PERIOD, 2},
        {1000.0, 1.0, PACE_MAX_PROBE_PERIOD, 2},  // never more seldom than this
    };
    for (const Case& c : cases) {
        PoolPace pace;
        pace.pooled = sums_at(c.pooled_ns);
        pace.single = sums_at(c.single_ns);
        pace.last_way = c.expected_pooled > 2 ? 1 : 0;  // the pace has been running
        EXPECT_EQ(pooled_decisions(pace, c.period + 2), c.expected_pooled)
            << c.pooled_ns << " / " << c.single_ns;
        EXPECT_EQ(pooled_decisions(pace, c.period + 2), c.expected_pooled);
    }
}

TEST(PoolPaceTest, PiecesWeighByTheirNodesAndOnlyChosenTimesCount) {
    PoolPace pace;
    pace.pooled = sums_at(10.0);
    pace.single = sums_at(10.0);
    pace_not_chosen(pace);  // a footprint too small to split
    record_pace(pace, 0, 100, 1e-3);
    pace_not_chosen(pace);
    EXPECT_DOUBLE_EQ(pace_ns_per_node(pace.single), 10.0);
    record_pace(pace, 1, 0, 1e-3);  // no nodes
    EXPECT_DOUBLE_EQ(pace_ns_per_node(pace.pooled), 10.0);
    // A small piece weighs by its 10 nodes: (8.75 us + 0.3 us) / (875 + 10).
    record_pace(pace, 1, 10, 0.3e-6);
    EXPECT_NEAR(pace_ns_per_node(pace.pooled), 9.05e3 / 885.0, 1e-9);
}

// The pool has run steadily at 4 ns a node (eight pieces of 1000 nodes in its mean)
// against 10 alone; then one of its pieces stalls for 10 ms. The piece enters at 4 x 4 ns a
// node: (28 us + 16 us) / (7000 + 1000) = 5.5 ns, and the pool is kept (unclipped, the mean
// would jump to 1.25 us a node and the pool be left for thousands of pieces).
TEST(PoolPaceTest, OneStalledPieceDoesNotTurnThePoolOff) {
    PoolPace pace;
    pace.pooled = PaceSums{32e-6, 8000.0};
    pace.single = sums_at(10.0);
    ASSERT_EQ(pace_prefers_pool(pace), 1);  // the first piece of the pool is not timed
    ASSERT_EQ(pace_prefers_pool(pace), 1);
    record_pace(pace, 1, 1000, 10e-3);
    EXPECT_NEAR(pace_ns_per_node(pace.pooled), 5.5, 1e-9);
    EXPECT_EQ(pace_prefers_pool(pace), 1);
}

// The calling thread alone (10 ns a node) is preferred to the pool (20): the pool is probed
// after 64 x 2 pieces, and that probe stalls for 10 ms on 1000 nodes. A probe enters in
// full: (0.875 x 20 us + 10 ms) / (875 + 1000) nodes, about 5343 ns a node, so the next
// probe is the longest period away (capped, it would be 52 ns and 333 pieces).
TEST(PoolPaceTest, AProbeCountsInFull) {
    PoolPace pace;
    pace.pooled = sums_at(20.0);
    pace.single = sums_at(10.0);
    pace.last_way = 0;
    int alone = 0;
    while (!pace_prefers_pool(pace)) ++alone;
    EXPECT_EQ(alone, 2 * PACE_PROBE_PERIOD - 1);
    EXPECT_EQ(pace.preferred, 0);           // idle threads do not poll for the probe
    EXPECT_EQ(pace_prefers_pool(pace), 1);  // its timed piece
    record_pace(pace, 1, 1000, 10e-3);
    EXPECT_NEAR(pace_ns_per_node(pace.pooled), (0.875 * 20e-6 + 10e-3) * 1e9 / 1875.0, 1e-6);
    alone = 0;
    while (!pace_prefers_pool(pace) && alone <= PACE_MAX_PROBE_PERIOD) ++alone;
    EXPECT_EQ(alone, PACE_MAX_PROBE_PERIOD);
}

TEST(PoolPaceTest, AMachineThatGetsBusyTurnsThePoolOff) {
    // The pool ran at 4 ns a node against 10 alone; then its threads are descheduled and
    // every pooled piece takes 40 ns a node. Within a few pieces the pool is left.
    PoolPace pace;
    pace.pooled = sums_at(4.0);
    pace.single = sums_at(10.0);
    int pieces = 0;
    while (pace_ns_per_node(pace.pooled) * PACE_POOL_GAIN <= pace_ns_per_node(pace.single) &&
           pieces < 100) {
        if (pace_prefers_pool(pace)) {
            record_pace(pace, 1, 1000, 40e-6);
        } else {
            record_pace(pace, 0, 1000, 10e-6);
        }
        pace_not_chosen(pace);  // the small stamps between the pieces
        ++pieces;
    }
    EXPECT_LT(pieces, 10);
    EXPECT_EQ(pace_prefers_pool(pace), 0);
}

}  // namespace
