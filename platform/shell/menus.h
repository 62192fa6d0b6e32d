// Menus as data and as a model. The program describes its menu bar and popups as a static
// table of rows (MenuRow); build_menu turns the table into menu records that the commands
// query and change by command id or by position (positions count separators and inserted
// items), the way the menu marks, greying and the plug-in items need. The backend mirrors
// the records; without one they are only held in memory, where tests can read them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/shell/shell_types.h"

namespace platform {

struct Surface;

enum class MenuRowKind { popup, item, separator };

// Row flags.
constexpr unsigned MENU_ROW_CHECKED = 1;
constexpr unsigned MENU_ROW_GRAYED = 2;
constexpr unsigned MENU_ROW_NEW_COLUMN = 4;  // the item begins a new column of a popup

// One row of a menu description. Rows at level 0 are the items of the menu itself (for a
// menu bar: its popups); the rows after a popup at level n with level n + 1 are its items.
struct MenuRow {
    int level = 0;
    MenuRowKind kind = MenuRowKind::item;
    int id = 0;                     // command id (items), 0 for popups and separators
    const char* text_jp = nullptr;  // the Japanese text ("&" marks the access key)
    const char* text_en = nullptr;  // the English text, or null
    unsigned flags = 0;             // MENU_ROW_
};

struct MenuItem {
    int id = 0;  // command id; 0 for separators and popups without one
    std::string text;
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    bool new_column = false;
    MenuId submenu = 0;               // the popup this item opens, or 0
    const Surface* bitmap = nullptr;  // a picture shown instead of the text, or null
};

struct MenuRecord {
    MenuId id = 0;
    bool bar = false;  // a menu bar (else a popup)
    std::vector<MenuItem> items;
    WindowId window = 0;  // the window whose menu bar this is
};

struct MenuState {
    std::map<MenuId, MenuRecord> menus;
    MenuId next_id = 1;
};
extern MenuState menu_state;

enum class MenuBy { command, position };

MenuId create_menu_bar();
MenuId create_popup_menu();

// Which texts build_menu takes: the English twin when english_ui is set and the row has
// one, or always the resource's Japanese text (a menu whose English texts come from
// elsewhere, such as the message file).
enum class MenuTexts { by_language, resource };

// Builds a menu (bar or popup) from rows with the texts chosen by `texts`. Returns the
// menu, or 0 when the rows are not properly nested.
MenuId build_menu(const MenuRow* rows, std::size_t count, bool bar,
                  MenuTexts texts = MenuTexts::by_language);

// Destroys the menu and its popups.
int destroy_menu(MenuId menu);

MenuRecord* find_menu(MenuId menu);
// The item by command id (searched through the popups, depth first) or position; holder
// gets the menu that holds it. Null when not found.
MenuItem* find_menu_item(MenuId menu, int item, MenuBy by, MenuId* holder = nullptr);

// Sets or clears the check mark; returns the previous mark (0/1) or -1 when not found.
int check_menu_item(MenuId menu, int item, MenuBy by, bool checked);
// Greys (enable false) or enables the item; returns 1 when it was greyed before, 0 when
// enabled, -1 when not found.
int enable_menu_item(MenuId menu, int item, MenuBy by, bool enable);
int set_menu_item_text(MenuId menu, int item, MenuBy by, const std::string& text);
std::string get_menu_item_text(MenuId menu, int item, MenuBy by);
int set_menu_item_bitmap(MenuId menu, int item, MenuBy by, const Surface* bitmap);
int menu_item_checked(MenuId menu, int item, MenuBy by);  // 0/1, -1 not found
int menu_item_grayed(MenuId menu, int item, MenuBy by);   // 0/1, -1 not found

// Inserts before the item (by position: position == count appends). Returns 1, or 0 when
// the place is not found.
int insert_menu_item(MenuId menu, int item, MenuBy by, const MenuItem& new_item);
int append_menu_item(MenuId menu, const MenuItem& new_item);
// Removes the item; a popup it opened is destroyed too. Returns 1, or 0 when not found.
int delete_menu_item(MenuId menu, int item, MenuBy by);

MenuId get_sub_menu(MenuId menu, int position);
int get_menu_item_count(MenuId menu);  // -1 for no menu
// The command id at the position: -1 for a popup item, 0 for a separator or not found.
int get_menu_item_id(MenuId menu, int position);

// Makes the menu the window's menu bar (0 removes it).
int set_window_menu(WindowId window, MenuId menu);
MenuId get_window_menu(WindowId window);
// Redraws the window's menu bar after changes (the backend mirrors every change anyway).
void draw_menu_bar(WindowId window);

// Opens the popup at a screen point; a chosen item posts WM_COMMAND with its id to owner.
// Headless: the next scripted popup choice (if any) is posted. Returns 1.
int track_popup_menu(MenuId menu, Point screen, WindowId owner);

void reset_menus();

}  // namespace platform
