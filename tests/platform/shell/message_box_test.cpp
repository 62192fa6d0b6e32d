// Message boxes: the default answers, scripted answers, and batch mode, where no box is
// shown even when a native backend is present.
#include "platform/shell/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/diagnostics.h"
#include "platform/shell/backend.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// Checks which answer message_box gives, and from where: a scripted answer, a native box, or the
// default that follows from the style. The tests compare the return value with the calls recorded
// by the headless backend and, in batch mode, with the text written to the diagnostic stream.
// Batch mode and that stream are global, so TearDown restores both, even after a test that stopped
// early.
class MessageBoxTest : public ShellTest {
  protected:
    void TearDown() override {
        batch_mode = 0;
        reset_diagnostic_output();
        ShellTest::TearDown();
    }
};

// In batch mode nobody sees a box: its caption and text go to standard error as one line.
TEST_F(MessageBoxTest, BatchModeWritesEachBoxAsOneLineOnStandardError) {
    char* buffer = nullptr;
    std::size_t size = 0;
    // open_memstream grows the buffer itself. Pointer and size are valid only after a flush or
    // close, hence the fflush before the comparison, and the buffer must be released with free.
    std::FILE* stream = open_memstream(&buffer, &size);
    diagnostic_output.stream = stream;
    message_box(0, "shown", "Window", MB_OK);  // a box somebody sees: no line
    batch_mode = 1;
    EXPECT_EQ(message_box(0, "Memory over! Try again!", "Work Size", MB_OK | MB_TOPMOST), IDOK);
    EXPECT_EQ(message_box(0, "Is the most suitable work set?", "KIRNEX2000", MB_YESNO), IDYES);
    std::fflush(stream);
    EXPECT_EQ(std::string(buffer, size),
              "kirnex: Work Size: Memory over! Try again!\n"
              "kirnex: KIRNEX2000: Is the most suitable work set?\n");
    EXPECT_EQ(headless_state.calls.size(), 3u);  // every box is still recorded
    // The output is reset before the stream is closed, so that diagnostic_output does not keep a
    // pointer to a closed stream.
    reset_diagnostic_output();
    std::fclose(stream);
    std::free(buffer);
}

TEST_F(MessageBoxTest, DefaultAnswerFollowsButtonsAndDefaultButton) {
    struct Case {
        unsigned style;
        int answer;
    } cases[] = {
        {MB_OK | MB_TOPMOST, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION | MB_TOPMOST, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
    };
    // The default button picks the answer by its place: the second of MB_YESNO is No, the third of
    // MB_YESNOCANCEL is Cancel.
    for (const Case& c : cases) {
        EXPECT_EQ(message_box(0, "text", "caption", c.style), c.answer) << c.style;
    }
}

TEST_F(MessageBoxTest, ScriptedAnswersAreTakenInOrderAndEveryBoxIsRecorded) {
    headless_state.message_box_answers = {IDNO, IDYES};
    EXPECT_EQ(
        message_box(0, "Is the one of the program side folder acceptable?", "/nc/a.nc", MB_YESNO),
        IDNO);
    EXPECT_EQ(message_box(0, "b", "c", MB_YESNO), IDYES);
    EXPECT_EQ(message_box(0, "b", "c", MB_YESNO), IDYES);  // the default again
    ASSERT_EQ(headless_state.calls.size(), 3u);
    // The record puts the caption before the text and ends with the style as eight digits;
    // MB_YESNO is 4.
    EXPECT_EQ(headless_state.calls[0],
              "message_box /nc/a.nc | Is the one of the program side folder acceptable? | "
              "00000004");
}

TEST_F(MessageBoxTest, BatchModeNeverWaitsOnANativeBox) {
    static int shown = 0;
    shown = 0;
    shell_backend.message_box = [](WindowId, const std::string&, const std::string&,
                                   unsigned) -> int {
        ++shown;
        // Differs from the default for MB_YESNO, so the return value shows whether the native box
        // or batch mode answered.
        return IDNO;
    };
    EXPECT_EQ(message_box(0, "a", "b", MB_YESNO), IDNO);
    batch_mode = 1;
    EXPECT_EQ(message_box(0, "a", "b", MB_YESNO | MB_TOPMOST), IDYES);
    // Still 1 from the first call: in batch mode the hook was not called.
    EXPECT_EQ(shown, 1);
}

}  // namespace
