// The tool panel's drawing: the current tool's picture with its dimension columns and the
// strip of eleven magazine slots centred on the waiting tool (the shown tool number). Slot
// position i shows magazine slot shown + i - 5, wrapped into 1..highest. The panel window
// and its rectangles are set by the panel when it opens; without a panel nothing is drawn.
#pragma once

#include "platform/drawing/canvas.h"
#include "platform/shell/shell_types.h"

constexpr int STRIP_SLOT_COUNT = 11;
constexpr int STRIP_MIDDLE_SLOT = 5;

// draw_tool_strip modes.
constexpr int STRIP_PICTURE_AND_STRIP = 1;  // the current tool's picture, dimensions, strip
constexpr int STRIP_ONLY = 2;
constexpr int STRIP_EVERYTHING = 3;

struct ToolPanelView {
    platform::WindowId window = 0;                     // the open panel, 0 when none
    platform::PixelRect picture;                       // client px of the current tool's picture
    platform::PixelRect slot_rects[STRIP_SLOT_COUNT];  // client px, strip positions 0..10
    int picture_mode = 0;                              // PICTURE_* of the current tool's picture
};

extern ToolPanelView tool_panel_view;

void reset_tool_panel_view();

// The magazine slot at strip position i (0..10) around the waiting slot, in 1..highest.
int strip_slot_number(int waiting, int position, int highest);

// Draws on the panel's window surface and shows what was drawn.
void draw_tool_strip(int mode);
// Draws on `c` (tests and the panel's paint).
void draw_tool_strip_on(platform::Canvas& c, int mode);
