// The drawing context through which everything draws on the main window: during the paint
// message it is the paint's window surface, otherwise the window surface obtained by
// begin_pane_drawing. What is drawn is shown on screen when the context ends, limited to
// the rectangle that the drawing marked (pane_dc_mark); nothing is shown for an empty mark.
// Contexts do not nest: a begin while one is open keeps the open one (and counts).
#pragma once

#include "platform/drawing/canvas.h"
#include "platform/shell/shell_types.h"

struct PaneDC {
    platform::Canvas canvas;        // on the window surface while open
    platform::WindowId window = 0;  // the window drawn on; 0 while closed
    int depth = 0;                  // begin calls not yet ended
    int in_paint = 0;               // 1 while the paint message holds the context
    platform::PixelRect client;     // px, client rectangle of the window
    platform::PixelRect drawn;      // px, what drawing marked since the context opened
};

extern PaneDC pane_dc;

// Closed context, nothing marked.
void reset_pane_dc();

// Opens the context on the window's surface: background colour from the colour table,
// opaque text background, null pen, the pane font, NC text pane stretched to the client's right edge.
// Returns 1, or 0 without a surface (batch mode, no window).
int begin_pane_drawing(platform::WindowId window);

// Shows what was marked and closes the context (at the last matching end).
void end_pane_drawing(platform::WindowId window);

// Adds a rectangle (px, right/bottom exclusive) to what the context shows when it ends.
void pane_dc_mark(const platform::PixelRect& r);

// 1 while the context is open on a surface.
inline int pane_dc_open() {
    return pane_dc.depth > 0 && pane_dc.canvas.surface != nullptr;
}

// Opens the context for the paint message on `surface` (px area `area` to be shown).
void begin_paint_context(platform::WindowId window, platform::Surface* surface,
                         const platform::PixelRect& area);
// Closes it; returns the area to show (the paint area with every mark added).
platform::PixelRect end_paint_context();
