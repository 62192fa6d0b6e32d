// The follow-ups of a definition file read again by the watcher.
#include "app/definition_watch_links.h"

#include "app/main_title.h"
#include "app/main_window_state.h"
#include "app/workpiece_commands.h"
#include "definitions/define_settings.h"
#include "definitions/definition_watcher.h"
#include "definitions/plugin_table.h"
#include "nc/modal_state.h"
#include "nc/run_shell_hooks.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/machine_position.h"

namespace {

// Only marks the whole panel as needing paint; the drawing follows with its next paint message.
// The window test covers a panel that is not open.
void repaint_tool_panel() {
    const platform::WindowId panel = main_window_state.tool_panel;
    if (platform::is_window(panel)) platform::invalidate_rect(panel, nullptr);
}

// The tool at the program position and the axis triad, in one pane drawing.
void redraw_tool_at_program_position() {
    // Returns before begin_pane_drawing, so the begin and end calls below stay paired.
    if (batch_mode || !workpiece_exists() || !define_settings.tool_display) return;
    run_shell::begin_pane_drawing();
    run_shell::redraw_tool(machine_position.program_position);
    run_shell::draw_axis_triad();
    run_shell::end_pane_drawing();
}

// The watcher passes 0 in redraw_tool to leave the view alone; the title, sound and panel follow
// in either case.
void tool_file_read(platform::WindowId window, int redraw_tool) {
    update_main_title(window);
    play_work_sound("toolchg.wav");
    repaint_tool_panel();
    if (redraw_tool) redraw_tool_at_program_position();
}

// The new reading is applied before the window is invalidated, so the repaint already shows it.
void controller_file_read(platform::WindowId window) {
    apply_controller_reading();
    play_work_sound("workset.wav");
    platform::invalidate_rect(window, nullptr);
    // Paints now instead of waiting for the message queue to empty.
    platform::update_window(window);
}

void machine_file_read(platform::WindowId window) {
    // the instance link's GET and PUT buttons follow the machine's name
    if (plugin_table.sync_module && !batch_mode) {
        // This drawing is closed before redraw_tool_at_program_position opens its own, so the two
        // do not nest.
        run_shell::begin_pane_drawing();
        run_shell::draw_status_panels();
        run_shell::end_pane_drawing();
    }
    update_main_title(window);
    play_work_sound("workset.wav");
    repaint_tool_panel();
    redraw_tool_at_program_position();
}

}  // namespace

// Sets only these three entries; until it has run, the watcher does not reach the functions above.
void install_definition_watch_hooks() {
    DefinitionWatchHooks& h = definition_watch_hooks;
    h.tool_file_read = tool_file_read;
    h.controller_file_read = controller_file_read;
    h.machine_file_read = machine_file_read;
}
