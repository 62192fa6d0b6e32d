// The run option dialogs as data, in dialog units; see run_option_dialogs.h.
#include "resources/run_option_dialogs.h"

#include <iterator>

#include "platform/shell/message_ids.h"

namespace {

using platform::DialogDescription;
using platform::DialogRow;
using C = platform::ControlKind;
using platform::IDCANCEL;
using platform::IDOK;
using platform::CONTROL_CENTER;
using platform::CONTROL_GROUP;
using platform::CONTROL_RIGHT;

// Describes six dialogs as constant tables, with no code that runs. A row gives a control's id,
// kind, x, y, width, height, Japanese text and English text, and may end with style flags; where
// those are left out, the default applies. The tables are private to this translation unit and are
// reached through the descriptions at the end, which add the dialog id, titles, size and font.
// Dialog procedures find controls by id, so a row's id must agree with the header's constants and
// its arithmetic. These window flags are shared by all six dialogs, so a change here reaches each
// of them.
constexpr unsigned FLAGS = platform::DIALOG_MODAL_FRAME | platform::DIALOG_TOPMOST;
// The face name uses full-width letters, as Windows spells this font in Japanese. Dialog units are
// derived from the dialog's font, a quarter of its average character width and an eighth of its
// height, so another face or point size rescales every position and size in the tables below. A
// 40-unit edit field is about ten average characters wide.
const char* const FONT = "ＭＳ Ｐゴシック";

// Texts with id -1 share that id, so they can't be looked up singly; give a text its own id before
// addressing it from code. Each text with a mnemonic stands directly before its edit field,
// because a Windows static text passes its mnemonic to the next control in tab order. Putting a
// row between the two could send Alt+D, for instance, to the wrong field. The mnemonic letters D,
// W, N, E, T, M and R are distinct and the same in both languages.
const DialogRow PITCH_ROWS[] = {
    {-1, C::static_text, 7, 10, 150, 10, "被切削材の精度   [PITCH(WORK)] (&D)：", "Work Pitch(&D) :"},
    {pitch_ids::WORK_PITCH, C::edit, 160, 8, 40, 12, "", nullptr, CONTROL_RIGHT},
    {pitch_ids::WORK_PROVISIONAL, C::static_text, 204, 10, 20, 10, "", nullptr},
    {pitch_ids::AUTO_PITCH, C::check_box, 17, 26, 90, 10, "精度の自動設定(&W)", "Auto Setting(&W)"},
    {-1, C::static_text, 110, 26, 85, 10, "（　全格子点数(&N)：", "( Maximum(&N) :"},
    {pitch_ids::CELL_LIMIT, C::edit, 196, 24, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1240, C::static_text, 250, 26, 30, 10, "以下　、", "Under ,"},
    {-1, C::static_text, 7, 44, 150, 10, "最小精度[MINIMUM PITCH(WORK)] (&E)：", "Minimum Pitch(&E) :"},
    {pitch_ids::MINIMUM_PITCH, C::edit, 160, 42, 40, 12, "", nullptr, CONTROL_RIGHT},
    {-1, C::static_text, 7, 64, 150, 10, "工具の移動ピッチ[PITCH(MOVE)] (&T)：", "Moving Pitch(&T) :"},
    {pitch_ids::MOVE_PITCH, C::edit, 160, 62, 40, 12, "", nullptr, CONTROL_RIGHT},
    {pitch_ids::MOVE_PROVISIONAL, C::static_text, 204, 64, 20, 10, "", nullptr},
    {pitch_ids::AUTO_MOVE_PITCH, C::check_box, 17, 80, 90, 10, "移動ピッチの自動設定(&M)", "Auto Setting(&M)"},
    {-1, C::static_text, 110, 80, 110, 10, "（　被切削材精度との比率(&R)：", "( Rate per Work Pitch(&R) :"},
    {pitch_ids::MOVE_FACTOR, C::edit, 222, 78, 40, 12, "", nullptr, CONTROL_RIGHT},
    {IDOK, C::default_button, 160, 100, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 220, 100, 50, 14, "キャンセル", "Cancel"},
};

// The ids are a base plus the axis index, 0 for X, 1 for Y and 2 for Z, so a loop can serve all
// three. For Z this gives label 1191 and field 158. The axis labels have no English twin, as the
// first text suits both languages.
const DialogRow CONTROL_POINT_ROWS[] = {
    {control_point_ids::LABEL_X + 0, C::static_text, 10, 10, 24, 10, "X :", nullptr},
    {control_point_ids::FIELD_X + 0, C::edit, 36, 8, 60, 12, "", nullptr, CONTROL_RIGHT},
    {control_point_ids::LABEL_X + 1, C::static_text, 10, 28, 24, 10, "Y :", nullptr},
    {control_point_ids::FIELD_X + 1, C::edit, 36, 26, 60, 12, "", nullptr, CONTROL_RIGHT},
    {control_point_ids::LABEL_X + 2, C::static_text, 10, 46, 24, 10, "Z :", nullptr},
    {control_point_ids::FIELD_X + 2, C::edit, 36, 44, 60, 12, "", nullptr, CONTROL_RIGHT},
    {IDOK, C::default_button, 110, 8, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 110, 26, 50, 14, "キャンセル", "Cancel"},
};

// Switch n has the id SWITCH_1 + n - 1 and sits in a grid of three columns, 50 units apart, and
// three rows, 16 apart. Switch 5 has index 4, so its id is 1173, in column 1 and row 1, at x 64
// and y 26. The first box stands for both a bare slash and /1, so there are nine boxes and not
// ten.
const DialogRow BLOCK_SKIP_ROWS[] = {
    {block_skip_ids::SWITCH_1 + 0, C::check_box, 14, 10, 46, 10, "/ or /1", "/ or /1"},
    {block_skip_ids::SWITCH_1 + 1, C::check_box, 64, 10, 46, 10, "/2", "/2"},
    {block_skip_ids::SWITCH_1 + 2, C::check_box, 114, 10, 46, 10, "/3", "/3"},
    {block_skip_ids::SWITCH_1 + 3, C::check_box, 14, 26, 46, 10, "/4", "/4"},
    {block_skip_ids::SWITCH_1 + 4, C::check_box, 64, 26, 46, 10, "/5", "/5"},
    {block_skip_ids::SWITCH_1 + 5, C::check_box, 114, 26, 46, 10, "/6", "/6"},
    {block_skip_ids::SWITCH_1 + 6, C::check_box, 14, 42, 46, 10, "/7", "/7"},
    {block_skip_ids::SWITCH_1 + 7, C::check_box, 64, 42, 46, 10, "/8", "/8"},
    {block_skip_ids::SWITCH_1 + 8, C::check_box, 114, 42, 46, 10, "/9", "/9"},
    {IDOK, C::default_button, 14, 62, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 80, 62, 50, 14, "キャンセル", "Cancel"},
};

// The first radio button of each of the four choices carries CONTROL_GROUP. In Windows a group
// runs until the next control with the group style, so without the mark on NC_NO the NC output
// buttons would join the cut-data group. Keep the buttons of one choice together and the marked
// one first. The ids don't follow the screen order: the aircut buttons run 1055, 1054, 1057, 1056.
// The cut-data ids 1067 to 1069 and 1073 to 1074 enclose the NC ids 1070 to 1072, so an id range
// over the cut-data buttons would also hit the NC ones.
const DialogRow OPTIMIZE_NC_ROWS[] = {
    {1231, C::group_box, 6, 4, 130, 52, "切削部", "Cut Path"},
    {optimize_ids::CUT_KEEP, C::radio_button, 14, 16, 116, 10, "そのまま", "Not Change", CONTROL_GROUP},
    {optimize_ids::CUT_OPTIMIZE, C::radio_button, 14, 28, 116, 10, "送り速度（Ｆ値）を最適化", "Optimize F"},
    {optimize_ids::CUT_ESCAPE, C::radio_button, 14, 40, 116, 10, "逃げ動作に変換(特殊用途)", "Escape(Special usage)"},
    {1232, C::group_box, 6, 60, 130, 64, "空転部", "Aircut Path"},
    {optimize_ids::AIR_KEEP, C::radio_button, 14, 72, 116, 10, "そのまま", "Not Change", CONTROL_GROUP},
    {optimize_ids::AIR_ESCAPE, C::radio_button, 14, 84, 116, 10, "逃げ動作に変換", "Escape"},
    {optimize_ids::AIR_MAX_OPT, C::radio_button, 14, 96, 116, 10, "最適化最高速で", "Max Optimize F"},
    {optimize_ids::AIR_MAX_MACHINE, C::radio_button, 14, 108, 116, 10, "マシン最高速で", "Max Machine F"},
    {optimize_ids::ESCAPE_LABEL, C::static_text, 10, 132, 50, 10, "回避高さ", "Escape-H"},
    {optimize_ids::ESCAPE_HEIGHT, C::edit, 62, 130, 50, 12, "", nullptr, CONTROL_RIGHT},
    {1233, C::group_box, 142, 4, 150, 94, "切削モニタリングデータ", "Cut-Data"},
    {optimize_ids::DATA_NO, C::radio_button, 150, 16, 70, 10, "出力しない", "No", CONTROL_GROUP},
    {optimize_ids::DATA_TEXT, C::radio_button, 150, 28, 70, 10, "出力する", "Output"},
    {optimize_ids::DATA_TEXT_OPEN, C::radio_button, 150, 40, 70, 10, "出力して開く", "Output+Open"},
    {optimize_ids::DATA_BINARY, C::radio_button, 150, 52, 70, 10, "バイナリ出力", "Binary File"},
    {optimize_ids::DATA_BINARY_OPEN, C::radio_button, 150, 64, 90, 10, "バイナリ出力して開く", "Binary+Open"},
    {optimize_ids::DATA_AUTO_NAME, C::check_box, 230, 16, 60, 10, "自動ネーミング", "Auto Naming"},
    {optimize_ids::DATA_NAME, C::static_text, 150, 80, 138, 10, "", nullptr},
    {1234, C::group_box, 142, 102, 150, 64, "最適化ＮＣデータ", "Optimized NC-Data"},
    {optimize_ids::NC_NO, C::radio_button, 150, 114, 70, 10, "出力しない", "No", CONTROL_GROUP},
    {optimize_ids::NC_OUTPUT, C::radio_button, 150, 126, 70, 10, "出力する", "Output"},
    {optimize_ids::NC_OUTPUT_OPEN, C::radio_button, 150, 138, 70, 10, "出力して開く", "Output+Open"},
    {optimize_ids::NC_AUTO_NAME, C::check_box, 230, 114, 60, 10, "自動ネーミング", "Auto Naming"},
    {optimize_ids::NC_NAME, C::static_text, 150, 152, 138, 10, "", nullptr},
    {IDOK, C::default_button, 130, 174, 50, 14, "実行(&G)", "GO(&G)"},
    {IDCANCEL, C::button, 190, 174, 50, 14, "キャンセル", "Cancel"},
};

// Rows 1 to 10 fill the left block and 11 to 20 the right one, 165 units further over, with a step
// of 15 units down. Row 13 is third on the right: label 1083 at y 66, offset 1103 and wear 1123 at
// y 64. The id ranges touch, so r must stay within 1 to 20. Row 0 would give the tab's id 1070 as
// its label, and row 21 would give wear id 1131, which is MODIFY_CTL. The tab is only a strip 14
// units high, with this one set of fields below it; the row labels start empty.
const DialogRow OFFSET_CODES_ROWS[] = {
    {offset_code_ids::TABS, C::tab, 6, 4, 330, 14, nullptr, nullptr},
    {1194, C::static_text, 44, 22, 56, 10, "補正値", "Offset", CONTROL_CENTER},
    {1195, C::static_text, 104, 22, 56, 10, "磨耗値", "Wear", CONTROL_CENTER},
    {1196, C::static_text, 209, 22, 56, 10, "補正値", "Offset", CONTROL_CENTER},
    {1197, C::static_text, 269, 22, 56, 10, "磨耗値", "Wear", CONTROL_CENTER},
    {offset_code_ids::LABEL_0 + 1, C::static_text, 10, 36, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 1, C::edit, 44, 34, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 1, C::edit, 104, 34, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 2, C::static_text, 10, 51, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 2, C::edit, 44, 49, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 2, C::edit, 104, 49, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 3, C::static_text, 10, 66, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 3, C::edit, 44, 64, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 3, C::edit, 104, 64, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 4, C::static_text, 10, 81, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 4, C::edit, 44, 79, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 4, C::edit, 104, 79, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 5, C::static_text, 10, 96, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 5, C::edit, 44, 94, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 5, C::edit, 104, 94, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 6, C::static_text, 10, 111, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 6, C::edit, 44, 109, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 6, C::edit, 104, 109, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 7, C::static_text, 10, 126, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 7, C::edit, 44, 124, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 7, C::edit, 104, 124, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 8, C::static_text, 10, 141, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 8, C::edit, 44, 139, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 8, C::edit, 104, 139, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 9, C::static_text, 10, 156, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 9, C::edit, 44, 154, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 9, C::edit, 104, 154, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 10, C::static_text, 10, 171, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 10, C::edit, 44, 169, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 10, C::edit, 104, 169, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 11, C::static_text, 175, 36, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 11, C::edit, 209, 34, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 11, C::edit, 269, 34, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 12, C::static_text, 175, 51, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 12, C::edit, 209, 49, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 12, C::edit, 269, 49, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 13, C::static_text, 175, 66, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 13, C::edit, 209, 64, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 13, C::edit, 269, 64, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 14, C::static_text, 175, 81, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 14, C::edit, 209, 79, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 14, C::edit, 269, 79, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 15, C::static_text, 175, 96, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 15, C::edit, 209, 94, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 15, C::edit, 269, 94, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 16, C::static_text, 175, 111, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 16, C::edit, 209, 109, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 16, C::edit, 269, 109, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 17, C::static_text, 175, 126, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 17, C::edit, 209, 124, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 17, C::edit, 269, 124, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 18, C::static_text, 175, 141, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 18, C::edit, 209, 139, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 18, C::edit, 269, 139, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 19, C::static_text, 175, 156, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 19, C::edit, 209, 154, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 19, C::edit, 269, 154, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::LABEL_0 + 20, C::static_text, 175, 171, 30, 10, "", nullptr},
    {offset_code_ids::OFFSET_0 + 20, C::edit, 209, 169, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::WEAR_0 + 20, C::edit, 269, 169, 56, 12, "", nullptr, CONTROL_RIGHT},
    {offset_code_ids::MODIFY_CTL, C::check_box, 10, 190, 140, 10, "コントローラー定義ファイルに反映", "Modify CTL-File"},
    {IDOK, C::default_button, 220, 188, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 280, 188, 50, 14, "キャンセル", "Cancel"},
};

// Each of the ten rows has one label and three fields, numbered across and then down. Row 4 starts
// at FIELD_0 + 3 * 3, so its x, y and z are 1299, 1300 and 1301, at y 46 + 3 * 15 = 91. Labels
// take 1280 to 1289 and fields 1290 to 1319, with the heading texts at 1320 and 1321 right after.
// An eleventh row would therefore collide: its label would be 1290, the x field of row 1. The row
// labels start empty, and the column headings share the x and width of the fields below them.
const DialogRow WORK_COORDINATES_ROWS[] = {
    {1320, C::static_text, 8, 4, 120, 10, "ワーク座標系", "Workpiece Coordnate"},
    {work_coordinate_ids::TABS, C::tab, 6, 16, 290, 14, nullptr, nullptr},
    {1321, C::static_text, 10, 34, 40, 10, "番号", "No"},
    {work_coordinate_ids::COLUMN_X + 0, C::static_text, 60, 34, 70, 10, "X ", nullptr, CONTROL_CENTER},
    {work_coordinate_ids::COLUMN_X + 1, C::static_text, 136, 34, 70, 10, "Y ", nullptr, CONTROL_CENTER},
    {work_coordinate_ids::COLUMN_X + 2, C::static_text, 212, 34, 70, 10, "Z ", nullptr, CONTROL_CENTER},
    {work_coordinate_ids::LABEL_0 + 1, C::static_text, 10, 48, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 0, C::edit, 60, 46, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 1, C::edit, 136, 46, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 2, C::edit, 212, 46, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 2, C::static_text, 10, 63, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 3, C::edit, 60, 61, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 4, C::edit, 136, 61, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 5, C::edit, 212, 61, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 3, C::static_text, 10, 78, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 6, C::edit, 60, 76, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 7, C::edit, 136, 76, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 8, C::edit, 212, 76, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 4, C::static_text, 10, 93, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 9, C::edit, 60, 91, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 10, C::edit, 136, 91, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 11, C::edit, 212, 91, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 5, C::static_text, 10, 108, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 12, C::edit, 60, 106, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 13, C::edit, 136, 106, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 14, C::edit, 212, 106, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 6, C::static_text, 10, 123, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 15, C::edit, 60, 121, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 16, C::edit, 136, 121, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 17, C::edit, 212, 121, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 7, C::static_text, 10, 138, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 18, C::edit, 60, 136, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 19, C::edit, 136, 136, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 20, C::edit, 212, 136, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 8, C::static_text, 10, 153, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 21, C::edit, 60, 151, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 22, C::edit, 136, 151, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 23, C::edit, 212, 151, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 9, C::static_text, 10, 168, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 24, C::edit, 60, 166, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 25, C::edit, 136, 166, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 26, C::edit, 212, 166, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::LABEL_0 + 10, C::static_text, 10, 183, 48, 10, "", nullptr},
    {work_coordinate_ids::FIELD_0 + 27, C::edit, 60, 181, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 28, C::edit, 136, 181, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::FIELD_0 + 29, C::edit, 212, 181, 70, 12, "", nullptr, CONTROL_RIGHT},
    {work_coordinate_ids::MODIFY_CTL, C::check_box, 10, 202, 140, 10, "コントローラー定義ファイルに反映", "Modify CTL-File"},
    {IDOK, C::default_button, 180, 200, 50, 14, "ＯＫ", "OK"},
    {IDCANCEL, C::button, 240, 200, 50, 14, "キャンセル", "Cancel"},
};

}  // namespace

// The titles come in the same order as the row texts, Japanese first and then English. std::size
// takes the count from the array, so a new row needs no second edit, but the size 290 x 122 is
// fixed by hand: the buttons end at y 114, and anything lower needs a taller dialog.
const DialogDescription PITCH_DIALOG = {pitch_ids::DIALOG, "ピッチの設定", "Setting of Pitch", 290, 122, FLAGS, FONT, 9, PITCH_ROWS, std::size(PITCH_ROWS)};

// The buttons stand to the right of the fields, so the width of 170 is set by their right edge at
// 160, and the height of 66 by the Z field, which ends at 56.
const DialogDescription CONTROL_POINT_DIALOG = {control_point_ids::DIALOG, "制御点座標値の設定", "Control Point", 170, 66, FLAGS, FONT, 9, CONTROL_POINT_ROWS, std::size(CONTROL_POINT_ROWS)};

// Its control ids 1171 to 1176 also occur in the pitch dialog. That works because a control id has
// to be unique only within its own dialog, so always look it up through the right window.
const DialogDescription BLOCK_SKIP_DIALOG = {block_skip_ids::DIALOG, "オプショナルブロックスキップ", "Optional Block Skip", 170, 84, FLAGS, FONT, 9, BLOCK_SKIP_ROWS, std::size(BLOCK_SKIP_ROWS)};

// The right-hand group boxes end at x 292 and the buttons at y 188, which leaves 8 units free on
// both sides. The OK button reads GO here but keeps the id IDOK, so Enter still triggers it as the
// default button.
const DialogDescription OPTIMIZE_NC_DIALOG = {optimize_ids::DIALOG, "NCデータ最適化", "Optimize NC-Data", 300, 196, FLAGS, FONT, 9, OPTIMIZE_NC_ROWS, std::size(OPTIMIZE_NC_ROWS)};

// The height of 210 leaves 8 units below the buttons, which end at 202. The check box row starts
// at y 188, just under the last fields, which end at 181, so more rows would mean moving it down
// too.
const DialogDescription OFFSET_CODES_DIALOG = {offset_code_ids::DIALOG, "工具径補正値(D-CODE)設定", "Setting of D-CODE", 340, 210, FLAGS, FONT, 9, OFFSET_CODES_ROWS, std::size(OFFSET_CODES_ROWS)};

// The tab strip ends at x 296 and the buttons at y 214, within 300 x 222. This dialog reuses the
// ids 1070 for its tab and 1131 for its check box from the offset dialog, so the two can be
// handled alike, while its row ids follow their own scheme.
const DialogDescription WORK_COORDINATES_DIALOG = {work_coordinate_ids::DIALOG, "ワーク座標系の設定", "Setting of Workpiece Coordinate", 300, 222, FLAGS, FONT, 9, WORK_COORDINATES_ROWS, std::size(WORK_COORDINATES_ROWS)};
