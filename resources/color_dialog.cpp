// The colour settings dialog as data, in dialog units; see color_dialog.h. The first twelve
// entries fill the left column, the others the right one.
#include "resources/color_dialog.h"

#include <iterator>

#include "platform/shell/message_ids.h"

namespace {

using platform::DialogDescription;
using platform::DialogRow;
using C = platform::ControlKind;
using platform::IDCANCEL;
using platform::IDOK;
using namespace color_dialog_ids;

// A modal frame that also stays above the other windows. The flags are bits joined with "|", so
// another style is added the same way.
constexpr unsigned FLAGS = platform::DIALOG_MODAL_FRAME | platform::DIALOG_TOPMOST;
// Dialog units scale with the dialog font, so another face, or another size than the 9 passed
// below, resizes the whole layout.
const char* const FONT = "ＭＳ Ｐゴシック";

// ROW_STEP is ROW_H plus a gap of 3, so neighbouring rows never touch.
constexpr int SWATCH_W = 24, BUTTON_W = 110, ROW_H = 14, ROW_STEP = 17;
// Left edge of entry k's swatch: 8 for k 0 to 11, and 8 + 24 + 4 + 110 + 10 = 156 for k 12 to 23.
constexpr int column_x(int k) {
    return k < 12 ? 8 : 8 + SWATCH_W + 4 + BUTTON_W + 10;
}
// k % 12 restarts the second column at the top: k = 11 gives 6 + 17 * 11 = 193, k = 12 gives 6
// again.
constexpr int row_y(int k) {
    return 6 + ROW_STEP * (k % 12);
}

constexpr DialogRow swatch(int k) {
    return {SWATCH_0 + k, C::picture, column_x(k), row_y(k), SWATCH_W, ROW_H, nullptr, nullptr};
}
// Stands 4 units right of its swatch. In the right column it starts at 156 + 24 + 4 = 184 and ends
// at 294, within the width of 302.
constexpr DialogRow button(int k, const char* jp, const char* en) {
    return {BUTTON_0 + k, C::button, column_x(k) + SWATCH_W + 4, row_y(k), BUTTON_W, ROW_H, jp, en};
}

// Position and id both come from k, not from the place in this array, so a pair must use the same
// k.
const DialogRow COLOR_ROWS[] = {
    swatch(0),
    button(0, "← 被切削材(&W)", "<- Work(&W)"),
    swatch(1),
    button(1, "← ペン１(&1)", "<- Pen1(&1)"),
    swatch(2),
    button(2, "← ペン２(&2)", "<- Pen2(&2)"),
    swatch(3),
    button(3, "← ペン３(&3)", "<- Pen3(&3)"),
    swatch(4),
    button(4, "← ペン４(&4)", "<- Pen4(&4)"),
    swatch(5),
    button(5, "← ペン５(&5)", "<- Pen5(&5)"),
    swatch(6),
    button(6, "← ペン６(&6)", "<- Pen6(&6)"),
    swatch(7),
    button(7, "← ペン７(&7)", "<- Pen7(&7)"),
    swatch(8),
    button(8, "← ｱｯﾌﾟｶｯﾄ部(&U)　", "<- Up-Cut(&U)"),
    swatch(9),
    button(9, "← ﾀﾞｳﾝｶｯﾄ部(&D)　", "<- Down-Cut(&D)"),
    swatch(10),
    button(10, "← 垂直加工部(&V)　", "<- Vertical-Cut(&V)"),
    swatch(11),
    button(11, "← ペンキ(&P)", "<- Penki(&P)"),
    swatch(12),
    button(12, "← 変色域(&Q)", "<- Changing(&C)"),
    swatch(13),
    button(13, "← 工具有効刃(&T)", "<- Tool-Top(&T)"),
    swatch(14),
    button(14, "← 工具無効部(&S)", "<- Tool-Side(&S)"),
    swatch(15),
    button(15, "← 工具保持具(&H)", "<- Arbor(&H)"),
    swatch(16),
    button(16, "← アタッチメント(&A)", "<- Attachment(&A)"),
    swatch(17),
    button(17, "← 先端パス(&I)", "<- Top Path(&I)"),
    swatch(18),
    button(18, "← 制御点パス(&J)", "<- Control Path(&J)"),
    swatch(19),
    button(19, "← 加工時パス(&K)", "<- Cut Path(&K)"),
    swatch(20),
    button(20, "← パス構成点(&C)", "<- Construction(&C)"),
    swatch(21),
    button(21, "← 差分+側(&+)　", "<- PLUS(&+)"),
    swatch(22),
    button(22, "← 差分-側(&-)　", "<- MINUS(&-)"),
    swatch(23),
    button(23, "← 背景(&B)　", "<- Background(&B)"),
    {TOOL_TOP_PEN_MODE, C::check_box, 8, 214, 200, 10, "工具有効刃をペン番号色で表示",
     "Tool-Top is painted in Pen-color"},
    {IDOK, C::default_button, 150, 232, 56, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 218, 232, 56, 14, "キャンセル", "Cancel"},
};

// 2 * 24 + 3 = 51 rows. A forgotten row stops the build, but a repeated k does not.
static_assert(std::size(COLOR_ROWS) == 2 * ENTRIES + 3);

}  // namespace

const DialogDescription COLOR_DIALOG = {
    DIALOG, "色の設定", "Setting of Color",   302, 254, FLAGS, FONT,
    9,      COLOR_ROWS, std::size(COLOR_ROWS)};
