// Stamps of the two tools that are not cut with the rising profile of revolution: the
// RADIUS form tool, whose cutting ring falls and rises again around a recessed flat
// centre, and the scriber, which scratches a line of fixed depth under the surface as it
// was before the run (the backup pair). Both run on the calling thread only.
#pragma once

#include <cstdint>

#include "workpiece/cell_attribute.h"

// One stamp of a RADIUS tool (arguments as cut_at_position). Its whole footprint is
// scanned whatever the move: the profile is not monotone inside the ring.
void cut_at_position_radius_tool(float* heights, CellAttribute* attributes, std::int32_t* line_tags,
                                 int nx, int ny, int nx_1, int ny_1, double pitch, double cell_area,
                                 int run_mode, int stamp_index, double du, double dv);

// One stamp of a scriber on the grid cut_grid describes: nothing on a rapid move or at a
// feed at or above RAPID FEEDRATE. Nodes within the scriber's radius are lowered to the
// depth below their height before the run; without a usable backup pair (DATA_LEVEL 3 or
// 4, or none taken yet for this grid) below their current height.
void mark_with_scriber(float* heights, CellAttribute* attributes, std::int32_t* line_tags,
                       int run_mode, int stamp_index);
