// The keys of the main window: view presets and tilt steps, zoom and centring, the zoom
// box, the function keys' commands, the difference display, undo and backup, the tool
// display, the quick picture, and G and the stop key on a paused run. Keys are ignored
// during a view or light drag. While long work pumps messages only the tool display key
// is taken (as a display switch, without selecting the tool again): the run polls its stop
// and hold keys itself, and every other key would change the view or the workpiece under
// the running program.
#pragma once

#include "platform/shell/shell_types.h"

void handle_key_down(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void handle_key_up(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);

// Tilt after the key U (down = 0) or D (down = 1) from tilt t (degrees): U steps 10 toward
// 0 and turns 80 into 85; D steps 10 toward 90 and turns 10 into 5.
float tilt_after_key(float t, int down);
