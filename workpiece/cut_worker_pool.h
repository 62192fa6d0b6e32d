// The cutting worker pool. A piece of work (one stamp, or a batch of stamps of one move,
// stamp_batch.h) has its footprint rows split into bands, up to BANDS_PER_THREAD per
// thread; the pooled threads and the calling thread each claim bands until none is left,
// then the caller waits for the bands still being cut. Each thread first takes the bands of
// its own share (the caller the last share), so that from one piece of work to the next a
// band's rows stay in the cache of the thread that cut them, and then takes whatever band
// nobody took. So a thread that is asleep or preempted before it takes its band never
// holds the work up: the others cut the bands it has not reached.
// Idle threads poll briefly after a piece of work (the next one follows within tens of
// microseconds during a run) and then sleep on the job word (std::atomic wait/notify);
// nothing yields in a loop. A thread left without a band by a piece of fewer bands than
// threads sleeps at once, and none polls while the pace prefers the calling thread alone.
// Only a normal run starts the pool; a stamp of a fast run, or any stamp while the pool is
// not started, is cut on the calling thread as one band. Small work is split into fewer
// bands (down to one, on the calling thread) so that the bands are worth handing over, and
// work is split only while the pool's pace (pool_pace.h) finds it faster than the calling
// thread alone. Each thread folds the results of the bands it cut, each order-dependent
// value with the band it came from, and the caller merges one fold per thread: the same as
// merging the bands in row order, so the outcome depends neither on the band count nor on
// which thread cut which band.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "workpiece/pool_pace.h"
#include "workpiece/stamp_result.h"
#include "workpiece/stamp_undo_log.h"

// Footprint nodes (rows x columns) one band must get before a stamp is split over the
// pool: below this a band costs about as much to hand over as to cut (bench/run_bench).
constexpr int MIN_BAND_NODES = 400;
// Rows one band must get (unless min_band_nodes is 0): a thinner band costs more to claim
// than it balances.
constexpr int MIN_BAND_ROWS = 4;
// Bands per thread of a large piece of work. The rows are split by their measured cost
// (split_batch_rows), so the bands take about equal times, and each band costs every stamp
// a fixed setup: one band a thread was faster than two or four on run_bench. A thread that
// is late to take its band (asleep or descheduled) still does not hold the work up.
constexpr int BANDS_PER_THREAD = 1;

struct CutStrip {
    int index = 0;      // band number
    int first_row = 0;  // rows of the band; empty when last_row < first_row
    int last_row = -1;
    int pooled = 0;     // 1 when the band belongs to a stamp split over the pool
    float work = 0.0f;  // estimated work of the band's rows in the batch, in nodes
    // Job number of the stamp that last claimed the band (0: none yet). A thread claims it
    // for stamp J by turning a smaller number into J, so a thread still holding an older
    // stamp never takes a band of a newer one. Numbers only grow (48 bits never wrap).
    std::atomic<std::uint64_t> claimed_job{0};
    // What the band found in the last stamp cut without the pool; on its own cache lines,
    // so that the thread writing it does not slow down the others claiming bands.
    alignas(64) BandResult result;
    StampUndoLog undo;  // pooled bands: the band's rows before the batch (stamp_batch.h)
};

// What one thread of the pool found in the last batch: per stamp the fold of the bands it
// cut, so that the caller merges one result per thread, not per band. On cache lines of
// its own, written only by its thread while the batch is cut.
struct alignas(64) BatchThreadResults {
    std::vector<FoldedBands> stamps;        // one per stamp of the batch
    std::vector<std::uint64_t> stamp_jobs;  // the batch whose bands stamps[k] holds (0: none)
    BandResult band;                        // a further band of a stamp, before it is folded
};

// Threads and work records shared by the cutting pool and the workpiece offset pool; the
// thread array is sized for the larger of the two thread counts.
struct ThreadWorkArrays {
    std::vector<std::thread> threads;
    std::vector<int> offset_exit_codes;  // one per offset thread
    std::unique_ptr<CutStrip[]> cut_strips;
    int cut_strip_count = 0;
    std::unique_ptr<BatchThreadResults[]> thread_results;  // one per cutting thread
    int thread_result_count = 0;
    int offset_thread_count = 0;
};

// The words through which the caller hands a stamp's bands to the pooled threads.
struct CutPoolWords {
    // Low 32 bits of the job number of the last published stamp; the pooled threads sleep
    // on it until it changes.
    alignas(64) std::atomic<std::uint32_t> job{0};
    std::atomic<int> exiting{0};  // 1 orders the pooled threads to end
    // Job number (high 48 bits) and band count (low 16 bits) of the current stamp, read in
    // one load so that a thread never pairs one stamp's number with another's count.
    alignas(64) std::atomic<std::uint64_t> stamp{0};
    std::uint64_t last_job = 0;                  // the caller's count of published stamps
    alignas(64) std::atomic<int> bands_done{0};  // bands of the current stamp finished
    std::atomic<int> caller_sleeping{0};         // the caller sleeps on bands_done
    alignas(64) std::atomic<int> sleepers{0};    // pooled threads sleeping on job
    // 1 while idle pooled threads poll for the next piece before they sleep: the caller
    // clears it while the pace prefers the calling thread alone, whose probes of the pool
    // then leave no thread polling.
    std::atomic<int> polling{1};
};

struct CutWorkerPool {
    int processor_count = 1;
    int band_count = 0;                   // 0: no pool; else the threads that cut, the caller's too
    int pooled_count = 0;                 // band_count - 1 threads
    int running = 0;                      // 1 between start_cut_workers and stop_cut_workers
    int ideal_processor = -1;             // processor the command line asked for (recorded only)
    int min_band_nodes = MIN_BAND_NODES;  // nodes per band at least; 0 always uses every band
    PoolPace pace;                        // whether splitting pays now (with min_band_nodes > 0)
    int follow_pace = 1;                  // 0: split whatever the pace finds (tests of the split)
    int last_band_count = 0;  // bands that cut the last stamp or batch (1: the calling thread)
    CutStrip single_strip;    // the one band of a stamp without the pool
    std::vector<FoldedBands> merged;          // per stamp of the last batch, every thread's folded
    std::vector<char> merged_any;             // 1 where a thread cut a band of the stamp
    const BandResult* result_list = nullptr;  // what cut_stamp_bands returns a pointer to
    CutPoolWords words;
};

extern ThreadWorkArrays thread_work_arrays;
extern CutWorkerPool cut_worker_pool;

// Stops the pool, frees the arrays and returns the pool to its start values.
void reset_cut_worker_pool();

// Sizes the shared arrays for band_count cutting bands and offset_thread_count offset
// threads. Returns 1, or 0 when memory runs out (the arrays are then empty). Not while the
// pool runs.
int alloc_thread_work_arrays(int band_count, int offset_thread_count);
void free_thread_work_arrays();

// Starts band_count - 1 pooled threads (band_count from the threadnc setting; 0 means no
// pool). Returns 1, or 0 when a thread could not be started (the pool is then not running).
int start_cut_workers(int band_count);

// Ends every pooled thread and waits for it.
void stop_cut_workers();

// Cuts the rows of one band of the current stamp into the band's result. Returns 0.
int cut_strip_worker(CutStrip* strip);

// The number of bands a stamp of `nodes` footprint nodes is split into over a pool of
// band_count bands: band_count when min_band_nodes is 0, else as many as give each band
// min_band_nodes nodes, at least 1 and at most band_count.
int stamp_band_count(long long nodes, int band_count, int min_band_nodes);

// The bands a piece of work of `nodes` footprint nodes over `rows` rows is split into: 1
// without a running pool of two or more bands, else stamp_band_count's answer, and with a
// min_band_nodes above 0 at most one band per MIN_BAND_ROWS rows, and 1 while the pool's
// pace finds the calling thread alone faster.
int pool_band_count(long long nodes, int rows);

// Cuts rows first_row..last_row (columns stamp_params.first_column..last_column) of the
// current stamp over the pool, or as one band on the calling thread. Returns the bands'
// results merged into one; count receives 1.
const BandResult* const* cut_stamp_bands(int first_row, int last_row, int& count);

// The same as one band on the calling thread.
const BandResult* const* cut_stamp_on_calling_thread(int first_row, int last_row, int& count);

// Splits the rows of stamp_batch into bands 0..bands-1 (split_batch_rows), hands them to
// the pooled threads, cuts bands on the calling thread too, waits until every band is done
// and merges the threads' results.
void cut_batch_over_pool(int bands);

// The results of stamp k of the last batch cut over the pool, the threads' folds merged
// into one; count receives 1.
const BandResult* const* batch_stamp_result(int k, int& count);

// Records the processor that the command line asked the user-interface thread to prefer.
// Linux offers no soft preference and a hard affinity would be a different promise, so the
// value is only kept. Returns 1 when n names an existing processor, else 0.
int set_thread_ideal_processor(int n);
