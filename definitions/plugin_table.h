// The loaded plug-in modules: per kind the accepted modules, their bound entry points, the
// display names, suffixes and path colours they reported and the menu items made for them.
// Invariants: an entry pointer is non-null only while its module is loaded, so a caller
// tests the entry and nothing else; every name and suffix buffer is zero-terminated; every
// count lies within its table. Counts never shrink: a module that its INIT refused keeps
// its index with no handle and no entries. Empty until load_plugins runs.
#pragma once

#include <cstddef>
#include <string>

#include "include/plugin_api/kxeditor.h"
#include "include/plugin_api/kxload.h"
#include "include/plugin_api/kxmod.h"
#include "include/plugin_api/kxnccom.h"
#include "include/plugin_api/kxread.h"
#include "include/plugin_api/kxsave.h"
#include "include/plugin_api/kxsim.h"
#include "include/plugin_api/kxsync.h"
#include "platform/shell/menus.h"
#include "platform/shell/modules.h"

constexpr int PLUGIN_MAX_MODULES = 3;       // modules used per multi-module kind
constexpr int PLUGIN_CANDIDATE_NAMES = 4;   // kxmod, kxmod1, kxmod2, kxmod3
constexpr int ACTIVE_READER_BUILT_IN = -1;  // active_reader: the built-in NC text reader

// Menu items of the plug-ins: command ids and where they go in the menu bar.
constexpr int SIMULATOR_FIRST_COMMAND = 32941;  // + simulator index
constexpr int MODIFIER_FIRST_COMMAND = 32911;   // + modifier index
constexpr int NCCOM_COMMAND = 32931;            // switches the NC-comment tool data off/on
constexpr int SIMULATOR_MENU = 2;               // top-level menu "machining"
constexpr int SIMULATOR_FIRST_POSITION = 6;     // + simulator index
constexpr int MODIFIER_MENU = 1;                // top-level menu "workpiece"
constexpr int MODIFIER_FIRST_POSITION = 13;     // + modifier index
constexpr int NCCOM_MENU = 3;                   // top-level menu "setting files", position 0

struct ReaderEntries {
    KxSuffixFn suffix = nullptr;  // KXREADSUFFIX (the probe)
    KxOkFn init = nullptr;
    KxNameFn kind = nullptr;
    KxReadPathColorFn path_color = nullptr;
    KxReadTotalBlockFn total_block = nullptr;
    KxReadOpenFn open = nullptr;
    KxToolFn tool = nullptr;
    KxToolLenFn tool_len = nullptr;
    KxArborFn arbor = nullptr;
    KxReadStartPointFn start_point = nullptr;
    KxReadPathFn path = nullptr;
    KxNoArgFn close = nullptr;
    KxNoArgFn free = nullptr;
};

struct SimulatorEntries {
    KxNameFn menu_item = nullptr;  // KXSIMMENUITEM (the probe)
    KxOkFn init = nullptr;
    KxOkFn parameter = nullptr;
    KxSimPathTypeFn path_type = nullptr;
    KxGridFn get_work = nullptr;
    KxOkFn start = nullptr;
    KxSimGetToolFn get_tool = nullptr;
    KxToolLenFn get_tool_len = nullptr;
    KxArborFn get_arbor = nullptr;
    KxSimCutWorkFn cut_work = nullptr;
    KxNoArgFn end = nullptr;
    KxNoArgFn free = nullptr;
};

struct LoaderEntries {
    KxSuffixFn suffix = nullptr;  // KXLOADSUFFIX (the probe)
    KxOkFn init = nullptr;
    KxNameFn kind = nullptr;
    KxOkFn parameter = nullptr;
    KxLoadStartPointFn start_point = nullptr;
    KxLoadGetWorkSizeFn get_work_size = nullptr;
    KxLoadLoadWorkFn load_work = nullptr;
    KxNoArgFn free = nullptr;
};

struct ModifierEntries {
    KxNameFn menu_item = nullptr;  // KXMODMENUITEM (the probe)
    KxOkFn init = nullptr;
    KxOkFn parameter = nullptr;
    KxBasicModelFn get_basic_model = nullptr;
    KxGridFn mod_work = nullptr;
    KxNoArgFn free = nullptr;
};

struct SaverEntries {
    KxSuffixFn suffix = nullptr;  // KXSAVESUFFIX (the probe)
    KxOkFn init = nullptr;
    KxNameFn kind = nullptr;
    KxOkFn parameter = nullptr;
    KxBasicModelFn get_basic_model = nullptr;
    KxSaveGetSaveLevelFn get_save_level = nullptr;
    KxSaveSaveWorkFn save_work = nullptr;
    KxNoArgFn free = nullptr;
};

struct NccomEntries {
    KxOkFn init = nullptr;
    KxNccomToolFn tool = nullptr;    // KXNCCOMTOOL (a probe)
    KxNccomToolFn tool_f = nullptr;  // KXNCCOMTOOLF (a probe)
    KxNccomToolLenFn tool_len = nullptr;
    KxNccomToolLenFn tool_len_f = nullptr;
    KxNccomArborFn arbor = nullptr;
    KxNccomArborFn arbor_f = nullptr;
    KxNoArgFn free = nullptr;
};

struct EditorEntries {
    KxEditorFindWindowFn find_window = nullptr;  // KXEDITORFINDWINDOW (the probe)
    KxEditorTextFn exec_program = nullptr;
    KxEditorTextFn exec_option = nullptr;
    KxNoArgFn top = nullptr;
    KxEditorLineFn down = nullptr;
    KxEditorLineFn down2 = nullptr;
    KxEditorLineFn jump = nullptr;
    KxEditorLineFn jump2 = nullptr;
    KxNoArgFn exit = nullptr;
};

struct SyncEntries {
    KxOkFn init = nullptr;
    KxSyncGetNameFn get_name = nullptr;
    KxSyncExchangeFn get = nullptr;  // KXSYNCGET (a probe)
    KxSyncExchangeFn put = nullptr;  // KXSYNCPUT (a probe)
    KxNoArgFn free = nullptr;
};

struct PluginTable {
    // NC readers
    platform::ModuleHandle reader_modules[PLUGIN_MAX_MODULES] = {};
    int reader_count = 0;
    ReaderEntries reader_entries[PLUGIN_MAX_MODULES];
    char reader_names[PLUGIN_MAX_MODULES][KX_NAME_SIZE] = {};
    char reader_suffixes[PLUGIN_MAX_MODULES][KX_SUFFIX_SIZE] = {};
    int reader_path_colour_counts[PLUGIN_MAX_MODULES] = {};                  // 0..10
    int reader_path_colours[PLUGIN_MAX_MODULES][KX_PATH_COLOUR_COUNT] = {};  // 0x00BBGGRR
    // simulators
    platform::ModuleHandle simulator_modules[PLUGIN_MAX_MODULES] = {};
    int simulator_count = 0;
    SimulatorEntries simulator_entries[PLUGIN_MAX_MODULES];
    char simulator_names[PLUGIN_MAX_MODULES][KX_NAME_SIZE] = {};
    platform::MenuItem simulator_menu_items[PLUGIN_MAX_MODULES];  // id 0: none made
    // model loaders
    platform::ModuleHandle loader_modules[PLUGIN_MAX_MODULES] = {};
    int loader_count = 0;
    LoaderEntries loader_entries[PLUGIN_MAX_MODULES];
    char loader_names[PLUGIN_MAX_MODULES][KX_NAME_SIZE] = {};
    char loader_suffixes[PLUGIN_MAX_MODULES][KX_SUFFIX_SIZE] = {};
    // model modifiers
    platform::ModuleHandle modifier_modules[PLUGIN_MAX_MODULES] = {};
    int modifier_count = 0;
    ModifierEntries modifier_entries[PLUGIN_MAX_MODULES];
    char modifier_names[PLUGIN_MAX_MODULES][KX_NAME_SIZE] = {};
    // per candidate name kxmod, kxmod1..3: the 1-based modifier number, 0 when none
    int modifier_number_of_module[PLUGIN_CANDIDATE_NAMES] = {};
    platform::MenuItem modifier_menu_items[PLUGIN_MAX_MODULES];  // id 0: none made
    // model savers
    platform::ModuleHandle saver_modules[PLUGIN_MAX_MODULES] = {};
    int saver_count = 0;
    SaverEntries saver_entries[PLUGIN_MAX_MODULES];
    char saver_names[PLUGIN_MAX_MODULES][KX_NAME_SIZE] = {};
    char saver_suffixes[PLUGIN_MAX_MODULES][KX_SUFFIX_SIZE] = {};
    // the single modules
    platform::ModuleHandle nccom_module = nullptr;
    NccomEntries nccom_entries;
    platform::MenuItem nccom_menu_item;  // id 0: none made
    platform::ModuleHandle editor_module = nullptr;
    EditorEntries editor_entries;
    platform::ModuleHandle sync_module = nullptr;
    SyncEntries sync_entries;
    int sync_enable = 1;  // KXSYNCGETNAME's flag: 0 hides the GET and PUT buttons
    // the reader module of the current NC program, ACTIVE_READER_BUILT_IN for none
    int active_reader = ACTIVE_READER_BUILT_IN;
    // Absolute folder the modules are loaded from; empty: the program folder. Only tests
    // point it elsewhere.
    std::string module_folder;
};

extern PluginTable plugin_table;

// Releases every module still loaded (without calling FREE) and returns the table to its
// start values; the editor rewrite hooks of the settings reader are cleared with it.
void reset_plugin_table();

// One entry a module kind binds: its exported name, where the bound address goes, and
// whether the module is refused without it.
template <typename Entries>
struct PluginEntryRow {
    const char* name;
    void (*bind)(Entries& entries, void* address);
    int required;
};

// How one kind of module is found and bound: candidate base names in search order, the
// probe names (the first one found, plain before underscored, decides the form of every
// entry) and the entries, the probes among them.
template <typename Entries>
struct PluginKindRows {
    const char* const* candidates;
    int candidate_count;
    const char* const* probes;
    int probe_count;
    const PluginEntryRow<Entries>* rows;
    int row_count;
};

extern const PluginKindRows<ReaderEntries> READER_KIND_ROWS;
extern const PluginKindRows<SimulatorEntries> SIMULATOR_KIND_ROWS;
extern const PluginKindRows<LoaderEntries> LOADER_KIND_ROWS;
extern const PluginKindRows<ModifierEntries> MODIFIER_KIND_ROWS;
extern const PluginKindRows<SaverEntries> SAVER_KIND_ROWS;
extern const PluginKindRows<NccomEntries> NCCOM_KIND_ROWS;
extern const PluginKindRows<EditorEntries> EDITOR_KIND_ROWS;
extern const PluginKindRows<SyncEntries> SYNC_KIND_ROWS;
