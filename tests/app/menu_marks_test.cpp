// Menu marks from the settings, greying during a run by command id (plug-in items inserted
// before the greyed items must not shift it), and enabling with a workpiece.
#include "app/menu_marks.h"

#include "app_test_fixture.h"
#include "platform/shell/menus.h"
#include "resources/main_menu.h"

namespace {

using platform::MenuBy;

// Works on the menu of a real main window. If the menu is missing, the assertion in SetUp keeps
// the test body from running on the id 0.
class MenuMarksTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        window_ = make_main_window();
        menu_ = main_window_state.main_menu;
        ASSERT_NE(menu_, 0u);
    }
    // Gives 1 or 0, and -1 when the menu holds no such command, which the test of the NC comment
    // switch relies on.
    int checked(int id) { return platform::menu_item_checked(menu_, id, MenuBy::command); }
    int grayed(int id) { return platform::menu_item_grayed(menu_, id, MenuBy::command); }
    // A popup title has no command id of its own, so it is found through a command it holds and
    // then read by its position in the parent menu. The -1 for a command not found matches neither
    // expected state, so a wrong id fails the test.
    int popup_grayed(int command) {
        platform::MenuId parent = 0;
        int position = 0;
        if (!find_popup_holding(menu_, command, parent, position)) return -1;
        return platform::menu_item_grayed(parent, position, MenuBy::position);
    }
    // Inserts by position as a plug-in item would be, which moves the items behind it down by one.
    void insert_item(int top, int position, int id) {
        platform::MenuItem item;
        item.id = id;
        item.text = "plug-in";
        platform::insert_menu_item(platform::get_sub_menu(menu_, top), position, MenuBy::position,
                                   item);
    }
    platform::WindowId window_ = 0;
    platform::MenuId menu_ = 0;
};

TEST_F(MenuMarksTest, SwitchesShowAsChecks) {
    define_settings.sound = 1;
    define_settings.path_start = 1;
    define_settings.path_result = 0;
    define_settings.boundary_box = 0;
    settings.save.view_p = 1;
    update_menu_marks(menu_);
    EXPECT_EQ(checked(CMD_SOUND), 1);
    EXPECT_EQ(checked(CMD_PATH_DURING_RUN), 1);
    EXPECT_EQ(checked(CMD_PATH_IN_RESULT), 0);
    EXPECT_EQ(checked(CMD_BOUNDING_BOX), 0);
    EXPECT_EQ(checked(CMD_COMMAND_BAR), 1);
    EXPECT_EQ(checked(CMD_TOOL_PANEL), 0);
    EXPECT_EQ(checked(CMD_PROGRESS_BAR), 1);
}

TEST_F(MenuMarksTest, ExactlyOneItemOfEachModeGroupIsChecked) {
    run_stop_options.stop_mode = 3;
    check_modes.rapid_check = 2;
    check_modes.arbor_check = 1;
    check_modes.length_check = 3;
    check_modes.tip_check = 1;
    settings.dmf.save_level = 2;
    grid_config.backup_enabled = 0;
    grid_config.line_layer_enabled = 1;
    define_settings.difference_mode = 1;
    update_menu_marks(menu_);
    update_menu_marks(menu_);  // idempotent
    struct Group {
        std::vector<int> ids;
        int marked;
    };
    // The ids stand in the order of the mode values, not by number: stop mode 3 marks the fourth
    // id, 32856, and rapid check 2 the third, 32897. The save level counts from 1, so level 2
    // marks the second id, 32865. With the backup off and the line layer on, the third id of its
    // group, 32869, is marked.
    const Group groups[] = {
        {{32853, 32854, 32855, 32856, 32857}, 32856}, {{32837, 32833, 32897}, 32897},
        {{32838, 32874, 32880, 32839, 32898}, 32874}, {{32845, 32847, 32846, 32899}, 32899},
        {{32875, 32876, 32877, 32900}, 32876},        {{32864, 32865, 32866}, 32865},
        {{32867, 32868, 32869, 32870}, 32869},        {{32891, 32892}, 32892},
    };
    for (const Group& g : groups) {
        for (int id : g.ids) EXPECT_EQ(checked(id), id == g.marked ? 1 : 0) << id;
    }
    // This flag is worked out by the menu update and not set by the test, so it is only current
    // after update_menu_marks. Here rapid 2 and length 3 are the pausing values; arbor 1 and tip 1
    // remain below and do not raise it.
    EXPECT_EQ(check_modes.any_check_pauses, 1);
    check_modes.rapid_check = 1;
    check_modes.length_check = 0;
    update_menu_marks(menu_);
    EXPECT_EQ(check_modes.any_check_pauses, 0);
    // The spindle check has no group in the table above, yet its value 2 alone must raise the flag
    // again.
    check_modes.spindle_check = 2;
    update_menu_marks(menu_);
    EXPECT_EQ(check_modes.any_check_pauses, 1);
}

TEST_F(MenuMarksTest, MeshModeGreysTheColourModes) {
    define_settings.mesh_mode = 1;
    update_menu_marks(menu_);
    EXPECT_EQ(grayed(CMD_COLOR_BY_TOOL), 1);
    EXPECT_EQ(grayed(CMD_COLOR_BY_DIRECTION), 1);
    // Leaving mesh mode must lift the grey again: the update sets both states and does not only
    // add grey.
    define_settings.mesh_mode = 0;
    update_menu_marks(menu_);
    EXPECT_EQ(grayed(CMD_COLOR_BY_TOOL), 0);
}

TEST_F(MenuMarksTest, RetentionLevelIsFixedOnceAWorkpieceExists) {
    update_menu_marks(menu_);
    EXPECT_EQ(popup_grayed(CMD_RETENTION_LEVEL_1), 0);
    // What turns grey is the title of the popup that holds the levels, which is why it is read by
    // popup_grayed and not by the command's own state.
    height_grid.state = MODEL_STATE_UNCUT;
    update_menu_marks(menu_);
    EXPECT_EQ(popup_grayed(CMD_RETENTION_LEVEL_1), 1);
}

TEST_F(MenuMarksTest, RunGreyingFollowsCommandIdsPastInsertedPluginItems) {
    insert_item(MENU_MACHINING, SIMULATOR_PLUGIN_POSITION, CMD_SIM_PLUGIN_1);
    // One position further than the first, so the two items keep their order. Together they push
    // the later machining items down by two, and greying by fixed positions would then hit the
    // wrong ones.
    insert_item(MENU_MACHINING, SIMULATOR_PLUGIN_POSITION + 1, CMD_SIM_PLUGIN_1 + 1);
    insert_item(MENU_WORKPIECE, MODIFIER_PLUGIN_POSITION, CMD_MODIFY_PLUGIN_1);
    insert_item(MENU_SETTING_FILES, NCCOM_PLUGIN_POSITION, CMD_NCCOM_TOGGLE);
    disable_menus_during_run(window_, menu_);
    // Holds an inserted item as well: the modifier plug-in is greyed with the workpiece commands,
    // while the simulator plug-in in the next list stays usable during the run.
    const int greyed[] = {CMD_SELECT_NC,           CMD_REPORT,      CMD_LOAD_WORK,
                          CMD_DEFINE_WORK_2POINTS, CMD_OFFSET_WORK, CMD_THIN_WORK,
                          CMD_MODIFY_PLUGIN_1,     CMD_D_CODES};
    for (int id : greyed) EXPECT_EQ(grayed(id), 1) << id;
    const int untouched[] = {CMD_SOUND, CMD_STOP_NONE, CMD_SIM_PLUGIN_1, CMD_EDIT_NC,
                             CMD_TIP_PATH};
    for (int id : untouched) EXPECT_EQ(grayed(id), 0) << id;
    EXPECT_EQ(popup_grayed(CMD_SELECT_TTL), 1);  // the whole setting-files menu
    // The inserted item leads to the same popup title, so the extra row has not moved the greying
    // to another menu.
    EXPECT_EQ(popup_grayed(CMD_NCCOM_TOGGLE), 1);

    enable_menus_after_run(window_, menu_);
    for (int id : {CMD_SELECT_NC, CMD_LOAD_WORK, CMD_THIN_WORK, CMD_D_CODES}) {
        EXPECT_EQ(grayed(id), 0) << id;
    }
    EXPECT_EQ(popup_grayed(CMD_SELECT_TTL), 0);
    EXPECT_EQ(grayed(CMD_MODIFY_PLUGIN_1), 1);  // it cannot modify: stays greyed
}

TEST_F(MenuMarksTest, WorkpieceCommandsStartGreyAndFollowTheirConditions) {
    EXPECT_EQ(grayed(CMD_SAVE_WORK), 1);
    EXPECT_EQ(grayed(CMD_DIFFERENCE_PAINT), 1);
    // Two conditions are left unmet on purpose: having a workpiece is enough for the commands in
    // the loop, but not for the three expected grey after it.
    define_settings.color_mode = 1;
    grid_config.backup_enabled = 0;
    enable_workpiece_menus(menu_);
    for (int id : {CMD_SAVE_WORK, CMD_MERGE_WORK, CMD_OFFSET_WORK, CMD_PAINT_ALL, CMD_PRINT,
                   CMD_SAVE_IMAGE, CMD_REFERENCE_SHAPE}) {
        EXPECT_EQ(grayed(id), 0) << id;
    }
    EXPECT_EQ(grayed(CMD_STRIP_PEN), 1);
    EXPECT_EQ(grayed(CMD_REMOVED_VOLUME), 1);
    EXPECT_EQ(grayed(CMD_DIFFERENCE_PAINT), 1);
    // All three settings change before one call, so this half shows that the commands open
    // together, not which setting opens which. The call is repeated because the grey states follow
    // the settings only when it runs.
    define_settings.color_mode = 0;
    grid_config.backup_enabled = 1;
    reference_models.reference_path = "basic.stl";
    enable_workpiece_menus(menu_);
    EXPECT_EQ(grayed(CMD_STRIP_PEN), 0);
    EXPECT_EQ(grayed(CMD_REMOVED_VOLUME), 0);
    EXPECT_EQ(grayed(CMD_DIFFERENCE_PAINT), 0);
}

TEST_F(MenuMarksTest, NcCommentSwitchMarkedOnlyWhenItsItemExists) {
    // The item is expected checked below although this is 0, so take the sense of the flag from
    // that result and not from its name.
    plugin_tool_state.nccom_enabled = 0;
    update_menu_marks(menu_);
    // With no plug-in item in the menu, the update must pass over the mark without adding an
    // entry, hence -1 and not 0.
    EXPECT_EQ(checked(CMD_NCCOM_TOGGLE), -1);
    insert_item(MENU_SETTING_FILES, NCCOM_PLUGIN_POSITION, CMD_NCCOM_TOGGLE);
    update_menu_marks(menu_);
    EXPECT_EQ(checked(CMD_NCCOM_TOGGLE), 1);
}

}  // namespace
