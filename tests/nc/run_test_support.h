// Shared set-up of the machining-run tests: every module a run reads or writes back at its
// start values, the headless shell in English outside batch mode, the run's tools and
// controller from the fixtures, a block made on demand, and a fresh temporary folder that
// is the current folder while a test runs (the run's logs are written there).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/batch_request.h"
#include "definitions/controller_definition.h"
#include "definitions/ctl_reader.h"
#include "definitions/data_file.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/mtl_reader.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/subprogram_index.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "nc/alarm_log.h"
#include "nc/interference_log.h"
#include "nc/limit_log.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/optimised_nc.h"
#include "nc/run_messages.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/stop_modes.h"
#include "nc/tool_change.h"
#include "nc/tool_check_log.h"
#include "platform/shell/headless.h"
#include "platform/shell/keys.h"
#include "platform/switches.h"
#include "tests/nc/nc_harness.h"
#include "workpiece/check_modes.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/display_hooks.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_cwd_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kirnex_run_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = std::filesystem::canonical(pattern).string();
        std::filesystem::current_path(folder_);
        reset_all();
        load_definitions("run_tools.ttl", "run_plain.ctl", "");
    }
    void TearDown() override {
        reset_all();
        std::filesystem::current_path(saved_cwd_);
        std::filesystem::remove_all(folder_);
    }

    static void reset_all() {
        reset_cut_worker_pool();
        reset_nc_modules();
        reset_interference_log();
        reset_alarm_log();
        reset_limit_log();
        reset_opt_nc_output();
        reset_tool_check_log();
        reset_run_messages();
        reset_run_log();
        reset_run_shell_hooks();
        reset_machining_run();
        reset_tool_change_state();
        reset_check_modes();
        reset_stamp_result();
        reset_required_values();
        reset_stamp_context();
        reset_tool_stamp();
        reset_engagement_stats();
        reset_display_hooks();
        reset_settings();
        reset_batch_request();
        reset_definition_files();
        platform::reset_shell();
        english_ui = 1;
        batch_mode = 0;
    }

    // Reads the tool file and the controller (and machine, when named) from the fixtures.
    static void load_definitions(const std::string& tools, const std::string& controller,
                                 const std::string& machine) {
        alloc_tool_tables();
        definition_files.tool.name = resolve_data_file(KIRNEX_FIXTURES, tools);
        read_ttl_file();
        definition_files.controller.name = resolve_data_file(KIRNEX_FIXTURES, controller);
        read_ctl_file();
        apply_controller_reading();
        if (!machine.empty()) {
            definition_files.machine.name = resolve_data_file(KIRNEX_FIXTURES, machine);
            read_mtl_file();
        }
    }

    // An uncut block from (0, 0, bottom) to (width, depth, top) at the pitch, backed up.
    static void make_block(double width, double depth, double top, double bottom, double pitch,
                           double move_pitch = 0.0) {
        block_box.min_corner = Vec3{0.0, 0.0, bottom};
        block_box.max_corner = Vec3{width, depth, top};
        grid_config.work_pitch = pitch;
        grid_config.move_pitch = move_pitch > 0.0 ? move_pitch : pitch;
        height_grid.pitch = pitch;
        ASSERT_EQ(lay_out_block_grid(), 1);
        ASSERT_EQ(alloc_height_grid(1), 1);
        height_grid.allocated = 1;
        init_block_and_fit_view();
        clear_line_number_layer();
        clear_attribute_layers();
        backup_model();
    }

    // Writes the program (one block per entry) and selects it.
    void select_program(const std::vector<std::string>& blocks,
                        const std::string& name = "prog.nc") {
        std::string text;
        for (const std::string& b : blocks) text += b + "\n";
        write_text_file(folder_, name, text);
        set_nc_path(folder_ + "/" + name);
        subprogram_index.image_time = 0;
    }

    // Runs the command once (a fresh run, or one resumption of a paused run).
    static void run_once(int command) { run_machining(0, command); }

    // Runs the command and posts it again at every pause until the run has ended; returns
    // the number of pauses.
    static int run_to_end(int command, int limit = 100000) {
        int pauses = 0;
        run_machining(0, command);
        while (run_state.run_mode != RUN_MODE_IDLE && run_state.paused && pauses < limit) {
            ++pauses;
            run_machining(0, command);
        }
        return pauses;
    }

    // Height of the node nearest (x, y), mm.
    static float height_at(double x, double y) {
        const HeightGrid& g = height_grid;
        const int i = static_cast<int>(std::lround((x - g.x0) / g.pitch));
        const int j = static_cast<int>(std::lround((y - g.y0) / g.pitch));
        return g.heights[static_cast<long>(j) * g.nx + i];
    }

    static std::vector<float> heights() {
        const HeightGrid& g = height_grid;
        return std::vector<float>(g.heights, g.heights + g.cells);
    }
    static std::vector<CellAttribute> attributes() {
        const HeightGrid& g = height_grid;
        return std::vector<CellAttribute>(g.attributes, g.attributes + g.cells);
    }
    static std::vector<std::int32_t> line_tags() {
        const HeightGrid& g = height_grid;
        if (!g.line_tags) return {};
        return std::vector<std::int32_t>(g.line_tags, g.line_tags + g.cells);
    }

    static std::string read_text(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool exists(const std::string& file) { return std::filesystem::exists(file); }

    // The lines the headless shell recorded that begin with prefix.
    static std::vector<std::string> recorded(const std::string& prefix) {
        std::vector<std::string> lines;
        for (const std::string& line : platform::headless_state.calls) {
            if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path saved_cwd_;
    std::string folder_;
};
