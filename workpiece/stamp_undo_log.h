// The old values of the row spans one band is about to cut in a batch of stamps: per span
// the stamp, the first node and the node count, with the heights, attribute bytes and line
// tags the span held before that stamp. A stamp writes nothing of its rows outside its
// footprint's column range, so putting the spans back newest first returns the band's
// rows to what they were before the first stamp undone. Bands own disjoint rows, so each
// band's log is undone on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "workpiece/cell_attribute.h"

struct CutGrid;

struct UndoSpan {
    int stamp = 0;           // stamp of the batch that cut the span
    long index = 0;          // first node (j * nx + i)
    int count = 0;           // nodes
    std::size_t offset = 0;  // where the span's values start in the value arrays
};

struct StampUndoLog {
    std::vector<UndoSpan> spans;  // in the order they were saved (stamp order)
    std::vector<float> heights;   // mm
    std::vector<CellAttribute> attributes;
    std::vector<std::int32_t> line_tags;  // empty without a line layer
};

// Empties the log, keeping its capacity.
void clear_undo_log(StampUndoLog& log);

// Saves columns first_column..last_column of rows first_row..last_row of grid before
// stamp `stamp` cuts them.
void save_undo_rows(StampUndoLog& log, const CutGrid& grid, int stamp, int first_row, int last_row,
                    int first_column, int last_column);

// Puts back, newest first, every span saved for a stamp after `stamp` and drops it.
void undo_stamps_after(StampUndoLog& log, const CutGrid& grid, int stamp);
