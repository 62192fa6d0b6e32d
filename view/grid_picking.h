// Finding the grid node under a client point: the visible cells are searched from the front
// back, the first cell whose screen bounding box holds the point (and does not reach past
// the view's right edge) answers with its corner nearest the point. Picking also records
// the cursor and the model point under it in ViewState.
#pragma once

#include "platform/shell/shell_types.h"

// Grid node under client point (sx, sy): *i, *j, or i = -1 and j = 0 when none.
void hit_test_grid(int sx, int sy, int* i, int* j);

// Reads the cursor over `window`, sets picked_point and picked_node and returns the node
// (i = -1, j = 0 for none, also right after a dialog asked to suppress the pick).
void pick_model_point(platform::WindowId window, int* i, int* j);

// The re-centre request of the mouse: with Ctrl held, centre and fit the whole workpiece;
// otherwise centre on the node under the cursor. Asks for a view-only full repaint.
void recentre_view(platform::WindowId window);
