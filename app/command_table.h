// The command table and the dispatcher of WM_COMMAND. Every command id of the vocabulary
// has one row; dispatch_main_command finds the row by the id alone (the low word of
// wParam) and calls its handler. Rows whose handler belongs to a module that is connected
// later carry no handler yet: the dispatcher then only records that the command arrived.
// An id without a row goes to the default window procedure.
// Long work keeps the window alive through the pump; a command that arrives through the
// pump is refused unless it is on the short list of commands that are safe inside long
// work (stop-mode switches, display toggles, sound, version, help). Stopping and holding
// a run are keys that the run polls itself, so they never depend on the dispatcher.
// Commands whose dialog is not built yet are refused with a message (their menu items
// stay grey), so none of them acts on values the user never confirmed.
#pragma once

#include <cstddef>

#include "app/menu_command.h"
#include "platform/shell/shell_types.h"

using CommandHandler = void (*)(platform::WindowId window, platform::WParam wparam,
                                platform::LParam lparam);

struct CommandRow {
    MenuCommand id = 0;
    const char* name = nullptr;        // the constant's name, e.g. "CMD_SELECT_NC"
    CommandHandler handler = nullptr;  // null: its module is connected later
    const char* waits_for = nullptr;   // what serves a command without handler yet
};

extern const CommandRow COMMAND_TABLE[];
extern const std::size_t COMMAND_TABLE_SIZE;

// What the dispatcher did last (read by tests and diagnostics).
struct CommandDispatchState {
    MenuCommand last_command = 0;          // the last command that reached its row
    const CommandRow* last_row = nullptr;  // its row
    int last_not_connected = 0;            // 1 when that row had no handler yet
    MenuCommand last_refused = 0;          // the last command refused inside long work
    int refused_count = 0;
    int unknown_count = 0;  // ids without a row, passed to the default procedure
};

extern CommandDispatchState command_dispatch_state;

void reset_command_dispatch();

// The row of the id, or null.
const CommandRow* find_command_row(MenuCommand id);

// 1 when the command may run while long work pumps messages.
int command_allowed_during_long_work(MenuCommand id);

// WM_COMMAND of the main window. Returns 0 (or the default procedure's result for an id
// without a row).
platform::LResult dispatch_main_command(platform::WindowId window, platform::WParam wparam,
                                        platform::LParam lparam);
