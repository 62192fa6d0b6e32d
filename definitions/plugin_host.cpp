// Binding, initialising and releasing the plug-in modules. Candidates are tried in the
// order of their kind's table; a candidate is loaded from "<folder>/<base>.so" only, and a
// candidate that is not used is released at once. Every text a module writes is
// terminated inside its buffer after the call and every count it returns is clamped to
// its table, so nothing a module answers can run past a buffer of ours.
#include "definitions/plugin_host.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/settings_records.h"
#include "definitions/settings_values.h"
#include "platform/shell/menus.h"
#include "platform/shell/modules.h"
#include "platform/shell/windows.h"
#include "platform/system.h"

namespace {

// "" when the module exports one of the kind's probes under its plain name, "_" when only
// under the underscored name, null when it exports none.
template <typename Entries>
const char* probe_form(platform::ModuleHandle module, const PluginKindRows<Entries>& kind) {
    static const char* const FORMS[] = {"", "_"};
    for (const char* form : FORMS) {
        for (int p = 0; p < kind.probe_count; ++p) {
            const std::string name = std::string(form) + kind.probes[p];
            if (platform::module_symbol(module, name.c_str())) return form;
        }
    }
    return nullptr;
}

// Binds every entry of the kind in the given form; 1 when every required one is present.
template <typename Entries>
int bind_entries(platform::ModuleHandle module, const PluginKindRows<Entries>& kind,
                 const char* form, Entries& entries) {
    int complete = 1;
    for (int r = 0; r < kind.row_count; ++r) {
        const PluginEntryRow<Entries>& row = kind.rows[r];
        const std::string name = std::string(form) + row.name;
        void* address = platform::module_symbol(module, name.c_str());
        row.bind(entries, address);
        if (row.required && !address) complete = 0;
    }
    return complete;
}

// Tries the kind's candidates from folder until `max` modules are accepted; fills modules
// and entries from index 0 and returns the number accepted. numbers (when given) gets, per
// candidate, the 1-based number of the module accepted from it.
template <typename Entries>
int load_kind(const PluginKindRows<Entries>& kind, const std::string& folder, int max,
              platform::ModuleHandle* modules, Entries* entries, int* numbers) {
    int count = 0;
    for (int c = 0; c < kind.candidate_count && count < max; ++c) {
        platform::ModuleHandle module =
            platform::load_module(folder + "/" + kind.candidates[c] + ".so");
        if (!module) continue;
        const char* form = probe_form(module, kind);
        Entries bound{};
        if (!form || !bind_entries(module, kind, form, bound)) {
            platform::free_module(module);
            continue;
        }
        modules[count] = module;
        entries[count] = bound;
        ++count;
        if (numbers) numbers[c] = count;
    }
    return count;
}

void call_suffix(KxSuffixFn suffix, char* text) {
    std::memset(text, 0, KX_SUFFIX_SIZE);
    if (suffix) suffix(text);
    end_plugin_text(text, KX_SUFFIX_SIZE);
}

void call_name(KxNameFn entry, int english_ui, char* name) {
    std::memset(name, 0, KX_NAME_SIZE);
    if (entry) entry(&english_ui, name);
    end_plugin_text(name, KX_NAME_SIZE);
}

// Suffixes of the readers, loaders and savers and the readers' path colours.
void ask_suffixes() {
    PluginTable& t = plugin_table;
    for (int i = 0; i < t.reader_count; ++i) {
        call_suffix(t.reader_entries[i].suffix, t.reader_suffixes[i]);
        if (!t.reader_entries[i].path_color) continue;
        int count = 0;
        std::fill(std::begin(t.reader_path_colours[i]), std::end(t.reader_path_colours[i]), 0);
        t.reader_entries[i].path_color(&count, t.reader_path_colours[i]);
        t.reader_path_colour_counts[i] = clamp_plugin_count(count, KX_PATH_COLOUR_COUNT);
    }
    for (int i = 0; i < t.loader_count; ++i)
        call_suffix(t.loader_entries[i].suffix, t.loader_suffixes[i]);
    for (int i = 0; i < t.saver_count; ++i)
        call_suffix(t.saver_entries[i].suffix, t.saver_suffixes[i]);
}

// INIT of a loaded module (absent: accepted). A refusal releases the module and clears
// its entries. Returns 1 when the module stays in use.
template <typename Entries>
int init_module(platform::ModuleHandle& module, Entries& entries) {
    if (!module) return 0;
    int ok = 1;
    if (entries.init) entries.init(&ok);
    if (ok != 0) return 1;
    platform::free_module(module);
    module = nullptr;
    entries = Entries{};
    return 0;
}

// Fills record and inserts it at position of top-level menu `submenu` of the bar (at its
// end when the menu is shorter).
void insert_plugin_item(platform::MenuId bar, int submenu, int position, int id,
                        const std::string& text, bool grayed, bool checked,
                        platform::MenuItem& record) {
    record = platform::MenuItem{};
    record.id = id;
    record.text = text;
    record.grayed = grayed;
    record.checked = checked;
    const platform::MenuId menu = platform::get_sub_menu(bar, submenu);
    if (!menu) return;
    const int at = std::min(position, platform::get_menu_item_count(menu));
    platform::insert_menu_item(menu, at, platform::MenuBy::position, record);
}

void init_readers(int english_ui) {
    PluginTable& t = plugin_table;
    for (int i = 0; i < t.reader_count; ++i) {
        if (init_module(t.reader_modules[i], t.reader_entries[i])) {
            call_name(t.reader_entries[i].kind, english_ui, t.reader_names[i]);
            continue;
        }
        // a refused reader must match no NC file name and draw no path colours
        std::memset(t.reader_suffixes[i], 0, KX_SUFFIX_SIZE);
        t.reader_path_colour_counts[i] = 0;
    }
}

void init_simulators(platform::MenuId menu, int english_ui) {
    static const char* const KEY_TEXTS[2][2] = {{" or F8キー", " or F8"}, {" or F9キー", " or F9"}};
    PluginTable& t = plugin_table;
    for (int i = 0; i < t.simulator_count; ++i) {
        if (!init_module(t.simulator_modules[i], t.simulator_entries[i])) continue;
        call_name(t.simulator_entries[i].menu_item, english_ui, t.simulator_names[i]);
        std::string text = t.simulator_names[i];
        if (i < 2) text += KEY_TEXTS[i][english_ui ? 1 : 0];
        insert_plugin_item(menu, SIMULATOR_MENU, SIMULATOR_FIRST_POSITION + i,
                           SIMULATOR_FIRST_COMMAND + i, text, true, false,
                           t.simulator_menu_items[i]);
    }
}

void init_loaders_and_savers(int english_ui) {
    PluginTable& t = plugin_table;
    for (int i = 0; i < t.loader_count; ++i) {
        if (init_module(t.loader_modules[i], t.loader_entries[i]))
            call_name(t.loader_entries[i].kind, english_ui, t.loader_names[i]);
        else
            std::memset(t.loader_suffixes[i], 0, KX_SUFFIX_SIZE);
    }
    for (int i = 0; i < t.saver_count; ++i) {
        if (init_module(t.saver_modules[i], t.saver_entries[i]))
            call_name(t.saver_entries[i].kind, english_ui, t.saver_names[i]);
        else
            std::memset(t.saver_suffixes[i], 0, KX_SUFFIX_SIZE);
    }
}

void init_modifiers(platform::MenuId menu, int english_ui) {
    PluginTable& t = plugin_table;
    for (int i = 0; i < t.modifier_count; ++i) {
        if (!init_module(t.modifier_modules[i], t.modifier_entries[i])) continue;
        call_name(t.modifier_entries[i].menu_item, english_ui, t.modifier_names[i]);
        insert_plugin_item(menu, MODIFIER_MENU, MODIFIER_FIRST_POSITION + i,
                           MODIFIER_FIRST_COMMAND + i, t.modifier_names[i], true, false,
                           t.modifier_menu_items[i]);
    }
}

void init_nccom(platform::MenuId menu, int english_ui) {
    PluginTable& t = plugin_table;
    if (!init_module(t.nccom_module, t.nccom_entries)) return;
    const char* text = english_ui ? "Disable kxnccom.dll(&N)" : "kxnccom.dllの無効化(&N)";
    insert_plugin_item(menu, NCCOM_MENU, 0, NCCOM_COMMAND, text, false,
                       plugin_tool_state.nccom_enabled == 0, t.nccom_menu_item);
}

template <typename Entries>
void call_free(platform::ModuleHandle module, const Entries& entries) {
    if (module && entries.free) entries.free();
}

template <typename Entries>
void release(platform::ModuleHandle& module, Entries& entries) {
    if (module) platform::free_module(module);
    module = nullptr;
    entries = Entries{};
}

}  // namespace

void end_plugin_text(char* text, int size) {
    if (text && size > 0) text[size - 1] = '\0';
}

int clamp_plugin_count(int count, int size) {
    return std::clamp(count, 0, std::max(size, 0));
}

std::string plugin_module_folder() {
    const std::string& folder = plugin_table.module_folder.empty() ? platform::program_folder()
                                                                   : plugin_table.module_folder;
    return std::filesystem::path(folder).is_absolute() ? folder : std::string();
}

void load_plugins() {
    PluginTable& t = plugin_table;
    const std::string folder = plugin_module_folder();
    if (folder.empty()) return;
    // the module service admits paths inside this folder only
    const std::string allowed = platform::module_state.allowed_folder;
    platform::module_state.allowed_folder = folder;
    const int max = PLUGIN_MAX_MODULES;
    t.reader_count =
        load_kind(READER_KIND_ROWS, folder, max, t.reader_modules, t.reader_entries, nullptr);
    t.simulator_count = load_kind(SIMULATOR_KIND_ROWS, folder, max, t.simulator_modules,
                                  t.simulator_entries, nullptr);
    t.loader_count =
        load_kind(LOADER_KIND_ROWS, folder, max, t.loader_modules, t.loader_entries, nullptr);
    t.modifier_count = load_kind(MODIFIER_KIND_ROWS, folder, max, t.modifier_modules,
                                 t.modifier_entries, t.modifier_number_of_module);
    t.saver_count =
        load_kind(SAVER_KIND_ROWS, folder, max, t.saver_modules, t.saver_entries, nullptr);
    load_kind(NCCOM_KIND_ROWS, folder, 1, &t.nccom_module, &t.nccom_entries, nullptr);
    load_kind(EDITOR_KIND_ROWS, folder, 1, &t.editor_module, &t.editor_entries, nullptr);
    load_kind(SYNC_KIND_ROWS, folder, 1, &t.sync_module, &t.sync_entries, nullptr);
    platform::module_state.allowed_folder = allowed;
    editor_rewrite_hooks.exec_program = t.editor_entries.exec_program;
    editor_rewrite_hooks.exec_option = t.editor_entries.exec_option;
    ask_suffixes();
}

void init_plugins(platform::WindowId window, platform::MenuId menu, int english_ui) {
    platform::set_focus(window);
    init_readers(english_ui);
    init_simulators(menu, english_ui);
    init_loaders_and_savers(english_ui);
    init_modifiers(menu, english_ui);
    init_nccom(menu, english_ui);
    init_module(plugin_table.sync_module, plugin_table.sync_entries);
}

void free_plugins() {
    const PluginTable& t = plugin_table;
    for (int i = 0; i < t.reader_count; ++i) call_free(t.reader_modules[i], t.reader_entries[i]);
    for (int i = 0; i < t.simulator_count; ++i)
        call_free(t.simulator_modules[i], t.simulator_entries[i]);
    for (int i = 0; i < t.loader_count; ++i) call_free(t.loader_modules[i], t.loader_entries[i]);
    for (int i = 0; i < t.modifier_count; ++i)
        call_free(t.modifier_modules[i], t.modifier_entries[i]);
    for (int i = 0; i < t.saver_count; ++i) call_free(t.saver_modules[i], t.saver_entries[i]);
    call_free(t.nccom_module, t.nccom_entries);
    call_free(t.sync_module, t.sync_entries);
}

void unload_plugins() {
    PluginTable& t = plugin_table;
    for (int i = 0; i < PLUGIN_MAX_MODULES; ++i) release(t.reader_modules[i], t.reader_entries[i]);
    for (int i = 0; i < PLUGIN_MAX_MODULES; ++i)
        release(t.simulator_modules[i], t.simulator_entries[i]);
    for (int i = 0; i < PLUGIN_MAX_MODULES; ++i) release(t.loader_modules[i], t.loader_entries[i]);
    for (int i = 0; i < PLUGIN_MAX_MODULES; ++i)
        release(t.modifier_modules[i], t.modifier_entries[i]);
    for (int i = 0; i < PLUGIN_MAX_MODULES; ++i) release(t.saver_modules[i], t.saver_entries[i]);
    release(t.nccom_module, t.nccom_entries);
    release(t.editor_module, t.editor_entries);
    release(t.sync_module, t.sync_entries);
    editor_rewrite_hooks = EditorRewriteHooks{};
}

void reset_editor_link() {
    release(plugin_table.editor_module, plugin_table.editor_entries);
    editor_rewrite_hooks = EditorRewriteHooks{};
    settings.exec_editor.exec_option = settings_text("ExecEditor", "EXEC_OPTION", "%1");
}
