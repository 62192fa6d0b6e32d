// How far a stamp of the current tool can reach, and whether stamps near a program position
// can reach the grid at all. A stamp whose footprint misses the grid, or whose tip lies
// above the block, returns before it scans a node and leaves nothing but its reset results;
// a run may leave such stamps out. Both answers err on the side of "may reach".
#pragma once

// The widest footprint radius any stamp of the current tool can take (mm): the cutting
// radius with and without clearance, the neck and shank, every holder section and every
// attachment section.
double stamp_reach_radius();

// 0 when no stamp with its grid-relative program position (mm) within spread (mm) of
// program_position can change or check a node of the height grid, with reach the stamp's
// footprint radius (mm); else 1. The tool point is formed as the stamp forms it (work
// offset, tool shift); the scriber marks at any height, every other tool only at or below
// the block's top.
int stamps_may_reach_grid(const double program_position[3], double spread, double reach);
