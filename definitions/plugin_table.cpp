// The plug-in table and, per module kind, the names the host looks for: candidate base
// names, probe entries and the entries bound, in the order the interface lists them.
// Each row stores the looked-up address into its typed field of the kind's entry record.
#include "definitions/plugin_table.h"

#include <iterator>
#include <type_traits>

#include "definitions/settings_records.h"

// Holds the one plug-in table of the program and the fixed descriptions used to fill it. For each
// module kind, three arrays give the base names to try, the probe names and the entries to bind,
// and kind_rows packs them with their lengths into the exported *_KIND_ROWS constant. A row pairs
// an exported name with an instance of bind_entry, so code walking the rows can store an untyped
// address into a typed field without knowing which field it is. reset_plugin_table takes the
// opposite path: it releases the handles first and then puts the whole table back to its defaults.
PluginTable plugin_table;

namespace {

// Splits a pointer-to-member type into its record and field types: for &ReaderEntries::init, owner
// is ReaderEntries and field is KxOkFn. The primary template stays undefined, so binding something
// that is not a member pointer fails to compile.
template <typename T>
struct MemberOf;
template <typename Owner, typename Field>
struct MemberOf<Field Owner::*> {
    using owner = Owner;
    using field = Field;
};

// Stores a looked-up address (null when absent) into the entry field Member.
template <auto Member>
void bind_entry(typename MemberOf<decltype(Member)>::owner& entries, void* address) {
    using Field = typename MemberOf<decltype(Member)>::field;
    // Guards the cast below: a count or buffer field used in a row by mistake stops the build. The
    // function's signature is not checked, so the exported name and the field in a row have to be
    // matched by hand.
    static_assert(std::is_pointer_v<Field> && sizeof(Field) == sizeof(void*));
    entries.*Member = reinterpret_cast<Field>(address);
}

constexpr int REQUIRED = 1;
constexpr int OPTIONAL = 0;

// Takes the arrays by reference so that their lengths are deduced and the counts follow when a row
// is added or removed; the reader kind gives C = 4, P = 1 and R = 13.
template <typename Entries, std::size_t C, std::size_t P, std::size_t R>
constexpr PluginKindRows<Entries> kind_rows(const char* const (&candidates)[C],
                                            const char* const (&probes)[P],
                                            const PluginEntryRow<Entries> (&rows)[R]) {
    // Only pointers are kept, so the arrays passed in must outlive the result; the namespace-scope
    // tables below do.
    return {candidates, static_cast<int>(C), probes, static_cast<int>(P),
            rows,       static_cast<int>(R)};
}

// Four names are listed, but the table has PLUGIN_MAX_MODULES = 3 slots per kind, so at most three
// of them can be held at once.
const char* const READER_CANDIDATES[] = {"kxread", "kxread1", "kxread2", "kxread3"};
const char* const READER_PROBES[] = {"KXREADSUFFIX"};
using RE = ReaderEntries;
// Entries marked OPTIONAL can stay null in a loaded module, so they need a null test before each
// call. The same holds for the other kinds.
const PluginEntryRow<RE> READER_ROWS[] = {
    {"KXREADSUFFIX", bind_entry<&RE::suffix>, REQUIRED},
    {"KXREADINIT", bind_entry<&RE::init>, OPTIONAL},
    {"KXREADKIND", bind_entry<&RE::kind>, REQUIRED},
    {"KXREADPATHCOLOR", bind_entry<&RE::path_color>, OPTIONAL},
    {"KXREADTOTALBLOCK", bind_entry<&RE::total_block>, OPTIONAL},
    {"KXREADOPEN", bind_entry<&RE::open>, OPTIONAL},
    {"KXREADTOOL", bind_entry<&RE::tool>, OPTIONAL},
    {"KXREADTOOLLEN", bind_entry<&RE::tool_len>, OPTIONAL},
    {"KXREADARBOR", bind_entry<&RE::arbor>, OPTIONAL},
    {"KXREADSTARTPOINT", bind_entry<&RE::start_point>, OPTIONAL},
    {"KXREADPATH", bind_entry<&RE::path>, REQUIRED},
    {"KXREADCLOSE", bind_entry<&RE::close>, OPTIONAL},
    {"KXREADFREE", bind_entry<&RE::free>, OPTIONAL},
};

const char* const SIMULATOR_CANDIDATES[] = {"kxsim", "kxsim1", "kxsim2", "kxsim3"};
const char* const SIMULATOR_PROBES[] = {"KXSIMMENUITEM"};
using SE = SimulatorEntries;
const PluginEntryRow<SE> SIMULATOR_ROWS[] = {
    {"KXSIMMENUITEM", bind_entry<&SE::menu_item>, REQUIRED},
    {"KXSIMINIT", bind_entry<&SE::init>, OPTIONAL},
    {"KXSIMPARAMETER", bind_entry<&SE::parameter>, OPTIONAL},
    {"KXSIMPATHTYPE", bind_entry<&SE::path_type>, OPTIONAL},
    {"KXSIMGETWORK", bind_entry<&SE::get_work>, REQUIRED},
    {"KXSIMSTART", bind_entry<&SE::start>, OPTIONAL},
    {"KXSIMGETTOOL", bind_entry<&SE::get_tool>, OPTIONAL},
    {"KXSIMGETTOOLLEN", bind_entry<&SE::get_tool_len>, OPTIONAL},
    {"KXSIMGETARBOR", bind_entry<&SE::get_arbor>, OPTIONAL},
    {"KXSIMCUTWORK", bind_entry<&SE::cut_work>, REQUIRED},
    {"KXSIMEND", bind_entry<&SE::end>, OPTIONAL},
    {"KXSIMFREE", bind_entry<&SE::free>, OPTIONAL},
};

const char* const LOADER_CANDIDATES[] = {"kxload", "kxload1", "kxload2", "kxload3"};
const char* const LOADER_PROBES[] = {"KXLOADSUFFIX"};
using LE = LoaderEntries;
const PluginEntryRow<LE> LOADER_ROWS[] = {
    {"KXLOADSUFFIX", bind_entry<&LE::suffix>, REQUIRED},
    {"KXLOADINIT", bind_entry<&LE::init>, OPTIONAL},
    {"KXLOADKIND", bind_entry<&LE::kind>, REQUIRED},
    {"KXLOADPARAMETER", bind_entry<&LE::parameter>, OPTIONAL},
    {"KXLOADSTARTPOINT", bind_entry<&LE::start_point>, OPTIONAL},
    {"KXLOADGETWORKSIZE", bind_entry<&LE::get_work_size>, REQUIRED},
    {"KXLOADLOADWORK", bind_entry<&LE::load_work>, REQUIRED},
    {"KXLOADFREE", bind_entry<&LE::free>, OPTIONAL},
};

// PluginTable::modifier_number_of_module has one element per name in this list, so the list's
// length must stay equal to PLUGIN_CANDIDATE_NAMES.
const char* const MODIFIER_CANDIDATES[] = {"kxmod", "kxmod1", "kxmod2", "kxmod3"};
const char* const MODIFIER_PROBES[] = {"KXMODMENUITEM"};
using ME = ModifierEntries;
const PluginEntryRow<ME> MODIFIER_ROWS[] = {
    {"KXMODMENUITEM", bind_entry<&ME::menu_item>, REQUIRED},
    {"KXMODINIT", bind_entry<&ME::init>, OPTIONAL},
    {"KXMODPARAMETER", bind_entry<&ME::parameter>, OPTIONAL},
    {"KXMODGETBASICMODEL", bind_entry<&ME::get_basic_model>, OPTIONAL},
    {"KXMODMODWORK", bind_entry<&ME::mod_work>, REQUIRED},
    {"KXMODFREE", bind_entry<&ME::free>, OPTIONAL},
};

const char* const SAVER_CANDIDATES[] = {"kxsave", "kxsave1", "kxsave2", "kxsave3"};
const char* const SAVER_PROBES[] = {"KXSAVESUFFIX"};
using VE = SaverEntries;
const PluginEntryRow<VE> SAVER_ROWS[] = {
    {"KXSAVESUFFIX", bind_entry<&VE::suffix>, REQUIRED},
    {"KXSAVEINIT", bind_entry<&VE::init>, OPTIONAL},
    {"KXSAVEKIND", bind_entry<&VE::kind>, REQUIRED},
    {"KXSAVEPARAMETER", bind_entry<&VE::parameter>, OPTIONAL},
    {"KXSAVEGETBASICMODEL", bind_entry<&VE::get_basic_model>, OPTIONAL},
    {"KXSAVEGETSAVELEVEL", bind_entry<&VE::get_save_level>, OPTIONAL},
    {"KXSAVESAVEWORK", bind_entry<&VE::save_work>, REQUIRED},
    {"KXSAVEFREE", bind_entry<&VE::free>, OPTIONAL},
};

const char* const NCCOM_CANDIDATES[] = {"kxnccom"};
const char* const NCCOM_PROBES[] = {"KXNCCOMTOOL", "KXNCCOMTOOLF"};
using NE = NccomEntries;
// Both tool entries are OPTIONAL because either one is enough as a probe; a module exporting just
// KXNCCOMTOOLF is bound with tool null and tool_f set.
const PluginEntryRow<NE> NCCOM_ROWS[] = {
    {"KXNCCOMTOOL", bind_entry<&NE::tool>, OPTIONAL},
    {"KXNCCOMTOOLF", bind_entry<&NE::tool_f>, OPTIONAL},
    {"KXNCCOMINIT", bind_entry<&NE::init>, OPTIONAL},
    {"KXNCCOMTOOLLEN", bind_entry<&NE::tool_len>, OPTIONAL},
    {"KXNCCOMTOOLLENF", bind_entry<&NE::tool_len_f>, OPTIONAL},
    {"KXNCCOMARBOR", bind_entry<&NE::arbor>, OPTIONAL},
    {"KXNCCOMARBORF", bind_entry<&NE::arbor_f>, OPTIONAL},
    {"KXNCCOMFREE", bind_entry<&NE::free>, OPTIONAL},
};

const char* const EDITOR_CANDIDATES[] = {"kxeditor"};
const char* const EDITOR_PROBES[] = {"KXEDITORFINDWINDOW"};
using EE = EditorEntries;
const PluginEntryRow<EE> EDITOR_ROWS[] = {
    {"KXEDITORFINDWINDOW", bind_entry<&EE::find_window>, OPTIONAL},
    {"KXEDITOREXECPROGRAM", bind_entry<&EE::exec_program>, OPTIONAL},
    {"KXEDITOREXECOPTION", bind_entry<&EE::exec_option>, OPTIONAL},
    {"KXEDITORTOP", bind_entry<&EE::top>, OPTIONAL},
    {"KXEDITORDOWN", bind_entry<&EE::down>, OPTIONAL},
    {"KXEDITORDOWN2", bind_entry<&EE::down2>, OPTIONAL},
    {"KXEDITORJUMP", bind_entry<&EE::jump>, OPTIONAL},
    {"KXEDITORJUMP2", bind_entry<&EE::jump2>, OPTIONAL},
    {"KXEDITOREXIT", bind_entry<&EE::exit>, OPTIONAL},
};

const char* const SYNC_CANDIDATES[] = {"kxsync"};
const char* const SYNC_PROBES[] = {"KXSYNCGET", "KXSYNCPUT"};
using YE = SyncEntries;
// As with the NC-comment kind, either probe will do, so a module may offer GET without PUT or the
// reverse, and neither can be REQUIRED.
const PluginEntryRow<YE> SYNC_ROWS[] = {
    {"KXSYNCINIT", bind_entry<&YE::init>, OPTIONAL},
    {"KXSYNCGETNAME", bind_entry<&YE::get_name>, OPTIONAL},
    {"KXSYNCGET", bind_entry<&YE::get>, OPTIONAL},
    {"KXSYNCPUT", bind_entry<&YE::put>, OPTIONAL},
    {"KXSYNCFREE", bind_entry<&YE::free>, OPTIONAL},
};

// Takes the handle by reference and nulls it, so a second call on the same slot does nothing and
// empty slots can be passed freely.
void release(platform::ModuleHandle& module) {
    if (module) platform::free_module(module);
    module = nullptr;
}

}  // namespace

// The header's extern declaration gives these constants external linkage; without it, a
// namespace-scope const would be local to this file.
const PluginKindRows<ReaderEntries> READER_KIND_ROWS =
    kind_rows(READER_CANDIDATES, READER_PROBES, READER_ROWS);
const PluginKindRows<SimulatorEntries> SIMULATOR_KIND_ROWS =
    kind_rows(SIMULATOR_CANDIDATES, SIMULATOR_PROBES, SIMULATOR_ROWS);
const PluginKindRows<LoaderEntries> LOADER_KIND_ROWS =
    kind_rows(LOADER_CANDIDATES, LOADER_PROBES, LOADER_ROWS);
const PluginKindRows<ModifierEntries> MODIFIER_KIND_ROWS =
    kind_rows(MODIFIER_CANDIDATES, MODIFIER_PROBES, MODIFIER_ROWS);
const PluginKindRows<SaverEntries> SAVER_KIND_ROWS =
    kind_rows(SAVER_CANDIDATES, SAVER_PROBES, SAVER_ROWS);
const PluginKindRows<NccomEntries> NCCOM_KIND_ROWS =
    kind_rows(NCCOM_CANDIDATES, NCCOM_PROBES, NCCOM_ROWS);
const PluginKindRows<EditorEntries> EDITOR_KIND_ROWS =
    kind_rows(EDITOR_CANDIDATES, EDITOR_PROBES, EDITOR_ROWS);
const PluginKindRows<SyncEntries> SYNC_KIND_ROWS =
    kind_rows(SYNC_CANDIDATES, SYNC_PROBES, SYNC_ROWS);

void reset_plugin_table() {
    PluginTable& t = plugin_table;
    // Walks every slot instead of stopping at the counts, since a slot below a count can be empty
    // after a refused INIT; release skips those.
    for (int i = 0; i < PLUGIN_MAX_MODULES; ++i) {
        release(t.reader_modules[i]);
        release(t.simulator_modules[i]);
        release(t.loader_modules[i]);
        release(t.modifier_modules[i]);
        release(t.saver_modules[i]);
    }
    release(t.nccom_module);
    release(t.editor_module);
    release(t.sync_module);
    // The hooks live outside PluginTable, so the assignment below would not clear them and they
    // could outlast the editor module released above.
    editor_rewrite_hooks = EditorRewriteHooks{};
    // Must come after the releases, because overwriting the handles first would lose them and
    // leave the modules loaded. It also empties module_folder, so a caller using another folder
    // has to set it again before the next load, and returns sync_enable to 1 and active_reader to
    // ACTIVE_READER_BUILT_IN.
    plugin_table = PluginTable{};
}
