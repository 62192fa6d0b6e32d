// A mouse drag in the real main window on an X server: the start-up lays out a block from
// the command line, then a left-button drag is delivered through Qt to the window as the
// window system delivers one (press, move, release on the window's QWindow). The view
// turns by the drag's whole steps of 2.5 degrees, n = trunc(|dx| x 72 / cx + 0.5) with cx
// the x of the view rectangle's middle, and the screen shows the turned block. The shots
// are written as "window_drag_before.png" and "window_drag_after.png" in the working
// folder for a person to look at. Skips when no X server can be opened.
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstdlib>

#include "app/main_timers.h"
#include "x_server_test.h"
#include "platform/qt/qt_backend.h"
#include "platform/shell/timers.h"
#include "tests/view/screen_grab.h"
#include "view/view_state.h"

namespace {

using screen_test::grab_client;
using screen_test::let_screen_settle;
using screen_test::pump_until;
using screen_test::save_shot;

// The shown top-level Qt window that holds the client point (screen px).
QWindow* window_at(const platform::Point& screen) {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->isVisible() && w->geometry().contains(QPoint(screen.x, screen.y))) return w;
    return nullptr;
}

class WindowDragScreenTest : public XServerTest {
  protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (IsSkipped()) return;
        screen_test::copy_example_set_up(KIRNEX_EXAMPLES, folder_);
    }
    void TearDown() override {
        XServerTest::TearDown();
    }
};

TEST_F(WindowDragScreenTest, DraggingTheViewTurnsItByWholeStepsAndTheScreenFollows) {
    startup_options.select_backend = [] { return 1; };  // Qt is already selected
    ASSERT_EQ(start_up_program("-D(100,100,30,0,0,0)", platform::SW_SHOWNORMAL), 1);
    const platform::WindowId w = main_window_state.main_window;
    ASSERT_TRUE(pump_until(
        [] { return batch_driver_state.ran && height_grid.state == MODEL_STATE_UNCUT; }, 5000));
    pump_until([] { return false; }, 300);
    let_screen_settle();
    const QImage before = grab_client(w);
    save_shot(before, (original_folder_ / "window_drag_before.png").string());

    // The drag: from the view's middle 40 px to the right, in the view's client pixels.
    const platform::Rect client = platform::get_client_rect(w);
    const int cx = (VIEW_LEFT_EDGE + client.right) / 2;
    const int cy = (VIEW_TOP_EDGE + client.bottom) / 2;
    const int dx = 40;
    const int steps = static_cast<int>(dx * 72.0 / cx + 0.5);
    ASSERT_GE(steps, 1);
    float expected = view_state.azimuth + 2.5f * static_cast<float>(steps);
    if (expected >= 360.0f) expected -= 360.0f;
    const platform::Point start_screen = platform::client_to_screen(w, platform::Point{cx, cy});
    QWindow* qw = window_at(start_screen);
    ASSERT_NE(qw, nullptr);
    const QPoint from = qw->mapFromGlobal(QPoint(start_screen.x, start_screen.y));
    const QPoint to = from + QPoint(dx, 0);
    QTest::mousePress(qw, Qt::LeftButton, Qt::NoModifier, from);
    ASSERT_TRUE(pump_until([] { return main_window_state.drag_view == 1; }));
    QTest::mouseMove(qw, to);
    ASSERT_TRUE(pump_until([expected] { return view_state.azimuth == expected; }))
        << "azimuth " << view_state.azimuth << ", expected " << expected;
    // Released well after the last step, so the view does not spin on.
    pump_until([] { return false; }, 200);
    QTest::mouseRelease(qw, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(pump_until([] { return main_window_state.drag_view == 0; }));
    EXPECT_EQ(platform::timer_armed(w, TIMER_SPIN), 0);
    pump_until([] { return false; }, 300);
    let_screen_settle();
    EXPECT_EQ(view_state.azimuth, expected);
    const QImage after = grab_client(w);
    save_shot(after, (original_folder_ / "window_drag_after.png").string());

    // The block turned on screen: many view pixels changed, and the top face's middle is
    // still the top face.
    int changed = 0;
    for (int y = VIEW_TOP_EDGE; y < after.height(); ++y)
        for (int x = VIEW_LEFT_EDGE; x < after.width(); ++x)
            changed += (before.pixel(x, y) & 0xFFFFFF) != (after.pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(changed, 1000);
    int sx = 0, sy = 0;
    project_to_screen_int(50.0, 50.0, 30.0, &sx, &sy);
    EXPECT_EQ(after.pixel(sx, sy) & 0xFFFFFF, 0x7F7FFFu);

    platform::post_message(w, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(shut_down_program(run_message_loop()), 0);
}

}  // namespace
