// Working the surface by hand with the mouse: the brush sets the paint mark and the
// spatula clears it; the welder raises the surface in a circle, the grinder lowers it down
// to the level of the first node it ground in a stroke, the sand-paper lowers it a little.
// Each call is one step to the node under the cursor; the brush, the spatula and the
// grinder walk every node between successive cursor positions, the welder and the
// sand-paper work only at the cursor node. The points reached are recorded in the stroke
// list. What the tools ask of the layers above (the pick, drawing, sounds, panes, cursor,
// menus, the run's cutting state) goes through HandToolHooks, which the shell fills at
// start-up; an empty entry does nothing (the pick then finds no node).
#pragma once

#include "workpiece/cell_attribute.h"

// Kinds of apply_hand_tool.
constexpr int HAND_TOOL_WELDER = 1;
constexpr int HAND_TOOL_GRINDER = 2;
constexpr int HAND_TOOL_SAND_PAPER = 3;

// Modes of brush_stroke_to.
constexpr int BRUSH_PAINT = 0;     // the brush: paint mark set
constexpr int SPATULA_PRESS = 1;   // the spatula's button-down: sound and start node only
constexpr int SPATULA_SCRAPE = 2;  // the spatula dragged: paint mark cleared

// The run's cutting state that shows welded cells in the interference colour.
constexpr int HAND_CUTTING_STATE_WELDING = 4;

struct HandToolHooks {
    // The grid node under the cursor (*c = -1 for none); records the cursor readings.
    void (*pick_node)(int* c, int* r) = nullptr;
    // 1 when the cursor moved down the screen between the last two readings.
    int (*cursor_moved_down)() = nullptr;
    void (*begin_drawing)() = nullptr;
    void (*end_drawing)() = nullptr;
    // Repaints the changed rectangle (dirty_rect) at once.
    void (*redraw_changed_region)() = nullptr;
    // Plays a sound effect once or looped in the background (when sound is on), then yields.
    void (*play_sound)(const char* wav_name, int looped) = nullptr;
    void (*show_pick_panes)() = nullptr;
    void (*show_extent_panes)() = nullptr;
    void (*set_grinder_cursor)() = nullptr;
    void (*enable_paint_all)() = nullptr;  // the paint-all command enabled
    void (*set_cutting_state)(int state) = nullptr;
};

extern HandToolHooks hand_tool_hooks;

void reset_hand_tool_hooks();

// One brush or spatula step of square width `width` (mm) to the node under the cursor.
void brush_stroke_to(float width, int mode);

// One welder, grinder or sand-paper step: `delta` (mm) added to the heights (negative for
// the grinder and the sand-paper) over `width` (mm) at the node under the cursor; changed
// nodes get attribute byte `pen_byte` and line tag 0.
void apply_hand_tool(int kind, float delta, float width, CellAttribute pen_byte);
