// The one place where the shell calls into modules that are not built yet. Each function
// here is the call the shell makes, grouped by the module that will serve it; until then
// it does nothing and the queries answer "none".
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

namespace pending {

// The hand tools: the stroke buffers (10000 points) allocated at start-up.
void alloc_stroke_buffers();
void free_stroke_buffers();

// The message file: the English menu texts replace the menu bar's.
void apply_message_file(platform::MenuId menu);

// The measured points: the picked-point count back to 0.
void reset_picked_points();

// The mouse tools: the pictures of the mouse-tool menu's items.
void set_mouse_tool_bitmaps(platform::MenuId menu);

// The measuring and hand tools (tools 1-9): a press, a drag step and the release in the
// view, and the light drag of tool 14.
void mouse_tool_down(platform::WindowId window, int tool);
void mouse_tool_move(platform::WindowId window, int tool);
void mouse_tool_up(platform::WindowId window, int tool);
void light_drag_step(platform::WindowId window);

// The companions hidden while a zoom box is drawn.
void hide_companions(platform::WindowId window);
void show_companions(platform::WindowId window);

// The position box (dialog 225) at a click near the control-point mark.
int near_control_point(platform::Point client);
platform::WindowId open_position_box(platform::WindowId window, platform::Point client);

// The offset exchange with the instance-link plug-in's GET (get = 1) or PUT entry.
void exchange_offsets_with_instance(platform::WindowId window, int get);

// The light of the view turned by the light spin (timer 3): get returns 0 while the light
// cannot be turned; the line that shows the light direction.
int get_light_angles(double& azimuth, double& tilt);
void set_light_angles(double azimuth, double tilt);
void set_light_direction(int spin_mode);
void draw_light_line(platform::WindowId window);

// The companions: the command bar (dialog 226) and the tool panel (dialog 214).
platform::WindowId create_command_bar(platform::WindowId owner);
platform::WindowId create_tool_panel(platform::WindowId owner);

// The tool panel repainted.
void repaint_tool_panel();

// The hand tools' strokes written as an NC program.
void write_strokes_nc(const std::string& path);

// Tool data of the whole NC program read through the NC-comment plug-in.
void load_nccom_file_tool_data();

// The print command: the picture kept for printing.
void release_print_picture();

// The definition-file watcher: reads changed tool, arbor, controller and machine files
// again once the window exists.
void reload_changed_definitions(platform::WindowId window);

// Windows shortcut files: a dropped ".lnk" name replaced by its target; returns 1, or 0
// with the name kept (no shortcut service on this system yet).
int resolve_shortcut(std::string& path);

// The mouse tools' mode-cursor flag (1 while a mouse tool shows its own cursor), which
// the view's default cursor follows; 0 until the mouse tools exist.
int mode_cursor_on();

}  // namespace pending
