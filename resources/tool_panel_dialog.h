// Dialog resource 214, the tool panel: a modeless captioned tool window whose client area
// the panel paints itself (the tool picture, its dimension columns and the magazine strip),
// with the three buttons "1-st", "Editor" and "Change" between the strip's rows.
#pragma once

#include "platform/shell/dialogs.h"

constexpr int TOOL_PANEL_DIALOG_ID = 214;
constexpr int TOOL_PANEL_FIRST_BUTTON = 1016;   // "先頭" / "1-st"
constexpr int TOOL_PANEL_EDITOR_BUTTON = 1015;  // "編集" / "Editor"
constexpr int TOOL_PANEL_CHANGE_BUTTON = 1017;  // "変更" / "Change"

extern const platform::DialogDescription TOOL_PANEL_DIALOG;
