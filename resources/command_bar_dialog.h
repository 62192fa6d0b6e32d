// Dialog resource 226, the command bar: a modeless tool window (small caption bar) of
// 32 x 244 dialog units holding a column of twenty buttons, with a separator between the
// "draw" and "undo" buttons. The captions are set from the command bar's captions when it
// opens; the rows keep the Japanese ones.
#pragma once

#include "platform/shell/dialogs.h"

constexpr int COMMAND_BAR_DIALOG_ID = 226;

// The buttons top to bottom with the key each sends to the main window.
struct CommandBarButton {
    int id;
    unsigned key;  // virtual-key code: the letter or digit
};
constexpr int COMMAND_BAR_BUTTONS = 20;
extern const CommandBarButton COMMAND_BAR_BUTTON_KEYS[COMMAND_BAR_BUTTONS];

extern const platform::DialogDescription COMMAND_BAR_DIALOG;
