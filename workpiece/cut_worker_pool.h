// The cutting worker pool: threads parked on their band's state word between stamps.
// Each stamp splits its rows into bands; the pooled threads cut bands 0 .. B-2, the
// calling thread cuts the last band and then waits until every pooled band is done.
// State words: 0 parked, 1 run, 2 done, -1 exit. The caller writes 1 and -1, the worker
// writes 2, the caller turns 2 into 0; both sides spin briefly and then sleep on the word
// (std::atomic wait/notify). Everything a band reads is written before its word becomes 1,
// everything it writes is read after its word became 2, so no data is shared unordered.
// Only a normal run starts the pool; a stamp of a fast run, or any stamp while the pool is
// not started, is cut on the calling thread as one band. A small footprint is split into
// fewer bands (down to one, on the calling thread) so that each band gets at least
// min_band_nodes nodes: waking a thread costs more than cutting a few rows. The bands'
// results merge in row order, so the outcome does not depend on how many bands cut.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "workpiece/stamp_result.h"

constexpr int STRIP_PARKED = 0;
constexpr int STRIP_RUN = 1;
constexpr int STRIP_DONE = 2;
constexpr int STRIP_EXIT = -1;

// Footprint nodes (rows x columns) one band must get before a stamp is split over the
// pool. From bench/run_bench: a BALL D6 at pitch 0.25 (625 nodes) cuts no faster over 4
// bands (156 nodes each) and slower over 8, while at pitch 0.1 (3721 nodes) 8 bands of
// 465 nodes still beat 4 bands clearly. Below this a band costs about as much to hand
// over as to cut.
constexpr int MIN_BAND_NODES = 400;

struct CutStrip {
    int index = 0;       // band number
    int first_row = 0;   // rows of the band; empty when last_row < first_row
    int last_row = -1;
    std::atomic<int> state{STRIP_PARKED};  // STRIP_*
    int pooled = 0;      // 1 when a pooled thread owns the band
    // What the band found in the last stamp; on its own cache lines, so that the worker
    // writing it does not slow down the caller polling the state word.
    alignas(64) BandResult result;
};

// Threads and work records shared by the cutting pool and the workpiece offset pool; the
// thread array is sized for the larger of the two thread counts.
struct ThreadWorkArrays {
    std::vector<std::thread> threads;
    std::vector<int> offset_exit_codes;  // one per offset thread
    std::unique_ptr<CutStrip[]> cut_strips;
    int cut_strip_count = 0;
    int offset_thread_count = 0;
};

struct CutWorkerPool {
    int processor_count = 1;
    int band_count = 0;    // 0: no pool; else the bands of a pooled stamp
    int pooled_count = 0;  // band_count - 1 threads
    int running = 0;       // 1 between start_cut_workers and stop_cut_workers
    int ideal_processor = -1;  // processor the command line asked for (recorded only)
    int min_band_nodes = MIN_BAND_NODES;  // nodes per band at least; 0 always uses every band
    int last_band_count = 0;   // bands that cut the last stamp (1: the calling thread alone)
    CutStrip single_strip;     // the one band of a stamp without the pool
    std::vector<const BandResult*> band_list;  // results of the last stamp, in row order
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
// pool) and waits until each has parked. Returns 1, or 0 when a thread could not be
// started (the pool is then not running).
int start_cut_workers(int band_count);

// Ends every pooled thread and waits for it.
void stop_cut_workers();

// Thread routine of a pooled band, or a direct call for the caller's band. Returns 0.
int cut_strip_worker(CutStrip* strip);

// The number of bands a stamp of `nodes` footprint nodes is split into over a pool of
// band_count bands: band_count when min_band_nodes is 0, else as many as give each band
// min_band_nodes nodes, at least 1 and at most band_count.
int stamp_band_count(long long nodes, int band_count, int min_band_nodes);

// Cuts rows first_row..last_row (columns stamp_params.first_column..last_column) of the
// current stamp over the pool, or as one band on the calling thread. Returns the band
// results in row order; count receives their number.
const BandResult* const* cut_stamp_bands(int first_row, int last_row, int& count);

// Records the processor that the command line asked the user-interface thread to prefer.
// Linux offers no soft preference and a hard affinity would be a different promise, so the
// value is only kept. Returns 1 when n names an existing processor, else 0.
int set_thread_ideal_processor(int n);
