// The ticks of the main window's timers.
#include "app/main_timers.h"

#include <cmath>
#include <cstdio>

#include "app/batch_driver.h"
#include "app/main_title.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/mouse_tools.h"
#include "app/pending_links.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/pane_layout.h"
#include "definitions/settings_records.h"
#include "nc/held_run.h"
#include "nc/instance_sync.h"
#include "nc/modal_state.h"
#include "nc/run_state.h"
#include "nc/sync_memory.h"
#include "nc/wait_files.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"
#include "view/drawing_resources.h"
#include "view/pane_entries.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"
#include "view/view_state.h"
#include "workpiece/check_modes.h"
#include "workpiece/machine_position.h"

namespace {

// Each tick of a main window timer arrives at on_main_timer, which picks the handler by id; the
// handlers step an axis position or a spin angle, do a redraw put off until input settled, resume
// a paused run or start the batch commands. arm_main_timer and kill_main_timer keep the slots of
// main_window_state in step with the shell's timers, and a nonzero slot means the timer is
// running. Both spin ids map to one slot, so arming one spin overwrites the record of the other.
// An id without a slot is still armed and killed, just not recorded.
unsigned* timer_slot(unsigned id) {
    MainWindowState& s = main_window_state;
    switch (id) {
        case TIMER_BUTTON_REPEAT:
            return &s.timer_button_repeat;
        case TIMER_SPIN:
        case TIMER_SPIN2:
            return &s.timer_spin;
        case TIMER_WHEEL_REDRAW:
            return &s.timer_wheel_redraw;
        case TIMER_RUN_WATCH:
            return &s.timer_run_watch;
        case TIMER_RESIZE_REDRAW:
            return &s.timer_resize_redraw;
        case TIMER_BATCH_START:
            return &s.timer_batch_start;
        default:
            return nullptr;
    }
}

// The left and top edges belong to the pane, the right and bottom edges do not, so a point on an
// edge shared by two adjoining panes hits just one of them.
bool in_pane(const PaneRect& r, platform::Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A stamp later than the present counts as 0 ms elapsed. Cast unchecked, a difference of -1 would
// become 4294967295 and end the waiting at once.
std::uint32_t ms_since(std::uint32_t tick) {
    std::int32_t d = platform::ticks_between(tick, platform::shell_now_ms());
    return d < 0 ? 0 : static_cast<std::uint32_t>(d);
}

void redraw_view(platform::WindowId window) {
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
}

void repeat_button(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    platform::Point cursor = platform::screen_to_client(window, platform::get_cursor_pos());
    // Arming again here puts the following ticks on the short repeat interval, whatever delay the
    // first one had.
    arm_main_timer(window, TIMER_BUTTON_REPEAT, BUTTON_REPEAT_MS);
    int code = position_button_at(cursor);
    // Leaving the pressed button ends the stepping and raises the buttons, but the timer was armed
    // again above and is not killed here.
    if (code == 0 || code != s.pressed_button) {
        s.pressed_button = BUTTON_RELEASED_OUTSIDE;
        window_draw_position_buttons_raised(window);
        return;
    }
    // The step grows by half an increment a tick and is truncated before use: from 1.0 the next
    // ticks move by 1, 2, 2 and 3 increments. The cap bounds the speed of a long press.
    if (s.repeat_step < BUTTON_REPEAT_STEP_MAX) s.repeat_step += 0.5;
    double amount = std::trunc(s.repeat_step);
    if (code % 2 == 1) amount = -amount;  // the "-" buttons have odd codes
    // Undoes the numbering of position_button_at: codes 1 and 2 give axis 0, 3 and 4 axis 1, 5 and
    // 6 axis 2.
    int axis = (code - 1) / 2;
    // The unit is the number of increments in one unit of length, so at 1000 an amount of 3 moves
    // the axis by 0.003. A unit of zero or less falls back to 1000, which also keeps the divisions
    // below valid.
    double unit = controller_definition.length_unit > 0 ? controller_definition.length_unit : 1000;
    double position = machine_position.program_position[axis] + amount / unit;
    // Stored as a whole number of increments over the unit, so that rounding errors do not add up
    // over many repeats.
    machine_position.program_position[axis] = round_to_increment(position) / unit;
    window_show_position_panes(window, 1);
}

void spin_view(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    ViewState& v = view_state;
    if (s.spin_mode == 1) {
        v.azimuth = static_cast<float>(spin_wrapped_angle(v.azimuth, s.spin_direction));
    } else {
        // The direction is passed by reference into the window state, so a turn at 0 or 90 degrees
        // holds for the following ticks.
        v.tilt = static_cast<float>(spin_bounced_angle(v.tilt, s.spin_direction, 0.0, 90.0));
    }
    redraw_flags.zoomed_out = 0;
    view_project();
    redraw_view(window);
}

// Clears the zoom-in and zoom-out flags; 1 when one of them was set.
int clear_zoom_flags() {
    // Must be read before the two resets, or the caller would never learn that a zoom was dropped.
    const int was_set = projected_grid.zoomed_in || redraw_flags.zoomed_out;
    projected_grid.zoomed_in = 0;
    redraw_flags.zoomed_out = 0;
    return was_set ? 1 : 0;
}

void spin_light(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    double azimuth = 0.0, tilt = 0.0;
    if (!get_light_angles(azimuth, tilt)) return;
    if (s.spin_mode == 1) {
        azimuth = spin_wrapped_angle(azimuth, s.spin_direction);
    } else {
        tilt = spin_bounced_angle(tilt, s.spin_direction, -90.0, 90.0);
    }
    set_light_angles(azimuth, tilt);
    redraw_flags.stale = 1;
    // Turning the light leaves the nodes where they are, so they are projected again only when a
    // zoom was dropped.
    if (clear_zoom_flags()) project_grid_nodes();
    light_spin_direction(s.spin_mode);
    redraw_view(window);
    show_light_line(window);
}

void full_redraw(platform::WindowId window) {
    clear_zoom_flags();
    redraw_flags.stale = 1;
    project_grid_nodes();
    redraw_view(window);
}

// Redraws in full once the last wheel tick is old enough. The wait is strict: with the boundary
// box off, a timer tick at exactly 200 ms still returns and the next one redraws.
void wheel_redraw(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    std::uint32_t elapsed = ms_since(s.last_wheel_tick);
    if (!define_settings.boundary_box) {
        if (elapsed <= WHEEL_REDRAW_AFTER_FIRST_MS) return;
        kill_main_timer(window, TIMER_WHEEL_REDRAW);
        s.wheel_zoom_pending = 0;
        full_redraw(window);
        return;
    }
    if (elapsed <= WHEEL_REDRAW_AFTER_LAST_MS) return;
    kill_main_timer(window, TIMER_WHEEL_REDRAW);
    s.wheel_zoom_pending = 0;
    // The timer is already dead and the pending flag clear, so a drag in progress drops this
    // redraw instead of postponing it.
    if (drag_in_progress()) return;
    set_cursor(CURSOR_WAIT);
    full_redraw(window);
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}

// The wait flag falls before the command is posted, so the resumed run no longer finds itself
// waiting.
void end_wait(platform::WindowId window) {
    run_state.wait_pending = 0;
    end_timer_cursor(window, TIMER_RUN_WATCH);
    post_run_command_again(window);
}

void watch_run(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    int mode = settings.sync.sync_mode;
    if (mode == SYNC_MODE_NONE) {
        platform::set_foreground_window(window);
        // The phase alternates between 0 and 1, and the title built below shows its stop or wait
        // text only in phase 0, which makes it blink at the timer's pace.
        s.blink_phase ^= 1;
        window_draw_stop_mode_panels(window, s.blink_phase);
        update_main_title(window);
    }
    if (run_state.wait_pending) {
        // In mode 2 the partner's record releases a wait; otherwise (mode 1 too) the wait
        // file's deletion does.
        if (mode == SYNC_MODE_MAPFILE) {
            if (sync_record_state() == 0) end_wait(window);
        } else if (wait_file_gone(run_state.wait_index)) {
            end_wait(window);
        }
    } else if (mode == SYNC_MODE_SYNC && sync_memory.state_block &&
               sync_control_byte() != SYNC_CONTROL_HOLD) {
        // No wait is pending on this path: the run was held by the partner's control byte and goes
        // on as soon as the byte holds anything but the hold value. The state block is tested
        // before the byte is read.
        end_timer_cursor(window, TIMER_RUN_WATCH);
        window_draw_go_pane(window);
        post_run_command_again(window);
    }
}

// Size messages renew last_size_tick, so the costly projection happens once, after the size has
// been left alone for more than 350 ms, and not at each step of a drag.
void resize_redraw(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    if (ms_since(s.last_size_tick) <= RESIZE_REDRAW_AFTER_MS) return;
    set_cursor(CURSOR_WAIT);
    kill_main_timer(window, TIMER_RESIZE_REDRAW);
    s.last_size_tick = platform::shell_now_ms();
    redraw_flags.stale = 1;
    project_grid_nodes();
    // Cleared before the redraw because on_paint leaves the title alone while this flag is set.
    s.resize_redraw_pending = 0;
    redraw_flags.panes = 1;
    redraw_view(window);
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}

}  // namespace

unsigned arm_main_timer(platform::WindowId window, unsigned id, std::uint32_t interval_ms) {
    unsigned handle = platform::set_timer(window, id, interval_ms);
    // A failed timer returns 0, which leaves the slot reading as not running.
    if (unsigned* slot = timer_slot(id)) *slot = handle;
    return handle;
}

void kill_main_timer(platform::WindowId window, unsigned id) {
    platform::kill_timer(window, id);
    unsigned* slot = timer_slot(id);
    // The slot is emptied only if it holds this very id. With the light spin recorded in the
    // shared slot, killing TIMER_SPIN leaves that record intact.
    if (slot && *slot == id) *slot = 0;
}

void end_timer_cursor(platform::WindowId window, unsigned timer_id) {
    platform::set_window_cursor(window, platform::CursorShape::arrow);
    kill_main_timer(window, timer_id);
    main_window_state.spin_active = 0;
}

double spin_wrapped_angle(double angle, int direction) {
    double a = angle + direction * SPIN_STEP_DEGREES;
    if (a >= 360.0) a -= 360.0;
    if (a < 0.0) a += 360.0;
    return a;
}

// Landing exactly on a limit already turns the direction: with a high limit of 90, 87.5 steps to
// 90 and the next step goes back to 87.5.
double spin_bounced_angle(double angle, int& direction, double low, double high) {
    double a = angle + direction * SPIN_STEP_DEGREES;
    if (a >= high) {
        a = high;
        direction = -direction;
    } else if (a <= low) {
        a = low;
        direction = -direction;
    }
    return a;
}

int position_button_at(platform::Point client) {
    for (int axis = 0; axis < 3; ++axis) {
        if (in_pane(pane_layout.plus_buttons[axis], client)) return 2 * axis + 2;
        if (in_pane(pane_layout.minus_buttons[axis], client)) return 2 * axis + 1;
    }
    return 0;
}

// The command is posted, not called, so the timer handler returns before the run resumes. The
// fast-run flag picks the base and the run mode is added to it.
void post_run_command_again(platform::WindowId window) {
    int mode = run_state.run_mode;
    if (mode == RUN_MODE_IDLE) return;
    MenuCommand id = (check_modes.fast_run ? FAST_RUN_COMMAND_BASE : RUN_COMMAND_BASE) + mode;
    platform::post_message(window, platform::WM_COMMAND,
                           platform::make_wparam(static_cast<unsigned>(id), 0), 0);
}

void on_main_timer(platform::WindowId window, unsigned timer_id) {
    MainWindowState& s = main_window_state;
    switch (timer_id) {
        case TIMER_BUTTON_REPEAT:
            repeat_button(window);
            break;
        case TIMER_SPIN:
            spin_view(window);
            break;
        case TIMER_SPIN2:
            spin_light(window);
            break;
        case TIMER_WHEEL_REDRAW:
            wheel_redraw(window);
            break;
        case TIMER_RUN_WATCH:
            // An empty slot marks a tick that was still queued when the timer was killed. The busy
            // flag keeps a tick that arrives inside watch_run from entering it again, and the
            // watch also stands back during a drag or a pending wheel redraw.
            if (s.timer_wheel_redraw || drag_in_progress() || !s.timer_run_watch ||
                s.run_watch_busy) {
                break;
            }
            s.run_watch_busy = 1;
            watch_run(window);
            s.run_watch_busy = 0;
            break;
        case TIMER_RESIZE_REDRAW:
            resize_redraw(window);
            break;
        case TIMER_BATCH_START:
            if (!s.timer_batch_start) break;
            // Killed before the commands run, so a tick arriving during them finds the slot empty
            // and does not start them twice.
            kill_main_timer(window, TIMER_BATCH_START);
            run_batch_commands();
            break;
        default:
            break;
    }
}
