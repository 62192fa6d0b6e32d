// Shared set-up of the shell tests: every module the shell touches back at its start
// values, the headless backend with a virtual clock at 0, and a fresh temporary folder as
// the current folder (the start-up reads and the exit writes files there).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/batch_driver.h"
#include "app/command_bar_captions.h"
#include "app/command_line.h"
#include "app/command_table.h"
#include "app/editor_link.h"
#include "app/file_commands.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/message_file.h"
#include "app/nc_select_command.h"
#include "app/os_info.h"
#include "app/progress_box.h"
#include "app/pump.h"
#include "app/report_command.h"
#include "app/run_commands.h"
#include "app/sound_bank.h"
#include "app/win_main.h"
#include "app/work_paths.h"
#include "definitions/batch_request.h"
#include "definitions/color_table.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/pane_layout.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/shading_light.h"
#include "definitions/subprogram_index.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/reader_plugin.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "platform/shell/dialogs.h"
#include "nc/sync_memory.h"
#include "platform/shell/headless.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "platform/system.h"
#include "view/view_bitmap.h"
#include "view/tool_panel_labels.h"
#include "view/view_hooks.h"
#include "workpiece/check_modes.h"
#include "workpiece/display_hooks.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/view_fit.h"

inline void reset_shell_modules() {
    platform::reset_shell();
    reset_main_window_state();
    reset_pump_state();
    reset_progress_box();
    reset_command_dispatch();
    reset_work_file_paths();
    reset_os_info();
    reset_sync_memory();
    reset_message_file();
    reset_command_bar_captions();
    reset_tool_panel_labels();
    reset_settings();
    reset_define_settings();
    reset_check_modes();
    reset_run_state();
    reset_definition_files();
    reset_machine_definition();
    reset_controller_definition();
    reset_height_grid();
    reset_batch_request();
    reset_color_table();
    reset_plugin_tool_state();
    reset_view();
    reset_display_hooks();
    reset_plugin_table();
    reset_command_line_plugins();
    reset_batch_driver();
    reset_report_command_links();
    reset_nc_selection();
    reset_work_file_dialogs();
    reset_sound_bank();
    reset_editor_link_state();
    grid_config = GridConfig{};
    block_box = BlockBox{};
    view_fit = ViewFit{};
    reset_shading_light();
    reset_run_log();
    reset_modal_state();
    reset_run_shell_hooks();
    reset_machining_run();
    reset_run_commands();
    set_nc_path("");
    reader_registers = ReaderRegisters{};
    subprogram_index.count = 0;
    subprogram_index.main_size = 0;
    pane_layout = PaneLayout{};
    startup_options = StartupOptions{};
    english_ui = 0;
    batch_mode = 0;
}

// The next modal dialog is confirmed as it opens, with the values it shows.
inline void accept_next_dialog() {
    platform::headless_state.dialog_scripts.push_back(
        [](platform::WindowId d) { platform::user_click(d, platform::IDOK); });
}

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_shell_modules();
        original_folder_ = std::filesystem::current_path();
        folder_ = std::filesystem::temp_directory_path() /
                  ("kirnex_app_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        reset_shell_modules();
        std::filesystem::current_path(original_folder_);
        std::filesystem::remove_all(folder_);
    }
    // A main window on the headless backend as the start-up makes it (after the system
    // facts are known), shown normally.
    platform::WindowId make_main_window() {
        get_os_name();
        register_main_class(0);
        if (!create_main_window(0, platform::SW_SHOWNORMAL)) return 0;
        return main_window_state.main_window;
    }
    // A block between the corners of block_box made through the load command, as the
    // command line's block comes in.
    static void send_block_load(platform::WindowId window) {
        batch_request.model_given = 1;
        batch_request.block_given = 1;
        work_file_paths.workpiece_path.clear();
        platform::send_message(window, platform::WM_COMMAND, CMD_LOAD_WORK, 0);
        batch_request.model_given = 0;
        batch_request.block_given = 0;
    }
    std::filesystem::path folder_;
    std::filesystem::path original_folder_;
    static inline int counter_ = 0;
};
