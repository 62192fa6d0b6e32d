// Clicks on the status column's buttons; see status_buttons.h.
#include "app/status_buttons.h"

#include <cmath>

#include "app/button_panes.h"
#include "app/definition_editing.h"
#include "app/instance_offsets.h"
#include "app/main_timers.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/paused_run_control.h"
#include "definitions/controller_definition.h"
#include "definitions/pane_layout.h"
#include "definitions/plugin_table.h"
#include "nc/modal_state.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/switches.h"
#include "view/pane_entries.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

using platform::WindowId;

// Finds which status column button lies under a click and starts its action. click_status_button
// tries the controller pane, then the groups of offset, run, workpiece and jog buttons, and stops
// at the first that answers true. Most buttons only post a menu command, so its work, such as a
// dialog, begins after the click has been handled. The jog buttons, GET, PUT, GO and ESC act
// directly.
bool inside(const PaneRect& r, platform::Point p) {
    // The left and top edges count, the right and bottom do not: a pane from 10 to 20 takes x 10
    // to 19, so two panes sharing an edge never both match.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void post_command(WindowId window, MenuCommand id) {
    platform::post_message(window, platform::WM_COMMAND,
                           platform::make_wparam(static_cast<unsigned>(id), 0), 0);
}

// A button drawn pressed, then its command posted.
bool press(WindowId window, const PaneRect& r, const char* text, MenuCommand id) {
    draw_button_pane(window, r, text, 1);
    post_command(window, id);
    return true;
}

// A stop-mode button toggles between its mode and M00 (1).
bool stop_mode_button(WindowId window, int mode) {
    const int now = run_stop_options.stop_mode;
    // The command ids follow CMD_STOP_NONE in mode order. With mode 3 active, a click on its
    // button posts CMD_STOP_NONE + 1; with any other mode active it posts CMD_STOP_NONE + 3.
    post_command(window, CMD_STOP_NONE + (now == mode ? 1 : mode));
    return true;
}

// X, Y, Z + and - move the program position by one least increment.
bool jog_button(WindowId window, platform::Point at) {
    MainWindowState& s = main_window_state;
    const int code = position_button_at(at);
    if (code == 0) return false;
    // Codes come in pairs per axis, the odd one for minus: 1 and 2 give axis 0, 3 and 4 axis 1, 5
    // and 6 axis 2.
    const int axis = (code - 1) / 2;
    // A length unit of zero or less falls back to 1000 steps per unit, which also keeps the
    // divisions below from dividing by zero.
    const double unit =
        controller_definition.length_unit > 0 ? controller_definition.length_unit : 1000;
    const double amount = code % 2 == 1 ? -1.0 : 1.0;
    double& p = machine_position.program_position[axis];
    // Rounding to whole increments keeps repeated steps from piling up floating-point error. With
    // a unit of 1000, 1.2 plus one step is 1201 increments, stored as 1.201.
    p = round_to_increment(p + amount / unit) / unit;
    // Kept in the shared window state because the repeat runs from a timer, long after this click
    // has returned.
    s.pressed_button = code;
    const PaneRect& r =
        code % 2 == 1 ? pane_layout.minus_buttons[axis] : pane_layout.plus_buttons[axis];
    draw_button_pane(window, r, code % 2 == 1 ? "\t-" : "\t+", 1);
    window_show_position_panes(window, 1);
    // Armed last, after the first step has been made and shown, so a short click moves by one
    // increment only.
    arm_main_timer(window, TIMER_BUTTON_REPEAT, BUTTON_FIRST_REPEAT_MS);
    return true;
}

bool offset_buttons(WindowId window, platform::Point at) {
    const PaneLayout& l = pane_layout;
    if (inside(l.control_point_heading, at))
        return press(window, l.control_point_heading, ui_text("\tControl Point", "\t制御点座標値"),
                     CMD_CONTROL_POINT);
    if (inside(l.radius_offset, at))
        return press(window, l.radius_offset, ui_text("\tD-Code", "\t径補正値"), CMD_D_CODES);
    if (inside(l.length_offset, at))
        return press(window, l.length_offset, ui_text("\tH-Code", "\t長補正値"), CMD_H_CODES);
    if (inside(l.work_coordinates, at))
        return press(window, l.work_coordinates, ui_text("\tWorkpiece", "\tﾜｰｸ座標"),
                     CMD_WORK_COORDINATES);
    // Without a loaded and enabled plug-in the GET and PUT areas are not tested, and the click
    // goes on to the later groups.
    if (plugin_table.sync_module && plugin_table.sync_enable) {
        // The comma runs the exchange and then returns true whatever came of it; 1 stands for GET
        // and 0 for PUT.
        if (inside(l.get_button, at)) return exchange_offsets_with_instance(window, 1), true;
        if (inside(l.put_button, at)) return exchange_offsets_with_instance(window, 0), true;
    }
    return false;
}

bool run_buttons(WindowId window, platform::Point at) {
    const PaneLayout& l = pane_layout;
    if (inside(l.non_stop_button, at)) return stop_mode_button(window, 0);
    if (inside(l.m01_button, at)) return stop_mode_button(window, 2);
    if (inside(l.single_block_button, at)) return stop_mode_button(window, 3);
    if (inside(l.defined_stops_button, at)) return stop_mode_button(window, 4);
    // GO and ESC act on the paused run at once, without a posted command.
    if (inside(l.go_button, at)) return resume_paused_run(window), true;
    if (inside(l.esc_button, at)) return end_paused_run(window), true;
    return false;
}

bool workpiece_buttons(WindowId window, platform::Point at) {
    const PaneLayout& l = pane_layout;
    if (inside(l.nc_label, at) || inside(l.nc_text, at)) {
        post_command(window, CMD_EDIT_NC);
        return true;
    }
    if (inside(l.workpiece_labels[0], at))
        return press(window, l.workpiece_labels[0], ui_text("\tWork\t", "\t被切削材\t"),
                     CMD_DEFINE_WORK_2POINTS);
    if (inside(l.workpiece_values[0], at)) {
        // The text is built from the grid's pitch at each click, so the pressed button shows the
        // same value as the released one.
        draw_button_pane(window, l.workpiece_values[0], pitch_button_text(height_grid.pitch), 1);
        post_command(window, CMD_PITCH);
        return true;
    }
    return false;
}

}  // namespace

int click_status_button(WindowId window, platform::Point at) {
    if (inside(pane_layout.controller_name, at)) {
        open_definition_in_editor(window, 3, 0);
        return 1;
    }
    // The || chain stops at the first group that takes the click, so at most one button acts.
    if (offset_buttons(window, at) || run_buttons(window, at) || workpiece_buttons(window, at) ||
        jog_button(window, at)) {
        return 1;
    }
    return 0;
}
