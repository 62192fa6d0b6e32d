// Reading changed definition files again; see definition_watcher.h.
#include "definitions/definition_watcher.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "definitions/ctl_reader.h"
#include "definitions/definition_files.h"
#include "definitions/mtl_reader.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"
#include "workpiece/grid_config.h"

// Compares recorded file times with the disk and, for a file that differs, shows a message, runs
// its reader and then the shell's hook. reload_changed_definitions guards the pass, check_all
// takes the files in turn, and needs_reading decides from each entry's watch_state. The entries in
// definition_files link one pass to the next: a reader stores the new time and state there, which
// keeps one change from being announced twice.
DefinitionWatchHooks definition_watch_hooks;

namespace {

constexpr const char* CAPTION = "KIRNEX2000";

struct WatchTexts {
    const char* changed_en;
    const char* changed_jp;
    const char* missing_en;  // null: a failed reading is not announced
    const char* missing_jp;
};

const WatchTexts TOOL_TEXTS = {"Because the TTL-file has been update, it reads.",
                               "工具設定ファイルが更新されているので読み込みます。",
                               "The TTL-file is not found.", "工具設定ファイルが見つかりません。"};
const WatchTexts ARBOR_TEXTS = {"Because the ATL-file has been update, it reads.",
                                "アーバー定義ファイルが更新されているので読み込みます。", nullptr,
                                nullptr};
const WatchTexts CONTROLLER_TEXTS = {"Because the CTL-file has been update, it reads.",
                                     "コントローラー定義ファイルが更新されているので読み込みます。",
                                     "The CTL-file is not found.",
                                     "コントローラー定義ファイルが見つかりません。"};
const WatchTexts MACHINE_TEXTS = {"Because the MTL-file has been update, it reads.",
                                  "機械定義ファイルが更新されているので読み込みます。",
                                  "The MTL-file is not found.",
                                  "機械定義ファイルが見つかりません。"};

void announce(platform::WindowId window, const char* english, const char* japanese) {
    platform::message_box(window, ui_text(english, japanese), CAPTION,
                          platform::MB_OK | platform::MB_TOPMOST);
}

// A watched file whose last-write time differs from the recorded one, or cannot be read.
bool written_since_read(const DefinitionFileEntry& entry) {
    FileTime now;
    // An unreadable time counts as a change, so the reader runs and records the failure. A deleted
    // controller file thus gives the changed message now, read_ctl_file sets state -1, and the
    // next check gives the not-found message.
    if (!read_file_write_time(entry.name, now)) return true;
    // Any difference counts, not just a later time: an older copy put back, 90 s against a
    // recorded 100 s, is read again.
    return !(now == entry.time);
}

// The changed or not-found step of one file; true when the file is to be read again (its
// changed message has been shown).
bool needs_reading(platform::WindowId window, DefinitionFileEntry& entry, const WatchTexts& t) {
    if (entry.watch_state == WATCH_READ) {
        if (!written_since_read(entry)) return false;
        announce(window, t.changed_en, t.changed_jp);
        return true;
    }
    if (entry.watch_state == WATCH_NOT_FOUND && t.missing_en) {
        announce(window, t.missing_en, t.missing_jp);
        // Without this step the not-found message would return at every activation.
        entry.watch_state = WATCH_NOT_WATCHED;
    }
    return false;
}

void reread_tool_file(platform::WindowId window, int redraw_tool) {
    read_ttl_file();
    if (definition_watch_hooks.tool_file_read)
        definition_watch_hooks.tool_file_read(window, redraw_tool);
}

void check_all(platform::WindowId window) {
    DefinitionFiles& f = definition_files;
    const DefinitionWatchHooks& h = definition_watch_hooks;
    if (needs_reading(window, f.tool, TOOL_TEXTS)) reread_tool_file(window, 1);
    // Tested after the tool file's turn, so it sees the arbor entry as that reading left it. The
    // tool file names the arbor file, hence the same reader, but without the tool redraw.
    if (needs_reading(window, f.arbor, ARBOR_TEXTS)) reread_tool_file(window, 0);
    if (needs_reading(window, f.controller, CONTROLLER_TEXTS)) {
        read_ctl_file();
        if (h.controller_file_read) h.controller_file_read(window);
    }
    if (needs_reading(window, f.machine, MACHINE_TEXTS)) {
        read_mtl_file();
        // Both selections come before the hook, so the shell draws the tool as selected under the
        // new machine definition.
        select_tool(tool_table.current_tool_number, 1, 0.0);
        select_tool(tool_table.current_tool_number, 0, grid_config.work_pitch);
        if (h.machine_file_read) h.machine_file_read(window);
    }
}

}  // namespace

void reset_definition_watch_hooks() {
    definition_watch_hooks = DefinitionWatchHooks{};
}

int in_start_folder() {
    std::error_code error;
    const std::filesystem::path now = std::filesystem::current_path(error);
    if (error) return 0;
    // Trailing slashes are dropped before comparing: "/work/" becomes "/work", while a lone "/"
    // stays.
    std::string start = settings.location.current_folder;
    while (start.size() > 1 && start.back() == '/') start.pop_back();
    // Linux folder names differ by case, so the names are compared exactly.
    return now.string() == start ? 1 : 0;
}

void reload_changed_definitions(platform::WindowId window) {
    DefinitionFiles& f = definition_files;
    // Returning here leaves watch_ready as it was, so a nested call cannot end the outer check's
    // state 2 early.
    if (f.watch_ready != 1 || !in_start_folder()) return;
    f.watch_ready = 2;
    check_all(window);
    f.watch_ready = 1;
}
