// Start rectangles of the status panes. Rows are 15 pixels high; the control point rows
// start at y 37, the measured data rows at 150 and the workpiece rows at 333.
#include "definitions/pane_layout.h"

PaneLayout pane_layout;

namespace {

constexpr int ROW = 15;

PaneRect rect(int left, int top, int right, int bottom) {
    return PaneRect{left, top, right, bottom};
}

// The axis rows have tops 37, 52 and 67 and end at 82, where the offset panes begin. The tops
// below them are literals, so a change to ROW or to the number of axes does not move them.
void lay_out_control_point(PaneLayout& p) {
    p.controller_name = rect(5, 5, 135, 20);
    p.control_point_heading = rect(5, 22, 135, 37);
    for (int k = 0; k < 3; ++k) {
        const int top = 37 + ROW * k, bottom = 52 + ROW * k;
        p.plus_buttons[k] = rect(5, top, 20, bottom);
        p.minus_buttons[k] = rect(20, top, 35, bottom);
        p.axis_letters[k] = rect(35, top, 65, bottom);
        p.position_values[k] = rect(65, top, 135, bottom);
    }
    p.radius_offset = rect(5, 82, 70, 97);
    p.length_offset = rect(70, 82, 135, 97);
    p.work_coordinates = rect(5, 97, 70, 112);
    p.get_button = rect(71, 97, 103, 112);
    p.put_button = rect(103, 97, 135, 112);
}

// Two rows of three buttons, from 117 to 147, which leaves 3 pixels before the measured rows at
// 150.
void lay_out_stop_modes(PaneLayout& p) {
    p.m01_button = rect(5, 117, 48, 132);
    p.single_block_button = rect(48, 117, 91, 132);
    p.defined_stops_button = rect(91, 117, 135, 132);
    p.non_stop_button = rect(5, 132, 55, 147);
    p.go_button = rect(55, 132, 95, 147);
    p.esc_button = rect(95, 132, 135, 147);
}

// Twelve measured rows end at 150 + 12 * 15 = 330, 3 pixels above the workpiece rows, whose seven
// rows end at 438. One more measured row would overlap them.
void lay_out_rows(PaneLayout& p) {
    for (int k = 0; k < MEASURED_ROWS; ++k) {
        const int top = 150 + ROW * k, bottom = 165 + ROW * k;
        p.measured_labels[k] = rect(5, top, k == 0 ? 135 : 65, bottom);
        p.measured_values[k] = k == 0 ? PaneRect{} : rect(65, top, 135, bottom);
    }
    for (int k = 0; k < WORKPIECE_ROWS; ++k) {
        const int top = 333 + ROW * k, bottom = 348 + ROW * k;
        p.workpiece_labels[k] = rect(5, top, 65, bottom);
        p.workpiece_values[k] = rect(65, top, 135, bottom);
    }
}

}  // namespace

void fill_pane_layout(int client_right, int client_bottom) {
    PaneLayout p;
    p.status_column = rect(0, 0, STATUS_COLUMN_WIDTH, client_bottom);
    lay_out_control_point(p);
    lay_out_stop_modes(p);
    lay_out_rows(p);
    p.nc_split = NC_STRIP_SPLIT;
    p.nc_label = rect(STATUS_COLUMN_WIDTH, 0, NC_STRIP_SPLIT, NC_STRIP_HEIGHT);
    // With client_right 0 the right edge lies left of the left edge, so this rectangle has no
    // usable width until the edge is moved.
    p.nc_text = rect(NC_STRIP_SPLIT, 0, client_right, NC_STRIP_HEIGHT);
    // Replaces the whole layout, so a later call also returns the split to 220 and discards any
    // edge moved since.
    pane_layout = p;
}
