// Window-bracketed pane groups.
#include "view/pane_entries.h"

#include "view/measure_panes.h"
#include "view/nc_panel.h"
#include "view/origin_marks.h"
#include "view/pane_dc.h"

namespace {

// Gives each pane group an entry that can be called outside the paint message, by running its draw
// function inside a pane context bracket. The draw runs only if the context opened, and the
// matching end follows it directly, so the nesting count stays balanced.
template <typename Draw>
void on_window(platform::WindowId window, Draw draw) {
    // No batch mode test is needed here, since begin_pane_drawing returns 0 in that mode.
    if (!begin_pane_drawing(window)) return;
    draw();
    end_pane_drawing(window);
}

}  // namespace

void window_draw_status_panels(platform::WindowId window, const PaneShellView& shell) {
    // Capturing by reference is enough, because the lambda runs before on_window returns.
    on_window(window, [&] { draw_status_panels(shell); });
}

void window_show_position_panes(platform::WindowId window, int force) {
    on_window(window, [&] { show_position_panes(force); });
}

void window_draw_position_buttons_raised(platform::WindowId window) {
    on_window(window, [] { draw_position_buttons_raised(); });
}

void window_draw_stop_mode_panels(platform::WindowId window, int blink_phase) {
    on_window(window, [&] { draw_stop_mode_panels(blink_phase); });
}

void window_draw_go_pane(platform::WindowId window) {
    on_window(window, [] { draw_go_pane(); });
}

void window_show_running_nc_line(platform::WindowId window, int line, const char* block_text) {
    on_window(window, [&] { show_running_nc_line(line, block_text); });
}

void window_draw_nc_panel(platform::WindowId window) {
    on_window(window, [] { draw_nc_panel(); });
}

void window_show_pick_panes(platform::WindowId window, int mouse_tool) {
    on_window(window, [&] { show_pick_panes(mouse_tool); });
}

void window_show_extent_panes(platform::WindowId window) {
    on_window(window, [] { show_extent_panes(); });
}

void window_draw_origin_marks(platform::WindowId window) {
    on_window(window, [] { draw_origin_marks(pane_dc.canvas); });
}

void window_show_measure_panes(platform::WindowId window) {
    on_window(window, [] { show_measure_panes(); });
}

void window_show_value_pair_panes(platform::WindowId window, int mode, double a, double b) {
    on_window(window, [&] {
        // The values are narrowed to float, which keeps about seven significant digits: between
        // 1024 and 2048 its steps are about 0.00012.
        show_value_pair_panes(mode, static_cast<float>(a), static_cast<float>(b));
    });
}
