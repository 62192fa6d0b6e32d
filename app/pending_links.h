// The one place where the shell calls into modules that are not built yet. Each function
// here is the call the shell makes, grouped by the module that will serve it; until then
// it does nothing and the queries answer "none".
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

namespace pending {

// The message file: the English menu texts replace the menu bar's.
void apply_message_file(platform::MenuId menu);

// The status panes: the pane font made at WM_CREATE on the window's drawing context, the
// position read-outs with their +/- buttons, the stop-mode panels and the GO pane.
// Internal leading (px) of the pane font at height px; 0 while no pane font exists.
int pane_font_internal_leading(int height);
void create_pane_font(int height);
void take_pane_dc(platform::WindowId window);
void release_pane_dc(platform::WindowId window);
void show_position_panes();
void draw_position_buttons_raised();
void draw_stop_mode_panels();
void draw_go_pane();
// The measured points' panes: the picked points, the steps and radii of a measuring drag,
// and a value pair (mode 0 the two values, 1 "\t-", 2 "\tnone").
void show_pick_panes();
void show_measure_panes();
void show_value_pair_panes(int mode, double first, double second);
// The NC pane after a pick of the NC-line search: the line that cut the node (tag 0 never
// cut, -99999999 no node), read from the program, with the editor following it.
void show_searched_nc_line(platform::WindowId window, int tag);
// The origin marks drawn over the view (clipped to it).
void draw_origin_marks(platform::WindowId window);

// The mouse tools: the pictures of the mouse-tool menu's items.
void set_mouse_tool_bitmaps(platform::MenuId menu);

// Drawing over the view during drags and zooms: the grid box over the memory picture, the
// zoom box's rubber band; the companions hidden while a zoom box is drawn.
void draw_grid_box_over_picture(platform::WindowId window);
void draw_zoom_box(platform::WindowId window, platform::Point anchor, platform::Point corner);
void hide_companions(platform::WindowId window);
void show_companions(platform::WindowId window);

// The position box (dialog 225) at a click near the control-point mark.
int near_control_point(platform::Point client);
platform::WindowId open_position_box(platform::WindowId window, platform::Point client);

// Keys served by later modules: a definition file in its editor (1 settings or, with Ctrl,
// nothing; 2 tool file or, with Ctrl, the report template; 3 controller; 4 machine), the
// centre on the control point, the view on the clipboard, the tool at the program's start
// or at the engagement point, the extents panes.
void open_definition_in_editor(platform::WindowId window, int key, int ctrl);
void centre_on_control_point(platform::WindowId window);
void copy_view_to_clipboard(platform::WindowId window);
void draw_tool_at_start(platform::WindowId window);
void draw_tool_at_engagement(platform::WindowId window);
void show_extent_panes();

// The difference display against the reference model: 1 when the model is loaded (loading
// it when needed), and its lines drawn at once (direction 0 both, 1 plus, -1 minus).
int reference_model_ready();
void draw_difference_lines(platform::WindowId window, int direction);

// The offset exchange with the instance-link plug-in's GET (get = 1) or PUT entry.
void exchange_offsets_with_instance(platform::WindowId window, int get);

// The companions: the command bar (dialog 226) and the tool panel (dialog 214).
platform::WindowId create_command_bar(platform::WindowId owner);
platform::WindowId create_tool_panel(platform::WindowId owner);

// The tool display: the tool mesh freed when the window is destroyed.
void free_tool_mesh();

// The tool display and the status column: the tool redrawn at the program position with
// the axis triad, the tool panel repainted, the whole status column drawn.
void redraw_tool(platform::WindowId window);
void repaint_tool_panel();
void draw_status_panels(platform::WindowId window);

// Tool data of the whole NC program read through the NC-comment plug-in.
void load_nccom_file_tool_data();

// The tool (with TOOL DISPLAY and a workpiece) and the axis triad drawn into the memory
// picture, before the picture is saved or printed.
void draw_tool_and_triad_into_picture(platform::WindowId window);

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
