// The mouse in the main window: the on-screen buttons of the status column, the view
// drags of the rotate, zoom and pan tools with flick-to-spin, the light drag, the zoom
// box, the right button (pick-stop variant, rotate/pan switch, the mouse-tool menu) and
// the wheel. The measuring and hand tools go to their module through one seam each.
// While long work pumps messages the mouse is not taken: the view and the workpiece stay
// as the running program draws them.
#pragma once

#include <cstdint>

#include "platform/shell/shell_types.h"

// A drag released at most this long after its last step keeps the view turning.
constexpr std::uint32_t FLICK_MAX_MS = 74;
// A zoom box narrower or lower than this is ignored.
constexpr int ZOOM_BOX_MIN_PX = 5;

void handle_mouse_message(platform::WindowId window, unsigned message, platform::WParam wparam,
                          platform::LParam lparam);
void handle_mouse_wheel(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);

// Wheel steps of a wheel delta: delta / 120, but +1 or -1 for any delta up to 120 in size;
// WHEEL ZOOM reverse flips the sign.
int wheel_steps(int delta, int reverse);

// The scale factor of a zoom box w x h px in a view of view_w x view_h px: the smaller of
// view_w / w and view_h / h.
double zoom_box_factor(int w, int h, int view_w, int view_h);
