// The state of the application shell that every subsystem may read: the main window and
// its menus and companions, the window place, the timers, the wheel, the mouse tool and
// drag flags, and the flags through which dropped files and the batch driver hand file
// names to the commands. One instance, `main_window_state`.
// Values kept elsewhere are not repeated here: the batch switch is `batch_mode`
// (platform/switches.h); batch pending and the exit-code request are in `batch_request`;
// the companion switches, the saved place, the restore switch and the show state are
// `settings.save` (VIEW_P, VIEW_T, X, Y, WIDE, HEIGHT, DISPLAY, SHOW); the stop and hold
// keys are `define_settings`.
#pragma once

#include <cstdint>
#include <string>

#include "platform/shell/shell_types.h"

// Timer ids of the main window.
constexpr unsigned TIMER_BUTTON_REPEAT = 1;
constexpr unsigned TIMER_SPIN = 2;
constexpr unsigned TIMER_SPIN2 = 3;
constexpr unsigned TIMER_WHEEL_REDRAW = 4;
constexpr unsigned TIMER_RUN_WATCH = 5;
constexpr unsigned TIMER_RESIZE_REDRAW = 6;
constexpr unsigned TIMER_BATCH_START = 7;

// wheel_kind values.
constexpr int WHEEL_NONE = 0;
constexpr int WHEEL_OLD_DRIVER = 1;  // the wheel driver's registered roll message
constexpr int WHEEL_SYSTEM = 2;

constexpr int CUSTOM_COLOUR_COUNT = 16;
constexpr int DEFAULT_PANE_FONT_HEIGHT = 13;  // px, before the internal leading is added

// Codes of the on-screen +/- buttons (pressed_button): X- 1, X+ 2, Y- 3, Y+ 4, Z- 5, Z+ 6.
constexpr int BUTTON_NONE = 0;
constexpr int BUTTON_RELEASED_OUTSIDE = -1;

struct MainWindowState {
    platform::WindowId main_window = 0;
    int instance = 0;  // the program instance given to win_main (unused on this system)
    std::string class_name = "KIRNEX";  // string resource 109, at most 10 characters
    platform::MenuId main_menu = 0;
    platform::MenuId mouse_tool_menu = 0;  // the right-click popup, built at WM_CREATE
    platform::WindowId command_bar = 0;    // modeless dialog 226
    platform::WindowId tool_panel = 0;     // modeless dialog 214; 0 until first shown
    platform::WindowId position_box = 0;   // modeless dialog 225

    int place_from_command_line = 0;           // 1 when the command line gave the window place
    int place_unusable = 0;                    // the stored place does not fit the one screen
    int window_x = -1, window_y = -1;          // px, outer frame (the place in use)
    int window_wide = -1, window_height = -1;  // px

    int created = 0;     // 1 once WM_CREATE has finished
    int exit_code = 0;   // 0, or -1 after an aborted or stopped batch run of modes 5..7
    int file_given = 0;  // the next file command takes the stored name (no file dialog)
    int dropping = 0;    // 1 while a dropped model is being loaded

    int frame_width = 0;          // px, (window width - client width) / 2
    int companion_offset_a = 0;   // px, corrections of the companion places; 0 without
    int companion_offset_b = 0;   //     desktop composition
    int new_os = 0;               // the system is one of the newer generations
    int desktop_composition = 0;  // desktop composition is on
    int command_bar_width = 0, command_bar_height = 0;  // px, taken when created
    int tool_panel_width = 0, tool_panel_height = 0;    // px
    int saved_view_width = 0, saved_view_height = 0;    // px, kept while iconic
    int pane_font_height = 0;  // px; set by the command line, else at WM_CREATE

    // Handles of the armed timers (the timer id, 0 when not armed); the spins share one.
    unsigned timer_button_repeat = 0;
    unsigned timer_spin = 0;  // TIMER_SPIN or TIMER_SPIN2
    unsigned timer_wheel_redraw = 0;
    unsigned timer_run_watch = 0;
    unsigned timer_resize_redraw = 0;
    unsigned timer_batch_start = 0;

    std::uint32_t last_size_tick = 0;  // ms, shell clock of the last size change
    int resize_redraw_pending = 0;
    std::uint32_t last_wheel_tick = 0;  // ms, of the wheel step that matters to timer 4
    int blink_phase = 0;                // 0 the visible phase of a paused run's blink, 1 hidden
    int run_watch_busy = 0;             // guard: a timer-5 tick is running
    int spin_active = 0;                // a view or light spin turns (read by the cursor choice)
    int spin_mode = 1;                  // 1 azimuth, 2 tilt
    int spin_direction = 1;             // +1 or -1 (0: a drag ended without a flick)
    int pressed_button = BUTTON_NONE;   // on-screen +/- button held, BUTTON_* or 1..6
    double repeat_step = 1.0;           // least increments per repeat of that button

    int wheel_kind = WHEEL_NONE;
    unsigned wheel_roll_message = 0;  // the registered roll message (wheel kind 1)
    int wheel_scroll_lines = 0;       // lines per notch, 0 without a wheel
    platform::WindowId wheel_driver_window = 0;

    int mouse_tool = 11;  // MouseTool, MOUSE_ROTATE at start
    int drag_view = 0, drag_light = 0, drag_measure = 0, drag_weld = 0;  // drag flags
    int drag_grind = 0, drag_sand = 0, drag_brush = 0, drag_spatula = 0;
    int pick_stop_mode = 0;  // 0, or 1 / 2 while measuring with tool 8 or 9
    int ctrl_held = 0;
    int right_button_held = 0;
    int popup_swallow = 0;  // ignore the left click that closes the mouse-tool menu
    int zoom_box_active = 0, zoom_box_dragging = 0;
    platform::Point zoom_anchor, zoom_corner;  // client px
    std::uint32_t last_drag_tick = 0;          // ms, the last drag step
    int difference_display_state = 0;          // 0 off, 1 both directions, 2 plus, 3 minus
    int position_box_shown = 0;
    int wheel_zoom_pending = 0;      // a wheel zoom waits for its full redraw
    platform::Point mouse_position;  // client px of the last mouse message

    std::uint32_t custom_colours[CUSTOM_COLOUR_COUNT] = {};  // 0x00BBGGRR, colour chooser
    std::string stroke_nc_name;  // output name of the strokes' NC program

    // Busy guard: a close that arrives while a long operation pumps messages is turned
    // into a stop request and carried out once the outermost command has returned.
    int close_pending = 0;
    int stop_request = 0;   // long loops stop at their next check when this is set (the
                            // run through run_shell::stop_requested)
    int command_depth = 0;  // command handlers running (nested sends included)
};

extern MainWindowState main_window_state;

// Returns every field to its start value.
void reset_main_window_state();

// 1 when any drag of the mouse tools is in progress.
int drag_in_progress();

// Clears every drag flag of the mouse tools (the zoom box keeps its own state).
void end_all_drags();

// 1 when the last mouse position lies in [left, right) x [top, bottom) (client px).
int mouse_in_rect(int left, int top, int right, int bottom);
