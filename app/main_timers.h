// The seven timers of the main window: the +/- button repeat, the view and light spins,
// the redraw after wheel zooming, the watch of a paused run, the redraw after resizing and
// the one-shot start of the batch driver. Each armed timer's id is kept in its slot of
// main_window_state (the two spins share one slot). Timer 5 refuses to nest.
#pragma once

#include <cstdint>

#include "platform/shell/shell_types.h"

constexpr double SPIN_STEP_DEGREES = 2.5;
constexpr std::uint32_t SPIN_INTERVAL_MS = 10;
constexpr std::uint32_t BUTTON_FIRST_REPEAT_MS = 500;
constexpr std::uint32_t BUTTON_REPEAT_MS = 1;
constexpr double BUTTON_REPEAT_STEP_MAX = 1000.0;
constexpr std::uint32_t WHEEL_REDRAW_TICK_MS = 100;
constexpr std::uint32_t WHEEL_REDRAW_AFTER_FIRST_MS = 200;  // BOUNDARY BOX off
constexpr std::uint32_t WHEEL_REDRAW_AFTER_LAST_MS = 500;   // BOUNDARY BOX on
constexpr std::uint32_t RUN_BLINK_MS = 500;
constexpr std::uint32_t RUN_WAIT_FILE_MS = 100;
constexpr std::uint32_t RESIZE_REDRAW_TICK_MS = 50;
constexpr std::uint32_t RESIZE_REDRAW_AFTER_MS = 350;
constexpr std::uint32_t BATCH_START_AFTER_PAINT_MS = 10;
constexpr std::uint32_t BATCH_START_AFTER_SIZE_MS = 100;

// Arms timer id of the window and keeps its id in its slot; returns the id (0 on failure).
unsigned arm_main_timer(platform::WindowId window, unsigned id, std::uint32_t interval_ms);
// Kills the timer and empties its slot.
void kill_main_timer(platform::WindowId window, unsigned id);

// The arrow cursor again, the timer killed, the spin no longer active.
void end_timer_cursor(platform::WindowId window, unsigned timer_id);

// WM_TIMER of the main window.
void on_main_timer(platform::WindowId window, unsigned timer_id);

// One spin step of an azimuth: angle + direction x 2.5, wrapped into [0, 360).
double spin_wrapped_angle(double angle, int direction);
// One spin step of a tilt: angle + direction x 2.5 clamped to [low, high]; the direction
// turns round when a limit is reached.
double spin_bounced_angle(double angle, int& direction, double low, double high);

// The button under a client point: 1 X-, 2 X+, 3 Y-, 4 Y+, 5 Z-, 6 Z+, 0 none.
int position_button_at(platform::Point client);

// Posts the paused run's command again (CMD_REPORT + run mode, or the fast-run base + run
// mode for a fast run); nothing when no run mode is set.
void post_run_command_again(platform::WindowId window);

