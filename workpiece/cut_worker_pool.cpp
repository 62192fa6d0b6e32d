// Worker threads of the cutting kernel and the hand-over of bands through state words.
#include "workpiece/cut_worker_pool.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "platform/system.h"
#include "workpiece/tool_stamp.h"

ThreadWorkArrays thread_work_arrays;
CutWorkerPool cut_worker_pool;

namespace {

// How a side waits for the other: a few busy polls (stamps follow each other within
// microseconds during a run), then polls that yield the processor (so that a band whose
// thread was preempted gets it back quickly when the machine is busy), then sleep on the
// word until the other side notifies it.
constexpr int SPIN_POLLS = 256;
constexpr int YIELD_POLLS = 256;

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Polls until done(state) holds; returns false when the polls ran out.
template <class Done>
bool poll_state(const std::atomic<int>& state, Done done) {
    for (int k = 0; k < SPIN_POLLS; ++k) {
        if (done(state.load(std::memory_order_acquire))) return true;
        cpu_relax();
    }
    for (int k = 0; k < YIELD_POLLS; ++k) {
        if (done(state.load(std::memory_order_acquire))) return true;
        std::this_thread::yield();
    }
    return false;
}

// Waits until the word is RUN or EXIT and returns it.
int wait_for_order(std::atomic<int>& state) {
    const auto ordered = [](int s) { return s == STRIP_RUN || s == STRIP_EXIT; };
    poll_state(state, ordered);
    for (;;) {
        const int s = state.load(std::memory_order_acquire);
        if (ordered(s)) return s;
        state.wait(s, std::memory_order_acquire);
    }
}

// Waits until a band that was given RUN has left that state.
void wait_while_running(std::atomic<int>& state) {
    if (poll_state(state, [](int s) { return s != STRIP_RUN; })) return;
    while (state.load(std::memory_order_acquire) == STRIP_RUN)
        state.wait(STRIP_RUN, std::memory_order_acquire);
}

void cut_band(CutStrip* strip) {
    begin_band_result(strip->result, stamp_params.required);
    cut_stamp_rows(strip->result, strip->first_row, strip->last_row);
}

// Waits for every pooled band given RUN and parks it.
void collect_pooled_bands(int pooled) {
    CutStrip* strips = thread_work_arrays.cut_strips.get();
    for (int k = 0; k < pooled; ++k) {
        wait_while_running(strips[k].state);
        strips[k].state.store(STRIP_PARKED, std::memory_order_relaxed);
    }
}

void end_threads(int started) {
    CutStrip* strips = thread_work_arrays.cut_strips.get();
    for (int k = 0; k < started; ++k) {
        strips[k].state.store(STRIP_EXIT, std::memory_order_release);
        strips[k].state.notify_one();
        std::thread& t = thread_work_arrays.threads[static_cast<std::size_t>(k)];
        if (t.joinable()) t.join();
        strips[k].pooled = 0;
        strips[k].state.store(STRIP_PARKED, std::memory_order_relaxed);
    }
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
    p.last_band_count = 0;
    p.single_strip.pooled = 0;
    p.single_strip.state.store(STRIP_PARKED, std::memory_order_relaxed);
    p.band_list.clear();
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
            a.cut_strips.reset(new CutStrip[static_cast<std::size_t>(band_count)]);
            a.cut_strip_count = band_count;
        }
        cut_worker_pool.band_list.reserve(static_cast<std::size_t>(std::max(band_count, 1)));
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
    a.offset_thread_count = 0;
}

int start_cut_workers(int band_count) {
    CutWorkerPool& p = cut_worker_pool;
    stop_cut_workers();
    p.band_count = 0;
    p.pooled_count = 0;
    if (band_count < 1) return 1;
    ThreadWorkArrays& a = thread_work_arrays;
    if (a.cut_strip_count < band_count || a.threads.size() < static_cast<std::size_t>(band_count)) {
        if (!alloc_thread_work_arrays(band_count, a.offset_thread_count)) return 0;
    }
    CutStrip* strips = a.cut_strips.get();
    const int pooled = band_count - 1;
    for (int k = 0; k < band_count; ++k) {
        strips[k].index = k;
        strips[k].pooled = k < pooled ? 1 : 0;
        strips[k].state.store(k < pooled ? STRIP_RUN : STRIP_PARKED, std::memory_order_relaxed);
    }
    int started = 0;
    try {
        for (; started < pooled; ++started) {
            a.threads[static_cast<std::size_t>(started)] =
                std::thread(cut_strip_worker, &strips[started]);
        }
    } catch (const std::system_error&) {
        collect_pooled_bands(started);
        end_threads(started);
        return 0;
    }
    collect_pooled_bands(pooled);
    p.band_count = band_count;
    p.pooled_count = pooled;
    p.running = 1;
    return 1;
}

void stop_cut_workers() {
    CutWorkerPool& p = cut_worker_pool;
    if (!p.running) return;
    end_threads(p.pooled_count);
    p.running = 0;
    p.pooled_count = 0;
}

int cut_strip_worker(CutStrip* strip) {
    if (!strip->pooled) {
        cut_band(strip);
        return 0;
    }
    for (;;) {
        strip->state.store(STRIP_DONE, std::memory_order_release);
        strip->state.notify_one();
        if (wait_for_order(strip->state) == STRIP_EXIT) return 0;
        cut_band(strip);
    }
}

int stamp_band_count(long long nodes, int band_count, int min_band_nodes) {
    if (band_count < 1) return 1;
    if (min_band_nodes <= 0) return band_count;
    const long long fit = nodes / min_band_nodes;
    return static_cast<int>(std::clamp<long long>(fit, 1, band_count));
}

namespace {

const BandResult* const* cut_on_calling_thread(int first_row, int last_row, int& count) {
    CutWorkerPool& p = cut_worker_pool;
    CutStrip& s = p.single_strip;
    s.pooled = 0;
    s.first_row = first_row;
    s.last_row = last_row;
    cut_strip_worker(&s);
    p.band_list.push_back(&s.result);
    p.last_band_count = 1;
    count = 1;
    return p.band_list.data();
}

}  // namespace

const BandResult* const* cut_stamp_bands(int first_row, int last_row, int& count) {
    CutWorkerPool& p = cut_worker_pool;
    p.band_list.clear();
    if (!p.running || p.band_count < 1 || stamp_params.fast_run)
        return cut_on_calling_thread(first_row, last_row, count);
    const long long rows = std::max(last_row - first_row + 1, 0);
    const long long columns =
        std::max(stamp_params.last_column - stamp_params.first_column + 1, 0);
    const int bands = stamp_band_count(rows * columns, p.band_count, p.min_band_nodes);
    if (bands == 1) return cut_on_calling_thread(first_row, last_row, count);
    // Bands 0 .. bands-2 go to the first pooled threads, the last one to the calling
    // thread's strip; the pooled threads beyond them stay parked.
    CutStrip* strips = thread_work_arrays.cut_strips.get();
    CutStrip* own = &strips[p.band_count - 1];
    const long long span = last_row - first_row;
    int next = first_row;
    for (int k = 0; k < bands; ++k) {
        CutStrip& s = k < bands - 1 ? strips[k] : *own;
        s.first_row = next;
        s.last_row = first_row + static_cast<int>(span * (k + 1) / bands);
        next = s.last_row + 1;
    }
    for (int k = 0; k < bands - 1; ++k) {
        strips[k].state.store(STRIP_RUN, std::memory_order_release);
        strips[k].state.notify_one();
    }
    cut_strip_worker(own);
    collect_pooled_bands(bands - 1);
    for (int k = 0; k < bands - 1; ++k) p.band_list.push_back(&strips[k].result);
    p.band_list.push_back(&own->result);
    p.last_band_count = bands;
    count = bands;
    return p.band_list.data();
}

int set_thread_ideal_processor(int n) {
    const int processors = platform::processor_count();
    if (n < 0 || processors <= 1 || n >= processors) return 0;
    cut_worker_pool.ideal_processor = n;
    return 1;
}
