// Saving and putting back the row spans of a batch's stamps (see stamp_undo_log.h).
#include "workpiece/stamp_undo_log.h"

#include <cstring>

#include "workpiece/tool_stamp.h"

void clear_undo_log(StampUndoLog& log) {
    log.spans.clear();
    log.heights.clear();
    log.attributes.clear();
    log.line_tags.clear();
}

void save_undo_rows(StampUndoLog& log, const CutGrid& grid, int stamp, int first_row, int last_row,
                    int first_column, int last_column) {
    const int count = last_column - first_column + 1;
    if (count <= 0) return;
    for (int j = first_row; j <= last_row; ++j) {
        const long index = static_cast<long>(j) * grid.nx + first_column;
        log.spans.push_back(UndoSpan{stamp, index, count, log.heights.size()});
        log.heights.insert(log.heights.end(), grid.heights + index, grid.heights + index + count);
        log.attributes.insert(log.attributes.end(), grid.attributes + index,
                              grid.attributes + index + count);
        if (grid.line_tags != nullptr) {
            log.line_tags.insert(log.line_tags.end(), grid.line_tags + index,
                                 grid.line_tags + index + count);
        }
    }
}

void undo_stamps_after(StampUndoLog& log, const CutGrid& grid, int stamp) {
    while (!log.spans.empty() && log.spans.back().stamp > stamp) {
        const UndoSpan s = log.spans.back();
        const auto nodes = static_cast<std::size_t>(s.count);
        std::memcpy(grid.heights + s.index, &log.heights[s.offset], nodes * sizeof(float));
        std::memcpy(grid.attributes + s.index, &log.attributes[s.offset], nodes);
        if (grid.line_tags != nullptr) {
            std::memcpy(grid.line_tags + s.index, &log.line_tags[s.offset],
                        nodes * sizeof(std::int32_t));
        }
        log.spans.pop_back();
        log.heights.resize(s.offset);
        log.attributes.resize(s.offset);
        if (grid.line_tags != nullptr) log.line_tags.resize(s.offset);
    }
}
