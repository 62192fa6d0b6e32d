// Shade ramps, pens, the background brush and cursors made from the colour table.
// apply_color_changes walks the colour entries in a fixed order and re-creates only what
// depends on a colour whose pending value differs from the live one.
#include "view/drawing_resources.h"

#include <algorithm>

#include "definitions/define_settings.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/current_tool.h"

// Turns colour table entries into the ramps and pens that the view draws with.
// create_gdi_resources builds the whole set from the live colours; later edits wait in the pending
// table until apply_color_changes moves them across and rebuilds their dependants. The ramps, pens
// and cursor state are shared globals, replaced in place. Changing COLOR MODE alters no colour
// entry, so it needs rebuild_code_ramps instead.
ShadeBrushTable shade_brushes;
DrawingPens drawing_pens;
CursorSet cursor_set;

const int RESOURCE_CURSOR_IDS[RESOURCE_CURSOR_COUNT] = {238, 239, 240, 241, 242, 243, 244, 245,
                                                        246, 247, 248, 249, 250, 251, 252, 253,
                                                        254, 255, 257, 258, 265, 266};

namespace {

using platform::Color;
using platform::Pen;
using platform::PenStyle;

// Reads the live table only, so a pending colour must go through take_pending before anything is
// built from it.
Color live(int index) {
    return view_colour(color_table.colors[index]);
}

Pen solid_pen(Color c, int width = 1) {
    return Pen{PenStyle::solid, width, c};
}

PathPens path_pens(Color c) {
    return PathPens{solid_pen(c), Pen{PenStyle::dot, 1, c}, Pen{PenStyle::dash_dot, 1, c}};
}

// The colour that ramp 100 + 50 (k - 1) shows for code k = 1..3 in the current mode.
int code_ramp_entry(int k) {
    static const int DIRECTION_ENTRIES[3] = {COLOR_UP_CUT, COLOR_DOWN_CUT, COLOR_VERTICAL_CUT};
    // For k = 2 this is the second pen's colour in mode 0 and the down-cut colour otherwise.
    return define_settings.color_mode == 0 ? COLOR_PEN1 + k - 1 : DIRECTION_ENTRIES[k - 1];
}

// These colours are constants, so apply_color_changes has no need to touch them.
void build_fixed_pens() {
    DrawingPens& p = drawing_pens;
    p.null_pen = Pen{PenStyle::null, 1, 0};
    p.red = solid_pen(PURE_RED);
    p.red_dot = Pen{PenStyle::dot, 1, PURE_RED};
    p.red_dot_wide = Pen{PenStyle::dot, 2, PURE_RED};
    p.green = solid_pen(platform::rgb(0, 255, 0));
    p.grey = solid_pen(platform::rgb(191, 191, 191));
}

// tool_top is not set here because its colour is derived; refresh_effective_tool_top builds that
// pen.
void build_colour_pens() {
    DrawingPens& p = drawing_pens;
    p.work = solid_pen(live(COLOR_WORK));
    p.tool_side = solid_pen(live(COLOR_TOOL_SIDE));
    p.arbor = solid_pen(live(COLOR_ARBOR));
    p.attachment = solid_pen(live(COLOR_ATTACHMENT));
    p.top_path = path_pens(live(COLOR_TOP_PATH));
    p.control_path = path_pens(live(COLOR_CONTROL_PATH));
    p.cut_path = path_pens(live(COLOR_CUT_PATH));
    p.construction = solid_pen(live(COLOR_CONSTRUCTION));
    p.plus = solid_pen(live(COLOR_PLUS));
    p.minus = solid_pen(live(COLOR_MINUS));
    p.background = platform::Brush{platform::BrushStyle::solid, live(COLOR_BACKGROUND)};
}

// Takes pending entry `index` into the live table; returns true when it differed.
bool take_pending(int index) {
    // A true result is given once per change: the copy below makes both tables equal. Whoever
    // takes an entry must therefore rebuild everything that hangs on it in the same branch.
    if (color_table.pending[index] == color_table.colors[index]) return false;
    color_table.colors[index] = color_table.pending[index];
    return true;
}

void apply_pen_changes() {
    for (int pen = 1; pen <= 7; ++pen) {
        const int entry = COLOR_PEN1 + pen - 1;
        // The colour goes live even when the current mode does not show it, so a later
        // rebuild_code_ramps finds it. Pen 5, for example, owns the ramp at 100 + 50 x 4 = 300.
        if (!take_pending(entry)) continue;
        // Ramps of pens 4-7 are theirs in both modes; those of pens 1-3 only in pen mode.
        if (pen >= 4 || define_settings.color_mode == 0)
            build_shade_brushes(RAMP_CODE_1 + SHADES_PER_RAMP * (pen - 1), live(entry));
    }
    static const int DIRECTION_ENTRIES[3] = {COLOR_UP_CUT, COLOR_DOWN_CUT, COLOR_VERTICAL_CUT};
    for (int k = 0; k < 3; ++k) {
        if (!take_pending(DIRECTION_ENTRIES[k])) continue;
        // In pen mode ramps 100-200 belong to pens 1-3, so a new direction colour is only stored
        // and must not overwrite them.
        if (define_settings.color_mode != 0)
            build_shade_brushes(RAMP_CODE_1 + SHADES_PER_RAMP * k, live(DIRECTION_ENTRIES[k]));
    }
}

void apply_overlay_changes() {
    DrawingPens& p = drawing_pens;
    if (take_pending(COLOR_TOOL_TOP)) refresh_effective_tool_top();
    if (take_pending(COLOR_TOOL_SIDE)) p.tool_side = solid_pen(live(COLOR_TOOL_SIDE));
    if (take_pending(COLOR_ARBOR)) p.arbor = solid_pen(live(COLOR_ARBOR));
    if (take_pending(COLOR_ATTACHMENT)) p.attachment = solid_pen(live(COLOR_ATTACHMENT));
    if (take_pending(COLOR_TOP_PATH)) p.top_path = path_pens(live(COLOR_TOP_PATH));
    if (take_pending(COLOR_CONTROL_PATH)) p.control_path = path_pens(live(COLOR_CONTROL_PATH));
    if (take_pending(COLOR_CUT_PATH)) p.cut_path = path_pens(live(COLOR_CUT_PATH));
    if (take_pending(COLOR_CONSTRUCTION)) p.construction = solid_pen(live(COLOR_CONSTRUCTION));
    if (take_pending(COLOR_PLUS)) p.plus = solid_pen(live(COLOR_PLUS));
    if (take_pending(COLOR_MINUS)) p.minus = solid_pen(live(COLOR_MINUS));
    if (take_pending(COLOR_BACKGROUND))
        p.background = platform::Brush{platform::BrushStyle::solid, live(COLOR_BACKGROUND)};
}

// Only four ids have a shape of their own; every other id shows the hand.
platform::CursorShape cursor_shape(int id) {
    if (id == CURSOR_ARROW) return platform::CursorShape::arrow;
    if (id == CURSOR_WAIT) return platform::CursorShape::wait;
    if (id == CURSOR_ROTATE) return platform::CursorShape::size_all;
    if (id == CURSOR_MODE) return platform::CursorShape::cross;
    return platform::CursorShape::hand;
}

}  // namespace

void reset_drawing_resources() {
    shade_brushes = ShadeBrushTable{};
    drawing_pens = DrawingPens{};
    cursor_set = CursorSet{};
}

void build_shade_brushes(int base, Color colour) {
    // A ramp must fit whole: base 500 fills 500-549, while 501 would run past the table and is
    // ignored.
    if (base < 0 || base + SHADES_PER_RAMP > SHADE_BRUSH_COUNT) return;
    const int channel[3] = {platform::red_of(colour), platform::green_of(colour),
                            platform::blue_of(colour)};
    for (int i = 0; i < SHADES_PER_RAMP; ++i) {
        int out[3];
        for (int k = 0; k < 3; ++k) {
            const double ch = channel[k];
            // Shades 0-24 climb from 40 % of the channel, shade 25 is the colour itself, and 26-49
            // blend evenly to white. A channel of 200 gives 80 at shade 0, 195 at 24, 200 at 25
            // and 255 at 49. A zero channel stays 0 up to shade 25.
            const double v =
                i < 25 ? ch * 0.4 + ch * (i * 0.02 * 1.2) : ch + (255.0 - ch) * (i - 25) / 24.0;
            out[k] = std::clamp(static_cast<int>(v), 0, 255);
        }
        shade_brushes.brushes[base + i] = platform::rgb(out[0], out[1], out[2]);
    }
}

// The result is kept in the live table as a derived entry, so this must run again after the mode,
// the tool's pen or COLOR_TOOL_TOP changes. The clamp keeps an out-of-range pen number inside
// entries 0-7.
void refresh_effective_tool_top() {
    Colour& effective = color_table.colors[COLOR_EFFECTIVE_TOOL_TOP];
    effective = define_settings.tool_top_color_mode == TOOL_TOP_PEN_COLOR
                    ? color_table.colors[std::clamp(current_tool.pen, 0, 7)]
                    : color_table.colors[COLOR_TOOL_TOP];
    drawing_pens.tool_top = solid_pen(view_colour(effective));
}

void rebuild_code_ramps() {
    for (int k = 1; k <= 3; ++k)
        build_shade_brushes(RAMP_CODE_1 + SHADES_PER_RAMP * (k - 1), live(code_ramp_entry(k)));
}

// Reads live colours only and leaves pending ones waiting. The ramps of pens 4-7 start at 250,
// 300, 350 and 400, ending just below RAMP_PAINT.
void create_gdi_resources() {
    build_fixed_pens();
    build_colour_pens();
    refresh_effective_tool_top();
    build_shade_brushes(RAMP_WORK, live(COLOR_WORK));
    build_shade_brushes(RAMP_DISCOLORATION, live(COLOR_DISCOLORATION));
    rebuild_code_ramps();
    for (int pen = 4; pen <= 7; ++pen)
        build_shade_brushes(RAMP_CODE_1 + SHADES_PER_RAMP * (pen - 1), live(COLOR_PEN1 + pen - 1));
    build_shade_brushes(RAMP_PAINT, live(COLOR_PAINT));
    build_shade_brushes(RAMP_RED, PURE_RED);
    cursor_set.loaded = 1;
}

void delete_gdi_resources() {
    // The window is not made by create_gdi_resources, so it is carried over the reset; with 0
    // there, set_cursor would stop changing the cursor. The plug-in path pens are cleared and are
    // not refilled by create_gdi_resources.
    const unsigned window = cursor_set.window;
    reset_drawing_resources();
    cursor_set.window = window;
}

void apply_color_changes() {
    if (take_pending(COLOR_WORK)) {
        // The wireframe pen and the work ramp share this colour, so both are renewed here.
        drawing_pens.work = solid_pen(live(COLOR_WORK));
        build_shade_brushes(RAMP_WORK, live(COLOR_WORK));
    }
    apply_pen_changes();
    if (take_pending(COLOR_PAINT)) build_shade_brushes(RAMP_PAINT, live(COLOR_PAINT));
    if (take_pending(COLOR_DISCOLORATION))
        build_shade_brushes(RAMP_DISCOLORATION, live(COLOR_DISCOLORATION));
    apply_overlay_changes();
}

void set_cursor(int id) {
    // Recorded before the early return, so the current id is right even in batch mode or without a
    // window.
    cursor_set.current = id;
    if (batch_mode || cursor_set.window == 0) return;
    platform::set_window_cursor(cursor_set.window, cursor_shape(id));
}

void set_default_cursor(int mode_cursor, int mouse_tool) {
    if (!mode_cursor)
        set_cursor(CURSOR_ARROW);
    else
        set_cursor(mouse_tool == MOUSE_TOOL_ROTATE ? CURSOR_ROTATE : CURSOR_MODE);
}
