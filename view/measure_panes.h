// The measured-data and workpiece panes of the status column: the count of measured
// points, the last measured point, the measurement's differences and radii (or the two
// values of a reference comparison), and the workpiece's extents.
#pragma once

// The labels of the count row and of rows 5..11 (Delta-X .. R(3PT)).
void draw_measured_labels();

// The count and the measured point (rows 2..4): shown with at least one point or while
// the mouse tool is the NC search (`mouse_tool` 5), else "-".
void show_pick_panes(int mouse_tool);

// Rows 5..11 from measure_result; "-" while no point is measured.
void show_measure_panes();

// Modes of show_value_pair_panes.
constexpr int VALUE_PAIR_VALUES = 0;
constexpr int VALUE_PAIR_DASH = 1;
constexpr int VALUE_PAIR_NONE = 2;

// The Delta-Z and distance panes: a and b with "%10.5f" (a magnitude below 0.000005 as 0),
// "-" or "none" in both.
void show_value_pair_panes(int mode, float a, float b);

// Max-X .. Min-Z of the grid, or "undefined" with no workpiece.
void show_extent_panes();
