// The colours of the view: 25 live entries and the pending copy that the colour dialog
// edits and the colour file fills. A colour is 0x00BBGGRR (red in the low byte). The pens
// 1..7 sit directly after the work entry, so entry n is the colour of pen n. The effective
// tool top is derived (the tool-top colour, or the current tool's pen colour when TOOL-TOP
// COLOR MODE is PEN); it has no settings key and no pending value. The pending array uses
// the live indices; its effective-tool-top slot is never read or written.
#pragma once

#include <cstdint>

using Colour = std::uint32_t;

constexpr int COLOR_WORK = 0;
constexpr int COLOR_PEN1 = 1;  // pens 1..7 are entries 1..7
constexpr int COLOR_PEN7 = 7;
constexpr int COLOR_VERTICAL_CUT = 8;
constexpr int COLOR_UP_CUT = 9;
constexpr int COLOR_DOWN_CUT = 10;
constexpr int COLOR_PAINT = 11;
constexpr int COLOR_DISCOLORATION = 12;
constexpr int COLOR_TOOL_TOP = 13;
constexpr int COLOR_EFFECTIVE_TOOL_TOP = 14;
constexpr int COLOR_TOOL_SIDE = 15;
constexpr int COLOR_ARBOR = 16;
constexpr int COLOR_ATTACHMENT = 17;
constexpr int COLOR_TOP_PATH = 18;
constexpr int COLOR_CONTROL_PATH = 19;
constexpr int COLOR_CUT_PATH = 20;
constexpr int COLOR_CONSTRUCTION = 21;
constexpr int COLOR_PLUS = 22;
constexpr int COLOR_MINUS = 23;
constexpr int COLOR_BACKGROUND = 24;
constexpr int COLOR_COUNT = 25;

// TOOL-TOP COLOR MODE values (live mode: define_settings.tool_top_color_mode).
constexpr int TOOL_TOP_PEN_COLOR = 0;
constexpr int TOOL_TOP_SPECIFIED = 1;

constexpr Colour COLOUR_BLACK = 0x000000;
constexpr Colour COLOUR_WHITE = 0xFFFFFF;

// red + 256 x green + 65536 x blue; each channel 0..255.
constexpr Colour make_colour(int red, int green, int blue) {
    return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
           (static_cast<Colour>(blue) << 16);
}
constexpr int colour_red(Colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int colour_green(Colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int colour_blue(Colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

struct ColorTable {
    Colour colors[COLOR_COUNT] = {};   // live colours, COLOR_* indices
    Colour pending[COLOR_COUNT] = {};  // pending copy, same indices (effective tool top unused)
    int pending_tool_top_mode = TOOL_TOP_SPECIFIED;  // TOOL_TOP_*, edited by the dialog
};

extern ColorTable color_table;

// The default colour of entry `index` (the effective tool top defaults to the tool top).
Colour default_colour(int index);

// True for the 24 entries that have a settings key (all but the effective tool top).
bool is_settable_colour(int index);

// Every live and pending colour to its default, the pending mode to SPECIFIED.
void reset_color_table();

// Copies the 24 settable colours from the live table into the pending copy.
void copy_colors_to_pending();

// Copies the 24 settable colours from the pending copy into the live table.
void copy_pending_to_colors();
