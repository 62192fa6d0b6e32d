// The command bar's description: buttons 30 x 12 dialog units, the last two below the
// separator.
#include "resources/command_bar_dialog.h"

namespace {

using platform::ControlKind;
using platform::DialogRow;

// X leaves one unit free on each side of a button: 1 + 30 + 1 is the dialog's width of 32.
constexpr int X = 1, W = 30, H = 12;
constexpr int LOWER = 221;  // top of the two buttons below the separator

// Rows 0 to 17 are 12 apart, the last one ending at 1 + 17 * 12 + 12 = 217, just above the
// separator at 218. Rows 18 and 19 are 11 high, at 221 and 232, and end at 243 of 244.
constexpr DialogRow button(int id, int row, const char* text) {
    return DialogRow{
        id, ControlKind::button, X,    row < 18 ? 1 + row * H : LOWER + (row - 18) * 11,
        W,  row < 18 ? H : 11,   text, nullptr,
        0};
}

const DialogRow COMMAND_BAR_ROWS[] = {
    button(165, 0, "初期(&R)"),
    button(184, 1, "最大(&F)"),
    button(223, 2, "ｽﾞｰﾑ(&Z)"),
    button(218, 3, "拡大(&W)"),
    button(222, 4, "縮小(&S)"),
    button(175, 5, "第１(&1)"),
    button(176, 6, "第２(&2)"),
    button(177, 7, "第３(&3)"),
    button(178, 8, "第４(&4)"),
    button(217, 9, "-15 (&5)"),
    button(214, 10, "+15 (&6)"),
    button(215, 11, "後ろ(&7)"),
    button(216, 12, " XZ (&8)"),
    button(219, 13, " YZ (&9)"),
    button(224, 14, " XY (&0)"),
    button(182, 15, "上側(&U)"),
    button(183, 16, "下側(&D)"),
    button(185, 17, "描画(&P)"),
    {0, ControlKind::separator, X, 218, W, 2, nullptr, nullptr, 0},
    button(221, 18, "戻す(&C)"),
    button(220, 19, "保存(&B)"),
};

}  // namespace

// The separator has no entry here, so from id 221 on an index is one less than in
// COMMAND_BAR_ROWS; match by id. Character literals serve as key codes because the virtual-key
// codes of letters and digits equal their upper-case ASCII codes.
const CommandBarButton COMMAND_BAR_BUTTON_KEYS[COMMAND_BAR_BUTTONS] = {
    {165, 'R'}, {184, 'F'}, {223, 'Z'}, {218, 'W'}, {222, 'S'}, {175, '1'}, {176, '2'},
    {177, '3'}, {178, '4'}, {217, '5'}, {214, '6'}, {215, '7'}, {216, '8'}, {219, '9'},
    {224, '0'}, {182, 'U'}, {183, 'D'}, {185, 'P'}, {221, 'C'}, {220, 'B'},
};

const platform::DialogDescription COMMAND_BAR_DIALOG = {
    COMMAND_BAR_DIALOG_ID,
    "メニュー",
    nullptr,
    32,
    244,
    platform::DIALOG_TOOL_WINDOW,
    "ＭＳ ゴシック",
    9,
    COMMAND_BAR_ROWS,
    sizeof COMMAND_BAR_ROWS / sizeof COMMAND_BAR_ROWS[0],
};
