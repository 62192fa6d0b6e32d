// The shell's entries into the view, each a short sequence of the view's own functions.
#include "view/view_hooks.h"

#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/axis_triad.h"
#include "view/drawing_resources.h"
#include "view/node_reprojection.h"
#include "view/measure_panes.h"
#include "view/measure_result.h"
#include "view/nc_panel.h"
#include "view/origin_marks.h"
#include "view/overlay_hooks.h"
#include "view/paint_view.h"
#include "view/pane_dc.h"
#include "view/partial_redraw.h"
#include "view/projected_grid.h"
#include "view/status_panes.h"
#include "view/tool_mesh.h"
#include "view/tool_screen_box.h"
#include "view/view_bitmap.h"
#include "view/view_state.h"
#include "workpiece/display_hooks.h"

// Turns the shell's window events into ordered calls on the view's modules. Start-up takes the
// settings and makes the drawing resources; window creation then records the window, measures its
// client area, makes the picture and computes the trigonometry. Later changes of fit or angle
// recompute and project the grid, then mark the picture stale, which leaves the rendering to a
// later paint.
void reset_view() {
    reset_view_state();
    reset_projected_grid();
    reset_view_bitmap();
    reset_drawing_resources();
    reset_tool_screen_box();
    reset_tool_mesh();
    reset_axis_triad();
    reset_origin_marks();
    reset_status_panes();
    reset_measure_result();
    reset_nc_pane();
    reset_pane_dc();
    view_paint_hooks = ViewPaintHooks{};
}

void view_create_resources() {
    if (batch_mode) return;
    take_view_settings();
    create_gdi_resources();
}

void view_delete_resources() {
    delete_gdi_resources();
    // The reset replaces the whole record, so the window id is held over it and put back.
    const platform::WindowId window = view_bitmap.window;
    reset_view_bitmap();
    view_bitmap.window = window;
}

int view_window_created(platform::WindowId window) {
    // Reports success, because 0 would tell the caller that the picture could not be made.
    if (batch_mode) return 1;
    view_bitmap.window = window;
    cursor_set.window = window;
    const platform::Rect client = platform::get_client_rect(window);
    // The result can be ignored here: create_view_bitmap reads the client size stored by this call
    // and asks for the picture again.
    set_view_client_size(client.right, client.bottom);
    if (!create_view_bitmap(platform::screen_width(), platform::screen_height())) return 0;
    setup_view();
    apply_tool_display_requests();
    redraw_flags.stale = 1;
    return 1;
}

void view_window_resized(platform::WindowId window, int client_width, int client_height) {
    if (batch_mode) return;
    view_bitmap.window = window;
    if (client_width <= 0 || client_height <= 0) return;  // minimised: keep the view
    set_view_client_size(client_width, client_height);
}

void view_fit_zoom_to_view() {
    if (batch_mode) return;
    fit_view_zoom();
}

void view_paint(platform::WindowId window) {
    paint_view(window);
}

void view_fit_to_workpiece() {
    if (batch_mode) return;
    setup_view();
    centre_view_on_workpiece();
    fit_view_zoom();
    // Comes after the angles, centre and zoom are settled, since the node positions depend on all
    // three.
    project_grid_nodes();
    redraw_flags.stale = 1;
}

void view_project() {
    if (batch_mode) return;
    // Centre and scale stay as the caller left them, unlike in view_fit_to_workpiece.
    setup_view();
    apply_display_step_request();
    project_grid_nodes();
    redraw_flags.stale = 1;
}

void view_redraw_changed(platform::WindowId window, int defer) {
    if (batch_mode) return;
    // The region is redrawn into the memory picture even when pane drawing could not be opened;
    // only the closing call depends on it.
    const bool opened = begin_pane_drawing(window) != 0;
    redraw_changed_region(view_bitmap.memory, defer);
    if (opened) end_pane_drawing(window);
}

void install_view_display_hooks() {
    if (batch_mode) {
        // Clears a projection hook that an earlier call outside batch mode may have set.
        display_hooks = DisplayHooks{};
        install_view_overlay_hooks();
        return;
    }
    // Only this hook is assigned; the table's other entries keep what they held.
    display_hooks.update_node_projection = update_node_projection;
    install_view_overlay_hooks();
}
