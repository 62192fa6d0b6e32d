// Outcome messages in both languages, the message box and the run-log forms, and the
// detail-display question.
#include "nc/run_messages.h"

#include <gtest/gtest.h>

#include "platform/shell/message_ids.h"
#include "tests/nc/run_logs_test_folder.h"

namespace {

// Checks the wording of the outcome messages and where each report ends up. outcome_message turns
// a code into text, report_nc_error and report_message send a text to a box or to the run log, and
// report_nc_warning writes to the log and, in batch mode, to standard error as well. The tests set
// the globals these functions read, then compare the calls recorded by the headless shell or the
// log in the test folder. Tests that append to a running entry call start_log_entry first, and
// log_after_stamp hides the changing time stamp.
class RunMessagesTest : public RunLogsTest {
  protected:
    // Opens the run log in the test folder and starts the entry of subject.
    void start_log_entry(const std::string& subject) {
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(open_run_log(), 1);
        write_run_log_line(subject);
    }
    // The run log's text after the time stamp and its "：".
    // The log after the first time stamp, with the entry still being composed at its end.
    std::string log_after_stamp() {
        // While an entry is open its text is still in run_log.entry, so it is added to what the
        // file holds. This lets the same comparison work before and after close_run_log.
        const std::string text =
            read_text(path(RUN_LOG_FILE_NAME)) + (run_log.entry_open ? run_log.entry : "");
        // This is the full-width colon, which takes several bytes, hence the skip by colon.size();
        // an ASCII colon does not match it.
        const std::string colon = "：";
        const auto at = text.find(colon);
        // Without a separator the whole text comes back, so a failed comparison shows what was
        // really there. Only the first stamp is cut off; that of a second entry would stay in the
        // result.
        return at == std::string::npos ? text : text.substr(at + colon.size());
    }
};

// One row holds the two arguments of outcome_message and the exact text expected in each language;
// two empty strings mean that the code has no message.
struct MessageCase {
    int code;
    int to_log;
    const char* english;
    const char* japanese;
};

TEST_F(RunMessagesTest, OutcomeTextsInBothLanguages) {
    controller_definition.start_code = '%';
    nc_source.main_line = 42;
    nc_source.syntax_error_position = 7;
    nc_source.syntax_error_char = '#';
    // Codes 103, 106 and 108 appear with both to_log values because their texts differ: 106 ends
    // in "(42Line)" for the box but not for the log, whereas 107 keeps the line number even with
    // to_log 1.
    const MessageCase cases[] = {
        {1, 0, "The tool was dameged. (G00 interference)", "工具が破損しました(G00干渉)"},
        {2, 0, "Arbor interfered.", "工具保持具が干渉しました"},
        {3, 1, "Cut in an invalid part of tool length.", "有効刃長を越えて切削しました"},
        {4, 0, "Cut in an invalid part of bottom.", "内径の無効部分で切削しました"},
        {5, 0, "Tool side (*tapa*) interfered.", "工具側テーパ部が干渉しました"},
        {6, 0, "RAPID Interference(Too fast Feedrate).", "早送り干渉(送り速度が速すぎます)"},
        {7, 0, "Too heavy Cutting. Tool was dameged.(General-Cut)",
         "工具が過負荷で破損しました(全面加工部)"},
        {8, 0, "Attachment interfered", "アタッチメントが干渉しました"},
        {9, 0, "Spindle Stop", "主軸回転停止中に干渉しました"},
        {10, 0, "Over Spindle Speed", "主軸回転数が指定範囲を超えています"},
        {101, 0, "G02/G03 IJK Error - Invalid IJK Value.",
         "G02/G03 IJK Error - 始点の半径と終点の半径が大きく異なる"},
        {102, 0, "Zero Feedrate!", "送り速度が0です!"},
        {103, 0, "Start Code(%) is not Fonud !", "開始コード(%)が見つかりません!"},
        {103, 1, "Start Code(%) is Not Found !", "開始コード(%)が見つかりません!"},
        {104, 0, "7\"#\" - Invalid Character!", "7文字目\"#\" - 不正文字検出!"},
        {105, 1, "7th - Double decimal points!", "7文字目 - 小数点重複!"},
        {106, 0, "Over Offset - Reverse Arc!(42Line)", "過剰オフセット - 円弧が反転!(42行目)"},
        {106, 1, "Over Offset - Reverse Arc!", "過剰オフセット - 円弧が反転!"},
        {107, 1, "Over Offset - Alarm(42Line)", "過剰オフセット - アラーム(42行目)"},
        {109, 1, "Move too long for PITCH(MOVE)!", "移動量が大きすぎます(PITCH(MOVE))!"},
        {0, 0, "", ""},
        {11, 0, "", ""},
        {100, 1, "", ""},
        {108, 0, "NURBS Error - Invalid Definition!(42Line)",
         "NURBSエラー - 定義が不正です!(42行目)"},
        {108, 1, "NURBS Error - Invalid Definition!", "NURBSエラー - 定義が不正です!"},
        {110, 0, "", ""},
    };
    for (const MessageCase& c : cases) {
        // The language is read at each call, so one loop can check both texts.
        english_ui = 1;
        EXPECT_EQ(outcome_message(c.code, c.to_log), c.english) << c.code;
        english_ui = 0;
        EXPECT_EQ(outcome_message(c.code, c.to_log), c.japanese) << c.code;
    }
}

TEST_F(RunMessagesTest, ConditionalTexts) {
    // G00PATH 9 after a move that was not along the tool axis only
    controller_definition.rapid_path_type = 9;
    // pure_axis_move has not been set yet; path type 9 gives the softer wording only until the
    // flag is set below.
    EXPECT_EQ(outcome_message(1, 0), "G00 interference or it's possible");
    run_state.pure_axis_move = 1;
    EXPECT_EQ(outcome_message(1, 0), "The tool was dameged. (G00 interference)");

    const std::pair<int, const char*> overloads[] = {
        {CUT_KIND_VERTICAL, "Too heavy Cutting. Tool was dameged.(Vertical-Cut)"},
        {CUT_KIND_UP, "Too heavy Cutting. Tool was dameged.(Up-Cut)"},
        {CUT_KIND_DOWN, "Too heavy Cutting. Tool was dameged.(Down-Cut)"},
        {CUT_KIND_GENERAL, "Too heavy Cutting. Tool was dameged.(General-Cut)"},
    };
    for (const auto& [kind, text] : overloads) {
        run_messages.overload_cut_kind = kind;
        EXPECT_EQ(outcome_message(7, 0), text);
    }

    // The lower limit itself is allowed: 800 is under 1000 and gives the "Low" text, while exactly
    // 1000 falls through to "Over".
    check_modes.spindle_min = 1000.0;
    nc_modal_state.spindle_speed = 800.0;
    EXPECT_EQ(outcome_message(10, 0), "Low Spindle Speed");
    nc_modal_state.spindle_speed = 1000.0;
    EXPECT_EQ(outcome_message(10, 0), "Over Spindle Speed");
}

TEST_F(RunMessagesTest, MessageBoxHasThePathAsTextAndTheMessageAsCaption) {
    report_nc_error(0, 0, "/work/part.nc", 2);
    ASSERT_EQ(platform::headless_state.calls.size(), 1u);
    // The shell records caption, text and flags in that order, so the message comes before the
    // path.
    EXPECT_EQ(platform::headless_state.calls[0],
              "message_box Arbor interfered. | /work/part.nc | 00040000");
    // Codes 0 and 11 have empty texts, so no box opens and the count stays at 1.
    report_nc_error(0, 0, "/work/part.nc", 0);
    report_nc_error(0, 0, "/work/part.nc", 11);
    EXPECT_EQ(platform::headless_state.calls.size(), 1u);
}

TEST_F(RunMessagesTest, LoggedMessageIsAppendedToTheOpenEntryWithoutALineEnd) {
    start_log_entry("/work/part.nc");
    nc_source.main_line = 2;
    report_nc_error(0, 1, "/work/part.nc", 1);
    EXPECT_EQ(log_after_stamp(), "/work/part.nc(2) - The tool was dameged. (G00 interference)");
    EXPECT_TRUE(platform::headless_state.calls.empty());  // no box
    // Closing the log ends the entry, which is where the line end in the next comparison comes
    // from.
    close_run_log();
    EXPECT_EQ(log_after_stamp(), "/work/part.nc(2) - The tool was dameged. (G00 interference)\n");
}

TEST_F(RunMessagesTest, LoggedReverseArcLeavesTheLineToThePrefix) {
    start_log_entry("p.nc");
    nc_source.main_line = 17;
    report_nc_error(0, 1, "p.nc", 106);
    EXPECT_EQ(log_after_stamp(), "p.nc(17) - Over Offset - Reverse Arc!");
}

TEST_F(RunMessagesTest, LoggedMessageWithoutARunLogWritesNothing) {
    // With no log open the call returns 0; it neither creates the file nor falls back to a box.
    EXPECT_EQ(report_message(0, 1, "p.nc", "text", "テキスト"), 0);
    EXPECT_FALSE(exists(path(RUN_LOG_FILE_NAME)));
    EXPECT_TRUE(platform::headless_state.calls.empty());
}

TEST_F(RunMessagesTest, WarningsGoToTheRunLogAndInBatchModeToStandardError) {
    nc_source.nc_path = "/work/part.nc";
    nc_source.main_line = 12;
    // Outside a run (the pre-scan, a path search) nothing is reported.
    report_nc_warning("Sub-program missing", "サブプログラムなし");
    EXPECT_FALSE(exists(path(RUN_LOG_FILE_NAME)));
    // A run that does not log: an entry of its own.
    run_state.run_mode = RUN_MODE_REAL;
    report_nc_warning("Sub-program missing", "サブプログラムなし");
    // The text ends with a line end because no run entry was open and the warning completed its
    // own.
    EXPECT_EQ(log_after_stamp(), "/work/part.nc(12) - Sub-program missing\n");
    EXPECT_TRUE(platform::headless_state.calls.empty());  // no box stops the run
    // log_after_stamp cuts at the first stamp, so the earlier entry must go before the next one is
    // checked.
    std::filesystem::remove(path(RUN_LOG_FILE_NAME));
    // A logging batch run: appended to the run's entry, and one line on standard error.
    batch_mode = 1;
    run_state.run_log_active = 1;
    english_ui = 0;
    start_log_entry("/work/part.nc");
    ::testing::internal::CaptureStderr();
    report_nc_warning("Sub-program missing", "サブプログラムなし");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kirnex: /work/part.nc: (12) - サブプログラムなし\n");
    // No line end here: the warning joined the run's entry, which is still open.
    EXPECT_EQ(log_after_stamp(), "/work/part.nc(12) - サブプログラムなし");
}

TEST_F(RunMessagesTest, WarningsInsideASubprogramNameItAndItsLine) {
    nc_source.nc_path = "p.nc";
    nc_source.main_line = 3;
    run_state.run_mode = RUN_MODE_SKIP;
    subprogram_stack.depth = 1;
    subprogram_stack.levels[1].name = "O2000";
    subprogram_stack.levels[1].line = 7;
    report_nc_warning("T25 is beyond MAX MAGAZINE", "T25");
    EXPECT_EQ(log_after_stamp(), "p.nc(3) - T25 is beyond MAX MAGAZINE (O2000 line 7)\n");
}

TEST_F(RunMessagesTest, DetailDisplayQuestion) {
    define_settings.display_guidance = 2;  // DETAIL: yes without asking
    EXPECT_EQ(ask_detail_display(0), 1);
    define_settings.display_guidance = 0;  // NO
    EXPECT_EQ(ask_detail_display(0), 0);
    EXPECT_TRUE(platform::headless_state.calls.empty());

    define_settings.display_guidance = 1;  // YES: ask
    // The answers are used in order, one for each box: No gives 0, then Yes gives 1.
    platform::headless_state.message_box_answers = {platform::IDNO, platform::IDYES};
    EXPECT_EQ(ask_detail_display(0), 0);
    english_ui = 0;
    EXPECT_EQ(ask_detail_display(0), 1);
    ASSERT_EQ(platform::headless_state.calls.size(), 2u);
    EXPECT_EQ(platform::headless_state.calls[0],
              "message_box Skip Displaying | Detail Display? | 00040024");
    EXPECT_EQ(platform::headless_state.calls[1],
              "message_box 現在表示が間引かれています | 精度を上げても良いですか？ | 00040024");
}

}  // namespace
