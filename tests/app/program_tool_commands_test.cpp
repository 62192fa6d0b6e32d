// The shell's part in the tools NC programs bring through plug-ins, with the test modules
// of the "tools" scenario: the NC selection picks the reader plug-in by the program's
// suffix, asks the NC-comment plug-in about the whole program, and gives a previous
// program's tool back to the tool file (read again from disk); command 32931 switches the
// NC-comment tool data off (tool file again) and on (the whole-program query again).
#include <filesystem>
#include <fstream>
#include <string>

#include "app/definition_file_commands.h"
#include "app/nc_select_command.h"
#include "app_test_fixture.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/plugin_host.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "workpiece/current_tool.h"

namespace {

namespace fs = std::filesystem;

class ProgramToolCommandsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        english_ui = 1;
        plugin_table.module_folder =
            fs::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/tools").string();
        load_plugins();
        ASSERT_NE(plugin_table.nccom_module, nullptr);
        ASSERT_EQ(plugin_table.reader_count, 1);
        define_settings.max_magazine = 12;
        ASSERT_EQ(alloc_tool_tables(), 1);
        write_tools(10.0);
        definition_files.tool.name = (fs::current_path() / "mill.ttl").string();
        read_ttl_file();
        fs::create_directories("nc");
        settings.folders.nc_dir = "nc";
        std::ofstream("nc/ball.NC") << "G0X0 (KXTOOL 1 6 3 20 4 BALL6)\nG1X10\n";
        std::ofstream("nc/plain.NC") << "G0X0\nG1X10\n";
        std::ofstream("nc/part.kxr") << "MOVE 1 0 10 10 5 0 0 0 17 0\n";
        batch_request.model_given = 1;  // no question about the workpiece
    }
    void TearDown() override {
        free_tool_tables();
        ShellTest::TearDown();
    }
    static void write_tools(double diameter) {
        std::ofstream("mill.ttl") << "MAGAZINE 1 FLAT " << diameter << ", 25 \"FLAT\" PEN 1\n";
    }
    static void select(const std::string& name) {
        batch_request.nc_file = name;
        batch_request.nc_given = 1;
        select_nc_command(0, CMD_SELECT_NC, 0);
    }
    static const ToolShape& slot0() { return tool_table.tool_shapes[0]; }
};

TEST_F(ProgramToolCommandsTest, ReaderPluginIsChosenByTheProgramsSuffix) {
    select("part.kxr");
    EXPECT_EQ(plugin_table.active_reader, 0);
    EXPECT_EQ(reader_registers.active, 1);
    EXPECT_EQ(reader_registers.has_total_block, 1);
    select("plain.NC");
    EXPECT_EQ(plugin_table.active_reader, ACTIVE_READER_BUILT_IN);
    EXPECT_EQ(reader_registers.active, 0);
}

TEST_F(ProgramToolCommandsTest, SelectionTakesTheProgramsToolAndTheNextGivesItBack) {
    select("ball.NC");
    EXPECT_EQ(slot0().type, TOOL_TYPE_BALL);
    EXPECT_EQ(slot0().name.value_or(""), "BALL6");
    EXPECT_EQ(plugin_tool_state.file_tool_loaded, 1);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 1);
    EXPECT_EQ(tool_table.current_tool_number, 0);
    EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_BALL);
    write_tools(12.0);  // the tool file changed meanwhile: the next selection reads it
    select("plain.NC");
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 0);
    EXPECT_EQ(plugin_tool_state.file_tool_loaded, 0);
    EXPECT_EQ(tool_table.current_tool_number, 1);
    EXPECT_FLOAT_EQ(tool_table.tool_shapes[1].diameter, 12.0f);
    EXPECT_FLOAT_EQ(current_tool.shape.diameter, 12.0f);
    EXPECT_EQ(slot0().defined, 0);
}

TEST_F(ProgramToolCommandsTest, SwitchOffReadsTheToolFileAndSwitchOnAsksAgain) {
    select("ball.NC");
    ASSERT_EQ(tool_table.current_tool_number, 0);
    nccom_toggle_command(0, CMD_NCCOM_TOGGLE, 0);
    EXPECT_EQ(plugin_tool_state.nccom_enabled, 0);
    EXPECT_EQ(tool_table.current_tool_number, 1);
    EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_FLAT);
    select("ball.NC");  // switched off: the program's comments are not asked
    EXPECT_EQ(tool_table.current_tool_number, 1);
    EXPECT_EQ(plugin_tool_state.file_tool_loaded, 0);
    nccom_toggle_command(0, CMD_NCCOM_TOGGLE, 0);
    EXPECT_EQ(plugin_tool_state.nccom_enabled, 1);
    EXPECT_EQ(tool_table.current_tool_number, 0);
    EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_BALL);
    EXPECT_EQ(plugin_tool_state.file_tool_kept, 1);
}

}  // namespace
