// The main menu resource: eight top-level menus, the positions the program addresses, the
// message file's 115 menu lines in menu order, and the mouse-tool menu.
#include "resources/main_menu.h"

#include <fstream>
#include <vector>

#include "app/main_window_lifecycle.h"
#include "app/menu_command.h"
#include "app_test_fixture.h"
#include "platform/shell/menus.h"

namespace {

using platform::MenuBy;
using platform::MenuRowKind;

class MainMenuTest : public ShellTest {
  protected:
    platform::MenuId build() {
        return platform::build_menu(MAIN_MENU_ROWS, MAIN_MENU_ROW_COUNT, true);
    }
    // The position counts separators too, and a separator answers with id 0, so an entry added or
    // removed above a tested one shifts its position.
    int id_at(platform::MenuId bar, int menu, int position) {
        return platform::get_menu_item_id(platform::get_sub_menu(bar, menu), position);
    }
};

TEST_F(MainMenuTest, EightTopLevelMenusWithJapaneseTitles) {
    platform::MenuId bar = build();
    ASSERT_NE(bar, 0u);
    const char* titles[] = {"NCデータ(&N)", "被切削材(&W)",   "加工(&R)", "設定ファイル(&T)",
                            "表示制御(&P)", "オプション(&O)", "出力(&A)", "ヘルプ(&H)"};
    ASSERT_EQ(platform::get_menu_item_count(bar), MENU_TOP_LEVEL_COUNT);
    for (int i = 0; i < MENU_TOP_LEVEL_COUNT; ++i) {
        EXPECT_EQ(platform::get_menu_item_text(bar, i, MenuBy::position), titles[i]);
    }
    // The flag is switched before the second menu is built, and the new menu is the one read; the
    // first bar keeps its own handle.
    english_ui = 1;
    platform::MenuId english = build();
    EXPECT_EQ(platform::get_menu_item_text(english, 1, MenuBy::position), "Work(&W)");
}

TEST_F(MainMenuTest, PositionsTheProgramAddresses) {
    platform::MenuId bar = build();
    EXPECT_EQ(id_at(bar, MENU_NC_DATA, 0), CMD_SELECT_NC);
    EXPECT_EQ(id_at(bar, MENU_NC_DATA, 1), CMD_SELECT_NC_DEFINE_WORK);
    EXPECT_EQ(id_at(bar, MENU_NC_DATA, 2), CMD_REPORT);
    const int work_head[] = {CMD_LOAD_WORK, CMD_LOAD_WORK_REVERSE, CMD_LOAD_WORK_ROTARY,
                             CMD_DEFINE_WORK_2POINTS};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(id_at(bar, MENU_WORKPIECE, i), work_head[i]);
    // These six entries sit at positions 7 to 12: i = 0 looks up CMD_OFFSET_WORK at 7 and i = 5
    // looks up CMD_THIN_WORK at 12. Positions 4 to 6 are not checked here.
    const int work_edits[] = {CMD_OFFSET_WORK, CMD_XYZ_CUT,    CMD_ROTATE_MIRROR,
                              CMD_MOVE_WORK,   CMD_MERGE_WORK, CMD_THIN_WORK};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(id_at(bar, MENU_WORKPIECE, 7 + i), work_edits[i]);
    EXPECT_EQ(id_at(bar, MENU_WORKPIECE, MODIFIER_PLUGIN_POSITION), 0);  // a separator
    EXPECT_EQ(id_at(bar, MENU_MACHINING, 19), CMD_D_CODES);
    EXPECT_EQ(id_at(bar, MENU_MACHINING, SIMULATOR_PLUGIN_POSITION), 0);
    EXPECT_EQ(id_at(bar, MENU_SETTING_FILES, 0), CMD_SELECT_TTL);
    platform::MenuId options = platform::get_sub_menu(bar, MENU_OPTIONS);
    // The retention menu is nested one level deeper, so its position is relative to the options
    // menu and not to the bar.
    platform::MenuId retention = platform::get_sub_menu(options, RETENTION_SUBMENU_POSITION);
    EXPECT_EQ(platform::get_menu_item_id(retention, 0), CMD_RETENTION_LEVEL_1);
}

// The message file's menu lines: titles, submenu titles and commands in menu order.
std::vector<std::string> menu_lines_of_rows() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < MAIN_MENU_ROW_COUNT; ++i) {
        const platform::MenuRow& r = MAIN_MENU_ROWS[i];
        if (r.kind == MenuRowKind::separator) continue;
        // A title becomes "[Title]"; a row at level n gets n leading spaces, so a level 2 row
        // starts with two. The English text is used whatever english_ui says, because the result
        // is compared with the message file.
        std::string mark = r.level == 0 ? "[" : std::string(static_cast<std::size_t>(r.level), ' ');
        lines.push_back(mark + r.text_en + (r.level == 0 ? "]" : ""));
    }
    return lines;
}

TEST_F(MainMenuTest, OneHundredFifteenMenuLinesOfWhich98Commands) {
    int titles = 0, submenus = 0, commands = 0;
    for (std::size_t i = 0; i < MAIN_MENU_ROW_COUNT; ++i) {
        const platform::MenuRow& r = MAIN_MENU_ROWS[i];
        // Only a separator may lack texts. Each other row needs both, as menu_lines_of_rows
        // appends text_en to a string and a null pointer there would be undefined behaviour.
        ASSERT_TRUE(r.kind == MenuRowKind::separator || (r.text_jp && r.text_en)) << i;
        // The conditional picks which of the two counters is incremented: level 0 popups are
        // titles, deeper ones submenus. With the items this gives 8 + 9 + 98 = 115 lines.
        if (r.kind == MenuRowKind::popup) (r.level == 0 ? titles : submenus) += 1;
        if (r.kind == MenuRowKind::item) ++commands;
    }
    EXPECT_EQ(titles, 8);
    EXPECT_EQ(submenus, 9);
    EXPECT_EQ(commands, 98);
}

TEST_F(MainMenuTest, MessageFileHoldsTheMenuLinesThenTheCaptions) {
    std::ifstream in(std::string(KIRNEX_RESOURCES) + "/kirnex.mes");
    ASSERT_TRUE(in.good());
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // getline has dropped the newline, so 1 is added back: a line may hold at most 78 bytes of
        // its own. The size is in bytes, not characters.
        ASSERT_LE(line.size() + 1, 79u) << line;  // the reader takes 79 bytes a line
        // Blank lines, also those that end in CR LF, and # lines carry no text and must not shift
        // the index that pairs file lines with menu rows.
        if (line.empty() || line[0] == '#' || line[0] == '\r') continue;
        lines.push_back(line);
    }
    std::vector<std::string> expected = menu_lines_of_rows();
    // The menu lines are followed by 21 captions. The assertion stops the test on a wrong count,
    // which keeps the indexing below within the vector.
    ASSERT_EQ(lines.size(), expected.size() + 21);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]);
    EXPECT_EQ(lines[expected.size()], "Menu");
}

TEST_F(MainMenuTest, MouseToolMenuInTwoColumns) {
    platform::MenuId menu = build_mouse_tool_menu();
    std::vector<int> ids;
    int columns = 1;
    for (int i = 0; i < platform::get_menu_item_count(menu); ++i) {
        platform::MenuItem* item = platform::find_menu_item(menu, i, MenuBy::position);
        // Separators are left out before the column check, so a column break counts only when it
        // is set on a command.
        if (item->separator) continue;
        ids.push_back(item->id);
        if (item->new_column) {
            ++columns;
            EXPECT_EQ(item->id, CMD_MOUSE_LIGHT_DIRECTION);
        }
    }
    // The ids are written as numbers in menu order, so both a reordered entry and a renumbered
    // command make this fail.
    EXPECT_EQ(ids, (std::vector<int>{257, 250, 248, 251, 252, 261, 254, 249, 255, 256, 253}));
    EXPECT_EQ(columns, 2);
}

}  // namespace
