// The stamps of a stepped move that may reach the grid. The stamp numbers 1..r are halved
// again and again: a run of stamps whose points all lie within reach of a midpoint (the
// spacing bound times the distance in stamps) and whose footprints cannot meet the grid from
// there is left out whole, so a move mostly far off the workpiece costs a few tests per
// halving instead of one stamp per pitch. The test errs on the side of "may reach": every
// stamp that could cut or touch a node is in a range.
#pragma once

#include <functional>
#include <vector>

// Stamps first..last of a move (numbers from 1).
struct StampRange {
    int first = 1;
    int last = 1;
};

// Stamp point i of the move (program coordinates, mm).
using StampPoint = std::function<void(int i, double out[3])>;

// Ascending, disjoint, non-adjacent ranges in 1..r holding every stamp whose footprint may
// reach the height grid, and always the first and the last stamp. spacing (mm) bounds the
// path length between two neighbouring stamp points; reach (mm) is the footprint radius
// (stamp_reach_radius). A spacing that is not finite keeps every stamp.
std::vector<StampRange> reachable_stamp_ranges(int r, double spacing, double reach,
                                               const StampPoint& point);
