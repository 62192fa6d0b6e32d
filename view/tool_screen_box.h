// The screen box of the drawn tool, in client pixels with inclusive ends; a deferred
// partial redraw merges its copy rectangle into it, so that the following tool redraw
// copies both to the window at once. Empty while min > max (the reset values).
#pragma once

struct ToolScreenBox {
    int max_x = -999999;  // px
    int max_y = -999999;
    int min_x = 999999;
    int min_y = 999999;
};

extern ToolScreenBox tool_screen_box;

// Empty box.
void reset_tool_screen_box();
