// Switches, check modes, levels, colour mode, display step, difference display and mouse
// tools; see option_commands.h. The commands are tables of (id, value) walked by short
// handlers, so the menu marks and the title follow from one place.
#include "app/option_commands.h"

#include <thread>

#include "app/main_title.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/menu_marks.h"
#include "app/pending_links.h"
#include "workpiece/stroke_list.h"
#include "app/progress_box.h"
#include "app/workpiece_commands.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "platform/shell/keys.h"
#include "platform/shell/menus.h"
#include "platform/shell/windows.h"
#include "view/drawing_resources.h"
#include "view/pane_entries.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "workpiece/check_modes.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/reference_models.h"

namespace {

// Turns the command id in the low word of wparam into a new value of a global setting, then brings
// the display into line with it. Ids become values through a switch, a table or their distance
// from the first id of a group. The value is stored before the marks, the title or the picture are
// refreshed, as these are drawn from the stored settings. Handlers that recompute the picture show
// the wait cursor and afterwards restore that of the current mouse tool.
MenuCommand command_of(platform::WParam wparam) {
    return static_cast<MenuCommand>(platform::lo_word(wparam));
}

void marks() {
    update_menu_marks(main_window_state.main_menu);
}

void default_cursor() {
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}

// The [Define] switch of each switch command.
int* switch_of(MenuCommand id) {
    // Returns a pointer into define_settings, so that switch_command can flip the value in place;
    // null means that the id is no switch, and the command then does nothing.
    DefineSettings& d = define_settings;
    switch (id) {
        case CMD_PATH_DURING_RUN:
            return &d.path_start;
        case CMD_PATH_IN_RESULT:
            return &d.path_result;
        case CMD_PATH_POINTS:
            return &d.construction_point;
        case CMD_BOUNDING_BOX:
            return &d.boundary_box;
        case CMD_PROGRESS_BAR:
            return &d.progress_bar;
        case CMD_AXES_DISPLAY:
            return &d.basic_axis;
        case CMD_MESH_DISPLAY:
            return &d.mesh_mode;
        default:
            return nullptr;
    }
}

// What showing a switched value needs beyond the marks.
void follow_switch(platform::WindowId window, MenuCommand id, int on) {
    switch (id) {
        case CMD_PROGRESS_BAR:
            if (!on) close_progress_box();
            break;
        case CMD_AXES_DISPLAY:
            if (on) {
                // The marks are drawn straight onto the window, so they can be added without a new
                // picture but need a repaint to go away.
                window_draw_origin_marks(window);
            } else {
                // The paint copies the memory picture, which holds no marks.
                redraw_flags.view_only = 1;
                platform::invalidate_rect(window, nullptr);
                platform::update_window(window);
            }
            break;
        case CMD_MESH_DISPLAY:
            if (!workpiece_exists()) break;
            set_cursor(CURSOR_WAIT);
            redraw_main_view(window);
            default_cursor();
            break;
        default:
            break;
    }
}

// One row says which field a command sets and to what. The member pointer lets a single loop serve
// all four checks.
struct CheckModeRow {
    MenuCommand id;
    int CheckModes::*mode;
    int value;
};

// A value has a meaning only within its own check: abort is 1 for rapid, 3 for the arbor and 2 for
// length and tip. Rows must therefore not be copied from one group to another without checking the
// number.
constexpr CheckModeRow CHECK_MODE_ROWS[] = {
    {CMD_RAPID_CHECK_OFF, &CheckModes::rapid_check, 0},
    {CMD_RAPID_CHECK_ABORT, &CheckModes::rapid_check, 1},
    {CMD_RAPID_CHECK_PAUSE, &CheckModes::rapid_check, 2},
    {CMD_ARBOR_CHECK_IGNORE, &CheckModes::arbor_check, 0},
    {CMD_ARBOR_CHECK_LENGTH, &CheckModes::arbor_check, 1},
    {CMD_ARBOR_CHECK_FORCE, &CheckModes::arbor_check, 2},
    {CMD_ARBOR_CHECK_ABORT, &CheckModes::arbor_check, 3},
    {CMD_ARBOR_CHECK_PAUSE, &CheckModes::arbor_check, 4},
    {CMD_LENGTH_CHECK_FORCE, &CheckModes::length_check, 0},
    {CMD_LENGTH_CHECK_LENGTH, &CheckModes::length_check, 1},
    {CMD_LENGTH_CHECK_ABORT, &CheckModes::length_check, 2},
    {CMD_LENGTH_CHECK_PAUSE, &CheckModes::length_check, 3},
    {CMD_TIP_CHECK_FORCE, &CheckModes::tip_check, 0},
    {CMD_TIP_CHECK_LENGTH, &CheckModes::tip_check, 1},
    {CMD_TIP_CHECK_ABORT, &CheckModes::tip_check, 2},
    {CMD_TIP_CHECK_PAUSE, &CheckModes::tip_check, 3},
};

// The ramps of the three code brushes follow the colour mode.
void switch_colour_mode(int mode) {
    set_cursor(CURSOR_WAIT);
    // The mode is stored before the ramps are rebuilt, because they are computed for the stored
    // mode. The wait cursor stays on until the caller restores it.
    define_settings.color_mode = mode;
    rebuild_code_ramps();
}

}  // namespace

void redraw_main_view(platform::WindowId window) {
    // The flag has to be set first, because update_window paints before it returns and would
    // otherwise show the old picture.
    redraw_flags.stale = 1;
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
}

void switch_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    const MenuCommand id = command_of(wparam);
    int* value = switch_of(id);
    if (!value) return;
    *value = *value ? 0 : 1;
    // Receives the value after the flip, so 1 means that the display has just been switched on.
    follow_switch(window, id, *value);
    marks();
}

void check_mode_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    const MenuCommand id = command_of(wparam);
    for (const CheckModeRow& row : CHECK_MODE_ROWS) {
        if (row.id != id) continue;
        // The member access row.mode binds before the .* operator, so this writes the field of
        // check_modes that the row names. An id without a row changes nothing.
        check_modes.*row.mode = row.value;
        marks();
        update_main_title(window);
        return;
    }
}

void stop_mode_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    // The ids of the stop modes must stay consecutive: CMD_STOP_NONE gives 0 and the id two above
    // it gives 2.
    run_stop_options.stop_mode = command_of(wparam) - CMD_STOP_NONE;
    window_draw_stop_mode_panels(window, main_window_state.blink_phase);
    marks();
}

void save_level_command(platform::WindowId, platform::WParam wparam, platform::LParam) {
    // Levels count from 1, so the first id gives 1 and the third gives 3; this needs consecutive
    // ids.
    settings.dmf.save_level = command_of(wparam) - CMD_SAVE_LEVEL_1 + 1;
    marks();
}

void retention_level_command(platform::WindowId, platform::WParam wparam, platform::LParam) {
    if (height_grid.state != MODEL_STATE_NONE) return;
    const int level = command_of(wparam) - CMD_RETENTION_LEVEL_1 + 1;
    set_grid_data_level(level);
    // The removed volume is worked out against the backup, so its command follows backup_enabled,
    // which is read only after the new level has been set.
    platform::enable_menu_item(main_window_state.main_menu, CMD_REMOVED_VOLUME,
                               platform::MenuBy::command, grid_config.backup_enabled != 0);
    // Without line tags the NC-line search cannot work: the mouse falls back to rotate.
    if (!grid_config.line_layer_enabled) main_window_state.mouse_tool = MOUSE_ROTATE;
    marks();
}

void colour_mode_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    const int mode = command_of(wparam) == CMD_COLOR_BY_DIRECTION ? 1 : 0;
    if (define_settings.color_mode == mode) return;
    switch_colour_mode(mode);
    if (workpiece_exists()) {
        redraw_main_view(window);
        play_work_sound("workset.wav");
    }
    // Needed without a workpiece too, since switch_colour_mode has set the wait cursor in either
    // case.
    default_cursor();
    marks();
    enable_workpiece_menus(main_window_state.main_menu);
    update_main_title(window);
}

void display_precision_command(platform::WindowId window, platform::WParam, platform::LParam) {
    DefineSettings& d = define_settings;
    // The value 2 is the switched-on state. Leaving it goes back to the setting kept in
    // optimize_drawing_copy: a copy of 1 gives 1, any other copy gives 0.
    if (d.optimize_drawing == 2)
        d.optimize_drawing = d.optimize_drawing_copy == 1 ? 1 : 0;
    else
        d.optimize_drawing = 2;
    if (workpiece_exists()) {
        set_cursor(CURSOR_WAIT);
        // The step comes first, then the visible range, then the projection of the nodes; the
        // redraw is last because it draws from these results.
        set_display_step(1);
        compute_visible_grid_range();
        project_grid_nodes();
        redraw_main_view(window);
        default_cursor();
    }
    marks();
}

void difference_display_command(platform::WindowId window, platform::WParam wparam,
                                platform::LParam) {
    DefineSettings& d = define_settings;
    if (command_of(wparam) == CMD_DIFF_DISPLAY_ALWAYS) {
        if (d.difference_mode == 1) return;
        d.difference_mode = 1;
        marks();
        // Without a basic grid there is nothing to show a difference against, so the picture stays
        // as it is.
        if (reference_models.basic_grid) redraw_main_view(window);
        return;
    }
    // The other command only takes mode 1 back to 0; any other value is left alone, and no redraw
    // is started here.
    if (d.difference_mode != 1) return;
    d.difference_mode = 0;
    marks();
}

void mouse_tool_command(platform::WindowId, platform::WParam wparam, platform::LParam) {
    MainWindowState& s = main_window_state;
    const MenuCommand id = command_of(wparam);
    int tool = MOUSE_ROTATE;
    switch (id) {
        case CMD_MOUSE_MEASURE_A:
            tool = MOUSE_MEASURE_A;
            // The two tools share the watched cell and differ in this flag, so each has to set it;
            // otherwise the choice made before would carry over.
            watched_cell.exact_height = 1;
            break;
        case CMD_MOUSE_MEASURE_B:
            tool = MOUSE_MEASURE_B;
            watched_cell.exact_height = 0;
            break;
        case CMD_MOUSE_ROTATE:
            tool = MOUSE_ROTATE;
            break;
        case CMD_MOUSE_LIGHT_DIRECTION:
            tool = MOUSE_LIGHT_DIRECTION;
            break;
        default:
            // The distance from the first id is the distance from the first tool, so the order of
            // the menu ids and that of the MOUSE_ values have to match.
            tool = id - CMD_MOUSE_MEASURE_DRAG + MOUSE_MEASURE_DRAG;  // 250..256 -> 1..7
            break;
    }
    // Stored before the cursor and the drags are dealt with, so that code called from here already
    // finds the new tool.
    s.mouse_tool = tool;
    set_cursor(tool == MOUSE_ROTATE ? CURSOR_ROTATE : CURSOR_MODE);
    end_all_drags();
    // Rotating and setting the light pick no points, so the list of picked points survives a
    // change to these tools.
    if (tool == MOUSE_ROTATE || tool == MOUSE_LIGHT_DIRECTION) return;
    if (!platform::key_is_down(platform::VK_CONTROL)) restart_stroke_list();
    window_show_pick_panes(main_window_state.main_window, tool);
}
