// Common fixture of the stop-mode, message and run-log tests: every module these read back
// at its start values, the headless shell in English outside batch mode, and a fresh
// temporary folder that is the current folder while a test runs (the logs are written to
// the current folder).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "definitions/batch_request.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/tool_table.h"
#include "nc/alarm_log.h"
#include "nc/compensation_state.h"
#include "nc/current_move.h"
#include "nc/interference_log.h"
#include "nc/limit_log.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/reader_plugin.h"
#include "nc/run_messages.h"
#include "nc/run_state.h"
#include "nc/stop_modes.h"
#include "nc/subprogram_stack.h"
#include "nc/tool_check_log.h"
#include "platform/shell/headless.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/stamp_result.h"

// Gives each test a private current folder and clean global state. SetUp remembers the old current
// folder, moves into a new one and calls reset_all; TearDown runs the same reset, moves back and
// then deletes the folder. The modules under test keep their state in globals, so a value that
// reset_all misses can carry over from one test to the next. Derived tests set those globals
// directly, then build file names with path and read the files back with read_text.
class RunLogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_cwd_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kirnex_runlogs_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so pattern must be a writable string.
        // A failure leaves SetUp before the current folder has changed.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Resolves symbolic links, so folder_ is the real path even where the system's temporary
        // folder is a link.
        folder_ = std::filesystem::canonical(pattern);
        std::filesystem::current_path(folder_);
        reset_all();
    }
    void TearDown() override {
        reset_all();
        // Step out of the folder before removing it, so that the process is not left in a deleted
        // current folder.
        std::filesystem::current_path(saved_cwd_);
        std::filesystem::remove_all(folder_);
    }

    static void reset_all() {
        reset_interference_log();
        reset_alarm_log();
        reset_limit_log();
        reset_tool_check_log();
        reset_run_messages();
        reset_run_log();
        reset_run_state();
        reset_check_modes();
        reset_stamp_result();
        reset_required_values();
        reset_current_move();
        reset_modal_state();
        reset_compensation_state();
        clear_subprogram_stack();
        reset_nc_line_counters();
        nc_source.nc_path.clear();
        nc_source.block_text.clear();
        nc_source.syntax_error_position = 0;
        nc_source.syntax_error_char = 0;
        reader_registers = ReaderRegisters{};
        reset_controller_definition();
        reset_define_settings();
        reset_settings();
        reset_batch_request();
        free_tool_tables();
        reset_tool_table();
        reset_current_tool();
        reset_plugin_tool_state();
        platform::reset_shell();
        // Tests change these two switches without putting them back; the next test relies on this
        // reset.
        english_ui = 1;
        batch_mode = 0;
    }

    // Puts the interpreter at main-program line `line` with block text (a line end added).
    static void at_block(int line, const std::string& text) {
        nc_source.main_line = line;
        nc_source.block_text = text + "\n";
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    static std::string read_text(const std::string& file) {
        // Binary mode keeps line ends exactly as written. A file that cannot be opened gives an
        // empty string, so use exists to tell a missing file from an empty one.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void write_text(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text can be read back
        // at once; earlier content is replaced.
        std::ofstream(file, std::ios::binary) << text;
    }

    static bool exists(const std::string& file) { return std::filesystem::exists(file); }

    std::filesystem::path saved_cwd_;
    std::filesystem::path folder_;
};
