// The external editor link: the kinds named by the editor program, the line-jump option
// and jump macro of each family, argument vectors that keep a path one argument (also one
// that holds ";"), the desktop's program when the editor is not found, a running editor
// not started twice, and the editor plug-in that finds the window and moves the cursor
// for the run.
#include "app/editor_link.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app_test_fixture.h"
#include "definitions/plugin_host.h"
#include "nc/run_hooks.h"
#include "platform/shell/modules.h"
#include "platform/shell/shell_open.h"

namespace {

class EditorLinkTest : public ShellTest {
  protected:
    // The plug-ins are unloaded before the base class takes down the state they were loaded into.
    void TearDown() override {
        unload_plugins();
        ShellTest::TearDown();
    }
    // An executable file named name in the folder "editors"; returns its absolute path.
    std::string make_editor(const std::string& name) {
        std::filesystem::create_directories(folder_ / "editors");
        const std::filesystem::path path = folder_ / "editors" / name;
        // The temporary stream is closed by the end of this statement, before the mode is changed
        // and the script can be started.
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), 0755);
        return path.string();
    }
    // A missing file reads as an empty string, so a comparison with the expected text fails
    // instead of throwing.
    static std::string read_file(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Asks the loaded plug-in for its own record of the calls it received. It has to be read while
    // the module is still loaded; a module without the symbol gives an empty log.
    static std::string plugin_log() {
        auto log = reinterpret_cast<const char* (*)()>(
            platform::module_symbol(plugin_table.editor_module, "kxtest_log"));
        return log ? log() : "";
    }
    void load_editor_plugin() {
        plugin_table.module_folder =
            std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/files").string();
        load_plugins();
        ASSERT_NE(plugin_table.editor_module, nullptr);
    }
};

}  // namespace

// The two ways of jumping differ here: the option carries main_line, 120, while the macro written
// at opening points to the first line, which the macro counts as 0.
TEST_F(EditorLinkTest, FamilyOneGetsTheJumpOptionAndTheMacroBesideTheEditor) {
    settings.exec_editor.exec_program = make_editor("Hidemaru");
    set_nc_path("a b.nc");
    nc_source.main_line = 120;
    EXPECT_EQ(open_nc_in_editor(0), 1);
    // The recorded call puts each argument in its own brackets, so "[a b.nc]" shows that the blank
    // did not split the path.
    EXPECT_EQ(platform::headless_state.calls.back(),
              "start_program " + settings.exec_editor.exec_program + " [/j120] [a b.nc]");
    EXPECT_EQ(read_file(folder_ / "editors" / "KIRNEXJUMP.MAC"), "moveto 0,0;\n");
    EXPECT_EQ(editor_link.editor_kind, EDITOR_KIND_HIDEMARU);
    EXPECT_EQ(editor_link.macro_command_id, 283);
    EXPECT_EQ(editor_link.line_jump_supported, 1);
    EXPECT_EQ(editor_link.window_found, 0);  // the window of this family is never searched
    EXPECT_EQ(editor_was_started(), 1);
}

TEST_F(EditorLinkTest, EachFamilyItsKindAndDefaultArguments) {
    struct Case {
        const char* program;
        int kind;
        const char* arguments;
    };
    const Case cases[] = {
        {"maruo", EDITOR_KIND_HIDEMARU, " [/j7] [/w/p q.nc]"},
        {"Hidemaru.exe", EDITOR_KIND_HIDEMARU, " [/j7] [/w/p q.nc]"},
        {"TeraPad", EDITOR_KIND_TERAPAD, " [/j=7] [/w/p q.nc]"},
        {"k2editor.exe", EDITOR_KIND_K2EDITOR, " [/j7] [/w/p q.nc]"},
        {"notepad", EDITOR_KIND_OTHER, " [/w/p q.nc]"},
        {"gedit", EDITOR_KIND_OTHER, " [/w/p q.nc]"},  // not named: the kind stays
    };
    set_nc_path("/w/p q.nc");
    nc_source.main_line = 7;
    for (const Case& c : cases) {
        // A program name that is not recognised keeps the kind already set, so the result of one
        // case must not reach the next.
        reset_editor_link_state();
        settings.exec_editor.exec_program = make_editor(c.program);
        EXPECT_EQ(open_nc_in_editor(0), 1) << c.program;
        EXPECT_EQ(editor_link.editor_kind, c.kind) << c.program;
        EXPECT_EQ(platform::headless_state.calls.back(),
                  "start_program " + settings.exec_editor.exec_program + c.arguments);
    }
    // Shows the fallback directly: the second argument is the kind so far and comes back unchanged
    // for a name that is not recognised.
    EXPECT_EQ(classify_editor_program("gedit", EDITOR_KIND_TERAPAD), EDITOR_KIND_TERAPAD);
    // The file name must match as a whole: "maruox" merely begins with a known name, so the 0
    // passed in comes back.
    EXPECT_EQ(classify_editor_program("/opt/maruox", 0), 0);
}

TEST_F(EditorLinkTest, OwnTemplateIsSplitAtBlanksBeforeThePathGoesIn) {
    settings.exec_editor.exec_program = make_editor("vi");
    // %2 takes the line and %1 the path. The double blank must not produce an empty argument, and
    // since the split comes before the path goes in, the blank in "my part.nc" does not cut it in
    // two.
    settings.exec_editor.exec_option = "+%2  --file=%1 -n";
    set_nc_path("/w/my part.nc");
    nc_source.main_line = 0;  // no line read yet: line 1
    EXPECT_EQ(open_nc_in_editor(0), 1);
    EXPECT_EQ(
        platform::headless_state.calls.back(),
        "start_program " + settings.exec_editor.exec_program + " [+1] [--file=/w/my part.nc] [-n]");
}

TEST_F(EditorLinkTest, MacroCommandIdsAndMacroPlaces) {
    // The samples sit at the edges of three runs: 145 + n from 0 to 15, 189 + n from 16 to 30 and
    // 203 + n from 31 to 80. So 20 gives 209 and 80 gives 283, the same id as for -1.
    const std::pair<int, int> ids[] = {{20, 209}, {-1, 283}, {0, 145},  {15, 160},
                                       {16, 205}, {30, 219}, {31, 234}, {80, 283}};
    // The previous id passed in is 1, which is not among the expected ids, so an id left unchanged
    // would show up as a failure.
    for (const auto& [n, id] : ids) EXPECT_EQ(editor_macro_command_id(n, 1), id) << n;
    EXPECT_EQ(editor_macro_command_id(90, 209), 209);  // above 80: the previous id stays
    // A bare macro name goes into the editor's folder. A name with a folder of its own is kept,
    // with backslashes turned into slashes, and an editor without a folder leaves the bare name as
    // it is.
    EXPECT_EQ(jump_macro_path("/opt/hm/Hidemaru.exe", "KIRNEXJUMP.MAC"), "/opt/hm/KIRNEXJUMP.MAC");
    EXPECT_EQ(jump_macro_path("/opt/hm/maruo", "macros\\JUMP.MAC"), "macros/JUMP.MAC");
    EXPECT_EQ(jump_macro_path("hidemaru", "KIRNEXJUMP.MAC"), "KIRNEXJUMP.MAC");

    settings.exec_editor.exec_program = make_editor("hidemaru");
    EXPECT_EQ(write_jump_macro(EDITOR_KIND_HIDEMARU, 0), 1);  // line 0 is taken as 1
    EXPECT_EQ(read_file(folder_ / "editors" / "KIRNEXJUMP.MAC"), "moveto 0,0;\n");
    EXPECT_EQ(write_jump_macro(EDITOR_KIND_HIDEMARU, 57), 1);
    EXPECT_EQ(read_file(folder_ / "editors" / "KIRNEXJUMP.MAC"), "moveto 0,56;\n");
    EXPECT_EQ(write_jump_macro(EDITOR_KIND_TERAPAD, 3), 0);
    // The file cannot be created in a folder that does not exist, and the only sign of it is the
    // return value 0.
    settings.exec_editor.exec_macro_name = "no such folder/JUMP.MAC";
    EXPECT_EQ(write_jump_macro(EDITOR_KIND_HIDEMARU, 3), 0);  // skipped silently
}

TEST_F(EditorLinkTest, APathHoldingAShellCommandIsOneArgumentAndRunsNothing) {
    // Real processes are started here, because only the files left behind can prove how the
    // argument arrived.
    platform::headless_state.spawn_processes = true;
    // touch creates a file named exactly like its argument. Had a shell read the path, the ";"
    // would have ended the first command and a second touch would have made "pwned.nc".
    settings.exec_editor.exec_program = "touch";
    set_nc_path("a;touch pwned.nc");
    ASSERT_EQ(open_nc_in_editor(0), 1);
    ASSERT_GT(editor_link.editor_process, 0);
    int status = 0;
    // The child must have ended before the folder is inspected, or the file checks would race with
    // it.
    ASSERT_EQ(waitpid(editor_link.editor_process, &status, 0), editor_link.editor_process);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "a;touch pwned.nc"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned.nc"));
}

TEST_F(EditorLinkTest, AMissingEditorOpensTheFileWithTheDesktopAndSaysWhichWasMissing) {
    settings.exec_editor.exec_program = "notepad";  // the default, not on this system
    set_nc_path("/w/part.nc");
    // The result is 1 although no editor was started: handing the file to the desktop counts as
    // opened.
    EXPECT_EQ(open_nc_in_editor(0), 1);
    EXPECT_TRUE(platform::recorded_call_starts_with("shell_open /w/part.nc"));
    EXPECT_FALSE(platform::recorded_call_starts_with("start_program"));
    EXPECT_TRUE(platform::recorded_call_starts_with(
        "message_box エディター | エディター「notepad」が見つかりません。"));
}

TEST_F(EditorLinkTest, TheEditorStillShowingTheProgramIsNotStartedAgain) {
    platform::headless_state.spawn_processes = true;
    settings.exec_editor.exec_program = "sleep";
    // Thirty seconds keep the process alive well past the second open, so it passes for an editor
    // that is still showing the program.
    settings.exec_editor.exec_option = "30";
    set_nc_path("/w/part.nc");
    ASSERT_EQ(open_nc_in_editor(0), 1);
    const pid_t first = editor_link.editor_process;
    ASSERT_GT(first, 0);
    // 0 means that nothing was started, and the unchanged process id below confirms it.
    EXPECT_EQ(open_nc_in_editor(0), 0);
    EXPECT_EQ(editor_link.editor_process, first);
    ::kill(first, SIGTERM);
    ::waitpid(first, nullptr, 0);
    // The test has already collected the child itself; the shell's own reaping then runs before
    // the next open, which has to start a new process.
    platform::reap_children();
    EXPECT_EQ(open_nc_in_editor(0), 1);  // the editor has ended: started anew
    ::kill(editor_link.editor_process, SIGTERM);
    ::waitpid(editor_link.editor_process, nullptr, 0);
}

TEST_F(EditorLinkTest, ThePlugInFindsTheWindowAndMovesTheCursorDuringARun) {
    load_editor_plugin();
    settings.exec_editor.exec_program = make_editor("kxtest-editor");
    settings.exec_editor.editor_kind = EDITOR_KIND_PLUGIN;
    install_editor_link_hooks();
    set_nc_path("/w/part.nc");
    ASSERT_EQ(open_nc_in_editor(0), 1);
    EXPECT_EQ(editor_link.editor_kind, EDITOR_KIND_PLUGIN);
    EXPECT_EQ(editor_link.window_found, 1);
    EXPECT_EQ(editor_link.line_jump_supported, 1);

    run_state.run_mode = 1;
    notify_editor_line(1, EDITOR_LINE_MAIN, 0);
    notify_editor_line(2, EDITOR_LINE_MAIN, 0);
    notify_editor_line(40, EDITOR_LINE_SUBPROGRAM, 1);
    run_shell::editor_goto_line(9);
    close_editor_window(editor_link.editor_kind);
    EXPECT_EQ(plugin_log(),
              "KXEDITORFINDWINDOW /w/part.nc\n"
              "KXEDITORTOP\n"
              "KXEDITORDOWN2 0\n"
              "KXEDITORJUMP2 0\n"
              "KXEDITORJUMP2 0\n"
              "KXEDITOREXIT\n");
    // The hook is global and would otherwise still be set when a later test runs.
    nc_run_hooks.editor_line = nullptr;
}

TEST_F(EditorLinkTest, WithoutAFoundWindowTheRunMovesNoCursor) {
    load_editor_plugin();
    auto set = reinterpret_cast<int (*)(const char*, int)>(
        platform::module_symbol(plugin_table.editor_module, "kxtest_set"));
    // The pointer is tested first, so a missing symbol fails the assertion instead of being
    // called. Setting "found" to 0 makes the plug-in report no window.
    ASSERT_TRUE(set && set("found", 0));
    settings.exec_editor.exec_program = make_editor("kxtest-editor");
    settings.exec_editor.editor_kind = EDITOR_KIND_PLUGIN;
    install_editor_link_hooks();
    set_nc_path("/w/part.nc");
    ASSERT_EQ(open_nc_in_editor(0), 1);
    run_state.run_mode = 1;
    notify_editor_line(3, EDITOR_LINE_MAIN, 0);
    run_shell::editor_goto_line(9);
    // Only the search made at opening is logged; neither the line notice nor the direct jump
    // reached the plug-in.
    EXPECT_EQ(plugin_log(), "KXEDITORFINDWINDOW /w/part.nc\n");
    nc_run_hooks.editor_line = nullptr;
}

TEST_F(EditorLinkTest, AnEditorNamedDirectlyReleasesThePlugIn) {
    load_editor_plugin();
    settings.exec_editor.exec_program = make_editor("TeraPad");
    // The settings still ask for the plug-in, but a program name that is recognised takes
    // precedence and the module is let go.
    settings.exec_editor.editor_kind = EDITOR_KIND_PLUGIN;
    reset_editor_link_state();
    set_nc_path("/w/part.nc");
    ASSERT_EQ(open_nc_in_editor(0), 1);
    EXPECT_EQ(editor_link.editor_kind, EDITOR_KIND_TERAPAD);
    EXPECT_EQ(plugin_table.editor_module, nullptr);
    EXPECT_EQ(editor_link.window_found, 0);
}

TEST_F(EditorLinkTest, EditCommandNeedsAProgramAndTheBuiltInReader) {
    platform::WindowId window = make_main_window();
    ASSERT_NE(window, 0u);
    settings.exec_editor.exec_program = make_editor("gedit");
    // Drops whatever was recorded while the window was made. The list is not cleared again, so the
    // start found at the end can only come from the last command.
    platform::headless_state.calls.clear();
    platform::send_message(window, platform::WM_COMMAND, CMD_EDIT_NC, 0);
    EXPECT_FALSE(platform::recorded_call_starts_with("start_program"));
    set_nc_path("/w/part.nc");
    // The path is set by now, so the reader is the one remaining reason for the command to do
    // nothing.
    plugin_table.active_reader = 0;
    platform::send_message(window, platform::WM_COMMAND, CMD_EDIT_NC, 0);
    EXPECT_FALSE(platform::recorded_call_starts_with("start_program"));
    plugin_table.active_reader = ACTIVE_READER_BUILT_IN;
    platform::send_message(window, platform::WM_COMMAND, CMD_EDIT_NC, 0);
    EXPECT_TRUE(platform::recorded_call_starts_with("start_program"));
}
