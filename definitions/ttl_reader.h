// The tool file (TTL) reader. It rebuilds the whole tool table in place from the file
// named in definition_files.tool: the default holder of the lines before the first
// MAGAZINE line, one slot per MAGAZINE line and its continuation lines, then the
// post-pass (no holder without a length record, no length record for a scriber), the TOOL
// BASE POINT shift and the selection of the start tool. A file that does not open leaves
// every slot cleared and the watch state -1; no message is shown.
#pragma once

// Reads the tool file into the tool table and selects the current tool. No result: the
// tool entry's watch state tells whether the file was read.
void read_ttl_file();
