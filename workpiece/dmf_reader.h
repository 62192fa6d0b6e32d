// Reading a workpiece file into the height grid, plain or tilted, and reading only the
// heights of a file for a reference model. Every reader works on the stream that
// open_dmf_file opened and read_dmf_header checked, so a file that is not sound is refused
// with a message before the grid is touched; the workpiece then stays as it was.
// After a load the caller re-selects the current tool (the cutting geometry follows the
// pitch), takes the backup and places the control point.
#pragma once

#include <string>

// After read_dmf_header and alloc_height_grid for the header's nx x ny nodes: reads the
// rest of the open file into the primary buffer pair (pitch, quantum, state, heights,
// attributes, line tags, trailer), sets top_z, max_x, max_y, bottom_z, lowest_z and the
// block box. Returns DMF_READ_OK, or DMF_READ_BROKEN when the grid does not match the
// header or a read failed (the grid then holds part of the file).
int read_dmf_body();

// After read_dmf_header: reads the height layer of the open file (nx x ny nodes, which
// must be the header's) into heights_out, converting integer counts; pitch_out := the
// file's pitch. Nothing else changes; the caller closes the file. Returns 1, or 0.
int read_dmf_heights(int nx, int ny, double& pitch_out, float* heights_out);

// Reads nx heights from the open stream into row, converting counts of quantum (0: the
// values are floats). Returns 1, or 0 when they are not all there.
int dmf_read_height_row(float* row, int nx, double quantum);

// The load command's reading of a workpiece file: opens path (unpacking a compressed file
// in memory), checks it, lays the grid descriptors and the block box out for it, allocates
// the grid, reads it (tilted by model_rotation when its tilt-on-load switch is on, which a
// finished load clears), closes it and fits the view. Returns DMF_READ_OK, or a DMF_READ_*
// failure with its message recorded in dmf_stream.message: for DMF_READ_CANNOT_OPEN,
// DMF_READ_NO_COMPRESSION, DMF_READ_BROKEN and a grid over the memory limit the workpiece
// is unchanged; a failed allocation leaves no grid (state 0), as alloc_height_grid does.
int load_dmf_workpiece(const std::string& path);
