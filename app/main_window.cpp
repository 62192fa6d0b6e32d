// The main window procedure and its small message handlers.
#include "app/main_window.h"

#include "app/command_table.h"
#include "app/dropped_files.h"
#include "app/main_timers.h"
#include "app/main_title.h"
#include "app/main_window_lifecycle.h"
#include "app/main_window_state.h"
#include "app/os_info.h"
#include "app/pending_links.h"
#include "app/progress_box.h"
#include "app/pump.h"
#include "app/run_commands.h"
#include "app/view_keys.h"
#include "app/view_mouse.h"
#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/definition_watcher.h"
#include "definitions/settings_records.h"
#include "nc/run_state.h"
#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"
#include "workpiece/height_grid.h"

namespace {

using platform::LResult;
using platform::WindowId;

// Receives the main window's messages in main_window_proc and hands them to the handlers for
// painting, sizing, mouse, keys, commands and timers. Sizing, painting and the timers work
// together through main_window_state: a size change stamps the time and arms one timer, whose tick
// does the full redraw. The command bar and tool panel are separate windows that are moved along
// with the frame, using the border width measured on sizing. A close asked for during nested
// message pumping is only noted, and finish_pending_close carries it out later.
bool command_bar_shown() {
    return settings.save.view_p && platform::is_window(main_window_state.command_bar);
}
bool tool_panel_shown() {
    return settings.save.view_t && platform::is_window(main_window_state.tool_panel);
}

// The definition watcher runs once the window exists, never inside long work and never
// under a run (a paused run keeps the tool and controller it started with); on activation
// and placement changes also only when no dropped or batch file is on its way to its
// command.
void watch_definitions(WindowId window, bool unless_file_given) {
    if (batch_mode || !main_window_state.created || pump_reentered()) return;
    if (run_state.run_mode != RUN_MODE_IDLE) return;
    if (unless_file_given && main_window_state.file_given) return;
    reload_changed_definitions(window);
}

void measure_frame_after_size(WindowId window) {
    MainWindowState& s = main_window_state;
    platform::WindowRecord* w = platform::find_window(window);
    // A minimised window has no useful client area, so the last measured border stays in force.
    if (!w || w->minimised) return;
    // The surplus of frame over client width is split between two sides: a frame of 816 around a
    // client of 800 gives 8.
    s.frame_width = (platform::rect_width(w->frame) - w->client_width) / 2;
    if (s.desktop_composition) {
        frame_offsets_for_os(os_info.os_code, s.frame_width, s.companion_offset_a,
                             s.companion_offset_b);
    }
}

void arm_batch_start(WindowId window, std::uint32_t after_ms) {
    // Cleared first, so that further paint or size messages do not arm the start again for the
    // same request.
    batch_request.batch_pending = 0;
    arm_main_timer(window, TIMER_BATCH_START, after_ms);
}

LResult on_paint(WindowId window) {
    if (platform::is_iconic(window) || batch_mode) {
        // The empty begin and end pair marks the window as painted; without it the paint message
        // would keep coming back.
        platform::PaintInfo p = platform::begin_paint(window);
        platform::end_paint(window, p);
    } else {
        view_paint(window);
        if (!main_window_state.resize_redraw_pending) update_main_title(window);
    }
    watch_definitions(window, false);
    if (batch_request.batch_pending && !batch_mode)
        arm_batch_start(window, BATCH_START_AFTER_PAINT_MS);
    return 0;
}

void size_view(WindowId window, platform::LParam lparam) {
    MainWindowState& s = main_window_state;
    // Read before view_window_resized, which replaces the sizes in the bitmap record.
    int old_width = view_bitmap.view_width;
    int old_height = view_bitmap.view_height;
    view_window_resized(window, platform::lo_word(lparam), platform::hi_word(lparam));
    if (platform::is_iconic(window)) {
        // Minimising keeps the size the view had before, so that a restore can be told from a real
        // change of size.
        s.saved_view_width = old_width;
        s.saved_view_height = old_height;
        return;
    }
    const ViewBitmap& b = view_bitmap;
    if (b.view_width == s.saved_view_width && b.view_height == s.saved_view_height) {
        // Restored to the size it had before minimising: the projected picture still fits, so only
        // the panes are marked for drawing.
        redraw_flags.panes = 1;
    } else if (height_grid.state != MODEL_STATE_NONE) {
        if (define_settings.update) view_fit_zoom_to_view();
        s.last_size_tick = platform::shell_now_ms();
        // Each size message renews the stamp above, but only the first arms the timer. A drag of
        // many steps therefore ends in one full redraw.
        if (!s.resize_redraw_pending) {
            s.resize_redraw_pending = 1;
            arm_main_timer(window, TIMER_RESIZE_REDRAW, RESIZE_REDRAW_TICK_MS);
        }
    }
    // The saved size serves one restore only; left in place, a later resize to the same numbers
    // would pass for a restore and skip the redraw.
    s.saved_view_width = 0;
    s.saved_view_height = 0;
    place_companions(window, true);
}

// The progress box stays over the view's top-left corner.
void place_progress_box(WindowId window) {
    if (platform::is_window_visible(progress_box.window)) show_progress_box(window);
}

LResult on_size(WindowId window, platform::LParam lparam) {
    if (!batch_mode) {
        // The border must be measured before size_view, which places the companion windows with
        // it.
        measure_frame_after_size(window);
        size_view(window, lparam);
        place_progress_box(window);
    } else if (batch_request.batch_pending) {
        arm_batch_start(window, BATCH_START_AFTER_SIZE_MS);
    }
    return 0;
}

// Turns the old driver's own message into a standard wheel message. Its wparam carries the roll
// alone, so the Ctrl and Shift states are sampled here and packed in the low word with the roll in
// the high word: a roll of 120 with Ctrl held gives MK_CONTROL low and 120 high.
LResult on_wheel_roll(WindowId window, platform::WParam wparam, platform::LParam lparam) {
    unsigned keys = 0;
    if (platform::key_is_down(platform::VK_CONTROL)) keys |= platform::MK_CONTROL;
    if (platform::key_is_down(platform::VK_SHIFT)) keys |= platform::MK_SHIFT;
    platform::post_message(window, platform::WM_MOUSEWHEEL,
                           platform::make_wparam(keys, static_cast<unsigned>(wparam)), lparam);
    platform::set_focus(window);
    return 0;
}

void move_companion(WindowId companion, platform::Point at, bool relayout) {
    // A relayout hides the companion while it jumps and repaints it afterwards; a plain move does
    // neither. SW_SHOWNA shows it without activating it, so the main window keeps the focus.
    if (relayout) platform::show_window(companion, platform::SW_HIDE);
    platform::set_window_position(companion, at.x, at.y);
    platform::show_window(companion, platform::SW_SHOWNA);
    if (relayout) {
        platform::invalidate_rect(companion, nullptr);
        platform::update_window(companion);
    }
}

LResult on_mouse(WindowId window, unsigned message, platform::WParam wparam,
                 platform::LParam lparam) {
    // The wheel message carries screen coordinates where the other mouse messages carry client
    // ones, so it must not overwrite the stored position. The signed halves matter because a
    // captured drag can go left of or above the client area.
    if (message != platform::WM_MOUSEWHEEL) {
        main_window_state.mouse_position =
            platform::Point{platform::lo_signed(lparam), platform::hi_signed(lparam)};
    }
    if (message == platform::WM_MOUSEWHEEL) {
        handle_mouse_wheel(window, wparam, lparam);
    } else {
        handle_mouse_message(window, message, wparam, lparam);
    }
    return 0;
}

bool is_mouse_message(unsigned m) {
    return m == platform::WM_MOUSEWHEEL || m == platform::WM_LBUTTONDOWN ||
           m == platform::WM_MOUSEMOVE || m == platform::WM_LBUTTONUP ||
           m == platform::WM_RBUTTONDOWN || m == platform::WM_RBUTTONUP;
}

}  // namespace

// The bar sits in the lower right corner inside the border and the panel directly to its left.
// With right 1000, bottom 700, f 8, a and b 0, a bar of 200 x 50 and a panel of 300 x 100, the bar
// goes to (792, 642) and the panel to (492, 592).
CompanionPlaces companion_places(const platform::Rect& frame, int f, int a, int b, int bar_width,
                                 int bar_height, int panel_width, int panel_height) {
    CompanionPlaces p;
    p.command_bar =
        platform::Point{frame.right - bar_width + a - f, frame.bottom - bar_height + a - f};
    p.tool_panel = platform::Point{frame.right - bar_width - panel_width + b - f,
                                   frame.bottom - panel_height + a - f};
    return p;
}

// The bar's width is reserved even when the bar is hidden, so the panel does not shift when the
// bar is switched on or off.
void place_companions(WindowId window, bool relayout) {
    const MainWindowState& s = main_window_state;
    CompanionPlaces p =
        companion_places(platform::get_window_rect(window), s.frame_width, s.companion_offset_a,
                         s.companion_offset_b, s.command_bar_width, s.command_bar_height,
                         s.tool_panel_width, s.tool_panel_height);
    if (command_bar_shown()) move_companion(s.command_bar, p.command_bar, relayout);
    if (tool_panel_shown()) move_companion(s.tool_panel, p.tool_panel, relayout);
}

void request_main_window_close(WindowId window) {
    // Long work is still on the stack below this call, so the window must outlive it. The stop
    // request asks that work to end, and the pending flag leaves the closing to
    // finish_pending_close.
    if (pump_reentered()) {
        main_window_state.close_pending = 1;
        main_window_state.stop_request = 1;
        return;
    }
    // A paused run ends as the stop key ends it: its logs and outputs are closed.
    if (run_state.paused && run_state.run_mode != RUN_MODE_IDLE) abandon_run_command(window);
    platform::destroy_window(window);
}

void finish_pending_close() {
    MainWindowState& s = main_window_state;
    // Waits until neither a nested pump nor a command is active, since either could still use the
    // window. It does nothing without a noted request, so it can be called at any time.
    if (!s.close_pending || pump_reentered() || s.command_depth > 0) return;
    s.close_pending = 0;
    s.stop_request = 0;
    // The window may already have gone by another route, so it is checked before it is destroyed.
    if (platform::is_window(s.main_window)) platform::destroy_window(s.main_window);
}

LResult main_window_proc(WindowId window, unsigned message, platform::WParam wparam,
                         platform::LParam lparam) {
    using namespace platform;
    switch (message) {
        case WM_MENUSELECT:
            // Opening a menu stops a spin. The shared slot tells which of the two spins is
            // running; when it is empty, the view spin's id stands in and the cursor is still
            // reset.
            end_timer_cursor(
                window, main_window_state.timer_spin ? main_window_state.timer_spin : TIMER_SPIN);
            return 0;
        case WM_WINDOWPOSCHANGED:
            watch_definitions(window, true);
            // Passed on because, by the Win32 convention, the default handling of this message is
            // what produces the size and move messages.
            return default_window_proc(window, message, wparam, lparam);
        case WM_ACTIVATE:
            if (lo_word(wparam) != WA_INACTIVE) watch_definitions(window, true);
            return 0;
        case WM_CREATE:
            return on_main_window_create(window);
        case WM_DROPFILES:
            handle_dropped_files(window, wparam);
            return 0;
        case WM_PAINT:
            return on_paint(window);
        case WM_SIZE:
            return on_size(window, lparam);
        case WM_MOVE:
            // A minimised window has no meaningful place on the screen for the companions to
            // follow.
            if (!is_iconic(window)) {
                place_companions(window, false);
                place_progress_box(window);
            }
            return 0;
        case WM_COMMAND:
            return dispatch_main_command(window, wparam, lparam);
        case WM_KEYUP:
            handle_key_up(window, wparam, lparam);
            return 0;
        case WM_KEYDOWN:
            handle_key_down(window, wparam, lparam);
            return 0;
        case WM_TIMER:
            on_main_timer(window, static_cast<unsigned>(wparam));
            return 0;
        case WM_CLOSE:
            request_main_window_close(window);
            return 0;
        case WM_DESTROY:
            return on_main_window_destroy(window);
        default:
            break;
    }
    if (is_mouse_message(message)) return on_mouse(window, message, wparam, lparam);
    // The roll message's number is known only at run time, so it cannot be a case label above. The
    // test against 0 keeps an unset number from matching a null message.
    if (main_window_state.wheel_kind == WHEEL_OLD_DRIVER && message != 0 &&
        message == main_window_state.wheel_roll_message) {
        return on_wheel_roll(window, wparam, lparam);
    }
    return default_window_proc(window, message, wparam, lparam);
}
