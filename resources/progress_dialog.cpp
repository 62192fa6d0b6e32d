// The progress box's description in dialog units (78 x 17).
#include "resources/progress_dialog.h"

namespace {

using platform::ControlKind;
using platform::DialogRow;

// The bar spans x 1 to 54 and the text 56 to 77, so together they fill the 78-unit width.
const DialogRow PROGRESS_ROWS[] = {
    {PROGRESS_BAR_CONTROL, ControlKind::progress_bar, 1, 0, 53, 17, nullptr, nullptr,
     platform::CONTROL_SMOOTH},
    {PROGRESS_TEXT_CONTROL, ControlKind::static_text, 56, 0, 21, 17, "", nullptr,
     platform::CONTROL_CENTER | platform::CONTROL_VCENTER},
};

}  // namespace

// The caption is empty here, and the size must grow with the rows, which already use its full
// height.
const platform::DialogDescription PROGRESS_DIALOG = {
    PROGRESS_DIALOG_ID,
    "",
    nullptr,
    78,
    17,
    platform::DIALOG_MODAL_FRAME | platform::DIALOG_NO_SYSMENU,
    "ＭＳ Ｐゴシック",
    9,
    PROGRESS_ROWS,
    sizeof PROGRESS_ROWS / sizeof PROGRESS_ROWS[0],
};
