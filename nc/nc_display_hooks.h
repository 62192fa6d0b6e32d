// What the NC side asks of the view when it draws a path itself (the NURBS curve): pens,
// the projection of a point to the screen and polylines, all into the drawing context of
// the panes. The view fills the table when it is created; while an entry is empty (batch
// mode, core tests) nothing is drawn.
#pragma once

struct NcDisplayHooks {
    // Selects pen `pen` (the view's pen id the caller passed on) for the next polylines.
    void (*select_pen)(int pen) = nullptr;
    // Selects the construction pen (the marks of construction points).
    void (*select_construction_pen)() = nullptr;
    // Projects (x, y, z), mm relative to the grid origin, to screen pixels.
    void (*project_to_screen)(double x, double y, double z, int* sx, int* sy) = nullptr;
    // Draws a polyline through count points given as x, y pairs (pixels).
    void (*polyline)(const int* xy, int count) = nullptr;
};

extern NcDisplayHooks nc_display_hooks;

// Empties the table.
void reset_nc_display_hooks();
