// Resuming and ending a paused run on the user's request; see paused_run_control.h.
#include "app/paused_run_control.h"

#include "app/button_panes.h"
#include "app/main_timers.h"
#include "app/main_window_state.h"
#include "app/run_commands.h"
#include "definitions/pane_layout.h"
#include "nc/held_run.h"
#include "nc/run_state.h"

int paused_run_accepts_user() {
    return (run_state.paused && run_state.run_mode != RUN_MODE_IDLE && !run_state.wait_pending) ? 1
                                                                                                : 0;
}

void resume_paused_run(platform::WindowId window) {
    if (!paused_run_accepts_user()) return;
    run_state.interference_pause = 0;
    run_state.pause_request = 0;
    end_timer_cursor(window, TIMER_SPIN);
    draw_button_pane(window, pane_layout.go_button, "\tGO", 1);
    // In synchronisation mode 1 a held run is released by its next meeting, which timer 5
    // watches; otherwise the run's command is posted again at once.
    if (go_on_paused_run() != GO_RESUME_NOW) return;
    kill_main_timer(window, TIMER_RUN_WATCH);
    post_run_command_again(window);
}

void end_paused_run(platform::WindowId window) {
    if (!paused_run_accepts_user()) return;
    draw_button_pane(window, pane_layout.esc_button, "\tESC", 1);
    abandon_run_command(window);
}
