// Tools that an NC program brings through plug-ins, stored in magazine slot 0 ("TMP") and
// made the current tool: the NC-comment plug-in asked about each block with a comment or
// about the whole program, and the reader plug-in asked when it opens the program at the
// start of a pre-scan or run. Answers arrive in the exchange form and are imported; slot 0
// and the current tool change only when a plug-in reports that it found something, except
// for slot 0's name, which every call replaces. What a plug-in writes is bounded before it
// is used: pens 0..7, holder sections 0..10, names within their buffer.
#pragma once

// Asks the NC-comment plug-in about block_text (the block being interpreted) for a tool,
// a length record and a holder, skipping each query whose last answer asked not to be
// asked again in this run. Does nothing without KXNCCOMTOOL or with the switch off.
void load_nccom_block_tool_data(const char* block_text);

// Asks the NC-comment plug-in about the whole selected NC program (its path); a tool found
// stays for the program's runs (file_tool_loaded and file_tool_kept). Does nothing without
// KXNCCOMTOOLF, with the switch off or without a selected program.
void load_nccom_file_tool_data();

// Opens the selected NC program through the reader plug-in in use (KXREADOPEN), takes the
// tool it reports (with its length record and, only then, its holder) and its start point,
// which becomes the run's start, the program position and the current move's ends.
// Returns 1, or 0 when no reader plug-in is in use.
int load_reader_plugin_tool_data();

// The reader plug-in's CLOSE, when a reader plug-in is in use and has one.
void close_reader_plugin_source();

// 1 when the reader plug-in in use reports a start point (KXREADSTARTPOINT), else 0.
int reader_gives_start_point();
