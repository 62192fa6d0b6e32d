// Menu records built from description rows, changed by command id or position.
#include "platform/shell/menus.h"

#include "platform/shell/backend.h"
#include "platform/shell/headless.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"

namespace platform {

// Keeps menus as records in a map, where an item refers to its submenu by id, so a menu tree is a
// set of records linked by numbers. Description rows are turned into such a tree; later changes
// find an item by command anywhere below a menu, or by position in that menu alone. Item changes
// are reported to the backend with the menu that directly holds the item, which may be a submenu
// of the one the caller named.
MenuState menu_state;

namespace {

void notify(MenuId menu) {
    if (shell_backend.menu_changed) shell_backend.menu_changed(menu);
}

MenuId new_menu(bool bar) {
    MenuId id = menu_state.next_id++;
    MenuRecord& m = menu_state.menus[id];
    m.id = id;
    m.bar = bar;
    return id;
}

// Searches depth first in item order, so the first of several items with the same command wins. An
// item that opens a submenu is never matched itself, whatever its id. The depth limit ends the
// search if a submenu leads back to one of its ancestors.
MenuItem* find_by_command(MenuId menu, int id, MenuId* holder, int depth) {
    MenuRecord* m = find_menu(menu);
    if (!m || depth > 16) return nullptr;
    for (MenuItem& it : m->items) {
        if (!it.separator && it.submenu == 0 && it.id == id) {
            if (holder) *holder = menu;
            return &it;
        }
        if (it.submenu != 0) {
            if (MenuItem* found = find_by_command(it.submenu, id, holder, depth + 1)) {
                return found;
            }
        }
    }
    return nullptr;
}

MenuItem item_from_row(const MenuRow& r, MenuTexts texts) {
    MenuItem it;
    it.id = r.id;
    // A row without an English text falls back to the Japanese one even in the English interface.
    bool english = texts == MenuTexts::by_language && english_ui && r.text_en;
    const char* text = english ? r.text_en : r.text_jp;
    it.text = text ? text : "";
    it.separator = r.kind == MenuRowKind::separator;
    it.checked = (r.flags & MENU_ROW_CHECKED) != 0;
    it.grayed = (r.flags & MENU_ROW_GRAYED) != 0;
    it.new_column = (r.flags & MENU_ROW_NEW_COLUMN) != 0;
    return it;
}

// Fills menu with the rows at level from index i on; returns the index after them, or
// count + 1 when a row skips a level.
std::size_t build_level(MenuId menu, const MenuRow* rows, std::size_t count, std::size_t i,
                        int level, MenuTexts texts) {
    // A row of a lower level ends this menu and is left to the caller. With levels 0, 1, 1, 0 and
    // a popup first, the inner call takes rows 1 and 2 and returns 3, where this loop goes on.
    while (i < count && rows[i].level >= level) {
        const MenuRow& r = rows[i];
        // The row is deeper than this menu, for example a child below a plain item. No normal end
        // exceeds count, so count + 1 passes up through every level as failure.
        if (r.level != level) return count + 1;
        MenuItem it = item_from_row(r, texts);
        ++i;
        MenuId sub = r.kind == MenuRowKind::popup ? new_menu(false) : 0;
        it.submenu = sub;
        // Attached before it is filled, so a failure further down is destroyed with it.
        find_menu(menu)->items.push_back(it);
        if (sub) {
            i = build_level(sub, rows, count, i, level + 1, texts);
            if (i > count) return i;
        }
    }
    return i;
}

}  // namespace

MenuId create_menu_bar() {
    return new_menu(true);
}
MenuId create_popup_menu() {
    return new_menu(false);
}

MenuId build_menu(const MenuRow* rows, std::size_t count, bool bar, MenuTexts texts) {
    MenuId menu = new_menu(bar);
    std::size_t end = build_level(menu, rows, count, 0, 0, texts);
    // A failed build destroys the partial tree, submenus included. Zero rows are no failure and
    // give an empty menu.
    if (end != count) {
        destroy_menu(menu);
        return 0;
    }
    return menu;
}

int destroy_menu(MenuId menu) {
    MenuRecord* m = find_menu(menu);
    if (!m) return 0;
    // The submenu ids are copied because the items disappear with the record.
    std::vector<MenuId> subs;
    for (const MenuItem& it : m->items) {
        if (it.submenu) subs.push_back(it.submenu);
    }
    if (m->window) {
        if (WindowRecord* w = find_window(m->window)) {
            // Detached while the record still exists, so the window does not keep the id of a
            // destroyed menu and the backend hears of the change.
            if (w->menu == menu) set_window_menu(m->window, 0);
        }
    }
    // Erased before the submenus, so a submenu that refers back here finds no record and the
    // recursion ends.
    menu_state.menus.erase(menu);
    for (MenuId s : subs) destroy_menu(s);
    return 1;
}

MenuRecord* find_menu(MenuId menu) {
    auto it = menu_state.menus.find(menu);
    return it == menu_state.menus.end() ? nullptr : &it->second;
}

// The result points into the menu's item vector, so inserting or deleting items there makes it
// invalid. holder is written only when an item is found.
MenuItem* find_menu_item(MenuId menu, int item, MenuBy by, MenuId* holder) {
    if (by == MenuBy::command) return find_by_command(menu, item, holder, 0);
    MenuRecord* m = find_menu(menu);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size())) return nullptr;
    if (holder) *holder = menu;
    return &m->items[static_cast<std::size_t>(item)];
}

// Returns the earlier state as 1 or 0, or -1 without the item. The backend is told only of a real
// change, so repeating the same state costs it nothing.
int check_menu_item(MenuId menu, int item, MenuBy by, bool checked) {
    MenuId holder = 0;
    MenuItem* it = find_menu_item(menu, item, by, &holder);
    if (!it) return -1;
    int before = it->checked ? 1 : 0;
    if (it->checked != checked) {
        it->checked = checked;
        notify(holder);
    }
    return before;
}

// Returns whether the item was grayed before, not whether it was enabled: enabling a grayed item
// gives 1.
int enable_menu_item(MenuId menu, int item, MenuBy by, bool enable) {
    MenuId holder = 0;
    MenuItem* it = find_menu_item(menu, item, by, &holder);
    if (!it) return -1;
    int before = it->grayed ? 1 : 0;
    // grayed is the opposite of enable, so equal values mean the state has to change.
    if (it->grayed == enable) {
        it->grayed = !enable;
        notify(holder);
    }
    return before;
}

int set_menu_item_text(MenuId menu, int item, MenuBy by, const std::string& text) {
    MenuId holder = 0;
    MenuItem* it = find_menu_item(menu, item, by, &holder);
    if (!it) return 0;
    it->text = text;
    notify(holder);
    return 1;
}

std::string get_menu_item_text(MenuId menu, int item, MenuBy by) {
    MenuItem* it = find_menu_item(menu, item, by);
    return it ? it->text : std::string();
}

int set_menu_item_bitmap(MenuId menu, int item, MenuBy by, const Surface* bitmap) {
    MenuId holder = 0;
    MenuItem* it = find_menu_item(menu, item, by, &holder);
    if (!it) return 0;
    // Only the pointer is kept, so the surface must live as long as the item refers to it.
    it->bitmap = bitmap;
    notify(holder);
    return 1;
}

int menu_item_checked(MenuId menu, int item, MenuBy by) {
    MenuItem* it = find_menu_item(menu, item, by);
    return it ? (it->checked ? 1 : 0) : -1;
}

int menu_item_grayed(MenuId menu, int item, MenuBy by) {
    MenuItem* it = find_menu_item(menu, item, by);
    return it ? (it->grayed ? 1 : 0) : -1;
}

// By command, the new item goes in front of the found one, in whichever submenu holds that. By
// position, the item count itself is allowed and appends.
int insert_menu_item(MenuId menu, int item, MenuBy by, const MenuItem& new_item) {
    MenuId holder = menu;
    std::size_t index = 0;
    if (by == MenuBy::command) {
        MenuItem* at = find_menu_item(menu, item, by, &holder);
        if (!at) return 0;
        index = static_cast<std::size_t>(at - find_menu(holder)->items.data());
    } else {
        MenuRecord* m = find_menu(menu);
        if (!m || item < 0 || item > static_cast<int>(m->items.size())) return 0;
        index = static_cast<std::size_t>(item);
    }
    auto& items = find_menu(holder)->items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), new_item);
    notify(holder);
    return 1;
}

int append_menu_item(MenuId menu, const MenuItem& new_item) {
    int n = get_menu_item_count(menu);
    if (n < 0) return 0;
    return insert_menu_item(menu, n, MenuBy::position, new_item);
}

int delete_menu_item(MenuId menu, int item, MenuBy by) {
    MenuId holder = 0;
    MenuItem* at = find_menu_item(menu, item, by, &holder);
    if (!at) return 0;
    auto& items = find_menu(holder)->items;
    // Read before the erase, after which the pointer no longer refers to the deleted item.
    MenuId sub = at->submenu;
    items.erase(items.begin() + (at - items.data()));
    // The submenu belongs to its item here and goes with it, so its id must not be used
    // afterwards.
    if (sub) destroy_menu(sub);
    notify(holder);
    return 1;
}

MenuId get_sub_menu(MenuId menu, int position) {
    MenuItem* it = find_menu_item(menu, position, MenuBy::position);
    return it ? it->submenu : 0;
}

int get_menu_item_count(MenuId menu) {
    MenuRecord* m = find_menu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// Gives -1 for an item with a submenu and 0 for a separator or a position outside the menu.
int get_menu_item_id(MenuId menu, int position) {
    MenuItem* it = find_menu_item(menu, position, MenuBy::position);
    if (!it || it->separator) return 0;
    return it->submenu ? -1 : it->id;
}

int set_window_menu(WindowId window, MenuId menu) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    // The old link is cleared before the new one is set, so setting the same menu again leaves it
    // linked. The old menu is only detached, not destroyed, and can be attached again.
    if (MenuRecord* old = find_menu(w->menu)) old->window = 0;
    w->menu = menu;
    if (MenuRecord* m = find_menu(menu)) m->window = window;
    if (shell_backend.window_menu_changed) shell_backend.window_menu_changed(*w);
    return 1;
}

MenuId get_window_menu(WindowId window) {
    WindowRecord* w = find_window(window);
    return w ? w->menu : 0;
}

// Paints nothing itself; it reports the window's menu to the backend as changed.
void draw_menu_bar(WindowId window) {
    WindowRecord* w = find_window(window);
    if (w && w->menu) notify(w->menu);
}

// The return value 1 means the popup was handled, not that something was chosen. In the scripted
// case a choice reaches the owner later as a posted WM_COMMAND.
int track_popup_menu(MenuId menu, Point screen, WindowId owner) {
    if (!find_menu(menu)) return 0;
    if (shell_backend.popup_menu) {
        shell_backend.popup_menu(menu, owner, screen);
        return 1;
    }
    record_call("popup_menu " + std::to_string(menu) + " at " + std::to_string(screen.x) + "," +
                std::to_string(screen.y));
    if (!headless_state.popup_choices.empty()) {
        int id = headless_state.popup_choices.front();
        headless_state.popup_choices.pop_front();
        // A scripted 0 uses up its turn without sending a command.
        if (id != 0) post_message(owner, WM_COMMAND, make_wparam(static_cast<unsigned>(id), 0), 0);
    }
    return 1;
}

// Drops the records without telling the backend or the windows, which still hold their menu ids;
// reset_shell resets the windows as well.
void reset_menus() {
    menu_state = MenuState{};
}

}  // namespace platform
