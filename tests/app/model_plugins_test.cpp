// Workpiece models through the model plug-ins in the load and save commands: a loader
// plug-in's model by its suffix (grid laid out from the plug-in's extent and pitch, filled
// by the plug-in, state and top from the heights), a negative pitch that leaves the held
// workpiece untouched, the saver plug-in as save type 7 in a batch save, and a saver that
// leaves no file reported as a failure; and the batch form of the pen strip.
#include "app/model_plugins.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/block_definition.h"
#include "app/model_save_commands.h"
#include "app/workpiece_edit_commands.h"
#include "app_test_fixture.h"
#include "definitions/plugin_host.h"
#include "workpiece/machine_position.h"
#include "workpiece/reference_models.h"

namespace {

class ModelPluginsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        plugin_table.module_folder =
            std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/files").string();
        load_plugins();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        batch_mode = 1;
    }
    void TearDown() override {
        unload_plugins();
        ShellTest::TearDown();
    }
    static std::string log_of(platform::ModuleHandle module) {
        auto log =
            reinterpret_cast<const char* (*)()>(platform::module_symbol(module, "kxtest_log"));
        return log ? log() : "";
    }
    static void set_switch(platform::ModuleHandle module, const char* key, int value) {
        auto set = reinterpret_cast<int (*)(const char*, int)>(
            platform::module_symbol(module, "kxtest_set"));
        ASSERT_TRUE(set && set(key, value));
    }
    int load(const std::string& name) {
        std::ofstream(folder_ / name) << "model\n";
        work_file_paths.workpiece_path = name;
        batch_request.model_given = 1;
        batch_request.command_result = COMMAND_RESULT_NONE;
        platform::send_message(window_, platform::WM_COMMAND, CMD_LOAD_WORK, 0);
        batch_request.model_given = 0;
        return batch_request.command_result;
    }
    // A 3 x 3 block at pitch 1 from (0, 0, 0) to (2, 2, 4).
    void hold_block() {
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{2.0, 2.0, 4.0};
        grid_config.configured_pitch = 1.0;
        send_block_load(window_);
        ASSERT_EQ(height_grid.nx, 3);
    }
    platform::WindowId window_ = 0;
};

}  // namespace

TEST_F(ModelPluginsTest, LoaderPluginModelByItsSuffix) {
    EXPECT_EQ(model_type_of_name("/w/part.KXM"), MODEL_TYPE_LOADER_FIRST);
    EXPECT_EQ(model_type_of_name("/w/part.kx2"), MODEL_TYPE_LOADER_FIRST + 1);
    EXPECT_EQ(model_type_of_name("/w/part.stl"), MODEL_TYPE_STL);

    machine_position.program_position[2] = 0.0;
    EXPECT_EQ(load("part.kxm"), 1);
    const HeightGrid& g = height_grid;
    // extent 10 x 10 at pitch 1: trunc(10 / 1 + 1.5) = 11 nodes each way
    EXPECT_EQ(g.nx, 11);
    EXPECT_EQ(g.ny, 11);
    EXPECT_DOUBLE_EQ(g.pitch, 1.0);
    EXPECT_DOUBLE_EQ(g.max_x, 10.0);
    EXPECT_FLOAT_EQ(g.heights[0], 5.0f);
    EXPECT_FLOAT_EQ(g.heights[g.cells - 1], 5.0f);
    EXPECT_DOUBLE_EQ(g.top_z, 5.0);
    EXPECT_EQ(g.state, MODEL_STATE_UNCUT);  // every height equals the top
    EXPECT_EQ(work_file_paths.model_type, MODEL_TYPE_LOADER_FIRST);
    // the plug-in answers has_point 1: the current point with Z raised to the top
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], 5.0);
    const std::string path = "part.kxm";  // found in the current folder
    EXPECT_NE(log_of(plugin_table.loader_modules[0])
                  .find("KXLOADPARAMETER\nKXLOADSTARTPOINT\nKXLOADGETWORKSIZE " + path +
                        " pitch=0.000\nKXLOADLOADWORK " + path + " pitch=1.000 nx=11 ny=11\n"),
              std::string::npos)
        << log_of(plugin_table.loader_modules[0]);
}

TEST_F(ModelPluginsTest, NegativePitchLeavesTheWorkpieceUntouched) {
    hold_block();
    height_grid.heights[4] = 1.5f;
    height_grid.state = MODEL_STATE_CUT;
    set_switch(plugin_table.loader_modules[0], "work_pitch_cancel", 1);
    EXPECT_LE(load("part.kxm"), 0);
    EXPECT_EQ(height_grid.nx, 3);
    EXPECT_FLOAT_EQ(height_grid.heights[4], 1.5f);
    EXPECT_EQ(height_grid.state, MODEL_STATE_CUT);
    EXPECT_EQ(log_of(plugin_table.loader_modules[0]).find("KXLOADLOADWORK"), std::string::npos);
}

TEST_F(ModelPluginsTest, SaverPluginIsSaveTypeSeven) {
    hold_block();
    work_file_paths.output_path = (folder_ / "out.kxs").string();
    platform::send_message(window_, platform::WM_COMMAND, CMD_SAVE_WORK, 7);
    EXPECT_EQ(batch_request.command_result, PLUGIN_MODEL_NO_REFERENCE);  // it asks for one
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.kxs"));

    ASSERT_TRUE(alloc_basic_model_grid());
    for (int k = 0; k < height_grid.cells; ++k) reference_models.basic_grid[k] = 1.5f;
    work_file_paths.output_path = (folder_ / "out.kxs").string();
    platform::send_message(window_, platform::WM_COMMAND, CMD_SAVE_WORK, 7);
    EXPECT_EQ(batch_request.command_result, 1);
    std::ifstream in(folder_ / "out.kxs");
    std::string written;
    std::getline(in, written);
    EXPECT_EQ(written, "kxsave");
    const std::string log = log_of(plugin_table.saver_modules[0]);
    EXPECT_NE(log.find("KXSAVEPARAMETER\n"), std::string::npos);
    EXPECT_NE(log.find("KXSAVEGETBASICMODEL first=1.500\nKXSAVEGETSAVELEVEL level="),
              std::string::npos);
    EXPECT_NE(log.find("KXSAVESAVEWORK " + (folder_ / "out.kxs").string() +
                       " box=2.000,2.000,4.000 origin=0.000,0.000,0.000 pitch=1.000 nx=3 ny=3"),
              std::string::npos)
        << log;
}

TEST_F(ModelPluginsTest, SaverLeavingNoFileIsAWriteFailure) {
    hold_block();
    ASSERT_TRUE(alloc_basic_model_grid());
    set_switch(plugin_table.saver_modules[0], "save_skip", 1);
    EXPECT_EQ(save_model_with_plugin(0, (folder_ / "none.kxs").string()), PLUGIN_MODEL_NOT_WRITTEN);
    EXPECT_EQ(save_model_with_plugin(1, (folder_ / "none.kxs").string()), PLUGIN_MODEL_MISSING);
}

TEST_F(ModelPluginsTest, BatchPenStripClearsOnlyThatPensBits) {
    hold_block();
    // pen bits are pen x 2 in bits 1-3; bit 0 is the paint mark, bits 4-5 the direction
    CellAttribute* a = height_grid.attributes;
    a[0] = 0x07;  // paint + pen 3
    a[1] = 0x05;  // paint + pen 2
    a[2] = 0x16;  // up-cut + pen 3
    a[3] = 0x01;  // paint only
    batch_request.command_result = COMMAND_RESULT_NONE;
    platform::send_message(window_, platform::WM_COMMAND, CMD_STRIP_PEN, 3);
    EXPECT_EQ(batch_request.command_result, 1);
    EXPECT_EQ(a[0], 0x01);
    EXPECT_EQ(a[1], 0x05);
    EXPECT_EQ(a[2], 0x10);
    EXPECT_EQ(a[3], 0x01);
    platform::send_message(window_, platform::WM_COMMAND, CMD_STRIP_PEN, PEN_STRIP_ALL);
    EXPECT_EQ(a[1], 0x01);
    platform::send_message(window_, platform::WM_COMMAND, CMD_STRIP_PEN, 9);
    EXPECT_EQ(batch_request.command_result, 0);  // no such pen

    batch_mode = 0;  // outside batch mode the pen comes from its dialog, not from lParam
    a[0] = 0x07;
    platform::headless_state.calls.clear();
    platform::send_message(window_, platform::WM_COMMAND, CMD_STRIP_PEN, 3);
    EXPECT_EQ(a[0], 0x07);  // the unscripted dialog is cancelled
    EXPECT_TRUE(platform::recorded_call_starts_with("dialog_box 219"));
}
