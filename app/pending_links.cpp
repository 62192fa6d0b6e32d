// Calls into modules that are not built yet do nothing; the served group forwards to the
// view and the plug-in table.
#include "app/pending_links.h"

#include "app/main_window_state.h"
#include "definitions/plugin_table.h"
#include "view/drawing_resources.h"
#include "view/projected_grid.h"

namespace pending {

void load_sound_bank() {}
void free_sound_bank() {}
void play_effect(const char*) {}

void alloc_stroke_buffers() {}
void free_stroke_buffers() {}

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

platform::WindowId create_command_bar(platform::WindowId) {
    return 0;
}
platform::WindowId create_tool_panel(platform::WindowId) {
    return 0;
}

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

void set_wait_cursor(platform::WindowId) {
    set_cursor(CURSOR_WAIT);
}

void set_default_cursor(platform::WindowId) {
    ::set_default_cursor(0, main_window_state.mouse_tool);
}

int view_display_step() {
    return projected_grid.step > 0 ? projected_grid.step : 1;
}

int modifier_plugin_has_modwork(int index) {
    if (index < 0 || index >= PLUGIN_MAX_MODULES) return 0;
    return plugin_table.modifier_entries[index].mod_work ? 1 : 0;
}

unsigned reader_plugin_total_blocks(const std::string& path) {
    const int index = plugin_table.active_reader;
    if (index < 0 || index >= PLUGIN_MAX_MODULES) return 0;
    KxReadTotalBlockFn total_block = plugin_table.reader_entries[index].total_block;
    if (!total_block) return 0;
    int total = 0;
    total_block(path.c_str(), &total);
    return total > 0 ? static_cast<unsigned>(total) : 0u;
}

}  // namespace pending
