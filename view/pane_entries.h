// The panes drawn outside the paint message: each entry opens the pane context on the
// window, draws its group and shows it (contexts nest, so inside a run's own bracket the
// group is shown when the run closes the context). Nothing happens in batch mode.
#pragma once

#include "platform/shell/shell_types.h"
#include "view/status_panes.h"

void window_draw_status_panels(platform::WindowId window, const PaneShellView& shell);
void window_show_position_panes(platform::WindowId window, int force);
void window_draw_position_buttons_raised(platform::WindowId window);
void window_draw_stop_mode_panels(platform::WindowId window, int blink_phase);
void window_draw_go_pane(platform::WindowId window);
void window_show_running_nc_line(platform::WindowId window, int line, const char* block_text);
// The NC strip in the mode and with the texts nc_pane holds.
void window_draw_nc_panel(platform::WindowId window);
void window_show_pick_panes(platform::WindowId window, int mouse_tool);
void window_show_measure_panes(platform::WindowId window);
void window_show_value_pair_panes(platform::WindowId window, int mode, double a, double b);
void window_show_extent_panes(platform::WindowId window);
void window_draw_origin_marks(platform::WindowId window);
