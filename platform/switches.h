// Process-wide switches that every layer reads: the interface language and batch mode.
// They are set once at start-up (the message file decides the language, the command line
// decides batch mode) and only read afterwards.
#pragma once

// 1 when the English texts are shown (kirnex.mes present), 0 for Japanese.
extern int english_ui;
// 1 during a batch run: no window is shown, nothing is drawn, no message box waits.
extern int batch_mode;

// Picks the English or the Japanese twin of a user-visible text.
inline const char* ui_text(const char* english, const char* japanese) {
    return english_ui ? english : japanese;
}
