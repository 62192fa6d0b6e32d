// Shared part of the test plug-in modules. Each module is one source file built in several
// variants (CMake definitions) into scenario folders. It records every entry call as one
// line of text that tests read back through the module's kxtest_log entry, answers as the
// named switches say (kxtest_set), and tells which file it was built as (kxtest_identity).
// Entry names come from asm labels, so one source can export the plain names, the
// underscored names, or a plain probe with underscored other entries:
//   KX_UNDERSCORE       every entry underscored
//   KX_UNDERSCORE_REST  the probe plain, every other entry underscored
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "include/plugin_api/kx_common.h"

#if defined(KX_UNDERSCORE)
#define KX_PROBE_PREFIX "_"
#define KX_ENTRY_PREFIX "_"
#elif defined(KX_UNDERSCORE_REST)
#define KX_PROBE_PREFIX ""
#define KX_ENTRY_PREFIX "_"
#else
#define KX_PROBE_PREFIX ""
#define KX_ENTRY_PREFIX ""
#endif

// Gives a declaration the exported name of entry NAME (or of the kind's probe).
#define KX_ENTRY(NAME) __asm__(KX_ENTRY_PREFIX #NAME)
#define KX_PROBE(NAME) __asm__(KX_PROBE_PREFIX #NAME)

// Checks that a module's entry has the argument list of the interface's entry form.
#define KX_CHECK_FORM(function, Form) \
    static_assert(__is_same(decltype(&function), Form), #function " has the wrong arguments")

namespace {

char g_log[1 << 16];
std::size_t g_log_length = 0;

// Appends one line to the call log (silently full at its capacity).
[[maybe_unused]] __attribute__((format(printf, 1, 2))) void log_call(const char* format, ...) {
    const std::size_t room = sizeof g_log - g_log_length;
    if (room < 2) return;
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(g_log + g_log_length, room - 1, format, args);
    va_end(args);
    if (n < 0) return;
    g_log_length += static_cast<std::size_t>(n) < room - 1 ? static_cast<std::size_t>(n) : room - 2;
    g_log[g_log_length++] = '\n';
    g_log[g_log_length] = '\0';
}

struct Switch {
    const char* key;
    int value;
};

// Answers of the entries; tests change them through kxtest_set.
Switch g_switches[] = {
    {"init_ok", 1},       // INIT's *ok
    {"parameter_ok", 1},  // PARAMETER's *ok
    {"start_ok", 1},      // KXSIMSTART's *ok
    {"get_work_ok", 1},   // KXSIMGETWORK's / KXMODMODWORK's *ok
    {"whole_arcs", 1},    // KXSIMPATHTYPE
    {"other_axis_arcs", 1},
    {"helical_arcs", 1},
    {"cut_stop_after", 0},  // KXSIMCUTWORK: the n-th call answers cut_stop_code (0: never)
    {"cut_stop_code", 0},
    {"tool_diameter", 0},      // KXSIMGETTOOL: > 0 replaces the diameter (mm)
    {"sync_enable", 1},        // KXSYNCGETNAME's *enable
    {"sync_changed", 0},       // KXSYNCGET's *changed
    {"status", 1},             // KXNCCOM* status
    {"tool_status", 0},        // KXNCCOMTOOL(F): when not 0, the status of a found tool instead
    {"found", 1},              // KXEDITORFINDWINDOW's *found
    {"work_pitch_cancel", 0},  // KXLOADGETWORKSIZE: a negative pitch
    {"save_skip", 0},          // KXSAVESAVEWORK writes no file
};

[[maybe_unused]] int switch_value(const char* key) {
    for (const Switch& s : g_switches)
        if (std::strcmp(s.key, key) == 0) return s.value;
    return 0;
}

// Length of a text a caller handed in a buffer of size bytes (its end when unterminated).
[[maybe_unused]] int text_length(const char* text, std::size_t size) {
    return static_cast<int>(strnlen(text, size));
}

}  // namespace

extern "C" {

KX_EXPORT const char* kxtest_log(void) {
    return g_log;
}

KX_EXPORT void kxtest_clear(void) {
    g_log_length = 0;
    g_log[0] = '\0';
}

KX_EXPORT const char* kxtest_identity(void) {
    return KX_TEST_IDENTITY;
}

// Sets a switch; returns 1, or 0 for an unknown key.
KX_EXPORT int kxtest_set(const char* key, int value) {
    for (Switch& s : g_switches) {
        if (std::strcmp(s.key, key) != 0) continue;
        s.value = value;
        return 1;
    }
    return 0;
}
}
