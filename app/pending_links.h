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

// Drawing over the view during drags and zooms: the grid box over the memory picture, the
// zoom box's rubber band; the companions hidden while a zoom box is drawn.
void draw_grid_box_over_picture(platform::WindowId window);
void draw_zoom_box(platform::WindowId window, platform::Point anchor, platform::Point corner);
void hide_companions(platform::WindowId window);
void show_companions(platform::WindowId window);

// Keys served by later modules: a definition file in its editor (1 settings or, with Ctrl,
// nothing; 2 tool file or, with Ctrl, the report template; 3 controller; 4 machine), the
// centre on the control point, the view on the clipboard, the tool at the program's start
// or at the engagement point.
void open_definition_in_editor(platform::WindowId window, int key, int ctrl);
void centre_on_control_point(platform::WindowId window);
void copy_view_to_clipboard(platform::WindowId window);
void draw_tool_at_start(platform::WindowId window);
void draw_tool_at_engagement(platform::WindowId window);

// The difference display against the reference model: 1 when the model is loaded (loading
// it when needed), and its lines drawn at once (direction 0 both, 1 plus, -1 minus).
int reference_model_ready();
void draw_difference_lines(platform::WindowId window, int direction);

// The offset exchange with the instance-link plug-in's GET (get = 1) or PUT entry.
void exchange_offsets_with_instance(platform::WindowId window, int get);

// The light of the view turned by the light spin (timer 3): get returns 0 while the light
// cannot be turned; the line that shows the light direction.
int get_light_angles(double& azimuth, double& tilt);
void set_light_angles(double azimuth, double tilt);
void set_light_direction(int spin_mode);
void draw_light_line(platform::WindowId window);

// The hand tools' strokes written as an NC program.
void write_strokes_nc(const std::string& path);

// The print command: the picture kept for printing.
void release_print_picture();


// Windows shortcut files: a dropped ".lnk" name replaced by its target; returns 1, or 0
// with the name kept (no shortcut service on this system yet).
int resolve_shortcut(std::string& path);

// The mouse tools' mode-cursor flag (1 while a mouse tool shows its own cursor), which
// the view's default cursor follows; 0 until the mouse tools exist.
int mode_cursor_on();

}  // namespace pending
