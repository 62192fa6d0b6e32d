// The tool-check log: for each tool a run used, one line with the length, effective
// cutting length, tip width or centre height the tool would need so that only its cutting
// part touches material (the required values the stamps raise, RequiredValues in
// workpiece/stamp_result.h). It is opened at a run's set-up when a check mode computes a
// required value (arbor, length or tip check 1) and the run mode is below 4; a line is
// written at each tool change and at the run's end for a tool that moved, after which the
// required values start again from 0.
#pragma once

#include <cstdio>
#include <string>

#include "workpiece/tool_records.h"

struct ToolCheckLog {
    std::FILE* file = nullptr;  // the open log, none outside a checking run
    std::string path;           // the file opened, for the viewer at the end
    int tool_used = 0;          // 1 once a move of the current tool was processed
};

extern ToolCheckLog tool_check_log;

// Closes an open file (nothing is shown) and clears the record.
void reset_tool_check_log();

// The kind name of a tool in the interface language: "No Tool" for an undefined slot, the
// tool's name when it has one, else the name of its type.
std::string format_tool_type_name(const ToolShape& shape);

// 1 when a check mode computes a required value (arbor, length or tip check 1).
int tool_check_computes();

// The log's full name by [OUTPUTdata] NAMING MODE(LENGTH): NO by the first computing check
// ("length.txt", "height.txt", "chip-w.txt", or their Japanese names) in Target_LENGTHdir,
// FIXED "length.txt" there, AUTO the NC program's path with its extension replaced by
// "_length.txt".
std::string tool_check_log_path();

// Opens the log (appending with CREATE MODE(LENGTH) APPEND, else a new file; a failure
// is reported by open_text_file), writes the NC program's path and a line end, and resets
// the required values and the tool-used flag. Returns 1 when the log is open.
int open_tool_check_log();

// The line of the current tool, only when a check computes a required value, the run
// mode is below 4 and the tool moved: its description, the required values, the stop mark
// by stopped (1 stopped by the user) and reason (the run's outcome code), a line end.
// Afterwards the required values are 0 and the tool-used flag 0.
void write_tool_check_line(int stopped, int reason);

// Closes an open log and, unless the run logs to the run log or the batch asked for a
// quiet tool log, opens it with the shell.
void close_tool_check_log();
