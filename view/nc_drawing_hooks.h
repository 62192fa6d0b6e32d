// The view's side of the NC display hooks: the NC code draws a path that it evaluates
// itself (the NURBS curve) with the view's path pens, the view's projection and polylines
// on the pane drawing context. A pen id names one of the run's path pen sets (PATH_PENS_*)
// and a line style. What a polyline covers is marked on the context, so that it is shown
// when the context ends. In batch mode the table stays empty; while the pane context is
// closed nothing is drawn.
#pragma once

#include "platform/drawing/canvas.h"

// Line styles of a path pen set.
constexpr int PATH_STYLE_SOLID = 0;
constexpr int PATH_STYLE_DOT = 1;
constexpr int PATH_STYLE_DASH_DOT = 2;
constexpr int PATH_STYLE_COUNT = 3;

// The NC pen id of pen set `pens` (PATH_PENS_* of nc/run_shell_hooks.h) in `style`.
constexpr int nc_path_pen_id(int pens, int style) {
    return pens * PATH_STYLE_COUNT + style;
}

// The pen that NC pen id `id` stands for; null when it names no pen (an unknown set or
// style, or a reader plug-in colour that was not reported).
const platform::Pen* nc_path_pen(int id);

// Fills nc_display_hooks with the view's pens, projection and polylines; in batch mode
// empties it. Called at start-up next to install_view_display_hooks.
void install_nc_drawing_hooks();
