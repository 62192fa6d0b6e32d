// Turning, zooming and panning the view with the mouse and the wheel. A drag step compares
// the cursor with the last one: moves of 2 pixels or less (|dx| + |dy|) do nothing; a turn
// goes in 2.5 degree steps (azimuth wrapped into [0, 360), tilt held in [0, 90]); the
// zoom is a power of 1.1; the pan moves the centre in the plane facing the viewer. The
// step's tick and the axis and sign of the last turn let the shell spin the view on.
#pragma once

#include <cstdint>

#include "platform/drawing/pixel_rect.h"

constexpr double VIEW_TURN_STEP_DEGREES = 2.5;
constexpr double VIEW_ZOOM_FACTOR = 1.1;
constexpr int VIEW_DRAG_DEAD_ZONE = 2;  // px, |dx| + |dy| up to this does nothing

// Mouse tools of a view drag.
constexpr int VIEW_DRAG_ROTATE = 11;
constexpr int VIEW_DRAG_ZOOM = 12;

struct ViewDrag {
    platform::PixelPoint last_cursor;  // client px of the last step that moved the view
    std::uint32_t last_step_ms = 0;    // tick of the last turning step; 0 after zoom or pan
    int spin_axis = 0;                 // 1 azimuth, 2 tilt: the axis the last step turned
    int spin_sign = 0;                 // +1 or -1: its direction; 0 none
};

extern ViewDrag view_drag;

void reset_view_drag();

// One drag step at cursor (client px), at tick now_ms, by tool (rotate, zoom, or any other
// for pan). Returns 1 when the view changed (view only and stale are then set; the caller
// projects and repaints), 0 when it stayed.
int drag_view(int tool, platform::PixelPoint cursor, std::uint32_t now_ms);

// steps > 0 zooms in by 1.1 per step, steps < 0 out; the display step follows.
void zoom_view_by_wheel(int steps);

// The scale times the zoom ratio (zoom in) or divided by it; a result that is not a
// positive finite scale is refused. Returns 1 when the scale changed.
int zoom_view_by_ratio(double ratio, int zoom_in);
