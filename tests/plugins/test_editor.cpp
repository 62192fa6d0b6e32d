// Test editor-link module: rewrites the editor command to "kxtest-editor" and the argument
// template to "-n%2 %1"; every cursor call is recorded.
#include "include/plugin_api/kxeditor.h"
#include "plugin_test_module.h"

extern "C" {

// GCC and Clang take an asm label on a declaration but not on a function definition, so the
// exported names are set here and the definitions below inherit them. This entry is the probe:
// with KX_UNDERSCORE_REST it keeps its plain name while the other entries get the underscore.
KX_EXPORT void editor_find_window(const char* path, int* found) KX_PROBE(KXEDITORFINDWINDOW);
KX_EXPORT void editor_exec_program(char text[KX_EDITOR_TEXT_SIZE]) KX_ENTRY(KXEDITOREXECPROGRAM);
KX_EXPORT void editor_exec_option(char text[KX_EDITOR_TEXT_SIZE]) KX_ENTRY(KXEDITOREXECOPTION);
KX_EXPORT void editor_top(void) KX_ENTRY(KXEDITORTOP);
KX_EXPORT void editor_down(int* line) KX_ENTRY(KXEDITORDOWN);
KX_EXPORT void editor_down2(int* position) KX_ENTRY(KXEDITORDOWN2);
KX_EXPORT void editor_jump(int* line) KX_ENTRY(KXEDITORJUMP);
KX_EXPORT void editor_jump2(int* position) KX_ENTRY(KXEDITORJUMP2);
KX_EXPORT void editor_exit(void) KX_ENTRY(KXEDITOREXIT);

void editor_find_window(const char* path, int* found) {
    log_call("KXEDITORFINDWINDOW %s", path);
    *found = switch_value("found");
}

void editor_exec_program(char text[KX_EDITOR_TEXT_SIZE]) {
    // The incoming command is logged before it is overwritten. text_length stops at the buffer's
    // end, so a text without a terminator is still read within bounds.
    log_call("KXEDITOREXECPROGRAM %.*s", text_length(text, KX_EDITOR_TEXT_SIZE), text);
    std::snprintf(text, KX_EDITOR_TEXT_SIZE, "kxtest-editor");
}

void editor_exec_option(char text[KX_EDITOR_TEXT_SIZE]) {
    log_call("KXEDITOREXECOPTION %.*s", text_length(text, KX_EDITOR_TEXT_SIZE), text);
    // In the format string %% prints a single %, so the caller receives the placeholders
    // themselves and not their values.
    std::snprintf(text, KX_EDITOR_TEXT_SIZE, "-n%%2 %%1");
}

void editor_top(void) {
    log_call("KXEDITORTOP");
}
void editor_down(int* line) {
    log_call("KXEDITORDOWN %d", *line);
}
void editor_down2(int* position) {
    log_call("KXEDITORDOWN2 %d", *position);
}
void editor_jump(int* line) {
    log_call("KXEDITORJUMP %d", *line);
}
void editor_jump2(int* position) {
    log_call("KXEDITORJUMP2 %d", *position);
}
void editor_exit(void) {
    log_call("KXEDITOREXIT");
}
}

// An exported name carries no argument types, so a wrong signature would still build and load;
// these checks turn it into a compile error.
KX_CHECK_FORM(editor_find_window, KxEditorFindWindowFn);
KX_CHECK_FORM(editor_exec_program, KxEditorTextFn);
KX_CHECK_FORM(editor_exec_option, KxEditorTextFn);
KX_CHECK_FORM(editor_top, KxNoArgFn);
KX_CHECK_FORM(editor_down, KxEditorLineFn);
KX_CHECK_FORM(editor_down2, KxEditorLineFn);
KX_CHECK_FORM(editor_jump, KxEditorLineFn);
KX_CHECK_FORM(editor_jump2, KxEditorLineFn);
KX_CHECK_FORM(editor_exit, KxNoArgFn);
