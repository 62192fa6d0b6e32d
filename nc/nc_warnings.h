// The warnings of words that the interpreter passes over while the run goes on: calls of
// sub-programs that do not exist and tool words that select no tool. Each goes out through
// report_nc_warning, with the NC line, in the interface language.
#pragma once

#include <string>

// A sub-program file `name` (as the block gave it) is missing from the NC folder.
void warn_subprogram_file_missing(const std::string& name);

// M98 P o_number in a program without the memory run.
void warn_call_without_memory_run(int o_number);

// No entry of the memory run's index has O number o_number.
void warn_subprogram_entry_missing(int o_number);

// T t names a slot beyond MAX MAGAZINE.
void warn_tool_beyond_magazine(int t);

// T t names a magazine slot without a tool.
void warn_tool_slot_empty(int t);

// SIEMENS T="name": no tool of the magazine has the name.
void warn_tool_name_unknown(const std::string& name);

// DIRECT T<n>,<m>: the word t is dropped because its length offset number h is beyond the
// offset table.
void warn_tool_offset_beyond_table(int t, int h);
