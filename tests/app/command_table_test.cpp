// The command table and the dispatcher: every id reaches its row, unknown ids go to the
// default procedure, the notification code is ignored, exit closes the window, and the
// workpiece, file, report and run commands reach their handlers.
#include "app/command_table.h"

#include <set>

#include "app/menu_marks.h"
#include "app/nc_select_command.h"
#include "app_test_fixture.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "resources/main_menu.h"

namespace {

class CommandTableTest : public ShellTest {};

TEST_F(CommandTableTest, TableIsSortedWithOneRowPerIdAndNamed) {
    for (std::size_t i = 1; i < COMMAND_TABLE_SIZE; ++i) {
        EXPECT_LT(COMMAND_TABLE[i - 1].id, COMMAND_TABLE[i].id) << COMMAND_TABLE[i].name;
    }
    for (std::size_t i = 0; i < COMMAND_TABLE_SIZE; ++i) {
        const CommandRow& r = COMMAND_TABLE[i];
        EXPECT_EQ(find_command_row(r.id), &r);
        EXPECT_EQ(std::string(r.name).rfind("CMD_", 0), 0u);
        EXPECT_TRUE(r.handler != nullptr || r.waits_for != nullptr) << r.name;
    }
}

TEST_F(CommandTableTest, EveryMenuAndMouseToolCommandHasARow) {
    for (std::size_t i = 0; i < MAIN_MENU_ROW_COUNT; ++i) {
        const platform::MenuRow& r = MAIN_MENU_ROWS[i];
        if (r.kind == platform::MenuRowKind::item) {
            EXPECT_NE(find_command_row(r.id), nullptr) << r.id;
        }
    }
    for (const MouseToolMenuRow& r : MOUSE_TOOL_MENU_ROWS) {
        EXPECT_NE(find_command_row(r.command), nullptr) << r.command;
    }
    for (int i = 0; i < PLUGIN_MENU_SLOTS; ++i) {
        EXPECT_NE(find_command_row(CMD_MODIFY_PLUGIN_1 + i), nullptr);
        EXPECT_NE(find_command_row(CMD_SIM_PLUGIN_1 + i), nullptr);
    }
    EXPECT_NE(find_command_row(CMD_NCCOM_TOGGLE), nullptr);
}

TEST_F(CommandTableTest, EachIdReachesItsRowAndTheHighWordIsIgnored) {
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    for (std::size_t i = 0; i < COMMAND_TABLE_SIZE; ++i) {
        const CommandRow& r = COMMAND_TABLE[i];
        if (r.id == CMD_EXIT) continue;
        platform::send_message(w, platform::WM_COMMAND, platform::make_wparam(r.id, 1), 0);
        EXPECT_EQ(command_dispatch_state.last_command, r.id);
        EXPECT_EQ(command_dispatch_state.last_row, &r);
        EXPECT_EQ(command_dispatch_state.last_not_connected, r.handler ? 0 : 1);
    }
    EXPECT_EQ(command_dispatch_state.unknown_count, 0);
    EXPECT_TRUE(platform::is_window(w));
}

TEST_F(CommandTableTest, UnknownIdGoesToTheDefaultProcedure) {
    platform::WindowId w = make_main_window();
    platform::send_message(w, platform::WM_COMMAND, CMD_SOUND, 0);
    const int unknown[] = {32944, 0, 1, 32780, 65535};
    for (int id : unknown) {
        platform::send_message(w, platform::WM_COMMAND, platform::make_wparam(id, 0), 0);
    }
    EXPECT_EQ(command_dispatch_state.unknown_count, 5);
    EXPECT_EQ(command_dispatch_state.last_command, CMD_SOUND);
    EXPECT_TRUE(platform::is_window(w));
}

// The block definitions and the tilted load wait for their dialogs: their menu items are
// grey and stay grey, and a command id that reaches the window anyway (a key, the batch
// driver) is refused with a message instead of acting on values nobody confirmed.
TEST_F(CommandTableTest, BlockAndTiltCommandsAskWithTheirDialogs) {
    english_ui = 1;
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    const platform::MenuId menu = main_window_state.main_menu;
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{100.0, 100.0, 30.0};
    send_block_load(w);
    ASSERT_EQ(height_grid.nx, 101);
    enable_workpiece_menus(menu);
    block_box.max_corner = Vec3{50.0, 50.0, 10.0};
    const std::pair<MenuCommand, const char*> cases[] = {
        {CMD_DEFINE_WORK_2POINTS, "dialog_box 148 Define Work by 2-Points"},
        {CMD_DEFINE_WORK_ORIGIN, "dialog_box 275 Define Work by Origin Point"},
        {CMD_LOAD_WORK_ROTARY, "dialog_box 235 Rotary Method"},
    };
    for (const auto& [id, dialog] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(platform::menu_item_grayed(menu, id, platform::MenuBy::command), 0);
        platform::headless_state.calls.clear();
        platform::headless_state.file_dialog_answers.push_back({1, "part.dmf", 3});
        platform::send_message(w, platform::WM_COMMAND, id, 0);  // the dialog is cancelled
        EXPECT_TRUE(platform::recorded_call_starts_with(dialog));
        EXPECT_FALSE(platform::recorded_call_starts_with("message_box"));
        EXPECT_EQ(command_dispatch_state.last_not_connected, 0);
        EXPECT_EQ(height_grid.nx, 101);  // the workpiece is kept
        platform::headless_state.file_dialog_answers.clear();
    }
}

TEST_F(CommandTableTest, ExitDestroysTheWindowAndEndsTheLoop) {
    platform::WindowId w = make_main_window();
    platform::send_message(w, platform::WM_COMMAND, CMD_EXIT, 0);
    EXPECT_FALSE(platform::is_window(w));
    EXPECT_TRUE(platform::message_state.quit_posted);
    EXPECT_EQ(platform::message_state.quit_code, 0);
}

TEST_F(CommandTableTest, WorkpieceFileReportAndRunCommandsAreConnected) {
    const MenuCommand connected[] = {
        CMD_SELECT_NC,  CMD_SELECT_NC_DEFINE_WORK, CMD_REPORT,
        CMD_LOAD_WORK,  CMD_LOAD_WORK_ROTARY,      CMD_SAVE_WORK,
        CMD_DEFINE_WORK_2POINTS, CMD_DEFINE_WORK_ORIGIN, CMD_REMOVED_VOLUME,
        CMD_RUN_REAL,   CMD_RUN_SKIP,              CMD_RUN_RESULT,
        CMD_TIP_PATH,   CMD_COMMAND_PATH,          CMD_RUN_OPTIMIZE,
    };
    for (MenuCommand id : connected) {
        const CommandRow* row = find_command_row(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_NE(row->handler, nullptr) << row->name;
    }
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    // A save without a workpiece is refused, never reported as done.
    platform::send_message(w, platform::WM_COMMAND, CMD_SAVE_WORK, OUTPUT_DMF);
    EXPECT_LE(batch_request.command_result, 0);
    EXPECT_NE(batch_request.command_result, COMMAND_RESULT_NONE);
    // A stored program that does not exist is the NC error of a missing program.
    batch_request.nc_file = "gone.nc";
    batch_request.nc_given = 1;
    platform::send_message(w, platform::WM_COMMAND, CMD_SELECT_NC, 0);
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_PROGRAM_MISSING);
}

}  // namespace
