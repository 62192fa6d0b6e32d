// Where the tool panel's parts lie in a client area of Wc x Hc px (integer arithmetic):
// slot width b = Wc / 11, the rows' inner edges d = Hc/2 - Hc/12 and e = Hc/2 + Hc/12, the
// picture left, six slot columns at the right edge (column 0 the middle slot between the
// rows, columns 1 to 5 the two rows), and the "<<" and ">>" buttons in columns 1 and 2
// between the rows. Strip positions 0..4 run along the top row from column 5 to 1, 5 is the
// middle slot, 6..10 run along the bottom row from column 1 to 5.
#pragma once

#include "platform/drawing/pixel_rect.h"

constexpr int PANEL_COLUMNS = 6;

struct ToolPanelLayout {
    int b = 0, d = 0, e = 0;  // px
    int left[PANEL_COLUMNS] = {};
    int right[PANEL_COLUMNS] = {};
    platform::PixelRect picture;
    platform::PixelRect slot_rects[11];  // by strip position
    platform::PixelRect back_button;     // "<<", column 1
    platform::PixelRect forward_button;  // ">>", column 2
};

ToolPanelLayout tool_panel_layout(int client_width, int client_height);

// The column (0..5) whose slots contain x, or -1.
int panel_column_at(const ToolPanelLayout& l, int x);
