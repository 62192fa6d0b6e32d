// Diagnostic lines on standard error: one whole line per message, a status line that is
// rewritten in place only on a terminal and ended before the next message.
#include "platform/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Compares the exact bytes that the diagnostic functions write by pointing the global
// diagnostic_output at a memory stream. The tests then call the writers and read the result
// through written(). TearDown detaches the global before closing the stream, so that it never
// refers to a closed one.
class DiagnosticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_diagnostic_output();
        stream_ = open_memstream(&buffer_, &size_);
        diagnostic_output.stream = stream_;
    }
    void TearDown() override {
        reset_diagnostic_output();
        std::fclose(stream_);
        // The buffer of open_memstream belongs to the caller and may be freed only after fclose.
        std::free(buffer_);
    }
    std::string written() {
        // buffer_ and size_ are brought up to date only by a flush or close.
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }
    std::FILE* stream_ = nullptr;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
};

TEST_F(DiagnosticsTest, EachMessageIsOneLine) {
    EXPECT_EQ(diagnostic_line("Work Size", "Memory over! Try again!"),
              "kirnex: Work Size: Memory over! Try again!\n");
    EXPECT_EQ(diagnostic_line("", "plain"), "kirnex: plain\n");
    // CR and LF each become one blank, hence two blanks between the words.
    EXPECT_EQ(diagnostic_line("a\nb", "two\r\nlines"), "kirnex: a b: two  lines\n");
    write_diagnostic_line("/nc/prog.nc", "(12) - Zero Feedrate!");
    EXPECT_EQ(written(), "kirnex: /nc/prog.nc: (12) - Zero Feedrate!\n");
}

TEST_F(DiagnosticsTest, StatusLineOnlyOnATerminalAndEndedBeforeAMessage) {
    diagnostic_output.terminal = 0;
    write_status_line("Cutting: 10.0%");
    end_status_line();
    EXPECT_EQ(written(), "");

    diagnostic_output.terminal = 1;
    write_status_line("Cutting: 10.0%");
    write_status_line("Cutting: 55.0%");
    // The status line is still open, so a newline must come before the message.
    write_diagnostic_line("Work Size", "Memory over! Try again!");
    end_status_line();  // nothing left open
    EXPECT_EQ(written(),
              "\rCutting: 10.0%\x1b[K\rCutting: 55.0%\x1b[K\n"
              "kirnex: Work Size: Memory over! Try again!\n");
}

}  // namespace
