// The workpiece offset: the surface grown or shrunk by a distance along its normal (a ball
// of that radius rolled over it), horizontally (a flat disc) or straight along Z, over the
// whole grid or around the painted nodes. The whole-grid offset reads one height array and
// writes another, one band of rows per thread when threads are configured; the threads are
// made and ended within the call, write disjoint rows and only read the input and the
// tables, so the result does not depend on the thread count. The stop key ends every band
// at its current row; the rows done so far keep their new heights.
// Nodes whose input is NO_SURFACE (-100000) or lower are never written and never serve as
// a neighbour.
#pragma once

#include <vector>

// Offset modes.
constexpr int OFFSET_MODE_NORMAL = 1;      // ball
constexpr int OFFSET_MODE_Z = 2;           // plain raise
constexpr int OFFSET_MODE_HORIZONTAL = 3;  // disc

// What the offset command set (module state).
struct OffsetSettings {
    float distance = 0.0f;  // mm; positive grows the material
    int mode = OFFSET_MODE_NORMAL;
    int only_painted = 0;    // 1: only around painted nodes
    int spread_outside = 0;  // 1: painted nodes may change unpainted neighbours
    int thread_count = 0;    // [Define] threadno: 0 on the calling thread, else threads
};

// The tables of one offset, built per call.
struct OffsetJob {
    int radius_cells = 0;         // trunc(|distance| / pitch)
    int r2 = 0;                   // trunc(distance² / pitch²), nodes²
    std::vector<int> half_width;  // per row distance t: trunc(sqrt(r2 - t²)), nodes
    std::vector<float> bump;      // [t * (radius_cells + 1) + s]: the ball cap height, mm
    int mode = OFFSET_MODE_NORMAL;
    float distance = 0.0f;
};

extern OffsetSettings offset_settings;

void reset_workpiece_offset();

// The tables for distance at pitch in mode (the disc mode has no bump).
OffsetJob make_offset_job(float distance, double pitch, int mode);

// Rows first..last (inclusive) of band `band` of `bands` over ny rows: ny·i/n to
// ny·(i+1)/n - 1.
void offset_band_rows(int ny, int bands, int band, int& first, int& last);

// The offset proper on the current grid's lattice: output := input offset by distance in
// mode (normal or horizontal), on `threads` threads (0: the calling thread). Returns 1, or
// 0 when the stop key ended it early.
int offset_height_map(float* output, const float* input, float distance, int mode, int threads);

// Offsets the array (laid out like the grid) in place along the normal. Returns 1, or 0
// when the copy could not be made or the stop key ended it.
int offset_height_array(float* heights, float distance);

// The whole-grid offset of the workpiece from the backup made just before (a temporary
// copy without the backup pair) by offset_settings; top_z, bottom and lowest Z follow, the
// attributes and line tags are cleared. Returns 1, 0 when stopped (the finished rows kept).
int offset_model();

// The offsets around painted nodes, by offset_settings (calling thread).
void offset_painted_area();
void offset_painted_area_spread();

// The offset along Z of every node, or of the painted nodes, by offset_settings.distance.
void raise_model();
void raise_painted_cells();

// What the offset command runs for offset_settings on the current model: nothing for a
// distance of 0 or a horizontal offset of an uncut block. Returns 1 when the model changed
// (completely), 0 for nothing done, -1 when the stop key ended it early.
int run_workpiece_offset();
