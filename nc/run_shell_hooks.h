// What the machining run asks of the layers above it: the shell (pumping, the progress box,
// menus, title, cursors, timer 5, the optimisation dialog, the editor link, sounds, the tool
// panel and the command bar) and the view (path drawing, the changed region, the tool, the
// axis triad, the panes, full repaints). The application fills the table at start-up; while
// an entry is empty (batch runs, core tests, modules not yet connected) the run goes on and
// nothing is shown. The callers in run_shell are the only way the run reaches the table.
#pragma once

#include "platform/shell/shell_types.h"

// Sounds of a run (played only when [Define] SOUND is on).
constexpr int RUN_SOUND_AIR_LOOP = 0;      // "aircut1", looped
constexpr int RUN_SOUND_CUTTING_LOOP = 1;  // "cutting1", looped
constexpr int RUN_SOUND_TOOL_CHANGE = 2;   // "toolchg", played to its end
constexpr int RUN_SOUND_CHIME = 3;         // "pokin", the end of an interference
constexpr int RUN_SOUND_SYSTEM_HAND = 4;   // the system alias "SystemHand"
constexpr int RUN_SOUND_AIR_ONCE = 5;      // "aircut1" once, after its loop stopped

// Pen sets of draw_move_path.
constexpr int PATH_PENS_CUT = 0;            // CUT-PATH COLOR (path during / after machining)
constexpr int PATH_PENS_TOP = 1;            // TOP-PATH COLOR (tool-tip path display)
constexpr int PATH_PENS_CONTROL = 2;        // CONTROL-PATH COLOR (command-point path display)
constexpr int PATH_PENS_READER_FIRST = 10;  // + colour index 0..9 of a reader plug-in

// Tool panel repaints.
constexpr int TOOL_PANEL_PLAIN = 0;
constexpr int TOOL_PANEL_TOOL_CHANGED = 1;  // picture and strip
constexpr int TOOL_PANEL_PRESELECTED = 2;   // strip only

struct RunShellHooks {
    // shell
    void (*pump_messages)() = nullptr;
    void (*open_progress_box)(const char* caption_jp, const char* caption_en) = nullptr;
    void (*update_progress_box)() = nullptr;
    void (*close_progress_box)() = nullptr;
    void (*disable_menus)() = nullptr;  // a paused run: the top menus greyed
    void (*enable_menus)() = nullptr;
    void (*update_title)() = nullptr;
    void (*set_wait_cursor)() = nullptr;
    void (*set_default_cursor)() = nullptr;
    void (*end_view_spin)() = nullptr;                      // spin timers off, arrow cursor
    void (*arm_run_watch)(unsigned interval_ms) = nullptr;  // timer 5
    void (*kill_run_watch)() = nullptr;
    int (*optimise_dialog)() = nullptr;  // 1 OK; empty: OK without asking
    void (*editor_goto_line)(int line) = nullptr;
    void (*play_sound)(int sound) = nullptr;         // RUN_SOUND_*
    void (*stop_sounds)() = nullptr;                 // every run sound, loops included
    void (*tool_selected)() = nullptr;               // apply tool_display_requests
    void (*repaint_tool_panel)(int kind) = nullptr;  // TOOL_PANEL_*
    void (*repaint_command_bar)() = nullptr;
    // view and panes (drawing goes into the pane context between begin and end)
    void (*begin_pane_drawing)() = nullptr;
    void (*end_pane_drawing)() = nullptr;
    void (*draw_nc_panel)(int line, const char* block_text) = nullptr;
    void (*show_position_panes)(int stamp) = nullptr;  // stamp 0: not inside a move
    void (*draw_status_panels)() = nullptr;
    void (*draw_stop_mode_panels)() = nullptr;
    void (*draw_move_path)(int pens) = nullptr;  // PATH_PENS_*: the current move
    void (*redraw_changed_region)(int defer) = nullptr;
    void (*redraw_tool)(const double position[3]) = nullptr;  // erase the old, draw anew
    void (*draw_tool)(const double position[3]) = nullptr;    // draw, old picture kept
    void (*draw_axis_triad)() = nullptr;
    void (*project_grid_nodes)() = nullptr;
    void (*mark_picture_stale)() = nullptr;  // the next paint renders in full
    void (*repaint_view)() = nullptr;        // render the height map and copy it to the window
    int (*stop_requested)() = nullptr;       // 1: the window is closing, end the run as the
                                             // stop key does
};

extern RunShellHooks run_shell_hooks;

// Empties the table.
void reset_run_shell_hooks();

// Guarded callers: each does nothing while its entry is empty. The sound callers also
// do nothing while [Define] SOUND is off. redraw_changed_region defers the copy to the
// window only while a tool redraw is there to make it.
namespace run_shell {
void pump_messages();
void open_progress_box(const char* caption_jp, const char* caption_en);
void update_progress_box();
void close_progress_box();
void disable_menus();
void enable_menus();
void update_title();
void set_wait_cursor();
void set_default_cursor();
void end_view_spin();
void arm_run_watch(unsigned interval_ms);
void kill_run_watch();
int optimise_dialog();
void editor_goto_line(int line);
void play_sound(int sound);
void stop_sounds();
void tool_selected();
void repaint_tool_panel(int kind);
void repaint_command_bar();
void begin_pane_drawing();
void end_pane_drawing();
void draw_nc_panel(int line, const char* block_text);
void show_position_panes(int stamp);
void draw_status_panels();
void draw_stop_mode_panels();
void draw_move_path(int pens);
void redraw_changed_region(int defer);
void redraw_tool(const double position[3]);
void draw_tool(const double position[3]);
void draw_axis_triad();
void project_grid_nodes();
void mark_picture_stale();
void repaint_view();
int stop_requested();  // 0 while its entry is empty
}  // namespace run_shell
