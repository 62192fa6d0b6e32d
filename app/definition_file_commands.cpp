// Reading a definition file again on the user's request; see definition_file_commands.h.
#include "app/definition_file_commands.h"

#include "app/file_dialog_kinds.h"
#include "app/main_title.h"
#include "app/main_window_state.h"
#include "app/menu_marks.h"
#include "app/run_commands.h"
#include "app/tool_panel.h"
#include "app/workpiece_commands.h"
#include "definitions/ctl_reader.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/mtl_reader.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "nc/plugin_tool_loaders.h"
#include "platform/shell/windows.h"
#include "view/overlay_hooks.h"
#include "view/pane_entries.h"
#include "workpiece/file_utils.h"
#include "workpiece/height_grid.h"

// Replaces the tool, controller or machine definition in use and brings the display into line with
// it. Each select command first gets a name through take_definition_file_name, which writes it
// straight into definition_files, and only then calls the reader. Afterwards it clears
// main_window_state.file_given, so that the next command opens its dialog again. The tool and
// machine commands and the NC-comment switch end in show_tools_in_use, which applies the display
// requests before it repaints the panel, and draws the tool only if a workpiece exists and tool
// display is on.
void show_tools_in_use() {
    apply_tool_display_requests();
    repaint_tool_panel(0);
    if (workpiece_exists() && define_settings.tool_display) redraw_tool_at_program_position();
}

namespace {

// The tool panel and the tool in the view show the tools just read.
void show_new_tools(platform::WindowId window) {
    show_tools_in_use();
    platform::set_foreground_window(window);
}

// Reads the file already named in definition_files.tool without asking for a name, which lets the
// NC-comment switch use it too. The title is updated last, after the read.
void read_tool_file_again(platform::WindowId window) {
    read_ttl_file();
    main_window_state.file_given = 0;
    update_main_title(window);
}

}  // namespace

// With file_given set, the name is left as it is and no dialog appears, which lets batch work run
// without a user; the result is then 0 only for an empty name.
int take_definition_file_name(platform::WindowId window, int dialog_kind, std::string& name) {
    if (main_window_state.file_given) return name.empty() ? 0 : 1;
    // The dialog starts in the folder of the name now in use. Its answer goes into a separate
    // string, so cancelling leaves the old name intact.
    std::string folder = directory_of(name), chosen;
    if (!choose_definition_file(window, dialog_kind, folder, chosen)) return 0;
    name = chosen;
    return 1;
}

void select_tool_file_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!take_definition_file_name(window, OPEN_TOOL_FILE, definition_files.tool.name))
        return;
    read_tool_file_again(window);
    play_work_sound("toolchg.wav");
    show_new_tools(window);
}

void select_controller_file_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!take_definition_file_name(window, OPEN_CONTROLLER,
                                   definition_files.controller.name)) {
        return;
    }
    read_ctl_file();
    main_window_state.file_given = 0;
    play_work_sound("workset.wav");
    repaint_main_window(window);
    platform::set_foreground_window(window);
}

// A new machine can alter the current tool although its number stays the same. The tool is
// therefore selected again after the read and before anything is drawn.
void select_machine_file_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!take_definition_file_name(window, OPEN_MACHINE,
                                   definition_files.machine.name)) {
        return;
    }
    read_mtl_file();
    // The machine's attachments change the tool's geometry and its clearances.
    select_tool(tool_table.current_tool_number, 1, 0.0);
    // The second selection passes the pitch of the current height grid, and must precede
    // show_new_tools so that the panel and the view show its result.
    select_tool(tool_table.current_tool_number, 0, height_grid.pitch);
    // With the sync module loaded, the status panels depend on the machine's name and have to be
    // drawn again.
    if (plugin_table.sync_module) window_draw_status_panels(window, pane_shell_view());
    main_window_state.file_given = 0;
    update_main_title(window);
    play_work_sound("workset.wav");
    show_new_tools(window);
}

void nccom_toggle_command(platform::WindowId window, platform::WParam, platform::LParam) {
    PluginToolState& p = plugin_tool_state;
    // Any nonzero value counts as on, so the switch ends up as exactly 0 or 1.
    p.nccom_enabled = p.nccom_enabled ? 0 : 1;
    update_menu_marks(main_window_state.main_menu);
    // Switching on loads the tool data from the NC comments; switching off reads the tool file
    // again, so that its data takes their place. Neither way opens a dialog.
    if (p.nccom_enabled)
        load_nccom_file_tool_data();
    else
        read_tool_file_again(window);
    show_new_tools(window);
}
