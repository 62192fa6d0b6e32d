// The tool panel's picture and strip drawn from the tool table and the current tool.
#include "view/tool_strip.h"

#include <cstdio>
#include <filesystem>

#include "definitions/definition_files.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/tool_panel_dimensions.h"
#include "view/tool_panel_picture.h"
#include "workpiece/grid_config.h"

// Paints the tool panel: the current tool's picture with its dimension lines and window title, and
// a strip of slots around the waiting tool. draw_tool_strip checks the window and surface, hands a
// canvas to draw_tool_strip_on and presents the result; the mode decides whether the current tool
// is drawn, while the strip is drawn in each mode. The large picture reads current_tool and
// cutter_geometry, the slots read tool_table. Since a slot's geometry is derived by selecting that
// tool for a moment, drawing touches the shared current tool and must not overlap other uses of
// it.
ToolPanelView tool_panel_view;

namespace {

using platform::PixelRect;

constexpr platform::Color SLOT_BLACK = 0x000000;
constexpr platform::Color SLOT_GREY = 0x808080;
constexpr platform::Color WORD_RED = 0xFF0000;
constexpr platform::Color NUMBER_CYAN = 0x00FFFF;
constexpr int WORD_INSET = 15;         // px inside a slot's top and bottom
constexpr int READY_EXTRA_DROP = 10;   // px the middle slot's word sits lower
constexpr int PANEL_FONT_HEIGHT = 12;  // px

void fill(platform::Canvas& c, const PixelRect& r, platform::Color colour) {
    platform::canvas_fill_rect(c, r, platform::Brush{platform::BrushStyle::solid, colour});
}

void draw_word(platform::Canvas& c, const PixelRect& slot, const char* word, int drop) {
    const PixelRect r{slot.left, slot.top + WORD_INSET + drop, slot.right,
                      slot.bottom - WORD_INSET + drop};
    platform::canvas_set_text_color(c, WORD_RED);
    platform::canvas_draw_text(c, r, word, platform::TEXT_CENTER);
}

// The geometry of slot n, derived by selecting it; the current tool is put back unchanged.
CutterGeometry slot_geometry(int n) {
    // select_tool works on the shared state, so these four are saved first and the derived
    // geometry is copied out before they are put back. A further global changed by select_tool
    // would have to be saved here too.
    const CurrentTool tool = current_tool;
    const CutterGeometry geometry = cutter_geometry;
    const int plugin_active = plugin_tool_state.plugin_tool_active;
    const ToolDisplayRequests requests = tool_display_requests;
    select_tool(n, 0, 0.0);
    const CutterGeometry derived = cutter_geometry;
    current_tool = tool;
    cutter_geometry = geometry;
    plugin_tool_state.plugin_tool_active = plugin_active;
    tool_display_requests = requests;
    return derived;
}

void draw_slot_tool(platform::Canvas& c, const PixelRect& r, int n) {
    const CutterGeometry g = slot_geometry(n);
    ToolPictureInput in;
    in.tool_number = n;
    in.shape = &tool_table.tool_shapes[n];
    in.length = &tool_table.tool_lengths[n];
    in.arbor = &tool_table.tool_arbors[n];
    // g is a local, so its address may be used only during the draw call below.
    in.geometry = &g;
    in.pen = tool_table.tool_pens[n];
    in.picture_mode = PICTURE_CUTTING_END;
    draw_tool_picture(c, r, in);
}

void draw_slots(platform::Canvas& c) {
    const ToolTable& t = tool_table;
    if (plugin_tool_state.plugin_tool_active) {
        // An active plug-in tool replaces the whole strip: grey slots and one word, with no table
        // numbers or pictures.
        for (const PixelRect& r : tool_panel_view.slot_rects) fill(c, r, SLOT_GREY);
        draw_word(c, tool_panel_view.slot_rects[STRIP_MIDDLE_SLOT], "TMP", 0);
        return;
    }
    for (int i = 0; i < STRIP_SLOT_COUNT; ++i) {
        const PixelRect& r = tool_panel_view.slot_rects[i];
        const int n = strip_slot_number(t.shown_tool_number, i, t.highest_tool_number);
        const bool current = n == t.current_tool_number;
        fill(c, r, current ? SLOT_GREY : SLOT_BLACK);
        // The slot check comes before the table lookup, as n is used as an index; the current
        // tool's slot stays grey with its word and gets no picture.
        if (!current && is_tool_slot(n) && t.tool_shapes[n].defined) draw_slot_tool(c, r, n);
        char number[16];
        std::snprintf(number, sizeof number, "%02d", n);
        platform::canvas_set_text_color(c, NUMBER_CYAN);
        platform::canvas_draw_text(c, PixelRect{r.left + 2, r.top + 1, r.right, r.bottom}, number,
                                   platform::TEXT_LEFT);
        if (current) draw_word(c, r, ui_text("Used", "使用中"), 0);
        // When the waiting tool is also the current one, both words land in this slot, and the
        // drop of 10 px separates them.
        if (i == STRIP_MIDDLE_SLOT) draw_word(c, r, ui_text("Ready", "待機中"), READY_EXTRA_DROP);
    }
}

void draw_current_tool(platform::Canvas& c) {
    const int n = tool_table.current_tool_number;
    const bool from_nc = plugin_tool_state.plugin_tool_active != 0;
    const ArborProfile& arbor = is_tool_slot(n) ? tool_table.tool_arbors[n] : current_tool.arbor;
    fill(c, tool_panel_view.picture, SLOT_BLACK);
    ToolPictureInput in;
    in.tool_number = n;
    in.shape = &current_tool.shape;
    in.length = &current_tool.length;
    in.arbor = &arbor;
    in.geometry = &cutter_geometry;
    in.pen = current_tool.pen;
    in.from_nc_program = from_nc;
    in.picture_mode = tool_panel_view.picture_mode;
    draw_tool_picture(c, tool_panel_view.picture, in);
    // draw_tool_picture can leave the background mode transparent, so it is set again for the
    // dimension texts.
    platform::canvas_set_background_mode(c, platform::BackgroundMode::opaque);
    draw_tool_dimensions(c, tool_panel_view.picture, current_tool.shape, current_tool.length,
                         arbor);
    if (tool_panel_view.window) {
        const std::string file =
            std::filesystem::path(definition_files.tool.name).filename().string();
        platform::set_window_text(
            tool_panel_view.window,
            tool_panel_title(current_tool.shape, arbor, from_nc, file, grid_config.move_pitch,
                             plugin_table.nccom_module != nullptr));
    }
}

}  // namespace

void reset_tool_panel_view() {
    tool_panel_view = ToolPanelView{};
}

int strip_slot_number(int waiting, int position, int highest) {
    // Guards the remainder below against a zero divisor.
    if (highest < 1) return 1;
    int n = (waiting + position - STRIP_MIDDLE_SLOT - 1) % highest;
    // The C++ remainder keeps the sign of the dividend. With 5 tools and tool 1 waiting, the slot
    // left of the middle gives -1, then 4, so tool 5; with tool 5 waiting, the slot right of it
    // gives 0, so tool 1.
    if (n < 0) n += highest;
    return n + 1;
}

void draw_tool_strip_on(platform::Canvas& c, int mode) {
    platform::canvas_set_font(c, platform::Font{PANEL_FONT_HEIGHT, false, ""});
    if (mode == STRIP_PICTURE_AND_STRIP || mode == STRIP_EVERYTHING) draw_current_tool(c);
    platform::canvas_set_background_mode(c, platform::BackgroundMode::transparent);
    draw_slots(c);
}

void draw_tool_strip(int mode) {
    if (batch_mode || !platform::is_window(tool_panel_view.window)) return;
    platform::Surface* surface = platform::window_surface(tool_panel_view.window);
    if (!surface) return;
    platform::Canvas c;
    platform::init_canvas(c, surface);
    draw_tool_strip_on(c, mode);
    platform::present_window(tool_panel_view.window, nullptr);
}
