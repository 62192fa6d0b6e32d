// Measuring the workpiece with the mouse: the grid node under the cursor in work
// coordinates, the steps between measured points, the curvature radii across the node,
// the radius through the last three points, the distance to the reference shape and the
// NC line that cut the node; tools 8 and 9 make the node the cell whose cutting pauses a
// run. Measured points are stored in the stroke list. Sounds and the status panes go
// through MeasureHooks, which the shell fills; empty entries do nothing.
#pragma once

#include "platform/shell/shell_types.h"
#include "view/measure_panes.h"
#include "view/measure_result.h"

constexpr double CURVATURE_PLANE = 10000.0;    // R(X) / R(Y) of a straight section
constexpr double RADIUS_COLLINEAR = 100000.0;  // R(3PT) of three points on a line

// Mouse tools that measure.
constexpr int MEASURE_TOOL_DRAG = 1;
constexpr int MEASURE_TOOL_NC_SEARCH = 5;
constexpr int MEASURE_TOOL_STOP_AT_HEIGHT = 8;
constexpr int MEASURE_TOOL_STOP_AT_CUT = 9;

struct MeasureHooks {
    void (*play_sound)(const char* wav_name) = nullptr;  // once, in the background
    void (*show_pick_panes)() = nullptr;
    void (*show_measure_panes)() = nullptr;
    void (*show_value_pair_panes)(int mode, double first, double second) = nullptr;
};

extern MeasureHooks measure_hooks;

void reset_measurement();

// Curvature radius from the neighbour differences a (left minus centre) and b (right
// minus centre) at pitch p: the circle through the three points, rounded to 0.1 mm,
// negative when its centre lies below; CURVATURE_PLANE when a + b = 0.
double curvature_radius(float a, float b, double pitch);

// Radius of the circle through three points; RADIUS_COLLINEAR when they are collinear.
double circle_radius_3pt(const float p1[3], const float p2[3], const double p3[3]);

// Measures the node under the cursor with mouse tool `tool`. set_sound: the shell's
// measure flag (plays "workset.wav" for a new point). Nothing without a workpiece.
void measure_surface_point(platform::WindowId window, int tool, int set_sound);
