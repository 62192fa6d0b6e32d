// The main menu tree and the mouse-tool menu. Items that need a workpiece start greyed;
// enable_workpiece_menus enables them once one exists. The order of the rows is the order
// of the message file's menu lines (separators take no line): 8 titles, 9 submenu titles
// and 98 commands.
#include "resources/main_menu.h"

#include "app/menu_command.h"

namespace {

using platform::MENU_ROW_GRAYED;
using platform::MenuRow;
using platform::MenuRowKind;

// Title of a menu (level 0) or of a submenu (level 1). It has no command, so its id is 0, and this
// helper cannot grey it. The tree has no closing rows: the rows after a title that are one level
// deeper belong to it, and the first row back at its own level or above ends it. A title therefore
// has to come directly before its own rows, and a wrong level on one row moves that row, and
// possibly those after it, to another menu.
constexpr MenuRow popup(int level, const char* jp, const char* en) {
    return MenuRow{level, MenuRowKind::popup, 0, jp, en, 0};
}
// A command row. The id comes from app/menu_command.h, and the same id may stand in more than one
// menu. The flags default to 0, an item that is enabled from the start, so only the rows that
// differ have to name GREY. The Japanese text comes before the English one, and since both are
// plain strings the compiler does not notice when they are exchanged. The "&" marks the access
// key, which should differ among the items of one menu.
constexpr MenuRow item(int level, int id, const char* jp, const char* en, unsigned flags = 0) {
    return MenuRow{level, MenuRowKind::item, id, jp, en, flags};
}
// Only a dividing line: it has no captions and no id, so code that walks the rows has to test the
// kind before it uses either text. The level still counts, because a separator with the wrong
// level would end or leave the submenu around it.
constexpr MenuRow separator(int level) {
    return MenuRow{level, MenuRowKind::separator, 0, nullptr, nullptr, 0};
}

// A short name that keeps the table readable. It sets only the state at the start; an item marked
// with it stays unusable until enable_workpiece_menus, or other code, enables its command. A new
// command that works on the workpiece needs the mark here and also has to be covered there.
constexpr unsigned GREY = MENU_ROW_GRAYED;

}  // namespace

const MenuRow MAIN_MENU_ROWS[] = {
    popup(0, "NCデータ(&N)", "NC Data(&N)"),
    item(1, CMD_SELECT_NC, "選択（&S）", "Select(&S)"),
    item(1, CMD_SELECT_NC_DEFINE_WORK, "選択して最適被切削材定義(&W)", "Select and Define Work(&W)"),
    item(1, CMD_REPORT, "帳票出力（&V）", "Verification Report(&V)"),
    separator(1),
    item(1, CMD_EDIT_NC, "エディター編集(&E)", "Edit with Editor(&E)"),
    separator(1),
    item(1, CMD_EXIT, "終了（&X）", "Exit(&X)"),

    popup(0, "被切削材(&W)", "Work(&W)"),
    item(1, CMD_LOAD_WORK, "DMF,STL,,,読み込み(&L)", "Load DMF,STL,...(&L)"),
    item(1, CMD_LOAD_WORK_REVERSE, "DMF,STL,,, → 反転/プレス(&H)", "Load DMF,STL,... -> Flip/Press(&H)"),
    item(1, CMD_LOAD_WORK_ROTARY, "DMF,STL,,, → 軸振り(&R)", "Load DMF,STL,... -> Tilt(&R)"),
    item(1, CMD_DEFINE_WORK_2POINTS, "２点指示定義(&D)", "Define by 2 Points(&D)"),
    item(1, CMD_DEFINE_WORK_ORIGIN, "ワーク座標原点基準定義(&W)", "Define by Work Origin(&W)"),
    item(1, CMD_SAVE_WORK, "DMF,STL,VRML,,,保存(&S)", "Save DMF,STL,VRML,...(&S)", GREY),
    separator(1),
    item(1, CMD_OFFSET_WORK, "オフセット(&O)", "Offset(&O)", GREY),
    item(1, CMD_XYZ_CUT, "XYZ値カット(&Z)", "XYZ Cut(&Z)", GREY),
    item(1, CMD_ROTATE_MIRROR, "回転／ミラー(&K)", "Rotate/Mirror(&K)", GREY),
    item(1, CMD_MOVE_WORK, "移動(&M)", "Move(&M)", GREY),
    item(1, CMD_MERGE_WORK, "マージ(&G)", "Merge(&G)", GREY),
    item(1, CMD_THIN_WORK, "間引き(&T)", "Thin Out(&T)", GREY),
    separator(1),
    item(1, CMD_PAINT_ALL, "ペンキの全面塗り(&A)", "Paint All(&A)", GREY),
    item(1, CMD_STRIP_PAINT, "ペンキをはがす(&C)", "Strip Paint(&C)", GREY),
    item(1, CMD_STRIP_PEN, "ペンの色をはがす(&E)", "Strip Pen Color(&E)", GREY),
    item(1, CMD_EMPHASIS, "ペン/ペンキの強調表示(&X)", "Emphasize Pen/Paint(&X)", GREY),
    separator(1),
    item(1, CMD_REFERENCE_SHAPE, "基準形状指定(&B)", "Basic Model(&B)", GREY),
    item(1, CMD_DIFFERENCE_PAINT, "差分塗り(&F)", "Difference Paint(&F)", GREY),
    popup(1, "差分表示(&Y)", "Difference Display(&Y)"),
    item(2, CMD_DIFF_DISPLAY_TEMP, "一時表示(&T)", "Temporary(&T)"),
    item(2, CMD_DIFF_DISPLAY_ALWAYS, "常時表示(&A)", "Always(&A)"),
    item(1, CMD_REMOVED_VOLUME, "除去体積算出(&V)", "Removed Volume(&V)", GREY),
    separator(1),
    item(1, CMD_SAVE_IMAGE, "画像保存(&I)", "Save Image(&I)", GREY),
    item(1, CMD_PRINT, "印刷(&P)", "Print(&P)", GREY),

    popup(0, "加工(&R)", "Run(&R)"),
    item(1, CMD_RUN_REAL, "実加工(&R)", "Real Cutting(&R)"),
    item(1, CMD_RUN_SKIP, "スキップ加工(&S)", "Skip Cutting(&S)"),
    item(1, CMD_RUN_RESULT, "加工して結果表示(&T or F5キー)", "Cut and Show Result(&T or F5)"),
    item(1, CMD_RUN_OPTIMIZE, "加工＆最適化NC出力(&O)", "Cut with Optimized NC Output(&O)"),
    item(1, CMD_FAST_SKIP, "高速版／スキップ加工(&P)", "Fast/Skip Cutting(&P)"),
    item(1, CMD_FAST_RESULT, "高速版／加工して結果表示(&F or F7キー)", "Fast/Cut and Show Result(&F or F7)"),
    separator(1),
    item(1, CMD_TIP_PATH, "工具先端パス表示(&D or F6キー)", "Tool Tip Path(&D or F6)"),
    item(1, CMD_COMMAND_PATH, "指令点パス表示(&E)", "Command Point Path(&E)"),
    separator(1),
    popup(1, "停止位置(&A)", "Stop Position(&A)"),
    item(2, CMD_STOP_NONE, "ノンストップ(&N)", "Non Stop(&N)"),
    item(2, CMD_STOP_M00, "M00停止(&M)　通常モード", "Stop at M00(&M) Normal"),
    item(2, CMD_STOP_M01, "M01も停止(&O) ｵﾌﾟｼｮﾅﾙｽﾄｯﾌﾟ", "Stop at M01 too(&O) Optional Stop"),
    item(2, CMD_STOP_SINGLE, "シングルブロック(&S)", "Single Block(&S)"),
    item(2, CMD_STOP_DEFINED, "指定位置で停止(&D) CTLファイルで定義", "Stop at Defined Positions(&D) of the CTL File"),
    item(1, CMD_BLOCK_SKIP, "オプショナルブロックスキップ設定(&B)", "Optional Block Skip(&B)"),
    separator(1),
    popup(1, "早送り干渉チェック(&1)", "Rapid Move Check(&1)"),
    item(2, CMD_RAPID_CHECK_ABORT, "する/干渉時中断(&Y）", "Yes/Abort at Interference(&Y)"),
    item(2, CMD_RAPID_CHECK_PAUSE, "する/干渉時一時停止(&S)", "Yes/Pause at Interference(&S)"),
    item(2, CMD_RAPID_CHECK_OFF, "しない/強行切削(&N)", "No/Force Cutting(&N)"),
    popup(1, "アーバー/テーパー干渉チェック(&2)", "Arbor/Taper Check(&2)"),
    item(2, CMD_ARBOR_CHECK_ABORT, "する/干渉時中断(&Y) - 高速版では一部対応", "Yes/Abort at Interference(&Y) - Partly in Fast"),
    item(2, CMD_ARBOR_CHECK_PAUSE, "する/干渉時一時停止(&S) - 高速版では一部対応", "Yes/Pause at Interference(&S) - Partly in Fast"),
    item(2, CMD_ARBOR_CHECK_FORCE, "しない/定義形状で強行切削(&C) - 高速版では一部対応", "No/Force Cutting with the Shape(&C) - Partly in Fast"),
    item(2, CMD_ARBOR_CHECK_LENGTH, "しない/必要な突き出し長算出(&O) - 高速版では無効", "No/Compute the Required Projection(&O) - Not in Fast"),
    item(2, CMD_ARBOR_CHECK_IGNORE, "しない/定義形状無視(&N)", "No/Ignore the Shape(&N)"),
    popup(1, "有効刃長チェック(&3)", "Effective Length Check(&3)"),
    item(2, CMD_LENGTH_CHECK_ABORT, "する/干渉時中断(&Y) - 高速版では一部対応", "Yes/Abort at Interference(&Y) - Partly in Fast"),
    item(2, CMD_LENGTH_CHECK_PAUSE, "する/干渉時一時停止(&S) - 高速版では一部対応", "Yes/Pause at Interference(&S) - Partly in Fast"),
    item(2, CMD_LENGTH_CHECK_LENGTH, "しない/必要な有効刃長算出(&O) - 高速版では無効", "No/Compute the Required Length(&O) - Not in Fast"),
    item(2, CMD_LENGTH_CHECK_FORCE, "しない/強行切削(&N)", "No/Force Cutting(&N)"),
    popup(1, "チップ幅/中心高さチェック(&4)", "Tip Width/Centre Height Check(&4)"),
    item(2, CMD_TIP_CHECK_ABORT, "する/干渉時中断(&Y) - 高速版では一部対応", "Yes/Abort at Interference(&Y) - Partly in Fast"),
    item(2, CMD_TIP_CHECK_PAUSE, "する/干渉時一時停止(&S) - 高速版では一部対応", "Yes/Pause at Interference(&S) - Partly in Fast"),
    item(2, CMD_TIP_CHECK_LENGTH, "しない/必要なチップ幅or中心高さ(&O) - 高速版では無効", "No/Compute the Required Width or Height(&O) - Not in Fast"),
    item(2, CMD_TIP_CHECK_FORCE, "しない/強行切削(&N)", "No/Force Cutting(&N)"),
    separator(1),
    item(1, CMD_CONTROL_POINT, "制御点座標値設定(&X)", "Control Point(&X)"),
    item(1, CMD_D_CODES, "工具径補正値設定(&K)", "Tool Radius Offsets(&K)"),
    item(1, CMD_H_CODES, "工具長補正値設定(&L)", "Tool Length Offsets(&L)"),
    item(1, CMD_WORK_COORDINATES, "ワーク座標系設定(&W)", "Work Coordinates(&W)"),

    popup(0, "設定ファイル(&T)", "Setting Files(&T)"),
    item(1, CMD_SELECT_TTL, "工具設定ファイルの指定(&T or F2キー)", "Tool File(&T or F2)"),
    item(1, CMD_SELECT_CTL, "コントローラー定義ファイルの指定(&C or F3キー)", "Controller Definition(&C or F3)"),
    item(1, CMD_SELECT_MTL, "機械定義ファイルの指定(&M or F4キー)", "Machine Definition(&M or F4)"),

    popup(0, "表示制御(&P)", "Display(&P)"),
    item(1, CMD_PATH_DURING_RUN, "加工時のパス表示(&D)", "Path while Cutting(&D)"),
    item(1, CMD_PATH_IN_RESULT, "結果表示時のパス表示(&P)", "Path in the Result(&P)"),
    item(1, CMD_PATH_POINTS, "パスの構成点表示(&C)", "Path Construction Points(&C)"),
    item(1, CMD_AXES_DISPLAY, "座標軸／スタート点表示(&O)", "Axes/Start Point(&O)"),
    item(1, CMD_BOUNDING_BOX, "バウンダリーボックスの表示(&X)", "Boundary Box(&X)"),
    item(1, CMD_TOOL_DISPLAY, "工具表示(&T)", "Tool(&T)"),
    separator(1),
    item(1, CMD_MESH_DISPLAY, "メッシュ表示(&H) - 高速", "Mesh(&H) - Fast"),
    item(1, CMD_DISPLAY_PRECISION, "表示精度最適化(&N) - 高速", "Optimize Display Precision(&N) - Fast"),
    popup(1, "色分け(&L)", "Color Mode(&L)"),
    item(2, CMD_COLOR_BY_TOOL, "切削工具別/PEN1～7(&P)", "By Tool/PEN1-7(&P)"),
    item(2, CMD_COLOR_BY_DIRECTION, "切削方向別/ｱｯﾌﾟ,ﾀﾞｳﾝ,垂直(&C)", "By Cutting Direction/Up,Down,Vertical(&C)"),
    item(1, CMD_COLOR_SETTINGS, "色の設定(&W)", "Colors(&W)"),
    item(1, CMD_DISCOLORATION, "被切削材変色域の指定(&A)", "Discoloration Range(&A)"),
    separator(1),
    item(1, CMD_EXPAND_RATE, "拡大縮小率の設定(&E)", "Zoom Ratio(&E)"),
    item(1, CMD_AUTO_RESIZE, "画面サイズ変更時のサイズ調整(&R)", "Fit the View on Resizing(&R)"),
    // The rotate tool is also here, so the mouse goes back to turning the view without the
    // right-click menu.
    item(1, CMD_MOUSE_ROTATE, "マウスを視点回転に戻す(&V)", "Mouse Back to Rotating the View(&V)"),
    separator(1),
    item(1, CMD_COMMAND_BAR, "コマンドメニュー表示(&M)", "Command Menu(&M)"),
    item(1, CMD_TOOL_PANEL, "工具表示ダイアログ表示(&C)", "Tool Dialog(&C)"),
    item(1, CMD_PROGRESS_BAR, "進行状況(プログレスバー)表示(&B)", "Progress Bar(&B)"),

    popup(0, "オプション(&O)", "Options(&O)"),
    item(1, CMD_PITCH, "ピッチ（精度）指定(&P)", "Pitch (Accuracy)(&P)"),
    item(1, CMD_TOOL_PARAMETERS, "道具パラメータ設定(&T)", "Hand Tool Parameters(&T)"),
    item(1, CMD_START_STATE, "起動時の状態設定(&I)", "Start-up State(&I)"),
    separator(1),
    popup(1, "保存レベル(&L)", "Save Level(&L)"),
    item(2, CMD_SAVE_LEVEL_1, "レベル&1：形状のみ", "Level &1: Shape Only"),
    item(2, CMD_SAVE_LEVEL_2, "レベル&2：ペンキ,ペン,切削方向含む", "Level &2: with Paint, Pens, Cutting Directions"),
    item(2, CMD_SAVE_LEVEL_3, "レベル&3：切削行番号含む", "Level &3: with Cutting Line Numbers"),
    popup(1, "保持レベル(&M)", "Retention Level(&M)"),
    item(2, CMD_RETENTION_LEVEL_1, "&1：「C」ｷｰ(ﾊﾞｯｸｱｯﾌﾟ)有効,NC検索可能", "&1: Key C (Backup) On, NC Search On"),
    item(2, CMD_RETENTION_LEVEL_2, "&2：「C」ｷｰ有効,NC検索不能(消費ﾒﾓﾘ22%減)", "&2: Key C On, NC Search Off (22% Less Memory)"),
    item(2, CMD_RETENTION_LEVEL_3, "&3：「C」ｷｰ無効,NC検索可能(消費ﾒﾓﾘ28%減)", "&3: Key C Off, NC Search On (28% Less Memory)"),
    item(2, CMD_RETENTION_LEVEL_4, "&4：「C」ｷｰ無効,NC検索不能(消費ﾒﾓﾘ50%減)", "&4: Key C Off, NC Search Off (50% Less Memory)"),
    separator(1),
    item(1, CMD_SOUND, "音の出力(&S)", "Sound(&S)"),

    popup(0, "出力(&A)", "Output(&A)"),
    item(1, CMD_WRITE_STROKES_NC, "NCデータ出力(&O)", "NC Data of the Strokes(&O)"),

    popup(0, "ヘルプ(&H)", "Help(&H)"),
    item(1, CMD_HELP, "ヘルプ(&H or F1キー)", "Help(&H or F1)"),
    item(1, CMD_HOME_PAGE, "ホームページへ(&G)", "Home Page(&G)"),
    separator(1),
    item(1, CMD_VERSION_INFO, "バージョン/環境情報(&A)", "Version/Environment(&A)"),
};

// Counts every row, separators included, so it is larger than the number of message lines and must
// not be used as their count. The division gives the right result only here, where the array's
// full type is known; applied to a pointer to the rows it would compile and give a wrong number.
const std::size_t MAIN_MENU_ROW_COUNT = sizeof MAIN_MENU_ROWS / sizeof MAIN_MENU_ROWS[0];

// The rows are filled by position: command, number, flag, Japanese text, English text. The numbers
// follow no order, so they cannot be worked out from the row index, and "Light Direction" is the
// one row with the flag set. The size is fixed by MOUSE_TOOL_MENU_COUNT: a row too many stops the
// build, but a row too few compiles and leaves a zeroed entry with null texts at the end, so
// change the count together with the rows. CMD_MOUSE_ROTATE is also in the Display menu above, and
// both entries send the same command.
const MouseToolMenuRow MOUSE_TOOL_MENU_ROWS[MOUSE_TOOL_MENU_COUNT] = {
    {CMD_MOUSE_ROTATE, 228, false, "視点回転", "Rotate"},
    {CMD_MOUSE_MEASURE_DRAG, 154, false, "測定", "Measure"},
    {CMD_MOUSE_MEASURE_A, 264, false, "測定(高さで停止)", "Measure, Stop at Height"},
    {CMD_MOUSE_WELD, 155, false, "溶接", "Weld"},
    {CMD_MOUSE_GRIND, 150, false, "グラインダー", "Grind"},
    {CMD_MOUSE_LIGHT_DIRECTION, 260, true, "光源方向", "Light Direction"},
    {CMD_MOUSE_NC_SEARCH, 149, false, "測定＆NC検索", "Measure and NC Search"},
    {CMD_MOUSE_MEASURE_B, 270, false, "測定(切削で停止)", "Measure, Stop at Cut"},
    {CMD_MOUSE_BRUSH, 151, false, "刷毛", "Brush"},
    {CMD_MOUSE_HERA, 152, false, "ヘラ", "Spatula"},
    {CMD_MOUSE_SAND, 153, false, "紙やすり", "Sand"},
};
