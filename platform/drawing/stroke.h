// Lines and ellipses drawn with a pen: one-pixel Bresenham steps, widened for wider pens, a
// dash pattern that runs on from one segment to the next, and the gaps of styled pens painted
// in the background colour when the background is opaque. A line never paints its last
// pixel, so the segments of a closed outline meet without painting a corner twice. Only the
// columns or rows of a line inside the clip are walked, so far-away ends cost nothing.
#pragma once

#include "platform/drawing/raster.h"

namespace platform {

// A pen's dash pattern: lengths in px, on and off in turn, starting with on.
struct DashPattern {
    const int* lengths = nullptr;  // null: solid
    int count = 0;
    int period = 0;  // sum of the lengths, px
};

// What a stroke paints: colour, width and pattern.
struct StrokeStyle {
    Color color = 0;
    int width = 1;              // px, at least 1
    DashPattern pattern;        // solid when lengths is null
    bool opaque_gaps = false;   // paint the pattern's gaps in gap_color
    Color gap_color = 0xFFFFFF;
};

// The dotted pattern (3 on, 3 off) and the dash-dot pattern (9 on, 6 off, 3 on, 6 off).
DashPattern dot_pattern();
DashPattern dash_dot_pattern();

// True when the pattern is "on" at `position` px from its start.
bool pattern_on(const DashPattern& p, long long position);

// Draws from a to b without b itself; `position` is the pattern position of a and comes back
// advanced by the number of steps (max(|dx|, |dy|)).
void stroke_line(const RasterTarget& t, PixelPoint a, PixelPoint b, const StrokeStyle& s,
                 long long& position);

// Spans of the ellipse inside the box (right/bottom exclusive) on row y: pixels whose centre
// lies inside the ellipse that touches the box's sides, shrunk by `inset` px on each side.
// Returns false when the row has none; else [x0, x1] inclusive.
bool ellipse_row(const PixelRect& box, int inset, int y, int& x0, int& x1);

// Fills the ellipse of the box, shrunk by `inset` px, with `color`.
void fill_ellipse(const RasterTarget& t, const PixelRect& box, int inset, Color color);

// Paints the outline band of the ellipse of the box, `width` px wide, inside the box.
void stroke_ellipse(const RasterTarget& t, const PixelRect& box, int width, Color color);

}  // namespace platform
