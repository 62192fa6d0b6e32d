// The command table, sorted by id, and the dispatcher that walks it.
#include "app/command_table.h"

#include <algorithm>

#include "app/definition_file_commands.h"
#include "app/dialogs/option_dialog_commands.h"
#include "app/editor_link.h"
#include "app/fast_run_commands.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/main_window_state.h"
#include "app/model_save_commands.h"
#include "app/nc_select_command.h"
#include "app/option_commands.h"
#include "app/picture_commands.h"
#include "app/pump.h"
#include "app/report_command.h"
#include "app/run_commands.h"
#include "app/setting_commands.h"
#include "app/sound_bank.h"
#include "app/tool_panel.h"
#include "app/version_box.h"
#include "app/workpiece_commands.h"
#include "app/workpiece_edit_commands.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/switches.h"

// Routes WM_COMMAND of the main window to the function that serves it. The id is looked up by
// binary search in a constant table sorted by id, and the handler found there gets the window,
// wParam and lParam unchanged. While the pump is re-entered, a command with a row runs only if a
// second, short list names it; an id without a row goes to the default window procedure in either
// case. The outcome is recorded in command_dispatch_state, and main_window_state.command_depth is
// raised for the length of the handler call. finish_pending_close runs after that depth has
// dropped again.
CommandDispatchState command_dispatch_state;

namespace {

// What serves the commands that have no handler yet.
const char* const WORK_COMMANDS = "workpiece and file commands";

// Hands the close over to request_main_window_close instead of destroying the window here. Exit is
// on the list below, so this can run while the handler of an outer command is still on the call
// stack.
void exit_command(platform::WindowId window, platform::WParam, platform::LParam) {
    request_main_window_close(window);
}

// Commands that may run while long work pumps messages: they only flip a switch that the
// work reads, redraw, or open an independent window; Exit asks the work to stop first.
const MenuCommand SAFE_DURING_LONG_WORK[] = {
    CMD_VERSION_INFO,   CMD_COMMAND_BAR,  CMD_HELP,       CMD_SOUND,        CMD_PATH_DURING_RUN,
    CMD_PATH_IN_RESULT, CMD_PATH_POINTS,  CMD_TOOL_PANEL, CMD_AXES_DISPLAY, CMD_PROGRESS_BAR,
    CMD_BOUNDING_BOX,   CMD_STOP_NONE,    CMD_STOP_M00,   CMD_STOP_M01,     CMD_STOP_SINGLE,
    CMD_STOP_DEFINED,   CMD_TOOL_DISPLAY, CMD_EXIT,
};

}  // namespace

// Rows must stay in ascending numeric order of id, because find_command_row does a binary search;
// a row out of order can make itself or others unfindable. Place a new row by the value of its
// constant, not by its name or topic. Rows may share a handler, since wParam is passed on and
// still carries the id that tells them apart. The ids written as CMD_MODIFY_PLUGIN_1 + 1 or
// CMD_SIM_PLUGIN_1 + 2 rely on each plug-in group being numbered consecutively. The extern
// declaration in the header gives this const array external linkage.
const CommandRow COMMAND_TABLE[] = {
    {CMD_VERSION_INFO, "CMD_VERSION_INFO", version_info_command, nullptr},
    {CMD_EXIT, "CMD_EXIT", exit_command, nullptr},
    {CMD_AUTO_RESIZE, "CMD_AUTO_RESIZE", setting_dialog_command, nullptr},
    {CMD_TOOL_PARAMETERS, "CMD_TOOL_PARAMETERS", setting_dialog_command, nullptr},
    {CMD_PITCH, "CMD_PITCH", pitch_command, nullptr},
    {CMD_CONTROL_POINT, "CMD_CONTROL_POINT", control_point_command, nullptr},
    {CMD_START_STATE, "CMD_START_STATE", setting_dialog_command, nullptr},
    {CMD_COMMAND_BAR, "CMD_COMMAND_BAR", command_bar_command, nullptr},
    {CMD_MOUSE_MEASURE_A, "CMD_MOUSE_MEASURE_A", mouse_tool_command, nullptr},
    {CMD_MOUSE_MEASURE_B, "CMD_MOUSE_MEASURE_B", mouse_tool_command, nullptr},
    {CMD_MOUSE_MEASURE_DRAG, "CMD_MOUSE_MEASURE_DRAG", mouse_tool_command, nullptr},
    {CMD_MOUSE_WELD, "CMD_MOUSE_WELD", mouse_tool_command, nullptr},
    {CMD_MOUSE_GRIND, "CMD_MOUSE_GRIND", mouse_tool_command, nullptr},
    {CMD_MOUSE_SAND, "CMD_MOUSE_SAND", mouse_tool_command, nullptr},
    {CMD_MOUSE_NC_SEARCH, "CMD_MOUSE_NC_SEARCH", mouse_tool_command, nullptr},
    {CMD_MOUSE_BRUSH, "CMD_MOUSE_BRUSH", mouse_tool_command, nullptr},
    {CMD_MOUSE_HERA, "CMD_MOUSE_HERA", mouse_tool_command, nullptr},
    {CMD_MOUSE_ROTATE, "CMD_MOUSE_ROTATE", mouse_tool_command, nullptr},
    {CMD_MOUSE_LIGHT_DIRECTION, "CMD_MOUSE_LIGHT_DIRECTION", mouse_tool_command, nullptr},
    {CMD_HELP, "CMD_HELP", help_command, nullptr},
    {CMD_SELECT_NC, "CMD_SELECT_NC", select_nc_command, nullptr},
    {CMD_SELECT_NC_DEFINE_WORK, "CMD_SELECT_NC_DEFINE_WORK", select_nc_command, nullptr},
    {CMD_REPORT, "CMD_REPORT", report_command, nullptr},
    {CMD_RUN_REAL, "CMD_RUN_REAL", run_command, nullptr},
    {CMD_RUN_SKIP, "CMD_RUN_SKIP", run_command, nullptr},
    {CMD_RUN_RESULT, "CMD_RUN_RESULT", run_command, nullptr},
    {CMD_TIP_PATH, "CMD_TIP_PATH", run_command, nullptr},
    {CMD_COMMAND_PATH, "CMD_COMMAND_PATH", run_command, nullptr},
    {CMD_COLOR_SETTINGS, "CMD_COLOR_SETTINGS", colour_settings_command, nullptr},
    {CMD_SELECT_TTL, "CMD_SELECT_TTL", select_tool_file_command, nullptr},
    {CMD_SELECT_CTL, "CMD_SELECT_CTL", select_controller_file_command, nullptr},
    {CMD_SELECT_MTL, "CMD_SELECT_MTL", select_machine_file_command, nullptr},
    {CMD_LOAD_WORK, "CMD_LOAD_WORK", load_work_command, nullptr},
    {CMD_LOAD_WORK_REVERSE, "CMD_LOAD_WORK_REVERSE", load_work_command, nullptr},
    {CMD_SAVE_WORK, "CMD_SAVE_WORK", save_work_command, nullptr},
    {CMD_DEFINE_WORK_2POINTS, "CMD_DEFINE_WORK_2POINTS", define_work_two_points_command, nullptr},
    {CMD_OFFSET_WORK, "CMD_OFFSET_WORK", offset_work_command, nullptr},
    {CMD_PAINT_ALL, "CMD_PAINT_ALL", paint_work_command, nullptr},
    {CMD_STRIP_PAINT, "CMD_STRIP_PAINT", paint_work_command, nullptr},
    {CMD_WRITE_STROKES_NC, "CMD_WRITE_STROKES_NC", strokes_nc_command, nullptr},
    {CMD_SOUND, "CMD_SOUND", sound_switch_command, nullptr},
    {CMD_PATH_DURING_RUN, "CMD_PATH_DURING_RUN", switch_command, nullptr},
    {CMD_PATH_IN_RESULT, "CMD_PATH_IN_RESULT", switch_command, nullptr},
    {CMD_PATH_POINTS, "CMD_PATH_POINTS", switch_command, nullptr},
    {CMD_EXPAND_RATE, "CMD_EXPAND_RATE", setting_dialog_command, nullptr},
    {CMD_EDIT_NC, "CMD_EDIT_NC", edit_nc_command, nullptr},
    {CMD_PRINT, "CMD_PRINT", print_command, nullptr},
    {CMD_TOOL_PANEL, "CMD_TOOL_PANEL", tool_panel_command, nullptr},
    {CMD_XYZ_CUT, "CMD_XYZ_CUT", xyz_cut_command, nullptr},
    {CMD_DISCOLORATION, "CMD_DISCOLORATION", discolouration_command, nullptr},
    {CMD_STRIP_PEN, "CMD_STRIP_PEN", strip_pen_command, nullptr},
    {CMD_HOME_PAGE, "CMD_HOME_PAGE", home_page_command, nullptr},
    {CMD_REMOVED_VOLUME, "CMD_REMOVED_VOLUME", removed_volume_command, nullptr},
    {CMD_ROTATE_MIRROR, "CMD_ROTATE_MIRROR", rotate_work_command, nullptr},
    {CMD_MOVE_WORK, "CMD_MOVE_WORK", move_work_command, nullptr},
    {CMD_AXES_DISPLAY, "CMD_AXES_DISPLAY", switch_command, nullptr},
    {CMD_PROGRESS_BAR, "CMD_PROGRESS_BAR", switch_command, nullptr},
    {CMD_RUN_OPTIMIZE, "CMD_RUN_OPTIMIZE", run_command, nullptr},
    {CMD_RAPID_CHECK_ABORT, "CMD_RAPID_CHECK_ABORT", check_mode_command, nullptr},
    {CMD_RAPID_CHECK_OFF, "CMD_RAPID_CHECK_OFF", check_mode_command, nullptr},
    {CMD_ARBOR_CHECK_IGNORE, "CMD_ARBOR_CHECK_IGNORE", check_mode_command, nullptr},
    {CMD_ARBOR_CHECK_ABORT, "CMD_ARBOR_CHECK_ABORT", check_mode_command, nullptr},
    {CMD_BOUNDING_BOX, "CMD_BOUNDING_BOX", switch_command, nullptr},
    {CMD_D_CODES, "CMD_D_CODES", offset_codes_command, nullptr},
    {CMD_H_CODES, "CMD_H_CODES", offset_codes_command, nullptr},
    {CMD_COLOR_BY_TOOL, "CMD_COLOR_BY_TOOL", colour_mode_command, nullptr},
    {CMD_COLOR_BY_DIRECTION, "CMD_COLOR_BY_DIRECTION", colour_mode_command, nullptr},
    {CMD_LENGTH_CHECK_FORCE, "CMD_LENGTH_CHECK_FORCE", check_mode_command, nullptr},
    {CMD_LENGTH_CHECK_ABORT, "CMD_LENGTH_CHECK_ABORT", check_mode_command, nullptr},
    {CMD_LENGTH_CHECK_LENGTH, "CMD_LENGTH_CHECK_LENGTH", check_mode_command, nullptr},
    {CMD_LOAD_WORK_ROTARY, "CMD_LOAD_WORK_ROTARY", load_work_command, nullptr},
    {CMD_REFERENCE_SHAPE, "CMD_REFERENCE_SHAPE", reference_shape_command, nullptr},
    {CMD_BLOCK_SKIP, "CMD_BLOCK_SKIP", block_skip_command, nullptr},
    {CMD_STOP_NONE, "CMD_STOP_NONE", stop_mode_command, nullptr},
    {CMD_STOP_M00, "CMD_STOP_M00", stop_mode_command, nullptr},
    {CMD_STOP_M01, "CMD_STOP_M01", stop_mode_command, nullptr},
    {CMD_STOP_SINGLE, "CMD_STOP_SINGLE", stop_mode_command, nullptr},
    {CMD_STOP_DEFINED, "CMD_STOP_DEFINED", stop_mode_command, nullptr},
    {CMD_SAVE_LEVEL_1, "CMD_SAVE_LEVEL_1", save_level_command, nullptr},
    {CMD_SAVE_LEVEL_2, "CMD_SAVE_LEVEL_2", save_level_command, nullptr},
    {CMD_SAVE_LEVEL_3, "CMD_SAVE_LEVEL_3", save_level_command, nullptr},
    {CMD_RETENTION_LEVEL_1, "CMD_RETENTION_LEVEL_1", retention_level_command, nullptr},
    {CMD_RETENTION_LEVEL_2, "CMD_RETENTION_LEVEL_2", retention_level_command, nullptr},
    {CMD_RETENTION_LEVEL_3, "CMD_RETENTION_LEVEL_3", retention_level_command, nullptr},
    {CMD_RETENTION_LEVEL_4, "CMD_RETENTION_LEVEL_4", retention_level_command, nullptr},
    {CMD_MESH_DISPLAY, "CMD_MESH_DISPLAY", switch_command, nullptr},
    {CMD_ARBOR_CHECK_LENGTH, "CMD_ARBOR_CHECK_LENGTH", check_mode_command, nullptr},
    {CMD_TIP_CHECK_FORCE, "CMD_TIP_CHECK_FORCE", check_mode_command, nullptr},
    {CMD_TIP_CHECK_LENGTH, "CMD_TIP_CHECK_LENGTH", check_mode_command, nullptr},
    {CMD_TIP_CHECK_ABORT, "CMD_TIP_CHECK_ABORT", check_mode_command, nullptr},
    {CMD_DISPLAY_PRECISION, "CMD_DISPLAY_PRECISION", display_precision_command, nullptr},
    {CMD_ARBOR_CHECK_FORCE, "CMD_ARBOR_CHECK_FORCE", check_mode_command, nullptr},
    {CMD_FAST_SKIP, "CMD_FAST_SKIP", fast_run_command, nullptr},
    {CMD_FAST_RESULT, "CMD_FAST_RESULT", fast_run_command, nullptr},
    {CMD_TOOL_DISPLAY, "CMD_TOOL_DISPLAY", tool_display_command, nullptr},
    {CMD_WORK_COORDINATES, "CMD_WORK_COORDINATES", work_coordinates_command, nullptr},
    {CMD_SAVE_IMAGE, "CMD_SAVE_IMAGE", save_image_command, nullptr},
    {CMD_DIFF_DISPLAY_TEMP, "CMD_DIFF_DISPLAY_TEMP", difference_display_command, nullptr},
    {CMD_DIFF_DISPLAY_ALWAYS, "CMD_DIFF_DISPLAY_ALWAYS", difference_display_command, nullptr},
    {CMD_DIFFERENCE_PAINT, "CMD_DIFFERENCE_PAINT", difference_paint_command, nullptr},
    {CMD_EMPHASIS, "CMD_EMPHASIS", highlight_command, nullptr},
    {CMD_MERGE_WORK, "CMD_MERGE_WORK", merge_work_command, nullptr},
    {CMD_THIN_WORK, "CMD_THIN_WORK", thin_work_command, nullptr},
    {CMD_RAPID_CHECK_PAUSE, "CMD_RAPID_CHECK_PAUSE", check_mode_command, nullptr},
    {CMD_ARBOR_CHECK_PAUSE, "CMD_ARBOR_CHECK_PAUSE", check_mode_command, nullptr},
    {CMD_LENGTH_CHECK_PAUSE, "CMD_LENGTH_CHECK_PAUSE", check_mode_command, nullptr},
    {CMD_TIP_CHECK_PAUSE, "CMD_TIP_CHECK_PAUSE", check_mode_command, nullptr},
    {CMD_DEFINE_WORK_ORIGIN, "CMD_DEFINE_WORK_ORIGIN", define_work_by_origin_command, nullptr},
    {CMD_MODIFY_PLUGIN_1, "CMD_MODIFY_PLUGIN_1", nullptr, WORK_COMMANDS},
    {CMD_MODIFY_PLUGIN_1 + 1, "CMD_MODIFY_PLUGIN_2", nullptr, WORK_COMMANDS},
    {CMD_MODIFY_PLUGIN_1 + 2, "CMD_MODIFY_PLUGIN_3", nullptr, WORK_COMMANDS},
    {CMD_NCCOM_TOGGLE, "CMD_NCCOM_TOGGLE", nccom_toggle_command, nullptr},
    {CMD_SIM_PLUGIN_1, "CMD_SIM_PLUGIN_1", simulation_plugin_command, nullptr},
    {CMD_SIM_PLUGIN_1 + 1, "CMD_SIM_PLUGIN_2", simulation_plugin_command, nullptr},
    {CMD_SIM_PLUGIN_1 + 2, "CMD_SIM_PLUGIN_3", simulation_plugin_command, nullptr},
};

// Computed here because the header declares the array without a bound, so sizeof cannot be applied
// to it in files that see only that declaration. It follows the table when rows are added or
// removed.
const std::size_t COMMAND_TABLE_SIZE = sizeof COMMAND_TABLE / sizeof COMMAND_TABLE[0];

// Assigning a fresh record clears the counters, the remembered ids and the row pointer together.
// The nesting depth is kept in main_window_state and is not affected, so a reset inside a handler
// does not upset the depth count.
void reset_command_dispatch() {
    command_dispatch_state = CommandDispatchState{};
}

// Returns a pointer into the constant table, so it stays valid for the whole run and the caller
// frees nothing. With rows 10, 20 and 30, a search for 20 returns its row, while 25 stops at row
// 30 and gives null because the ids differ.
const CommandRow* find_command_row(MenuCommand id) {
    const CommandRow* end = COMMAND_TABLE + COMMAND_TABLE_SIZE;
    // lower_bound yields the first row whose id is not less than the one sought. The comparison
    // takes a row on the left and a plain id on the right, so no dummy row has to be built for the
    // search.
    const CommandRow* row = std::lower_bound(
        COMMAND_TABLE, end, id, [](const CommandRow& r, MenuCommand v) { return r.id < v; });
    // The test against end must come first: an id above the last row yields end, which must not be
    // dereferenced.
    return (row != end && row->id == id) ? row : nullptr;
}

// The list is searched from front to back, so its order does not matter. An id that is not listed
// gives 0, which means a new command is refused during long work until someone adds it
// deliberately.
int command_allowed_during_long_work(MenuCommand id) {
    for (MenuCommand safe : SAFE_DURING_LONG_WORK) {
        if (safe == id) return 1;
    }
    return 0;
}

// The row is looked up before the re-entry test, so an unknown id reaches the default procedure
// and is counted as unknown even during long work. Only a command that passes both tests changes
// last_command, last_row and the nesting depth.
platform::LResult dispatch_main_command(platform::WindowId window, platform::WParam wparam,
                                        platform::LParam lparam) {
    // For WM_COMMAND the high word tells a menu choice (0) from an accelerator key (1), so it has
    // to be cut off before the lookup. For example, 0x0001800D from an accelerator and 0x0000800D
    // from the menu both give 0x800D, which is 32781.
    MenuCommand id = static_cast<MenuCommand>(platform::lo_word(wparam));
    const CommandRow* row = find_command_row(id);
    CommandDispatchState& d = command_dispatch_state;
    if (!row) {
        ++d.unknown_count;
        return platform::default_window_proc(window, platform::WM_COMMAND, wparam, lparam);
    }
    // Work further up the call stack is still using the shared data, so a command that is not
    // listed must not start here. It is dropped, not queued: returning 0 marks the message as
    // handled, and the user has to give the command again.
    if (pump_reentered() && !command_allowed_during_long_work(id)) {
        d.last_refused = id;
        ++d.refused_count;
        return 0;
    }
    // Recorded before the handler runs, so a command nested inside it overwrites these fields. If
    // a run is started and the sound switch arrives through the pump, last_command still reads
    // CMD_SOUND after the run has returned.
    d.last_command = id;
    d.last_row = row;
    d.last_not_connected = row->handler ? 0 : 1;
    // The depth counts handlers on the call stack: 1 inside an ordinary command and 2 inside one
    // that arrives while the first is pumping messages. The decrement below must match it on each
    // path through this block, including the one for a row without a handler.
    ++main_window_state.command_depth;
    if (row->handler) row->handler(window, wparam, lparam);
    --main_window_state.command_depth;
    // Must follow the decrement, so that the command just finished is no longer counted. When Exit
    // is nested in another command, this call is reached first with the depth at 1 and again with
    // the depth at 0 once the outer handler has returned. Refused and unknown ids do not get here.
    finish_pending_close();
    return 0;
}
