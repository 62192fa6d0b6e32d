// The tool panel's rectangles from its client size.
#include "app/tool_panel_layout.h"

// Computes the panel's rectangles from right to left in whole pixels, and panel_column_at finds
// the column of a click from the same left and right edges. Those edges are both inclusive, unlike
// the rectangles' right and bottom.
ToolPanelLayout tool_panel_layout(int wc, int hc) {
    ToolPanelLayout l;
    l.b = wc / 11;
    l.d = hc / 2 - hc / 12;
    l.e = hc / 2 + hc / 12;
    l.picture = platform::PixelRect{5, 5, (2 * hc) / 3 - 5, hc - 5};
    for (int k = 0; k < PANEL_COLUMNS; ++k) {
        // Columns are b + 1 apart, leaving one pixel that belongs to none. For a width of 440, b
        // is 40, column 5 covers 396 to 435 and column 0 covers 191 to 230.
        l.left[k] = wc - l.b - 4 - (5 - k) * (l.b + 1);
        l.right[k] = l.left[k] + l.b - 1;
    }
    // Right/bottom exclusive, so the slot's last column and row are right(k) and the edge.
    for (int i = 0; i < 5; ++i) {
        const int top_column = 5 - i;
        const int bottom_column = i + 1;
        l.slot_rects[i] = {l.left[top_column], 5, l.right[top_column] + 1, l.d};
        l.slot_rects[6 + i] = {l.left[bottom_column], l.e, l.right[bottom_column] + 1, hc - 5};
    }
    const int middle_top = hc / 2 - (l.d - 5) / 2;
    l.slot_rects[5] = {l.left[0], middle_top, l.right[0] + 1, middle_top + l.d - 5};
    l.back_button = {l.left[1] + 4, l.d + 3, l.right[1] - 4, l.e - 2};
    l.forward_button = {l.left[2] + 4, l.d + 3, l.right[2] - 4, l.e - 2};
    return l;
}

int panel_column_at(const ToolPanelLayout& l, int x) {
    for (int k = 0; k < PANEL_COLUMNS; ++k) {
        if (x >= l.left[k] && x <= l.right[k]) return k;
    }
    return -1;
}
