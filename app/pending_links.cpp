// Calls into modules that are not built yet do nothing.
#include "app/pending_links.h"

namespace pending {

void apply_message_file(platform::MenuId) {}

int pane_font_internal_leading(int) {
    return 0;
}
void create_pane_font(int) {}
void take_pane_dc(platform::WindowId) {}
void release_pane_dc(platform::WindowId) {}
void show_position_panes() {}
void draw_position_buttons_raised() {}
void draw_stop_mode_panels() {}
void draw_go_pane() {}
void show_pick_panes() {}
void show_measure_panes() {}
void show_value_pair_panes(int, double, double) {}
void show_searched_nc_line(platform::WindowId, int) {}
void draw_origin_marks(platform::WindowId) {}

void set_mouse_tool_bitmaps(platform::MenuId) {}

void draw_grid_box_over_picture(platform::WindowId) {}
void draw_zoom_box(platform::WindowId, platform::Point, platform::Point) {}
void hide_companions(platform::WindowId) {}
void show_companions(platform::WindowId) {}

int near_control_point(platform::Point) {
    return 0;
}
platform::WindowId open_position_box(platform::WindowId, platform::Point) {
    return 0;
}

void open_definition_in_editor(platform::WindowId, int, int) {}
void centre_on_control_point(platform::WindowId) {}
void copy_view_to_clipboard(platform::WindowId) {}
void draw_tool_at_start(platform::WindowId) {}
void draw_tool_at_engagement(platform::WindowId) {}
void show_extent_panes() {}

int reference_model_ready() {
    return 0;
}
void draw_difference_lines(platform::WindowId, int) {}

void exchange_offsets_with_instance(platform::WindowId, int) {}

platform::WindowId create_command_bar(platform::WindowId) {
    return 0;
}
platform::WindowId create_tool_panel(platform::WindowId) {
    return 0;
}

void redraw_tool(platform::WindowId) {}
void repaint_tool_panel() {}
void draw_status_panels(platform::WindowId) {}

void load_nccom_file_tool_data() {}

void free_tool_mesh() {}
void draw_tool_and_triad_into_picture(platform::WindowId) {}

void reload_changed_definitions(platform::WindowId) {}

int resolve_shortcut(std::string&) {
    return 0;
}

int mode_cursor_on() {
    return 0;
}

}  // namespace pending
