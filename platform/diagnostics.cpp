// Diagnostic lines on standard error; see diagnostics.h.
#include "platform/diagnostics.h"

#include <unistd.h>

// Captions and texts are flattened to one line, then written and flushed at once by put. The
// status_line_open flag links the two kinds of output: write_status_line leaves its line without a
// line end and sets the flag, and write_diagnostic_line first calls end_status_line, which writes
// the missing line end only when the flag is set.
DiagnosticOutput diagnostic_output;

namespace {

std::FILE* stream() {
    return diagnostic_output.stream ? diagnostic_output.stream : stderr;
}

std::string one_line(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return line;
}

void put(const std::string& text) {
    std::fputs(text.c_str(), stream());
    std::fflush(stream());
}

}  // namespace

void reset_diagnostic_output() {
    diagnostic_output = DiagnosticOutput{};
}

std::string diagnostic_line(const std::string& caption, const std::string& text) {
    std::string line = "kirnex: ";
    if (!caption.empty()) line += one_line(caption) + ": ";
    return line + one_line(text) + "\n";
}

void write_diagnostic_line(const std::string& caption, const std::string& text) {
    end_status_line();
    put(diagnostic_line(caption, text));
}

int diagnostics_on_terminal() {
    DiagnosticOutput& d = diagnostic_output;
    // The system's answer is kept, so after a change of stream it stays in force until terminal is
    // -1 again.
    if (d.terminal < 0) d.terminal = ::isatty(::fileno(stream())) ? 1 : 0;
    return d.terminal;
}

void write_status_line(const std::string& text) {
    if (!diagnostics_on_terminal()) return;
    put("\r" + one_line(text) + "\x1b[K");  // the rest of a longer previous line cleared
    diagnostic_output.status_line_open = 1;
}

void end_status_line() {
    if (!diagnostic_output.status_line_open) return;
    diagnostic_output.status_line_open = 0;
    put("\n");
}
