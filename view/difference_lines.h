// The vertical segments between the workpiece and the reference shape (the Basic Model) at
// every displayed node inside the visible window: where material stands above the
// reference in the PLUS pen, where the cut went below it in the MINUS pen. Drawn into the
// memory picture during a full render.
#pragma once

#include "platform/drawing/canvas.h"

// Directions of draw_reference_difference_lines.
constexpr int DIFFERENCE_BOTH = 0;
constexpr int DIFFERENCE_PLUS_ONLY = 1;
constexpr int DIFFERENCE_MINUS_ONLY = -1;

// Draws the segments of `direction` (DIFFERENCE_*) on `dc`, clipped to the view. Nodes
// without a reference surface or level with it get none. Returns 0.
int draw_reference_difference_lines(platform::Canvas& dc, int direction);

// After a full render with DIFFERENCE MODE ALWAYS: the segments of the shell's difference
// display state into the memory picture.
void draw_render_difference_lines(int display_state);

// The direction for a difference display state of the shell (1 both, 2 plus, 3 minus);
// 0 and other states draw nothing: returns 0 then, else 1 with the direction set.
int difference_direction_of_state(int state, int* direction);
