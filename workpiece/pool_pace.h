// Whether cutting over the pool pays on this machine at this moment. A pool can make a run
// slower than the calling thread alone: on a host whose processors are shared, a pooled
// thread may be descheduled while it holds a band, and the caller waits for it. So the
// time per footprint node is kept for work cut over the pool and for work the pace sent to
// the calling thread alone; work is split only while the pool is faster by PACE_POOL_GAIN,
// and now and then a piece goes the other way, so that both means follow the machine's
// load. A probe costs what the slower way costs more, so probes come PACE_PROBE_PERIOD
// pieces apart times the ratio of the two means (at most PACE_MAX_PROBE_PERIOD): a way
// much slower is seldom tried again. The first piece after a change of way is not timed
// and the next one goes the same way: it pays once for the change (threads waking from
// sleep, rows in another thread's cache), which a probe would otherwise count against the
// way it tries.
// Which way a piece goes never changes what it cuts.
#pragma once

constexpr int PACE_PROBE_PERIOD = 64;  // pieces between two probes while both ways are alike
constexpr int PACE_MAX_PROBE_PERIOD = 8192;
constexpr double PACE_DECAY = 0.125;  // share of the past a new piece of work replaces
// How much faster a node the pool must be to be chosen: splitting keeps every pooled thread
// busy, so a pool that gains the run little would take the machine's other processors for
// nothing.
constexpr double PACE_POOL_GAIN = 1.25;
// A piece of the way the pace follows enters its mean at most this many times the mean a
// node: one piece stalled for milliseconds (a thread descheduled) then moves the mean
// little, while a lasting change of load still moves it past the other way's within a few
// pieces. A probe enters in full: on a loaded machine a probe of the pool stalls as often
// as the pool would, and that is what it costs.
constexpr double PACE_STALL_FACTOR = 4.0;

// Time and nodes of one way, each piece's weight decaying by PACE_DECAY as new pieces come,
// so that the mean per node weights a piece by its nodes and follows the machine's load.
struct PaceSums {
    double seconds = 0.0;
    double nodes = 0.0;  // 0 until measured
};

// Nanoseconds a node of the sums.
double pace_ns_per_node(const PaceSums& sums);

struct PoolPace {
    PaceSums pooled;
    PaceSums single;
    int pieces = 0;              // pieces of work decided since the last probe
    int timing_single = 0;       // the last decision sent the work to the calling thread, timed
    int last_way = -1;           // way of the last chosen piece: 1 pool, 0 alone, -1 none yet
    int warming = 0;             // the current piece is the first after a change of way
    int probing = 0;             // the current piece goes the way the means do not prefer
    int preferred = 1;           // the way the means prefer: 1 pool, 0 alone
    double piece_seconds = 0.0;  // that piece's time and nodes so far (it may be cut in parts)
    long long piece_nodes = 0;
};

// 1 when the next piece of work should be split over the pool, 0 when the calling thread
// should cut it alone (and is then timed, unless the piece is the first after a change of
// way).
int pace_prefers_pool(PoolPace& pace);

// The next piece of work goes its way without a choice of the pace (too small to split, or
// no pool): its time is not recorded.
void pace_not_chosen(PoolPace& pace);

// Adds the time of `nodes` footprint nodes cut over the pool (pooled 1, not recorded for
// the first piece after a change of way) or by the calling thread alone (pooled 0, recorded
// only when the pace chose it and times it). A piece sent to the
// calling thread may be cut in parts (a batch, stamp by stamp): its parts are summed and
// enter as one piece at the next decision.
void record_pace(PoolPace& pace, int pooled, long long nodes, double seconds);
