// The measuring and hand tools of the mouse (tools 1-9) and the light drag (tool 14), as
// the mouse messages call them: a press, each drag step and the release in the view. The
// tools' sizes and pens come from the hand-tool settings; their drawing, sounds and panes
// are connected here (install_mouse_tool_hooks, at start-up).
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// Fills the hand tools' and the measurement's hooks with the shell's services.
void install_mouse_tool_hooks();

void mouse_tool_down(platform::WindowId window, int tool);
void mouse_tool_move(platform::WindowId window, int tool);
// The end of a stroke: the pen lifted, the tool's end sound, the grinder's level forgotten.
void mouse_tool_up(platform::WindowId window, int tool);

// One step of the light drag at the last mouse position: the view redrawn under the new
// light and the thick light line drawn over it.
void light_drag_step(platform::WindowId window);

// The light spin (timer 3): the light azimuth and the view-relative tilt; 0 without a
// workpiece. set_light_angles stores them, light_spin_direction turns the vector.
int get_light_angles(double& azimuth, double& tilt);
void set_light_angles(double azimuth, double tilt);
void light_spin_direction(int spin_mode);
// The thin light line over the window.
void show_light_line(platform::WindowId window);

// 32793: the recorded strokes written as an NC program to path; a file that cannot be
// written is reported.
void write_strokes_nc_file(platform::WindowId window, const std::string& path);
