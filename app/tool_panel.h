// The tool panel (modeless dialog 214): the current tool's picture and the magazine strip,
// stepped by clicks on the rows, the "<<" and ">>" buttons (held: repeated by a timer) and
// the wheel; a click on the picture cycles its mode, a click on the middle slot makes the
// waiting tool current; "1-st" turns the strip to slot 1 the shorter way, "Editor" opens
// the tool files in the editor, "Change" reads another tool file. A tool the NC program
// supplied leaves only "Change" working. The main window creates it (at start when [Save]
// VIEW_T is 1, or by command 32816) and destroys it; closing it through its frame clears
// VIEW_T.
#pragma once

#include "app/tool_panel_layout.h"
#include "platform/shell/shell_types.h"

constexpr unsigned TOOL_PANEL_REPEAT_TIMER = 1;
constexpr unsigned REPEAT_FIRST_INTERVAL_MS = 10;
constexpr unsigned REPEAT_INTERVAL_MS = 50;
constexpr unsigned FIRST_STEP_PAUSE_MS = 50;  // between the steps of "1-st"
constexpr unsigned ROW_STEP_PAUSE_MS = 100;   // between the steps of a row click

struct ToolPanelState {
    int repeat_direction = 0;  // 0 idle, 1 ">>" held, -1 "<<" held
    int repeat_counter = 0;    // ticks of the repeat timer; 0 when idle
    int pending_redraw = 0;    // TOOL_PANEL_* of the runs: 1 picture and strip, 2 strip
    ToolPanelLayout layout;    // computed when the panel opens
};

extern ToolPanelState tool_panel_state;

void reset_tool_panel_state();

// Creates the panel owned by `owner` (hidden). Returns its window, or 0.
platform::WindowId create_tool_panel(platform::WindowId owner);

// Command 32816: hides (destroys) a shown panel, or creates, places and shows it; VIEW_T
// and the menu mark follow.
void tool_panel_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);

// Asks the panel to repaint: kind 1 the picture and the strip, 2 the strip only, 0 all.
void repaint_tool_panel(int kind);

// One step of the strip: shown tool := next (+1) or previous (-1) slot in 1..highest, the
// tool to change likewise, and the strip redrawn.
void step_tool_strip(int direction);

platform::LResult tool_panel_proc(platform::WindowId panel, unsigned message,
                                  platform::WParam wparam, platform::LParam lparam);
