// Building the memory run's index of O-number sub-programs: the main file's text after
// the REPLACE rules becomes one image of zero-terminated lines, and every O line after
// the main program's end code (a line holding M30 or M02) that is closed by a line holding
// M99 (OSP also a line starting with RTS) becomes an entry.
// Line numbers count physical lines of the file, however long a line is.
#pragma once

// (Re)builds subprogram_index from nc_source.nc_path when the file's last-write time
// differs from image_time. Does nothing without a memory run or with a reader plug-in.
void build_subprogram_index();

// Index of the first entry whose O number is o_number, -1 when none.
int find_subprogram(int o_number);
