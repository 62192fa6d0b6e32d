// The mouse tools of the view; see mouse_tools.h.
#include "app/mouse_tools.h"

#include <algorithm>
#include <thread>

#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/nc_line_search.h"
#include "app/sound_bank.h"
#include "app/workpiece_commands.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/shading_light.h"
#include "nc/run_state.h"
#include "platform/shell/menus.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/grid_picking.h"
#include "view/light_line.h"
#include "view/measurement.h"
#include "view/pane_dc.h"
#include "view/pane_entries.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"
#include "view/view_navigation.h"
#include "view/view_state.h"
#include "workpiece/hand_tools.h"
#include "workpiece/machine_position.h"
#include "workpiece/stroke_list.h"
#include "workpiece/strokes_nc.h"

namespace {

constexpr int CURSOR_GRINDER = 242;

// The window the running tool call works in (the hooks take none).
platform::WindowId tool_window = 0;

// The hook signature has no window parameter, so this and the other adapters use tool_window. It
// must hold the current window before a hand tool or measurement runs; mouse_tool_down and
// mouse_tool_move set it first.
void pick_node(int* c, int* r) {
    pick_model_point(tool_window, c, r);
}

int cursor_moved_down() {
    // Pixel rows count downwards, so a growing y is a downward move: 100 to 104 gives 1, while 100
    // to 100 or 96 gives 0.
    return view_state.previous_cursor.y < view_state.cursor.y ? 1 : 0;
}

void begin_drawing() {
    begin_pane_drawing(tool_window);
}

void end_drawing() {
    end_pane_drawing(tool_window);
}

void redraw_changed() {
    view_redraw_changed(tool_window, 0);
}

void play_hand_sound(const char* wav_name, int looped) {
    play_effect(wav_name, looped ? platform::SoundMode::loop : platform::SoundMode::once);
    // Offers other threads a turn once the sound has been started, before the stroke's work goes
    // on.
    std::this_thread::yield();
}

void play_measure_sound(const char* wav_name) {
    play_effect(wav_name);
}

void grinder_cursor() {
    set_cursor(CURSOR_GRINDER);
}

void enable_paint_all() {
    platform::enable_menu_item(main_window_state.main_menu, CMD_PAINT_ALL,
                               platform::MenuBy::command, true);
}

void set_cutting_state(int state) {
    run_state.cutting_state = state;
}

CellAttribute pen_byte(int pen) {
    // Clamping keeps the table index within 0..7 whatever the settings hold: pen 12 is treated as
    // 7 and pen -1 as 0.
    return COLOUR_POSITION_TABLE[std::clamp(pen, 0, 7)];
}

void weld() {
    const DefineSettings& d = define_settings;
    apply_hand_tool(HAND_TOOL_WELDER, d.welding_height, d.welding_width, pen_byte(d.welding_pen));
}

void grind() {
    const DefineSettings& d = define_settings;
    // The depth is passed negated, so a setting of 0.5 arrives as -0.5. The welder passes its
    // height with the sign unchanged; sand() negates like this one.
    apply_hand_tool(HAND_TOOL_GRINDER, -d.grinder_depth, d.grinder_width, pen_byte(d.grinder_pen));
}

void sand() {
    const DefineSettings& d = define_settings;
    apply_hand_tool(HAND_TOOL_SAND_PAPER, -d.paper_depth, d.paper_width, pen_byte(d.paper_pen));
}

// Tool 5: the node's line tag and the reference difference, then the NC line that cut it.
void search_nc_line(platform::WindowId window) {
    // Must run first, because the next line reads the line tag from measure_result.
    measure_surface_point(window, MOUSE_NC_SEARCH, main_window_state.drag_measure);
    show_searched_nc_line(window, measure_result.searched_line);
}

// Reads the drag flags, so they must still be set when the button release arrives. The first one
// set decides the sound; a measuring drag has none and gives null.
const char* stroke_end_sound(const MainWindowState& s) {
    if (s.drag_weld) return "weldoku.wav";
    if (s.drag_grind) return "grindoff.wav";
    if (s.drag_sand) return "paperoku.wav";
    if (s.drag_brush) return "kanoku.wav";
    if (s.drag_spatula) return "heraoku.wav";
    return nullptr;
}

void pick_panes() {
    window_show_pick_panes(tool_window, main_window_state.mouse_tool);
}
void extent_panes() {
    window_show_extent_panes(tool_window);
}
void measured_panes() {
    window_show_measure_panes(tool_window);
}
void value_pair_panes(int mode, double first, double second) {
    window_show_value_pair_panes(tool_window, mode, first, second);
}

}  // namespace

void install_mouse_tool_hooks() {
    // Until these tables are filled, the tools and the measurement have no link to this file's
    // window, sound and pane functions. Both share pick_panes, but each has its own sound function
    // because only the hand tools can ask for a loop.
    HandToolHooks& h = hand_tool_hooks;
    h.pick_node = pick_node;
    h.cursor_moved_down = cursor_moved_down;
    h.begin_drawing = begin_drawing;
    h.end_drawing = end_drawing;
    h.redraw_changed_region = redraw_changed;
    h.play_sound = play_hand_sound;
    h.show_pick_panes = pick_panes;
    h.show_extent_panes = extent_panes;
    h.set_grinder_cursor = grinder_cursor;
    h.enable_paint_all = enable_paint_all;
    h.set_cutting_state = set_cutting_state;
    MeasureHooks& m = measure_hooks;
    m.play_sound = play_measure_sound;
    m.show_pick_panes = pick_panes;
    m.show_measure_panes = measured_panes;
    m.show_value_pair_panes = value_pair_panes;
}

void mouse_tool_down(platform::WindowId window, int tool) {
    MainWindowState& s = main_window_state;
    // Set before the switch, since the tools started there may call hooks that read it.
    tool_window = window;
    switch (tool) {
        case MOUSE_MEASURE_DRAG:
            // Set before measuring, because the flag is also an argument of the call: the press is
            // already measured as part of a drag.
            s.drag_measure = 1;
            measure_surface_point(window, tool, s.drag_measure);
            break;
        case MOUSE_MEASURE_A:
        case MOUSE_MEASURE_B:
            // Point A stores 1 and point B stores 2. No drag flag is set, so these tools do not
            // make later mouse moves measure.
            s.pick_stop_mode = tool == MOUSE_MEASURE_A ? 1 : 2;
            measure_surface_point(window, tool, s.drag_measure);
            break;
        case MOUSE_WELD:
            s.drag_weld = 1;
            // Welding on the press itself means that a click without any movement already applies
            // the tool once.
            weld();
            break;
        case MOUSE_GRIND:
            s.drag_grind = 1;
            play_effect("grinder1.wav", platform::SoundMode::loop);
            grind();
            break;
        case MOUSE_SAND:
            // Unlike the other hand tools, the paper does nothing on the press; sanding starts
            // with the first move.
            s.drag_sand = 1;
            break;
        case MOUSE_BRUSH:
            s.drag_brush = 1;
            brush_stroke_to(define_settings.brush_width, BRUSH_PAINT);
            break;
        case MOUSE_HERA:
            // The press uses SPATULA_PRESS, while the moves that follow use SPATULA_SCRAPE.
            brush_stroke_to(define_settings.hera_width, SPATULA_PRESS);
            s.drag_spatula = 1;
            break;
        case MOUSE_NC_SEARCH:
            search_nc_line(window);
            break;
        default:
            break;
    }
}

// The tool number is ignored: the drag flag set by the press decides what continues. Without a
// flag, a move does nothing beyond storing the window.
void mouse_tool_move(platform::WindowId window, int) {
    const MainWindowState& s = main_window_state;
    tool_window = window;
    if (s.drag_measure) {
        measure_surface_point(window, MOUSE_MEASURE_DRAG, s.drag_measure);
    } else if (s.drag_weld) {
        weld();
    } else if (s.drag_grind) {
        grind();
    } else if (s.drag_sand) {
        sand();
    } else if (s.drag_brush || s.drag_spatula) {
        const DefineSettings& d = define_settings;
        if (s.drag_brush)
            brush_stroke_to(d.brush_width, BRUSH_PAINT);
        else
            brush_stroke_to(d.hera_width, SPATULA_SCRAPE);
        platform::stop_sound();  // the loop sounds only while the tool moves
    }
}

void mouse_tool_up(platform::WindowId, int) {
    const char* end_sound = stroke_end_sound(main_window_state);
    // Without a hand-tool stroke there is no pen to lift, so releases of the measuring and search
    // tools end here.
    if (!end_sound) return;
    lift_stroke_pen();
    play_effect(end_sound);
    grinder_level = GRINDER_LEVEL_UNSET;
}

void light_drag_step(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    const platform::PixelPoint at{s.mouse_position.x, s.mouse_position.y};
    // A zero result means no new light direction for this step, so the view is not redrawn.
    if (!drag_light_direction(at, platform::shell_now_ms())) return;
    s.last_drag_tick = view_drag.last_step_ms;
    // A zero axis keeps the spin mode already chosen, whereas the direction is taken over on each
    // successful step.
    if (view_drag.spin_axis) s.spin_mode = view_drag.spin_axis;
    s.spin_direction = view_drag.spin_sign;
    platform::invalidate_rect(window, nullptr);
    // Makes the repaint happen now instead of at a later paint message. The light line drawn below
    // would otherwise be covered by that later repaint.
    platform::update_window(window);
    if (!begin_pane_drawing(window)) return;
    pane_dc_mark(draw_light_line(pane_dc.canvas, 1));
    end_pane_drawing(window);
}

int get_light_angles(double& azimuth, double& tilt) {
    // On 0 both outputs keep the caller's values.
    if (!workpiece_exists()) return 0;
    azimuth = shading_light.azimuth;
    tilt = shading_light.drag_elevation;
    return 1;
}

void set_light_angles(double azimuth, double tilt) {
    shading_light.azimuth = azimuth;
    shading_light.drag_elevation = tilt;
}

void light_spin_direction(int spin_mode) {
    // Only mode 2 uses the view-relative light; every other value builds the direction from the
    // stored angles, so set_light_angles has to come first.
    set_light_direction(spin_mode == 2 ? LIGHT_FROM_RELATIVE : LIGHT_FROM_ANGLES);
}

void show_light_line(platform::WindowId window) {
    if (!begin_pane_drawing(window)) return;
    pane_dc_mark(draw_light_line(pane_dc.canvas, 0));
    end_pane_drawing(window);
}

void write_strokes_nc_file(platform::WindowId window, const std::string& path) {
    const ControllerDefinition& c = controller_definition;
    const int result =
        write_strokes_nc(path, c.length_unit, machine_position.program_position[2], c.start_code);
    // Only a failed write is shown to the user; any other result returns silently.
    if (result != STROKES_NC_WRITE_FAILED) return;
    show_work_message(window,
                      std::string(ui_text("The strokes could not be written to ",
                                          "ストロークを書き込めませんでした: ")) +
                          path,
                      ui_text("Write Error", "書き込みエラー"));
}
