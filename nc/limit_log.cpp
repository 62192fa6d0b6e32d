// The limit log of LIMITP and LIMITSP tools; see limit_log.h.
#include "nc/limit_log.h"

#include "definitions/batch_request.h"
#include "definitions/tool_table.h"
#include "platform/shell/shell_open.h"
#include "workpiece/file_utils.h"
#include "workpiece/stamp_result.h"

// Keeps one global record for the log of over-limit stamps. The tool's limit kind picks the file
// on opening, the writers append while the stream is set, and closing clears only the stream, so
// mode and entry_count still describe the finished file until a reset or the next opening.
LimitLog limit_log;

namespace {

const char* file_name(int mode) {
    return mode == LIMIT_LOG_LIMITSP ? "limitsp.txt" : "limitp.txt";
}

int limit_kind_of(int tool) {
    // Tested before the cast, which would turn a negative number into a huge index.
    if (!is_tool_slot(tool)) return LIMIT_KIND_NONE;
    return tool_table.tool_limits[static_cast<std::size_t>(tool)].kind;
}

const char* cut_kind_marker(int cut_kind) {
    switch (cut_kind) {
        case CUT_KIND_VERTICAL:
            return "(V)\n";
        case CUT_KIND_UP:
            return "(U)\n";
        case CUT_KIND_DOWN:
            return "(D)\n";
        default:
            return "(A)\n";
    }
}

void close_file() {
    if (limit_log.file) std::fclose(limit_log.file);
    limit_log.file = nullptr;
}

}  // namespace

void reset_limit_log() {
    // Comes before the record is overwritten; otherwise the stream pointer would be lost and the
    // file left open.
    close_file();
    limit_log = LimitLog{};
}

void forget_limit_log() {
    reset_limit_log();
}

int tool_has_logged_limit(int tool) {
    const int kind = limit_kind_of(tool);
    return (kind == LIMIT_KIND_LIMITP || kind == LIMIT_KIND_LIMITSP) ? 1 : 0;
}

int open_limit_log(int tool) {
    // Opening again with "w" would erase the entries already written.
    if (limit_log.file) return 1;
    const int kind = limit_kind_of(tool);
    int mode = 0;
    if (kind == LIMIT_KIND_LIMITP) mode = LIMIT_LOG_LIMITP;
    if (kind == LIMIT_KIND_LIMITSP) mode = LIMIT_LOG_LIMITSP;
    if (mode == 0) return 0;
    limit_log.file = open_file(file_name(mode), "w");
    // Set even when opening failed; the null stream then turns the writers into no-ops, and a
    // later call tries again.
    limit_log.mode = mode;
    limit_log.entry_count = 0;
    return limit_log.file ? 1 : 0;
}

void write_limit_tool_line(int tool) {
    if (limit_log.file) std::fprintf(limit_log.file, "T%02d\n", tool);
}

void write_limit_entry(int line, const double position[3], double load, int cut_kind) {
    if (!limit_log.file) return;
    std::fprintf(limit_log.file, "%d:X%fY%fZ%f:%f%s", line, position[0], position[1], position[2],
                 load, cut_kind_marker(cut_kind));
    ++limit_log.entry_count;
}

void close_limit_log() {
    if (!limit_log.file) return;
    // Closing flushes the buffered lines, so the shell opens a complete file.
    close_file();
    if (limit_log.entry_count > 0 && !batch_request.quiet_check_logs) {
        platform::shell_open(file_name(limit_log.mode));
    }
}
