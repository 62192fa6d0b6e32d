// Outcome messages of the runs and the NC checks; see run_messages.h. Texts are the
// program's own, typing included, because users and scripts search for them.
#include "nc/run_messages.h"

#include <cstdio>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/run_log.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "platform/diagnostics.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/stamp_result.h"

// Turns outcome codes and program warnings into text in the interface language and delivers it to
// a message box or to the run log with a diagnostic line. A code is sought in a table of fixed
// texts first; the others are worded from the controller, run, modal and NC source state, so that
// state must still describe the failing block when the message is built. Errors, and warnings of a
// logging run, go out through report_message; other warnings write their own log entry. The
// question about the detailed display uses none of this.
RunMessages run_messages;

// Assigning a fresh record takes the start values from the header, so a field added there is reset
// without a change here.
void reset_run_messages() {
    run_messages = RunMessages{};
}

namespace {

constexpr int RAPID_PATH_CLEARANCE_FIRST = 9;  // G00PATH 9

// The code column is an outcome code in the first table and a cut kind in the second, so the two
// must not be searched with each other's keys. Both languages are kept and the choice is made at
// each call.
struct OutcomeText {
    int code;
    const char* english;
    const char* japanese;
};

// Codes whose message depends on nothing but the language.
const OutcomeText FIXED_TEXTS[] = {
    {2, "Arbor interfered.", "工具保持具が干渉しました"},
    {3, "Cut in an invalid part of tool length.", "有効刃長を越えて切削しました"},
    {4, "Cut in an invalid part of bottom.", "内径の無効部分で切削しました"},
    {5, "Tool side (*tapa*) interfered.", "工具側テーパ部が干渉しました"},
    {6, "RAPID Interference(Too fast Feedrate).", "早送り干渉(送り速度が速すぎます)"},
    {8, "Attachment interfered", "アタッチメントが干渉しました"},
    {9, "Spindle Stop", "主軸回転停止中に干渉しました"},
    {101, "G02/G03 IJK Error - Invalid IJK Value.",
     "G02/G03 IJK Error - 始点の半径と終点の半径が大きく異なる"},
    {102, "Zero Feedrate!", "送り速度が0です!"},
    {109, "Move too long for PITCH(MOVE)!", "移動量が大きすぎます(PITCH(MOVE))!"},
};

// Code 7 by the cut kind of the over-load.
const OutcomeText OVERLOAD_TEXTS[] = {
    {CUT_KIND_VERTICAL, "Too heavy Cutting. Tool was dameged.(Vertical-Cut)",
     "工具が過負荷で破損しました(垂直加工部)"},
    {CUT_KIND_UP, "Too heavy Cutting. Tool was dameged.(Up-Cut)",
     "工具が過負荷で破損しました(アップカット部)"},
    {CUT_KIND_DOWN, "Too heavy Cutting. Tool was dameged.(Down-Cut)",
     "工具が過負荷で破損しました(ダウンカット部)"},
};

std::string pick(const OutcomeText& t) {
    return ui_text(t.english, t.japanese);
}

// The format must consume exactly one int, since nothing else is passed. Text beyond 159 bytes is
// cut, not overrun.
std::string formatted(const char* format, int number) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, number);
    return buffer;
}

// The milder wording needs both path type 9 and a move that is not purely along the tool axis;
// type 9 with pure_axis_move 1 still reports a damaged tool.
std::string rapid_message() {
    if (controller_definition.rapid_path_type == RAPID_PATH_CLEARANCE_FIRST &&
        !run_state.pure_axis_move) {
        return ui_text("G00 interference or it's possible",
                       "G00干渉、もしくはその可能性があります");
    }
    return ui_text("The tool was dameged. (G00 interference)", "工具が破損しました(G00干渉)");
}

// A cut kind that no table row names gets the General-Cut text.
std::string overload_message() {
    for (const OutcomeText& t : OVERLOAD_TEXTS) {
        if (t.code == run_messages.overload_cut_kind) return pick(t);
    }
    return ui_text("Too heavy Cutting. Tool was dameged.(General-Cut)",
                   "工具が過負荷で破損しました(全面加工部)");
}

// Only the lower limit is compared, so the caller must already know the speed is out of range.
// With a minimum of 500, a speed of 300 reads as low, while anything from 500 up is reported as
// over.
std::string spindle_range_message() {
    if (check_modes.spindle_min > nc_modal_state.spindle_speed) {
        return ui_text("Low Spindle Speed", "主軸回転数が指定範囲より少ないです");
    }
    return ui_text("Over Spindle Speed", "主軸回転数が指定範囲を超えています");
}

std::string start_code_message(int to_log) {
    const std::string code(1, controller_definition.start_code);
    if (to_log) {
        return english_ui ? "Start Code(" + code + ") is Not Found !"
                          : "開始コード(" + code + ")が見つかりません!";
    }
    return english_ui ? "Start Code(" + code + ") is not Fonud !"
                      : "開始コード(" + code + ")が見つかりません!";
}

// Position 5 and character @ give 5"@" - Invalid Character! in English.
std::string invalid_character_message() {
    char buffer[96];
    const char* format =
        english_ui ? "%d\"%c\" - Invalid Character!" : "%d文字目\"%c\" - 不正文字検出!";
    std::snprintf(buffer, sizeof buffer, format, nc_source.syntax_error_position,
                  nc_source.syntax_error_char);
    return buffer;
}

}  // namespace

// The fixed table wins over the switch: a code added to both would never reach its case. A code
// found in neither yields an empty string, which report_nc_error takes as nothing to show.
std::string outcome_message(int code, int to_log) {
    for (const OutcomeText& t : FIXED_TEXTS) {
        if (t.code == code) return pick(t);
    }
    const int line = nc_source.main_line;
    switch (code) {
        case 1:
            return rapid_message();
        case 7:
            return overload_message();
        case 10:
            return spindle_range_message();
        case 103:
            return start_code_message(to_log);
        case 104:
            return invalid_character_message();
        case 105:
            return formatted(ui_text("%dth - Double decimal points!", "%d文字目 - 小数点重複!"),
                             nc_source.syntax_error_position);
        case 106:
            if (to_log)
                return ui_text("Over Offset - Reverse Arc!", "過剰オフセット - 円弧が反転!");
            return formatted(ui_text("Over Offset - Reverse Arc!(%dLine)",
                                     "過剰オフセット - 円弧が反転!(%d行目)"),
                             line);
        case 107:
            return formatted(
                ui_text("Over Offset - Alarm(%dLine)", "過剰オフセット - アラーム(%d行目)"), line);
        case 108:
            if (to_log)
                return ui_text("NURBS Error - Invalid Definition!",
                               "NURBSエラー - 定義が不正です!");
            return formatted(ui_text("NURBS Error - Invalid Definition!(%dLine)",
                                     "NURBSエラー - 定義が不正です!(%d行目)"),
                             line);
        default:
            return std::string();
    }
}

int report_message(platform::WindowId window, int to_log, const std::string& body_text,
                   const std::string& message_en, const std::string& message_jp) {
    const std::string& message = english_ui ? message_en : message_jp;
    if (!to_log) {
        return platform::message_box(window, body_text, message,
                                     platform::MB_OK | platform::MB_TOPMOST);
    }
    // The longest int makes a prefix of 16 characters, so 32 bytes always hold it.
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "(%d) - ", nc_source.main_line);
    append_run_log(prefix + message);
    write_diagnostic_line(body_text, prefix + message);
    return 0;
}

void report_nc_warning(const std::string& message_en, const std::string& message_jp) {
    if (run_state.run_mode == RUN_MODE_IDLE) return;
    std::string en = message_en, jp = message_jp;
    if (subprogram_stack.depth > 0) {
        const SubprogramLevel& level = current_subprogram_level();
        char where[96];
        std::snprintf(where, sizeof where, " (%s line %d)", level.name.c_str(), level.line);
        en += where;
        std::snprintf(where, sizeof where, "（%s %d行目）", level.name.c_str(), level.line);
        jp += where;
    }
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "(%d) - ", nc_source.main_line);
    const std::string line = prefix + (english_ui ? en : jp);
    if (run_state.run_log_active) {
        // The texts go without the prefix built above, since report_message adds its own; passing
        // the finished line would number it twice.
        report_message(0, 1, nc_source.nc_path, en, jp);  // also its diagnostic line
        return;
    }
    write_run_log_entry(nc_source.nc_path, line);
    // This path bypasses report_message, so the diagnostic line has to be written here, and only
    // in batch mode.
    if (batch_mode) write_diagnostic_line(nc_source.nc_path, line);
}

void report_nc_error(platform::WindowId window, int to_log, const std::string& body_text,
                     int code) {
    const std::string message = outcome_message(code, to_log);
    if (message.empty()) return;
    // The message is already in the interface language, so it fills both parameters and either
    // choice gives the same text.
    report_message(window, to_log, body_text, message, message);
}

int ask_detail_display(platform::WindowId window) {
    switch (define_settings.display_guidance) {
        case 0:
            return 0;
        case 1: {
            const int answer = platform::message_box(
                window, ui_text("Detail Display?", "精度を上げても良いですか？"),
                ui_text("Skip Displaying", "現在表示が間引かれています"),
                platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TOPMOST);
            // Any answer other than Yes keeps the thinned display.
            return answer == platform::IDYES ? 1 : 0;
        }
        // Every setting except 0 and 1 switches to detail without asking.
        default:
            return 1;
    }
}
