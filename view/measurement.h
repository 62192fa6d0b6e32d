// Measuring the workpiece with the mouse: the grid node under the cursor in work
// coordinates, the steps between measured points, the curvature radii across the node,
// the radius through the last three points, the distance to the reference shape and the
// NC line that cut the node; tools 8 and 9 make the node the cell whose cutting pauses a
// run. Measured points are stored in the stroke list. Sounds and the status panes go
// through MeasureHooks, which the shell fills; empty entries do nothing.
#pragma once

#include "platform/shell/shell_types.h"

constexpr int SEARCHED_LINE_NONE = -99999999;  // the pick found no node
constexpr double CURVATURE_PLANE = 10000.0;    // R(X) / R(Y) of a straight section
constexpr double RADIUS_COLLINEAR = 100000.0;  // R(3PT) of three points on a line

// Mouse tools that measure.
constexpr int MEASURE_TOOL_DRAG = 1;
constexpr int MEASURE_TOOL_NC_SEARCH = 5;
constexpr int MEASURE_TOOL_STOP_AT_HEIGHT = 8;
constexpr int MEASURE_TOOL_STOP_AT_CUT = 9;

// Modes of show_value_pair_panes.
constexpr int VALUE_PAIR_VALUES = 0;      // the two values
constexpr int VALUE_PAIR_NOT_PICKED = 1;  // "\t-"
constexpr int VALUE_PAIR_NO_SURFACE = 2;  // "\tnone"

struct MeasureResult {
    double delta_x = 0.0, delta_y = 0.0, delta_z = 0.0;  // mm, to the previous point
    double distance = 0.0;                               // mm, length of the delta
    double r_x = 0.0, r_y = 0.0;                         // mm, curvature radii at the node
    double r_3pt = 0.0;                                  // mm, radius through three points
    int searched_line = SEARCHED_LINE_NONE;              // line tag of the picked node
};

struct MeasureHooks {
    void (*play_sound)(const char* wav_name) = nullptr;  // once, in the background
    void (*show_pick_panes)() = nullptr;
    void (*show_measure_panes)() = nullptr;
    void (*show_value_pair_panes)(int mode, double first, double second) = nullptr;
};

extern MeasureResult measure_result;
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
