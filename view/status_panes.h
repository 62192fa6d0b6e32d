// The status column left of the view and its panes: the controller's name, the control
// point with its +/- buttons and axis letters, the offset and work buttons, the stop-mode
// buttons with GO and ESC, the measured data and the workpiece size, then the NC strip.
// Every pane is drawn on the pane context (pane_dc) with the status-text drawing and
// marked for showing; nothing is drawn while the context is closed or in batch mode.
#pragma once

#include "definitions/pane_layout.h"
#include "platform/drawing/text.h"

struct StatusPaneState {
    int control_point_in_program = 0;  // 1: control point in program coordinates, else machine
    int measured_in_work = 0;          // 1: measured point in work coordinates, else machine
};

// The font of every pane text, made when the main window is created.
struct PaneFont {
    int created = 0;
    platform::Font font;  // height in px
};

extern StatusPaneState status_pane_state;
extern PaneFont pane_font;

// What the shell holds that the panes show: the blink phase of a paused run (0 shows GO
// and ESC) and the mouse tool (5 is the NC search).
struct PaneShellView {
    int blink_phase = 0;
    int mouse_tool = 0;
};

constexpr int MOUSE_TOOL_MEASURE = 1;  // measure while dragging
constexpr int MOUSE_TOOL_NC_SEARCH = 5;

void reset_status_panes();

// The pane font at `height` px; the internal leading (px) of a font of that height (its
// line height beyond the height asked for; 0 without a text backend that adds any).
void create_pane_font(int height);
int pane_font_internal_leading(int height);

// Draws one pane and marks it for showing.
void draw_pane(const PaneRect& r, const char* text, platform::StatusStyle style);

// The whole column and the NC strip; moves the column's bottom to the client's bottom.
void draw_status_panels(const PaneShellView& shell);

// The X, Y, Z letters of the control point ("m" added for machine coordinates) and of the
// measured point ("w" in work coordinates under a selected work offset, else "m").
void draw_control_point_axis_letters();
void draw_work_axis_letters();

// The control point values: every axis with force 1, else those the current move changes.
void show_position_panes(int force);

// The six +/- buttons raised.
void draw_position_buttons_raised();

// M01, single block, defined stops and non-stop (the current stop mode pressed), GO, ESC.
void draw_stop_mode_panels(int blink_phase);

// The GO pane alone, as a waiting partner releases a synchronised run.
void draw_go_pane();
