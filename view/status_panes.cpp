// The status column: layout from pane_layout, texts in both languages, numbers by UNIT.
#include "view/status_panes.h"

#include <string>

#include "definitions/controller_definition.h"
#include "definitions/pane_layout.h"
#include "definitions/plugin_table.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/run_state.h"
#include "platform/switches.h"
#include "view/measure_panes.h"
#include "view/nc_panel.h"
#include "view/pane_dc.h"
#include "view/pane_texts.h"
#include "view/view_bitmap.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

// Its flags choose the coordinates shown: control_point_in_program for the control point values
// and letters, measured_in_work for the suffix of the measured axis letters.
StatusPaneState status_pane_state;
PaneFont pane_font;

namespace {

using platform::StatusStyle;

// Draws on the canvas directly instead of through draw_pane, because the name has its own colours:
// entries 0-2 are the text's red, green and blue, entries 3-5 the background's. It does not test
// pane_dc_open itself and relies on draw_status_panels having done so.
void draw_controller_name() {
    const PaneRect& r = pane_layout.controller_name;
    const int* c = controller_definition.name_colours;
    platform::Canvas& dc = pane_dc.canvas;
    platform::canvas_set_text_color(dc, platform::rgb(c[0], c[1], c[2]));
    platform::canvas_set_background_color(dc, platform::rgb(c[3], c[4], c[5]));
    platform::canvas_set_background_mode(dc, platform::BackgroundMode::opaque);
    const platform::PixelRect pr{r.left, r.top, r.right, r.bottom};
    platform::canvas_draw_text(dc, pr, controller_definition.controller_name,
                               platform::TEXT_CENTER | platform::TEXT_VCENTER);
    pane_dc_mark(pr);
    // The canvas would otherwise keep the controller's text colour for later drawing.
    platform::canvas_set_text_color(dc, 0);
}

void draw_control_point_block() {
    const PaneLayout& p = pane_layout;
    draw_pane(p.control_point_heading, ui_text("\tControl Point", "\t制御点座標値"),
              StatusStyle::raised);
    draw_position_buttons_raised();
    draw_control_point_axis_letters();
    // Forced, so that all three values appear even for axes the current move leaves unchanged.
    show_position_panes(1);
    draw_pane(p.radius_offset, ui_text("\tD-Code", "\t径補正値"), StatusStyle::raised);
    draw_pane(p.length_offset, ui_text("\tH-Code", "\t長補正値"), StatusStyle::raised);
    draw_pane(p.work_coordinates, ui_text("\tWorkpiece", "\tﾜｰｸ座標"), StatusStyle::raised);
    const SyncEntries& sync = plugin_table.sync_entries;
    // GET and PUT each need a loaded module, the enable switch and their own entry point; a module
    // that offers only one of them gets only that button.
    const bool linked = plugin_table.sync_module != nullptr && plugin_table.sync_enable;
    if (linked && sync.get) draw_pane(p.get_button, "\tGET", StatusStyle::raised);
    if (linked && sync.put) draw_pane(p.put_button, "\tPUT", StatusStyle::raised);
}

void draw_workpiece_block() {
    const PaneLayout& p = pane_layout;
    draw_pane(p.workpiece_labels[0], ui_text("\tWork\t", "\t被切削材\t"), StatusStyle::raised);
    char pitch[64];
    std::snprintf(pitch, sizeof pitch, ui_text("\tPitch:%5.3f\t", "\t精度:%5.3f\t"),
                  height_grid.pitch);
    draw_pane(p.workpiece_values[0], pitch, StatusStyle::raised);
    static const char* const EN[] = {"\tMax-X", "\tMax-Y", "\tMax-Z",
                                     "\tMin-X", "\tMin-Y", "\tMin-Z"};
    static const char* const JP[] = {"\t最大Ｘ値", "\t最大Ｙ値", "\t最大Ｚ値",
                                     "\t最小Ｘ値", "\t最小Ｙ値", "\t最小Ｚ値"};
    // Row 0 is the heading with the pitch, so row k takes text k - 1. The tables hold six texts,
    // which limits WORKPIECE_ROWS to 7.
    for (int k = 1; k < WORKPIECE_ROWS; ++k)
        draw_pane(p.workpiece_labels[k], ui_text(EN[k - 1], JP[k - 1]), StatusStyle::sunken);
    show_extent_panes();
}

}  // namespace

void reset_status_panes() {
    status_pane_state = StatusPaneState{};
    pane_font = PaneFont{};
}

// Starts from a default font, so nothing but the height carries over from the call. The created
// flag is what makes draw_status_panels select this font; until then the canvas keeps the one it
// has.
void create_pane_font(int height) {
    pane_font.font = platform::Font{};
    pane_font.font.height = height;
    pane_font.created = 1;
}

// The leading is what the measured line height exceeds the nominal height by: a height of 16
// measured as 19 gives 3, and a line no taller than the height gives 0. The empty text is enough
// since only the height is used.
int pane_font_internal_leading(int height) {
    platform::Font f;
    f.height = height;
    const int line = platform::text_renderer.measure_text(f, "").height;
    return line > height ? line - height : 0;
}

// Does nothing while the pane canvas is closed, so the show and draw functions built on it need no
// test of their own. The drawn rectangle is then passed to pane_dc_mark.
void draw_pane(const PaneRect& r, const char* text, StatusStyle style) {
    if (!pane_dc_open()) return;
    const platform::PixelRect pr{r.left, r.top, r.right, r.bottom};
    platform::canvas_draw_status_text(pane_dc.canvas, pr, text, style);
    pane_dc_mark(pr);
}

void draw_status_panels(const PaneShellView& shell) {
    if (batch_mode || !pane_dc_open()) return;
    PaneLayout& p = pane_layout;
    if (pane_font.created) platform::canvas_set_font(pane_dc.canvas, pane_font.font);
    // The shared layout itself is changed here: the NC text and the status column are stretched to
    // the current client area before either is drawn.
    p.nc_text.right = pane_dc.client.right;
    p.status_column.bottom = pane_dc.client.bottom;
    // The column's background goes first, since it would cover any pane drawn inside it earlier.
    draw_pane(p.status_column, "", StatusStyle::raised);
    draw_controller_name();
    draw_control_point_block();
    draw_stop_mode_panels(shell.blink_phase);
    draw_work_axis_letters();
    draw_pane(p.measured_labels[0], ui_text("\tMeasured Data", "\t計測位置のデータ"),
              StatusStyle::borderless);
    draw_measured_labels();
    draw_work_axis_letters();
    show_pick_panes(shell.mouse_tool);
    show_measure_panes();
    draw_workpiece_block();
    draw_nc_panel();
}

void draw_control_point_axis_letters() {
    for (int k = 0; k < 3; ++k) {
        std::string t = "\t";
        t += controller_definition.char_letters[k];
        // With the letter X, the pane reads Xm when machine coordinates are shown and X when
        // program coordinates are. show_position_panes tests the same flag, so a change of it
        // calls for redrawing both letters and values.
        if (!status_pane_state.control_point_in_program) t += "m";
        draw_pane(pane_layout.axis_letters[k], t.c_str(), StatusStyle::sunken);
    }
}

void draw_work_axis_letters() {
    // The suffix w needs both the flag and a work index of at least 1; otherwise the letters carry
    // m.
    const bool work = status_pane_state.measured_in_work && work_coordinates.work_index >= 1;
    for (int k = 0; k < 3; ++k) {
        std::string t = "\t";
        t += controller_definition.char_letters[k];
        t += work ? "w" : "m";
        // The axis letters start at label 2; label 0 holds the heading.
        draw_pane(pane_layout.measured_labels[2 + k], t.c_str(), StatusStyle::sunken);
    }
}

void show_position_panes(int force) {
    const CurrentMove& m = current_move;
    const MachinePosition& mp = machine_position;
    for (int k = 0; k < 3; ++k) {
        // Without force 1 an axis is redrawn only if the current move changes it. After a switch
        // of coordinates the call must be forced, or unmoved axes keep their old numbers.
        if (force != 1 && m.start[k] == m.end[k]) continue;
        double v = mp.program_position[k];
        // A program position of 10 with a work offset of 5 shows as 15 in machine coordinates and
        // as 10 in program coordinates.
        if (!status_pane_state.control_point_in_program) v += mp.work_offset[k];
        draw_pane(pane_layout.position_values[k], pane_number(v).c_str(), StatusStyle::sunken);
    }
}

void draw_position_buttons_raised() {
    for (int k = 0; k < 3; ++k) {
        draw_pane(pane_layout.plus_buttons[k], "\t+", StatusStyle::raised);
        draw_pane(pane_layout.minus_buttons[k], "\t-", StatusStyle::raised);
    }
}

void draw_stop_mode_panels(int blink_phase) {
    const PaneLayout& p = pane_layout;
    const int mode = run_stop_options.stop_mode;
    // The button of the active mode is drawn pressed and the others raised, so a redraw after a
    // mode change also releases the old button.
    auto style = [mode](int m) { return mode == m ? StatusStyle::sunken : StatusStyle::raised; };
    draw_pane(p.m01_button, "\tM01", style(STOP_MODE_M01));
    draw_pane(p.single_block_button, ui_text("\tSingle", "\tｼﾝｸﾞﾙ"), style(STOP_MODE_SINGLE));
    draw_pane(p.defined_stops_button, ui_text("\tDefine", "\t指定"), style(STOP_MODE_DEFINE));
    draw_pane(p.non_stop_button, ui_text("\tNone", "\tﾉﾝｽﾄｯﾌﾟ"), style(STOP_MODE_NONE));
    // While the run is not paused, GO and ESC are blanked and sunken.
    if (!run_state.paused) {
        draw_pane(p.go_button, "\t ", StatusStyle::sunken);
        draw_pane(p.esc_button, "\t ", StatusStyle::sunken);
        return;
    }
    // During a pending wait both buttons stay as they were last drawn.
    if (run_state.wait_pending) return;
    // Blinking comes from repeated calls with a changing phase: 0 shows the words, any other value
    // leaves the raised buttons empty.
    draw_pane(p.go_button, blink_phase == 0 ? "\tGO" : "\t", StatusStyle::raised);
    draw_pane(p.esc_button, blink_phase == 0 ? "\tESC" : "\t", StatusStyle::raised);
}

// Shows GO without looking at the blink phase or the pause state.
void draw_go_pane() {
    draw_pane(pane_layout.go_button, "\tGO", StatusStyle::raised);
}
