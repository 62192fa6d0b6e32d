// The on-screen buttons of the status column, hit-tested against the pane layout: the
// controller pane, Control Point, D-Code, H-Code, Workpiece, GET and PUT of an
// instance-link plug-in, the stop modes, GO and ESC, the NC pane, Work and Pitch, and the
// X, Y and Z + and - buttons with their repeat (timer 1).
#pragma once

#include "platform/shell/shell_types.h"

// Answers a left click at the client point; returns 1 when a button took it.
int click_status_button(platform::WindowId window, platform::Point at);
