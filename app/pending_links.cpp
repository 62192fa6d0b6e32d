// Calls into modules that are not built yet do nothing.
#include "app/pending_links.h"

namespace pending {

void alloc_stroke_buffers() {}
void free_stroke_buffers() {}

void apply_message_file(platform::MenuId) {}

void reset_picked_points() {}

void set_mouse_tool_bitmaps(platform::MenuId) {}

void mouse_tool_down(platform::WindowId, int) {}
void mouse_tool_move(platform::WindowId, int) {}
void mouse_tool_up(platform::WindowId, int) {}
void light_drag_step(platform::WindowId) {}

void hide_companions(platform::WindowId) {}
void show_companions(platform::WindowId) {}

int near_control_point(platform::Point) {
    return 0;
}
platform::WindowId open_position_box(platform::WindowId, platform::Point) {
    return 0;
}

void exchange_offsets_with_instance(platform::WindowId, int) {}

int get_light_angles(double&, double&) {
    return 0;
}
void set_light_angles(double, double) {}
void set_light_direction(int) {}
void draw_light_line(platform::WindowId) {}

platform::WindowId create_command_bar(platform::WindowId) {
    return 0;
}
platform::WindowId create_tool_panel(platform::WindowId) {
    return 0;
}

void repaint_tool_panel() {}

void write_strokes_nc(const std::string&) {}
void load_nccom_file_tool_data() {}

void release_print_picture() {}

void reload_changed_definitions(platform::WindowId) {}

int resolve_shortcut(std::string&) {
    return 0;
}

int mode_cursor_on() {
    return 0;
}

}  // namespace pending
