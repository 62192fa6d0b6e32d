// The fixed rectangles of the status column (140 pixels wide, left of the view) and of the
// NC data strip (15 pixels high, above the view), in client pixels. The settings reader
// lays them out once at start-up; only the status column's bottom, the NC text's right
// edge and the strip's split move later (the panes follow the client size and the width
// of a sub-program's name).
#pragma once

struct PaneRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels; right and bottom exclusive
};

constexpr int STATUS_COLUMN_WIDTH = 140;
constexpr int NC_STRIP_HEIGHT = 15;
constexpr int NC_STRIP_SPLIT = 220;  // x where the NC label ends and the text begins
constexpr int MEASURED_ROWS = 12;
constexpr int WORKPIECE_ROWS = 7;

struct PaneLayout {
    PaneRect status_column;  // bottom follows the client bottom
    PaneRect controller_name;
    PaneRect control_point_heading;
    PaneRect plus_buttons[3];  // X, Y, Z
    PaneRect minus_buttons[3];
    PaneRect axis_letters[3];
    PaneRect position_values[3];
    PaneRect radius_offset;
    PaneRect length_offset;
    PaneRect work_coordinates;
    PaneRect get_button;
    PaneRect put_button;
    PaneRect m01_button;
    PaneRect single_block_button;
    PaneRect defined_stops_button;
    PaneRect non_stop_button;
    PaneRect go_button;
    PaneRect esc_button;
    PaneRect measured_labels[MEASURED_ROWS];  // row 0 is the heading across the column
    PaneRect measured_values[MEASURED_ROWS];  // rows 1..11 only
    PaneRect workpiece_labels[WORKPIECE_ROWS];
    PaneRect workpiece_values[WORKPIECE_ROWS];
    PaneRect nc_label;              // (140, 0, split, 15)
    PaneRect nc_text;               // (split, 0, client right, 15)
    int nc_split = NC_STRIP_SPLIT;  // pixels
};

extern PaneLayout pane_layout;

// Lays every pane out at its start rectangle. client_right and client_bottom give the
// moving edges (0 before the window exists).
void fill_pane_layout(int client_right, int client_bottom);
