// Each run hook opens the pane context on the main window around its drawing (contexts
// nest, so inside the run's own bracket this costs nothing) and so shows what it drew.
#include "view/overlay_hooks.h"

#include "definitions/define_settings.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/run_shell_hooks.h"
#include "platform/switches.h"
#include "view/axis_triad.h"
#include "view/drawing_resources.h"
#include "view/move_path_drawing.h"
#include "view/paint_view.h"
#include "view/pane_dc.h"
#include "view/tool_drawing.h"
#include "view/tool_mesh.h"
#include "view/view_bitmap.h"
#include "workpiece/current_tool.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

// Connects the tool, triad and move path drawing to the paint cycle and to the machining run
// through function pointers that install_view_overlay_hooks sets. The run's entries open their own
// bracket on view_bitmap.window, while draw_paint_overlays relies on a context its caller has
// opened. Wherever the tool is drawn without erasing, its mesh is projected at the wanted position
// immediately before.
bool workpiece_exists() {
    return height_grid.state != MODEL_STATE_NONE && height_grid.heights != nullptr;
}

void run_redraw_tool(const double position[3]) {
    // The result is kept so that end is called only after a successful begin; an unmatched end
    // would take a level from an outer bracket.
    const int opened = begin_pane_drawing(view_bitmap.window);
    if (pane_dc_open()) redraw_tool(pane_dc.canvas, view_bitmap.picture, position);
    if (opened) end_pane_drawing(view_bitmap.window);
}

void run_draw_tool(const double position[3]) {
    const int opened = begin_pane_drawing(view_bitmap.window);
    if (pane_dc_open()) {
        project_tool_mesh(position);
        draw_tool(pane_dc.canvas);
    }
    if (opened) end_pane_drawing(view_bitmap.window);
}

void run_draw_axis_triad() {
    const int opened = begin_pane_drawing(view_bitmap.window);
    if (pane_dc_open()) draw_axis_triad(pane_dc.canvas);
    if (opened) end_pane_drawing(view_bitmap.window);
}

void run_draw_move_path(int pens) {
    const int opened = begin_pane_drawing(view_bitmap.window);
    draw_move_path(pens);
    if (opened) end_pane_drawing(view_bitmap.window);
}

}  // namespace

void apply_tool_display_requests() {
    if (batch_mode) return;
    ToolDisplayRequests& r = tool_display_requests;
    if (r.alloc_tool_mesh) alloc_tool_mesh();
    if (r.tool_top_colour_changed) refresh_effective_tool_top();
    if (r.rebuild_tool_picture) {
        // The current number may not be a table slot; the check keeps it from indexing
        // tool_arbors, and the arbor of current_tool is used instead.
        const int n = tool_table.current_tool_number;
        build_tool_profile(is_tool_slot(n) ? tool_table.tool_arbors[static_cast<std::size_t>(n)]
                                           : current_tool.arbor);
    }
    // Cleared once all three are handled, so a second call without new requests does nothing.
    r.alloc_tool_mesh = r.tool_top_colour_changed = r.rebuild_tool_picture = 0;
}

void draw_paint_overlays() {
    if (!pane_dc_open()) return;
    if (define_settings.tool_display && workpiece_exists()) {
        project_tool_mesh(machine_position.program_position);
        draw_tool(pane_dc.canvas);
    }
    draw_axis_triad(pane_dc.canvas);
}

void draw_overlays_into_picture() {
    // A local canvas leaves pane_dc untouched, so this works with no context open. From here on,
    // copies of the memory picture carry the overlays too.
    platform::Canvas picture;
    picture.surface = &view_bitmap.picture;
    if (define_settings.tool_display && workpiece_exists()) {
        project_tool_mesh(machine_position.program_position);
        draw_tool(picture);
    }
    draw_axis_triad(picture);
}

void redraw_tool_at_program_position() {
    run_redraw_tool(machine_position.program_position);
}

void install_view_overlay_hooks() {
    RunShellHooks& h = run_shell_hooks;
    // The entries are emptied explicitly, so hooks from an earlier install do not survive.
    // paint_view tests draw_overlays for null before calling it.
    if (batch_mode) {
        view_paint_hooks.draw_overlays = nullptr;
        h.redraw_tool = h.draw_tool = nullptr;
        h.draw_axis_triad = nullptr;
        h.draw_move_path = nullptr;
        h.tool_selected = nullptr;
        return;
    }
    // Needs no bracket of its own: paint_view calls it between begin_paint_context and
    // end_paint_context.
    view_paint_hooks.draw_overlays = draw_paint_overlays;
    h.redraw_tool = run_redraw_tool;
    h.draw_tool = run_draw_tool;
    h.draw_axis_triad = run_draw_axis_triad;
    h.draw_move_path = run_draw_move_path;
    h.tool_selected = apply_tool_display_requests;
}
