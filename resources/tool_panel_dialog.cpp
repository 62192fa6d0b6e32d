// The tool panel's description in dialog units (396 x 100: a client of 594 x 150 px, so the
// strip's slots are 54 px wide and the dimension columns fit beside the picture). The
// buttons sit in strip columns 3 to 5 between the two rows of slots.
#include "resources/tool_panel_dialog.h"

namespace {

using platform::ControlKind;
using platform::DialogRow;

const DialogRow TOOL_PANEL_ROWS[] = {
    {TOOL_PANEL_FIRST_BUTTON, ControlKind::button, 284, 44, 35, 12, "先頭", "1-st", 0},
    {TOOL_PANEL_EDITOR_BUTTON, ControlKind::button, 320, 44, 35, 12, "編集", "Editor", 0},
    {TOOL_PANEL_CHANGE_BUTTON, ControlKind::button, 357, 44, 35, 12, "変更", "Change", 0},
};

}  // namespace

const platform::DialogDescription TOOL_PANEL_DIALOG = {
    TOOL_PANEL_DIALOG_ID,
    "工具表示",
    "Tool",
    396,
    100,
    platform::DIALOG_TOOL_WINDOW,
    "ＭＳ ゴシック",
    9,
    TOOL_PANEL_ROWS,
    sizeof TOOL_PANEL_ROWS / sizeof TOOL_PANEL_ROWS[0],
};
