// Diagnostic lines on standard error: what a user at a terminal, or a CI log, reads of a
// run that shows no window. Every message is one whole line, "kirnex: <caption>: <text>"
// ("kirnex: <text>" without a caption), with its line breaks turned into blanks. On a
// terminal a status line (the progress of batch work) is rewritten in place; it is ended
// before any message line, so messages never run into it.
#pragma once

#include <cstdio>
#include <string>

struct DiagnosticOutput {
    std::FILE* stream = nullptr;  // nullptr: standard error
    int terminal = -1;            // 1 the stream is a terminal, 0 it is not, -1 ask the system
    int status_line_open = 0;     // 1 while a status line waits for its line end
};

extern DiagnosticOutput diagnostic_output;

// Back to standard error, terminal unknown, no status line.
void reset_diagnostic_output();

// The message line for caption and text, with its line end.
std::string diagnostic_line(const std::string& caption, const std::string& text);

// Writes the message line (an open status line is ended first).
void write_diagnostic_line(const std::string& caption, const std::string& text);

// 1 when the diagnostic stream is a terminal.
int diagnostics_on_terminal();

// On a terminal: text as the status line, replacing the previous one. Elsewhere nothing.
void write_status_line(const std::string& text);

// Ends an open status line with its line end.
void end_status_line();
