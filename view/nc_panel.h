// The NC data strip above the view: a label pane (140 .. split) and a text pane (split ..
// client right), in one of seven modes that the shell and the runs set: no program, the
// selected program's path, the running line, "not cut here", "-", empty, or the line an
// NC search found (its number red, or yellow for a line of a sub-program).
#pragma once

#include <string>

constexpr int NC_PANE_NONE = 0;
constexpr int NC_PANE_SELECTED = 1;
constexpr int NC_PANE_RUNNING = 2;
constexpr int NC_PANE_NOT_CUT = 3;
constexpr int NC_PANE_DASH = 4;
constexpr int NC_PANE_EMPTY = 5;
constexpr int NC_PANE_FOUND = 6;

// Room the strip's split keeps right of a sub-program name, px.
constexpr int NC_SPLIT_NAME_MARGIN = 150;

struct NcPaneState {
    int mode = NC_PANE_NONE;   // NC_PANE_*
    long line_counter = 0;     // reset to 1 when a program is selected
    long searched_line = 0;    // line of the last NC search; negative: in a sub-program
    long run_line = 0;         // the running line's number (mode 2)
    std::string run_text;      // the running block's text (mode 2)
    std::string found_text;    // the found line's text (mode 6)
    int found_type = 0;        // move type of the found move (mode 6, reader plug-ins)
    double found_end[3] = {};  // mm, its end point
};

extern NcPaneState nc_pane;

void reset_nc_pane();

// Draws the strip in its current mode.
void draw_nc_panel();

// A run shows `line` and `block_text` (mode 2), then draws the strip.
void show_running_nc_line(int line, const char* block_text);
