// Worker threads of the cutting kernel and the hand-over of a stamp's bands through the
// pool's job, stamp and done words (see cut_worker_pool.h).
#include "workpiece/cut_worker_pool.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <system_error>

#include "platform/system.h"
#include "workpiece/stamp_batch.h"
#include "workpiece/tool_stamp.h"

ThreadWorkArrays thread_work_arrays;
CutWorkerPool cut_worker_pool;

namespace {

// Bands one stamp may use.
constexpr int MAX_STAMP_BANDS = 0xffff;

// How long an idle side polls before it sleeps on a word. During a run the next stamp or
// batch follows within some tens of microseconds (a batch's follow-up on the calling
// thread, the next move), so a pooled thread that polls this long is awake for it: waking
// a sleeping one costs the caller a system call and the thread tens of microseconds.
// After the run it sleeps and costs nothing.
constexpr std::chrono::microseconds POLL_TIME{300};
constexpr int POLLS_PER_CLOCK_READ = 64;

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Polls until done() holds or POLL_TIME has passed; returns whether it holds.
template <class Done>
bool poll_for(Done done) {
    const auto until = std::chrono::steady_clock::now() + POLL_TIME;
    for (;;) {
        for (int k = 0; k < POLLS_PER_CLOCK_READ; ++k) {
            if (done()) return true;
            cpu_relax();
        }
        if (std::chrono::steady_clock::now() >= until) return done();
    }
}

std::uint64_t stamp_word(std::uint64_t job, int count) {
    return (job << 16) | static_cast<std::uint64_t>(count);
}

// Counts a finished band; the thread that finishes the last one wakes a sleeping caller.
void finish_band(CutPoolWords& w, int count) {
    const int done = w.bands_done.fetch_add(1, std::memory_order_seq_cst) + 1;
    if (done == count && w.caller_sleeping.load(std::memory_order_seq_cst))
        w.bands_done.notify_one();
}

// Claims and cuts the bands of the current stamp that nobody has taken, starting with the
// first band of the share of thread `number` (the calling thread is the last) and going on
// upward, modulo the band count. Returns whether the thread has a share in work like this:
// it cut a band, or the work had a band for every thread and the thread was only late.
bool cut_claimed_bands(CutPoolWords& w, int number) {
    CutStrip* strips = thread_work_arrays.cut_strips.get();
    const std::uint64_t s = w.stamp.load(std::memory_order_acquire);
    const std::uint64_t job = s >> 16;
    const auto count = static_cast<int>(s & 0xffffu);
    const int threads = std::max(cut_worker_pool.band_count, 1);
    const int first = static_cast<int>(static_cast<long long>(number) * count / threads);
    BatchThreadResults& mine = thread_work_arrays.thread_results[static_cast<std::size_t>(number)];
    int cut = 0;
    for (int n = 0; n < count; ++n) {
        CutStrip& strip = strips[(first + n) % count];
        std::uint64_t claimed = strip.claimed_job.load(std::memory_order_relaxed);
        if (claimed >= job) continue;
        if (!strip.claimed_job.compare_exchange_strong(claimed, job, std::memory_order_acq_rel,
                                                       std::memory_order_relaxed)) {
            continue;
        }
        cut_batch_band(strip, mine, job);
        finish_band(w, count);
        ++cut;
    }
    return cut > 0 || count >= threads;
}

// Folds every thread's results of the last batch into cut_worker_pool.merged, thread by
// thread (each thread's stamps lie together).
void merge_thread_results() {
    CutWorkerPool& p = cut_worker_pool;
    const ThreadWorkArrays& a = thread_work_arrays;
    const auto stamps = static_cast<std::size_t>(stamp_batch.count);
    if (p.merged.size() < stamps) p.merged.resize(stamps);
    p.merged_any.assign(stamps, 0);
    const std::uint64_t job = p.words.stamp.load(std::memory_order_relaxed) >> 16;
    for (int t = 0; t < a.thread_result_count; ++t) {
        const BatchThreadResults& r = a.thread_results[static_cast<std::size_t>(t)];
        for (std::size_t k = 0; k < stamps; ++k) {
            if (r.stamp_jobs[k] != job) continue;
            if (p.merged_any[k]) {
                fold_folded_bands(p.merged[k], r.stamps[k]);
            } else {
                p.merged[k] = r.stamps[k];
                p.merged_any[k] = 1;
            }
        }
    }
}

// Waits until the job word differs from `seen` and returns it. Polls first when `poll`,
// while the polling word stays set.
std::uint32_t wait_for_job(CutPoolWords& w, std::uint32_t seen, bool poll) {
    const auto changed = [&] { return w.job.load(std::memory_order_acquire) != seen; };
    if (poll && poll_for([&] { return changed() || !w.polling.load(std::memory_order_relaxed); }) &&
        changed()) {
        return w.job.load(std::memory_order_acquire);
    }
    w.sleepers.fetch_add(1, std::memory_order_seq_cst);
    std::uint32_t job;
    while ((job = w.job.load(std::memory_order_seq_cst)) == seen)
        w.job.wait(seen, std::memory_order_seq_cst);
    w.sleepers.fetch_sub(1, std::memory_order_relaxed);
    return job;
}

// Thread routine of pooled thread `number`: every published stamp until the exit order. A
// thread left without a band by work of fewer bands than the pool has threads sleeps at
// once instead of polling for the next: work that small keeps only its own threads awake.
void pooled_thread(CutPoolWords* w, int number, std::uint32_t seen) {
    bool poll = true;
    for (;;) {
        seen = wait_for_job(*w, seen, poll);
        if (w->exiting.load(std::memory_order_acquire)) return;
        poll = cut_claimed_bands(*w, number);
    }
}

// Waits until `count` bands of the current stamp are finished.
void wait_for_bands(CutPoolWords& w, int count) {
    if (poll_for([&] { return w.bands_done.load(std::memory_order_acquire) >= count; })) return;
    w.caller_sleeping.store(1, std::memory_order_seq_cst);
    int done;
    while ((done = w.bands_done.load(std::memory_order_seq_cst)) < count)
        w.bands_done.wait(done, std::memory_order_seq_cst);
    w.caller_sleeping.store(0, std::memory_order_relaxed);
}

// Publishes bands 0..count-1 of the current stamp to the pooled threads.
void publish_stamp(CutPoolWords& w, int count) {
    const std::uint64_t job = ++w.last_job;
    w.bands_done.store(0, std::memory_order_relaxed);
    w.stamp.store(stamp_word(job, count), std::memory_order_release);
    w.job.store(static_cast<std::uint32_t>(job), std::memory_order_seq_cst);
    if (w.sleepers.load(std::memory_order_seq_cst) > 0) w.job.notify_all();
}

void end_threads(int started) {
    CutPoolWords& w = cut_worker_pool.words;
    w.exiting.store(1, std::memory_order_seq_cst);
    w.job.fetch_add(1, std::memory_order_seq_cst);
    w.job.notify_all();
    for (int k = 0; k < started; ++k) {
        std::thread& t = thread_work_arrays.threads[static_cast<std::size_t>(k)];
        if (t.joinable()) t.join();
    }
}

void reset_words(CutPoolWords& w) {
    w.job.store(0, std::memory_order_relaxed);
    w.exiting.store(0, std::memory_order_relaxed);
    w.stamp.store(0, std::memory_order_relaxed);
    w.last_job = 0;
    w.bands_done.store(0, std::memory_order_relaxed);
    w.caller_sleeping.store(0, std::memory_order_relaxed);
    w.sleepers.store(0, std::memory_order_relaxed);
    w.polling.store(1, std::memory_order_relaxed);
}

}  // namespace

void reset_cut_worker_pool() {
    stop_cut_workers();
    free_thread_work_arrays();
    CutWorkerPool& p = cut_worker_pool;
    p.processor_count = platform::processor_count();
    p.band_count = 0;
    p.pooled_count = 0;
    p.running = 0;
    p.ideal_processor = -1;
    p.min_band_nodes = MIN_BAND_NODES;
    p.pace = PoolPace{};
    p.follow_pace = 1;
    p.last_band_count = 0;
    p.single_strip.pooled = 0;
    p.result_list = nullptr;
    reset_words(p.words);
    reset_stamp_batch();
}

int alloc_thread_work_arrays(int band_count, int offset_thread_count) {
    if (cut_worker_pool.running) return 0;
    ThreadWorkArrays& a = thread_work_arrays;
    free_thread_work_arrays();
    band_count = std::max(band_count, 0);
    offset_thread_count = std::max(offset_thread_count, 0);
    const int m = std::max(band_count, offset_thread_count);
    try {
        if (m > 0) {
            a.threads.resize(static_cast<std::size_t>(m));
            a.offset_exit_codes.assign(static_cast<std::size_t>(m), 0);
        }
        if (band_count > 0) {
            const int strips = band_count * BANDS_PER_THREAD;
            a.cut_strips.reset(new CutStrip[static_cast<std::size_t>(strips)]);
            a.cut_strip_count = strips;
            a.thread_results.reset(new BatchThreadResults[static_cast<std::size_t>(band_count)]);
            a.thread_result_count = band_count;
        }
    } catch (const std::bad_alloc&) {
        free_thread_work_arrays();
        return 0;
    }
    a.offset_thread_count = offset_thread_count;
    return 1;
}

void free_thread_work_arrays() {
    if (cut_worker_pool.running) return;
    ThreadWorkArrays& a = thread_work_arrays;
    a.threads.clear();
    a.threads.shrink_to_fit();
    a.offset_exit_codes.clear();
    a.cut_strips.reset();
    a.cut_strip_count = 0;
    a.thread_results.reset();
    a.thread_result_count = 0;
    a.offset_thread_count = 0;
}

int start_cut_workers(int band_count) {
    CutWorkerPool& p = cut_worker_pool;
    stop_cut_workers();
    p.band_count = 0;
    p.pooled_count = 0;
    if (band_count < 1) return 1;
    ThreadWorkArrays& a = thread_work_arrays;
    if (a.cut_strip_count < band_count * BANDS_PER_THREAD ||
        a.threads.size() < static_cast<std::size_t>(band_count)) {
        if (!alloc_thread_work_arrays(band_count, a.offset_thread_count)) return 0;
    }
    CutStrip* strips = a.cut_strips.get();
    for (int k = 0; k < a.cut_strip_count; ++k) {
        strips[k].index = k;
        strips[k].pooled = 1;
        strips[k].claimed_job.store(0, std::memory_order_relaxed);
    }
    for (int k = 0; k < a.thread_result_count; ++k) {
        std::vector<std::uint64_t>& jobs = a.thread_results[static_cast<std::size_t>(k)].stamp_jobs;
        std::fill(jobs.begin(), jobs.end(), 0);
    }
    reset_words(p.words);
    const int pooled = band_count - 1;
    int started = 0;
    try {
        for (; started < pooled; ++started) {
            a.threads[static_cast<std::size_t>(started)] =
                std::thread(pooled_thread, &p.words, started, std::uint32_t{0});
        }
    } catch (const std::system_error&) {
        end_threads(started);
        reset_words(p.words);
        return 0;
    }
    p.band_count = band_count;
    p.pace = PoolPace{};
    forget_batch_row_costs();
    p.pooled_count = pooled;
    p.running = 1;
    return 1;
}

void stop_cut_workers() {
    CutWorkerPool& p = cut_worker_pool;
    if (!p.running) return;
    end_threads(p.pooled_count);
    reset_words(p.words);
    p.running = 0;
    p.pooled_count = 0;
}

int cut_strip_worker(CutStrip* strip) {
    begin_band_result(strip->result, stamp_params.required);
    cut_stamp_rows(strip->result, strip->first_row, strip->last_row);
    return 0;
}

int stamp_band_count(long long nodes, int band_count, int min_band_nodes) {
    if (band_count < 1) return 1;
    if (min_band_nodes <= 0) return band_count;
    const long long fit = nodes / min_band_nodes;
    return static_cast<int>(std::clamp<long long>(fit, 1, band_count));
}

int pool_band_count(long long nodes, int rows) {
    CutWorkerPool& p = cut_worker_pool;
    pace_not_chosen(p.pace);
    if (!p.running || p.band_count < 2) return 1;
    const int threads = stamp_band_count(nodes, p.band_count, p.min_band_nodes);
    if (p.min_band_nodes <= 0 || threads < 2) return threads;
    if (p.follow_pace) {
        const int pool = pace_prefers_pool(p.pace);
        // Idle pooled threads poll only while the pool is the way the pace prefers.
        p.words.polling.store(p.pace.preferred, std::memory_order_relaxed);
        if (!pool) return 1;
    }
    const int bands = std::min(threads * BANDS_PER_THREAD, std::max(rows / MIN_BAND_ROWS, 1));
    return std::min(bands, MAX_STAMP_BANDS);
}

const BandResult* const* cut_stamp_on_calling_thread(int first_row, int last_row, int& count) {
    CutWorkerPool& p = cut_worker_pool;
    CutStrip& s = p.single_strip;
    s.pooled = 0;
    s.first_row = first_row;
    s.last_row = last_row;
    const bool timed = p.pace.timing_single != 0;
    const auto start =
        timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    cut_strip_worker(&s);
    if (timed) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const long long columns = stamp_params.last_column - stamp_params.first_column + 1;
        record_pace(p.pace, 0, std::max(last_row - first_row + 1, 0) * std::max(columns, 0LL),
                    took.count());
    }
    p.result_list = &s.result;
    p.last_band_count = 1;
    count = 1;
    return &p.result_list;
}

void cut_batch_over_pool(int bands) {
    ThreadWorkArrays& a = thread_work_arrays;
    const auto stamps = static_cast<std::size_t>(stamp_batch.count);
    for (int k = 0; k < a.thread_result_count; ++k) {
        BatchThreadResults& t = a.thread_results[static_cast<std::size_t>(k)];
        if (t.stamps.size() < stamps) {
            t.stamps.resize(stamps);
            t.stamp_jobs.resize(stamps, 0);
        }
    }
    CutPoolWords& w = cut_worker_pool.words;
    // The pace weighs what only a pooled batch costs: the split, the hand-over and the merge.
    const auto start = std::chrono::steady_clock::now();
    split_batch_rows(thread_work_arrays.cut_strips.get(), bands);
    stamp_batch.bands = bands;
    publish_stamp(w, bands);
    cut_claimed_bands(w, cut_worker_pool.band_count - 1);
    wait_for_bands(w, bands);
    merge_thread_results();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    record_pace(cut_worker_pool.pace, 1, stamp_batch.nodes, took.count());
    cut_worker_pool.last_band_count = bands;
}

const BandResult* const* batch_stamp_result(int k, int& count) {
    CutWorkerPool& p = cut_worker_pool;
    const auto at = static_cast<std::size_t>(k);
    if (!p.merged_any[at]) begin_folded_bands(p.merged[at], stamp_batch.stamps[at].params.required);
    p.result_list = &p.merged[at].result;
    count = 1;
    return &p.result_list;
}

const BandResult* const* cut_stamp_bands(int first_row, int last_row, int& count) {
    if (stamp_params.fast_run) return cut_stamp_on_calling_thread(first_row, last_row, count);
    const int rows = std::max(last_row - first_row + 1, 0);
    const long long columns = std::max(stamp_params.last_column - stamp_params.first_column + 1, 0);
    const int bands = pool_band_count(rows * columns, rows);
    if (bands < 2) return cut_stamp_on_calling_thread(first_row, last_row, count);
    // The stamp as a batch of one: its rows split by work, nothing to undo.
    clear_stamp_batch();
    stamp_params.first_row = first_row;
    stamp_params.last_row = last_row;
    add_current_stamp_to_batch();
    cut_batch_over_pool(bands);
    use_batch_row_sums(0);
    return batch_stamp_result(0, count);
}

int set_thread_ideal_processor(int n) {
    const int processors = platform::processor_count();
    if (n < 0 || processors <= 1 || n >= processors) return 0;
    cut_worker_pool.ideal_processor = n;
    return 1;
}
