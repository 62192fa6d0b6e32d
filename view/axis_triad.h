// The axis triad in the lower left corner of the view: three 30-pixel axes from a fixed
// origin, turned with the view, each with its letter drawn as strokes beyond its end. An
// axis that the view turns end-on (its end on the origin) is left out with its letter.
#pragma once

#include "platform/drawing/canvas.h"
#include "platform/drawing/pixel_rect.h"

constexpr int TRIAD_AXIS_LENGTH = 30;   // px
constexpr int TRIAD_ORIGIN_INSET = 40;  // px from the view's left and the client's bottom

struct AxisTriad {
    platform::PixelPoint origin;      // px
    platform::PixelPoint ends[3];     // px, X, Y, Z
    int shown[3] = {0, 0, 0};         // 1 when the axis has a length on screen
    platform::PixelPoint letters[3];  // px, the point each letter is drawn around
};

extern AxisTriad axis_triad;

void reset_axis_triad();

// The triad's points for the current view angles, the view's left edge and the status
// column's bottom.
void compute_axis_triad();

// Draws the triad in the red pen on `dc` (clipped to the view), then the origin marks.
void draw_axis_triad(platform::Canvas& dc);
