// The command bar (modeless dialog 226): twenty buttons that send the view keys to the main
// window as key-down messages, with the captions of the message file or the Japanese ones.
// Every key but C (undo) and B (save) is sent with the next pick suppressed, so it acts
// without a point picked under the cursor. Enter gives the focus back to the main window.
#pragma once

#include "platform/shell/shell_types.h"

// Creates the bar owned by the main window (hidden). Returns its window, or 0.
platform::WindowId create_command_bar(platform::WindowId owner);

// Redraws the bar (a run's Tab redraw).
void repaint_command_bar();

platform::LResult command_palette_proc(platform::WindowId bar, unsigned message,
                                       platform::WParam wparam, platform::LParam lparam);
