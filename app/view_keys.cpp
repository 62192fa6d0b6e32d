// The key handler of the main window; see view_keys.h.
#include "app/view_keys.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/definition_editing.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/paused_run_control.h"
#include "app/pending_links.h"
#include "app/picture_commands.h"
#include "app/pump.h"
#include "app/workpiece_commands.h"
#include "app/workpiece_edit_commands.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_table.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/nc_source.h"
#include "nc/run_messages.h"
#include "nc/run_state.h"
#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_open.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "platform/system.h"
#include "view/grid_picking.h"
#include "view/overlay_entries.h"
#include "view/pane_entries.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"
#include "view/view_navigation.h"
#include "view/view_state.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"

namespace {

using platform::WindowId;

// Turns key presses in the main window into view changes, run control and menu commands.
// handle_key_down filters first by Ctrl, long work, drags and the stop key, then offers the key to
// function_key, then to other_key, which passes what it does not know to view_key. Most view keys
// change view_state and then repaint, while commands are posted to the window and so run after the
// key handler has returned. The Ctrl state kept by the key-down and key-up handlers changes the
// meaning of several keys.
void post_command(WindowId window, MenuCommand id) {
    platform::post_message(window, platform::WM_COMMAND,
                           platform::make_wparam(static_cast<unsigned>(id), 0), 0);
}

void repaint_view(WindowId window) {
    view_project();
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
}

// Keys 1-4: the four oblique azimuths; a redraw only when the azimuth changes or with Ctrl.
void preset_azimuth(WindowId window, float azimuth) {
    // Comparing floats exactly works here because the presets are whole degrees, which a float
    // holds without rounding. Pressing the same key twice therefore leaves the centre alone unless
    // Ctrl is held.
    if (view_state.azimuth == azimuth && !main_window_state.ctrl_held) return;
    view_state.azimuth = azimuth;
    recentre_view(window);
    repaint_view(window);
}

void set_angles(WindowId window, float azimuth, float tilt) {
    view_state.azimuth = azimuth;
    view_state.tilt = tilt;
    repaint_view(window);
}

void turn_azimuth(WindowId window, float by) {
    // Brought back to 0 up to but not including 360: 350 + 15 becomes 5, and 5 - 15 becomes 350.
    float a = view_state.azimuth + by;
    while (a >= 360.0f) a -= 360.0f;
    while (a < 0.0f) a += 360.0f;
    set_angles(window, a, view_state.tilt);
}

// The centre on the picked cell, or off the grid on the picked point.
void centre_on_pick(WindowId window) {
    // Starts at -1, the mark for no cell, so the view is centred on a cell only when the pick has
    // supplied one.
    int i = -1, j = 0;
    pick_model_point(window, &i, &j);
    if (i >= 0)
        centre_view_on_cell(i, j);
    else
        centre_view_on_picked_point();
}

void zoom_by_ratio(WindowId window, int zoom_in) {
    if (!workpiece_exists()) return;
    // When the zoom reports 0, neither the centre nor the picture is touched.
    if (!zoom_view_by_ratio(define_settings.expand_rate, zoom_in)) return;
    centre_on_pick(window);
    repaint_view(window);
}

void fit_whole_workpiece(WindowId window, bool start_angles) {
    if (!workpiece_exists()) return;
    // R asks for the starting angles and F keeps the present ones. They are set before the fit, so
    // that the fit is made for the angles that will be shown.
    if (start_angles) {
        view_state.azimuth = view_state.initial_azimuth;
        view_state.tilt = view_state.initial_tilt;
    }
    view_fit_to_workpiece();
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
}

void start_zoom_box(WindowId window) {
    if (!workpiece_exists()) return;
    // Only arms the box. The dragging flag is cleared too, so that nothing is left over from an
    // earlier box.
    main_window_state.zoom_box_active = 1;
    main_window_state.zoom_box_dragging = 0;
    pending::hide_companions(window);
}

// A second instance of the program, its arguments split at blanks (never through a shell).
void start_second_instance() {
    std::vector<std::string> args;
    std::istringstream words(settings.exec_self_option);
    // Quotes have no meaning here: an option of -a "b c" gives the three arguments -a, "b and c",
    // so an argument with a blank in it cannot be passed.
    for (std::string w; words >> w;) args.push_back(w);
    platform::start_program(platform::program_folder() + "/kirnex", args);
}

void undo_last_run(WindowId window) {
    if (!workpiece_exists() || !grid_config.backup_enabled) return;
    swap_model_with_backup();
    // Comes after the swap, so that the pitch read here is that of the model now in place.
    select_tool(tool_table.current_tool_number, 1, height_grid.pitch);
    repaint_view(window);
    window_show_extent_panes(window);
}

void toggle_tool_display(WindowId window, bool during_long_work) {
    // Any value other than 0 turns to 0. During long work just this flag changes, and the
    // selection and the repaint below are left out.
    define_settings.tool_display = define_settings.tool_display ? 0 : 1;
    if (during_long_work) return;  // the running program keeps its tool
    select_tool(tool_table.current_tool_number, 1, height_grid.pitch);
    if (workpiece_exists()) repaint_view(window);
}

void centre_on_control_point(WindowId window) {
    centre_view_on_control_point();
    repaint_view(window);
}

// The tool drawn with its tip at a position of the program (the run's start, the last
// contact with material), with a workpiece to draw it over.
void draw_tool_at(WindowId window, const double position[3]) {
    if (workpiece_exists()) window_redraw_tool_at(window, position);
}

// Ctrl+C with the main window in front: the view with the tool and the triad as an image
// on the clipboard, at full detail when the user agrees to it.
void copy_view_to_clipboard(WindowId window) {
    if (batch_mode || platform::get_foreground_window() != window) return;
    // The user is asked only when the picture was thinned; otherwise the question never appears
    // and full_detail is 0.
    const int full_detail = view_picture_thinned() && ask_detail_display(window);
    platform::Surface picture;
    // A failed capture and a refused clipboard end in the same message; success returns silently.
    if (capture_view_picture(picture, full_detail) &&
        platform::clipboard_set_image(picture, picture.width, picture.height))
        return;
    show_work_message(window,
                      ui_text("The view could not be put on the clipboard.",
                              "表示をクリップボードにコピーできませんでした"),
                      ui_text("Copy", "コピー"));
}

// Difference display: from 0 a key selects its state, the key of the current state
// returns to 0.
void difference_key(WindowId window, int state) {
    MainWindowState& s = main_window_state;
    if (!reference_model_ready(window)) return;
    // With state 2 on, '+' (state 2) turns the display off, while '-' (state 3) switches straight
    // over without passing through 0.
    s.difference_display_state = s.difference_display_state == state ? 0 : state;
    // In mode 1 the whole picture is marked stale and drawn again, also when the display goes off.
    // In the other modes lines are drawn, and only when a state is on.
    if (define_settings.difference_mode == 1) {
        redraw_flags.stale = 1;
        platform::invalidate_rect(window, nullptr);
        platform::update_window(window);
        return;
    }
    // Indexed by state: 1 gives 0, 2 gives 1 and 3 gives -1. Entry 0 only fills the place, since
    // the keys pass 1 to 3.
    static const int DIRECTION[] = {0, 0, 1, -1};
    if (s.difference_display_state) window_draw_difference_lines(window, DIRECTION[state]);
}

// Makes the number pad equal to the main keys, so that both kinds of 5 turn the view. A result of
// 0 means no character, and handle_key_down then drops the key.
int key_character(int vk) {
    if (vk >= platform::VK_NUMPAD0 && vk <= platform::VK_NUMPAD9)
        return '0' + vk - platform::VK_NUMPAD0;
    if (vk == platform::VK_ADD) return '+';
    if (vk == platform::VK_SUBTRACT) return '-';
    return platform::vk_to_char(vk);
}

// Returns true for each key it owns, even when nothing is done, as with F5 without an NC file or
// F9 with a single simulator plug-in. The key then goes no further.
bool function_key(WindowId window, int vk) {
    const bool ctrl = main_window_state.ctrl_held != 0;
    switch (vk) {
        case platform::VK_F1:
        case platform::VK_F2:
        case platform::VK_F3:
        case platform::VK_F4:
            // Definitions are numbered from 1, so F1 gives 1 and F4 gives 4.
            open_definition_in_editor(window, vk - platform::VK_F1 + 1, ctrl);
            return true;
        case platform::VK_F5:
        case platform::VK_F6:
            if (!nc_source.nc_path.empty())
                post_command(window, vk == platform::VK_F5 ? CMD_RUN_RESULT : CMD_TIP_PATH);
            return true;
        case platform::VK_F7:
            post_command(window, CMD_FAST_RESULT);
            return true;
        case platform::VK_F8:
            post_command(window, CMD_SIM_PLUGIN_1);
            return true;
        case platform::VK_F9:
            if (plugin_table.simulator_count > 1) post_command(window, CMD_SIM_PLUGIN_1 + 1);
            return true;
        default:
            return false;
    }
}

void view_key(WindowId window, int ch) {
    switch (ch) {
        case '1':
            preset_azimuth(window, 225.0f);
            break;
        case '2':
            preset_azimuth(window, 135.0f);
            break;
        case '3':
            preset_azimuth(window, 45.0f);
            break;
        case '4':
            preset_azimuth(window, 315.0f);
            break;
        case '5':
            // Keys 5 and 6 turn from wherever the view stands, whereas 8, 9 and 0 below set both
            // angles outright.
            turn_azimuth(window, -15.0f);
            break;
        case '6':
            turn_azimuth(window, 15.0f);
            break;
        case '7':
            turn_azimuth(window, 180.0f);
            break;
        case '8':
            set_angles(window, 0.0f, 90.0f);
            break;
        case '9':
            set_angles(window, 270.0f, 90.0f);
            break;
        case '0':
            set_angles(window, 0.0f, 0.0f);
            break;
        case 'U':
            set_angles(window, view_state.azimuth, tilt_after_key(view_state.tilt, 0));
            break;
        case 'D':
            set_angles(window, view_state.azimuth, tilt_after_key(view_state.tilt, 1));
            break;
        case 'W':
            zoom_by_ratio(window, 1);
            break;
        case 'S':
            zoom_by_ratio(window, 0);
            break;
        case 'M':
            centre_on_pick(window);
            repaint_view(window);
            break;
        case '@':
            // The test for a workpiece stands here because centre_on_control_point makes none
            // itself.
            if (workpiece_exists()) centre_on_control_point(window);
            break;
        case 'F':
            fit_whole_workpiece(window, false);
            break;
        case 'R':
            fit_whole_workpiece(window, true);
            break;
        case 'Z':
            start_zoom_box(window);
            break;
        default:
            break;
    }
}

// Its own letters win over view_key, so a letter added here takes that key away from the view.
void other_key(WindowId window, int ch) {
    switch (ch) {
        case 'G':
            resume_paused_run(window);
            break;
        case 'L':
            difference_key(window, 1);
            break;
        case '+':
            difference_key(window, 2);
            break;
        case '-':
            difference_key(window, 3);
            break;
        case 'E':
            post_command(window, CMD_EDIT_NC);
            break;
        case 'N':
            if (define_settings.optimize_dots > 1.0f) post_command(window, CMD_DISPLAY_PRECISION);
            break;
        case 'H':
            post_command(window, CMD_MESH_DISPLAY);
            break;
        case 'Y':
            // Works as a toggle: the command posted is the one for the colouring not in use, by
            // tool when color_mode is set and by direction when it is 0.
            post_command(window,
                         define_settings.color_mode ? CMD_COLOR_BY_TOOL : CMD_COLOR_BY_DIRECTION);
            break;
        case 'X':
            start_second_instance();
            break;
        case 'B':
            if (workpiece_exists() && grid_config.backup_enabled) backup_model();
            break;
        case 'C':
            // C is the one letter here that Ctrl changes directly. The others do not look at it,
            // so Ctrl+S still zooms out like S.
            if (main_window_state.ctrl_held)
                copy_view_to_clipboard(window);
            else
                undo_last_run(window);
            break;
        case 'I':
            draw_tool_at(window, run_state.start_position);
            break;
        case 'J':
            draw_tool_at(window, engagement_stats.tool_position);
            break;
        case 'T':
            toggle_tool_display(window, false);
            break;
        case 'P':
            save_quick_picture(window);
            break;
        default:
            view_key(window, ch);
            break;
    }
}

}  // namespace

// Steps by 10 degrees within 0 to 90, with extra stops at 5 and 85. Going down from 0 gives 10,
// which becomes 5, then 15, 25 and so on to 85, and 95 is cut to 90. Going up from 90 gives 80,
// which becomes 85, then 75 and so on to 5 and 0.
float tilt_after_key(float t, int down) {
    if (down) {
        t = t + 10.0f > 90.0f ? 90.0f : t + 10.0f;
        return t == 10.0f ? 5.0f : t;
    }
    t = t - 10.0f < 0.0f ? 0.0f : t - 10.0f;
    return t == 80.0f ? 85.0f : t;
}

void handle_key_down(WindowId window, platform::WParam wparam, platform::LParam) {
    MainWindowState& s = main_window_state;
    const int vk = static_cast<int>(wparam);
    // Handled before the filters below, so that Ctrl is tracked during long work and drags as
    // well. A rotation in progress turns into a zoom on the spot.
    if (vk == platform::VK_CONTROL) {
        s.ctrl_held = 1;
        if (s.drag_view && s.mouse_tool == MOUSE_ROTATE) s.mouse_tool = MOUSE_ZOOM;
        return;
    }
    const int ch = key_character(vk);
    // While the message pump runs inside long work, T is the only key accepted, and it changes
    // just the display flag.
    if (pump_reentered()) {
        if (ch == 'T') toggle_tool_display(window, true);
        return;
    }
    if (s.drag_view || s.drag_light) return;
    // Compared before the other keys, so a stop key set to a function key or a letter loses that
    // key's usual action.
    if (vk == define_settings.stop_key) {
        end_paused_run(window);
        return;
    }
    if (function_key(window, vk)) return;
    if (ch) other_key(window, ch);
}

void handle_key_up(WindowId, platform::WParam wparam, platform::LParam) {
    MainWindowState& s = main_window_state;
    if (static_cast<int>(wparam) != platform::VK_CONTROL) return;
    s.ctrl_held = 0;
    // During a drag only a zoom goes back to rotation and a pan carries on. With no drag, any tool
    // from rotate to pan returns to rotate, and values outside that range are kept.
    if (s.drag_view) {
        if (s.mouse_tool == MOUSE_ZOOM) s.mouse_tool = MOUSE_ROTATE;
    } else if (s.mouse_tool >= MOUSE_ROTATE && s.mouse_tool <= MOUSE_PAN) {
        s.mouse_tool = MOUSE_ROTATE;
    }
}
