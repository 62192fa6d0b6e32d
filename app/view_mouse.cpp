// The mouse handler of the main window; see view_mouse.h.
#include "app/view_mouse.h"

#include <cstdlib>

#include "app/main_timers.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/mouse_tools.h"
#include "app/pending_links.h"
#include "app/position_box.h"
#include "app/pump.h"
#include "app/status_buttons.h"
#include "app/workpiece_commands.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "platform/shell/keys.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/windows.h"
#include "view/pane_entries.h"
#include "view/drawing_resources.h"
#include "view/grid_picking.h"
#include "view/origin_marks.h"
#include "view/overlay_entries.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"
#include "view/view_navigation.h"
#include "view/view_state.h"

namespace {

using platform::Point;
using platform::WindowId;

platform::PixelPoint pixel(Point p) {
    return platform::PixelPoint{p.x, p.y};
}

// Only the left and top edges are tested, so a point beyond the right or bottom edge still counts
// as in the view.
bool in_view(Point p) {
    const ViewBitmap& b = view_bitmap;
    return p.x >= b.view_left && p.y >= b.view_top;
}

bool is_view_tool(int tool) {
    return tool == MOUSE_ROTATE || tool == MOUSE_ZOOM || tool == MOUSE_PAN;
}

// The nodes are projected before update_window forces the paint, so that paint finds them in step
// with the current view.
void repaint(WindowId window) {
    project_grid_nodes();
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
}

// The press point becomes last_cursor, so the first drag step is measured from here and not from
// the end of an earlier drag. A held right button with move_switch set takes precedence over Ctrl.
void start_view_drag(Point at) {
    MainWindowState& s = main_window_state;
    s.drag_view = 1;
    view_drag.last_cursor = platform::PixelPoint{at.x, at.y};
    if (s.right_button_held && settings.mouse.move_switch)
        s.mouse_tool = MOUSE_PAN;
    else if (s.ctrl_held && s.mouse_tool == MOUSE_ROTATE)
        s.mouse_tool = MOUSE_ZOOM;
}

// The early returns are in order of priority: an open position box, the press after the tool menu
// and a waiting zoom box each use up the click, so no button or tool sees it.
void left_down(WindowId window, Point at) {
    MainWindowState& s = main_window_state;
    if (s.position_box) {
        platform::destroy_window(s.position_box);
        s.position_box = 0;
        return;
    }
    // right_down sets this flag just before it opens the tool menu; the next left press that gets
    // this far clears it and does nothing else.
    if (s.popup_swallow) {
        s.popup_swallow = 0;
        return;
    }
    if (s.zoom_box_active && !s.zoom_box_dragging) {
        s.zoom_box_dragging = 1;
        // Both corners start at the press, so the previous corner that the first move hands on is
        // a valid one.
        s.zoom_anchor = s.zoom_corner = at;
        return;
    }
    s.repeat_step = 1.0;
    s.pressed_button = BUTTON_NONE;
    // Captured before the hit tests, so that the release also arrives when the cursor has left the
    // window; left_up and end_view_drag give the capture back.
    platform::set_capture(window);
    if (click_status_button(window, at) || !in_view(at)) return;
    end_timer_cursor(window, s.timer_spin ? s.timer_spin : TIMER_SPIN);
    if (is_view_tool(s.mouse_tool)) {
        start_view_drag(at);
    } else if (s.mouse_tool == MOUSE_LIGHT_DIRECTION) {
        s.drag_light = 1;
        view_drag.last_cursor = platform::PixelPoint{at.x, at.y};
    } else {
        mouse_tool_down(window, s.mouse_tool);
    }
}

// The tool is chosen again on every move, so pressing Ctrl or the right button in mid-drag
// switches it at once. With Ctrl down rotate becomes zoom, and the first move after Ctrl is let go
// turns it back; pan is not touched by Ctrl.
void view_drag_move(WindowId window, Point at, platform::WParam keys) {
    MainWindowState& s = main_window_state;
    // The button state in the message shows that the left button is already up, so the drag ends
    // here without the flick test of end_view_drag.
    if (!(keys & platform::MK_LBUTTON)) {
        s.mouse_tool = MOUSE_ROTATE;
        s.drag_view = 0;
        return;
    }
    if (settings.mouse.move_switch && s.right_button_held)
        s.mouse_tool = MOUSE_PAN;
    else if (!s.ctrl_held && s.mouse_tool == MOUSE_ZOOM)
        s.mouse_tool = MOUSE_ROTATE;
    else if (s.ctrl_held && s.mouse_tool == MOUSE_ROTATE)
        s.mouse_tool = MOUSE_ZOOM;
    // When drag_view reports no step, nothing is redrawn and the tick and spin values of the last
    // real step stay in force.
    if (!drag_view(s.mouse_tool, platform::PixelPoint{at.x, at.y}, platform::shell_now_ms()))
        return;
    s.last_drag_tick = view_drag.last_step_ms;
    // A step without a spin axis keeps the earlier mode. A last_step_ms of 0 sets the direction to
    // 0, which stops end_view_drag from starting a spin.
    s.spin_mode = view_drag.spin_axis ? view_drag.spin_axis : s.spin_mode;
    s.spin_direction = view_drag.last_step_ms ? view_drag.spin_sign : 0;
    // With the boundary box on, each step shows the grid box picture, and end_view_drag does the
    // full repaint once the button is up.
    if (define_settings.boundary_box) {
        window_show_picture_with_grid_box(window);
    } else {
        repaint(window);
    }
}

void mouse_move(WindowId window, Point at, platform::WParam keys) {
    MainWindowState& s = main_window_state;
    // An active zoom box takes all moves, even before its first corner is pressed, so no drag can
    // run beside it.
    if (s.zoom_box_active) {
        if (s.zoom_box_dragging) {
            const Point previous = s.zoom_corner;
            s.zoom_corner = at;
            window_draw_zoom_box(window, pixel(s.zoom_anchor), pixel(previous),
                                 pixel(s.zoom_corner));
        }
        return;
    }
    if (s.drag_view) return view_drag_move(window, at, keys);
    if (s.drag_light) return light_drag_step(window);
    if (drag_in_progress()) return mouse_tool_move(window, s.mouse_tool);
}

void end_zoom_box(WindowId window) {
    MainWindowState& s = main_window_state;
    const int w = std::abs(s.zoom_corner.x - s.zoom_anchor.x);
    const int h = std::abs(s.zoom_corner.y - s.zoom_anchor.y);
    s.zoom_box_dragging = 0;
    // A box of 4 x 200 px is dropped here. zoom_box_active stays set, so the user can draw another
    // box at once.
    if (w < ZOOM_BOX_MIN_PX || h < ZOOM_BOX_MIN_PX)
        return window_erase_zoom_box(window, pixel(s.zoom_anchor), pixel(s.zoom_corner));
    const int cx = (s.zoom_corner.x + s.zoom_anchor.x) / 2;
    const int cy = (s.zoom_corner.y + s.zoom_anchor.y) / 2;
    // The model point and the grid cell under the box centre are looked up before the scale
    // changes, because the screen coordinates belong to the picture still on display.
    double point[3];
    screen_to_model_point(cx, cy, point);
    int i = -1, j = 0;
    hit_test_grid(cx, cy, &i, &j);
    view_state.scale *= zoom_box_factor(w, h, view_bitmap.view_width, view_bitmap.view_height);
    set_display_step(1);
    s.zoom_box_active = 0;
    // i keeps its -1 when the hit test finds no cell; the view is then centred on the model point
    // instead.
    if (i >= 0) {
        centre_view_on_cell(i, j);
    } else {
        for (int k = 0; k < 3; ++k) view_state.picked_point[k] = point[k];
        centre_view_on_picked_point();
    }
    projected_grid.zoomed_in = 1;
    view_project();
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
    pending::show_companions(window);
}

void end_view_drag(WindowId window, bool light) {
    MainWindowState& s = main_window_state;
    // The time is taken before the repaint, so that a slow redraw does not count towards the flick
    // limit.
    const std::uint32_t now = platform::shell_now_ms();
    const std::int32_t since = platform::ticks_between(s.last_drag_tick, now);
    if (define_settings.boundary_box && !s.timer_wheel_redraw) repaint(window);
    s.drag_view = s.drag_light = 0;
    s.mouse_tool = light ? MOUSE_LIGHT_DIRECTION : MOUSE_ROTATE;
    platform::release_capture();
    // A spin needs a direction, a recorded step and a quick release: 60 ms after the last step
    // starts it, 75 ms does not. A negative difference is refused before the cast would make it a
    // huge number.
    if (s.spin_direction != 0 && s.last_drag_tick != 0 && since >= 0 &&
        static_cast<std::uint32_t>(since) <= FLICK_MAX_MS) {
        s.spin_active = 1;
        arm_main_timer(window, light ? TIMER_SPIN2 : TIMER_SPIN, SPIN_INTERVAL_MS);
    }
}

// The order matters: a zoom box, a view or light drag and a held status button each finish in
// their own way and return, and only the rest reaches the tool module.
void left_up(WindowId window) {
    MainWindowState& s = main_window_state;
    s.pick_stop_mode = 0;
    if (s.zoom_box_dragging) return end_zoom_box(window);
    // The light flag is read for the argument here, before end_view_drag clears both drag flags.
    if (s.drag_view || s.drag_light) return end_view_drag(window, s.drag_light != 0);
    if (s.pressed_button != BUTTON_NONE) {
        kill_main_timer(window, TIMER_BUTTON_REPEAT);
        s.pressed_button = BUTTON_NONE;
        platform::release_capture();
        window_draw_position_buttons_raised(window);
        return;
    }
    if (drag_in_progress()) mouse_tool_up(window, s.mouse_tool);
    end_all_drags();
    platform::release_capture();
}

void right_down(WindowId window, Point at) {
    MainWindowState& s = main_window_state;
    if (s.pick_stop_mode) {
        // Mode 1 becomes 2, and every other non-zero mode becomes 1; left_up sets the mode back to
        // 0.
        s.pick_stop_mode = s.pick_stop_mode == 1 ? 2 : 1;
        return;
    }
    s.right_button_held = 1;
    if (s.drag_view) {
        if (settings.mouse.move_switch)
            s.mouse_tool = MOUSE_PAN;
        else
            s.mouse_tool = s.mouse_tool == MOUSE_PAN ? MOUSE_ROTATE : MOUSE_PAN;
        return;
    }
    if (s.position_box) {
        platform::destroy_window(s.position_box);
        s.position_box = 0;
    }
    if (!in_view(at)) return;
    // The box opened here lasts only while the right button is down, as right_up destroys it.
    if (workpiece_exists() && near_control_point_mark(platform::PixelPoint{at.x, at.y})) {
        s.position_box = open_position_box(window, platform::client_to_screen(window, at));
        return;
    }
    end_all_drags();
    s.popup_swallow = 1;
    platform::track_popup_menu(s.mouse_tool_menu, platform::client_to_screen(window, at), window);
}

void right_up() {
    MainWindowState& s = main_window_state;
    s.right_button_held = 0;
    if (s.position_box) {
        platform::destroy_window(s.position_box);
        s.position_box = 0;
    }
    // During a drag Ctrl wins and selects zoom, whatever the tool was. Outside a drag only a view
    // tool falls back to rotate, so a measuring or hand tool survives the right click.
    if (s.drag_view) {
        if (s.ctrl_held)
            s.mouse_tool = MOUSE_ZOOM;
        else if (settings.mouse.move_switch)
            s.mouse_tool = MOUSE_ROTATE;
    } else if (settings.mouse.move_switch && is_view_tool(s.mouse_tool)) {
        s.mouse_tool = MOUSE_ROTATE;
    }
}

}  // namespace

// The division drops the remainder towards zero: 300 gives 2 and -300 gives -2. A delta of 40
// would give 0, so small turns are raised to one full step; only a delta of 0 stays 0.
int wheel_steps(int delta, int reverse) {
    int steps = delta / platform::WHEEL_DELTA;
    if (delta != 0 && std::abs(delta) <= platform::WHEEL_DELTA) steps = delta > 0 ? 1 : -1;
    return reverse ? -steps : steps;
}

// An 800 x 600 view and a 200 x 100 box give 4 across and 6 down; taking 4 keeps the whole box
// visible. w and h must not be 0, which the minimum size in end_zoom_box ensures.
double zoom_box_factor(int w, int h, int view_w, int view_h) {
    const double across = static_cast<double>(view_w) / w;
    const double down = static_cast<double>(view_h) / h;
    return across < down ? across : down;
}

void handle_mouse_message(WindowId window, unsigned message, platform::WParam wparam,
                          platform::LParam lparam) {
    if (pump_reentered()) return;
    // The halves are read as signed because a captured mouse can lie left of or above the window,
    // at negative coordinates.
    const Point at{platform::lo_signed(lparam), platform::hi_signed(lparam)};
    switch (message) {
        case platform::WM_LBUTTONDOWN:
            left_down(window, at);
            break;
        case platform::WM_MOUSEMOVE:
            mouse_move(window, at, wparam);
            break;
        case platform::WM_LBUTTONUP:
            left_up(window);
            break;
        case platform::WM_RBUTTONDOWN:
            right_down(window, at);
            break;
        case platform::WM_RBUTTONUP:
            right_up();
            break;
        default:
            break;
    }
}

void handle_mouse_wheel(WindowId window, platform::WParam wparam, platform::LParam) {
    MainWindowState& s = main_window_state;
    if (pump_reentered() || !workpiece_exists()) return;
    // The cast restores the sign: a high word of 0xFF88 is -120, a turn the other way.
    const int delta = static_cast<std::int16_t>(platform::hi_word(wparam));
    const int steps = wheel_steps(delta, settings.mouse.wheel_zoom);
    if (steps == 0) return;
    zoom_view_by_wheel(steps);
    s.wheel_zoom_pending = 1;
    // With the boundary box every wheel step renews last_wheel_tick; without it only the step that
    // arms the timer does. In both cases a timer already running is not armed again.
    if (define_settings.boundary_box) {
        window_show_picture_with_grid_box(window);
        s.last_wheel_tick = platform::shell_now_ms();
        if (!s.timer_wheel_redraw) arm_main_timer(window, TIMER_WHEEL_REDRAW, WHEEL_REDRAW_TICK_MS);
    } else if (!s.timer_wheel_redraw) {
        s.last_wheel_tick = platform::shell_now_ms();
        arm_main_timer(window, TIMER_WHEEL_REDRAW, WHEEL_REDRAW_TICK_MS);
    }
}
