// Menus built from description rows and changed by command id and by position: marks,
// greying, texts, inserted items, the popup choice, and badly nested rows.
#include "platform/shell/menus.h"

#include "platform/shell/backend.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

using K = MenuRowKind;

// Builds menus from flat rows and checks lookups and changes made by command id and by position. A
// row's first number is its depth, and build_menu turns the sequence into nested menus; most tests
// get theirs from bar(). Lookups by command search down through the popups, while positions count
// only within the menu given. Menus live in the shared menu_state, changes are reported through a
// backend hook, and a popup choice comes back as a WM_COMMAND in the message queue.
const MenuRow MENU_ROWS[] = {
    {0, K::popup, 0, "NCデータ(&N)", "NC Data(&N)"},
    {1, K::item, 32771, "選択（&S）", "Select(&S)"},
    {1, K::separator},
    {1, K::popup, 0, "保存レベル", "Save Level"},
    {2, K::item, 32864, "レベル&1", "Level&1", MENU_ROW_CHECKED},
    {2, K::item, 32865, "レベル&2", "Level&2"},
    {1, K::item, 105, "終了（&X）", "Exit(&X)"},
    {0, K::popup, 0, "表示制御(&P)", "Display(&P)"},
    {1, K::item, 32840, "バウンダリーボックスの表示(&X)", nullptr, MENU_ROW_GRAYED},
};

class MenusTest : public ShellTest {
  protected:
    // english_ui is a global switch, so it is put back here for the tests that expect the Japanese
    // texts.
    void TearDown() override {
        english_ui = 0;
        ShellTest::TearDown();
    }
    MenuId bar() { return build_menu(MENU_ROWS, std::size(MENU_ROWS), true); }
};

TEST_F(MenusTest, RowsBuildTheTreeInEitherLanguage) {
    MenuId m = bar();
    ASSERT_NE(m, 0u);
    EXPECT_EQ(get_menu_item_count(m), 2);
    MenuId nc = get_sub_menu(m, 0);
    EXPECT_EQ(get_menu_item_count(nc), 4);
    EXPECT_EQ(get_menu_item_id(nc, 0), 32771);
    // The two kinds without a command are told apart by value: 0 for a separator, -1 for a popup.
    EXPECT_EQ(get_menu_item_id(nc, 1), 0);   // separator
    EXPECT_EQ(get_menu_item_id(nc, 2), -1);  // popup
    EXPECT_EQ(get_menu_item_text(m, 32771, MenuBy::command), "選択（&S）");
    EXPECT_EQ(menu_item_checked(m, 32864, MenuBy::command), 1);
    EXPECT_EQ(menu_item_grayed(m, 32840, MenuBy::command), 1);

    // Set before the next build, so that the new menu takes its texts from the rows' English
    // column.
    english_ui = 1;
    MenuId en = bar();
    EXPECT_EQ(get_menu_item_text(en, 0, MenuBy::position), "NC Data(&N)");
    EXPECT_EQ(get_menu_item_text(en, 105, MenuBy::command), "Exit(&X)");
    // A row without an English twin keeps its Japanese text.
    EXPECT_EQ(get_menu_item_text(en, 32840, MenuBy::command), "バウンダリーボックスの表示(&X)");
    // A menu whose English texts come from elsewhere is built with the resource's texts.
    MenuId resource = build_menu(MENU_ROWS, std::size(MENU_ROWS), true, MenuTexts::resource);
    EXPECT_EQ(get_menu_item_text(resource, 0, MenuBy::position), "NCデータ(&N)");
    EXPECT_EQ(get_menu_item_text(resource, 32771, MenuBy::command), "選択（&S）");
}

TEST_F(MenusTest, MarksByCommandReachIntoPopupsAndReportThePreviousState) {
    MenuId m = bar();
    // The return value is the state before the call: 0 the first time, 1 when repeated, and -1
    // when no item has that id.
    EXPECT_EQ(check_menu_item(m, 32865, MenuBy::command, true), 0);
    EXPECT_EQ(check_menu_item(m, 32865, MenuBy::command, true), 1);
    EXPECT_EQ(check_menu_item(m, 32864, MenuBy::command, false), 1);
    EXPECT_EQ(check_menu_item(m, 99999, MenuBy::command, true), -1);
    // Enabling also reports the earlier state, as greyed or not: 1 here because the row starts
    // greyed, 0 below for a menu that was not.
    EXPECT_EQ(enable_menu_item(m, 32840, MenuBy::command, true), 1);
    EXPECT_EQ(menu_item_grayed(m, 32840, MenuBy::command), 0);
    // A whole top-level menu greyed by position.
    EXPECT_EQ(enable_menu_item(m, 1, MenuBy::position, false), 0);
    EXPECT_EQ(menu_item_grayed(m, 1, MenuBy::position), 1);
    // The bar has two items, so position 7 does not exist.
    EXPECT_EQ(enable_menu_item(m, 7, MenuBy::position, false), -1);
}

TEST_F(MenusTest, InsertedItemsShiftThePositionsAfterThem) {
    MenuId m = bar();
    MenuId nc = get_sub_menu(m, 0);
    MenuItem plugin;
    plugin.id = 32911;
    plugin.text = "modifier";
    ASSERT_EQ(insert_menu_item(nc, 1, MenuBy::position, plugin), 1);
    EXPECT_EQ(get_menu_item_id(nc, 1), 32911);
    EXPECT_EQ(get_menu_item_id(nc, 2), 0);  // the separator moved down
    MenuItem before_exit;
    before_exit.id = 32912;
    // The id is looked up from the bar, yet the item lands in the popup that holds 105, directly
    // before it. After the first insertion 105 was at position 4, so the new item takes 4 and 105
    // moves to 5.
    ASSERT_EQ(insert_menu_item(m, 105, MenuBy::command, before_exit), 1);
    EXPECT_EQ(get_menu_item_id(nc, 4), 32912);
    EXPECT_EQ(get_menu_item_id(nc, 5), 105);
    // The popup now has six items, so position 7 lies beyond the end and the insertion is refused;
    // appending then makes seven.
    EXPECT_EQ(insert_menu_item(nc, 7, MenuBy::position, plugin), 0);
    EXPECT_EQ(append_menu_item(nc, plugin), 1);
    EXPECT_EQ(get_menu_item_count(nc), 7);
    EXPECT_EQ(delete_menu_item(m, 32912, MenuBy::command), 1);
    EXPECT_EQ(get_menu_item_id(nc, 4), 105);
    // The submenu's id is kept before its item is deleted, as it could not be asked for
    // afterwards.
    MenuId level = get_sub_menu(nc, 3);
    EXPECT_EQ(delete_menu_item(nc, 3, MenuBy::position), 1);
    EXPECT_EQ(find_menu(level), nullptr);  // the popup went with its item
}

TEST_F(MenusTest, BackendHearsOfRealChangesOnly) {
    static int changes = 0;
    changes = 0;
    // The hook is set before the menu is built, so the count of 0 below also shows that building
    // reports no change.
    shell_backend.menu_changed = [](MenuId) { ++changes; };
    MenuId m = bar();
    check_menu_item(m, 32864, MenuBy::command, true);   // already checked
    enable_menu_item(m, 32771, MenuBy::command, true);  // already enabled
    EXPECT_EQ(changes, 0);
    check_menu_item(m, 32865, MenuBy::command, true);
    // This is a real change, because the menu was built with the Japanese text. With the mark set
    // just before, it makes two.
    set_menu_item_text(m, 105, MenuBy::command, "Exit(&X)");
    EXPECT_EQ(changes, 2);
}

TEST_F(MenusTest, BadlyNestedRowsBuildNothing) {
    // Depth goes from 0 straight to 2, so the second row has no parent at depth 1. The other table
    // starts at depth 1 with no popup above it.
    const MenuRow skip[] = {{0, K::popup, 0, "a"}, {2, K::item, 1, "b"}};
    EXPECT_EQ(build_menu(skip, 2, true), 0u);
    const MenuRow start_deep[] = {{1, K::item, 1, "b"}};
    EXPECT_EQ(build_menu(start_deep, 1, true), 0u);
    // A failed build must not leave half-made menus behind.
    EXPECT_TRUE(menu_state.menus.empty());
}

TEST_F(MenusTest, WindowMenuAndPopupChoice) {
    WindowId w = make_window();
    MenuId m = bar();
    set_window_menu(w, m);
    EXPECT_EQ(get_window_menu(w), m);
    EXPECT_EQ(find_menu(m)->window, w);

    const MenuRow tools[] = {{0, K::item, 257, "rotate"},
                             {0, K::item, 261, "light", nullptr, MENU_ROW_NEW_COLUMN}};
    MenuId popup = build_menu(tools, 2, false);
    ASSERT_NE(popup, 0u);
    EXPECT_TRUE(find_menu_item(popup, 1, MenuBy::position)->new_column);
    // A scripted choice is used up by one track_popup_menu call, so the second call finds none and
    // must queue nothing.
    headless_state.popup_choices.push_back(261);
    track_popup_menu(popup, Point{300, 200}, w);
    track_popup_menu(popup, Point{300, 200}, w);  // no choice left: nothing chosen
    Message msg;
    ASSERT_EQ(peek_message(msg, PEEK_REMOVE), 1);
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(lo_word(msg.wparam), 261u);
    EXPECT_EQ(peek_message(msg, PEEK_REMOVE), 0);
}

}  // namespace
