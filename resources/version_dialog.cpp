// The version and environment box's description (200 x 130 dialog units).
#include "resources/version_dialog.h"

#include "platform/shell/message_ids.h"

namespace {

using platform::ControlKind;
using platform::DialogRow;
// Applied to the figures and to the two column headings, so both end on the same right edge. The
// heading "Total(KB)" and its figures start at x 70 with width 56 and end at 126, and the free
// column ends at 186.
constexpr unsigned RIGHT = platform::CONTROL_RIGHT;

// Captions with id 0 are not addressed one by one, while the texts that start as "" have named ids
// so that they can be filled in later. A nullptr second text stands where there is no separate
// English caption.
const DialogRow VERSION_ROWS[] = {
    {1182, ControlKind::picture, 6, 6, 20, 20, nullptr, nullptr, 0},
    {VERSION_TITLE, ControlKind::static_text, 32, 6, 160, 9, "", nullptr, 0},
    {VERSION_REVISION, ControlKind::static_text, 32, 16, 80, 9, "", nullptr, 0},
    {VERSION_WHEEL, ControlKind::static_text, 116, 16, 80, 9, "（No Wheel）", "(No Wheel)", 0},
    {VERSION_OS, ControlKind::static_text, 6, 30, 188, 9, "", nullptr, 0},
    {0, ControlKind::group_box, 6, 42, 188, 50, "Memory", nullptr, 0},
    {0, ControlKind::static_text, 70, 52, 56, 9, "Total(KB)", nullptr, RIGHT},
    {0, ControlKind::static_text, 130, 52, 56, 9, "Free(KB)", nullptr, RIGHT},
    {0, ControlKind::static_text, 12, 63, 54, 9, "Physical", nullptr, 0},
    {VERSION_PHYSICAL_TOTAL, ControlKind::static_text, 70, 63, 56, 9, "", nullptr, RIGHT},
    {VERSION_PHYSICAL_FREE, ControlKind::static_text, 130, 63, 56, 9, "", nullptr, RIGHT},
    {0, ControlKind::static_text, 12, 75, 54, 9, "Virtual", nullptr, 0},
    {VERSION_VIRTUAL_TOTAL, ControlKind::static_text, 70, 75, 56, 9, "", nullptr, RIGHT},
    {VERSION_VIRTUAL_FREE, ControlKind::static_text, 130, 75, 56, 9, "", nullptr, RIGHT},
    {0, ControlKind::static_text, 6, 97, 60, 9, "Work Size", nullptr, 0},
    {VERSION_WORK_SIZE, ControlKind::static_text, 70, 97, 76, 9, "", nullptr, RIGHT},
    {0, ControlKind::static_text, 150, 97, 20, 9, "(KB)", nullptr, 0},
    {0, ControlKind::static_text, 6, 110, 70, 9, "Top Level Windows", nullptr, 0},
    {VERSION_WINDOW_COUNT, ControlKind::static_text, 80, 110, 24, 9, "", nullptr, RIGHT},
    {VERSION_WINDOW_LIST, ControlKind::button, 108, 108, 36, 13, "一覧", "List", 0},
    {platform::IDOK, ControlKind::default_button, 150, 108, 44, 14, "&OK", nullptr, 0},
};

}  // namespace

// The row count comes from the array itself, so a row can be added without touching this. A new
// row must still fit: the lowest control, the OK button, ends at 108 + 14 = 122 of 130 units.
const platform::DialogDescription VERSION_DIALOG = {
    VERSION_DIALOG_ID,
    "バージョン/環境情報",
    "Version/Environment",
    200,
    130,
    platform::DIALOG_MODAL_FRAME | platform::DIALOG_TOPMOST,
    "ＭＳ Ｐゴシック",
    9,
    VERSION_ROWS,
    sizeof VERSION_ROWS / sizeof VERSION_ROWS[0],
};
