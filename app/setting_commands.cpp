// Dialog-backed setting commands, companions, help and strokes; see setting_commands.h.
#include "app/setting_commands.h"

#include <cmath>
#include <filesystem>

#include "app/button_panes.h"
#include "app/dialogs/color_dialog.h"
#include "app/dialogs/display_dialogs.h"
#include "app/dialogs/run_option_dialogs.h"
#include "app/file_dialog_kinds.h"
#include "app/main_window.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/menu_marks.h"
#include "app/option_commands.h"
#include "app/mouse_tools.h"
#include "app/pending_links.h"
#include "app/workpiece_commands.h"
#include "definitions/pane_layout.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_open.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "platform/system.h"
#include "view/pane_entries.h"
#include "view/drawing_resources.h"
#include "view/view_bitmap.h"
#include "workpiece/file_utils.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/view_fit.h"

// Runs the setting dialogs behind the menu commands and carries confirmed values into the grid,
// the machine position, the settings and the panes. A command asks first and returns early on a
// cancel where a follow-up exists; the follow-up then writes the shared records before it redraws,
// because the panes are drawn from those records. Buttons are redrawn here with state 0, which
// releases the ones a click on the status column drew pressed. The remaining commands toggle the
// command bar, open the help and home page, and write the strokes.
SettingDialogState setting_dialog_state;

namespace {

// Also ends a wait cursor: the shape is worked out from the mode switch and the current mouse
// tool, so callers need not remember the one before.
void default_cursor() {
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}

void marks() {
    update_menu_marks(main_window_state.main_menu);
}

// The memory picture over the view again, with the tool and the triad drawn over it.
void show_picture_with_overlays(platform::WindowId window) {
    // Set before the update below, since update_window has the window painted at once instead of
    // waiting for the message loop.
    redraw_flags.view_only = 1;
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
}

// Both places are worked out from the main window's rectangle at the time of the call, so a
// companion shown later lands beside a window that has moved meanwhile.
platform::Point companion_place(platform::WindowId window, bool tool_panel) {
    const MainWindowState& s = main_window_state;
    const CompanionPlaces p =
        companion_places(platform::get_window_rect(window), s.frame_width, s.companion_offset_a,
                         s.companion_offset_b, s.command_bar_width, s.command_bar_height,
                         s.tool_panel_width, s.tool_panel_height);
    return tool_panel ? p.tool_panel : p.command_bar;
}

}  // namespace

void reset_setting_dialog_state() {
    setting_dialog_state = SettingDialogState{};
}

// An id without a dialog here gives 0, the same answer as a cancelled dialog.
int ask_setting_dialog(platform::WindowId window, int command) {
    switch (command) {
        case CMD_AUTO_RESIZE:
            return run_auto_resize_dialog(window);
        case CMD_TOOL_PARAMETERS:
            return run_tool_parameter_dialog(window);
        case CMD_START_STATE:
            return run_initial_condition_dialog(window);
        case CMD_EXPAND_RATE:
            return run_expand_rate_dialog(window);
        default:
            return 0;
    }
}
int ask_colours(platform::WindowId window) {
    return run_color_dialog(window);
}
int ask_discolouration(platform::WindowId window) {
    return run_discoloration_dialog(window);
}
int ask_pitch(platform::WindowId window, double& pitch) {
    // The dialog returns only its answer, so the confirmed value is read back from grid_config. On
    // a cancel the caller's pitch stays as it was.
    if (!run_pitch_dialog(window)) return 0;
    pitch = grid_config.configured_pitch;
    return 1;
}
int ask_control_point(platform::WindowId window, double point[3]) {
    // The dialog starts from the current position but edits the caller's copy; machine_position
    // changes only when apply_control_point stores the result.
    for (int k = 0; k < 3; ++k) point[k] = machine_position.program_position[k];
    return run_control_point_dialog(window, point);
}
int ask_offset_codes(platform::WindowId window) {
    return run_offset_codes_dialog(window, setting_dialog_state.offset_kind);
}
int ask_work_coordinates(platform::WindowId window) {
    return run_work_coordinates_dialog(window);
}

void setting_dialog_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    ask_setting_dialog(window, platform::lo_word(wparam));
}

void show_changed_colours(platform::WindowId window) {
    redraw_main_view(window);
    default_cursor();
    play_work_sound("workset.wav");
}

void colour_settings_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (ask_colours(window)) show_changed_colours(window);
}

void discolouration_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!ask_discolouration(window)) return;
    // Levels in the wrong order, such as upper 3 with lower 5, bring neither a redraw nor the
    // sound, even though the dialog was confirmed.
    if (discolour_levels.upper_level >= discolour_levels.lower_level) show_changed_colours(window);
}

void apply_work_pitch(platform::WindowId window, double pitch) {
    // Written as a negated comparison so that NaN is refused too, as every comparison with NaN is
    // false; isfinite then refuses infinity.
    if (!(pitch > 0.0) || !std::isfinite(pitch)) return;
    // Remembered even when a workpiece exists and the grid keeps its own pitch.
    setting_dialog_state.pitch = pitch;
    if (workpiece_exists()) {
        // Confirming the pitch the grid already has shows no message.
        if (pitch != height_grid.pitch) {
            show_work_message(window,
                              ui_text("Work pitch is reflected, When redefining work.",
                                      "被切削材の精度は、再定義時に反映されます。"),
                              "KIRNEX2000");
        }
    } else {
        GridConfig& g = grid_config;
        g.work_pitch = pitch;
        g.configured_pitch = pitch;
        // The move pitch follows only in automatic mode: a pitch of 0.5 with a factor of 2 gives
        // 1.0. Otherwise the user's own move pitch stays.
        if (g.auto_move_pitch) g.move_pitch = pitch * g.move_pitch_factor;
        height_grid.pitch = pitch;
        // Kept in step with the pitch: 0.5 gives a cell area of 0.25. Changing one without the
        // other would leave the grid's two values contradicting each other.
        height_grid.cell_area = pitch * pitch;
        // Comes after the grid values, so that the tool is selected again with the grid already at
        // the new pitch.
        select_tool(tool_table.current_tool_number, 0, pitch);
    }
    // Takes the grid's pitch and not the argument, so with an existing workpiece the button goes
    // on showing the pitch really in use.
    draw_button_pane(window, pane_layout.workpiece_values[0], pitch_button_text(height_grid.pitch),
                     0);
}

void pitch_command(platform::WindowId window, platform::WParam, platform::LParam) {
    double pitch = 0.0;
    if (ask_pitch(window, pitch)) apply_work_pitch(window, pitch);
}

void apply_control_point(platform::WindowId window, const double point[3]) {
    draw_button_pane(window, pane_layout.control_point_heading,
                     ui_text("\tControl Point", "\t制御点座標値"), 0);
    // Stored before the panes and the picture are redrawn, as both show the program position.
    for (int k = 0; k < 3; ++k) machine_position.program_position[k] = point[k];
    // Stays up during the redraw; default_cursor at the end takes it away.
    set_cursor(CURSOR_WAIT);
    window_show_position_panes(window, 1);
    show_picture_with_overlays(window);
    default_cursor();
}

void control_point_command(platform::WindowId window, platform::WParam, platform::LParam) {
    double point[3];
    if (ask_control_point(window, point)) apply_control_point(window, point);
}

void offset_codes_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    // One handler serves both tables, and the command id in the low word of wparam tells them
    // apart.
    const bool length = platform::lo_word(wparam) == CMD_H_CODES;
    // Must be set before ask_offset_codes, which takes the table to open from this state and not
    // from a parameter.
    setting_dialog_state.offset_kind = length ? OFFSET_KIND_H : OFFSET_KIND_D;
    ask_offset_codes(window);
    // The dialog's answer is not looked at: the button that opened it is released after a cancel
    // as well.
    if (length)
        draw_button_pane(window, pane_layout.length_offset, ui_text("\tH-Code", "\t長補正値"), 0);
    else
        draw_button_pane(window, pane_layout.radius_offset, ui_text("\tD-Code", "\t径補正値"), 0);
}

void work_coordinates_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!ask_work_coordinates(window)) return;
    draw_button_pane(window, pane_layout.work_coordinates, ui_text("\tWorkpiece", "\tﾜｰｸ座標"), 0);
}

void command_bar_command(platform::WindowId window, platform::WParam, platform::LParam) {
    MainWindowState& s = main_window_state;
    // Without a command bar window only the setting and its menu mark change.
    if (s.command_bar) {
        // Moved first and shown afterwards, so that the bar does not appear at its old place and
        // then jump.
        const platform::Point at = companion_place(window, false);
        platform::set_window_position(s.command_bar, at.x, at.y);
        // view_p still holds the old state here, so a set flag means hide. The flip has to stay
        // below this call. SW_SHOWNA shows the bar without activating it.
        platform::show_window(s.command_bar,
                              settings.save.view_p ? platform::SW_HIDE : platform::SW_SHOWNA);
    }
    settings.save.view_p = settings.save.view_p ? 0 : 1;
    marks();
    platform::set_focus(window);
}

void tool_display_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // Posted, not sent, so the key is handled after this command has returned.
    platform::post_message(window, platform::WM_KEYDOWN, 'T', 0);
}

std::string help_file_path() {
    const std::string relative = "HELP/index.htm";
    // The relative path is looked up from the current folder. The fallback path is returned
    // without a check that it exists.
    if (std::filesystem::exists(relative)) return relative;
    return platform::program_folder() + "/" + relative;
}

void help_command(platform::WindowId, platform::WParam, platform::LParam) {
    platform::shell_open(help_file_path());
}

void home_page_command(platform::WindowId, platform::WParam, platform::LParam) {
    platform::shell_open(KIRNEX_HOME_PAGE);
}

void strokes_nc_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // A copy serves as the dialog's suggestion, so the name chosen here is not written back to
    // main_window_state.
    std::string path = main_window_state.stroke_nc_name;
    std::string folder = directory_of(path);
    if (!choose_save_file(window, SAVE_NC_DATA, folder, path)) return;
    set_cursor(CURSOR_WAIT);
    write_strokes_nc_file(window, path);
    default_cursor();
}
