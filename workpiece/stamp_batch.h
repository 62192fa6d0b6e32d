// A batch of stamps of one move, cut over the cutting pool at once. The caller first
// computes every stamp's parameters in order (add_batch_stamp); the bands then cut the
// rows of the union of the footprints, each band its own disjoint rows, stamp after stamp
// without meeting the others. Every row sees the stamps in order and depends on no other
// row, so the grid is the same as after cutting the stamps one by one. Each thread folds
// per stamp the results of the bands it cut, the bands write the stamp's row sums into the
// stamp's own rows and save the old values of their rows once before the batch. The caller
// then takes the stamps in order (finish_batch_stamp), each leaving exactly what the stamp
// alone leaves; when the run ends after a stamp, the batch's rows are put back and the
// stamps up to that one cut again on the calling thread (undo_batch_stamps_after).
// Paint marks on neighbours are set by the caller after a stamp, and a later cut clears a
// node's mark: so a stamp that sets marks first undoes the later stamps of its batch,
// which the caller then cuts one by one.
// Only stamps that depend on each other through nothing but the rows are batched (see
// stamp_batching_allowed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

struct CutStrip;
struct BatchThreadResults;

// Most stamps in one batch.
constexpr int MAX_BATCH_STAMPS = 64;
// Footprint nodes, and nodes of the rectangle around the footprints, after which a batch
// takes no further stamp; it bounds the undo logs (9 bytes a node with the line layer) to
// this plus one footprint.
constexpr long long MAX_BATCH_NODES = 1 << 18;

struct BatchStamp {
    StampParams params;
    int cuts = 0;         // 1 when the stamp has rows to cut (begin_stamp said so)
    long long nodes = 0;  // footprint nodes (rows x columns)
    // mm³ (mm⁴) per footprint row, row - params.first_row, written by the band of the row
    std::vector<double> row_volumes;
    std::vector<double> row_moments;
};

// The batch of stamps alike whose row work was estimated last.
struct RowWorkEstimate {
    StampParams params;        // its first stamp
    float alike_count = 0.0f;  // its stamps (0: the estimate was of stamps not alike)
    int first_row = 0;         // its first union row
};

struct StampBatch {
    std::vector<BatchStamp> stamps;  // the first `count` are the batch's; the rest keep storage
    int count = 0;
    long long nodes = 0;  // footprint nodes of the batch
    int first_row = 0;    // rows of the union of the footprints (empty when last < first)
    int last_row = -1;
    int first_column = 0;  // columns of the union of the footprints
    int last_column = -1;
    int bands = 0;      // bands that cut the batch; 0 until cut, 1: cut at finish_batch_stamp
    int keep_undo = 0;  // the bands saved their rows before the batch, not yet put back
    std::vector<float> row_work;      // estimated work of each union row, in nodes
    std::vector<float> row_weighted;  // the same weighed by the rows' measured cost
    RowWorkEstimate last_estimate;    // what row_work was estimated for
    // Seconds per node of estimated work of each grid row, as the bands that cut the row
    // last took (0: not measured); only the split of rows into bands follows it.
    std::vector<float> row_cost;
    long long stamps_cut_ahead = 0;  // stamps of batches of two or more cut over the pool
    BandResult recut_result;  // scratch of cutting stamps again after an undo (they were finished)
    std::vector<double> recut_row_sums;
};

extern StampBatch stamp_batch;

// Returns the batch to its start values, freeing its storage.
void reset_stamp_batch();

// 1 when the stamps of the current move may be cut in batches: the pool runs with two or
// more bands in a normal run, the tool is a profile tool (no RADIUS tool, no scriber), the
// arbor check is not 1 (its required lengths shape the next stamp's footprint and
// surfaces), nothing re-projects cut nodes and a cut does not paint every node it cuts.
// The caller also keeps to run modes that draw nothing per stamp and to moves other
// than NURBS.
int stamp_batching_allowed(int run_mode);

// Empties the batch (keeping its storage).
void clear_stamp_batch();

// 1 when the batch takes no further stamp (MAX_BATCH_STAMPS or MAX_BATCH_NODES reached by
// the footprints or by the rectangle around them).
int stamp_batch_full();

// Computes the parameters of a stamp at stamp_context.program_position exactly as
// cut_at_position would (same arguments) and appends it to the batch.
void add_batch_stamp(float* heights, CellAttribute* attributes, std::int32_t* line_tags, int nx,
                     int ny, int nx_1, int ny_1, double pitch, double cell_area, int run_mode,
                     int stamp_index, double du, double dv, double dw);

// Appends the calling thread's current stamp (stamp_params, as begin_stamp left it).
void add_current_stamp_to_batch();

// Cuts the batch's stamps over the pool's bands. A batch too small to split over two
// bands is left to be cut stamp by stamp by finish_batch_stamp.
void cut_stamp_batch();

// Stamp k (0-based) of the cut batch: leaves stamp_result, engagement_stats, dirty_rect,
// required_values and the grid's paint marks and state as cut_at_position leaves them for
// that stamp. Returns 1 when the stamp set paint marks and so undid the later stamps of the
// batch: the caller cuts them one by one.
int finish_batch_stamp(int k, int run_mode, int stamp_index);

// Forgets the measured cost of the grid's rows and the last estimate of row work (a new
// run, perhaps of another grid).
void forget_batch_row_costs();

// Points the calling thread's row sums at the row sums of stamp k, which the bands wrote.
void use_batch_row_sums(int k);

// Returns the grid to what stamps 0..k (0-based) of the batch leave: the bands' rows as
// they were before the batch, then stamps 0..k cut again on the calling thread. Nothing
// when no stamp after k was cut ahead or the rows were put back already.
void undo_batch_stamps_after(int k);

// Cuts the rows of one pooled band for every stamp of the batch `job`, folding each
// stamp's band result into mine (the cutting thread's results) and saving the band's rows
// first when the batch keeps them. The work of each pooled thread.
void cut_batch_band(CutStrip& strip, BatchThreadResults& mine, std::uint64_t job);

// Sets the rows of bands 0..bands-1 of the pool for the batch: the union of the
// footprints' rows split into consecutive bands of about equal work (the chords of the
// footprint discs that cross each row, weighed by the time the rows took before), the
// first band from the batch's first row, the last to its last row; a band may be empty.
// Each band's estimated work is kept for the measure of its rows' cost.
void split_batch_rows(CutStrip* strips, int bands);
