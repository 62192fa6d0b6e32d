// View and display values that laying out or exchanging the grid sets: the view centre and
// eye distance fitted to a new block, the TARGET AREA box, the request to recompute the
// display step, and the discolouration levels. The view reads and writes these records
// directly; they hold no copy anywhere else.
#pragma once

#include "workpiece/geometry.h"

struct ViewFit {
    Vec3 centre;                  // grid-local mm: the model point at the screen centre
    double eye_distance = 300.0;  // mm from the centre to the eye (perspective)
    int target_area = 0;          // [Define] TARGET AREA: 1 fits the view to the box below
    Vec3 target_min;              // mm, work coordinates: TARGET AREA min x, y, z
    Vec3 target_max;              // mm, work coordinates: TARGET AREA max x, y, z
    int display_step_stale = 0;   // 1 asks the view to recompute the display step
};

struct DiscolourLevels {
    int mode = 0;              // [Define] DISCOLORATION MODE: 1 shows the band
    float upper_level = 0.0f;  // mm, DISCOLORATION UPPER LEVEL
    float lower_level = 0.0f;  // mm, DISCOLORATION LOWER LEVEL
    int set_by_user = 0;       // 1 keeps the levels when a new block is laid out
};

extern ViewFit view_fit;
extern DiscolourLevels discolour_levels;
