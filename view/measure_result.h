// The last measurement's results, shown in the measured-data panes: the differences to the
// previous measured point and its distance, the curvature radii along X and Y, the radius
// of the circle through the last three points (mm), and the NC line that cut the node.
#pragma once

constexpr int SEARCHED_LINE_NONE = -99999999;  // the pick found no node

struct MeasureResult {
    double delta_x = 0.0, delta_y = 0.0, delta_z = 0.0;  // mm
    double distance = 0.0;                               // mm
    double radius_x = 0.0, radius_y = 0.0;               // mm; 10000 or more: a plane
    double radius_3pt = 0.0;                             // mm; 10000 or more: a line, 0 none
    int searched_line = SEARCHED_LINE_NONE;              // line tag of the picked node
};

extern MeasureResult measure_result;

void reset_measure_result();
