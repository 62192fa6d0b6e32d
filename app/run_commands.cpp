// The run commands and the shell's hooks for the run; see run_commands.h.
#include "app/run_commands.h"

#include "app/dialogs/run_option_dialogs.h"
#include "app/main_timers.h"
#include "app/main_title.h"
#include "app/main_window_state.h"
#include "app/menu_marks.h"
#include "app/nc_select_command.h"
#include "app/pending_links.h"
#include "app/progress_box.h"
#include "app/pump.h"
#include "app/run_sounds.h"
#include "nc/machining_run.h"
#include "nc/nc_source.h"
#include "nc/run_end.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "view/difference_lines.h"
#include "view/drawing_resources.h"
#include "view/paint_view.h"
#include "view/pane_entries.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"

// Connects the machining run to the main window. install_run_shell_hooks fills the hook tables
// with the small adapters below, through which the run reaches menus, timers, cursors and panels
// without knowing the window. run_command and abandon_run_command both finish with
// take_run_outcome, which turns the run mode into run_idle, the flag that the modal loop in
// wait_for_run_end is given to watch.
RunCommandState run_command_state;

namespace {

// Looked up at each call, so the hooks can be installed before the window exists.
platform::WindowId main_window() {
    return main_window_state.main_window;
}

// What a run call leaves for the shell: whether a run is still under way, the exit code.
void take_run_outcome() {
    // A paused run also returns to the shell, but its mode is not idle, so run_idle stays 0 until
    // it is resumed and ends or is abandoned.
    run_command_state.run_idle = run_state.run_mode == RUN_MODE_IDLE ? 1 : 0;
    // The exit code is only ever set here; a later run without the request leaves the -1 in place.
    if (machining_run.exit_code_request) main_window_state.exit_code = -1;
}

// The run supplies just the captions, Japanese first; window and NC path are added here.
void open_box(const char* caption_jp, const char* caption_en) {
    open_progress_box_for_nc(main_window(), nc_source.nc_path, caption_jp, caption_en);
}
void disable_menus() {
    disable_menus_during_run(main_window(), main_window_state.main_menu);
}
void enable_menus() {
    enable_menus_after_run(main_window(), main_window_state.main_menu);
}
void title() {
    update_main_title(main_window());
}
void wait_cursor() {
    set_cursor(CURSOR_WAIT);
}
void default_cursor() {
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}
void end_spins() {
    end_timer_cursor(main_window(), TIMER_SPIN);
    end_timer_cursor(main_window(), TIMER_SPIN2);
}
void arm_watch(unsigned interval_ms) {
    arm_main_timer(main_window(), TIMER_RUN_WATCH, interval_ms);
}
void kill_watch() {
    kill_main_timer(main_window(), TIMER_RUN_WATCH);
}
void position_panes(int stamp) {
    window_show_position_panes(main_window(), stamp);
}
void status_panels() {
    window_draw_status_panels(main_window(), pane_shell_view());
}
// Called from the view's painting, so it draws the panels directly instead of going through the
// window as status_panels does.
void painted_status_panels() {
    draw_status_panels(pane_shell_view());
}
void stop_mode_panels() {
    window_draw_stop_mode_panels(main_window(), main_window_state.blink_phase);
}
void nc_panel(int line, const char* block_text) {
    window_show_running_nc_line(main_window(), line, block_text);
}
void rendered_difference_lines() {
    draw_render_difference_lines(main_window_state.difference_display_state);
}
void changed_region(int defer) {
    view_redraw_changed(main_window(), defer);
}
// Only marks the picture; nothing is drawn here.
void picture_stale() {
    redraw_flags.stale = 1;
}
int closing() {
    return main_window_state.stop_request;
}
int ask_optimise_outputs() {
    return run_optimize_nc_dialog(main_window());
}
// The picture is rendered first, then the whole client area is invalidated and painted at once,
// because the message loop may not get to a paint message while a run is working.
void repaint_whole_view() {
    render_view_picture(0);
    platform::invalidate_rect(main_window(), nullptr);
    platform::update_window(main_window());
}

}  // namespace

// A copy of the two values at the time of the call, so it has to be fetched again for each
// drawing.
PaneShellView pane_shell_view() {
    return PaneShellView{main_window_state.blink_phase, main_window_state.mouse_tool};
}

void reset_run_commands() {
    run_command_state = RunCommandState{};
}

void run_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    if (refuse_without_program(window)) return;
    // The low word of wparam is the command number, which tells run_machining what was asked for.
    run_machining(window, platform::lo_word(wparam));
    take_run_outcome();
}

void install_run_shell_hooks() {
    RunShellHooks& h = run_shell_hooks;
    h.pump_messages = pump_messages;
    h.open_progress_box = open_box;
    // This and the closing hook are the variants that test the NC source, so a source without a
    // box has nothing refreshed or closed.
    h.update_progress_box = update_progress_box_for_nc;
    h.close_progress_box = close_progress_box_checked;
    h.disable_menus = disable_menus;
    h.enable_menus = enable_menus;
    h.update_title = title;
    h.set_wait_cursor = wait_cursor;
    h.set_default_cursor = default_cursor;
    h.end_view_spin = end_spins;
    h.arm_run_watch = arm_watch;
    h.kill_run_watch = kill_watch;
    h.optimise_dialog = ask_optimise_outputs;
    h.show_position_panes = position_panes;
    h.draw_stop_mode_panels = stop_mode_panels;
    h.draw_status_panels = status_panels;
    h.draw_nc_panel = nc_panel;
    // These two entries go into the view's own hook table, not the run's, because painting calls
    // them.
    view_paint_hooks.draw_status_panels = painted_status_panels;
    view_paint_hooks.draw_picture_overlays = rendered_difference_lines;
    h.project_grid_nodes = project_grid_nodes;
    h.mark_picture_stale = picture_stale;
    h.repaint_view = repaint_whole_view;
    h.redraw_changed_region = changed_region;
    h.stop_requested = closing;
    h.play_sound = play_run_sound;
    h.stop_sounds = stop_run_sounds;
}

void abandon_run_command(platform::WindowId) {
    abandon_paused_run();
    // Taken after the run was abandoned, so that run_idle reflects the new mode.
    take_run_outcome();
}

int wait_for_run_end(platform::WindowId window) {
    // Computed afresh, since the flag may be older than the present run mode.
    run_command_state.run_idle = run_state.run_mode == RUN_MODE_IDLE ? 1 : 0;
    // The loop gets the flag's address: a command handled inside it that finishes the run sets the
    // flag through take_run_outcome.
    if (!run_command_state.run_idle) platform::run_modal_loop(&run_command_state.run_idle);
    // The mode is tested again because the loop can also end with the run still paused. The result
    // is 1 for a run that ended by itself and 0 for one abandoned below.
    if (run_state.run_mode == RUN_MODE_IDLE) {
        run_command_state.run_idle = 1;
        return 1;
    }
    // Nothing is left that could resume the run: it ends here, as by the stop key.
    run_state.wait_pending = 0;
    abandon_run_command(window);
    return 0;
}
