// Dialog resource of the colour settings (218): a swatch and a button for each of the 24
// settable colours in two columns, the tool-top mode box, OK and Cancel. Entry k (0 to 23,
// in the order of the buttons) has button BUTTON_0 + k and swatch SWATCH_0 + k.
#pragma once

#include "platform/shell/dialogs.h"

namespace color_dialog_ids {
constexpr int DIALOG = 218;
constexpr int ENTRIES = 24;
constexpr int BUTTON_0 = 1001;
constexpr int SWATCH_0 = 1101;
constexpr int TOOL_TOP_ENTRY = 13;       // the tool-top button is BUTTON_0 + 13
constexpr int TOOL_TOP_PEN_MODE = 1130;  // ticked: the tool top in its pen's colour
}  // namespace color_dialog_ids

extern const platform::DialogDescription COLOR_DIALOG;
