// The position box's description (120 x 62 dialog units).
#include "resources/position_box_dialog.h"

namespace {

using platform::ControlKind;
using platform::DialogRow;

// Lays out the box's fixed texts and its three value fields in dialog units. The axis rows sit 9
// units apart, with labels ending at x 38 and right-aligned values starting at 40. The values
// start empty and have no English twin, so they must be filled by id at run time.
const DialogRow POSITION_BOX_ROWS[] = {
    {POSITION_BOX_HEADING, ControlKind::static_text, 4, 3, 112, 9, "現在の制御座標系の原点位置は、",
     "Control Basis Point is", 0},
    {POSITION_BOX_VERDICT, ControlKind::static_text, 10, 13, 106, 9, "機械座標系と同一です。",
     "same as Machine Basis Point.", 0},
    {1189, ControlKind::static_text, 14, 24, 24, 8, "Ｘ値＝", "X :", 0},
    {1190, ControlKind::static_text, 14, 33, 24, 8, "Ｙ値＝", "Y :", 0},
    {1191, ControlKind::static_text, 14, 42, 24, 8, "Ｚ値＝", "Z :", 0},
    {POSITION_BOX_X_VALUE, ControlKind::static_text, 40, 24, 50, 8, "", nullptr,
     platform::CONTROL_RIGHT},
    {POSITION_BOX_Y_VALUE, ControlKind::static_text, 40, 33, 50, 8, "", nullptr,
     platform::CONTROL_RIGHT},
    {POSITION_BOX_Z_VALUE, ControlKind::static_text, 40, 42, 50, 8, "", nullptr,
     platform::CONTROL_RIGHT},
    {POSITION_BOX_NOTE, ControlKind::static_text, 30, 52, 86, 8, "※機械座標系での位置",
     "in Machine Coordinate.", 0},
};

}  // namespace

// The header's extern declaration gives this const object external linkage. The count is taken
// here because sizeof needs the array itself, and it follows when rows are added.
const platform::DialogDescription POSITION_BOX_DIALOG = {
    POSITION_BOX_DIALOG_ID,
    "",
    nullptr,
    120,
    62,
    platform::DIALOG_NO_CAPTION | platform::DIALOG_TOPMOST,
    "ＭＳ ゴシック",
    9,
    POSITION_BOX_ROWS,
    sizeof POSITION_BOX_ROWS / sizeof POSITION_BOX_ROWS[0],
};
