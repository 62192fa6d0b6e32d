// Defining a new workpiece block: the checks and placements the block commands compute
// (two corners, around the work origin, from a program's extents), the layout of an uncut
// block over block_box with its buffers, and the control point a new block starts with.
// Nothing here draws or asks: the commands show the messages and refresh the view.
// Invariant: a failed layout leaves either the old grid (bad descriptors, nothing touched)
// (bad descriptors or a grid over the memory limit, nothing touched) or no grid at all (out
// of memory), never a half-made one.
#pragma once

#include "definitions/settings_records.h"
#include "nc/program_statistics.h"
#include "workpiece/height_grid.h"

// Results of lay_out_new_block.
constexpr int BLOCK_LAID_OUT = 1;
constexpr int BLOCK_NO_MEMORY = 0;  // the buffers could not be allocated; no grid is left
constexpr int BLOCK_BAD_SIZE = -1;  // pitch or node counts unusable; the old grid is kept
constexpr int BLOCK_OVER_MEMORY_LIMIT = -2;  // more than grid_memory_limit; the old grid is kept

// [Define] NEW CONTROL POINT choices.
constexpr int CONTROL_POINT_BOX_TOP = 0;
constexpr int CONTROL_POINT_CURRENT = 1;
constexpr int CONTROL_POINT_SPECIFY = 2;

// Depths (mm) a block defined from a program's extents is given below the moves.
constexpr double PROGRAM_BLOCK_AIR_TOP = 5.0;       // top below the lowest move without cuts
constexpr double PROGRAM_BLOCK_AIR_DEPTH = 10.0;    // bottom below that top
constexpr double PROGRAM_BLOCK_BOTTOM_DROP = 10.0;  // every such bottom is lowered by this

// The first axis (1 X, 2 Y, 3 Z) whose minimum is not below its maximum, 0 when the box
// is a proper block. NaN corners count as reversed.
int reversed_block_axis(const BlockBox& box);

// The block placed around the work origin: per axis the minimum is 0 (origin on the low
// side), -size/2 (centre) or -size (high side), plus origin (mm, the program origin in
// machine coordinates), minus the low margin; the maximum lies size plus both margins
// above the minimum, on every axis alike.
BlockBox block_around_work_origin(const BlockPlacement& placement, const double origin[3]);

// The block for a program's extents: the cutting moves' box, or, when that is empty in X
// or Y, the all-move box in X and Y with its top PROGRAM_BLOCK_AIR_TOP below the lowest
// move and its bottom PROGRAM_BLOCK_AIR_DEPTH below that; X and Y widened on both sides by
// margin[0] and margin[1], the bottom lowered by PROGRAM_BLOCK_BOTTOM_DROP and the top
// raised by margin[2]. Returns 1, or 0 (out untouched) when both boxes are empty.
int program_block_from_extents(const ProgramStatistics& stats, const float margin[3],
                               BlockBox& out);

// Makes an uncut block over block_box: the work pitch (automatic when configured), the
// current tool selected again with it, the descriptors (maximum X and Y snapped to whole
// pitches), the buffers, an uncut state with cleared line and attribute layers, the view
// fitted. Returns BLOCK_LAID_OUT, BLOCK_NO_MEMORY, BLOCK_BAD_SIZE or BLOCK_OVER_MEMORY_LIMIT.
// No backup is taken.
int lay_out_new_block();

// Places the control point (the program position, mm) for the grid now held: BOX-TOP at
// the minimum X, Y and the top; CURRENT keeps it, Z raised to the top when below; SPECIFY
// the specified point of the settings. Any other choice counts as BOX-TOP.
void place_control_point(int choice);

// The program position at start: [Define] CONTROL POINT, or the command line's -S, which the
// command line wrote over it (the settings reader then leaves the key alone).
void take_start_control_point();

// The program position and work offset now held become the run's start.
void remember_start_position();

// The settings word of a control-point choice: "BOX-TOP", "CURRENT" or "SPECIFY".
const char* control_point_word(int choice);
