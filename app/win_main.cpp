// Start-up, message loop and shut-down of the program.
#include "app/win_main.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/block_definition.h"
#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/definition_watch_links.h"
#include "app/main_window.h"
#include "app/main_window_state.h"
#include "app/message_file.h"
#include "app/companion_hooks.h"
#include "app/os_info.h"
#include "app/mouse_tools.h"
#include "app/pending_links.h"
#include "workpiece/stroke_list.h"
#include "app/progress_box.h"
#include "app/report_command.h"
#include "app/run_commands.h"
#include "app/sound_bank.h"
#include "app/work_paths.h"
#include "app/workpiece_edit_commands.h"
#include "definitions/batch_request.h"
#include "definitions/controller_definition.h"
#include "definitions/ctl_reader.h"
#include "definitions/define_settings.h"
#include "definitions/mtl_reader.h"
#include "definitions/plugin_host.h"
#include "definitions/plugin_table.h"
#include "definitions/settings_reader.h"
#include "definitions/settings_records.h"
#include "definitions/subprogram_index.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "nc/modal_state.h"
#include "nc/program_prescan.h"
#include "nc/run_hooks.h"
#include "nc/sync_memory.h"
#include "platform/diagnostics.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "platform/system.h"
#include "resources/accelerators.h"
#include "resources/main_menu.h"
#include "view/nc_drawing_hooks.h"
#include "view/view_hooks.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/height_grid.h"

// Has to be filled in before win_main is called, since start_up_program reads it right after the
// command line is parsed.
StartupOptions startup_options;

namespace {

constexpr int DEFAULT_WHEEL_SCROLL_LINES = 3;

// The class of the main window: what create_main_window builds the window from.
struct MainClass {
    // A null procedure or row table makes create_main_window fall back on main_window_proc and
    // MAIN_MENU_ROWS, so it also works when register_main_class has not run.
    platform::WindowProc proc = nullptr;
    const platform::MenuRow* menu_rows = nullptr;
    std::size_t menu_row_count = 0;
};
MainClass main_class;

void set_up_wheel() {
    MainWindowState& s = main_window_state;
    platform::register_window_message("MSH_WHEELSUPPORT_MSG");
    // No old wheel driver window exists on this system; the system serves the wheel.
    s.wheel_driver_window = 0;
    s.wheel_kind = WHEEL_SYSTEM;
    s.wheel_scroll_lines = DEFAULT_WHEEL_SCROLL_LINES;
}

// A settings file that the command line named and that is not there is worth a warning:
// every key then takes its default. The default kirnex.ini may be missing in silence.
void warn_missing_settings_file() {
    if (!batch_request.settings_file_given) return;
    std::error_code error;
    // The overload with an error code does not throw. A folder, or a path that cannot be examined,
    // also counts as missing and brings the warning.
    if (std::filesystem::is_regular_file(settings.location.settings_path, error)) return;
    const std::string& name = batch_request.settings_file;
    write_diagnostic_line(
        "", english_ui ? "The settings file " + name + " does not exist; the defaults are used."
                       : "設定ファイル " + name + " がありません。既定値を使います。");
}

// Runs after parse_command_line, because the settings file may be one that the command line named.
void read_set_up_files() {
    read_settings();
    warn_missing_settings_file();
    take_start_control_point();
    read_ttl_file();
    read_ctl_file();
    apply_controller_reading();
    read_mtl_file();
}

// What the command line takes from the start: the place and the pane font height it gave.
void take_command_line_values() {
    MainWindowState& s = main_window_state;
    s.place_from_command_line = batch_request.window_place_given;
    // A height of 0 or less means that none was given and leaves the present one in place.
    if (batch_request.pane_font_height > 0) s.pane_font_height = batch_request.pane_font_height;
}

// The place to create the window at: the command line's, which it wrote over [Save] X, Y,
// WIDE and HEIGHT (the settings reader then leaves those keys alone), else the stored one.
void take_window_place() {
    MainWindowState& s = main_window_state;
    s.window_x = settings.save.x;
    s.window_y = settings.save.y;
    s.window_wide = settings.save.wide;
    s.window_height = settings.save.height;
}

// Zero and negative amounts are dropped, because the cast would turn -1 into 4294967295 and
// overfill the progress count.
void count_progress(int amount) {
    if (amount > 0) progress_add(static_cast<std::uint32_t>(amount));
}

}  // namespace

int place_is_unusable(int x, int y, int wide, int height, int screen_w, int screen_h,
                      int monitors) {
    // A size without extent is refused on any number of monitors.
    if (wide <= 0 || height <= 0) return 1;
    // With several monitors a place outside the one screen measured may be visible on another, so
    // only the size is judged.
    if (monitors != 1) return 0;
    // On a 1920 x 1080 screen a window 800 wide at x = -800 ends at 0 and is refused, while x =
    // -799 still passes. A window larger than the screen is refused even if its corner is visible.
    return (screen_w < x || screen_h < y || screen_w < wide || screen_h < height || x + wide <= 0 ||
            y + height <= 0)
               ? 1
               : 0;
}

// Only stores the values for create_main_window; the instance argument is not used.
int register_main_class(int) {
    main_class.proc = main_window_proc;
    main_class.menu_rows = MAIN_MENU_ROWS;
    main_class.menu_row_count = MAIN_MENU_ROW_COUNT;
    return 1;
}

int create_main_window(int instance, int show_command) {
    MainWindowState& s = main_window_state;
    s.instance = instance;
    bool has_place = settings.save.display || s.place_from_command_line;
    // Without a place the size test is skipped and the flag becomes 0, so both values are needed
    // below to decide whether the place is used.
    s.place_unusable =
        has_place && place_is_unusable(s.window_x, s.window_y, s.window_wide, s.window_height,
                                       platform::screen_width(), platform::screen_height(),
                                       platform::monitor_count());
    platform::WindowCreate c;
    c.proc = main_class.proc ? main_class.proc : main_window_proc;
    c.accepts_files = true;
    c.menu = platform::build_menu(
        main_class.menu_rows ? main_class.menu_rows : MAIN_MENU_ROWS,
        main_class.menu_rows ? main_class.menu_row_count : MAIN_MENU_ROW_COUNT, true,
        platform::MenuTexts::resource);  // English texts come from the message file
    // A batch run starts minimised whatever the settings say. Otherwise the stored show state
    // replaces the caller's, but only together with a usable stored place; without one the
    // position and size keep the defaults of WindowCreate.
    int show = batch_mode ? platform::SW_SHOWMINIMIZED : show_command;
    if (has_place && !s.place_unusable) {
        c.x = s.window_x;
        c.y = s.window_y;
        c.width = s.window_wide;
        c.height = s.window_height;
        if (!batch_mode) show = settings.save.show;
    }
    platform::WindowId window = platform::create_window(c);
    if (!window) {
        // No window has taken the menu over, so it must be released here.
        platform::destroy_menu(c.menu);
        return 0;
    }
    // Stored before the window is shown, so that code run by the first paint already finds the
    // main window.
    s.main_window = window;
    platform::show_window(window, show);
    platform::update_window(window);
    return 1;
}

// Old entries are cleared first, and each loop stops at the size of the target table as well as at
// the plug-in table's own count.
void fill_command_line_plugins() {
    reset_command_line_plugins();
    const PluginTable& t = plugin_table;
    CommandLinePlugins& p = command_line_plugins;
    for (int i = 0; i < t.loader_count && i < PLUGIN_MAX_MODULES; ++i)
        p.loader_suffixes[i] = t.loader_suffixes[i];
    for (int i = 0; i < t.saver_count && i < PLUGIN_MAX_MODULES; ++i)
        p.saver_suffixes[i] = t.saver_suffixes[i];
    for (int c = 0; c < MODIFIER_KIND_ROWS.candidate_count && c < PLUGIN_CANDIDATE_NAMES; ++c) {
        // Turns the table round, from module to number into number to module. Numbers start at 1
        // and slots at 0: a module with number 2 goes into slot 1. A number outside 1 to
        // PLUGIN_MAX_MODULES leaves no entry.
        const int number = t.modifier_number_of_module[c];
        if (number >= 1 && number <= PLUGIN_MAX_MODULES)
            p.modifier_modules[number - 1] = MODIFIER_KIND_ROWS.candidates[c];
    }
}

// The order of the steps carries dependencies: plug-ins come before the command line that names
// them, the command line before the backend and the settings, and the settings before everything
// sized or placed by them.
int start_up_program(const std::string& command_line, int show_command) {
    open_message_file();
    pointer_bits();
    get_os_name();
    settings.os_code = os_info.os_code;
    load_plugins();
    subprogram_index.image_time = 0;
    subprogram_index.main_size = 0;
    set_up_wheel();
    // Both paths are emptied before parse_command_line, so whatever the parser stores there is
    // kept.
    reference_models.reference_path.clear();
    work_file_paths.workpiece_path.clear();

    fill_command_line_plugins();
    parse_command_line(command_line);
    // Must be set before select_backend is called, as the choice of backend depends on it.
    batch_mode = batch_request.batch_mode;
    take_command_line_values();
    // At this point the plug-ins are the resource to give back: the drawing resources, work arrays
    // and stroke buffers are created further down, and win_main does not call shut_down_program
    // after -1.
    if (startup_options.select_backend && !startup_options.select_backend()) {
        unload_plugins();
        return -1;
    }
    os_info.processor_count = platform::processor_count();
    set_thread_ideal_processor(batch_request.ideal_processor);
    read_set_up_files();
    // Copies settings.save, so it has to follow the reading of the settings file and come before
    // create_main_window.
    take_window_place();
    load_sound_bank();
    view_create_resources();
    install_view_display_hooks();
    install_nc_drawing_hooks();
    install_run_shell_hooks();
    install_definition_watch_hooks();
    install_companion_hooks();
    install_work_progress_hooks();
    install_editor_link_hooks();
    query_dwm(os_info.os_code, main_window_state.new_os, main_window_state.desktop_composition);
    // The thread counts are settings values, so the arrays cannot be allocated before
    // read_set_up_files.
    alloc_thread_work_arrays(define_settings.cut_thread_count,
                             define_settings.offset_thread_count);
    alloc_stroke_buffers();
    install_mouse_tool_hooks();
    create_sync_memory();
    nc_run_hooks.progress_advance = count_progress;
    report_command_links.prescan = prescan_nc_program;

    // Cuts the name to MAIN_CLASS_NAME_MAX characters; a shorter name is stored whole.
    main_window_state.class_name = std::string(MAIN_CLASS_NAME).substr(0, MAIN_CLASS_NAME_MAX);
    register_main_class(main_window_state.instance);
    return create_main_window(main_window_state.instance, show_command);
}

int run_message_loop() {
    platform::Message m;
    for (;;) {
        int r = platform::get_message(m);
        if (r == 0) return static_cast<int>(m.wparam);
        // A negative result means that no message can arrive any more. Destroying the main window
        // lets the loop go round again and end by the quit message; if the window is already gone,
        // the loop returns 0 instead of turning for ever.
        if (r < 0) {
            if (!platform::is_window(main_window_state.main_window)) return 0;
            platform::destroy_window(main_window_state.main_window);
            continue;
        }
        // Read again for each message, because handling the one before may have closed the window.
        platform::WindowId main = main_window_state.main_window;
        // A key taken as an accelerator is not dispatched as well, or it would act twice. Without
        // a main window every message goes straight to dispatch.
        if (!main ||
            !platform::translate_accelerator(main, MAIN_ACCELERATORS, MAIN_ACCELERATOR_COUNT, m)) {
            platform::translate_message(m);
            platform::dispatch_message(m);
        }
        // Runs after the message has been handled in full, whether as an accelerator or by
        // dispatch, so a close put off during handling is completed outside the handler.
        finish_pending_close();
    }
}

int shut_down_program(int quit_code) {
    release_sync_memory();
    free_thread_work_arrays();
    free_ctl_tables();
    view_delete_resources();
    free_tool_tables();
    free_height_grid();
    free_basic_model_grid();
    free_stroke_buffers();
    unload_uxtheme();
    free_sound_bank();
    free_ctl_buffers();
    controller_definition.check_characters.clear();
    // clear alone keeps the capacity; this call asks for the memory itself to be given back.
    controller_definition.check_characters.shrink_to_fit();
    unload_plugins();
    // The hooks are cleared so that no later call through them reaches the program's shell.
    nc_run_hooks.progress_advance = nullptr;
    nc_run_hooks.editor_line = nullptr;
    if (main_window_state.main_menu) platform::destroy_menu(main_window_state.main_menu);
    // Set to 0 so that the menu cannot be destroyed a second time.
    main_window_state.main_menu = 0;
    // An exit code of -1 left in the window state overrides the quit code of the loop.
    return main_window_state.exit_code == -1 ? -1 : quit_code;
}

// Only a created main window leads into the message loop and the release steps; both other results
// of the start-up return directly.
int win_main(const std::string& command_line, int show_command) {
    int started = start_up_program(command_line, show_command);
    if (started < 0) return EXIT_NO_BACKEND;
    if (started == 0) return 0;
    return shut_down_program(run_message_loop());
}
