// The one place where the start-up and the main window procedure call into modules that
// are connected later: the view (set-up, paint, fit, node projection, drawing resources),
// the status panes and the tool mesh, the message file's menu texts, the definition
// watcher, the plug-in host, the editor link, the companions (command bar, tool panel),
// the sound bank, the command line and the batch driver. Each function here is the call
// the shell makes; until its module fills it in it does nothing (painting only copies the
// memory picture so the window stays valid, and the queries answer "none").
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// The names match those of the modules that will serve them, so they live in their own
// namespace until each is connected.
namespace pending {

// Start-up and shut-down.
void empty_hook();
void load_plugins();
void unload_plugins();
void init_plugins(platform::WindowId window, platform::MenuId menu, int english);
void free_plugins();
void parse_command_line(const std::string& command_line);
void set_thread_ideal_processor();
void load_sound_bank();
void free_sound_bank();
void create_gdi_resources();
void delete_gdi_resources();
void alloc_thread_work_arrays();
void free_thread_work_arrays();
void alloc_stroke_buffers();
void free_stroke_buffers();

// Main window creation and destruction.
void apply_message_file(platform::MenuId menu);
// Internal leading (px) of the pane font at height px; 0 while no font service is connected.
int pane_font_internal_leading(int height);
void create_pane_font(int height);
void take_pane_dc(platform::WindowId window);
void release_pane_dc(platform::WindowId window);
// Makes the memory picture desktop-sized and fills it (the view area in the background
// colour); sets the client and view rectangles for a client of width x height px.
void create_memory_picture(int desktop_width, int desktop_height);
void set_view_area(int client_width, int client_height);
void setup_view();
void set_mouse_tool_bitmaps(platform::MenuId menu);
platform::WindowId create_command_bar(platform::WindowId owner);
platform::WindowId create_tool_panel(platform::WindowId owner);
void free_tool_mesh();
void release_print_picture();
int editor_was_started();
void close_editor_window();

// Painting, sizing and the definition watcher.
void paint_view(platform::WindowId window);
void reload_changed_definitions(platform::WindowId window);
void set_screen_centre(double x, double y);
void fit_view_zoom();
void mark_panels_for_repaint();
void mark_picture_stale();
void project_grid_nodes();
void clear_zoom_out_flag();
// Clears both zoom flags; returns 1 when one of them was set.
int clear_zoom_flags();
void set_wait_cursor(platform::WindowId window);
void set_default_cursor(platform::WindowId window);

// View and light spins: the angles in degrees; get returns 0 while there is nothing to turn.
int get_view_angles(double& azimuth, double& tilt);
void set_view_angles(double azimuth, double tilt);
int get_light_angles(double& azimuth, double& tilt);
void set_light_angles(double azimuth, double tilt);
void set_light_direction(int spin_mode);
void draw_light_line(platform::WindowId window);
// The display step of the view (1: every node drawn).
int view_display_step();

// Status panes.
void show_position_panes();
void draw_position_buttons_raised();
void draw_stop_mode_panels();
void draw_go_pane();

// Dropped files, colours and sounds.
// Replaces a shortcut file's name by its target; returns 1, or 0 (name kept) on failure.
int resolve_shortcut(std::string& path);
// 1 when a model-loader plug-in takes files with the name's suffix.
int loader_plugin_takes(const std::string& path);
void apply_color_changes();
void play_effect(const char* wav_name);

// Plug-in queries.
// 1 when model-modification plug-in i (0..2) offers its MODWORK entry.
int modifier_plugin_has_modwork(int index);
// Block total that the NC reader plug-in in use reports for path (its KXREADTOTALBLOCK).
unsigned reader_plugin_total_blocks(const std::string& path);

// Keyboard and mouse of the main window.
void handle_key_down(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void handle_key_up(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void handle_mouse_wheel(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);
void handle_mouse_message(platform::WindowId window, unsigned message, platform::WParam wparam,
                          platform::LParam lparam);

// The batch driver, started once by timer 7.
void run_batch_commands();

}  // namespace pending
