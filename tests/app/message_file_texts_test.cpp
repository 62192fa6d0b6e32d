// The message file applied to the main menu, the command bar's captions and the tool panel
// labels: menu lines in menu order, captions with their accelerator suffix kept, whole
// lines however long, characters never split, and defaults kept for what a short file
// does not give.
#include "app/message_file_texts.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_bar_captions.h"
#include "app_test_fixture.h"
#include "platform/shell/menus.h"
#include "resources/main_menu.h"
#include "view/tool_panel_labels.h"

namespace {

using platform::MenuBy;
using platform::MenuRowKind;

// Where one non-separator row of the main menu sits in the built tree.
struct RowPlace {
    platform::MenuId holder = 0;  // the menu holding the entry
    int position = 0;
    int id = 0;  // command id, 0 for a title
};

// The rows' places worked out from the row table alone: positions count separators, a
// popup row opens the menu that holds the rows one level deeper.
std::vector<RowPlace> row_places(platform::MenuId bar) {
    std::vector<RowPlace> places;
    platform::MenuId holders[4] = {bar, 0, 0, 0};
    int positions[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < MAIN_MENU_ROW_COUNT; ++i) {
        const platform::MenuRow& r = MAIN_MENU_ROWS[i];
        const int position = positions[r.level]++;
        if (r.kind == MenuRowKind::separator) continue;
        places.push_back({holders[r.level], position, r.kind == MenuRowKind::item ? r.id : 0});
        if (r.kind == MenuRowKind::popup) {
            holders[r.level + 1] = platform::get_sub_menu(holders[r.level], position);
            positions[r.level + 1] = 0;
        }
    }
    return places;
}

std::string text_at(const RowPlace& p) {
    return p.id ? platform::get_menu_item_text(p.holder, p.id, MenuBy::command)
                : platform::get_menu_item_text(p.holder, p.position, MenuBy::position);
}

std::string numbered(int k) {
    char text[16];
    std::snprintf(text, sizeof text, "Item%03d", k);
    return text;
}

class MessageFileTextsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        bar_ = platform::build_menu(MAIN_MENU_ROWS, MAIN_MENU_ROW_COUNT, true,
                                    platform::MenuTexts::resource);
        english_ui = 1;
        message_file.path = "kirnex.mes";
    }
    void write(const std::string& text) {
        std::ofstream(message_file.path, std::ios::binary) << text;
    }
    // n menu lines "[Item000]", " Item001", ... (the marks only by the line's kind).
    static std::string menu_lines(int n) {
        std::string out = "# comment line\n\n";
        for (int k = 0; k < n; ++k)
            out += (k == 0 ? "[" + numbered(k) + "]" : " " + numbered(k)) + "\n";
        return out;
    }
    platform::MenuId bar_ = 0;
};

TEST_F(MessageFileTextsTest, MenuLinesReplaceEveryTitleAndCommandInMenuOrder) {
    const std::vector<RowPlace> places = row_places(bar_);
    ASSERT_EQ(places.size(), 115u);
    std::string captions = "Menu\r\nABCD\n";
    for (int i = 1; i < COMMAND_BAR_BUTTON_COUNT; ++i)
        captions += "C" + std::to_string(100 + i) + "\n";
    write(menu_lines(115) + "# captions\n" + captions);
    apply_message_file(bar_);
    for (std::size_t k = 0; k < places.size(); ++k)
        EXPECT_EQ(text_at(places[k]), numbered(static_cast<int>(k))) << k;
    EXPECT_EQ(platform::menu_item_grayed(bar_, CMD_SAVE_WORK, MenuBy::command), 1);  // grey stays
    EXPECT_EQ(command_bar_captions.title, "Menu");
    EXPECT_EQ(command_bar_caption(0), "ABCD(&R)");
    EXPECT_EQ(command_bar_caption(1), "C101(&F)");
    EXPECT_EQ(command_bar_caption(19), "C119(&B)");
    EXPECT_EQ(tool_panel_labels.labels[LABEL_DIAMETER], "Dia ");
    EXPECT_EQ(tool_panel_labels.labels[LABEL_EFFECTIVE], " H  ");
    EXPECT_EQ(tool_panel_labels.labels[LABEL_TOP_R], "TopR");         // stays as it is
    EXPECT_EQ(tool_panel_labels.labels[LABEL_INNER_HEIGHT], "内高");  // in both languages
}

TEST_F(MessageFileTextsTest, LongLinesAreReadWholeAndShiftNothing) {
    const std::string long_title(100, 'T');
    write("[" + long_title + "]\n[Second]\n");
    apply_message_file(bar_);
    EXPECT_EQ(platform::get_menu_item_text(bar_, 0, MenuBy::position), long_title);
    const platform::MenuId nc_menu = platform::get_sub_menu(bar_, MENU_NC_DATA);
    EXPECT_EQ(platform::get_menu_item_text(nc_menu, 0, MenuBy::position), "Second");
    EXPECT_EQ(platform::get_menu_item_text(nc_menu, 1, MenuBy::position),
              "選択して最適被切削材定義(&W)");
}

TEST_F(MessageFileTextsTest, LevelsAreNotCheckedAndOtherLinesAreSkipped) {
    write("[Data]\nnot a menu line\n  Pick\n");
    apply_message_file(bar_);
    EXPECT_EQ(platform::get_menu_item_text(bar_, 0, MenuBy::position), "Data");
    EXPECT_EQ(platform::get_menu_item_text(bar_, CMD_SELECT_NC, MenuBy::command), "Pick");
}

TEST_F(MessageFileTextsTest, CaptionsAreCutAtCharactersAndKeepTheirDefaultsWhenMissing) {
    // Short, multi-byte and over-long caption lines; the file ends after three captions.
    write(menu_lines(115) + "TitleTooLong\nAB\n初期化中です\n");
    apply_message_file(bar_);
    EXPECT_EQ(command_bar_captions.title, "TitleToo");
    EXPECT_EQ(command_bar_caption(0), "AB(&R)");
    EXPECT_EQ(command_bar_caption(1), "初期化中(&F)");
    EXPECT_EQ(command_bar_caption(2), "ｽﾞｰﾑ(&Z)");  // not given: the default, not the last line
    EXPECT_EQ(command_bar_caption(19), "保存(&B)");
}

TEST_F(MessageFileTextsTest, AnEmptyFileLeavesTheMenuAndCaptionsJapaneseButSetsTheLabels) {
    write("");
    apply_message_file(bar_);
    EXPECT_EQ(platform::get_menu_item_text(bar_, 0, MenuBy::position), "NCデータ(&N)");
    EXPECT_EQ(platform::get_menu_item_text(bar_, CMD_SELECT_NC, MenuBy::command), "選択（&S）");
    EXPECT_EQ(command_bar_captions.title, "メニュー");
    EXPECT_EQ(command_bar_caption(0), "初期(&R)");
    EXPECT_EQ(tool_panel_labels.labels[LABEL_PROJECTION], "Len ");
}

TEST_F(MessageFileTextsTest, JapaneseInterfaceReadsNothing) {
    english_ui = 0;
    write(menu_lines(115) + "Menu\nABCD\n");
    apply_message_file(bar_);
    EXPECT_EQ(platform::get_menu_item_text(bar_, 0, MenuBy::position), "NCデータ(&N)");
    EXPECT_EQ(command_bar_caption(0), "初期(&R)");
    EXPECT_EQ(tool_panel_labels.labels[LABEL_DIAMETER], "直径");
}

TEST(FirstCharacters, CountsCharactersNotBytes) {
    EXPECT_EQ(first_characters("ABCDE", 4), "ABCD");
    EXPECT_EQ(first_characters("AB", 4), "AB");
    EXPECT_EQ(first_characters("直径と角", 2), "直径");
    EXPECT_EQ(first_characters("", 4), "");
}

}  // namespace
