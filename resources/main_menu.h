// The main menu (resource 109) and the right-click mouse-tool menu as data. The main menu
// has eight top-level menus; each row carries the Japanese text of the menu resource and
// our English twin (the message file kirnex.mes holds the same English texts, one line per
// title and command in menu order). Places that the program addresses by position:
// NC data items 0-2, workpiece items 0-3 and 7-12 (model-modification plug-ins go in at
// 13 + i), machining plug-ins at 6 + i and item 19, the retention submenu at position 5 of
// the options menu, and the NC-comment switch inserted first in the setting-files menu.
#pragma once

#include <cstddef>

#include "platform/shell/menus.h"

// Top-level positions of the main menu.
constexpr int MENU_NC_DATA = 0;
constexpr int MENU_WORKPIECE = 1;
constexpr int MENU_MACHINING = 2;
constexpr int MENU_SETTING_FILES = 3;
constexpr int MENU_DISPLAY = 4;
constexpr int MENU_OPTIONS = 5;
constexpr int MENU_OUTPUT = 6;
constexpr int MENU_HELP = 7;
constexpr int MENU_TOP_LEVEL_COUNT = 8;

// Where the plug-in items go in (positions within their top-level menu).
constexpr int MODIFIER_PLUGIN_POSITION = 13;   // workpiece menu, + i
constexpr int SIMULATOR_PLUGIN_POSITION = 6;   // machining menu, + i
constexpr int NCCOM_PLUGIN_POSITION = 0;       // setting-files menu
constexpr int RETENTION_SUBMENU_POSITION = 5;  // options menu

extern const platform::MenuRow MAIN_MENU_ROWS[];
extern const std::size_t MAIN_MENU_ROW_COUNT;

// One item of the mouse-tool menu: a picture item (bitmap resource) with the tool's
// command; new_column starts the second column.
struct MouseToolMenuRow {
    int command = 0;
    int bitmap = 0;  // bitmap resource number of the item's picture
    bool new_column = false;
    const char* text_jp = nullptr;  // shown while the picture is not loaded
    const char* text_en = nullptr;
};

constexpr std::size_t MOUSE_TOOL_MENU_COUNT = 11;
extern const MouseToolMenuRow MOUSE_TOOL_MENU_ROWS[MOUSE_TOOL_MENU_COUNT];

// String resource 109: the window class name (at most 10 characters).
constexpr const char* MAIN_CLASS_NAME = "KIRNEX";
constexpr int MAIN_CLASS_NAME_MAX = 10;
