// The settings writer: at the end of an interactive run the window place (when [Save]
// DISPLAY asks for it), the companion switches, the colours of the kinds the [Save]
// switches name and the initial block are written back key by key, each in the form the
// reader reads. Every other key and line of the file, including edits made while the
// program ran, stays as it is on disk. Nothing is written in batch mode.
#pragma once

#include <string>

#include "definitions/color_table.h"

// The main window's placement at exit, as the shell reads it from the window.
struct WindowPlacementAtExit {
    int minimised = 0;   // 1 when the window is minimised: the place is not written
    int show_state = 1;  // the show state to restore (normal, maximised ...)
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels, the normal (restored) rectangle
    int monitor_count = 1;                         // display monitors now
};

// Writes the [Save] values, the chosen colours and the initial block into the settings
// file settings.location.settings_path. Does nothing in batch mode. Write failures are
// silent.
void save_settings(const WindowPlacementAtExit& placement);

// Writes [Define] key := "(r,g,b)" of colour.
void write_colour_setting(const char* key, Colour colour);

// A value equal to its int conversion as "%d"; else "%f" without its trailing zeros
// (2.5 gives "2.5", 2.0000001 gives "2.").
std::string format_trimmed_number(double value);

// "(min x,min y,min z,width,depth,height)" of block_box.
std::string format_initial_size();

// "(LEFT,size,low,high,FRONT,...,BOTTOM,...)" of settings.dmf.placement.
std::string format_initial_placement();
