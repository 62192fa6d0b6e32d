// A real cutting run of the example pocket in the real main window on an X server: the
// start-up takes the example set-up, the block and the program from the command line, the
// run is started as the menu starts it, and the screen is grabbed while the run is still
// under way (when it closes its progress box) to see the pocket there. The shots are
// written as "window_run_before.png" and "window_run_end.png" in the working folder for a
// person to look at. Skips when no X server can be opened.
#include <cstdlib>
#include <filesystem>

#include "app/menu_command.h"
#include "x_server_test.h"
#include "platform/qt/qt_backend.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "tests/view/screen_grab.h"
#include "view/view_state.h"

namespace {

namespace fs = std::filesystem;
using screen_test::grab_client;
using screen_test::let_screen_settle;
using screen_test::pump_until;
using screen_test::save_shot;

QImage shot_at_run_end;
void grab_at_run_end() {
    let_screen_settle();
    shot_at_run_end = grab_client(main_window_state.main_window);
    close_progress_box_checked();
}

class WindowRunScreenTest : public XServerTest {
  protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (IsSkipped()) return;
        screen_test::copy_example_set_up(fs::path(KIRNEX_FIXTURES) / ".." / ".." / "examples",
                                         folder_);
    }
    void TearDown() override {
        XServerTest::TearDown();
    }
};

TEST_F(WindowRunScreenTest, RealCuttingShowsThePocketWhileTheRunGoesOn) {
    startup_options.select_backend = [] { return 1; };  // Qt is already selected
    ASSERT_EQ(start_up_program("-D(100,100,30,0,0,0) pocket.nc", platform::SW_SHOWNORMAL), 1);
    const platform::WindowId w = main_window_state.main_window;
    ASSERT_TRUE(pump_until(
        [] { return batch_driver_state.ran && height_grid.state == MODEL_STATE_UNCUT; }, 5000));
    ASSERT_EQ(define_settings.tool_display, 1);  // TOOL DISPLAY=ON, the default
    let_screen_settle();
    const QImage before = grab_client(w);
    save_shot(before, (original_folder_ / "window_run_before.png").string());

    run_shell_hooks.close_progress_box = grab_at_run_end;
    platform::send_message(w, platform::WM_COMMAND, CMD_RUN_REAL, 0);
    ASSERT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    ASSERT_FALSE(shot_at_run_end.isNull());
    save_shot(shot_at_run_end, (original_folder_ / "window_run_end.png").string());

    // The pocket X30-70 Y35-65, 5 deep with a recess 2 deeper at its centre: its floor in
    // the pen colour where the uncut top face was shown.
    int sx = 0, sy = 0;
    project_to_screen_int(50.0 - height_grid.x0, 45.0 - height_grid.y0, 25.0, &sx, &sy);
    EXPECT_EQ(before.pixel(sx, sy) & 0xFFFFFF, 0x7F7FFFu);  // the top face, work colour
    EXPECT_NE(shot_at_run_end.pixel(sx, sy) & 0xFFFFFF, 0x7F7FFFu);
    int left = 0, top = 0, right = 0, bottom = 0;
    project_to_screen_int(30.0, 35.0, 30.0, &left, &bottom);
    project_to_screen_int(70.0, 65.0, 30.0, &right, &top);
    int changed = 0;
    for (int y = std::min(top, bottom); y <= std::max(top, bottom); ++y)
        for (int x = std::min(left, right); x <= std::max(left, right); ++x)
            changed += (before.pixel(x, y) & 0xFFFFFF) != (shot_at_run_end.pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(changed, 500);

    platform::post_message(w, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(shut_down_program(run_message_loop()), 0);
}

}  // namespace
