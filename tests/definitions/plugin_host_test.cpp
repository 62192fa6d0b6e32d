// The plug-in host against the test modules of tests/plugins: which candidates are
// accepted and in which order, plain and underscored names, suffix and colour calls before
// INIT, the menu items with the gap a refused simulator leaves, terminated buffers and
// clamped counts, FREE and release, the editor link's reset, the machine name handed to
// the instance link, and modules that must never load.
#include "definitions/plugin_host.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "definition_test_folder.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/mtl_reader.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/settings_records.h"
#include "definitions/settings_sections.h"
#include "platform/shell/headless.h"
#include "platform/shell/menus.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"

namespace {

using platform::MenuBy;
using platform::MenuId;
using platform::MenuRow;
using platform::MenuRowKind;
using platform::ModuleHandle;

// Canonical turns the compiled-in folder into an absolute path without links and throws if the
// scenario folder is missing. The absolute form matters because load_plugins loads nothing from a
// relative folder such as ".".
std::string scenario(const std::string& name) {
    return std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/" + name).string();
}

// The cast to F is unchecked, so the caller must spell the exact signature the module was built
// with. The callers below test the pointer before they call it.
template <typename F>
F test_entry(ModuleHandle module, const char* name) {
    return reinterpret_cast<F>(platform::module_symbol(module, name));
}

// "scenario/base" of the file a test module was built as; "" for no module.
std::string identity(ModuleHandle module) {
    auto f = test_entry<const char* (*)()>(module, "kxtest_identity");
    return f ? f() : "";
}

// One line per call, in call order, each ended by a newline. The text is copied into a
// std::string, so a result already taken survives the module's release, but the module itself must
// still be loaded when this is called.
std::string call_log(ModuleHandle module) {
    auto f = test_entry<const char* (*)()>(module, "kxtest_log");
    return f ? f() : "";
}

// The switch lives inside the module, so it has to be set after load() and before the call it
// should influence, for example init_ok before init(). ASSERT_TRUE needs a void function and
// leaves only this helper: a failure is recorded, yet the calling test runs on.
void set_switch(ModuleHandle module, const char* key, int value) {
    auto f = test_entry<int (*)(const char*, int)>(module, "kxtest_set");
    ASSERT_TRUE(f && f(key, value)) << key;
}

// Whether the module file is mapped into the process right now.
bool is_loaded(const std::string& path) {
    // RTLD_NOLOAD returns a handle only for a file that is already mapped and never loads one. A
    // successful call still adds a reference, so dlclose must give it back; otherwise the check
    // itself would keep the module mapped and later checks would report it as loaded.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

// A menu bar shaped like the program's: 0 NC data, 1 workpiece (14 items), 2 machining
// (8 items), 3 setting files (2 items).
MenuId build_test_menu_bar() {
    // The rows are filled once and kept for the whole process, while every call builds a new bar
    // from them. Without the empty() test a second call would append the four menus again.
    static std::vector<MenuRow> rows;
    if (rows.empty()) {
        // The sizes fix the positions the tests expect after insertion. Ids follow 40000 + 100 *
        // menu + item, so the third item of submenu 2 is 40202.
        const int sizes[] = {1, 14, 8, 2};
        for (int m = 0; m < 4; ++m) {
            rows.push_back({0, MenuRowKind::popup, 0, "menu", "menu"});
            for (int i = 0; i < sizes[m]; ++i)
                rows.push_back({1, MenuRowKind::item, 40000 + 100 * m + i, "item", "item"});
        }
    }
    return platform::build_menu(rows.data(), rows.size(), true);
}

// The plug-in table, settings, tool state and shell are globals shared by all tests, so each test
// starts from a reset. The usual order in a test is load(), then set_switch() for refusals, then
// init(); checks placed between load() and init() see the modules before any INIT.
class PluginHostTest : public DefinitionTestFolder {
  protected:
    void SetUp() override {
        DefinitionTestFolder::SetUp();
        platform::reset_shell();
        reset_plugin_table();
        reset_plugin_tool_state();
        reset_settings();
        platform::WindowCreate c;
        c.title = "main";
        c.proc = platform::default_window_proc;
        window_ = platform::create_window(c);
        bar_ = build_test_menu_bar();
    }
    // Undoes SetUp in reverse: the plug-in table is emptied first and the base class cleans up
    // last.
    void TearDown() override {
        reset_plugin_table();
        DefinitionTestFolder::TearDown();
    }

    void load(const std::string& name) {
        // The folder has to be in the table first, since load_plugins takes no argument and looks
        // for its candidates there.
        plugin_table.module_folder = scenario(name);
        load_plugins();
    }
    // A nonzero english selects the English menu texts and 0 the Japanese ones; the flag is also
    // passed on to the modules, as the reader's KXREADKIND log line shows.
    void init(int english) { init_plugins(window_, bar_, english); }

    // Reads by position rather than by command id, so a test notices an item that has the right
    // text but was inserted in the wrong place.
    std::string item_text(int submenu, int position) {
        return platform::get_menu_item_text(platform::get_sub_menu(bar_, submenu), position,
                                            MenuBy::position);
    }
    int item_id(int submenu, int position) {
        return platform::get_menu_item_id(platform::get_sub_menu(bar_, submenu), position);
    }

    // A read-only view of the live global, not a copy: what load_plugins, init_plugins or a reset
    // changes is visible here at once.
    const PluginTable& t = plugin_table;
    platform::WindowId window_ = 0;
    MenuId bar_ = 0;
};

// Looks at the table right after load(), with no INIT run yet. The counts are checked with ASSERT
// because the lines after them use slot 0 and up, which mean nothing when no module was accepted.
TEST_F(PluginHostTest, MixedFolderAcceptsTheFirstCompleteModulesOfEachKind) {
    load("mixed");

    // kxread lacks KXREADPATH: kxread1 becomes reader 0 and kxread is released
    ASSERT_EQ(t.reader_count, 1);
    EXPECT_EQ(identity(t.reader_modules[0]), "mixed/kxread1");
    EXPECT_FALSE(is_loaded(scenario("mixed") + "/kxread.so"));
    EXPECT_NE(t.reader_entries[0].path, nullptr);
    EXPECT_STREQ(t.reader_suffixes[0], "kxr;kxp");
    ASSERT_EQ(t.reader_path_colour_counts[0], 3);
    EXPECT_EQ(t.reader_path_colours[0][0], 0x0000FF);
    EXPECT_EQ(t.reader_path_colours[0][2], 0xFF0000);
    // suffixes and colours are asked before any INIT
    EXPECT_EQ(call_log(t.reader_modules[0]), "KXREADSUFFIX\nKXREADPATHCOLOR\n");

    // four complete simulators: the fourth is never loaded
    ASSERT_EQ(t.simulator_count, 3);
    EXPECT_EQ(identity(t.simulator_modules[0]), "mixed/kxsim");
    EXPECT_EQ(identity(t.simulator_modules[1]), "mixed/kxsim1");
    EXPECT_EQ(identity(t.simulator_modules[2]), "mixed/kxsim2");
    EXPECT_FALSE(is_loaded(scenario("mixed") + "/kxsim3.so"));

    // kxload has a plain probe with underscored entries: it gets none of them
    ASSERT_EQ(t.loader_count, 1);
    EXPECT_EQ(identity(t.loader_modules[0]), "mixed/kxload1");
    EXPECT_FALSE(is_loaded(scenario("mixed") + "/kxload.so"));
    EXPECT_STREQ(t.loader_suffixes[0], "kxm");

    // only kxmod1: modifier 1 comes from the second candidate name
    ASSERT_EQ(t.modifier_count, 1);
    EXPECT_EQ(identity(t.modifier_modules[0]), "mixed/kxmod1");
    // Indexed by candidate name, not by table slot. Numbers start at 1 and 0 means that the
    // candidate gave no modifier: kxmod1 is candidate 1, so entry 1 holds modifier number 1 while
    // its handle sits in modifier_modules[0].
    const int expected_numbers[PLUGIN_CANDIDATE_NAMES] = {0, 1, 0, 0};
    for (int c = 0; c < PLUGIN_CANDIDATE_NAMES; ++c)
        EXPECT_EQ(t.modifier_number_of_module[c], expected_numbers[c]) << c;

    // kxsave1.so is no shared object and is passed over silently
    ASSERT_EQ(t.saver_count, 1);
    EXPECT_STREQ(t.saver_suffixes[0], "kxs");

    // kxnccom exports only underscored names
    ASSERT_NE(t.nccom_module, nullptr);
    EXPECT_NE(t.nccom_entries.tool, nullptr);
    EXPECT_NE(t.nccom_entries.tool_f, nullptr);
    EXPECT_NE(t.nccom_entries.arbor_f, nullptr);
    EXPECT_NE(t.nccom_entries.free, nullptr);

    ASSERT_NE(t.editor_module, nullptr);
    EXPECT_NE(t.editor_entries.jump2, nullptr);
    // The hooks hold the same function pointers as the editor's entries. Reading the [ExecEditor]
    // section goes through them, so the modules must be loaded before that section is read for the
    // rewrite to take effect.
    EXPECT_EQ(editor_rewrite_hooks.exec_program, t.editor_entries.exec_program);
    EXPECT_EQ(editor_rewrite_hooks.exec_option, t.editor_entries.exec_option);

    // KXSYNCPUT alone is enough for the instance link
    ASSERT_NE(t.sync_module, nullptr);
    // A missing KXSYNCGET leaves a null entry in an accepted module, so a loaded link does not
    // mean that each of its entries can be called.
    EXPECT_EQ(t.sync_entries.get, nullptr);
    EXPECT_NE(t.sync_entries.put, nullptr);
    EXPECT_NE(t.sync_entries.get_name, nullptr);
}

TEST_F(PluginHostTest, UnderscoredNamesBindExactlyLikePlainOnes) {
    load("underscore");

    ASSERT_EQ(t.reader_count, 1);
    const ReaderEntries& r = t.reader_entries[0];
    // The entries have different function types, so they are cast to plain pointers to be checked
    // in one loop. A failure in the loop does not tell which entry was null; the order here is the
    // only guide.
    const void* entries[] = {
        reinterpret_cast<const void*>(r.suffix),      reinterpret_cast<const void*>(r.init),
        reinterpret_cast<const void*>(r.kind),        reinterpret_cast<const void*>(r.path_color),
        reinterpret_cast<const void*>(r.total_block), reinterpret_cast<const void*>(r.open),
        reinterpret_cast<const void*>(r.tool),        reinterpret_cast<const void*>(r.tool_len),
        reinterpret_cast<const void*>(r.arbor),       reinterpret_cast<const void*>(r.start_point),
        reinterpret_cast<const void*>(r.path),        reinterpret_cast<const void*>(r.close),
        reinterpret_cast<const void*>(r.free)};
    for (const void* e : entries) EXPECT_NE(e, nullptr);
    EXPECT_STREQ(t.reader_suffixes[0], "kxr;kxp");
    EXPECT_EQ(t.reader_path_colour_counts[0], 3);

    ASSERT_EQ(t.modifier_count, 1);
    EXPECT_EQ(t.modifier_number_of_module[0], 1);
    ASSERT_NE(t.sync_module, nullptr);
    EXPECT_NE(t.sync_entries.get, nullptr);
    EXPECT_NE(t.sync_entries.put, nullptr);

    // a plain probe with underscored other entries binds none of them: refused
    EXPECT_EQ(t.simulator_count, 0);
    // Refusal at load time leaves no slot behind and the count stays 0, unlike a refusal at INIT,
    // which keeps the count and empties the slot.
    EXPECT_EQ(t.simulator_modules[0], nullptr);
    EXPECT_FALSE(is_loaded(scenario("underscore") + "/kxsim.so"));
}

TEST_F(PluginHostTest, RefusedSimulatorLeavesAGapInTheMenuItems) {
    load("mixed");
    // Taken before init(), because init() is what inserts the simulator items.
    const int machining_items = platform::get_menu_item_count(platform::get_sub_menu(bar_, 2));
    set_switch(t.simulator_modules[1], "init_ok", 0);
    init(1);

    EXPECT_EQ(platform::get_focus(), window_);
    EXPECT_EQ(t.simulator_count, 3);  // the count never shrinks
    EXPECT_EQ(t.simulator_modules[1], nullptr);
    EXPECT_EQ(t.simulator_entries[1].cut_work, nullptr);
    EXPECT_FALSE(is_loaded(scenario("mixed") + "/kxsim1.so"));

    // Submenu 2 starts with 8 items at positions 0 to 7. The first simulator goes in at 6 and
    // pushes the bar's own last two to 7 and 8; with the second refused, the third goes in at 8.
    // The result is 10 items with one of the bar's own items at 7, between the two simulators.
    EXPECT_EQ(platform::get_menu_item_count(platform::get_sub_menu(bar_, 2)), machining_items + 2);
    EXPECT_EQ(item_id(2, 6), SIMULATOR_FIRST_COMMAND);
    EXPECT_EQ(item_text(2, 6), "kxsim cutter or F8");
    EXPECT_EQ(platform::menu_item_grayed(bar_, SIMULATOR_FIRST_COMMAND, MenuBy::command), 1);
    // the third simulator keeps its own id and position, and has no key text
    EXPECT_EQ(item_id(2, 8), SIMULATOR_FIRST_COMMAND + 2);
    EXPECT_EQ(item_text(2, 8), "kxsim2 cutter");
    EXPECT_EQ(platform::find_menu_item(bar_, SIMULATOR_FIRST_COMMAND + 1, MenuBy::command),
              nullptr);
    // An id of 0 marks a simulator slot without a menu item, so code that walks the slots must
    // skip it.
    EXPECT_EQ(t.simulator_menu_items[1].id, 0);
    EXPECT_EQ(t.simulator_menu_items[2].id, SIMULATOR_FIRST_COMMAND + 2);
    EXPECT_TRUE(t.simulator_menu_items[2].grayed);

    // Submenu 1 has 14 items, so position 13 puts the modifier just before the bar's own last
    // item.
    EXPECT_EQ(item_id(1, 13), MODIFIER_FIRST_COMMAND);
    EXPECT_EQ(item_text(1, 13), "kxmod1 lower");
    EXPECT_EQ(platform::menu_item_grayed(bar_, MODIFIER_FIRST_COMMAND, MenuBy::command), 1);

    EXPECT_EQ(item_id(3, 0), NCCOM_COMMAND);
    EXPECT_EQ(item_text(3, 0), "Disable kxnccom.dll(&N)");
    EXPECT_EQ(platform::menu_item_grayed(bar_, NCCOM_COMMAND, MenuBy::command), 0);
    EXPECT_EQ(platform::menu_item_checked(bar_, NCCOM_COMMAND, MenuBy::command), 0);

    EXPECT_STREQ(t.reader_names[0], "kxread1 reader");
    EXPECT_STREQ(t.loader_names[0], "kxload1 model");
    EXPECT_STREQ(t.saver_names[0], "kxsave saver");
    // Compares the whole log, so an extra, missing or reordered call fails: suffix and colours
    // from loading, then INIT, then KIND with the language flag.
    EXPECT_EQ(call_log(t.reader_modules[0]),
              "KXREADSUFFIX\nKXREADPATHCOLOR\nKXREADINIT\nKXREADKIND english_ui=1\n");
    EXPECT_EQ(call_log(t.sync_module), "KXSYNCINIT\n");
}

TEST_F(PluginHostTest, JapaneseTextsAndTheKeySuffixesOfTheFirstTwoSimulators) {
    load("mixed");
    // Set before init(), which derives the item's check mark from this flag. The mark is inverted:
    // 0 gives a checked "disable" item.
    plugin_tool_state.nccom_enabled = 0;
    init(0);

    EXPECT_EQ(item_text(2, 6), "kxsim 切削 or F8キー");
    EXPECT_EQ(item_text(2, 7), "kxsim1 切削 or F9キー");
    EXPECT_EQ(item_text(2, 8), "kxsim2 切削");
    EXPECT_EQ(item_id(2, 7), SIMULATOR_FIRST_COMMAND + 1);
    EXPECT_STREQ(t.simulator_names[0], "kxsim 切削");  // the name itself stays as returned
    EXPECT_EQ(item_text(3, 0), "kxnccom.dllの無効化(&N)");
    // the check mark shows the NC-comment tool data switched off
    EXPECT_EQ(platform::menu_item_checked(bar_, NCCOM_COMMAND, MenuBy::command), 1);
}

TEST_F(PluginHostTest, RefusedModulesLoseTheirEntriesSuffixesAndColours) {
    load("mixed");
    set_switch(t.reader_modules[0], "init_ok", 0);
    set_switch(t.loader_modules[0], "init_ok", 0);
    set_switch(t.nccom_module, "init_ok", 0);
    set_switch(t.sync_module, "init_ok", 0);
    const int settings_items = platform::get_menu_item_count(platform::get_sub_menu(bar_, 3));
    init(1);

    // The count stays 1 although slot 0 is now empty. Loops over a kind must therefore test the
    // module handle or the entry as well as the count.
    EXPECT_EQ(t.reader_count, 1);
    EXPECT_EQ(t.reader_modules[0], nullptr);
    EXPECT_EQ(t.reader_entries[0].path, nullptr);
    EXPECT_STREQ(t.reader_suffixes[0], "");  // an NC file name can no longer pick it
    EXPECT_EQ(t.reader_path_colour_counts[0], 0);
    EXPECT_STREQ(t.reader_names[0], "");
    EXPECT_EQ(t.loader_modules[0], nullptr);
    EXPECT_STREQ(t.loader_suffixes[0], "");
    EXPECT_EQ(t.nccom_module, nullptr);
    EXPECT_EQ(t.nccom_entries.tool, nullptr);
    // A refused kxnccom adds no item, so the submenu keeps the size it had before init().
    EXPECT_EQ(platform::get_menu_item_count(platform::get_sub_menu(bar_, 3)), settings_items);
    EXPECT_EQ(t.nccom_menu_item.id, 0);
    EXPECT_EQ(t.sync_module, nullptr);
    EXPECT_EQ(t.sync_entries.put, nullptr);
    EXPECT_FALSE(is_loaded(scenario("mixed") + "/kxread1.so"));
    EXPECT_FALSE(is_loaded(scenario("mixed") + "/kxnccom.so"));
}

TEST_F(PluginHostTest, FilledBuffersAreTerminatedAndCountsClamped) {
    load("overfill");
    ASSERT_EQ(t.reader_count, 1);
    // The module fills the whole buffer, and the host gives up the last byte for the terminator,
    // which leaves KX_SUFFIX_SIZE - 1 characters.
    EXPECT_EQ(std::string(t.reader_suffixes[0]), std::string(KX_SUFFIX_SIZE - 1, 'S'));
    EXPECT_EQ(t.reader_path_colour_counts[0], KX_PATH_COLOUR_COUNT);  // 99 claimed

    init(1);
    EXPECT_EQ(std::string(t.reader_names[0]), std::string(KX_NAME_SIZE - 1, 'N'));
    const std::string name(KX_NAME_SIZE - 1, 'M');
    EXPECT_EQ(std::string(t.simulator_names[0]), name);
    // The key text is added to the menu text, not to the name buffer. A name of full length
    // therefore still shows " or F8" uncut.
    EXPECT_EQ(item_text(2, 6), name + " or F8");
}

// FREE and release are separate steps. The modules stay mapped after free_plugins(), which is why
// their logs can still be read, and only unload_plugins() clears the handles. The refused kxsim1
// leaves a null slot in the middle that both steps have to pass over.
TEST_F(PluginHostTest, FreeCallsEveryLoadedModuleAndUnloadReleasesThemAll) {
    load("mixed");
    set_switch(t.simulator_modules[1], "init_ok", 0);
    init(1);
    free_plugins();

    EXPECT_NE(call_log(t.reader_modules[0]).find("KXREADFREE\n"), std::string::npos);
    EXPECT_NE(call_log(t.simulator_modules[0]).find("KXSIMFREE\n"), std::string::npos);
    EXPECT_NE(call_log(t.simulator_modules[2]).find("KXSIMFREE\n"), std::string::npos);
    EXPECT_NE(call_log(t.loader_modules[0]).find("KXLOADFREE\n"), std::string::npos);
    EXPECT_NE(call_log(t.modifier_modules[0]).find("KXMODFREE\n"), std::string::npos);
    EXPECT_NE(call_log(t.saver_modules[0]).find("KXSAVEFREE\n"), std::string::npos);
    EXPECT_NE(call_log(t.nccom_module).find("KXNCCOMFREE\n"), std::string::npos);
    EXPECT_NE(call_log(t.sync_module).find("KXSYNCFREE\n"), std::string::npos);

    unload_plugins();
    // kxsim1 is absent from this list because init() already released it when it refused.
    const char* files[] = {"kxread1", "kxsim",   "kxsim2",   "kxload1", "kxmod1",
                           "kxsave",  "kxnccom", "kxeditor", "kxsync"};
    for (const char* f : files) EXPECT_FALSE(is_loaded(scenario("mixed") + "/" + f + ".so")) << f;
    // Unloading empties the slots but keeps the count, so the second free_plugins() below walks
    // three empty simulator slots.
    EXPECT_EQ(t.simulator_count, 3);
    EXPECT_EQ(t.simulator_modules[0], nullptr);
    EXPECT_EQ(t.simulator_entries[0].cut_work, nullptr);
    EXPECT_EQ(t.reader_entries[0].path, nullptr);
    EXPECT_EQ(t.editor_entries.find_window, nullptr);
    EXPECT_EQ(editor_rewrite_hooks.exec_option, nullptr);
    free_plugins();  // nothing left to call
}

TEST_F(PluginHostTest, EditorRewritesTheSettingsAndResetUndoesTheTemplate) {
    // The path is stored before anything is read, and reset_editor_link() later reads the same
    // file again through it.
    settings.location.settings_path =
        write_file("kirnex.ini", "[ExecEditor]\nEXEC_PROGRAM=vi\nEXEC_OPTION=+%2 %1\n");
    load("mixed");
    read_exec_editor_section();
    EXPECT_EQ(settings.exec_editor.exec_program, "kxtest-editor");
    EXPECT_EQ(settings.exec_editor.exec_option, "-n%2 %1");
    // The module receives the raw values from the file, the program first and then the option. The
    // settings keep what it returns: "vi" becomes "kxtest-editor" and "+%2 %1" becomes "-n%2 %1".
    EXPECT_EQ(call_log(t.editor_module), "KXEDITOREXECPROGRAM vi\nKXEDITOREXECOPTION +%2 %1\n");

    reset_editor_link();
    EXPECT_EQ(settings.exec_editor.exec_option, "+%2 %1");
    EXPECT_EQ(t.editor_module, nullptr);
    EXPECT_EQ(t.editor_entries.find_window, nullptr);
    EXPECT_EQ(editor_rewrite_hooks.exec_program, nullptr);
    EXPECT_FALSE(is_loaded(scenario("mixed") + "/kxeditor.so"));

    // The file now lacks EXEC_OPTION. Getting "%1" instead of the earlier "+%2 %1" shows that the
    // reset reads the file again rather than restoring a remembered value, and that "%1" is the
    // default. It also shows that a second reset works with no editor loaded.
    write_file("kirnex.ini", "[ExecEditor]\nEXEC_PROGRAM=vi\n");
    reset_editor_link();
    EXPECT_EQ(settings.exec_editor.exec_option, "%1");
}

TEST_F(PluginHostTest, MachineNameReachesTheInstanceLink) {
    load("mixed");
    set_switch(t.sync_module, "sync_enable", 0);
    // Both resets come before the file name is set, since resetting definition_files afterwards
    // would drop it.
    reset_machine_definition();
    reset_definition_files();
    definition_files.machine.name = write_file("test.mtl", "NAME=MC 5AX\nTOOL CHANGE TIME=2\n");
    read_mtl_file();

    // The module is called with enable=1 and writes 0 back, which the table keeps in sync_enable.
    // No KXSYNCINIT appears because init() was not called. The tool change time checked below
    // stands after NAME in the file, so reading goes on after the call.
    EXPECT_EQ(call_log(t.sync_module), "KXSYNCGETNAME MC 5AX enable=1\n");
    EXPECT_EQ(t.sync_enable, 0);
    EXPECT_FLOAT_EQ(machine_definition.tool_change_time, 2.0f);
}

TEST_F(PluginHostTest, ModulesLoadOnlyFromTheAbsoluteProgramFolder) {
    // complete modules in the current folder, as beside the NC data
    std::filesystem::copy_file(scenario("run") + "/kxread.so", path("kxread.so"));
    std::filesystem::copy_file(scenario("run") + "/kxsim.so", path("kxsim.so"));

    load("empty");
    EXPECT_EQ(t.reader_count, 0);
    EXPECT_EQ(t.simulator_count, 0);

    // a relative folder is no program folder
    reset_plugin_table();
    // "." would reach the two modules copied above if relative folders were accepted, so the zero
    // counts come from the refusal and not from an empty folder.
    plugin_table.module_folder = ".";
    load_plugins();
    EXPECT_EQ(t.reader_count, 0);
    EXPECT_EQ(t.simulator_count, 0);
    EXPECT_FALSE(is_loaded(path("kxread.so")));

    // a link in the program folder that leads out of it is refused
    reset_plugin_table();
    std::filesystem::create_directory(path("bin"));
    // The link itself lies in bin but its target lies one level up, so the resolved path decides.
    // The real copy of kxsim.so beside it shows that the folder as such is accepted and only the
    // link is turned away.
    std::filesystem::create_symlink(path("kxread.so"), path("bin/kxread.so"));
    std::filesystem::copy_file(scenario("run") + "/kxsim.so", path("bin/kxsim.so"));
    plugin_table.module_folder = path("bin");
    load_plugins();
    EXPECT_EQ(t.reader_count, 0);
    EXPECT_EQ(t.simulator_count, 1);  // the real file beside it loads
    // The identity is built into the module, so a copy still reports the scenario it was built for
    // and not the folder it was loaded from.
    EXPECT_EQ(identity(t.simulator_modules[0]), "run/kxsim");
}

// Runs the full sequence of load, init, free and unload with every slot empty, so each step has to
// cope with null handles and entries. The menu must keep its size and the built-in reader must
// stay active.
TEST_F(PluginHostTest, WithoutModulesEveryStepIsHarmless) {
    const int machining_items = platform::get_menu_item_count(platform::get_sub_menu(bar_, 2));
    load("empty");
    init(1);
    free_plugins();
    unload_plugins();
    EXPECT_EQ(
        t.reader_count + t.simulator_count + t.loader_count + t.modifier_count + t.saver_count, 0);
    EXPECT_EQ(t.nccom_module, nullptr);
    EXPECT_EQ(t.editor_module, nullptr);
    EXPECT_EQ(t.sync_module, nullptr);
    EXPECT_EQ(t.active_reader, ACTIVE_READER_BUILT_IN);
    EXPECT_EQ(platform::get_menu_item_count(platform::get_sub_menu(bar_, 2)), machining_items);
    EXPECT_EQ(editor_rewrite_hooks.exec_program, nullptr);
}

// The run scenario's modules serve a small program and cut through the bound entries, as
// the plug-in run tests use them.
TEST_F(PluginHostTest, RunScenarioReaderAndSimulatorWorkThroughTheTable) {
    load("run");
    init(1);
    ASSERT_EQ(t.reader_count, 1);
    ASSERT_EQ(t.simulator_count, 1);
    const ReaderEntries& r = t.reader_entries[0];
    const std::string program = write_file(
        "p.kxr", "START 1 2 3\nMOVE 5 1 4 2 3 0 0 0 17 500 G01 X4\nMOVE 6 0 4 4 -1 0 0 0 17 0\n");
    // Only the MOVE lines count as blocks, so START is not included and the total is 2.
    int total = 0;
    r.total_block(program.c_str(), &total);
    EXPECT_EQ(total, 2);
    r.open(program.c_str());
    // more starts at -1, a value the entry does not return here, so the checks for 1 and 0 prove
    // that it was written.
    int line = 0, type = 0, plane = 0, more = -1;
    double start[3] = {}, end[3] = {}, centre[3] = {}, feed = 0.0;
    // The entry gets no buffer sizes, so both buffers must have the full size the interface
    // defines.
    char text[KX_PATH_TEXT_SIZE] = {}, text2[KX_PATH_TEXT2_SIZE] = {};
    r.path(&line, &type, start, end, centre, &plane, &feed, text, text2, &more);
    EXPECT_EQ(more, 1);
    EXPECT_EQ(line, 5);
    EXPECT_EQ(type, 1);
    EXPECT_DOUBLE_EQ(start[0], 1.0);
    EXPECT_DOUBLE_EQ(end[0], 4.0);
    EXPECT_DOUBLE_EQ(feed, 500.0);
    EXPECT_STREQ(text, "G01 X4");
    // The second move starts where the first ended, at x = 4. The reader keeps its place between
    // calls, and the third call, after both moves, reports the end with more = 0.
    r.path(&line, &type, start, end, centre, &plane, &feed, text, text2, &more);
    EXPECT_DOUBLE_EQ(start[0], 4.0);
    r.path(&line, &type, start, end, centre, &plane, &feed, text, text2, &more);
    EXPECT_EQ(more, 0);

    const SimulatorEntries& s = t.simulator_entries[0];
    // A box 4 wide at pitch 1 needs 4 / 1 + 1 = 5 grid points per axis, hence nx = ny = 5 and 25
    // heights.
    double box[3] = {4, 4, 0}, origin[3] = {0, 0, -10}, pitch = 1.0;
    int nx = 5, ny = 5, ok = 0;
    std::vector<float> heights(25, 0.0f);
    // cut_work takes no height array, yet the cut below changes heights: the simulator keeps this
    // pointer. The vector must not be resized or destroyed while cuts may still follow.
    s.get_work(box, origin, &pitch, &nx, &ny, heights.data(), nullptr, nullptr, &ok);
    EXPECT_EQ(ok, 1);
    // The stop counts cuts: the first returns ok = 1 and the second returns the stop code -3
    // through the same ok argument.
    set_switch(t.simulator_modules[0], "cut_stop_after", 2);
    set_switch(t.simulator_modules[0], "cut_stop_code", -3);
    double from[3] = {0, 0, 0}, to[3] = {2, 3, -1.5};
    s.cut_work(&line, &type, from, to, centre, &plane, &feed, text, &ok);
    EXPECT_EQ(ok, 1);
    // Heights lie row by row with 5 points per row. The cut ends at x = 2, y = 3, so the index is
    // 3 * 5 + 2 = 17, and the value is the end depth of -1.5.
    EXPECT_FLOAT_EQ(heights[3 * 5 + 2], -1.5f);
    s.cut_work(&line, &type, from, to, centre, &plane, &feed, text, &ok);
    EXPECT_EQ(ok, -3);
}

TEST(PluginHostHelpers, TextsAreCutInsideTheirBufferAndCountsClamped) {
    // Deliberately without a terminator, like a buffer that a module filled to the last byte.
    // Ending the text overwrites 'd', the last of the 4 bytes, and leaves "abc".
    char text[4] = {'a', 'b', 'c', 'd'};
    end_plugin_text(text, 4);
    EXPECT_STREQ(text, "abc");
    // A count equal to the size passes unchanged, since 10 entries use indexes 0 to 9. Anything
    // above is cut to the size and a negative count becomes 0, so a loop up to the result stays
    // inside the array.
    const struct {
        int count, size, expected;
    } cases[] = {{-3, 10, 0}, {0, 10, 0}, {7, 10, 7}, {10, 10, 10}, {99, 10, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(clamp_plugin_count(c.count, c.size), c.expected) << c.count;
}

}  // namespace
