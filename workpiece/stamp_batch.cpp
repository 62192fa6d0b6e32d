// Batches of stamps over the cutting pool (see stamp_batch.h).
#include "workpiece/stamp_batch.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_undo_log.h"

StampBatch stamp_batch;

namespace {

// Work of a row besides its nodes (setting up its half rows), in nodes.
constexpr float ROW_WORK = 4.0f;
// Share of a row's cost that the time of a new batch replaces.
constexpr float ROW_COST_DECAY = 0.5f;

// The next stamp of the batch, with the storage an earlier batch left in it.
BatchStamp& next_stamp() {
    StampBatch& b = stamp_batch;
    if (static_cast<int>(b.stamps.size()) <= b.count)
        b.stamps.resize(static_cast<std::size_t>(b.count) + 1);
    return b.stamps[static_cast<std::size_t>(b.count++)];
}

// The calling thread's row sums go to the stamp's own storage.
void use_row_sums_of(BatchStamp& s) {
    stamp_row_volumes.slots = s.row_volumes.data();
    stamp_row_moments.slots = s.row_moments.data();
}

// Adds `times` the work of each row of stamp s (the chord of its footprint disc, at most
// its column count) to work[row - first_row].
void add_row_work(const StampParams& p, int first_row, float times, std::vector<float>& work) {
    const float pitch = static_cast<float>(cut_grid.pitch);
    const float v = static_cast<float>(p.tool_point[1]);
    const float r_sq = static_cast<float>(p.footprint_radius * p.footprint_radius);
    const float columns = static_cast<float>(p.last_column - p.first_column + 1);
    for (int j = p.first_row; j <= p.last_row; ++j) {
        const float dv = v - static_cast<float>(j) * pitch;
        const float half_sq = r_sq - dv * dv;
        const float chord = half_sq > 0.0f ? 2.0f * std::sqrt(half_sq) / pitch + 1.0f : 1.0f;
        work[static_cast<std::size_t>(j - first_row)] +=
            times * (std::min(chord, columns) + ROW_WORK);
    }
}

// Whether two stamps have the same row work: the stamps of a move along u differ only in u.
bool same_row_work(const StampParams& a, const StampParams& b) {
    return a.tool_point[1] == b.tool_point[1] && a.footprint_radius == b.footprint_radius &&
           a.first_row == b.first_row && a.last_row == b.last_row &&
           a.last_column - a.first_column == b.last_column - b.first_column;
}

// The estimated work of each row of the batch's union, in nodes. A batch of stamps alike
// (a move along u) whose first stamp has the rows and the count of the last such batch
// keeps that batch's estimate: the moves of a raster line follow one another so.
void estimate_row_work(StampBatch& b) {
    const BatchStamp* first = nullptr;
    float alike_count = 0.0f;
    for (int k = 0; k < b.count; ++k) {
        const BatchStamp& s = b.stamps[static_cast<std::size_t>(k)];
        if (!s.cuts) continue;
        if (first == nullptr) first = &s;
        if (!same_row_work(first->params, s.params)) {
            alike_count = 0.0f;
            break;
        }
        alike_count += 1.0f;
    }
    const std::size_t rows = static_cast<std::size_t>(std::max(b.last_row - b.first_row + 1, 0));
    RowWorkEstimate& last = b.last_estimate;
    if (first != nullptr && alike_count > 0.0f && last.alike_count == alike_count &&
        last.first_row == b.first_row && b.row_work.size() == rows &&
        same_row_work(last.params, first->params)) {
        return;
    }
    b.row_work.assign(rows, 0.0f);
    const StampParams* alike = nullptr;  // the first of a run of stamps with the same rows
    float times = 0.0f;
    for (int k = 0; k < b.count; ++k) {
        const BatchStamp& s = b.stamps[static_cast<std::size_t>(k)];
        if (!s.cuts) continue;
        if (alike != nullptr && same_row_work(*alike, s.params)) {
            times += 1.0f;
            continue;
        }
        if (alike != nullptr) add_row_work(*alike, b.first_row, times, b.row_work);
        alike = &s.params;
        times = 1.0f;
    }
    if (alike != nullptr) add_row_work(*alike, b.first_row, times, b.row_work);
    last.alike_count = alike_count;
    last.first_row = b.first_row;
    if (first != nullptr) last.params = first->params;
}

// Weighs each row's estimated work (into row_weighted) by the time its nodes took in earlier
// batches (rows of material the tool has not yet met take longer than rows it cut before); rows not
// yet measured take the mean of those measured.
void weigh_row_work(StampBatch& b) {
    if (b.row_cost.size() < static_cast<std::size_t>(cut_grid.ny))
        b.row_cost.resize(static_cast<std::size_t>(cut_grid.ny), 0.0f);
    float known = 0.0f;
    int count = 0;
    for (int j = b.first_row; j <= b.last_row; ++j) {
        const float c = b.row_cost[static_cast<std::size_t>(j)];
        known += c;
        count += c > 0.0f ? 1 : 0;
    }
    b.row_weighted = b.row_work;
    if (count == 0) return;
    const float mean = known / static_cast<float>(count);
    for (int j = b.first_row; j <= b.last_row; ++j) {
        const float c = b.row_cost[static_cast<std::size_t>(j)];
        b.row_weighted[static_cast<std::size_t>(j - b.first_row)] *= c > 0.0f ? c : mean;
    }
}

// Takes the time one band took for its estimated work into the cost of its rows.
void record_band_cost(CutStrip& strip, double seconds) {
    StampBatch& b = stamp_batch;
    if (!(strip.work > 0.0f) || b.row_cost.size() <= static_cast<std::size_t>(strip.last_row))
        return;
    const auto cost = static_cast<float>(seconds / strip.work);
    for (int j = strip.first_row; j <= strip.last_row; ++j) {
        float& c = b.row_cost[static_cast<std::size_t>(j)];
        c = c > 0.0f ? c + (cost - c) * ROW_COST_DECAY : cost;
    }
}

}  // namespace

void add_current_stamp_to_batch() {
    StampBatch& b = stamp_batch;
    BatchStamp& s = next_stamp();
    const StampParams& p = stamp_params;
    s.params = p;
    s.cuts = 1;
    const int rows = p.last_row - p.first_row + 1;
    s.nodes = static_cast<long long>(rows) * (p.last_column - p.first_column + 1);
    if (s.row_volumes.size() < static_cast<std::size_t>(rows)) {
        s.row_volumes.resize(static_cast<std::size_t>(rows));
        s.row_moments.resize(static_cast<std::size_t>(rows));
    }
    b.nodes += s.nodes;
    const bool first = b.last_row < b.first_row;
    b.first_row = first ? p.first_row : std::min(b.first_row, p.first_row);
    b.last_row = first ? p.last_row : std::max(b.last_row, p.last_row);
    b.first_column = first ? p.first_column : std::min(b.first_column, p.first_column);
    b.last_column = first ? p.last_column : std::max(b.last_column, p.last_column);
}

void reset_stamp_batch() {
    stamp_batch = StampBatch{};
}

int stamp_batching_allowed(int run_mode) {
    const CutWorkerPool& pool = cut_worker_pool;
    const CheckModes& m = check_modes;
    const StampContext& c = stamp_context;
    const int type = current_tool.shape.type;
    if (!pool.running || pool.band_count < 2 || m.fast_run || m.arbor_check == 1) return 0;
    if (type == TOOL_TYPE_RADIUS || type == TOOL_TYPE_SCRIBER) return 0;
    if (c.paint_compensation_alarm && c.compensation_alarm) return 0;
    if (run_mode != STAMP_RUN_MODE_NO_DRAWING) return 0;
    return 1;
}

void clear_stamp_batch() {
    StampBatch& b = stamp_batch;
    b.count = 0;
    b.nodes = 0;
    b.first_row = 0;
    b.last_row = -1;
    b.first_column = 0;
    b.last_column = -1;
    b.bands = 0;
    b.keep_undo = 0;
}

int stamp_batch_full() {
    const StampBatch& b = stamp_batch;
    const long long box = static_cast<long long>(std::max(b.last_row - b.first_row + 1, 0)) *
                          std::max(b.last_column - b.first_column + 1, 0);
    const bool full =
        b.count >= MAX_BATCH_STAMPS || b.nodes >= MAX_BATCH_NODES || box >= MAX_BATCH_NODES;
    return full ? 1 : 0;
}

void add_batch_stamp(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                     int ny, int nx_1, int ny_1, double pitch, double cell_area, int run_mode,
                     int stamp_index, double du, double dv, double dw) {
    if (begin_stamp(heights, attributes, line_tags, nx, ny, nx_1, ny_1, pitch, cell_area, run_mode,
                    stamp_index, du, dv, stamp_step_case(du, dv, dw))) {
        add_current_stamp_to_batch();
    } else {
        BatchStamp& s = next_stamp();
        s.cuts = 0;
        s.nodes = 0;
    }
}

void cut_stamp_batch() {
    StampBatch& b = stamp_batch;
    const int bands = b.count > 0 ? pool_band_count(b.nodes, b.last_row - b.first_row + 1) : 1;
    b.keep_undo = 0;
    if (bands < 2) {
        b.bands = 1;
        return;
    }
    b.keep_undo = b.count > 1 ? 1 : 0;
    cut_batch_over_pool(bands);
    if (b.count > 1) b.stamps_cut_ahead += b.count;
}

int finish_batch_stamp(int k, int run_mode, int stamp_index) {
    StampBatch& b = stamp_batch;
    BatchStamp& s = b.stamps[static_cast<std::size_t>(k)];
    start_stamp_outcome(run_mode, stamp_index);
    if (!s.cuts) return 0;
    stamp_params = s.params;
    use_row_sums_of(s);
    int count = 0;
    if (b.bands <= 1) {
        const BandResult* const* bands =
            cut_stamp_on_calling_thread(s.params.first_row, s.params.last_row, count);
        finish_stamp(bands, count);
        return 0;
    }
    const BandResult* const* bands = batch_stamp_result(k, count);
    const int undone = !bands[0]->marks.empty() && k + 1 < b.count ? 1 : 0;
    if (undone) undo_batch_stamps_after(k);
    finish_stamp(bands, count);
    return undone;
}

void undo_batch_stamps_after(int k) {
    StampBatch& b = stamp_batch;
    if (b.bands <= 1 || !b.keep_undo || k + 1 >= b.count) return;
    CutStrip* strips = thread_work_arrays.cut_strips.get();
    for (int i = 0; i < b.bands; ++i) restore_undo_rows(strips[i].undo, cut_grid);
    b.keep_undo = 0;
    // Every row sees stamps 0..k in order again, as in the batch.
    const StampParams kept = stamp_params;
    const RowSumSlots volumes = stamp_row_volumes;
    const RowSumSlots moments = stamp_row_moments;
    for (int i = 0; i <= k; ++i) {
        const BatchStamp& s = b.stamps[static_cast<std::size_t>(i)];
        if (!s.cuts) continue;
        const auto rows = static_cast<std::size_t>(s.params.last_row - s.params.first_row + 1);
        if (b.recut_row_sums.size() < 2 * rows) b.recut_row_sums.resize(2 * rows);
        stamp_params = s.params;
        stamp_row_volumes.slots = b.recut_row_sums.data();
        stamp_row_moments.slots = b.recut_row_sums.data() + rows;
        begin_band_result(b.recut_result, s.params.required);
        cut_stamp_rows(b.recut_result, s.params.first_row, s.params.last_row);
    }
    stamp_params = kept;
    stamp_row_volumes = volumes;
    stamp_row_moments = moments;
}

void forget_batch_row_costs() {
    stamp_batch.row_cost.clear();
}

void use_batch_row_sums(int k) {
    use_row_sums_of(stamp_batch.stamps[static_cast<std::size_t>(k)]);
}

namespace {

// Saves the band's rows in the columns that the batch's stamps reach there.
void save_band_rows(CutStrip& strip) {
    const StampBatch& b = stamp_batch;
    int first_row = strip.last_row + 1, last_row = strip.first_row - 1;
    int first_column = 0, last_column = -1;
    for (int k = 0; k < b.count; ++k) {
        const BatchStamp& s = b.stamps[static_cast<std::size_t>(k)];
        const int first = std::max(strip.first_row, s.params.first_row);
        const int last = std::min(strip.last_row, s.params.last_row);
        if (!s.cuts || first > last) continue;
        const bool none = last_row < first_row;
        first_row = none ? first : std::min(first_row, first);
        last_row = none ? last : std::max(last_row, last);
        first_column = none ? s.params.first_column : std::min(first_column, s.params.first_column);
        last_column = none ? s.params.last_column : std::max(last_column, s.params.last_column);
    }
    save_undo_rows(strip.undo, cut_grid, first_row, last_row, first_column, last_column);
}

}  // namespace

void cut_batch_band(CutStrip& strip, BatchThreadResults& mine, std::uint64_t job) {
    StampBatch& b = stamp_batch;
    const auto start = std::chrono::steady_clock::now();
    if (b.keep_undo) save_band_rows(strip);
    for (int k = 0; k < b.count; ++k) {
        BatchStamp& s = b.stamps[static_cast<std::size_t>(k)];
        const int first = std::max(strip.first_row, s.params.first_row);
        const int last = std::min(strip.last_row, s.params.last_row);
        if (!s.cuts || first > last) continue;
        stamp_params = s.params;
        // Bands write disjoint rows of the stamp's row sums; only the rows where two bands
        // meet share a cache line.
        stamp_row_volumes.slots = s.row_volumes.data();
        stamp_row_moments.slots = s.row_moments.data();
        const auto at = static_cast<std::size_t>(k);
        FoldedBands& folded = mine.stamps[at];
        if (mine.stamp_jobs[at] != job) {  // the thread's first band of the stamp
            begin_folded_bands(folded, s.params.required);
            cut_stamp_rows(folded.result, first, last);
            take_band_order(folded, strip.index);
            mine.stamp_jobs[at] = job;
        } else {
            begin_band_result(mine.band, s.params.required);
            cut_stamp_rows(mine.band, first, last);
            fold_band_result(folded, mine.band, strip.index);
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    record_band_cost(strip, took.count());
}

void split_batch_rows(CutStrip* strips, int bands) {
    StampBatch& b = stamp_batch;
    const int rows = std::max(b.last_row - b.first_row + 1, 0);
    estimate_row_work(b);
    weigh_row_work(b);
    float total = 0.0f;
    for (const float w : b.row_weighted) total += w;
    // Band n ends after the first row at which the work so far reaches (n + 1) / bands of
    // the whole; the last band ends at the last row.
    int row = 0;
    float done = 0.0f;
    for (int n = 0; n < bands; ++n) {
        strips[n].first_row = b.first_row + row;
        const int first = row;
        const float share = total * static_cast<float>(n + 1) / static_cast<float>(bands);
        if (n == bands - 1) {
            row = rows;
        } else {
            while (row < rows && done < share)
                done += b.row_weighted[static_cast<std::size_t>(row++)];
        }
        strips[n].last_row = b.first_row + row - 1;
        strips[n].work = 0.0f;
        for (int r = first; r < row; ++r) strips[n].work += b.row_work[static_cast<std::size_t>(r)];
    }
}
