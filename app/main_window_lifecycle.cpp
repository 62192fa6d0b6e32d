// Creation and destruction of the main window.
#include "app/main_window_lifecycle.h"

#include "app/editor_link.h"
#include "app/command_bar.h"
#include "app/main_window_state.h"
#include "app/message_file_texts.h"
#include "app/menu_marks.h"
#include "app/os_info.h"
#include "app/pending_links.h"
#include "app/picture_commands.h"
#include "app/pump.h"
#include "definitions/definition_files.h"
#include "app/tool_panel.h"
#include "definitions/plugin_host.h"
#include "definitions/settings_records.h"
#include "platform/shell/menus.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "resources/main_menu.h"
#include "view/pane_dc.h"
#include "view/status_panes.h"
#include "view/tool_mesh.h"
#include "view/view_hooks.h"

namespace {

// Runs both ends of the main window's life on the shared main_window_state record. Creation
// settles the menu bar first, then makes the pane font and the memory picture within one
// pane-drawing bracket, and outside batch mode goes on to the popup menu, the frame measure and
// the companions. The created flag is set after all of these, and destruction reads it to decide
// whether settings are written back. Destruction takes the window's place first, then releases
// what creation set up, and asks the message loop to end last.
constexpr std::uint32_t CUSTOM_COLOUR_WHITE = 0xFFFFFF;

// A height already set wins unchanged. Otherwise half the internal leading is added to the
// default: with a leading of 3, 13 + 3 / 2 gives 14 px. The result is stored, so a later call
// takes the first branch and does not add the leading twice.
void make_pane_font() {
    MainWindowState& s = main_window_state;
    if (s.pane_font_height > 0) {
        create_pane_font(s.pane_font_height);
        return;
    }
    int height = DEFAULT_PANE_FONT_HEIGHT;
    int leading = pane_font_internal_leading(height);
    if (leading > 0) height += leading / 2;
    create_pane_font(height);
    s.pane_font_height = height;
}

void measure_frame(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    platform::Rect frame = platform::get_window_rect(window);
    platform::WindowRecord* w = platform::find_window(window);
    int client_width = w ? w->client_width : 0;
    // The side borders are taken as equal: an outer width of 816 and a client width of 800 give 8
    // px. The companion offsets below keep their start value 0 without desktop composition.
    s.frame_width = (platform::rect_width(frame) - client_width) / 2;
    if (s.desktop_composition) {
        frame_offsets_for_os(os_info.os_code, s.frame_width, s.companion_offset_a,
                             s.companion_offset_b);
    }
}

void create_companions(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    s.command_bar = create_command_bar(window);
    // The command bar is created even when it is switched off, and merely hidden, so its size is
    // known either way. The tool panel is created here just when it is switched on; otherwise its
    // handle stays 0.
    if (s.command_bar) {
        if (!settings.save.view_p) platform::show_window(s.command_bar, platform::SW_HIDE);
        platform::Rect r = platform::get_window_rect(s.command_bar);
        s.command_bar_width = platform::rect_width(r);
        s.command_bar_height = platform::rect_height(r);
    }
    if (settings.save.view_t) {
        s.tool_panel = create_tool_panel(window);
        if (s.tool_panel) {
            platform::Rect r = platform::get_window_rect(s.tool_panel);
            s.tool_panel_width = platform::rect_width(r);
            s.tool_panel_height = platform::rect_height(r);
        }
    }
}

}  // namespace

platform::MenuId build_mouse_tool_menu() {
    platform::MenuId menu = platform::create_popup_menu();
    for (std::size_t i = 0; i < MOUSE_TOOL_MENU_COUNT; ++i) {
        const MouseToolMenuRow& row = MOUSE_TOOL_MENU_ROWS[i];
        // A new column already parts the items, so a separator goes neither there nor before the
        // first item.
        if (i > 0 && !row.new_column) {
            platform::MenuItem separator;
            separator.separator = true;
            platform::append_menu_item(menu, separator);
        }
        platform::MenuItem item;
        item.id = row.command;
        item.text = ui_text(row.text_en, row.text_jp);
        item.new_column = row.new_column;
        platform::append_menu_item(menu, item);
    }
    pending::set_mouse_tool_bitmaps(menu);
    return menu;
}

platform::LResult on_main_window_create(platform::WindowId window) {
    MainWindowState& s = main_window_state;
    s.main_window = window;
    s.main_menu = platform::get_window_menu(window);
    // The message file hands out its lines in menu order, one per item, so it must be applied
    // before init_plugins can add items that would use up lines meant for others. The marks come
    // after both.
    apply_message_file(s.main_menu);
    init_plugins(window, s.main_menu, english_ui);
    update_menu_marks(s.main_menu);

    const int drawing = begin_pane_drawing(window);
    make_pane_font();
    const int picture_made = view_window_created(window);
    // The bracket is closed before the picture is tested, so the failure return does not leave it
    // open.
    if (drawing) end_pane_drawing(window);
    if (!picture_made) return -1;  // no memory picture: the window is not made

    s.stroke_nc_name = "kirnex";
    for (std::uint32_t& c : s.custom_colours) c = CUSTOM_COLOUR_WHITE;
    if (!batch_mode) {
        pump_state.pump_enabled = os_info.os_code >= PUMP_MIN_OS_CODE ? 1 : 0;
        s.mouse_tool_menu = build_mouse_tool_menu();
        measure_frame(window);
        create_companions(window);
    }
    // Reached just on success; after the -1 return the flag is still 0, and on_main_window_destroy
    // then leaves the stored settings alone.
    s.created = 1;
    definition_files.watch_ready = 1;
    return 0;
}

WindowPlacementAtExit window_placement_at_exit(platform::WindowId window) {
    WindowPlacementAtExit p;
    const platform::WindowPlacement place = platform::get_window_placement(window);
    p.minimised = place.show_state == platform::SW_SHOWMINIMIZED;
    // A minimised window is reported as normal with its own flag beside it, while a maximised one
    // keeps its show state. The rectangle is the restored one in both cases.
    p.show_state = p.minimised ? platform::SW_SHOWNORMAL : place.show_state;
    const platform::Rect& r = place.normal;
    p.left = r.left;
    p.top = r.top;
    p.right = r.right;
    p.bottom = r.bottom;
    p.monitor_count = platform::monitor_count();
    return p;
}

platform::LResult on_main_window_destroy(platform::WindowId window) {
    // A window whose creation failed has no place or switches worth keeping.
    if (!batch_mode && main_window_state.created) {
        save_settings(window_placement_at_exit(window));
        free_tool_mesh();
    }
    release_print_picture();
    if (settings.exec_editor.close_end && editor_was_started()) {
        close_editor_window(editor_link.editor_kind);
    }
    free_plugins();
    MainWindowState& s = main_window_state;
    // The popup belongs to no window's menu bar, so it has to be destroyed explicitly.
    if (s.mouse_tool_menu) platform::destroy_menu(s.mouse_tool_menu);
    s.mouse_tool_menu = 0;
    s.main_window = 0;
    s.created = 0;
    platform::post_quit_message(0);
    return 0;
}
