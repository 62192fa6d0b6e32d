// Where the workpiece edits read the model they change: the other buffer pair, which holds
// the backup the command took just before, or, without the backup pair, a copy of the
// current layers that the caller's scratch vector owns for the length of the edit.
#pragma once

#include <vector>

#include "workpiece/cell_attribute.h"

// The other pair's heights and attributes, or nullptr when there is no backup pair.
float* other_pair_heights();
CellAttribute* other_pair_attributes();

// The backup heights (or attributes), or a copy of the current ones in scratch.
const float* backup_heights(std::vector<float>& scratch);
const CellAttribute* backup_attributes(std::vector<CellAttribute>& scratch);
