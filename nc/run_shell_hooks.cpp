// The run's hook table and its guarded callers.
#include "nc/run_shell_hooks.h"

#include "definitions/define_settings.h"

// Passes the machining run's requests for display, sound and dialogs to function pointers in one
// shared table. Each caller tests its entry at the moment of the call, so the run needs no checks
// of its own and works with a table that is empty or partly filled. The callers that return a
// value supply one that lets the run continue when nothing is connected.
RunShellHooks run_shell_hooks;

// A fresh table sets every entry to null, including any added later.
void reset_run_shell_hooks() {
    run_shell_hooks = RunShellHooks{};
}

namespace run_shell {

namespace {
// Returns a reference, not a copy, so an entry set or emptied between two calls counts from the
// next one.
const RunShellHooks& h() {
    return run_shell_hooks;
}
}  // namespace

void pump_messages() {
    if (h().pump_messages) h().pump_messages();
}
void open_progress_box(const char* caption_jp, const char* caption_en) {
    if (h().open_progress_box) h().open_progress_box(caption_jp, caption_en);
}
void update_progress_box() {
    if (h().update_progress_box) h().update_progress_box();
}
void close_progress_box() {
    if (h().close_progress_box) h().close_progress_box();
}
void disable_menus() {
    if (h().disable_menus) h().disable_menus();
}
void enable_menus() {
    if (h().enable_menus) h().enable_menus();
}
void update_title() {
    if (h().update_title) h().update_title();
}
void set_wait_cursor() {
    if (h().set_wait_cursor) h().set_wait_cursor();
}
void set_default_cursor() {
    if (h().set_default_cursor) h().set_default_cursor();
}
void end_view_spin() {
    if (h().end_view_spin) h().end_view_spin();
}
void arm_run_watch(unsigned interval_ms) {
    if (h().arm_run_watch) h().arm_run_watch(interval_ms);
}
void kill_run_watch() {
    if (h().kill_run_watch) h().kill_run_watch();
}
// The fallback is 1, the OK answer, so a run without a dialog goes on as if the user had accepted.
int optimise_dialog() {
    return h().optimise_dialog ? h().optimise_dialog() : 1;
}
void editor_goto_line(int line) {
    if (h().editor_goto_line) h().editor_goto_line(line);
}
// The setting is read on each call, so a change applies from the next sound.
void play_sound(int sound) {
    if (define_settings.sound && h().play_sound) h().play_sound(sound);
}
void stop_sounds() {
    if (define_settings.sound && h().stop_sounds) h().stop_sounds();
}
void tool_selected() {
    if (h().tool_selected) h().tool_selected();
}
void repaint_tool_panel(int kind) {
    if (h().repaint_tool_panel) h().repaint_tool_panel(kind);
}
void repaint_command_bar() {
    if (h().repaint_command_bar) h().repaint_command_bar();
}
void begin_pane_drawing() {
    if (h().begin_pane_drawing) h().begin_pane_drawing();
}
void end_pane_drawing() {
    if (h().end_pane_drawing) h().end_pane_drawing();
}
void draw_nc_panel(int line, const char* block_text) {
    if (h().draw_nc_panel) h().draw_nc_panel(line, block_text);
}
void show_position_panes(int stamp) {
    if (h().show_position_panes) h().show_position_panes(stamp);
}
void draw_status_panels() {
    if (h().draw_status_panels) h().draw_status_panels();
}
void draw_stop_mode_panels() {
    if (h().draw_stop_mode_panels) h().draw_stop_mode_panels();
}
void draw_move_path(int pens) {
    if (h().draw_move_path) h().draw_move_path(pens);
}
// Defer 1 with a tool redraw connected passes 1, and the caller must then follow with redraw_tool
// or the window keeps the old region. Defer 1 without one passes 0, and any other nonzero value is
// reduced to 1.
void redraw_changed_region(int defer) {
    // A deferred copy is left to the tool redraw; without one the region is copied now.
    if (h().redraw_changed_region) h().redraw_changed_region(defer && h().redraw_tool ? 1 : 0);
}
void redraw_tool(const double position[3]) {
    if (h().redraw_tool) h().redraw_tool(position);
}
void draw_tool(const double position[3]) {
    if (h().draw_tool) h().draw_tool(position);
}
void draw_axis_triad() {
    if (h().draw_axis_triad) h().draw_axis_triad();
}
void project_grid_nodes() {
    if (h().project_grid_nodes) h().project_grid_nodes();
}
void mark_picture_stale() {
    if (h().mark_picture_stale) h().mark_picture_stale();
}
void repaint_view() {
    if (h().repaint_view) h().repaint_view();
}

// An empty entry must answer 0, because 1 would end the run.
int stop_requested() {
    return h().stop_requested ? h().stop_requested() : 0;
}
}  // namespace run_shell
