// Check marks from the settings; greying during runs and enabling with a workpiece.
#include "app/menu_marks.h"

#include "app/command_table.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/settings_records.h"
#include "platform/shell/menus.h"
#include "workpiece/check_modes.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"

namespace {

using platform::MenuBy;

// Turns settings and model state into check and grey marks on the main menu. Single items are
// reached by command id; whole popups are located through a command they hold and then addressed
// by parent and position. update_menu_marks rewrites the check marks from the records it reads,
// and along the way refreshes the flag telling whether a check pauses the run. The run functions
// share one routine that greys or enables the same set of items, while enable_workpiece_menus
// applies the conditions that depend on the workpiece.
void mark(platform::MenuId menu, int id, bool on) {
    platform::check_menu_item(menu, id, MenuBy::command, on);
}

void enable(platform::MenuId menu, int id, bool on) {
    platform::enable_menu_item(menu, id, MenuBy::command, on);
}

// Marks the one item of a group that stands for mode (ids[mode]) and clears the others.
void mark_one_of(platform::MenuId menu, const int* ids, int count, int mode) {
    // A mode outside 0 to count - 1 matches no item and leaves the whole group unmarked. With
    // count 3 and mode 1, the second item is checked and the other two are cleared.
    for (int i = 0; i < count; ++i) mark(menu, ids[i], i == mode);
}

// A popup item is addressed by its position in the parent menu, so the position is looked up
// afresh on each call. When the command is not found, nothing changes.
void enable_popup_holding(platform::MenuId menu, int command, bool on) {
    platform::MenuId parent = 0;
    int position = 0;
    if (find_popup_holding(menu, command, parent, position)) {
        platform::enable_menu_item(parent, position, MenuBy::position, on);
    }
}

void mark_check_modes(platform::MenuId menu) {
    // The order of the ids in these arrays is the meaning of the mode numbers: rapid_check 2 marks
    // CMD_RAPID_CHECK_PAUSE, arbor_check 4 marks CMD_ARBOR_CHECK_PAUSE. Reordering an array moves
    // the mark to a wrong item.
    static const int rapid[] = {CMD_RAPID_CHECK_OFF, CMD_RAPID_CHECK_ABORT, CMD_RAPID_CHECK_PAUSE};
    static const int arbor[] = {CMD_ARBOR_CHECK_IGNORE, CMD_ARBOR_CHECK_LENGTH,
                                CMD_ARBOR_CHECK_FORCE, CMD_ARBOR_CHECK_ABORT,
                                CMD_ARBOR_CHECK_PAUSE};
    static const int length[] = {CMD_LENGTH_CHECK_FORCE, CMD_LENGTH_CHECK_LENGTH,
                                 CMD_LENGTH_CHECK_ABORT, CMD_LENGTH_CHECK_PAUSE};
    static const int tip[] = {CMD_TIP_CHECK_FORCE, CMD_TIP_CHECK_LENGTH, CMD_TIP_CHECK_ABORT,
                              CMD_TIP_CHECK_PAUSE};
    const CheckModes& c = check_modes;
    mark_one_of(menu, rapid, 3, c.rapid_check);
    mark_one_of(menu, arbor, 5, c.arbor_check);
    mark_one_of(menu, length, 4, c.length_check);
    mark_one_of(menu, tip, 4, c.tip_check);
    // The numbers are the pause positions in the arrays above and must change with them.
    // spindle_check counts as well, although it has no marks in this function. The flag is derived
    // here, so a changed check mode reaches it when the marks are next updated.
    check_modes.any_check_pauses = (c.rapid_check == 2 || c.arbor_check == 4 ||
                                    c.length_check == 3 || c.tip_check == 3 || c.spindle_check == 2)
                                       ? 1
                                       : 0;
}

void mark_levels(platform::MenuId menu) {
    static const int save[] = {CMD_SAVE_LEVEL_1, CMD_SAVE_LEVEL_2, CMD_SAVE_LEVEL_3};
    // Save levels count from 1 and the array from 0, so level 1 marks CMD_SAVE_LEVEL_1.
    mark_one_of(menu, save, 3, settings.dmf.save_level - 1);
    static const int retention[] = {CMD_RETENTION_LEVEL_1, CMD_RETENTION_LEVEL_2,
                                    CMD_RETENTION_LEVEL_3, CMD_RETENTION_LEVEL_4};
    bool backup = grid_config.backup_enabled != 0;
    bool tags = grid_config.line_layer_enabled != 0;
    // Two switches make four levels: backup with line layer is index 0, backup alone 1, line layer
    // alone 2, neither 3. Index 0 stands for CMD_RETENTION_LEVEL_1.
    int level = backup ? (tags ? 0 : 1) : (tags ? 2 : 3);
    mark_one_of(menu, retention, 4, level);
    // The layers are allocated with the workpiece: the level is fixed once one exists.
    enable_popup_holding(menu, CMD_RETENTION_LEVEL_1, height_grid.state == MODEL_STATE_NONE);
}

static_assert(PLUGIN_MENU_SLOTS <= PLUGIN_MAX_MODULES, "a menu slot per modifier module");

// With on false, all slots are greyed whatever the plug-in. With on true and only_modifying set, a
// slot is enabled just when its module supplies mod_work. The slot number indexes both the
// commands from CMD_MODIFY_PLUGIN_1 upwards and the module table, so the ids must be consecutive.
void set_modifier_items(platform::MenuId menu, bool on, bool only_modifying) {
    for (int i = 0; i < PLUGIN_MENU_SLOTS; ++i) {
        bool may = on && (!only_modifying || plugin_table.modifier_entries[i].mod_work != nullptr);
        enable(menu, CMD_MODIFY_PLUGIN_1 + i, may);
    }
}

// Commands that a paused run must not be interrupted by.
const int RUN_GREYED_COMMANDS[] = {
    CMD_SELECT_NC,
    CMD_SELECT_NC_DEFINE_WORK,
    CMD_REPORT,
    CMD_LOAD_WORK,
    CMD_LOAD_WORK_REVERSE,
    CMD_LOAD_WORK_ROTARY,
    CMD_DEFINE_WORK_2POINTS,
    CMD_OFFSET_WORK,
    CMD_XYZ_CUT,
    CMD_ROTATE_MIRROR,
    CMD_MOVE_WORK,
    CMD_MERGE_WORK,
    CMD_THIN_WORK,
    CMD_D_CODES,
};

void set_run_items(platform::WindowId window, platform::MenuId menu, bool on) {
    for (int id : RUN_GREYED_COMMANDS) enable(menu, id, on);
    // Passing on twice requires mod_work when enabling; when greying, the second argument has no
    // effect.
    set_modifier_items(menu, on, on);
    enable_popup_holding(menu, CMD_SELECT_TTL, on);
    // A changed top-level item is not shown in the bar until the bar is redrawn.
    platform::draw_menu_bar(window);
}

// Searches depth first for the item that opens holder. parent and position are written just on a
// hit, so a caller must test the result before using them.
bool search_popup(platform::MenuId menu, platform::MenuId holder, platform::MenuId& parent,
                  int& position) {
    platform::MenuRecord* m = platform::find_menu(menu);
    if (!m) return false;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        platform::MenuId sub = m->items[i].submenu;
        if (sub == 0) continue;
        if (sub == holder) {
            parent = menu;
            position = static_cast<int>(i);
            return true;
        }
        if (search_popup(sub, holder, parent, position)) return true;
    }
    return false;
}

}  // namespace

int find_popup_holding(platform::MenuId menu, int command, platform::MenuId& parent,
                       int& position) {
    platform::MenuId holder = 0;
    // Works in two steps: find the menu that directly holds the command, then find the item that
    // opens that menu. A command lying directly in the given menu yields 0, since no item below
    // opens the menu itself.
    if (!platform::find_menu_item(menu, command, MenuBy::command, &holder)) return 0;
    return search_popup(menu, holder, parent, position) ? 1 : 0;
}

void update_menu_marks(platform::MenuId menu) {
    const DefineSettings& d = define_settings;
    mark(menu, CMD_SOUND, d.sound);
    mark(menu, CMD_PATH_DURING_RUN, d.path_start);
    mark(menu, CMD_PATH_IN_RESULT, d.path_result);
    mark(menu, CMD_PATH_POINTS, d.construction_point);
    mark(menu, CMD_BOUNDING_BOX, d.boundary_box);
    static const int stops[] = {CMD_STOP_NONE, CMD_STOP_M00, CMD_STOP_M01, CMD_STOP_SINGLE,
                                CMD_STOP_DEFINED};
    mark_one_of(menu, stops, 5, run_stop_options.stop_mode);
    mark_check_modes(menu);
    mark(menu, CMD_DISPLAY_PRECISION, d.optimize_drawing == 2);
    mark(menu, CMD_MESH_DISPLAY, d.mesh_mode);
    mark(menu, CMD_COLOR_BY_TOOL, d.color_mode == 0);
    mark(menu, CMD_COLOR_BY_DIRECTION, d.color_mode != 0);
    // The two colour choices are greyed while the mesh display is on, yet their marks still show
    // the stored colour mode.
    enable(menu, CMD_COLOR_BY_TOOL, !d.mesh_mode);
    enable(menu, CMD_COLOR_BY_DIRECTION, !d.mesh_mode);
    // The item may be absent from the menu, so it is looked up first. Its mark is inverted:
    // checked means nccom_enabled is 0.
    if (platform::find_menu_item(menu, CMD_NCCOM_TOGGLE, MenuBy::command)) {
        mark(menu, CMD_NCCOM_TOGGLE, plugin_tool_state.nccom_enabled == 0);
    }
    mark(menu, CMD_AXES_DISPLAY, d.basic_axis);
    mark(menu, CMD_COMMAND_BAR, settings.save.view_p);
    mark(menu, CMD_TOOL_DISPLAY, d.tool_display);
    mark(menu, CMD_TOOL_PANEL, settings.save.view_t);
    mark(menu, CMD_PROGRESS_BAR, d.progress_bar);
    mark_levels(menu);
    mark(menu, CMD_DIFF_DISPLAY_ALWAYS, d.difference_mode == 1);
    // Any difference mode other than 1 counts as temporary, so exactly one of the pair is checked.
    mark(menu, CMD_DIFF_DISPLAY_TEMP, d.difference_mode != 1);
}

void disable_menus_during_run(platform::WindowId window, platform::MenuId menu) {
    set_run_items(window, menu, false);
}

void enable_menus_after_run(platform::WindowId window, platform::MenuId menu) {
    set_run_items(window, menu, true);
}

void enable_workpiece_menus(platform::MenuId menu) {
    static const int always[] = {
        CMD_SAVE_WORK,       CMD_MERGE_WORK, CMD_ROTATE_MIRROR, CMD_MOVE_WORK,   CMD_OFFSET_WORK,
        CMD_XYZ_CUT,         CMD_THIN_WORK,  CMD_PAINT_ALL,     CMD_STRIP_PAINT, CMD_EMPHASIS,
        CMD_REFERENCE_SHAPE, CMD_PRINT,      CMD_SAVE_IMAGE};
    for (int id : always) enable(menu, id, true);
    set_modifier_items(menu, true, true);
    // Unlike the list above, these three can also be greyed by this call, so it has to be repeated
    // when a condition changes. Removed volume needs the backup layer, which means retention level
    // 1 or 2.
    enable(menu, CMD_STRIP_PEN, define_settings.color_mode == 0);
    enable(menu, CMD_REMOVED_VOLUME, grid_config.backup_enabled != 0);
    enable(menu, CMD_DIFFERENCE_PAINT, !reference_models.reference_path.empty());
}
