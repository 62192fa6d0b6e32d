// The position box (modeless dialog 225): opened at the cursor by a right click near the
// control-point mark, it tells whether the active work offset is zero (the program's origin
// is the machine's) and shows its x, y and z in machine coordinates ("%9.3f"). Any command
// and any press or release of a mouse button on it ends it.
#pragma once

#include "platform/shell/shell_types.h"

// Opens the box with its top-left corner at `screen` (px); a box already open is replaced.
// Returns its window, or 0 in batch mode.
platform::WindowId open_position_box(platform::WindowId owner, platform::Point screen);

// Destroys an open box.
void close_position_box();

platform::LResult basis_point_notice_proc(platform::WindowId box, unsigned message,
                                          platform::WParam wparam, platform::LParam lparam);
