// The program's life on the headless backend: the message file's language switch, the
// stored window place, the backend refusal, a whole interactive and a whole batch start,
// the command line with the loaded plug-ins' names and its start-up values, the work
// arrays sized from the settings, and a batch conversion that saves a new block.
#include "app/win_main.h"

#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>

#include "app/main_title.h"
#include "app_test_fixture.h"
#include "definitions/plugin_host.h"
#include "workpiece/cut_worker_pool.h"
#include "platform/shell/menus.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"

namespace {

// Adds only a tear-down to the shell fixture. The tests start the whole program inside the test
// process, so plug-ins and cutting threads that one start brought in would otherwise still be
// there for the next test.
class WinMainTest : public ShellTest {
  protected:
    void TearDown() override {
        unload_plugins();
        reset_cut_worker_pool();
        ShellTest::TearDown();
    }
};

// Stands in for the start-up's backend choice; 0 means that no backend could be selected, where a
// hook returning 1 lets the start go on.
int refuse_backend() {
    return 0;
}

TEST_F(WinMainTest, MessageFileSwitchesToEnglish) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the start-up reads it. The tests below write their settings files the same way.
    std::ofstream("kirnex.mes") << "[NC Data(&N)]\n";
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    EXPECT_EQ(english_ui, 1);
    platform::WindowId w = main_window_state.main_window;
    platform::MenuId menu = platform::get_window_menu(w);
    EXPECT_EQ(platform::get_menu_item_text(menu, 0, platform::MenuBy::position), "NC Data(&N)");
    // The rest of the menu is not in this file: it keeps the resource's texts.
    EXPECT_EQ(platform::get_menu_item_text(menu, 1, platform::MenuBy::position), "被切削材(&W)");
    platform::update_window(w);
    EXPECT_NE(platform::get_window_text(w).find("Not Selected"), std::string::npos);
    // The expected letters are asked from the program, so the check follows whatever check modes
    // are in force instead of fixing one set.
    EXPECT_NE(platform::get_window_text(w).find("Check-" + check_mode_letters()),
              std::string::npos);
}

TEST_F(WinMainTest, StartsInJapaneseWithTheStoredPlace) {
    std::ofstream("kirnex.ini") << "[Save]\nDISPLAY=1\nX=120\nY=80\nWIDE=900\nHEIGHT=640\nSHOW=1\n";
    // Minimised is passed on purpose: it contradicts the stored SHOW=1, so the window's state
    // tells which of the two was obeyed.
    ASSERT_EQ(start_up_program("", platform::SW_SHOWMINIMIZED), 1);
    EXPECT_EQ(english_ui, 0);
    platform::WindowId w = main_window_state.main_window;
    platform::Rect frame = platform::get_window_rect(w);
    EXPECT_EQ(frame.left, 120);
    EXPECT_EQ(frame.top, 80);
    EXPECT_EQ(platform::rect_width(frame), 900);
    EXPECT_FALSE(platform::is_iconic(w));  // [Save] SHOW, not the given show command
    EXPECT_EQ(os_info.processor_count, platform::processor_count());
    EXPECT_EQ(settings.os_code, os_info.os_code);
}

// The tool starts at the control point: the settings' CONTROL POINT, or the command line's
// -S, which the settings file then does not override.
TEST_F(WinMainTest, ToolStartsAtTheControlPoint) {
    struct Case {
        const char* command_line;
        double point[3];
    };
    // Both cases run with the same CONTROL POINT in the settings file. Without an argument the
    // tool is expected at (1.5, 2, 30); with -S it must be at (4, -5, 60.5), which shares no
    // coordinate with the file.
    const Case cases[] = {{"", {1.5, 2.0, 30.0}}, {"-S(4,-5,60.5)", {4.0, -5.0, 60.5}}};
    for (const Case& c : cases) {
        // Written anew on each pass, so the second case does not depend on what the first
        // shut-down left in the file.
        std::ofstream("kirnex.ini") << "[Define]\nCONTROL POINT=(1.5,2,30)\n";
        // Cleared so that a position left by the previous pass cannot satisfy the check.
        machine_position = MachinePosition{};
        ASSERT_EQ(start_up_program(c.command_line, platform::SW_SHOWNORMAL), 1);
        for (int a = 0; a < 3; ++a)
            EXPECT_DOUBLE_EQ(machine_position.program_position[a], c.point[a]) << c.command_line;
        // The loop starts the program twice in one process, so each pass has to close it and reset
        // the shell modules before the next start.
        shut_down_program(0);
        reset_shell_modules();
    }
}

TEST_F(WinMainTest, NoBackendForTheRequestEndsBeforeAnyWindow) {
    startup_options.select_backend = refuse_backend;
    EXPECT_EQ(win_main("", platform::SW_SHOWNORMAL), EXIT_NO_BACKEND);
    EXPECT_EQ(main_window_state.main_window, 0u);
    EXPECT_TRUE(platform::window_state.windows.empty());
}

TEST_F(WinMainTest, InteractiveRunEndsWhenNothingCanArrive) {
    // The test posts no close or quit message; that the call returns at all shows that the message
    // loop ends by itself once nothing is left to wait for.
    EXPECT_EQ(win_main("", platform::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(platform::window_state.windows.empty());
    EXPECT_EQ(main_window_state.main_menu, 0u);
}

TEST_F(WinMainTest, BatchRunStartsTheDriverOnceAndWritesNoSettings) {
    // The request is filled in directly, and the empty command line below leaves it as it is.
    batch_request.batch_mode = 1;
    batch_request.batch_pending = 1;
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    EXPECT_EQ(batch_mode, 1);
    platform::WindowId w = main_window_state.main_window;
    EXPECT_TRUE(platform::is_iconic(w));
    // The start-up has used up the pending request and armed the timer in its place, so the driver
    // is started from the message loop and not a second time from the request.
    EXPECT_EQ(batch_request.batch_pending, 0);
    EXPECT_EQ(main_window_state.timer_batch_start, TIMER_BATCH_START);
    EXPECT_EQ(shut_down_program(run_message_loop()), 0);
    EXPECT_EQ(main_window_state.timer_batch_start, 0u);
    // The test creates no settings file itself, so one found here could only come from the run or
    // its shut-down.
    EXPECT_FALSE(std::filesystem::exists("kirnex.ini"));
}

TEST_F(WinMainTest, AbortedBatchRunGivesExitCodeMinusOne) {
    // The stored exit code wins over the 0 passed in; once it is 0 again, the argument's 0 comes
    // back. No start-up precedes these calls, so the shut-down must also cope with a program that
    // has no window.
    main_window_state.exit_code = -1;
    EXPECT_EQ(shut_down_program(0), -1);
    main_window_state.exit_code = 0;
    EXPECT_EQ(shut_down_program(0), 0);
}

TEST_F(WinMainTest, SynchronisationBlockThatFailsTurnsSyncOff) {
    std::ofstream("kirnex.ini") << "[Sync]\nSYNC MODE=SYNC\nSHARE NAME=a/b\nSYNC TOTAL=2\n";
    // A failed synchronisation block is not fatal: the start still succeeds, with the mode set
    // back to none and no pointer to a block kept.
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    EXPECT_EQ(settings.sync.sync_mode, SYNC_MODE_NONE);
    EXPECT_EQ(sync_memory.state_block, nullptr);
}

TEST_F(WinMainTest, CommandLineKnowsTheLoadedPluginsNames) {
    // Has to be set before the start, because the plug-ins' names decide how the command line is
    // read.
    plugin_table.module_folder =
        std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/mixed").string();
    // With the plug-ins loaded, shape.kxm is a model by its suffix, -Xkxmod1 names the first
    // modifier, and result.kxs selects the first saver plug-in for the output.
    ASSERT_EQ(start_up_program("shape.kxm -Xkxmod1 -O result.kxs", platform::SW_SHOWNORMAL), 1);
    EXPECT_EQ(command_line_plugins.loader_suffixes[0], "kxm");
    EXPECT_EQ(command_line_plugins.saver_suffixes[0], "kxs");
    EXPECT_EQ(command_line_plugins.modifier_modules[0], "kxmod1");
    EXPECT_TRUE(command_line_plugins.modifier_modules[1].empty());
    EXPECT_EQ(batch_request.model_file, "shape.kxm");
    EXPECT_EQ(batch_request.modifier_command, 1);
    EXPECT_EQ(batch_request.output_type, OUTPUT_SAVER_PLUGIN_FIRST);
    EXPECT_EQ(batch_request.output_file, "result.kxs");
    EXPECT_EQ(batch_mode, 1);
}

TEST_F(WinMainTest, WithoutPluginsTheirNamesAreOrdinaryArguments) {
    plugin_table.module_folder =
        std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/empty").string();
    // The same argument as in the test above; only the plug-in folder differs, so the change of
    // meaning comes from the loaded names alone.
    ASSERT_EQ(start_up_program("shape.kxm", platform::SW_SHOWNORMAL), 1);
    EXPECT_TRUE(command_line_plugins.loader_suffixes[0].empty());
    EXPECT_EQ(batch_request.model_given, 0);
    EXPECT_EQ(batch_request.nc_file, "shape.kxm");  // taken as the NC program
}

TEST_F(WinMainTest, CommandLinePlacesTheWindowAndSizesThePaneFont) {
    // Each stored number differs from its counterpart on the command line, so a match below cannot
    // come from the file.
    std::ofstream("kirnex.ini") << "[Save]\nDISPLAY=0\nX=5\nY=5\nWIDE=300\nHEIGHT=200\n";
    ASSERT_EQ(start_up_program("-(120,80,900,640) -F18 -G0", platform::SW_SHOWNORMAL), 1);
    EXPECT_EQ(main_window_state.place_from_command_line, 1);
    const platform::Rect frame = platform::get_window_rect(main_window_state.main_window);
    EXPECT_EQ(frame.left, 120);
    EXPECT_EQ(frame.top, 80);
    EXPECT_EQ(platform::rect_width(frame), 900);
    EXPECT_EQ(platform::rect_height(frame), 640);
    EXPECT_EQ(main_window_state.pane_font_height, 18);
    // The processor given by -G0 is checked only where there is more than one to choose from.
    if (platform::processor_count() > 1) {
        EXPECT_EQ(cut_worker_pool.ideal_processor, 0);
    }
}

TEST_F(WinMainTest, WorkArraysFollowTheThreadSettings) {
    std::ofstream("kirnex.ini") << "[Define]\nthreadnc=3\nthreadno=2\n";
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    // threadnc=3 is multiplied by the bands per thread, while threadno=2 is taken over as the
    // thread count itself.
    EXPECT_EQ(thread_work_arrays.cut_strip_count, 3 * BANDS_PER_THREAD);
    EXPECT_EQ(thread_work_arrays.offset_thread_count, 2);
    EXPECT_EQ(shut_down_program(0), 0);
    EXPECT_EQ(thread_work_arrays.cut_strip_count, 0);
}

// The block the command line defines, saved by the batch driver through the real
// commands: a 100 x 100 x 30 block at pitch 1 has 101 x 101 nodes.
TEST_F(WinMainTest, BatchConversionSavesTheNewBlock) {
    // One call covers start-up, the timer-started driver, the message loop and the shut-down, so
    // the file must be complete when it returns.
    EXPECT_EQ(win_main("-D(100,100,30,0,0,0) -O out.DMF", platform::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(platform::window_state.windows.empty());
    std::ifstream in("out.DMF", std::ios::binary);
    ASSERT_TRUE(in.good());
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second count is read from offset 116 and is 4 bytes long, so 120 bytes are the least
    // that the copies below need; a shorter file ends the test here.
    ASSERT_GE(bytes.size(), 120u);
    EXPECT_EQ(bytes.substr(0, 6), "KIRNEX");
    std::int32_t nx = 0, ny = 0;
    std::memcpy(&nx, bytes.data() + 112, 4);
    std::memcpy(&ny, bytes.data() + 116, 4);
    // 100 / 1 + 1 = 101: the nodes lie on both edges of the block.
    EXPECT_EQ(nx, 101);
    EXPECT_EQ(ny, 101);
    EXPECT_FALSE(std::filesystem::exists("kirnex.ini"));  // batch runs write no settings
}

}  // namespace
