// The drawing objects made from the colour table: 550 shade brushes (eleven ramps of 50
// shades, shade 0 darkest, 49 white), the pens of the overlays and paths, the background
// brush and the cursors. Pens and brushes are plain colours of the drawing layer
// (0x00RRGGBB), converted from the colour table's 0x00BBGGRR once, here. Ramps 100-200
// follow COLOR MODE (pens 1-3, or up-cut, down-cut and vertical cut); every other ramp is
// the same in both modes. Created once after the settings and the colour file are read.
#pragma once

#include <vector>

#include "definitions/color_table.h"
#include "platform/drawing/canvas.h"

constexpr int SHADES_PER_RAMP = 50;
constexpr int SHADE_RAMP_COUNT = 11;
constexpr int SHADE_BRUSH_COUNT = SHADES_PER_RAMP * SHADE_RAMP_COUNT;  // 550
constexpr int RAMP_WORK = 0;
constexpr int RAMP_DISCOLORATION = 50;
constexpr int RAMP_CODE_1 = 100;  // pen 1 or up-cut; code c uses 50 x (c + 1)
constexpr int RAMP_PAINT = 450;
constexpr int RAMP_RED = 500;
constexpr platform::Color PURE_RED = 0xFF0000;

struct ShadeBrushTable {
    platform::Color brushes[SHADE_BRUSH_COUNT] = {};  // ramp r at 50 r .. 50 r + 49
};

// Three pens of one path colour: solid, dotted, dash-dot.
struct PathPens {
    platform::Pen solid, dot, dash_dot;
};

struct DrawingPens {
    platform::Pen null_pen;
    platform::Pen red, red_dot, red_dot_wide;  // red_dot_wide is 2 px
    platform::Pen green, grey, work;           // work: the wireframe
    platform::Pen tool_top, tool_side, arbor, attachment;
    PathPens top_path, control_path, cut_path;
    platform::Pen construction, plus, minus;
    std::vector<PathPens> plugin_paths;  // per reader plug-in path colour, filled by plug-ins
    platform::Brush background;          // solid background colour
};

// Cursor ids of the program's cursors and the two system ones.
constexpr int CURSOR_ARROW = 0;
constexpr int CURSOR_WAIT = 1;
constexpr int CURSOR_ROTATE = 238;
constexpr int CURSOR_MODE = 258;
constexpr int MOUSE_TOOL_ROTATE = 11;
constexpr int RESOURCE_CURSOR_COUNT = 22;
extern const int RESOURCE_CURSOR_IDS[RESOURCE_CURSOR_COUNT];

struct CursorSet {
    int loaded = 0;              // 1 once create_gdi_resources ran
    int current = CURSOR_ARROW;  // id of the cursor shown
    unsigned window = 0;         // the window whose cursor set_cursor changes (0 none)
};

extern ShadeBrushTable shade_brushes;
extern DrawingPens drawing_pens;
extern CursorSet cursor_set;

// A colour of the colour table (0x00BBGGRR) as a drawing colour (0x00RRGGBB).
constexpr platform::Color view_colour(Colour c) {
    return platform::rgb(colour_red(c), colour_green(c), colour_blue(c));
}

// Every brush black, every pen the default, no cursors.
void reset_drawing_resources();

// The 50 shades of `colour` (drawing colour) into ramp `base` (0, 50 .. 500).
void build_shade_brushes(int base, platform::Color colour);

// Builds every pen, brush and ramp from color_table and COLOR MODE, sets the effective tool
// top and marks the cursors loaded.
void create_gdi_resources();

// Releases what create_gdi_resources made (brushes and pens return to their start values).
void delete_gdi_resources();

// The effective tool-top colour from TOOL-TOP COLOR MODE and the current tool's pen; the
// tool-top pen follows it.
void refresh_effective_tool_top();

// Rebuilds ramps 100-200 for the current COLOR MODE (after the mode was switched).
void rebuild_code_ramps();

// Makes every pending colour that differs from the live one live and re-creates what
// depends on it; objects of unchanged colours are kept. Pens 4-7 rebuild their ramps in
// both modes (those ramps are theirs in both).
void apply_color_changes();

// Shows cursor `id` (CURSOR_ARROW, CURSOR_WAIT or a resource id) over cursor_set.window.
void set_cursor(int id);

// The arrow when mode_cursor is 0; otherwise the mode cursor, or the rotate cursor for the
// rotate mouse tool.
void set_default_cursor(int mode_cursor, int mouse_tool);
