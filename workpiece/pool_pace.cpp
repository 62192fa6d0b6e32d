// The pool's pace; see pool_pace.h.
#include "workpiece/pool_pace.h"

#include <algorithm>

namespace {

// A piece of the way the pace follows enters at most PACE_STALL_FACTOR times its mean; a
// probe enters in full.
void add_piece(PaceSums& sums, double seconds, double nodes, bool probe) {
    // Capped before the sums decay, against the mean so far: at 10 ns a node, 1000 nodes that took
    // 100 us enter as 40 us. Without a mean there is nothing to cap by, so a first piece enters in
    // full.
    if (sums.nodes > 0.0 && !probe)
        seconds = std::min(seconds, PACE_STALL_FACTOR * nodes * sums.seconds / sums.nodes);
    sums.seconds = sums.seconds * (1.0 - PACE_DECAY) + seconds;
    sums.nodes = sums.nodes * (1.0 - PACE_DECAY) + nodes;
}

// The calling thread's last piece enters its sums.
void close_piece(PoolPace& pace) {
    // Uses the probing flag of the piece that just ended, so it has to run before a new decision
    // overwrites that flag.
    if (pace.timing_single && pace.piece_nodes > 0)
        add_piece(pace.single, pace.piece_seconds, static_cast<double>(pace.piece_nodes),
                  pace.probing != 0);
    pace.piece_seconds = 0.0;
    pace.piece_nodes = 0;
}

}  // namespace

double pace_ns_per_node(const PaceSums& sums) {
    return sums.nodes > 0.0 ? sums.seconds * 1e9 / sums.nodes : 0.0;
}

int pace_prefers_pool(PoolPace& pace) {
    close_piece(pace);
    if (pace.warming) {  // the second piece of a change of way, timed
        pace.warming = 0;
        // The probing flag stays set here, so the timed second piece of a probe still enters
        // uncapped.
        pace.timing_single = 1 - pace.last_way;
        return pace.last_way;
    }
    int pool;
    pace.probing = 0;
    // Each way is measured once before the two are compared: first the pool, then the calling
    // thread.
    if (!(pace.pooled.nodes > 0.0)) {
        pool = 1;
        pace.preferred = 1;
    } else if (!(pace.single.nodes > 0.0)) {
        pool = 0;
    } else {
        const double pooled = pace_ns_per_node(pace.pooled);
        const double single = pace_ns_per_node(pace.single);
        // The pool at 8 ns against 10 ns alone is just chosen, since 8 x 1.25 = 10.
        pool = pooled * PACE_POOL_GAIN <= single ? 1 : 0;
        pace.preferred = pool;
        const double faster = std::min(pooled, single);
        const double ratio = faster > 0.0 ? std::max(pooled, single) / faster : 1.0;
        // Means of 10 and 30 ns give a ratio of 3, so a probe comes after 192 decisions; warming
        // pieces return earlier and do not count.
        const double period = std::min(PACE_PROBE_PERIOD * ratio, 1.0 * PACE_MAX_PROBE_PERIOD);
        if (++pace.pieces >= period) {
            pace.pieces = 0;
            pool = 1 - pool;
            pace.probing = 1;
        }
    }
    pace.warming = pool != pace.last_way ? 1 : 0;
    pace.last_way = pool;
    pace.timing_single = pace.warming ? 0 : 1 - pool;
    return pool;
}

void pace_not_chosen(PoolPace& pace) {
    close_piece(pace);
    pace.timing_single = 0;
}

void record_pace(PoolPace& pace, int pooled, long long nodes, double seconds) {
    // The negated comparison also rejects a NaN time.
    if (nodes <= 0 || !(seconds >= 0.0)) return;
    if (pooled) {
        if (!pace.warming)
            add_piece(pace.pooled, seconds, static_cast<double>(nodes), pace.probing != 0);
    } else if (pace.timing_single) {
        pace.piece_seconds += seconds;
        pace.piece_nodes += nodes;
    }
}
