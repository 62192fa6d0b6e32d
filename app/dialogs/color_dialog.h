// Dialog 218, the colour settings: the 24 settable colours edited on the colour table's
// pending copy through the system colour chooser, and the tool-top colour mode. OK makes
// the changed colours live and rebuilds what is drawn with them; Cancel changes nothing.
// The chooser's 16 custom colours start white and persist while the program runs.
#pragma once

#include <cstdint>

#include "platform/shell/color_chooser.h"
#include "platform/shell/shell_types.h"

struct ColorDialogState {
    std::uint32_t custom[platform::CUSTOM_COLOR_COUNT];  // 0x00BBGGRR
    ColorDialogState();
};
extern ColorDialogState color_dialog_state;
void reset_color_dialog_state();

// Runs the dialog over window. Returns 1 when it ended with OK, else 0.
int run_color_dialog(platform::WindowId window);
