// Texts of the interpreter's warnings; see nc_warnings.h.
#include "nc/nc_warnings.h"

#include <cstdio>

#include "definitions/tool_table.h"
#include "nc/run_messages.h"

namespace {

// Formats one English/Japanese pair with the same arguments and reports it.
template <typename... Args>
void warn(const char* english, const char* japanese, Args... args) {
    // Each text gets 320 bytes including the terminator; snprintf cuts a longer one, for example
    // with a very long file name.
    char en[320], jp[320];
    // Both formats take the same arguments, so a pair must hold the same conversions in the same
    // order.
    std::snprintf(en, sizeof en, english, args...);
    std::snprintf(jp, sizeof jp, japanese, args...);
    report_nc_warning(en, jp);
}

}  // namespace

void warn_subprogram_file_missing(const std::string& name) {
    // snprintf is variadic and %s needs a char pointer, hence c_str() here.
    warn("Sub-program file \"%s\" not found; the call is skipped.",
         "サブプログラムファイル\"%s\"が見つかりません(呼び出しを無視します)", name.c_str());
}

void warn_call_without_memory_run(int o_number) {
    warn("M98 P%d is skipped: the controller has no memory run.",
         "M98 P%dを無視しました(メモリ運転ではありません)", o_number);
}

void warn_subprogram_entry_missing(int o_number) {
    warn("Sub-program O%d not found in the program; the call is skipped.",
         "サブプログラムO%dがプログラム内に見つかりません(呼び出しを無視します)", o_number);
}

// Does no range test itself; the caller has decided. With t = 25 and max_magazine = 20 the text
// starts "T25 is beyond MAX MAGAZINE 20".
void warn_tool_beyond_magazine(int t) {
    warn("T%d is beyond MAX MAGAZINE %d; the tool stays.",
         "T%dはMAX MAGAZINE %dを超えています(工具は変わりません)", t, tool_table.max_magazine);
}

void warn_tool_slot_empty(int t) {
    warn("T%d names an empty magazine slot; the tool stays.",
         "T%dの工具は定義されていません(工具は変わりません)", t);
}

void warn_tool_name_unknown(const std::string& name) {
    warn("T=\"%s\": no tool has that name; the tool stays.",
         "T=\"%s\"の名前の工具がありません(工具は変わりません)", name.c_str());
}

// In both languages t fills the first %d and h the second; swapped arguments would still compile.
void warn_tool_offset_beyond_table(int t, int h) {
    warn("T%d is skipped: its length offset number H%d is beyond the offset table.",
         "T%dを無視しました(工具長補正番号H%dが範囲外です)", t, h);
}
