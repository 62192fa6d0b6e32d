// The one place where the shell calls into modules that are not built yet. Each function
// here is the call the shell makes, grouped by the module that will serve it; until then
// it does nothing and the queries answer "none".
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

namespace pending {

// The sound bank: the WAV images read at start, played from memory without waiting.
void load_sound_bank();
void free_sound_bank();
void play_effect(const char* wav_name);

// The hand tools: the stroke buffers (10000 points) allocated at start-up.
void alloc_stroke_buffers();
void free_stroke_buffers();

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

// The mouse tools: the pictures of the mouse-tool menu's items, and the key and mouse
// messages of the main window.
void set_mouse_tool_bitmaps(platform::MenuId menu);
void handle_key_down(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void handle_key_up(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void handle_mouse_wheel(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);
void handle_mouse_message(platform::WindowId window, unsigned message, platform::WParam wparam,
                          platform::LParam lparam);

// The light of the view turned by the light spin (timer 3): get returns 0 while the light
// cannot be turned; the line that shows the light direction.
int get_light_angles(double& azimuth, double& tilt);
void set_light_angles(double azimuth, double tilt);
void set_light_direction(int spin_mode);
void draw_light_line(platform::WindowId window);

// The tool display: the tool mesh freed when the window is destroyed.
void free_tool_mesh();

// The print command: the picture kept for printing.
void release_print_picture();

// The external editor link.
int editor_was_started();
void close_editor_window();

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
