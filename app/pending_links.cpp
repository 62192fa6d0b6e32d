// Calls into modules that are not built yet do nothing.
#include "app/pending_links.h"

namespace pending {

void load_sound_bank() {}
void free_sound_bank() {}
void play_effect(const char*) {}

void alloc_stroke_buffers() {}
void free_stroke_buffers() {}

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

void set_mouse_tool_bitmaps(platform::MenuId) {}
void handle_key_down(platform::WindowId, platform::WParam, platform::LParam) {}
void handle_key_up(platform::WindowId, platform::WParam, platform::LParam) {}
void handle_mouse_wheel(platform::WindowId, platform::WParam, platform::LParam) {}
void handle_mouse_message(platform::WindowId, unsigned, platform::WParam, platform::LParam) {}

int get_light_angles(double&, double&) {
    return 0;
}
void set_light_angles(double, double) {}
void set_light_direction(int) {}
void draw_light_line(platform::WindowId) {}


void free_tool_mesh() {}
void release_print_picture() {}

int editor_was_started() {
    return 0;
}
void close_editor_window() {}

void reload_changed_definitions(platform::WindowId) {}

int resolve_shortcut(std::string&) {
    return 0;
}

int mode_cursor_on() {
    return 0;
}

}  // namespace pending
