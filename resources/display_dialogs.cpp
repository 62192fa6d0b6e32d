// The display, hand-tool and marking dialogs as data, in dialog units; see display_dialogs.h.
#include "resources/display_dialogs.h"

#include <iterator>

#include "platform/shell/message_ids.h"

namespace {

using platform::DialogDescription;
using platform::DialogRow;
using C = platform::ControlKind;
using platform::CONTROL_DISABLED;
using platform::CONTROL_GROUP;
using platform::CONTROL_RIGHT;
using platform::IDCANCEL;
using platform::IDOK;

// Shared by the nine dialogs below, so a change here alters the frame and the stacking of them
// all.
constexpr unsigned FLAGS = platform::DIALOG_MODAL_FRAME | platform::DIALOG_TOPMOST;
// Shared like FLAGS. The row coordinates are dialog units, which follow the font, so another face
// changes the real size of each dialog and the room its captions have.
const char* const FONT = "ＭＳ Ｐゴシック";

// CONTROL_GROUP on the "No" button starts the radio group, and "Yes" joins it because it follows
// without the flag. A radio button added for another question needs the flag on its first button,
// or it would become a third choice of this one.
const DialogRow AUTO_RESIZE_ROWS[] = {
    {123, C::group_box, 6, 4, 150, 30, "自動サイズ調整", "Auto Resize Work"},
    {auto_resize_ids::NO, C::radio_button, 16, 17, 60, 10, "しない(&N)", "No(&N)", CONTROL_GROUP},
    {auto_resize_ids::YES, C::radio_button, 84, 17, 60, 10, "する(&Y)", "Yes(&Y)"},
    {IDOK, C::default_button, 40, 42, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 100, 42, 50, 14, "キャンセル", "Cancel"},
};

// The label stands directly before the edit field on purpose: on Windows the "&R" in a static text
// moves the focus to the next control in row order. The number is aligned to the right, and the
// field ends at 184, in line with the Cancel button.
const DialogRow EXPAND_RATE_ROWS[] = {
    {1198, C::static_text, 8, 10, 130, 10, "拡大／縮小率  EXPAND RATE (&R)：", "Expand Rate :"},
    {expand_rate_ids::RATE, C::edit, 140, 8, 44, 12, "", nullptr, CONTROL_RIGHT},
    {IDOK, C::default_button, 74, 30, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 134, 30, 50, 14, "キャンセル", "Cancel"},
};

// Field i has id FIRST_FIELD + i and stands at y = 8 + 16 * i, its label 2 units lower: field 7 is
// id 136 at y 120. The order of the fields is therefore part of their meaning, and exchanging two
// rows without their offsets exchanges the values under the labels. Each label comes right before
// its field so that its mnemonic leads there. The labels share the id -1 and cannot be told apart
// by id, which suits texts that no code has to look up.
const DialogRow TOOL_PARAMETER_ROWS[] = {
    {-1, C::static_text, 8, 10, 172, 10, "溶接盛り高さ    [WELDING(HEIGHT)] (&Y)：",
     "Welding Height(&Y):"},
    {tool_parameter_ids::FIRST_FIELD + 0, C::edit, 184, 8, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 8, 26, 172, 10, "溶接盛り幅       [WELDING(DEPTH)] (&U)：",
     "Welding Depth(&U):"},
    {tool_parameter_ids::FIRST_FIELD + 1, C::edit, 184, 24, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 8, 42, 172, 10, "グラインダー深さ[GRINDER(DEPTH)] (&G)：",
     "Grinder Depth(&G):"},
    {tool_parameter_ids::FIRST_FIELD + 2, C::edit, 184, 40, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 8, 58, 172, 10, "グラインダー幅   [GRINDER(WIDTH)] (&I)：",
     "Grinder Width(&I):"},
    {tool_parameter_ids::FIRST_FIELD + 3, C::edit, 184, 56, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 8, 74, 172, 10, "ペーパー深さ          [PAPER(DEPTH)] (&F)：",
     "Sander Depth(&F):"},
    {tool_parameter_ids::FIRST_FIELD + 4, C::edit, 184, 72, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 8, 90, 172, 10, "ペーパー幅            [PAPER(WIDTH)] (&E)：",
     "Sander Width(&E):"},
    {tool_parameter_ids::FIRST_FIELD + 5, C::edit, 184, 88, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 8, 106, 172, 10, "ペンキ幅             [BRUSH(WIDTH)] (&K)：",
     "Brush Width(&K):"},
    {tool_parameter_ids::FIRST_FIELD + 6, C::edit, 184, 104, 50, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 8, 122, 172, 10, "へら幅                  [HERA(WIDTH)] (&R)：",
     "Hera Width(&R):"},
    {tool_parameter_ids::FIRST_FIELD + 7, C::edit, 184, 120, 50, 12, "", nullptr, CONTROL_RIGHT},
    {IDOK, C::default_button, 124, 140, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 184, 140, 50, 14, "キャンセル", "Cancel"},
};

// Seven independent check boxes in two frames, 13 units apart within a frame. The ids do not
// follow the order on screen: the first frame runs 209, 210, 213 and the second 211, 214, 215,
// 212. Address the boxes by name and never by an offset from the first one. The frames are rows of
// their own and only surround the boxes by their coordinates, so a box added to one needs a taller
// frame and everything below moved down.
const DialogRow INITIAL_CONDITION_ROWS[] = {
    {1200, C::group_box, 6, 4, 160, 54, "起動時のウィンドウの状態", "Window"},
    {initial_condition_ids::DISPLAY, C::check_box, 14, 16, 148, 10,
     "前回のウィンドウ位置とサイズを反映", "Position and Size"},
    {initial_condition_ids::VIEW_P, C::check_box, 14, 29, 148, 10, "コマンドメニューを表示",
     "Command Menu"},
    {initial_condition_ids::VIEW_T, C::check_box, 14, 42, 148, 10, "工具表示ダイアログを表示",
     "Tool Dialog"},
    {1201, C::group_box, 6, 62, 160, 66, "色設定の保存", "Save Color"},
    {initial_condition_ids::WORK_COLOR, C::check_box, 14, 74, 148, 10, "被切削材関連色",
     "Work Color"},
    {initial_condition_ids::TOOL_COLOR, C::check_box, 14, 87, 148, 10, "工具関連色", "Tool Color"},
    {initial_condition_ids::LINE_COLOR, C::check_box, 14, 100, 148, 10, "線表示関連色",
     "Line Color"},
    {initial_condition_ids::BACKGROUND, C::check_box, 14, 113, 148, 10, "背景色", "Background"},
    {IDOK, C::default_button, 56, 136, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 116, 136, 50, 14, "キャンセル", "Cancel"},
};

// Two lines of label, value and button, 18 units apart. The ids of the two lines run in opposite
// directions: the upper value is 1019 and the lower 1018, while the upper button is 1169 and the
// lower 1170. Code that pairs a button with its field has to use the names, since no fixed
// difference links them. The three heights 10, 12 and 14 start at 28, 26 and 25 so that the texts
// line up.
const DialogRow DISCOLORATION_ROWS[] = {
    {discoloration_ids::MODE, C::check_box, 8, 8, 120, 10, "変色域を指定する",
     "Discoloration Mode"},
    {1204, C::static_text, 8, 28, 84, 10, "変色範囲の上限Ｚ値", "Upper Level"},
    {discoloration_ids::UPPER, C::edit, 94, 26, 56, 12, "", nullptr, CONTROL_RIGHT},
    {discoloration_ids::UPPER_FROM_MEASURED, C::button, 156, 25, 90, 14, "← 計測値より設定",
     "from Measured Data"},
    {1205, C::static_text, 8, 46, 84, 10, "変色範囲の下限Ｚ値", "Lower Level"},
    {discoloration_ids::LOWER, C::edit, 94, 44, 56, 12, "", nullptr, CONTROL_RIGHT},
    {discoloration_ids::LOWER_FROM_MEASURED, C::button, 156, 43, 90, 14, "← 計測値より設定",
     "from Measured Data"},
    {IDOK, C::default_button, 136, 66, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 196, 66, 50, 14, "キャンセル", "Cancel"},
};

// The volume is a static text, so it can be shown but not typed over; it has an id of its own so
// that its text can be set. The other rows are fixed explanations of the sign. With nothing to
// enter there is no Cancel row, and OK is the one button.
const DialogRow CUTTING_VOLUME_ROWS[] = {
    {1206, C::static_text, 8, 10, 40, 10, "差分：", "Volume:"},
    {cutting_volume_ids::VOLUME, C::static_text, 50, 10, 130, 10, "", nullptr},
    {1207, C::static_text, 8, 26, 120, 10, "※＋値は、増加分", "+ :Increase"},
    {1208, C::static_text, 8, 38, 120, 10, "※－値は、減少分", "- :Decrease"},
    {IDOK, C::default_button, 130, 34, 50, 14, "ＯＫ", "OK(&O)"},
};

// Pen n uses index n - 1 in both id tables. The tables are needed because the ids have gaps: pen 3
// is 1022 but pen 4 is 1047, with swatch 1040. Button n stands at y = 6 + 16 * (n - 1), its swatch
// one unit lower because it is 2 units less high. The pens are push buttons and there is no OK
// row, so a choice here is a single press, unlike the ticks in EMPHASIS_PEN_ROWS.
const DialogRow CLEAR_PEN_ROWS[] = {
    {pen_choice_ids::PEN_BUTTONS[0], C::button, 8, 6, 64, 12, "ペン１(&1)", "Pen1(&1)"},
    {pen_choice_ids::PEN_SWATCHES[0], C::picture, 78, 7, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[1], C::button, 8, 22, 64, 12, "ペン２(&2)", "Pen2(&2)"},
    {pen_choice_ids::PEN_SWATCHES[1], C::picture, 78, 23, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[2], C::button, 8, 38, 64, 12, "ペン３(&3)", "Pen3(&3)"},
    {pen_choice_ids::PEN_SWATCHES[2], C::picture, 78, 39, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[3], C::button, 8, 54, 64, 12, "ペン４(&4)", "Pen4(&4)"},
    {pen_choice_ids::PEN_SWATCHES[3], C::picture, 78, 55, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[4], C::button, 8, 70, 64, 12, "ペン５(&5)", "Pen5(&5)"},
    {pen_choice_ids::PEN_SWATCHES[4], C::picture, 78, 71, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[5], C::button, 8, 86, 64, 12, "ペン６(&6)", "Pen6(&6)"},
    {pen_choice_ids::PEN_SWATCHES[5], C::picture, 78, 87, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[6], C::button, 8, 102, 64, 12, "ペン７(&7)", "Pen7(&7)"},
    {pen_choice_ids::PEN_SWATCHES[6], C::picture, 78, 103, 24, 10, nullptr, nullptr},
    {pen_choice_ids::CLEAR_ALL, C::button, 8, 122, 94, 14, "全てはがす(&A)", "Clear All(&A)"},
    {IDCANCEL, C::button, 8, 142, 94, 14, "&CANCEL", "&CANCEL"},
};

// The pen ids are those of CLEAR_PEN_ROWS, which is possible because a control id only has to be
// unique within its dialog, but here they are check boxes, so several pens can be ticked at once
// and OK confirms them together. The rows are 14 units apart instead of 16: pen 7 stands at 6 + 14
// * 6 = 90 and the paint row follows at 104. Paint has its own ids and is not an eighth element of
// the pen tables, so a loop over the pens has to treat it separately.
const DialogRow EMPHASIS_PEN_ROWS[] = {
    {pen_choice_ids::PEN_BUTTONS[0], C::check_box, 8, 6, 64, 12, "ペン1(&1)", "Pen1(&1)"},
    {pen_choice_ids::PEN_SWATCHES[0], C::picture, 78, 7, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[1], C::check_box, 8, 20, 64, 12, "ペン2(&2)", "Pen2(&2)"},
    {pen_choice_ids::PEN_SWATCHES[1], C::picture, 78, 21, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[2], C::check_box, 8, 34, 64, 12, "ペン3(&3)", "Pen3(&3)"},
    {pen_choice_ids::PEN_SWATCHES[2], C::picture, 78, 35, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[3], C::check_box, 8, 48, 64, 12, "ペン4(&4)", "Pen4(&4)"},
    {pen_choice_ids::PEN_SWATCHES[3], C::picture, 78, 49, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[4], C::check_box, 8, 62, 64, 12, "ペン5(&5)", "Pen5(&5)"},
    {pen_choice_ids::PEN_SWATCHES[4], C::picture, 78, 63, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[5], C::check_box, 8, 76, 64, 12, "ペン6(&6)", "Pen6(&6)"},
    {pen_choice_ids::PEN_SWATCHES[5], C::picture, 78, 77, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PEN_BUTTONS[6], C::check_box, 8, 90, 64, 12, "ペン7(&7)", "Pen7(&7)"},
    {pen_choice_ids::PEN_SWATCHES[6], C::picture, 78, 91, 24, 10, nullptr, nullptr},
    {pen_choice_ids::PAINT, C::check_box, 8, 104, 64, 12, "ペンキ(&P)", "Penki(&P)"},
    {pen_choice_ids::PAINT_SWATCH, C::picture, 78, 105, 24, 10, nullptr, nullptr},
    {1340, C::static_text, 8, 124, 44, 10, "強調範囲:", "Width : "},
    {pen_choice_ids::WIDTH, C::edit, 54, 122, 48, 12, "", nullptr, CONTROL_RIGHT},
    {IDOK, C::default_button, 116, 104, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 116, 121, 50, 14, "キャンセル", "Cancel"},
};

// Three independent radio pairs: area, check direction and colour. A group runs from one
// CONTROL_GROUP row to the next, so the flag on PLUS, HEIGHT and PAINT keeps them apart; without
// it on HEIGHT, choosing a direction would clear the chosen area. The frames alone separate
// nothing. The pen number sits between two fixed texts and reads " : No( 3 )" for pen 3. It starts
// disabled, so it takes no input until code enables it, while the margin and the width can be
// edited from the start.
const DialogRow DIFFERENCE_PAINT_ROWS[] = {
    {1327, C::group_box, 6, 4, 130, 30, "塗る場所", "Area"},
    {difference_paint_ids::PLUS, C::radio_button, 14, 17, 56, 10, "プラス側", "Plus",
     CONTROL_GROUP},
    {difference_paint_ids::MINUS, C::radio_button, 72, 17, 60, 10, "マイナス側", "Minus"},
    {1329, C::group_box, 142, 4, 104, 30, "チェック方向", "Check Direction"},
    {difference_paint_ids::HEIGHT, C::radio_button, 150, 17, 44, 10, "高さ", "Height",
     CONTROL_GROUP},
    {difference_paint_ids::NORMAL, C::radio_button, 196, 17, 46, 10, "法線", "Normal"},
    {1328, C::static_text, 8, 42, 116, 10, "指定値を越える差分を対象", "Difference Margin"},
    {difference_paint_ids::MARGIN, C::edit, 126, 40, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1330, C::group_box, 6, 58, 240, 30, "色", "Color"},
    {difference_paint_ids::PAINT, C::radio_button, 14, 71, 50, 10, "ペンキ", "Penki",
     CONTROL_GROUP},
    {difference_paint_ids::PEN, C::radio_button, 70, 71, 34, 10, "ペン", "Pen"},
    {-1, C::static_text, 106, 72, 26, 10, " : No(", nullptr},
    {difference_paint_ids::PEN_NUMBER, C::edit, 134, 70, 24, 12, "", nullptr,
     CONTROL_RIGHT | CONTROL_DISABLED},
    {-1, C::static_text, 160, 72, 8, 10, ")", nullptr},
    {difference_paint_ids::KEEP_SAME_COLOR, C::check_box, 8, 94, 120, 10, "元の同色部分は維持",
     "Keep Original Color"},
    {1340, C::static_text, 8, 112, 44, 10, "強調範囲:", "Width : "},
    {difference_paint_ids::WIDTH, C::edit, 54, 110, 50, 12, "", nullptr, CONTROL_RIGHT},
    {IDOK, C::default_button, 128, 128, 56, 14, "OK(&O)", "OK(&O)"},
    {IDCANCEL, C::button, 190, 128, 56, 14, "CANCEL(&C)", "CANCEL(&C)"},
};

}  // namespace

// The rows have internal linkage and are reached only through this description, whose pointer
// stays valid for the whole run. The description itself is const, so it is visible to other files
// only because the header declares it extern first. The pointer and std::size must name the same
// array; a mix-up compiles and would read past a shorter one.
const DialogDescription AUTO_RESIZE_DIALOG = {auto_resize_ids::DIALOG,
                                              "画面サイズ変更時のサイズ調整",
                                              "Resize Work by Resizing Window",
                                              162,
                                              62,
                                              FLAGS,
                                              FONT,
                                              9,
                                              AUTO_RESIZE_ROWS,
                                              std::size(AUTO_RESIZE_ROWS)};

// The field and the Cancel button both end at 184, which leaves the 8 units of the left margin on
// the right as well. The buttons end at 44 of 50.
const DialogDescription EXPAND_RATE_DIALOG = {
    expand_rate_ids::DIALOG, "拡大／縮小率の設定",       "Expand Rate", 192, 50, FLAGS, FONT, 9,
    EXPAND_RATE_ROWS,        std::size(EXPAND_RATE_ROWS)};

// The last field ends at 132 and the buttons take 140 to 154 of 160. A ninth field needs 16 more
// units of height, both buttons moved down by as much, and FIELD_COUNT raised with it.
const DialogDescription TOOL_PARAMETER_DIALOG = {tool_parameter_ids::DIALOG,
                                                 "各パラメータの設定",
                                                 "Tool Parameter",
                                                 242,
                                                 160,
                                                 FLAGS,
                                                 FONT,
                                                 9,
                                                 TOOL_PARAMETER_ROWS,
                                                 std::size(TOOL_PARAMETER_ROWS)};

// Both frames end at 6 + 160 = 166, so the width of 172 repeats their left margin of 6. The
// buttons end at 150, again 6 short of the height.
const DialogDescription INITIAL_CONDITION_DIALOG = {initial_condition_ids::DIALOG,
                                                    "起動時の状態設定",
                                                    "Initial Condition",
                                                    172,
                                                    156,
                                                    FLAGS,
                                                    FONT,
                                                    9,
                                                    INITIAL_CONDITION_ROWS,
                                                    std::size(INITIAL_CONDITION_ROWS)};

// The widest line ends with its button at 156 + 90 = 246, which sets the width of 252; Cancel ends
// at the same place.
const DialogDescription DISCOLORATION_DIALOG = {discoloration_ids::DIALOG,
                                                "被切削材変色域の指定",
                                                "Discoloration Region in Work",
                                                252,
                                                86,
                                                FLAGS,
                                                FONT,
                                                9,
                                                DISCOLORATION_ROWS,
                                                std::size(DISCOLORATION_ROWS)};

// The volume text and the OK button both end at 180 of 186, so a longer number needs a wider text
// and a wider dialog together.
const DialogDescription CUTTING_VOLUME_DIALOG = {cutting_volume_ids::DIALOG,
                                                 "除去体積算出",
                                                 "Cutting Volume",
                                                 186,
                                                 54,
                                                 FLAGS,
                                                 FONT,
                                                 9,
                                                 CUTTING_VOLUME_ROWS,
                                                 std::size(CUTTING_VOLUME_ROWS)};

// Narrow because the rows form one column: the swatches and the two wide buttons all end at 102 of
// 110. Cancel ends at 156 of 162.
const DialogDescription CLEAR_PEN_DIALOG = {pen_choice_ids::CLEAR_DIALOG,
                                            "はがすペンの色を指定",
                                            "Clear Penki",
                                            110,
                                            162,
                                            FLAGS,
                                            FONT,
                                            9,
                                            CLEAR_PEN_ROWS,
                                            std::size(CLEAR_PEN_ROWS)};

// Wider than CLEAR_PEN_DIALOG because OK and Cancel stand beside the column, from 116 to 166, and
// not under it. The width field, ending at 134, and Cancel, ending at 135, set the height of 142.
const DialogDescription EMPHASIS_PEN_DIALOG = {pen_choice_ids::EMPHASIS_DIALOG,
                                               "ペン/ペンキの強調表示",
                                               "Emphasis Pen or Penki Color",
                                               172,
                                               142,
                                               FLAGS,
                                               FONT,
                                               9,
                                               EMPHASIS_PEN_ROWS,
                                               std::size(EMPHASIS_PEN_ROWS)};

// The check direction and colour frames and the Cancel button all end at 246, which gives a margin
// of 6 within 252. The buttons end at 142 of 148.
const DialogDescription DIFFERENCE_PAINT_DIALOG = {difference_paint_ids::DIALOG,
                                                   "差分塗り",
                                                   "Penki of Difference",
                                                   252,
                                                   148,
                                                   FLAGS,
                                                   FONT,
                                                   9,
                                                   DIFFERENCE_PAINT_ROWS,
                                                   std::size(DIFFERENCE_PAINT_ROWS)};
