// The real window under Qt's offscreen platform: created by the start-up with its eight
// Japanese top-level menus, a menu action posts its command id, and a close ends the loop.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <cstdlib>
#include <fstream>

#include "app/main_window_state.h"
#include "app/progress_box.h"
#include "app/win_main.h"
#include "app_test_fixture.h"
#include "platform/qt/qt_backend.h"
#include "platform/shell/backend.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"

namespace {

int use_qt_for_test() {
    static int argc = 1;
    static char name[] = "kirnex_app_qt_tests";
    static char* argv[] = {name, nullptr};
    return platform::use_qt_backend(argc, argv);
}

QMenuBar* main_menu_bar() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* bar = w->findChild<QMenuBar*>()) return bar;
    }
    return nullptr;
}

QAction* action_with_id(QMenu* menu, int id) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            if (QAction* inner = action_with_id(a->menu(), id)) return inner;
        } else if (a->data().toInt() == id) {
            return a;
        }
    }
    return nullptr;
}

bool command_queued(int id) {
    for (const platform::Message& m : platform::message_state.queue) {
        if (m.message == platform::WM_COMMAND &&
            static_cast<int>(platform::lo_word(m.wparam)) == id) {
            return true;
        }
    }
    return false;
}

int windows_titled(const char* title) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->windowTitle() == title;
    return n;
}

// The start-up finds its three definition files, so the first activation has no "not
// found" message to show (a real message box would wait for a user).
class QtMainWindowTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* name : {"atc.ttl", "hanuc.ctl", "oguma.mtl"}) std::ofstream(name) << "\n";
    }
};

TEST_F(QtMainWindowTest, RealWindowWithItsMenusPostsCommands) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    startup_options.select_backend = use_qt_for_test;
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    ASSERT_TRUE(platform::shell_backend.native);
    platform::shell_backend.poll_events();

    QMenuBar* bar = main_menu_bar();
    ASSERT_NE(bar, nullptr);
    QList<QAction*> tops = bar->actions();
    ASSERT_EQ(tops.size(), 8);
    EXPECT_EQ(tops[0]->text().toStdString(), "NCデータ(&N)");
    EXPECT_EQ(tops[7]->text().toStdString(), "ヘルプ(&H)");

    QAction* version = action_with_id(tops[7]->menu(), CMD_VERSION_INFO);
    ASSERT_NE(version, nullptr);
    version->trigger();
    EXPECT_TRUE(command_queued(CMD_VERSION_INFO));
    QAction* save = action_with_id(tops[1]->menu(), CMD_SAVE_WORK);
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());  // no workpiece yet

    platform::post_message(main_window_state.main_window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(shut_down_program(run_message_loop()), 0);
    EXPECT_EQ(command_dispatch_state.last_command, CMD_VERSION_INFO);
    platform::end_qt_backend();
}

// Each progress box is a native window of its own; closing it frees that window at once,
// also while a long run keeps the application away from Qt's own event loop.
TEST_F(QtMainWindowTest, ClosedProgressBoxesLeaveNoNativeWindowBehind) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    startup_options.select_backend = use_qt_for_test;
    ASSERT_EQ(start_up_program("", platform::SW_SHOWNORMAL), 1);
    platform::shell_backend.poll_events();
    english_ui = 1;
    for (int i = 0; i < 3; ++i) {
        open_progress_box(main_window_state.main_window, PROGRESS_MODE_COUNT, 10, "", "加工中",
                          "Cutting");
        EXPECT_EQ(windows_titled("Cutting"), 1);
        close_progress_box();
        platform::shell_backend.poll_events();
    }
    EXPECT_EQ(windows_titled("Cutting"), 0);
    platform::post_message(main_window_state.main_window, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(shut_down_program(run_message_loop()), 0);
    platform::end_qt_backend();
}

}  // namespace
