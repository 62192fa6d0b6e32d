// The function keys F1 to F4 and the controller pane open the definition files in the
// editors [ExecEditor] names for them: each file one argument of its own editor (a blank
// in the name stays inside it), the arbor file before the tool file, the report template
// where the report reads it, the settings file only after the restart note and only with
// the main window in front, F1 alone the help; a file the program has no name for, and an
// editor that is not there, are told to the user.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "app_test_fixture.h"
#include "platform/shell/keys.h"

namespace {

class DefinitionEditingTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        platform::headless_state.calls.clear();
    }
    // An executable file named name in the test folder; returns its absolute path.
    std::string make_editor(const std::string& name) {
        const std::filesystem::path path = folder_ / name;
        std::ofstream(path) << "#!/bin/sh\n";
        ::chmod(path.c_str(), 0755);
        return path.string();
    }
    void press(int vk, bool ctrl) {
        if (ctrl) platform::send_message(window_, platform::WM_KEYDOWN, platform::VK_CONTROL, 0);
        platform::send_message(window_, platform::WM_KEYDOWN, static_cast<unsigned>(vk), 0);
        if (ctrl) platform::send_message(window_, platform::WM_KEYUP, platform::VK_CONTROL, 0);
    }
    // The recorded program starts and message boxes, oldest first.
    static std::vector<std::string> starts_and_messages() {
        std::vector<std::string> out;
        for (const std::string& c : platform::headless_state.calls)
            if (c.rfind("start_program ", 0) == 0 || c.rfind("message_box ", 0) == 0)
                out.push_back(c);
        return out;
    }
    platform::WindowId window_ = 0;
};

TEST_F(DefinitionEditingTest, EachKeyOpensItsFilesInTheirEditor) {
    ExecEditorSettings& e = settings.exec_editor;
    e.ttl_editor = make_editor("tool ed");
    e.ctl_editor = make_editor("ctl-ed");
    e.mtl_editor = make_editor("mtl-ed");
    e.ini_editor = make_editor("ini-ed");
    e.def_editor = make_editor("def-ed");
    definition_files.tool.name = "/w/my tools.ttl";
    definition_files.arbor.name = "/w/holders.atl";
    definition_files.arbor.watch_state = WATCH_READ;
    definition_files.controller.name = "/w/machine;1.ctl";
    definition_files.machine.name = "/w/mc.mtl";
    settings.location.settings_path = "/w/kirnex.ini";
    std::ofstream(folder_ / "verify_form.def") << "$NCNAME\n";
    platform::set_foreground_window(window_);
    struct Case {
        int vk;
        bool ctrl;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {platform::VK_F2,
         false,
         {"start_program " + e.ttl_editor + " [/w/holders.atl]",
          "start_program " + e.ttl_editor + " [/w/my tools.ttl]"}},
        {platform::VK_F3, false, {"start_program " + e.ctl_editor + " [/w/machine;1.ctl]"}},
        {platform::VK_F4, false, {"start_program " + e.mtl_editor + " [/w/mc.mtl]"}},
        {platform::VK_F2,
         true,
         {"start_program " + e.def_editor + " [" + (folder_ / "verify_form.def").string() + "]"}},
        {platform::VK_F1,
         true,
         {"message_box 初期設定ファイルの編集 | "
          "編集後、設定を反映するにはKIRNEXを再起動して下さい。 | 00040030",
          "start_program " + e.ini_editor + " [/w/kirnex.ini]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "F" << c.vk - platform::VK_F1 + 1 << (c.ctrl ? " with Ctrl" : ""));
        platform::headless_state.calls.clear();
        press(c.vk, c.ctrl);
        EXPECT_EQ(starts_and_messages(), c.calls);
    }

    // Without the arbor file read, F2 opens the tool file alone; the controller pane opens
    // the controller definition as F3 does.
    definition_files.arbor.watch_state = WATCH_NOT_FOUND;
    platform::headless_state.calls.clear();
    press(platform::VK_F2, false);
    EXPECT_EQ(starts_and_messages(),
              std::vector<std::string>{"start_program " + e.ttl_editor + " [/w/my tools.ttl]"});
    fill_pane_layout(800, 600);
    platform::headless_state.calls.clear();
    platform::send_message(window_, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
                           platform::make_lparam(50, 10));
    EXPECT_EQ(starts_and_messages(),
              std::vector<std::string>{"start_program " + e.ctl_editor + " [/w/machine;1.ctl]"});
}

TEST_F(DefinitionEditingTest, HelpSettingsInTheBackgroundAndMissingFilesOrEditors) {
    settings.exec_editor.ini_editor = make_editor("ini-ed");
    settings.location.settings_path = "/w/kirnex.ini";
    // F1 alone is the help command; Ctrl+F1 does nothing while another window is in front.
    press(platform::VK_F1, false);
    ASSERT_FALSE(platform::message_state.queue.empty());
    EXPECT_EQ(platform::message_state.queue.back().message, platform::WM_COMMAND);
    EXPECT_EQ(platform::lo_word(platform::message_state.queue.back().wparam),
              static_cast<unsigned>(CMD_HELP));
    platform::window_state.foreground = 0;  // another program in front
    press(platform::VK_F1, true);
    EXPECT_TRUE(starts_and_messages().empty());

    // No machine definition in use: said, nothing started.
    definition_files.machine.name.clear();
    press(platform::VK_F4, false);
    EXPECT_EQ(starts_and_messages(),
              std::vector<std::string>{
                  "message_box エディター | この種類のファイルは使用されていません | 00040030"});

    // An editor that is not there: the desktop's program opens the file, and the user is
    // told which editor was missing.
    settings.exec_editor.ctl_editor = "no-such-editor";
    definition_files.controller.name = "/w/m.ctl";
    platform::headless_state.calls.clear();
    press(platform::VK_F3, false);
    EXPECT_TRUE(platform::recorded_call_starts_with("shell_open /w/m.ctl"));
    EXPECT_EQ(starts_and_messages(),
              std::vector<std::string>{
                  "message_box エディター | エディター「no-such-editor」が"
                  "見つかりません。ファイルを既定のプログラムで開きます | 00040030"});
}

}  // namespace
