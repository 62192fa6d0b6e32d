// Calls into modules that are connected later. The bodies do nothing, except for the few
// that keep the window sound on their own: the memory picture is a plain pixel surface in
// the view's record, painting copies it to the window, and the view area follows the client.
#include "app/pending_links.h"

#include <algorithm>

#include "definitions/color_table.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/text.h"
#include "platform/shell/windows.h"
#include "view/view_bitmap.h"

namespace pending {

void empty_hook() {}
void load_plugins() {}
void unload_plugins() {}
void init_plugins(platform::WindowId, platform::MenuId, int) {}
void free_plugins() {}
void parse_command_line(const std::string&) {}
void set_thread_ideal_processor() {}
void load_sound_bank() {}
void free_sound_bank() {}
void create_gdi_resources() {}
void delete_gdi_resources() {}
void alloc_thread_work_arrays() {}
void free_thread_work_arrays() {}
void alloc_stroke_buffers() {}
void free_stroke_buffers() {}

void apply_message_file(platform::MenuId) {}
int pane_font_internal_leading(int) {
    return 0;
}
void create_pane_font(int) {}
void take_pane_dc(platform::WindowId) {}
void release_pane_dc(platform::WindowId) {}

void create_memory_picture(int desktop_width, int desktop_height) {
    ViewBitmap& b = view_bitmap;
    int w = std::max(desktop_width, b.client_rect.right);
    int h = std::max(desktop_height, b.client_rect.bottom);
    if (b.picture.ensure_size(w, h) < 0) return;
    b.picture_rect = platform::PixelRect{0, 0, b.picture.width, b.picture.height};
    b.picture.fill(platform::STATUS_FACE_COLOR);
    platform::Color background = platform::color_from_bgr(color_table.colors[COLOR_BACKGROUND]);
    for (int y = b.view_top; y < std::min(b.view_bottom, b.picture.height); ++y) {
        std::uint32_t* row = b.picture.row(y);
        for (int x = b.view_left; x < std::min(b.view_right, b.picture.width); ++x) {
            row[x] = background;
        }
    }
}

void set_view_area(int client_width, int client_height) {
    ViewBitmap& b = view_bitmap;
    client_width = std::max(0, client_width);
    client_height = std::max(0, client_height);
    b.client_rect = platform::PixelRect{0, 0, client_width, client_height};
    b.view_left = VIEW_LEFT_EDGE;
    b.view_top = VIEW_TOP_EDGE;
    b.view_right = std::max(b.view_left, client_width);
    b.view_bottom = std::max(b.view_top, client_height);
    b.view_width = b.view_right - b.view_left;
    b.view_height = b.view_bottom - b.view_top;
    b.view_region = platform::PixelRect{b.view_left, b.view_top, b.view_right, b.view_bottom};
    if (b.picture.width < client_width || b.picture.height < client_height) {
        b.picture.ensure_size(std::max(b.picture.width, client_width),
                              std::max(b.picture.height, client_height));
        b.picture_rect = platform::PixelRect{0, 0, b.picture.width, b.picture.height};
    }
}

void setup_view() {}
void set_mouse_tool_bitmaps(platform::MenuId) {}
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

void paint_view(platform::WindowId window) {
    platform::PaintInfo paint = platform::begin_paint(window);
    if (paint.surface && !platform::rect_empty(paint.area)) {
        const platform::Rect& a = paint.area;
        platform::copy_surface_pixels(*paint.surface, a.left, a.top, view_bitmap.picture, a.left,
                                      a.top, platform::rect_width(a), platform::rect_height(a));
    }
    platform::end_paint(window, paint);
}

void reload_changed_definitions(platform::WindowId) {}
void set_screen_centre(double, double) {}
void fit_view_zoom() {}
void mark_panels_for_repaint() {}
void mark_picture_stale() {}
void project_grid_nodes() {}
void clear_zoom_out_flag() {}
int clear_zoom_flags() {
    return 0;
}
void set_wait_cursor(platform::WindowId) {}
void set_default_cursor(platform::WindowId) {}

int get_view_angles(double&, double&) {
    return 0;
}
void set_view_angles(double, double) {}
int get_light_angles(double&, double&) {
    return 0;
}
void set_light_angles(double, double) {}
void set_light_direction(int) {}
void draw_light_line(platform::WindowId) {}
int view_display_step() {
    return 1;
}

void show_position_panes() {}
void draw_position_buttons_raised() {}
void draw_stop_mode_panels() {}
void draw_go_pane() {}

int resolve_shortcut(std::string&) {
    return 0;
}
int loader_plugin_takes(const std::string&) {
    return 0;
}
void apply_color_changes() {}
void play_effect(const char*) {}

int modifier_plugin_has_modwork(int) {
    return 0;
}
unsigned reader_plugin_total_blocks(const std::string&) {
    return 0;
}

void handle_key_down(platform::WindowId, platform::WParam, platform::LParam) {}
void handle_key_up(platform::WindowId, platform::WParam, platform::LParam) {}
void handle_mouse_wheel(platform::WindowId, platform::WParam, platform::LParam) {}
void handle_mouse_message(platform::WindowId, unsigned, platform::WParam, platform::LParam) {}

void run_batch_commands() {}

}  // namespace pending
