// Selecting the NC program on the headless shell, called directly: stored names from the
// command line and from dropped files, the missing program (NC error 101, its message, or
// in batch runs its run-log entry and the end of the program), the dialog, the commands a
// selection enables, and when the selection asks about the workpiece.
#include "app/nc_select_command.h"

#include <fstream>

#include "app/block_definition.h"
#include "app/file_commands.h"
#include "app_test_fixture.h"
#include "definitions/run_log.h"
#include "nc/modal_state.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "workpiece/grid_config.h"

namespace {

namespace fs = std::filesystem;
using platform::MenuBy;

// Calls the selection command directly, with window 0 unless a test needs the menu or watches the
// window close. Outcomes are read from nc_source, nc_selection, the modal state's error code and
// the recorded shell calls.
class NcSelectCommandTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_modal_state();
        reset_run_log();
        reset_nc_selection();
        reset_work_file_dialogs();
        grid_config = GridConfig{};
        english_ui = 1;
        fs::create_directories("nc");
        settings.folders.nc_dir = "nc";
        // The only program at the start; its upper-case suffix is what a bare "part" has to be
        // completed with.
        std::ofstream("nc/part.NC") << "G0X0\n";
    }
    void TearDown() override {
        reset_run_log();
        reset_nc_selection();
        ShellTest::TearDown();
    }
    // Setting nc_given makes the command take the name from nc_file instead of opening the dialog.
    static void select_from_command_line(const std::string& name, platform::WindowId window = 0) {
        batch_request.nc_file = name;
        batch_request.nc_given = 1;
        select_nc_command(window, CMD_SELECT_NC, 0);
    }
    static bool recorded(const std::string& prefix) {
        return platform::recorded_call_starts_with(prefix) != 0;
    }
    // A held workpiece keeps the selection from asking for one, which the dialog and line-tag
    // tests rely on.
    static void hold_block() {
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{3.0, 3.0, 3.0};
        ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
    }
};

TEST_F(NcSelectCommandTest, CommandLineNameIsFoundWithItsSuffix) {
    batch_request.model_given = 1;  // the workpiece comes from the command line
    select_from_command_line("part");
    EXPECT_EQ(nc_source.nc_path, "nc/part.NC");
    EXPECT_EQ(nc_modal_state.error_code, 0);
    EXPECT_EQ(nc_selection.nc_ready, NC_SELECTED_FIRST);
    EXPECT_FALSE(recorded("message_box"));  // no question about the workpiece
    select_from_command_line("part.NC");
    // Selecting the same program again still counts as a repeat, and a name that already has its
    // suffix is found as well.
    EXPECT_EQ(nc_selection.nc_ready, NC_SELECTED_AGAIN);
}

TEST_F(NcSelectCommandTest, MissingProgramSetsError101AndTellsTheUser) {
    // These three start at values a failed selection could disturb: the given file and the pending
    // run must be dropped, while the earlier selection must survive.
    nc_selection.nc_ready = NC_SELECTED_FIRST;
    main_window_state.file_given = 1;
    batch_request.run_mode = 3;
    select_from_command_line("gone.nc");
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_PROGRAM_MISSING);
    EXPECT_TRUE(recorded("message_box gone.nc | The NC data does not exist."));
    EXPECT_EQ(main_window_state.file_given, 0);
    EXPECT_EQ(batch_request.run_mode, -1);
    EXPECT_EQ(nc_selection.nc_ready, NC_SELECTED_FIRST);  // nothing was selected
}

TEST_F(NcSelectCommandTest, MissingProgramOfABatchRunEndsItWithOneLogEntry) {
    // A real window is needed here because the failed batch run ends the program by destroying it.
    const platform::WindowId window = make_main_window();
    ASSERT_NE(window, 0u);
    // Batch mode is what turns the message box of the previous test into a log entry.
    batch_mode = 1;
    batch_request.run_mode = 6;
    select_from_command_line("gone.nc", window);
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_PROGRAM_MISSING);
    EXPECT_FALSE(recorded("message_box"));
    EXPECT_EQ(platform::is_window(window), 0);
    std::ifstream in("kirnex.log");
    std::string line, more;
    std::getline(in, line);
    EXPECT_NE(line.find("gone.nc - The NC data does not exist."), std::string::npos) << line;
    // A second line would mean that the failure was logged twice.
    EXPECT_FALSE(std::getline(in, more));
}

TEST_F(NcSelectCommandTest, SelectionEnablesTheProgramCommands) {
    const platform::WindowId window = make_main_window();
    const platform::MenuId menu = main_window_state.main_menu;
    ASSERT_NE(menu, 0u);
    // Two commands are greyed beforehand, so finding them enabled afterwards proves that the
    // selection did it.
    for (int id : {CMD_RUN_RESULT, CMD_EDIT_NC})
        platform::enable_menu_item(menu, id, MenuBy::command, false);
    batch_request.model_given = 1;
    select_from_command_line("part", window);
    for (int id :
         {CMD_REPORT, CMD_EDIT_NC, CMD_RUN_REAL, CMD_RUN_SKIP, CMD_RUN_RESULT, CMD_TIP_PATH,
          CMD_COMMAND_PATH, CMD_FAST_SKIP, CMD_FAST_RESULT, CMD_RUN_OPTIMIZE})
        EXPECT_EQ(platform::menu_item_grayed(menu, id, MenuBy::command), 0) << id;
}

TEST_F(NcSelectCommandTest, DroppedProgramIsTakenFromTheNcPath) {
    // For a drop the bare name is already in the NC path, and the command has to replace it with
    // the path it finds in the NC folder.
    set_nc_path("part.NC");
    main_window_state.file_given = 1;
    main_window_state.dropping = 1;
    select_nc_command(0, CMD_SELECT_NC, 0);
    EXPECT_EQ(nc_source.nc_path, "nc/part.NC");
    EXPECT_EQ(main_window_state.file_given, 0);
    // No workpiece is held, yet a dropped program raises no question about one.
    EXPECT_FALSE(recorded("message_box"));
}

TEST_F(NcSelectCommandTest, DialogChoiceAndCancel) {
    std::ofstream("nc/dialog.nc") << "G0X0\n";
    std::ofstream("kirnex.ini") << "[NCdata]\nTarget_NCfile=*.TAP\n";
    settings.location.settings_path = (folder_ / "kirnex.ini").string();
    // A first value of 0 is a cancel: the dialog opens in the NC folder, but nothing is selected
    // and the path stays empty.
    platform::headless_state.file_dialog_answers.push_back({0, "", 1});
    select_nc_command(0, CMD_SELECT_NC, 0);
    EXPECT_TRUE(recorded("open_dialog NC DATA FILE | filter 1 | nc"));
    EXPECT_EQ(nc_selection.nc_ready, NC_NOT_SELECTED);
    EXPECT_TRUE(nc_source.nc_path.empty());

    // Held before the accepted choice, so that the question about a missing workpiece does not
    // come up.
    hold_block();
    platform::headless_state.file_dialog_answers.push_back({1, "nc/dialog.nc", 2});
    select_nc_command(0, CMD_SELECT_NC, 0);
    EXPECT_EQ(nc_source.nc_path, "nc/dialog.nc");
    EXPECT_EQ(nc_selection.nc_ready, NC_SELECTED_FIRST);
    EXPECT_EQ(work_file_dialogs.nc_filter, 2);
    // Filter and folder are both remembered; the folder is the chosen path up to and including its
    // last slash, so "nc/dialog.nc" leaves "nc/".
    EXPECT_EQ(work_file_dialogs.nc_folder, "nc/");
}

TEST_F(NcSelectCommandTest, SecondProgramOnAWorkpieceClearsItsLineTags) {
    hold_block();
    ASSERT_NE(height_grid.line_tags, nullptr);
    select_from_command_line("part");
    batch_request.nc_given = 0;
    height_grid.line_tags[4] = 17;
    select_from_command_line("part");
    // A tag names a line of the program that cut the node and would point into the wrong text once
    // another selection is made.
    EXPECT_EQ(height_grid.line_tags[4], 0);
    EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);  // the workpiece is kept
}

TEST_F(NcSelectCommandTest, WithoutAWorkpieceTheSelectionAsksAboutIt) {
    // Answering no to the first question leads to the request to load a workpiece.
    platform::headless_state.message_box_answers.push_back(platform::IDNO);
    select_from_command_line("part");
    EXPECT_TRUE(recorded("message_box KIRNEX2000 | Is the most suitable work set?"));
    EXPECT_TRUE(recorded("message_box KIRNEX2000 | Please Load Work."));

    // 32772 on a workpiece asks before replacing it; no keeps it and its file name.
    hold_block();
    work_file_paths.workpiece_path = "w.dmf";
    // The first half of the test has recorded message boxes too; only those of the next command
    // should count.
    platform::headless_state.calls.clear();
    platform::headless_state.message_box_answers.push_back(platform::IDNO);
    select_nc_command(0, CMD_SELECT_NC_DEFINE_WORK, 0);
    EXPECT_TRUE(recorded("message_box KIRNEX2000 | Do you update the work?"));
    EXPECT_EQ(work_file_paths.workpiece_path, "w.dmf");
    // The block laid out above is still held and uncut after the refusal.
    EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
}

}  // namespace
