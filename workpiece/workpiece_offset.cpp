// The workpiece offset; see workpiece_offset.h. The disc and the ball cap are tabled once
// per call, so each neighbour costs one comparison before its bump is added.
#include "workpiece/workpiece_offset.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "workpiece/edit_source.h"
#include "workpiece/height_grid.h"
#include "workpiece/reference_models.h"
#include "workpiece/work_progress.h"

// Grows or shrinks the height grid by a signed distance, in the way run_workpiece_offset picks
// from offset_settings. The full offset computes each node from its neighbours in a separate input
// map, so its rows can be done in any order, by threads or by the caller. The painted offset works
// the other way round: each painted node pushes its cap into the nodes around it. The plain raise
// looks at no neighbours. These paths also update other fields of height_grid, such as the
// attributes and the state, while offset_height_array changes only the array it is given.
OffsetSettings offset_settings;

namespace {

constexpr double TOP_START = -99999999.9;  // mm, below any height
// Longest single wait, so the stop key is polled about ten times a second while bands run.
constexpr auto WAIT_SLICE = std::chrono::milliseconds(100);

// What the bands of one call share.
struct OffsetRun {
    const OffsetJob* job = nullptr;
    float* output = nullptr;
    const float* input = nullptr;
    // Set by the calling thread and only read by the bands.
    std::atomic<int> stop{0};
    // Bands not yet finished; a band thread lowers it under mutex so that the waiting thread
    // cannot miss the notification.
    std::atomic<int> running{0};
    std::mutex mutex;
    std::condition_variable finished;
};

// The comparison is strict: a height equal to NO_SURFACE counts as no surface.
bool has_surface(float h) {
    return h > NO_SURFACE;
}

// t and s are row and column distances in cells, each from 0 to radius_cells. A horizontal job has
// no table and gets 0.
float bump_at(const OffsetJob& job, int t, int s) {
    return job.bump.empty() ? 0.0f
                            : job.bump[static_cast<std::size_t>(t) * (job.radius_cells + 1) + s];
}

// The offset of node (row i, column j).
float offset_node(const OffsetJob& job, const float* in, int i, int j, float h) {
    const HeightGrid& g = height_grid;
    const float d = job.distance;
    const bool grow = d > 0.0f;
    // The node's own cap reaches h + d at its centre, so the search starts there; horizontally the
    // node starts at its own height and takes the highest or lowest neighbour.
    float result = job.mode == OFFSET_MODE_HORIZONTAL ? h : h + d;
    for (int k = std::max(0, i - job.radius_cells); k <= std::min(i + job.radius_cells, g.ny_1);
         ++k) {
        const int t = std::abs(k - i);
        const int w = job.half_width[t];
        const float* row = in + static_cast<std::size_t>(k) * g.nx;
        for (int l = std::max(0, j - w); l <= std::min(j + w, g.nx_1); ++l) {
            const float n = row[l];
            if (!has_surface(n)) continue;
            if (job.mode == OFFSET_MODE_HORIZONTAL) {
                result = grow ? std::max(result, n) : std::min(result, n);
                continue;
            }
            // A bump is never larger in size than d, so this neighbour cannot improve the result.
            // With d = 2 and result = 12, a neighbour at 10 or lower is skipped, as even the full
            // bump gives only 12.
            if (grow ? !(n > result - d) : !(n < result - d)) continue;
            const float candidate = n + bump_at(job, t, std::abs(l - j));
            if (grow ? candidate > result : candidate < result) result = candidate;
        }
    }
    return result;
}

// Input and output must not overlap, because neighbouring rows still need the old heights. Nodes
// without a surface are not written, so output keeps what it held there.
void offset_rows(OffsetRun& run, int first, int last) {
    const HeightGrid& g = height_grid;
    for (int i = first; i <= last; ++i) {
        // Tested once per row, so a row that was begun is completed.
        if (run.stop.load(std::memory_order_relaxed)) return;
        const std::size_t start = static_cast<std::size_t>(i) * g.nx;
        for (int j = 0; j < g.nx; ++j) {
            const float h = run.input[start + j];
            if (has_surface(h)) run.output[start + j] = offset_node(*run.job, run.input, i, j, h);
        }
        work_progress::advance(static_cast<std::uint64_t>(g.nx));
    }
}

// Between the slices of the wait the calling thread keeps the window alive and watches
// the stop key, which ends every band at its next row.
void wait_for_bands(OffsetRun& run) {
    std::unique_lock<std::mutex> lock(run.mutex);
    while (run.running.load() > 0) {
        run.finished.wait_for(lock, WAIT_SLICE, [&run] { return run.running.load() == 0; });
        // The lock is released while messages are handled, since a finishing band needs the mutex
        // to sign off.
        lock.unlock();
        work_progress::refresh();
        work_progress::pump();
        // The loop still waits for every band after a stop, because they use run until they end.
        if (work_progress::stop_requested()) run.stop.store(1);
        lock.lock();
    }
}

int offset_threaded(OffsetRun& run, int threads) {
    const int ny = height_grid.ny;
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int b = 0; b < threads; ++b) {
        int first = 0, last = 0;
        offset_band_rows(ny, threads, b, first, last);
        // Counted before the thread starts, so the count cannot fall below zero or reach it while
        // this band is outstanding.
        run.running.fetch_add(1);
        try {
            pool.emplace_back([&run, first, last] {
                offset_rows(run, first, last);
                std::lock_guard<std::mutex> guard(run.mutex);
                run.running.fetch_sub(1);
                run.finished.notify_one();
            });
        } catch (const std::system_error&) {
            run.running.fetch_sub(1);  // no thread: the calling thread takes the band
            offset_rows(run, first, last);
        }
    }
    wait_for_bands(run);
    for (std::thread& t : pool) t.join();
    return run.stop.load() ? 0 : 1;
}

// Works a row at a time so that the window and the stop key are served between rows. After a stop
// the finished rows keep their new heights.
int offset_on_caller(OffsetRun& run) {
    const HeightGrid& g = height_grid;
    for (int i = 0; i < g.ny; ++i) {
        offset_rows(run, i, i);
        work_progress::refresh();
        work_progress::pump();
        if (work_progress::stop_requested()) return 0;
    }
    return 1;
}

void clear_node(int k) {
    HeightGrid& g = height_grid;
    g.attributes[k] = 0;
    if (g.line_tags != nullptr) g.line_tags[k] = 0;
}

// top_z from every height; with a negative distance the bottom follows the lowest height.
void refit_z_range(float distance) {
    HeightGrid& g = height_grid;
    // lowest_z is only ever moved down here, and bottom_z changes only together with it.
    double top = TOP_START;
    for (int k = 0; k < g.cells; ++k) {
        top = std::max(top, static_cast<double>(g.heights[k]));
        if (distance < 0.0f && g.heights[k] < g.lowest_z) {
            g.lowest_z = g.heights[k];
            g.bottom_z = g.heights[k];
        }
    }
    g.top_z = top;
}

// Sources are read through hb and ab while results go to the grid. Both must keep the values from
// before the sweep: otherwise clear_node would erase the marks of sources still to come, and
// raised nodes would spread a second time.
void offset_painted(bool spread) {
    HeightGrid& g = height_grid;
    const float d = offset_settings.distance;
    const OffsetJob job = make_offset_job(d, g.pitch, offset_settings.mode);
    std::vector<float> height_copy;
    std::vector<CellAttribute> attribute_copy;
    const float* hb = backup_heights(height_copy);
    const CellAttribute* ab = backup_attributes(attribute_copy);
    const double d2 = static_cast<double>(d) * d;
    const double p2 = g.pitch * g.pitch;
    g.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
    for (int i = 0; i < g.ny; ++i) {
        for (int j = 0; j < g.nx; ++j) {
            const int c = i * g.nx + j;
            if (!(ab[c] & CELL_PAINT_MARK) || !has_surface(hb[c])) continue;
            const float o = hb[c] + d;
            for (int k = std::max(0, i - job.radius_cells);
                 k <= std::min(g.ny_1, i + job.radius_cells); ++k) {
                for (int l = std::max(0, j - job.radius_cells);
                     l <= std::min(g.nx_1, j + job.radius_cells); ++l) {
                    const int t = std::abs(k - i), s = std::abs(l - j);
                    if ((t * t + s * s) * p2 > d2) continue;
                    const int n = k * g.nx + l;
                    // Without spread only painted nodes may change, though unpainted ones lie
                    // within reach.
                    if (!spread && !(ab[n] & CELL_PAINT_MARK)) continue;
                    const float candidate = hb[c] + bump_at(job, t, s);
                    float& h = g.heights[n];
                    // Overlapping caps keep the outermost value. With d = 2, a source at 10 and a
                    // neighbour at 11 with bump 1.5, o is 12 and candidate 11.5, so the neighbour
                    // rises to 11.5; a later source offering 11.2 changes nothing.
                    const bool change =
                        d > 0.0f ? (h <= o && h < candidate) : (h >= o && h > candidate);
                    if (!change) continue;
                    h = candidate;
                    clear_node(n);
                    if (h > g.top_z) g.top_z = h;
                }
            }
        }
        work_progress::advance(static_cast<std::uint64_t>(g.nx));
        work_progress::refresh();
        work_progress::pump();
        // Nodes changed before a stop stay changed, so the state is set to cut in either case.
        if (work_progress::stop_requested()) break;
    }
    g.state = MODEL_STATE_CUT;
}

void raise_nodes(bool painted_only) {
    HeightGrid& g = height_grid;
    const float d = offset_settings.distance;
    const float* other = other_pair_heights();
    // When the other pair has heights, the result is those plus d, replacing the current ones.
    // Otherwise each node is changed in place, which works because no node reads another.
    const float* in = other != nullptr ? other : g.heights;
    for (int k = 0; k < g.cells; ++k) {
        if (painted_only && !(g.attributes[k] & CELL_PAINT_MARK)) continue;
        g.heights[k] = in[k] + d;
        clear_node(k);
        if (g.heights[k] > g.top_z) g.top_z = g.heights[k];
    }
    // The loop can only lift top_z, so lowering needs a full pass to find the new top.
    if (d < 0.0f) refit_z_range(d);
    if (painted_only) g.state = MODEL_STATE_CUT;
    g.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
}

}  // namespace

void reset_workpiece_offset() {
    offset_settings = OffsetSettings{};
}

OffsetJob make_offset_job(float distance, double pitch, int mode) {
    OffsetJob job;
    job.mode = mode;
    job.distance = distance;
    const double d = std::fabs(static_cast<double>(distance));
    job.radius_cells = pitch > 0.0 ? static_cast<int>(std::trunc(d / pitch)) : 0;
    job.r2 = pitch > 0.0 ? static_cast<int>(std::trunc(d * d / (pitch * pitch))) : 0;
    const int r = job.radius_cells;
    job.half_width.resize(static_cast<std::size_t>(r) + 1);
    for (int t = 0; t <= r; ++t)
        job.half_width[t] = static_cast<int>(std::trunc(std::sqrt(std::max(0, job.r2 - t * t))));
    if (mode == OFFSET_MODE_HORIZONTAL) return job;
    job.bump.assign(static_cast<std::size_t>(r + 1) * (r + 1), 0.0f);
    for (int t = 0; t <= r; ++t)
        for (int s = 0; s <= job.half_width[t]; ++s) {
            const double q = (t * t + s * s) * pitch * pitch;
            // Keeps the root's argument from going negative at the rim, where rounding may push q
            // past the square; such an entry stays 0.
            if (q <= d * d)
                job.bump[static_cast<std::size_t>(t) * (r + 1) + s] =
                    static_cast<float>(distance * std::sqrt(1.0 - q / (d * d)));
        }
    return job;
}

// Each band starts right after the one before ends: 10 rows in 3 bands give 0..2, 3..5 and 6..9.
// With more bands than rows some are empty, with last = first - 1. The wide type keeps the product
// from overflowing.
void offset_band_rows(int ny, int bands, int band, int& first, int& last) {
    const long long n = std::max(bands, 1);
    first = static_cast<int>(static_cast<long long>(ny) * band / n);
    last = static_cast<int>(static_cast<long long>(ny) * (band + 1) / n) - 1;
}

int offset_height_map(float* output, const float* input, float distance, int mode, int threads) {
    const OffsetJob job = make_offset_job(distance, height_grid.pitch, mode);
    OffsetRun run;
    run.job = &job;
    run.output = output;
    run.input = input;
    // Capped at the row count so that no thread gets an empty band.
    if (threads > 0) return offset_threaded(run, std::min(threads, std::max(height_grid.ny, 1)));
    return offset_on_caller(run);
}

// heights must hold height_grid.cells values. Returns 0 with nothing changed when the copy cannot
// be allocated, and also 0 after a stop, when some rows may already be offset.
int offset_height_array(float* heights, float distance) {
    std::vector<float> copy;
    try {
        copy.assign(heights, heights + height_grid.cells);
    } catch (const std::exception&) {
        return 0;
    }
    return offset_height_map(heights, copy.data(), distance, OFFSET_MODE_NORMAL,
                             offset_settings.thread_count);
}

int offset_model() {
    HeightGrid& g = height_grid;
    std::vector<float> copy;
    const float* in = backup_heights(copy);
    const int done = offset_height_map(g.heights, in, offset_settings.distance,
                                       offset_settings.mode, offset_settings.thread_count);
    // The steps from here on also run after a stop, since part of the grid may have changed.
    refit_z_range(offset_settings.distance);
    g.attribute_colouring = ATTRIBUTE_COLOURING_NONE;
    // The count is in bytes, so this relies on CellAttribute being one byte wide.
    std::memset(g.attributes, 0, static_cast<std::size_t>(g.cells));
    if (g.line_tags != nullptr) std::fill(g.line_tags, g.line_tags + g.cells, 0);
    g.state = MODEL_STATE_CUT;
    return done;
}

void offset_painted_area() {
    offset_painted(false);
}

void offset_painted_area_spread() {
    offset_painted(true);
}

void raise_model() {
    raise_nodes(false);
}

void raise_painted_cells() {
    raise_nodes(true);
}

// Returns 0 when nothing was done, 1 when an offset ran and -1 when the full offset was stopped
// early. An uncut block takes the plain raise in every mode but horizontal, which leaves it alone.
int run_workpiece_offset() {
    const OffsetSettings& s = offset_settings;
    const HeightGrid& g = height_grid;
    if (s.distance == 0.0f || g.heights == nullptr) return 0;
    const bool uncut = g.state == MODEL_STATE_UNCUT;
    if (uncut && s.mode == OFFSET_MODE_HORIZONTAL) return 0;
    if (uncut || s.mode == OFFSET_MODE_Z) {
        s.only_painted ? raise_painted_cells() : raise_model();
        return 1;
    }
    if (s.only_painted) {
        s.spread_outside ? offset_painted_area_spread() : offset_painted_area();
        return 1;
    }
    return offset_model() ? 1 : -1;
}
