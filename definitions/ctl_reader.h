// Reader of the controller definition (CTL) file named in definition_files.controller.
// It fills controller_definition, offset_memory, run_stop_options and start_work_offset,
// derives grid_axis_map and the plane codes, and records the file's time and watch state.
// After a reading the interpreter applies the initial plane (select_plane) and the start
// work offset; the reader itself never reaches up into the interpreter.
#pragma once

#include <string>

// Resets the controller records (except the kept fields), then reads the file line by line.
// A file that does not open leaves every field at its reset value and watch state -1.
void read_ctl_file();

// Reads one line of a controller definition into the records (used by read_ctl_file).
void read_ctl_line(const std::string& line);

// Frees every REPLACE rule.
void free_ctl_tables();

// Frees the memory run's sub-program index (its image and its four arrays) and clears
// its cached file time. The NC reader clears its sub-program call stack itself when it
// applies a new controller definition.
void free_ctl_buffers();

// Derives grid_axis_map and controller_definition.plane_codes from axis_letters,
// char_letters and axis_negative. An arrangement that uses a letter twice counts as X, Y, Z.
void set_axis_permutation();
