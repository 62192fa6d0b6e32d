// The program's life on the headless backend: the message file's language switch, the
// stored window place, the backend refusal, a whole interactive and a whole batch start.
#include "app/win_main.h"

#include <filesystem>
#include <fstream>

#include "app/main_title.h"
#include "app_test_fixture.h"
#include "platform/shell/menus.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"

namespace {

class WinMainTest : public ShellTest {};

int refuse_backend() {
    return 0;
}

TEST_F(WinMainTest, MessageFileSwitchesToEnglish) {
    std::ofstream("kirnex.mes").close();
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    EXPECT_EQ(english_ui, 1);
    platform::WindowId w = main_window_state.main_window;
    EXPECT_EQ(
        platform::get_menu_item_text(platform::get_window_menu(w), 0, platform::MenuBy::position),
        "NC Data(&N)");
    platform::update_window(w);
    EXPECT_NE(platform::get_window_text(w).find("Not Selected"), std::string::npos);
    EXPECT_NE(platform::get_window_text(w).find("Check-" + check_mode_letters()),
              std::string::npos);
}

TEST_F(WinMainTest, StartsInJapaneseWithTheStoredPlace) {
    std::ofstream("kirnex.ini") << "[Save]\nDISPLAY=1\nX=120\nY=80\nWIDE=900\nHEIGHT=640\nSHOW=1\n";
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

TEST_F(WinMainTest, NoBackendForTheRequestEndsBeforeAnyWindow) {
    startup_options.select_backend = refuse_backend;
    EXPECT_EQ(win_main("", platform::SW_SHOWNORMAL), EXIT_NO_BACKEND);
    EXPECT_EQ(main_window_state.main_window, 0u);
    EXPECT_TRUE(platform::window_state.windows.empty());
}

TEST_F(WinMainTest, InteractiveRunEndsWhenNothingCanArrive) {
    EXPECT_EQ(win_main("", platform::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(platform::window_state.windows.empty());
    EXPECT_EQ(main_window_state.main_menu, 0u);
}

TEST_F(WinMainTest, BatchRunStartsTheDriverOnceAndWritesNoSettings) {
    batch_request.batch_mode = 1;
    batch_request.batch_pending = 1;
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    EXPECT_EQ(batch_mode, 1);
    platform::WindowId w = main_window_state.main_window;
    EXPECT_TRUE(platform::is_iconic(w));
    EXPECT_EQ(batch_request.batch_pending, 0);
    EXPECT_EQ(main_window_state.timer_batch_start, TIMER_BATCH_START);
    EXPECT_EQ(shut_down_program(run_message_loop()), 0);
    EXPECT_EQ(main_window_state.timer_batch_start, 0u);
    EXPECT_FALSE(std::filesystem::exists("kirnex.ini"));
}

TEST_F(WinMainTest, AbortedBatchRunGivesExitCodeMinusOne) {
    main_window_state.exit_code = -1;
    EXPECT_EQ(shut_down_program(0), -1);
    main_window_state.exit_code = 0;
    EXPECT_EQ(shut_down_program(0), 0);
}

TEST_F(WinMainTest, SynchronisationBlockThatFailsTurnsSyncOff) {
    std::ofstream("kirnex.ini") << "[Sync]\nSYNC MODE=SYNC\nSHARE NAME=a/b\nSYNC TOTAL=2\n";
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    EXPECT_EQ(settings.sync.sync_mode, SYNC_MODE_NONE);
    EXPECT_EQ(sync_memory.state_block, nullptr);
}

}  // namespace
