// The limit log of tools whose load limit is only logged: "limitp.txt" for a LIMITP tool
// (removed cross-section, mm²) or "limitsp.txt" for a LIMITSP tool (removal rate,
// mm³/s), in the current folder. A run writes at most one such file: it is recreated
// when the run starts with, or first changes to, such a tool, and a later tool of either
// kind writes into the same file.
#pragma once

#include <cstdio>

constexpr int LIMIT_LOG_LIMITP = 1;
constexpr int LIMIT_LOG_LIMITSP = 2;

struct LimitLog {
    std::FILE* file = nullptr;  // the open log, none when the run has none
    int mode = 0;               // LIMIT_LOG_LIMITP or LIMIT_LOG_LIMITSP, 0 before the first open
    int entry_count = 0;        // over-limit lines written
};

extern LimitLog limit_log;

// Closes an open file (nothing is shown) and clears the record.
void reset_limit_log();

// Closes a stream left open without showing it and clears the record (the run's set-up).
void forget_limit_log();

// 1 when magazine slot tool holds a LIMITP or LIMITSP load limit; 0 for any other limit
// and for a number outside the tool table.
int tool_has_logged_limit(int tool);

// Opens the log for magazine slot tool when its load limit is LIMITP ("limitp.txt") or
// LIMITSP ("limitsp.txt"), recreating the file; entry count := 0. Does nothing for other
// tools, for numbers outside the table, and while a log is open. Returns 1 when a log is
// open afterwards.
int open_limit_log(int tool);

// "T%02d\n" at a tool change to a LIMITP or LIMITSP tool; nothing when no log is open.
void write_limit_tool_line(int tool);

// One stamp over the limit: "%d:X%fY%fZ%f:%f" with the main program's line, the program
// position (mm) and the load, then "(V)\n", "(U)\n", "(D)\n" or "(A)\n" by cut kind
// (CUT_KIND_*); the entry count grows. Nothing when no log is open.
void write_limit_entry(int line, const double position[3], double load, int cut_kind);

// End of a run: an open log is closed and, when it holds entries and the batch did not ask
// for quiet check logs, the file written is opened with the shell.
void close_limit_log();
