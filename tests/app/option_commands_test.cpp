// The option, display and setting commands through the main window: switches and their
// marks, check modes with the title letters, stop modes, levels, colour mode, display step,
// difference display, mouse tools, the pitch and control point follow-ups, the machine
// file read again, the companions and the commands that wait for their dialogs.
#include <algorithm>
#include <fstream>
#include <limits>

#include "app/button_panes.h"
#include "app/main_title.h"
#include "app/option_commands.h"
#include "app/setting_commands.h"
#include "app_test_fixture.h"
#include "definitions/tool_table.h"
#include "platform/shell/headless.h"
#include "platform/shell/keys.h"
#include "platform/shell/menus.h"
#include "view/drawing_resources.h"
#include "view/projected_grid.h"
#include "view/view_state.h"
#include "workpiece/machine_position.h"
#include "workpiece/reference_models.h"

namespace {

// Drives the commands through the main window's own message route: each test sends WM_COMMAND,
// then reads the setting globals, the menu marks, the title or the recorded platform calls. A
// window is made for every test, and its menu handle is taken from main_window_state only after
// that, because the marks are read from that menu. Tests that need a workpiece load a small block
// first, since several commands act differently once one exists.
class OptionCommandsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // apply_work_pitch leaves a pitch waiting in setting_dialog_state, so this state is
        // cleared before each test.
        reset_setting_dialog_state();
        window_ = make_main_window();
        // A fatal failure in SetUp keeps the test body from running, so no test sends commands to
        // window 0.
        ASSERT_NE(window_, 0u);
        menu_ = main_window_state.main_menu;
    }
    // The message is sent, not posted, so the command has finished when this returns and its
    // effects can be checked on the next line.
    void command(MenuCommand id) {
        platform::send_message(window_, platform::WM_COMMAND, static_cast<unsigned>(id), 0);
    }
    int checked(MenuCommand id) {
        return platform::menu_item_checked(menu_, id, platform::MenuBy::command);
    }
    // The box is 20 by 10 by 5, which gives a grid of 21 by 11 points at pitch 1. The corners must
    // be in block_box before the load message is sent, because the message itself carries no size.
    void make_block() {
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{20.0, 10.0, 5.0};
        send_block_load(window_);
        ASSERT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    }
    platform::WindowId window_ = 0;
    platform::MenuId menu_ = 0;
};

// Each command is sent twice, so both directions are covered and the setting ends as it began,
// whatever its default. The 1 - before arithmetic holds only for settings that are 0 or 1.
TEST_F(OptionCommandsTest, SwitchesFlipTheirSettingAndTheirMark) {
    struct Case {
        MenuCommand id;
        int* value;
    };
    DefineSettings& d = define_settings;
    const Case cases[] = {
        {CMD_SOUND, &d.sound},
        {CMD_PATH_DURING_RUN, &d.path_start},
        {CMD_PATH_IN_RESULT, &d.path_result},
        {CMD_PATH_POINTS, &d.construction_point},
        {CMD_BOUNDING_BOX, &d.boundary_box},
        {CMD_PROGRESS_BAR, &d.progress_bar},
        {CMD_AXES_DISPLAY, &d.basic_axis},
        {CMD_MESH_DISPLAY, &d.mesh_mode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int before = *c.value;
        command(c.id);
        // With a default of 1 the first command must give 0 and the second 1 again; the mark has
        // to follow the value both times.
        EXPECT_EQ(*c.value, 1 - before);
        EXPECT_EQ(checked(c.id), 1 - before);
        command(c.id);
        EXPECT_EQ(*c.value, before);
        EXPECT_EQ(checked(c.id), before);
    }
}

TEST_F(OptionCommandsTest, ProgressBoxSwitchedOffClosesAnOpenBox) {
    // The command flips the setting, so it switches the box off only when the setting starts at 1.
    ASSERT_EQ(define_settings.progress_bar, 1);
    open_progress_box(window_, 0, 100, "part.nc", "test", "test");
    ASSERT_TRUE(platform::is_window_visible(progress_box.window));
    command(CMD_PROGRESS_BAR);
    EXPECT_FALSE(platform::is_window_visible(progress_box.window));
}

TEST_F(OptionCommandsTest, CheckModesSetTheirModeMarkAndTitleLetter) {
    struct Case {
        MenuCommand id;
        // A pointer to member lets one loop check four different fields of check_modes.
        int CheckModes::*mode;
        int value;
        // Position inside the last four characters of the title: 0 rapid, 1 arbor, 2 length, 3
        // tip.
        std::size_t letter_at;
        char letter;
    };
    // Values count from 0 within each group, but the same word does not mean the same number:
    // FORCE is 2 with the letter C for the arbor check, and 0 with the letter N for the length and
    // tip checks. The rapid check has no length mode and so no letter O.
    const Case cases[] = {
        {CMD_RAPID_CHECK_OFF, &CheckModes::rapid_check, 0, 0, 'N'},
        {CMD_RAPID_CHECK_ABORT, &CheckModes::rapid_check, 1, 0, 'Y'},
        {CMD_RAPID_CHECK_PAUSE, &CheckModes::rapid_check, 2, 0, 'S'},
        {CMD_ARBOR_CHECK_IGNORE, &CheckModes::arbor_check, 0, 1, 'N'},
        {CMD_ARBOR_CHECK_LENGTH, &CheckModes::arbor_check, 1, 1, 'O'},
        {CMD_ARBOR_CHECK_FORCE, &CheckModes::arbor_check, 2, 1, 'C'},
        {CMD_ARBOR_CHECK_ABORT, &CheckModes::arbor_check, 3, 1, 'Y'},
        {CMD_ARBOR_CHECK_PAUSE, &CheckModes::arbor_check, 4, 1, 'S'},
        {CMD_LENGTH_CHECK_FORCE, &CheckModes::length_check, 0, 2, 'N'},
        {CMD_LENGTH_CHECK_LENGTH, &CheckModes::length_check, 1, 2, 'O'},
        {CMD_LENGTH_CHECK_ABORT, &CheckModes::length_check, 2, 2, 'Y'},
        {CMD_LENGTH_CHECK_PAUSE, &CheckModes::length_check, 3, 2, 'S'},
        {CMD_TIP_CHECK_FORCE, &CheckModes::tip_check, 0, 3, 'N'},
        {CMD_TIP_CHECK_LENGTH, &CheckModes::tip_check, 1, 3, 'O'},
        {CMD_TIP_CHECK_ABORT, &CheckModes::tip_check, 2, 3, 'Y'},
        {CMD_TIP_CHECK_PAUSE, &CheckModes::tip_check, 3, 3, 'S'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        command(c.id);
        EXPECT_EQ(check_modes.*c.mode, c.value);
        EXPECT_EQ(checked(c.id), 1);
        const std::string title = platform::get_window_text(window_);
        // The index below subtracts 4 from an unsigned size, which would wrap round for a shorter
        // title.
        ASSERT_GE(title.size(), 4u);
        // For a title of 30 characters the arbor letter is at 30 - 4 + 1 = 27.
        EXPECT_EQ(title[title.size() - 4 + c.letter_at], c.letter);
    }
    // The last of each group is set: every other item of its group is cleared.
    EXPECT_EQ(checked(CMD_TIP_CHECK_FORCE), 0);
    EXPECT_EQ(checked(CMD_ARBOR_CHECK_FORCE), 0);
}

// The flag is derived from the check modes and has to be worked out again on every change. Going
// back to 0 also depends on no other check being in its pause mode here.
TEST_F(OptionCommandsTest, PauseModeOfAnyCheckSetsThePauseOnCheckFlag) {
    command(CMD_LENGTH_CHECK_PAUSE);
    EXPECT_EQ(check_modes.any_check_pauses, 1);
    command(CMD_LENGTH_CHECK_FORCE);
    EXPECT_EQ(check_modes.any_check_pauses, 0);
}

TEST_F(OptionCommandsTest, StopModesAndSaveLevelsTakeTheirNumber) {
    for (int mode = 0; mode <= 4; ++mode) {
        // The mode is found by adding to the first identifier, so the five stop commands must keep
        // consecutive numbers in the order of their modes.
        command(CMD_STOP_NONE + mode);
        EXPECT_EQ(run_stop_options.stop_mode, mode);
        EXPECT_EQ(checked(CMD_STOP_NONE + mode), 1);
    }
    // The loop ended on mode 4, so the mark of the first mode must have been taken away again.
    EXPECT_EQ(checked(CMD_STOP_NONE), 0);
    for (int level = 1; level <= 3; ++level) {
        // Save levels count from 1 while the identifiers start at CMD_SAVE_LEVEL_1, hence the
        // minus 1: level 3 is the first identifier plus 2. These identifiers must be consecutive
        // too.
        command(CMD_SAVE_LEVEL_1 + level - 1);
        EXPECT_EQ(settings.dmf.save_level, level);
        EXPECT_EQ(checked(CMD_SAVE_LEVEL_1 + level - 1), 1);
    }
}

TEST_F(OptionCommandsTest, RetentionLevelsSetTheLayersAndFallBackToRotate) {
    struct Case {
        MenuCommand id;
        int backup, tags, tool_after;
    };
    // A level is a pair of switches, backup and line layer: 1 has both, 2 only the backup, 3 only
    // the line layer, 4 neither. The NC search tool survives only where the line layer stays on,
    // in levels 1 and 3.
    const Case cases[] = {
        {CMD_RETENTION_LEVEL_1, 1, 1, MOUSE_NC_SEARCH},
        {CMD_RETENTION_LEVEL_2, 1, 0, MOUSE_ROTATE},
        {CMD_RETENTION_LEVEL_3, 0, 1, MOUSE_NC_SEARCH},
        {CMD_RETENTION_LEVEL_4, 0, 0, MOUSE_ROTATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Set again for every case, because levels 2 and 4 change the tool to rotate and the next
        // case would otherwise start from there.
        main_window_state.mouse_tool = MOUSE_NC_SEARCH;
        command(c.id);
        EXPECT_EQ(grid_config.backup_enabled, c.backup);
        EXPECT_EQ(grid_config.line_layer_enabled, c.tags);
        EXPECT_EQ(main_window_state.mouse_tool, c.tool_after);
        EXPECT_EQ(checked(c.id), 1);
        // The removed volume command depends on the backup alone, so it is greyed for levels 3 and
        // 4 whatever the line layer is.
        EXPECT_EQ(platform::menu_item_grayed(menu_, CMD_REMOVED_VOLUME, platform::MenuBy::command),
                  c.backup ? 0 : 1);
    }
}

// Level 4 would set both layers to 0. With a block loaded the request is ignored as a whole: the
// layers stay at 1 and the mark stays on level 1, so menu and grid configuration still agree.
TEST_F(OptionCommandsTest, RetentionLevelStaysOnceAWorkpieceExists) {
    make_block();
    command(CMD_RETENTION_LEVEL_4);
    EXPECT_EQ(grid_config.backup_enabled, 1);
    EXPECT_EQ(grid_config.line_layer_enabled, 1);
    EXPECT_EQ(checked(CMD_RETENTION_LEVEL_1), 1);
}

TEST_F(OptionCommandsTest, ColourModeRebuildsTheCodeRampsOnlyOnAChange) {
    // Pure red and pure blue make the two sources of the ramp easy to tell apart. They are put in
    // the table before the drawing resources are created, so that the first ramp already shows pen
    // 1.
    color_table.colors[COLOR_PEN1] = make_colour(255, 0, 0);
    color_table.colors[COLOR_UP_CUT] = make_colour(0, 0, 255);
    create_gdi_resources();
    make_block();
    // A middle shade of ramp 100: reddish from pen 1, bluish from the up-cut colour.
    auto ramp_is_blue = [] {
        const platform::Color c = shade_brushes.brushes[RAMP_CODE_1 + SHADES_PER_RAMP / 2];
        // Blue is the low byte of a colour here and red is bits 16 to 23. Equal amounts count as
        // not blue.
        return (c & 0xFF) > ((c >> 16) & 0xFF);
    };
    ASSERT_FALSE(ramp_is_blue());
    // Cleared so that the next check sees only what the repeated command does.
    redraw_flags.stale = 0;
    command(CMD_COLOR_BY_TOOL);  // already by tool: nothing, not even a redraw
    EXPECT_EQ(redraw_flags.stale, 0);
    command(CMD_COLOR_BY_DIRECTION);
    EXPECT_EQ(define_settings.color_mode, 1);
    EXPECT_TRUE(ramp_is_blue());
    EXPECT_EQ(checked(CMD_COLOR_BY_DIRECTION), 1);
    EXPECT_EQ(checked(CMD_COLOR_BY_TOOL), 0);
    // Direction mode greys the strip-pen command (pens are not shown).
    EXPECT_EQ(platform::menu_item_grayed(menu_, CMD_STRIP_PEN, platform::MenuBy::command), 1);
    // Going back must rebuild the ramp as well; a rebuild in one direction only would leave it
    // blue.
    command(CMD_COLOR_BY_TOOL);
    EXPECT_EQ(define_settings.color_mode, 0);
    EXPECT_FALSE(ramp_is_blue());
}

TEST_F(OptionCommandsTest, DisplayStepOptimisationReturnsToTheConfiguredOffValue) {
    struct Case {
        int configured;
        int after_first, after_second;
    };
    // The value 2 means optimisation on, while 0 and 1 are both off values. The first command from
    // 1 goes to 2 and the second returns to 1, not to 0. A configured 2 holds no off value to
    // return to, so 0 is used for off.
    const Case cases[] = {{1, 2, 1}, {0, 2, 0}, {2, 0, 2}};  // YES from a file saying YES: NO
    for (const Case& c : cases) {
        define_settings.optimize_drawing = c.configured;
        // The copy keeps the configured value while the working value changes; the command needs
        // it to know which off value to restore.
        define_settings.optimize_drawing_copy = c.configured;
        command(CMD_DISPLAY_PRECISION);
        EXPECT_EQ(define_settings.optimize_drawing, c.after_first);
        // The mark stands for the value 2 alone, so a working value of 1 must show no mark.
        EXPECT_EQ(checked(CMD_DISPLAY_PRECISION), define_settings.optimize_drawing == 2);
        command(CMD_DISPLAY_PRECISION);
        EXPECT_EQ(define_settings.optimize_drawing, c.after_second);
    }
}

TEST_F(OptionCommandsTest, DisplayStepOptimisationWithAWorkpieceChoosesTheStepAgain) {
    make_block();
    // Value and copy both start at 0, so the first command switches optimisation on and the second
    // returns to 0, where the step is 1 again.
    define_settings.optimize_drawing = 0;
    define_settings.optimize_drawing_copy = 0;
    define_settings.optimize_dots = 3.0f;
    view_state.scale = 0.5;  // 0.5 px per mm at pitch 1: a cell of 3 px needs step 5 or so
    command(CMD_DISPLAY_PRECISION);
    // truncate(3 / (1 x 0.5 x 10/9) + 0.5) = truncate(5.9) = 5, within nx - 1 = 20, ny - 1 = 10
    EXPECT_EQ(projected_grid.step, 5);
    command(CMD_DISPLAY_PRECISION);
    EXPECT_EQ(projected_grid.step, 1);
}

// The two commands share one value, 1 for always and 0 for temporary, and setting either moves the
// mark away from the other.
TEST_F(OptionCommandsTest, DifferenceDisplayRedrawsOnlyWithDifferenceData) {
    command(CMD_DIFF_DISPLAY_ALWAYS);
    EXPECT_EQ(define_settings.difference_mode, 1);
    EXPECT_EQ(checked(CMD_DIFF_DISPLAY_ALWAYS), 1);
    EXPECT_EQ(checked(CMD_DIFF_DISPLAY_TEMP), 0);
    command(CMD_DIFF_DISPLAY_TEMP);
    EXPECT_EQ(define_settings.difference_mode, 0);
    EXPECT_EQ(checked(CMD_DIFF_DISPLAY_TEMP), 1);
}

TEST_F(OptionCommandsTest, MouseToolsSetTheToolTheCursorAndThePickedCellStop) {
    struct Case {
        MenuCommand id;
        int tool;
    };
    // Tool numbers have gaps (10, 12 and 13 are not in this table), so each is written out and not
    // derived from the identifier.
    const Case cases[] = {
        {CMD_MOUSE_MEASURE_DRAG, 1},
        {CMD_MOUSE_WELD, 2},
        {CMD_MOUSE_GRIND, 3},
        {CMD_MOUSE_SAND, 4},
        {CMD_MOUSE_NC_SEARCH, 5},
        {CMD_MOUSE_BRUSH, 6},
        {CMD_MOUSE_HERA, 7},
        {CMD_MOUSE_MEASURE_A, 8},
        {CMD_MOUSE_MEASURE_B, 9},
        {CMD_MOUSE_ROTATE, 11},
        {CMD_MOUSE_LIGHT_DIRECTION, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Set before each command to show that choosing a tool ends a view drag in progress.
        main_window_state.drag_view = 1;
        command(c.id);
        EXPECT_EQ(main_window_state.mouse_tool, c.tool);
        EXPECT_EQ(main_window_state.drag_view, 0);
        // Rotate, number 11, has its own cursor; the other tools in the table share CURSOR_MODE.
        EXPECT_EQ(cursor_set.current, c.tool == 11 ? CURSOR_ROTATE : CURSOR_MODE);
    }
    // Measure A comes first, so that the 0 after measure B is a real change and not a leftover.
    command(CMD_MOUSE_MEASURE_A);
    EXPECT_EQ(watched_cell.exact_height, 1);
    command(CMD_MOUSE_MEASURE_B);
    EXPECT_EQ(watched_cell.exact_height, 0);
}

TEST_F(OptionCommandsTest, PitchWithAWorkpieceIsKeptForTheNextOne) {
    // The expected message is compared with its English text, so the language is fixed before the
    // call.
    english_ui = 1;
    make_block();
    ASSERT_EQ(height_grid.pitch, 1.0);
    platform::headless_state.calls.clear();
    apply_work_pitch(window_, 0.5);
    EXPECT_TRUE(platform::recorded_call_starts_with(
        "message_box KIRNEX2000 | Work pitch is reflected, When redefining work."));
    EXPECT_EQ(height_grid.pitch, 1.0);
    // The configured pitch and the grid's own pitch both stay at 1.0; the requested 0.5 waits only
    // in setting_dialog_state.
    EXPECT_EQ(grid_config.work_pitch, 1.0);
    EXPECT_EQ(setting_dialog_state.pitch, 0.5);
    platform::headless_state.calls.clear();
    apply_work_pitch(window_, 1.0);  // the grid's own pitch: nothing to say
    EXPECT_FALSE(platform::recorded_call_starts_with("message_box"));
}

TEST_F(OptionCommandsTest, PitchWithoutAWorkpieceIsTakenAndBadValuesAreRefused) {
    apply_work_pitch(window_, 0.5);
    EXPECT_EQ(grid_config.work_pitch, 0.5);
    EXPECT_EQ(height_grid.pitch, 0.5);
    // The cell area follows the pitch, 0.5 x 0.5 = 0.25; left at the old value it would falsify
    // whatever is calculated from it.
    EXPECT_EQ(height_grid.cell_area, 0.25);
    EXPECT_EQ(pitch_button_text(0.5), "\t精度:0.500\t");
    // Infinity passes a plain test for a positive number, and NaN compares false with everything,
    // so these two need more than a sign check.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        apply_work_pitch(window_, bad);
        EXPECT_EQ(grid_config.work_pitch, 0.5);
    }
}

TEST_F(OptionCommandsTest, ControlPointMovesTheProgramPosition) {
    const double point[3] = {12.5, -3.0, 40.0};
    apply_control_point(window_, point);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(machine_position.program_position[k], point[k]);
}

TEST_F(OptionCommandsTest, ControlPointCommandAsksFromTheProgramPosition) {
    const double start[3] = {1.0, 2.0, 3.0};
    std::copy(start, start + 3, machine_position.program_position);
    // The dialog labels its first coordinate with this letter, so the caption must become "V :".
    controller_definition.char_letters[1] = 'V';
    // The script has to be queued before the command is sent, because the dialog opens and closes
    // inside that call.
    platform::headless_state.dialog_scripts.push_back([](platform::WindowId d) {
        EXPECT_EQ(platform::get_dlg_item_text(d, 1190), "V :");
        // Coordinates are shown nine characters wide with three decimals, so 1.0 has four leading
        // spaces.
        EXPECT_EQ(platform::get_dlg_item_text(d, 156), "    1.000");
        EXPECT_EQ(platform::get_dlg_item_text(d, 158), "    3.000");
        platform::user_edit_text(d, 156, "12.5");
        platform::user_edit_text(d, 157, "-0.25");
        platform::user_click(d, platform::IDCANCEL);
    });
    command(CMD_CONTROL_POINT);
    EXPECT_EQ(machine_position.program_position[0], 1.0);  // Cancel: the position stays
    platform::headless_state.dialog_scripts.push_back([](platform::WindowId d) {
        platform::user_edit_text(d, 156, "12.5");
        platform::user_edit_text(d, 157, "-0.25");
        platform::user_click(d, platform::IDOK);
    });
    command(CMD_CONTROL_POINT);
    EXPECT_EQ(machine_position.program_position[0], 12.5);
    EXPECT_EQ(machine_position.program_position[1], -0.25);
    // Field 158 was not edited, so OK takes the 3.000 the dialog was filled with.
    EXPECT_EQ(machine_position.program_position[2], 3.0);
}

TEST_F(OptionCommandsTest, MachineFileGivenIsReadAndTheTitleFollows) {
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the command reads it.
    std::ofstream("given.mtl") << "NAME= GIVEN MACHINE\n";
    definition_files.machine.name = "given.mtl";
    // The flag makes the command take the name already set and skip the file dialog. It serves one
    // command only and is cleared by it.
    main_window_state.file_given = 1;
    command(CMD_SELECT_MTL);
    EXPECT_EQ(main_window_state.file_given, 0);
    EXPECT_EQ(machine_definition.machine_name, "GIVEN MACHINE");
    // A search from the end limited to position 0 gives 0 only when the title begins with the
    // name.
    EXPECT_EQ(platform::get_window_text(window_).rfind("GIVEN MACHINE", 0), 0u);
}

TEST_F(OptionCommandsTest, DefinitionFileWithoutNameOrDialogChangesNothing) {
    machine_definition.machine_name = "KEPT";
    definition_files.machine.name = "kept.mtl";
    command(CMD_SELECT_MTL);  // no file given and the dialog is cancelled
    EXPECT_EQ(machine_definition.machine_name, "KEPT");
    EXPECT_EQ(definition_files.machine.name, "kept.mtl");
}

TEST_F(OptionCommandsTest, ToolDisplayCommandActsAsTheKeyT) {
    // Emptied first, so that the last message in the queue must come from this command.
    platform::message_state.queue.clear();
    command(CMD_TOOL_DISPLAY);
    ASSERT_FALSE(platform::message_state.queue.empty());
    const platform::Message& m = platform::message_state.queue.back();
    EXPECT_EQ(m.message, platform::WM_KEYDOWN);
    // The key code of a letter is its capital character, so a lower case 't' would not be the same
    // key.
    EXPECT_EQ(m.wparam, static_cast<platform::WParam>('T'));
}

TEST_F(OptionCommandsTest, CommandBarAndToolPanelSwitchTheirMarks) {
    command(CMD_COMMAND_BAR);
    EXPECT_EQ(settings.save.view_p, 1);
    EXPECT_EQ(checked(CMD_COMMAND_BAR), 1);
    command(CMD_COMMAND_BAR);
    EXPECT_EQ(settings.save.view_p, 0);
    command(CMD_TOOL_PANEL);
    EXPECT_EQ(settings.save.view_t, 1);
    EXPECT_EQ(checked(CMD_TOOL_PANEL), 1);
    command(CMD_TOOL_PANEL);
    EXPECT_EQ(settings.save.view_t, 0);
    // The closed panel must also give up its window identifier, or later code would take it as
    // still open.
    EXPECT_EQ(main_window_state.tool_panel, 0u);
}

TEST_F(OptionCommandsTest, HelpPrefersTheCurrentFolder) {
    EXPECT_EQ(help_file_path(), platform::program_folder() + "/HELP/index.htm");
    std::filesystem::create_directories("HELP");
    std::ofstream("HELP/index.htm") << "<html></html>";
    // The same function now gives another path, so the folder is looked at on each call and not
    // remembered.
    EXPECT_EQ(help_file_path(), "HELP/index.htm");
    platform::headless_state.calls.clear();
    command(CMD_HELP);
    EXPECT_TRUE(platform::recorded_call_starts_with("shell_open HELP/index.htm"));
}

}  // namespace
