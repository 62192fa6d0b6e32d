// The dialog kinds; see file_dialog_kinds.h.
#include "app/file_dialog_kinds.h"

#include <strings.h>

#include "definitions/plugin_table.h"
#include "platform/switches.h"

// Builds the open and save dialogs from constant tables that give each kind its title, its filter
// rows and the field where its last filter number is kept. The choose functions fill a platform
// request from these tables, add the filters of loaded plug-ins behind the fixed ones, and pass it
// to run_dialog. That step starts the dialog on the remembered filter and writes path, folder and
// filter back only after OK. The remembered numbers live in this one shared object and count from
// 1 over the combined list, so the order of the table rows matters.
WorkFileDialogs work_file_dialogs;

namespace {

using platform::FileFilter;

struct Texts {
    const char* english;
    const char* japanese;
};

// One dialog kind: its title (null: the platform's default title) and its own filters as
// (English name, Japanese name, pattern).
struct FilterRow {
    const char* english;
    const char* japanese;
    const char* pattern;
};

// Shared by the workpiece and reference model dialogs. Both start on filter 3, the combined row,
// so moving the rows changes what they open with; loader plug-ins follow from 4.
const FilterRow MODEL_FILTERS[] = {
    {"DMF(*.DMF)", "DMFﾌｧｲﾙ(*.DMF)", "*.DMF"},
    {"STL Format(*.STL)", "STLﾌｫｰﾏｯﾄ(*.STL)", "*.STL"},
    {"MODEL(*.DMF;*.STL)", "形状ﾌｧｲﾙ(*.DMF;*.STL)", "*.DMF;*.STL"},
};
const FilterRow TOOL_FILTERS[] = {{"TTL(*.TTL)", "工具設定ﾌｧｲﾙ(*.TTL)", "*.TTL"}};
const FilterRow CONTROLLER_FILTERS[] = {{"CTL(*.CTL)", "ｺﾝﾄﾛ-ﾗ定義ﾌｧｲﾙ(*.CTL)", "*.CTL"}};
const FilterRow NC_OUTPUT_FILTERS[] = {
    {"Output NC-data File(*.NC)", "出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "*.NC"}};
const FilterRow MACHINE_FILTERS[] = {{"MTL(*.MTL)", "機械定義ﾌｧｲﾙ(*.MTL)", "*.MTL"}};
// The row position is the output type that choose_save_file hands back: the fifth row, VRML
// facets, returns 5. A row inserted here shifts the later types and the plug-in savers that start
// at 7.
const FilterRow WORKPIECE_SAVE_FILTERS[] = {
    {"DMF(*.DMF)", "被切削材定義ﾌｧｲﾙ(*.DMF)", "*.DMF"},
    {"STL Format/Text(*.STL)", "STLﾌｫｰﾏｯﾄ/ﾃｷｽﾄ(*.STL)", "*.STL"},
    {"STL Format/Binary/Intel(*.STL)", "STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ｲﾝﾃﾙ系(*.STL)", "*.STL"},
    {"STL Format/Binary/Motolora系(*.STL)", "STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ﾓﾄﾛｰﾗ系(*.STL)", "*.STL"},
    {"VRML2.0/Facet(*.WRL)", "VRML2.0/多面体出力(*.WRL)", "*.WRL"},
    {"VRML2.0/Points(*.WRL)", "VRML2.0/格子点出力(*.WRL)", "*.WRL"},
};
const FilterRow NC_DATA_SAVE_FILTERS[] = {{"NC-data File(*.NC)", "出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "*.NC"}};
const FilterRow PICTURE_FILTERS[] = {{"Image File(*.PNG)", "画像ﾌｧｲﾙ(*.PNG)", "*.PNG"}};
// "All" is every name: on this system "*.*" would leave out names without a dot.
const FilterRow NC_PROGRAM_FILTERS[] = {
    {"NC-File(*.NC)", "NCファイル(*.NC)", "*.NC"},
    {"All(*.*)", "すべてのﾌｧｲﾙ(*.*)", "*"},
};

struct DialogKind {
    const char* title_english;  // null: the default title
    const char* title_japanese;
    const FilterRow* filters;
    int filter_count;
    // A pointer to member, so the constant table names a field without being tied to an object;
    // null for a kind that remembers nothing.
    int WorkFileDialogs::*remembered;
};

// Taking the rows by array reference lets the compiler deduce N, so filter_count cannot drift from
// the table. Only the pointer is kept, so the rows must outlive the kind, as the constant tables
// do.
template <std::size_t N>
constexpr DialogKind kind_of(const char* en, const char* jp, const FilterRow (&rows)[N],
                             int WorkFileDialogs::*remembered) {
    return {en, jp, rows, static_cast<int>(N), remembered};
}

// Indexed directly by the OPEN_* constants, so the entries must stay in that order.
const DialogKind OPEN_KINDS[] = {
    kind_of("TTL", "工具設定ファイル", TOOL_FILTERS, &WorkFileDialogs::tool_filter),
    kind_of("CTL", "コントローラ定義ファイル", CONTROLLER_FILTERS,
            &WorkFileDialogs::controller_filter),
    kind_of("DMF", "被切削材定義ファイル", MODEL_FILTERS, &WorkFileDialogs::workpiece_open_filter),
    kind_of(nullptr, nullptr, NC_OUTPUT_FILTERS, &WorkFileDialogs::nc_output_filter),
    kind_of("MTL", "機械定義ファイル", MACHINE_FILTERS, &WorkFileDialogs::machine_filter),
    kind_of("Basis Model", "基準形状ファイル", MODEL_FILTERS, &WorkFileDialogs::reference_filter),
};

// Index 0 is unused: the save kinds count from 1.
const DialogKind SAVE_KINDS[] = {
    kind_of(nullptr, nullptr, PICTURE_FILTERS, nullptr),
    kind_of("Save Work", "形状データを保存", WORKPIECE_SAVE_FILTERS,
            &WorkFileDialogs::workpiece_save_filter),
    kind_of("Save NC-data", "NCデータを保存", NC_DATA_SAVE_FILTERS,
            &WorkFileDialogs::nc_data_save_filter),
    kind_of("Save Image", "画像保存", PICTURE_FILTERS, nullptr),
};

// Indexed by LOAD_MODE_*. The empty first entry only keeps the positions aligned, as the plain
// load never looks up a label.
const Texts OK_LABELS[] = {
    {"", ""},
    {"&GO", "これを振る"},
    {"&Reverse", "これを反転"},
    {"&OK", "これを基準に"},
    {"&Merge", "これをマージ"},
};

// The language is chosen on each call, not stored in the tables.
std::vector<FileFilter> own_filters(const DialogKind& kind) {
    std::vector<FileFilter> out;
    for (int i = 0; i < kind.filter_count; ++i) {
        const FilterRow& row = kind.filters[i];
        out.push_back({ui_text(row.english, row.japanese), row.pattern});
    }
    return out;
}

std::string title_of(const DialogKind& kind) {
    return kind.title_english ? ui_text(kind.title_english, kind.title_japanese) : std::string();
}

// A remembered number can exceed the present list, which varies with the loaded plug-ins. With 4
// filters, 5 falls back to 1, and so does 0.
int clamp_filter(int index, std::size_t count) {
    return index >= 1 && index <= static_cast<int>(count) ? index : 1;
}

// Runs the request; on OK takes the path and folder and remembers the filter.
int run_dialog(platform::FileDialogRequest& request, int* remembered, std::string& folder,
               std::string& file_name) {
    // The filter list must be complete before this point, since its size bounds the starting
    // index.
    request.filter_index = clamp_filter(remembered ? *remembered : 1, request.filters.size());
    platform::FileDialogResult result;
    // Cancel leaves before any output is touched, so the caller's path and folder and the
    // remembered filter survive.
    if (!platform::choose_file(request, result)) return 0;
    file_name = result.path;
    folder = result.folder;
    if (remembered) *remembered = result.filter_index;
    return 1;
}

}  // namespace

// Assigning a fresh object brings back the default filter numbers and also empties nc_folder.
void reset_work_file_dialogs() {
    work_file_dialogs = WorkFileDialogs{};
}

// Empty entries are dropped, so ".a;;.b" gives "*.a;*.b" and an empty list gives an empty pattern.
std::string suffix_list_to_pattern(const std::string& suffixes) {
    std::string pattern;
    std::size_t start = 0;
    // The last entry ends at size(), which moves start to size() + 1 and stops the loop; a
    // trailing ";" costs one more pass with an empty entry.
    while (start <= suffixes.size()) {
        std::size_t end = suffixes.find(';', start);
        if (end == std::string::npos) end = suffixes.size();
        if (end > start) {
            if (!pattern.empty()) pattern += ';';
            pattern += '*' + suffixes.substr(start, end - start);
        }
        start = end + 1;
    }
    return pattern;
}

// Compares only the tail of the name: "PART.NC" against ".tap;.nc" fails on the first entry and
// matches on the second. A suffix without a dot matches any such ending, so "nc" also fits "sync".
int file_has_suffix(int present, const std::string& name, const std::string& suffixes) {
    if (!present) return 0;
    std::size_t start = 0;
    while (start <= suffixes.size()) {
        std::size_t end = suffixes.find(';', start);
        if (end == std::string::npos) end = suffixes.size();
        const std::size_t length = end - start;
        // An empty entry would match every name, hence the length test. The size test keeps the
        // subtraction below from reaching in front of a short name.
        if (length > 0 && name.size() >= length &&
            strncasecmp(name.c_str() + name.size() - length, suffixes.c_str() + start, length) == 0)
            return 1;
        start = end + 1;
    }
    return 0;
}

std::vector<FileFilter> append_plugin_filters(const std::vector<FileFilter>& base,
                                              const platform::ModuleHandle* modules,
                                              const char (*names)[KX_NAME_SIZE],
                                              const char (*suffixes)[KX_SUFFIX_SIZE], int count) {
    std::vector<FileFilter> out = base;
    for (int i = 0; i < count; ++i) {
        // A plug-in that is not loaded leaves no gap: with 6 base filters and only the first and
        // third plug-ins loaded, the third one gets filter 8.
        if (modules[i] == nullptr) continue;
        out.push_back({names[i], suffix_list_to_pattern(suffixes[i])});
    }
    return out;
}

// kind indexes the table unchecked, so callers must pass an OPEN_* value; choose_definition_file
// tests it beforehand.
std::vector<FileFilter> open_dialog_filters(int kind) {
    const std::vector<FileFilter> own = own_filters(OPEN_KINDS[kind]);
    if (kind != OPEN_WORKPIECE && kind != OPEN_REFERENCE_MODEL) return own;
    const PluginTable& t = plugin_table;
    return append_plugin_filters(own, t.loader_modules, t.loader_names, t.loader_suffixes,
                                 t.loader_count);
}

std::vector<FileFilter> save_dialog_filters(int kind) {
    const std::vector<FileFilter> own = own_filters(SAVE_KINDS[kind]);
    if (kind != SAVE_WORKPIECE) return own;
    const PluginTable& t = plugin_table;
    return append_plugin_filters(own, t.saver_modules, t.saver_names, t.saver_suffixes,
                                 t.saver_count);
}

int choose_definition_file(platform::WindowId owner, int kind, std::string& folder,
                           std::string& file_name, int load_mode) {
    if (kind < OPEN_TOOL_FILE || kind > OPEN_REFERENCE_MODEL) return 0;
    const DialogKind& k = OPEN_KINDS[kind];
    platform::FileDialogRequest request;
    request.owner = owner;
    request.title = title_of(k);
    request.filters = open_dialog_filters(kind);
    request.folder = folder;
    if (kind == OPEN_REFERENCE_MODEL) request.file_name = file_name;
    // Outside the special modes the label is left unset, which also keeps the index within
    // OK_LABELS.
    if (load_mode > LOAD_MODE_PLAIN && load_mode <= LOAD_MODE_MERGE)
        request.ok_label = ui_text(OK_LABELS[load_mode].english, OK_LABELS[load_mode].japanese);
    // Every open kind names a field, so this address needs no null test, unlike in
    // choose_save_file.
    return run_dialog(request, &(work_file_dialogs.*k.remembered), folder, file_name);
}

int choose_save_file(platform::WindowId owner, int kind, std::string& folder,
                     std::string& file_name, int* chosen_filter) {
    if (kind < SAVE_WORKPIECE || kind > SAVE_PICTURE) return 0;
    const DialogKind& k = SAVE_KINDS[kind];
    platform::FileDialogRequest request;
    request.owner = owner;
    request.save = true;
    request.must_exist = false;
    request.title = title_of(k);
    request.filters = save_dialog_filters(kind);
    request.folder = folder;
    request.file_name = file_name;
    // Pictures remember no filter, so this local takes the choice instead; each picture dialog
    // starts on 1 and chosen_filter can still be filled.
    int picture_filter = 1;
    int* remembered = k.remembered ? &(work_file_dialogs.*k.remembered) : &picture_filter;
    if (!run_dialog(request, remembered, folder, file_name)) return 0;
    if (chosen_filter) *chosen_filter = *remembered;
    return 1;
}

int choose_nc_file(platform::WindowId owner, const std::string& pattern, std::string& folder,
                   std::string& file_name) {
    platform::FileDialogRequest request;
    request.owner = owner;
    request.title = ui_text("NC DATA FILE", "NCデータファイル");
    const std::string user = ui_text("user specified files", "ユーザー指定");
    const std::vector<FileFilter> own =
        own_filters(kind_of(nullptr, nullptr, NC_PROGRAM_FILTERS, nullptr));
    // The user's pattern must come first because nc_filter defaults to 1. NC files then are 2, all
    // files 3, and loaded readers start at 4.
    std::vector<FileFilter> base{{user + "(" + pattern + ")", pattern}};
    base.insert(base.end(), own.begin(), own.end());
    const PluginTable& t = plugin_table;
    request.filters = append_plugin_filters(base, t.reader_modules, t.reader_names,
                                            t.reader_suffixes, t.reader_count);
    request.folder = folder;
    return run_dialog(request, &work_file_dialogs.nc_filter, folder, file_name);
}
