// Calls into modules that are not built yet do nothing.
#include "app/pending_links.h"

namespace pending {


void set_mouse_tool_bitmaps(platform::MenuId) {}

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


void show_searched_nc_line(platform::WindowId, int) {}
void load_nccom_file_tool_data() {}


int resolve_shortcut(std::string&) {
    return 0;
}

int mode_cursor_on() {
    return 0;
}

}  // namespace pending
