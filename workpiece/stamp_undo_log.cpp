// Saving and putting back the rows of a band of a batch of stamps (see stamp_undo_log.h).
#include "workpiece/stamp_undo_log.h"

#include <cstring>

#include "workpiece/tool_stamp.h"

void clear_undo_log(StampUndoLog& log) {
    log.first_row = 0;
    log.last_row = -1;
    log.first_column = 0;
    log.last_column = -1;
}

void save_undo_rows(StampUndoLog& log, const CutGrid& grid, int first_row, int last_row,
                    int first_column, int last_column) {
    // Clearing first matters for an empty range: the early return below then leaves nothing to
    // restore, not the previous batch's rectangle, which would overwrite later cuts.
    clear_undo_log(log);
    const int columns = last_column - first_column + 1;
    const int rows = last_row - first_row + 1;
    if (columns <= 0 || rows <= 0) return;
    const auto nodes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    // Both vectors are resized together, so the size of heights speaks for attributes too. The
    // line tags have their own check because they grow only when the grid has a line layer.
    if (log.heights.size() < nodes) {
        log.heights.resize(nodes);
        log.attributes.resize(nodes);
    }
    if (grid.line_tags != nullptr && log.line_tags.size() < nodes) log.line_tags.resize(nodes);
    const auto count = static_cast<std::size_t>(columns);
    for (int j = first_row; j <= last_row; ++j) {
        const long index = static_cast<long>(j) * grid.nx + first_column;
        // Rows are packed at the rectangle's width, not the grid's: with first_row 10 and columns
        // 5 to 8, row 12 starts at 2 * 4 = 8.
        const std::size_t at = static_cast<std::size_t>(j - first_row) * count;
        std::memcpy(&log.heights[at], grid.heights + index, count * sizeof(float));
        std::memcpy(&log.attributes[at], grid.attributes + index, count);
        if (grid.line_tags != nullptr) {
            std::memcpy(&log.line_tags[at], grid.line_tags + index, count * sizeof(std::int32_t));
        }
    }
    log.first_row = first_row;
    log.last_row = last_row;
    log.first_column = first_column;
    log.last_column = last_column;
}

void restore_undo_rows(StampUndoLog& log, const CutGrid& grid) {
    // The same width as in the save, so the offsets match. The grid must still have the layout and
    // the line layer it had then. An emptied log gives 0 here and skips the loop.
    const auto count = static_cast<std::size_t>(log.last_column - log.first_column + 1);
    for (int j = log.first_row; j <= log.last_row; ++j) {
        const long index = static_cast<long>(j) * grid.nx + log.first_column;
        const std::size_t at = static_cast<std::size_t>(j - log.first_row) * count;
        std::memcpy(grid.heights + index, &log.heights[at], count * sizeof(float));
        std::memcpy(grid.attributes + index, &log.attributes[at], count);
        if (grid.line_tags != nullptr) {
            std::memcpy(grid.line_tags + index, &log.line_tags[at], count * sizeof(std::int32_t));
        }
    }
    clear_undo_log(log);
}
