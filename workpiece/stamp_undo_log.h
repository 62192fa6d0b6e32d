// The old values of the rows one band cuts in a batch of stamps: the rectangle of the
// band's rows and the columns its stamps reach, saved once before the batch's first stamp.
// A stamp writes nothing of its rows outside its footprint's column range, so putting the
// rectangle back returns the band's rows to what they were before the batch. Bands own
// disjoint rows, so each band's log is saved and put back on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "workpiece/cell_attribute.h"

struct CutGrid;

struct StampUndoLog {
    int first_row = 0;  // the saved rectangle; nothing saved while last_row < first_row
    int last_row = -1;
    int first_column = 0;
    int last_column = -1;
    // Row by row from the rectangle's first node; longer when an earlier batch saved more.
    std::vector<float> heights;  // mm
    std::vector<CellAttribute> attributes;
    std::vector<std::int32_t> line_tags;  // only with a line layer
};

// Empties the log, keeping its storage.
void clear_undo_log(StampUndoLog& log);

// Saves columns first_column..last_column of rows first_row..last_row of grid, in place of
// what the log held. An empty range saves nothing.
void save_undo_rows(StampUndoLog& log, const CutGrid& grid, int first_row, int last_row,
                    int first_column, int last_column);

// Puts the saved rectangle back into grid and empties the log.
void restore_undo_rows(StampUndoLog& log, const CutGrid& grid);
