// Turning the shading light with the mouse: a horizontal drag turns its azimuth in 2.5
// degree steps, a vertical drag tilts it within the plane across the view (held in
// [-90, 90]); the steps and the 2-pixel dead zone are those of the view drag. The light
// direction is shown as a dotted red line from the view centre.
#pragma once

#include <cstdint>

#include "platform/drawing/canvas.h"
#include "platform/drawing/pixel_rect.h"

// Modes of set_light_direction.
constexpr int LIGHT_FROM_ANGLES = 1;    // the light azimuth and angle from the vertical
constexpr int LIGHT_FROM_RELATIVE = 2;  // the view-relative angles of a vertical drag

// One light-drag step at cursor (client px), at tick now_ms. Returns 1 when the light
// changed (view only and stale are then set), 0 when it stayed.
int drag_light_direction(platform::PixelPoint cursor, std::uint32_t now_ms);

// Recomputes the light vector from its angles (mode 1) or from the view-relative angles,
// then the angles from the vector (mode 2).
void set_light_direction(int mode);

// The light direction as a dotted red line on `dc` (2 px wide when thick is set), from a
// third of the way to the whole of half the view's height in mm. Returns the px box drawn.
platform::PixelRect draw_light_line(platform::Canvas& dc, int thick);
