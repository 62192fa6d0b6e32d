// The workpiece definition and edit dialogs as data, in dialog units; see work_dialogs.h.
#include "resources/work_dialogs.h"

#include <iterator>

#include "platform/shell/message_ids.h"

namespace {

using platform::DialogDescription;
using platform::DialogRow;
using C = platform::ControlKind;
using platform::CONTROL_GROUP;
using platform::CONTROL_RIGHT;
using platform::IDCANCEL;
using platform::IDOK;

// All ten descriptions below take these flags, so a change here alters every dialog of the set at
// once.
constexpr unsigned FLAGS = platform::DIALOG_MODAL_FRAME | platform::DIALOG_TOPMOST;
// The face name is spelled with full-width letters and must match the installed font's name
// exactly. Dialog units scale with the dialog's font, so another face or size would change the
// pixel size of every dialog here and how well the captions fit their boxes.
const char* const FONT = "ＭＳ Ｐゴシック";

// The edit ids are a base plus the axis number, 0 for X, 1 for Y and 2 for Z: the maxima are 145
// to 147 and the minima 142 to 144. The two ranges touch, so MIN_X + 3 would already be the X
// maximum. CONTROL_GROUP stands on the first of the three point radios and has to stay on
// whichever comes first. Plain labels share the id -1 and cannot be looked up singly.
const DialogRow TWO_POINT_ROWS[] = {
    {-1, C::static_text, 10, 10, 80, 10, "Ｘ座標値の最大値    :", "XMAX :"},
    {block_ids::MAX_X + 0, C::edit, 92, 8, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 150, 10, 80, 10, "Ｘ座標値の最小値    :", "XMIN :"},
    {block_ids::MIN_X + 0, C::edit, 232, 8, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 10, 26, 80, 10, "Ｙ座標値の最大値    :", "YMAX :"},
    {block_ids::MAX_X + 1, C::edit, 92, 24, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 150, 26, 80, 10, "Ｙ座標値の最小値    :", "YMIN :"},
    {block_ids::MIN_X + 1, C::edit, 232, 24, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 10, 42, 80, 10, "Ｚ座標値の最大値    :", "ZMAX :"},
    {block_ids::MAX_X + 2, C::edit, 92, 40, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 150, 42, 80, 10, "Ｚ座標値の最小値    :", "ZMIN :"},
    {block_ids::MIN_X + 2, C::edit, 232, 40, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 10, 64, 80, 10, "被切削材の精度 :", "Pitch :"},
    {block_ids::PITCH, C::edit, 92, 62, 50, 12, "", nullptr, CONTROL_RIGHT},
    {block_ids::DETAIL, C::button, 150, 61, 50, 14, "詳細設定", "Detail"},
    {1241, C::group_box, 6, 80, 278, 58, "初期制御点座標値（保存）",
     "Initial Control Point(Saved)"},
    {block_ids::POINT_BOX_TOP, C::radio_button, 14, 92, 92, 10, "XY最小Ｚ最大位置", "XY-min,Z-max",
     CONTROL_GROUP},
    {block_ids::POINT_CURRENT, C::radio_button, 110, 92, 78, 10, "現在の位置", "Current Position"},
    {block_ids::POINT_SPECIFY, C::radio_button, 192, 92, 70, 10, "指定位置", "Specify"},
    {block_ids::SET_POINT, C::button, 14, 108, 80, 14, "座標値設定と保存", "Control Point"},
    {block_ids::POINT_TEXT, C::static_text, 100, 110, 180, 10, "", nullptr},
    {IDOK, C::default_button, 176, 146, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 232, 146, 50, 14, "キャンセル", "Cancel"},
};

// Each axis repeats the same block of ten rows, with ids 10 higher and positions 44 units lower.
// For Y (a = 1) the radios are 1364 to 1366, the size 1368 and the margins 1370 and 1372. The
// literal ids of the boxes and labels, such as 1353, 1357, 1359 and 1361, fill the gaps in that
// pattern and step by 10 as well, so a new id must avoid the whole range 1353 to 1382. The pitch,
// detail and control point rows reuse the ids of the two-point dialog.
const DialogRow BY_ORIGIN_ROWS[] = {
    {1353, C::group_box, 6, 4, 250, 40, "X軸方向の位置と幅", "X Position and Width"},
    {block_ids::SIDE_LOW + 0, C::radio_button, 14, 16, 42, 10, "左端", "Left", CONTROL_GROUP},
    {block_ids::SIDE_LOW + 1, C::radio_button, 58, 16, 42, 10, "中心", "Center"},
    {block_ids::SIDE_LOW + 2, C::radio_button, 102, 16, 42, 10, "右端", "Right"},
    {1357, C::static_text, 150, 17, 40, 10, "幅：", "Width:"},
    {block_ids::SIZE + 0, C::edit, 194, 15, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1359, C::static_text, 14, 31, 56, 10, "左端マージン：", "Left Margin:"},
    {block_ids::LOW_MARGIN + 0, C::edit, 72, 29, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1361, C::static_text, 132, 31, 60, 10, "右端マージン：", "Right Margin:"},
    {block_ids::HIGH_MARGIN + 0, C::edit, 194, 29, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1363, C::group_box, 6, 48, 250, 40, "Y軸方向の位置と幅", "Y Position and Width"},
    {block_ids::SIDE_LOW + 10, C::radio_button, 14, 60, 42, 10, "前端", "Front", CONTROL_GROUP},
    {block_ids::SIDE_LOW + 11, C::radio_button, 58, 60, 42, 10, "中心", "Center"},
    {block_ids::SIDE_LOW + 12, C::radio_button, 102, 60, 42, 10, "後端", "Back"},
    {1367, C::static_text, 150, 61, 40, 10, "幅：", "Width:"},
    {block_ids::SIZE + 10, C::edit, 194, 59, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1369, C::static_text, 14, 75, 56, 10, "前端マージン：", "Front Margin:"},
    {block_ids::LOW_MARGIN + 10, C::edit, 72, 73, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1371, C::static_text, 132, 75, 60, 10, "後端マージン：", "Back Margin:"},
    {block_ids::HIGH_MARGIN + 10, C::edit, 194, 73, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1373, C::group_box, 6, 92, 250, 40, "Z軸方向の位置と高さ", "Z Position and Height"},
    {block_ids::SIDE_LOW + 20, C::radio_button, 14, 104, 42, 10, "底面", "Bottom", CONTROL_GROUP},
    {block_ids::SIDE_LOW + 21, C::radio_button, 58, 104, 42, 10, "中心", "Center"},
    {block_ids::SIDE_LOW + 22, C::radio_button, 102, 104, 42, 10, "上面", "Top"},
    {1377, C::static_text, 150, 105, 40, 10, "高さ：", "Height:"},
    {block_ids::SIZE + 20, C::edit, 194, 103, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1379, C::static_text, 14, 119, 56, 10, "底面マージン：", "Bottom Margin:"},
    {block_ids::LOW_MARGIN + 20, C::edit, 72, 117, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1381, C::static_text, 132, 119, 60, 10, "上面マージン：", "Top Margin:"},
    {block_ids::HIGH_MARGIN + 20, C::edit, 194, 117, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 10, 142, 70, 10, "被切削材の精度 :", "Pitch :"},
    {block_ids::PITCH, C::edit, 82, 140, 50, 12, "", nullptr, CONTROL_RIGHT},
    {block_ids::DETAIL, C::button, 140, 139, 50, 14, "詳細設定", "Detail"},
    {1241, C::group_box, 6, 158, 250, 58, "初期制御点座標値（保存）",
     "Initial Control Point(Saved)"},
    {block_ids::POINT_BOX_TOP, C::radio_button, 14, 170, 80, 10, "XY最小Ｚ最大位置", "XY-min,Z-max",
     CONTROL_GROUP},
    {block_ids::POINT_CURRENT, C::radio_button, 96, 170, 70, 10, "現在の位置", "Current Position"},
    {block_ids::POINT_SPECIFY, C::radio_button, 170, 170, 60, 10, "指定位置", "Specify"},
    {block_ids::SET_POINT, C::button, 14, 186, 80, 14, "座標値設定と保存", "Control Point"},
    {block_ids::POINT_TEXT, C::static_text, 100, 188, 150, 10, "", nullptr},
    {IDOK, C::default_button, 150, 224, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 206, 224, 50, 14, "キャンセル", "Cancel"},
};

// All five choices exclude one another, because only the first row opens a group. The ids do not
// follow the screen order: the turns shown on top are 1040 to 1042 and the mirrors below them 1038
// and 1039. A range covering the whole group therefore runs from 1038 to 1042 and does not begin
// at the first row's id.
const DialogRow ROTATE_ROWS[] = {
    {rotate_ids::TURN_90, C::radio_button, 14, 10, 80, 10, "９０度回転", "90(Deg)", CONTROL_GROUP},
    {rotate_ids::TURN_180, C::radio_button, 14, 24, 80, 10, "１８０度回転", "180(Deg)"},
    {rotate_ids::TURN_MINUS_90, C::radio_button, 14, 38, 80, 10, "－９０度回転", "-90(Deg)"},
    {rotate_ids::MIRROR_X, C::radio_button, 14, 52, 80, 10, "Ｘ方向ミラー", "X-Mirror"},
    {rotate_ids::MIRROR_Y, C::radio_button, 14, 66, 80, 10, "Ｙ方向ミラー", "Y-Mirror"},
    {IDOK, C::default_button, 104, 10, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 104, 30, 50, 14, "キャンセル", "Cancel"},
};

// The left column holds the shift amounts and the right column the wanted minimum position, each
// under its own radio. The two radios form one group although they head separate columns. The
// shift fields are numbered in axis order, but the minimum fields are not: MIN_Y is 1050 and MIN_Z
// is 1049, so MIN_X + 1 reaches the Z field. Address them by name, not by offset.
const DialogRow MOVE_ROWS[] = {
    {move_ids::SHIFT, C::radio_button, 10, 8, 80, 10, "移動量指定", "Shift", CONTROL_GROUP},
    {move_ids::POSITION, C::radio_button, 120, 8, 80, 10, "最小位置指定", "Position"},
    {-1, C::static_text, 10, 26, 48, 10, "Ｘ軸移動量", "X-Move"},
    {move_ids::SHIFT_X, C::edit, 58, 24, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 120, 26, 48, 10, "Ｘ軸最小値", "MIN-X"},
    {move_ids::MIN_X, C::edit, 168, 24, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 10, 42, 48, 10, "Ｙ軸移動量", "Y-Move"},
    {move_ids::SHIFT_Y, C::edit, 58, 40, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 120, 42, 48, 10, "Ｙ軸最小値", "MIN-Y"},
    {move_ids::MIN_Y, C::edit, 168, 40, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 10, 58, 48, 10, "Ｚ軸移動量", "Z-Move"},
    {move_ids::SHIFT_Z, C::edit, 58, 56, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 120, 58, 48, 10, "Ｚ軸最小値", "MIN-Z"},
    {move_ids::MIN_Z, C::edit, 168, 56, 52, 12, "", nullptr, CONTROL_RIGHT},
    {IDOK, C::default_button, 110, 78, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 170, 78, 50, 14, "キャンセル", "Cancel"},
};

// The axis radios have consecutive ids, 1141 to 1143, but the centre fields do not: ANGLE (1148)
// lies between CENTRE_Y (1147) and CENTRE_Z (1149), so adding an axis number to CENTRE_X fails for
// Z. In a Windows dialog the mnemonic of a static text moves the focus to the next control that
// can take it, which is why each label must stand directly before its edit field.
const DialogRow TILT_ROWS[] = {
    {1209, C::group_box, 6, 4, 70, 58, "軸指定(&A)", "Axis(&A)"},
    {tilt_ids::AXIS_X, C::radio_button, 14, 16, 50, 10, "Ｘ軸", "X", CONTROL_GROUP},
    {tilt_ids::AXIS_Y, C::radio_button, 14, 30, 50, 10, "Ｙ軸", "Y"},
    {tilt_ids::AXIS_Z, C::radio_button, 14, 44, 50, 10, "Z軸", "Z"},
    {1210, C::group_box, 82, 4, 110, 58, "軸中心", "Center"},
    {-1, C::static_text, 90, 16, 44, 10, "Ｘ値(&X)：", "X :"},
    {tilt_ids::CENTRE_X, C::edit, 134, 14, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 90, 30, 44, 10, "Ｙ値(&Y)：", "Y :"},
    {tilt_ids::CENTRE_Y, C::edit, 134, 28, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 90, 44, 44, 10, "Ｚ値(&Z)：", "Z :"},
    {tilt_ids::CENTRE_Z, C::edit, 134, 42, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 10, 70, 60, 10, "振り角(&D)：", "Angle(&D)"},
    {tilt_ids::ANGLE, C::edit, 72, 68, 52, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 128, 70, 20, 10, "度", "Deg)"},
    {IDOK, C::default_button, 84, 88, 50, 14, "実行(&G)", "GO(&O)"},
    {IDCANCEL, C::button, 140, 88, 50, 14, "キャンセル", "Cancel"},
};

// The two directions exclude one another, while the three check boxes are independent and allow
// any of their eight combinations. The group box has the literal id 160, directly below the radio
// ids 161 and 162. Within each language the mnemonics X, Y and G are distinct, and a new caption
// should keep them so.
const DialogRow REVERSE_ROWS[] = {
    {160, C::group_box, 6, 4, 80, 44, "方向", "Direction"},
    {reverse_ids::AXIS_X, C::radio_button, 14, 16, 60, 10, "Ｘ方向(&X)", "X(&X)", CONTROL_GROUP},
    {reverse_ids::AXIS_Y, C::radio_button, 14, 30, 60, 10, "Ｙ方向(&Y)", "Y(&Y)"},
    {reverse_ids::KEEP_PAINT, C::check_box, 96, 8, 90, 10, "ペンキ部を残す", "Keep penki"},
    {reverse_ids::KEEP_PEN, C::check_box, 96, 22, 90, 10, "ペン番号色を残す", "Keep pen color"},
    {reverse_ids::KEEP_DIRECTION, C::check_box, 96, 36, 90, 10, "切削方向色を残す",
     "Keep cut-direction"},
    {IDOK, C::default_button, 80, 56, 50, 14, "実行(&G)", "GO(&G)"},
    {IDCANCEL, C::button, 136, 56, 50, 14, "キャンセル", "Cancel"},
};

// The radio ids are not contiguous: VALUE (206) is an edit field between ALONG_Z (205) and
// HORIZONTAL (207). Code that treats 204 to 207 as a range of radios would hit that field, so the
// three directions have to be handled by name. The two check boxes can be set independently of the
// direction and of each other.
const DialogRow OFFSET_ROWS[] = {
    {203, C::group_box, 6, 4, 90, 58, "オフセットの方向", "Offset Direction"},
    {offset_ids::NORMAL, C::radio_button, 14, 16, 76, 10, "法線方向(&N)", "Normal(&N)",
     CONTROL_GROUP},
    {offset_ids::ALONG_Z, C::radio_button, 14, 30, 76, 10, "Ｚ軸方向(&Z)", "Z-Axis(&Z)"},
    {offset_ids::HORIZONTAL, C::radio_button, 14, 44, 76, 10, "水平方向(&H)", "Horizon(&H)"},
    {-1, C::static_text, 104, 10, 60, 10, "オフセット値 :", "Offset Value:"},
    {offset_ids::VALUE, C::edit, 166, 8, 52, 12, "", nullptr, CONTROL_RIGHT},
    {offset_ids::ONLY_PAINTED, C::check_box, 104, 28, 116, 10, "ペンキ塗装部のみ対象",
     "Only Paint Part"},
    {offset_ids::SPREAD_OUTSIDE, C::check_box, 104, 42, 116, 10, "境界部外側にも影響させる",
     "Obscure on Boundary"},
    {IDOK, C::default_button, 110, 68, 50, 14, "実行(&G)", "GO(&G)"},
    {IDCANCEL, C::button, 168, 68, 50, 14, "キャンセル", "Cancel"},
};

// Check box, edit field and spin control of one limit are tied together only by their shared
// index: 0 is XMAX, 1 YMAX, 2 XMIN and 3 YMIN. The ids themselves give no such order, since the
// fields are 1016, 1018, 1015 and 1017, so the three id arrays must be reordered together or not
// at all. Each spin control sits one unit right of its field, for example 52 + 60 + 1 = 113. Z has
// no entry among the limits; its two values have fields of their own above.
const DialogRow XYZ_CUT_ROWS[] = {
    {-1, C::static_text, 10, 10, 70, 10, "Ｚ値カットレベル", "Z-Cut VALUE"},
    {xyz_cut_ids::CUT_LEVEL, C::edit, 82, 8, 70, 12, "", nullptr, CONTROL_RIGHT},
    {xyz_cut_ids::DROP, C::check_box, 160, 10, 110, 10, "カット部を最下点まで下げる",
     "Cut-Part to Bottom"},
    {-1, C::static_text, 10, 26, 70, 10, "Ｚ最小値", "Z-Min VALUE"},
    {xyz_cut_ids::MINIMUM, C::edit, 82, 24, 70, 12, "", nullptr, CONTROL_RIGHT},
    {xyz_cut_ids::BOTTOM_FOLLOWS, C::check_box, 160, 26, 120, 10, "下げる場合、底面を追従させる",
     "Bottom-Part to Minimum"},
    {xyz_cut_ids::LIMIT_CHECK[0], C::check_box, 10, 48, 40, 10, "XMAX", "XMAX"},
    {xyz_cut_ids::LIMIT_FIELD[0], C::edit, 52, 46, 60, 12, "", nullptr, CONTROL_RIGHT},
    {xyz_cut_ids::LIMIT_SPIN[0], C::spin, 113, 46, 9, 12, nullptr, nullptr},
    {xyz_cut_ids::LIMIT_CHECK[1], C::check_box, 150, 48, 40, 10, "YMAX", "YMAX"},
    {xyz_cut_ids::LIMIT_FIELD[1], C::edit, 192, 46, 60, 12, "", nullptr, CONTROL_RIGHT},
    {xyz_cut_ids::LIMIT_SPIN[1], C::spin, 253, 46, 9, 12, nullptr, nullptr},
    {xyz_cut_ids::LIMIT_CHECK[2], C::check_box, 10, 66, 40, 10, "XMIN", "XMIN"},
    {xyz_cut_ids::LIMIT_FIELD[2], C::edit, 52, 64, 60, 12, "", nullptr, CONTROL_RIGHT},
    {xyz_cut_ids::LIMIT_SPIN[2], C::spin, 113, 64, 9, 12, nullptr, nullptr},
    {xyz_cut_ids::LIMIT_CHECK[3], C::check_box, 150, 66, 40, 10, "YMIN", "YMIN"},
    {xyz_cut_ids::LIMIT_FIELD[3], C::edit, 192, 64, 60, 12, "", nullptr, CONTROL_RIGHT},
    {xyz_cut_ids::LIMIT_SPIN[3], C::spin, 253, 64, 9, 12, nullptr, nullptr},
    {IDOK, C::default_button, 170, 88, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 226, 88, 50, 14, "キャンセル", "Cancel"},
};

// The rows say nothing about which radio is selected at first, so the choice shown on opening has
// to be set by the code that runs the dialog.
const DialogRow MERGE_ROWS[] = {
    {merge_ids::HIGHER, C::radio_button, 14, 10, 80, 10, "高いほう優先", "Higher", CONTROL_GROUP},
    {merge_ids::LOWER, C::radio_button, 14, 24, 80, 10, "低いほう優先", "Lower"},
    {IDOK, C::default_button, 100, 8, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 100, 26, 50, 14, "キャンセル", "Cancel"},
};

// CONTROL_GROUP appears twice on purpose: it separates the X pair from the Y pair. Without it on
// Y_ADD the four radios would form one group, and choosing an end condition for Y would clear the
// one for X. The two size values are static texts, so they can be updated while the dialog is open
// but not typed into. The spin control follows its field at 72 + 40 + 1 = 113.
const DialogRow THIN_ROWS[] = {
    {-1, C::static_text, 10, 10, 60, 10, "間引き数：", "Thin Count : "},
    {thin_ids::COUNT, C::edit, 72, 8, 40, 12, "", nullptr, CONTROL_RIGHT},
    {thin_ids::COUNT_SPIN, C::spin, 113, 8, 9, 12, nullptr, nullptr},
    {1344, C::group_box, 6, 26, 180, 44, "間引き後の終端調整", "End Condition"},
    {-1, C::static_text, 14, 38, 20, 10, "X", nullptr},
    {thin_ids::X_ADD, C::radio_button, 36, 38, 50, 10, "付加", "Add", CONTROL_GROUP},
    {thin_ids::X_CUT, C::radio_button, 90, 38, 50, 10, "カット", "Cut"},
    {-1, C::static_text, 14, 54, 20, 10, "Y", nullptr},
    {thin_ids::Y_ADD, C::radio_button, 36, 54, 50, 10, "付加", "Add", CONTROL_GROUP},
    {thin_ids::Y_CUT, C::radio_button, 90, 54, 50, 10, "カット", "Cut"},
    {-1, C::static_text, 10, 78, 56, 10, "DMFサイズ =", "DMF Size ="},
    {thin_ids::DMF_SIZE, C::static_text, 68, 78, 100, 10, "", nullptr},
    {-1, C::static_text, 10, 92, 56, 10, "DMEサイズ >", "DME Size >"},
    {thin_ids::DME_SIZE, C::static_text, 68, 92, 100, 10, "", nullptr},
    {IDOK, C::default_button, 80, 108, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 136, 108, 50, 14, "キャンセル", "Cancel"},
};

}  // namespace

// The declaration in the header gives this constant external linkage; a namespace-scope const
// without it would be local to this file. std::size takes the count from the array, so added rows
// are included automatically.
const DialogDescription TWO_POINT_BLOCK_DIALOG = {block_ids::TWO_POINTS_DIALOG,
                                                  "２点指示による被切削材の定義",
                                                  "Define Work by 2-Points",
                                                  290,
                                                  168,
                                                  FLAGS,
                                                  FONT,
                                                  9,
                                                  TWO_POINT_ROWS,
                                                  std::size(TWO_POINT_ROWS)};

// Height 246 leaves 8 units below the buttons, which end at 224 + 14 = 238. A further axis block
// or row needs a larger height here as well.
const DialogDescription BLOCK_BY_ORIGIN_DIALOG = {block_ids::BY_ORIGIN_DIALOG,
                                                  "ワーク座標原点基準による被切削材定義",
                                                  "Define Work by Origin Point",
                                                  264,
                                                  246,
                                                  FLAGS,
                                                  FONT,
                                                  9,
                                                  BY_ORIGIN_ROWS,
                                                  std::size(BY_ORIGIN_ROWS)};

// The lowest control is the Y mirror radio, not a button: it ends at 66 + 10 = 76 of 84 units, so
// another choice needs more height.
const DialogDescription ROTATE_MIRROR_DIALOG = {
    rotate_ids::DIALOG, "回転／ミラー",        "Rotation and Mirror", 162, 84, FLAGS, FONT, 9,
    ROTATE_ROWS,        std::size(ROTATE_ROWS)};

// Both columns must fit the width: the right one ends at 168 + 52 = 220 of 228 units.
const DialogDescription MOVE_WORK_DIALOG = {
    move_ids::DIALOG, "移動", "Move", 228, 100, FLAGS, FONT, 9, MOVE_ROWS, std::size(MOVE_ROWS)};

// The centre box sets the width, ending at 82 + 110 = 192 of 198 units.
const DialogDescription LOAD_TILT_DIALOG = {
    tilt_ids::DIALOG, "振り指定",          "Rotary Method", 198, 110, FLAGS, FONT, 9,
    TILT_ROWS,        std::size(TILT_ROWS)};

// The check boxes and the cancel button both end at 186 of 194 units, so longer captions need a
// wider dialog.
const DialogDescription LOAD_REVERSE_DIALOG = {
    reverse_ids::DIALOG, "反転（プレス）設定",   "Reverse Setting", 194, 78, FLAGS, FONT, 9,
    REVERSE_ROWS,        std::size(REVERSE_ROWS)};

// The check boxes reach furthest right, to 104 + 116 = 220 of 226 units.
const DialogDescription OFFSET_WORK_DIALOG = {
    offset_ids::DIALOG, "ワークのオフセット",  "Offset", 226, 90, FLAGS, FONT, 9,
    OFFSET_ROWS,        std::size(OFFSET_ROWS)};

// The tightest fit of the set: the BOTTOM_FOLLOWS check box ends at 160 + 120 = 280 of 284 units.
const DialogDescription XYZ_CUT_DIALOG = {
    xyz_cut_ids::DIALOG, "XYZ値カット",          "XYZ-Cut", 284, 110, FLAGS, FONT, 9,
    XYZ_CUT_ROWS,        std::size(XYZ_CUT_ROWS)};

// The cancel button ends at 26 + 14 = 40 of 46 units, so a third choice below the radios needs
// more height.
const DialogDescription MERGE_WORK_DIALOG = {
    merge_ids::DIALOG, "マージ処理",         "Merge Work", 158, 46, FLAGS, FONT, 9,
    MERGE_ROWS,        std::size(MERGE_ROWS)};

// The buttons end at 108 + 14 = 122 of 130 units; a further size line would have to move them down
// and raise the height.
const DialogDescription THIN_WORK_DIALOG = {
    thin_ids::DIALOG, "間引き", "Thin", 194, 130, FLAGS, FONT, 9, THIN_ROWS, std::size(THIN_ROWS)};
