// Calls into modules that are not built yet do nothing.
#include "app/pending_links.h"

namespace pending {

void alloc_stroke_buffers() {}
void free_stroke_buffers() {}

void reset_picked_points() {}

void set_mouse_tool_bitmaps(platform::MenuId) {}

void mouse_tool_down(platform::WindowId, int) {}
void mouse_tool_move(platform::WindowId, int) {}
void mouse_tool_up(platform::WindowId, int) {}
void light_drag_step(platform::WindowId) {}

void draw_grid_box_over_picture(platform::WindowId) {}
void draw_zoom_box(platform::WindowId, platform::Point, platform::Point) {}
void hide_companions(platform::WindowId) {}
void show_companions(platform::WindowId) {}

void open_definition_in_editor(platform::WindowId, int, int) {}
void centre_on_control_point(platform::WindowId) {}
void copy_view_to_clipboard(platform::WindowId) {}
void draw_tool_at_start(platform::WindowId) {}
void draw_tool_at_engagement(platform::WindowId) {}

int reference_model_ready() {
    return 0;
}
void draw_difference_lines(platform::WindowId, int) {}

void exchange_offsets_with_instance(platform::WindowId, int) {}

int get_light_angles(double&, double&) {
    return 0;
}
void set_light_angles(double, double) {}
void set_light_direction(int) {}
void draw_light_line(platform::WindowId) {}

void write_strokes_nc(const std::string&) {}

void release_print_picture() {}

int resolve_shortcut(std::string&) {
    return 0;
}

int mode_cursor_on() {
    return 0;
}

}  // namespace pending
