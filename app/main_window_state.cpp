// The shell's state record and its two small questions.
#include "app/main_window_state.h"

// Holds the one shell state record and answers questions about drags and the mouse position from
// it.
MainWindowState main_window_state;

void reset_main_window_state() {
    // Overwrites the fields and nothing more: timers, menus and windows whose handles were stored
    // are not released here.
    main_window_state = MainWindowState{};
}

int drag_in_progress() {
    const MainWindowState& s = main_window_state;
    return (s.drag_view || s.drag_light || s.drag_measure || s.drag_weld || s.drag_grind ||
            s.drag_sand || s.drag_brush || s.drag_spatula || s.zoom_box_dragging)
               ? 1
               : 0;
}

void end_all_drags() {
    MainWindowState& s = main_window_state;
    // zoom_box_dragging is left set, so drag_in_progress can still return 1 afterwards.
    s.drag_view = s.drag_light = s.drag_measure = s.drag_weld = 0;
    s.drag_grind = s.drag_sand = s.drag_brush = s.drag_spatula = 0;
}

int mouse_in_rect(int left, int top, int right, int bottom) {
    const platform::Point& p = main_window_state.mouse_position;
    return (p.x >= left && p.x < right && p.y >= top && p.y < bottom) ? 1 : 0;
}
