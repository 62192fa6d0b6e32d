// The main window: what its creation sets up, where it is placed, resizing from iconic,
// closing, the companions' places, the accelerators through the loop, the old wheel.
#include "app/main_window.h"

#include "app/main_timers.h"
#include "app_test_fixture.h"
#include "platform/shell/keys.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"

namespace {

class MainWindowTest : public ShellTest {};

TEST_F(MainWindowTest, CreationCompletesTheStart) {
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    const MainWindowState& s = main_window_state;
    EXPECT_EQ(s.created, 1);
    EXPECT_EQ(platform::get_window_menu(w), s.main_menu);
    EXPECT_EQ(s.stroke_nc_name, "kirnex");
    for (std::uint32_t c : s.custom_colours) EXPECT_EQ(c, 0xFFFFFFu);
    EXPECT_EQ(pump_state.pump_enabled, 1);
    EXPECT_NE(s.mouse_tool_menu, 0u);
    EXPECT_EQ(s.pane_font_height, DEFAULT_PANE_FONT_HEIGHT);
    EXPECT_EQ(s.frame_width, platform::window_state.frame_width);
    EXPECT_TRUE(platform::is_window_visible(w));
    EXPECT_FALSE(platform::is_iconic(w));
    platform::WindowRecord* r = platform::find_window(w);
    EXPECT_TRUE(r->accepts_files);
    EXPECT_EQ(view_bitmap.view_left, 140);
    EXPECT_EQ(view_bitmap.view_right, r->client_width);
    EXPECT_EQ(view_bitmap.view_bottom, r->client_height);
    EXPECT_GE(view_bitmap.picture.width, platform::screen_width());
}

TEST_F(MainWindowTest, BatchModeShowsItMinimisedAndPumpsNothing) {
    batch_mode = 1;
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(platform::is_iconic(w));
    EXPECT_EQ(pump_state.pump_enabled, 0);
    EXPECT_EQ(main_window_state.mouse_tool_menu, 0u);
    EXPECT_EQ(main_window_state.created, 1);
}

TEST_F(MainWindowTest, StoredPlaceIsTestedOnlyOnOneMonitor) {
    struct Case {
        int x, y, wide, height, monitors;
        bool used;
    };
    const Case cases[] = {
        {100, 50, 800, 600, 1, true},   {100, 50, 2500, 600, 1, false},
        {100, 50, 2500, 600, 2, true},  {2000, 50, 800, 600, 1, false},
        {-900, 50, 800, 600, 1, false}, {100, 50, 0, 600, 2, false},
    };
    for (const Case& c : cases) {
        reset_shell_modules();
        platform::window_state.monitor_count = c.monitors;
        settings.save.display = 1;
        settings.save.show = platform::SW_SHOWMAXIMIZED;
        main_window_state.window_x = c.x;
        main_window_state.window_y = c.y;
        main_window_state.window_wide = c.wide;
        main_window_state.window_height = c.height;
        get_os_name();
        register_main_class(0);
        ASSERT_EQ(create_main_window(0, platform::SW_SHOWMINIMIZED), 1);
        platform::WindowId w = main_window_state.main_window;
        platform::Rect frame = platform::get_window_rect(w);
        EXPECT_EQ(main_window_state.place_unusable, c.used ? 0 : 1) << c.x << "," << c.wide;
        EXPECT_EQ(frame.left == c.x && platform::rect_width(frame) == c.wide, c.used);
        // A used place takes [Save] SHOW; the default place the given show command.
        EXPECT_EQ(platform::is_iconic(w), c.used ? 0 : 1);
    }
}

TEST_F(MainWindowTest, RestoringAtTheSameSizeRedrawsNothing) {
    platform::WindowId w = make_main_window();
    height_grid.state = MODEL_STATE_UNCUT;
    platform::show_window(w, platform::SW_SHOWMINIMIZED);
    EXPECT_GT(main_window_state.saved_view_width, 0);
    platform::show_window(w, platform::SW_RESTORE);
    EXPECT_EQ(main_window_state.resize_redraw_pending, 0);
    EXPECT_FALSE(platform::timer_armed(w, TIMER_RESIZE_REDRAW));
    EXPECT_EQ(main_window_state.saved_view_width, 0);
    platform::move_window(w, 10, 10, 700, 500);
    EXPECT_TRUE(platform::timer_armed(w, TIMER_RESIZE_REDRAW));
}

TEST_F(MainWindowTest, CloseDestroysAtOnce) {
    platform::WindowId w = make_main_window();
    platform::send_message(w, platform::WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform::is_window(w));
    EXPECT_TRUE(platform::message_state.quit_posted);
    EXPECT_EQ(main_window_state.main_window, 0u);
}

TEST_F(MainWindowTest, CompanionsDockInTheBottomRightCorner) {
    platform::Rect frame{100, 50, 1100, 850};
    CompanionPlaces p = companion_places(frame, 8, 2, 7, 120, 300, 200, 150);
    EXPECT_EQ(p.command_bar.x, 1100 - 120 + 2 - 8);
    EXPECT_EQ(p.command_bar.y, 850 - 300 + 2 - 8);
    EXPECT_EQ(p.tool_panel.x, 1100 - 120 - 200 + 7 - 8);
    EXPECT_EQ(p.tool_panel.y, 850 - 150 + 2 - 8);
}

TEST_F(MainWindowTest, VersionKeysWorkWhateverWindowHasTheFocus) {
    platform::WindowId w = make_main_window();
    platform::WindowCreate c;
    c.proc = [](platform::WindowId, unsigned, platform::WParam,
                platform::LParam) -> platform::LResult { return 0; };
    c.owner = w;
    platform::WindowId companion = platform::create_window(c);
    platform::post_message(companion, platform::WM_SYSCHAR, '?', 0);
    platform::post_message(w, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(run_message_loop(), 0);
    EXPECT_EQ(command_dispatch_state.last_command, CMD_VERSION_INFO);
}

TEST_F(MainWindowTest, OldWheelDriverMessageBecomesAWheelMessage) {
    platform::WindowId w = make_main_window();
    main_window_state.wheel_kind = WHEEL_OLD_DRIVER;
    main_window_state.wheel_roll_message = platform::register_window_message("MSWHEEL_ROLLMSG");
    platform::message_state.queue.clear();
    platform::set_key_down(platform::VK_CONTROL, true);
    platform::send_message(w, main_window_state.wheel_roll_message,
                           static_cast<platform::WParam>(-120 & 0xFFFF),
                           platform::make_lparam(300, 200));
    ASSERT_EQ(platform::message_state.queue.size(), 1u);
    const platform::Message& m = platform::message_state.queue.front();
    EXPECT_EQ(m.message, platform::WM_MOUSEWHEEL);
    EXPECT_EQ(platform::lo_word(m.wparam), platform::MK_CONTROL);
    EXPECT_EQ(platform::hi_signed(static_cast<platform::LParam>(m.wparam)), -120);
    EXPECT_EQ(m.lparam, platform::make_lparam(300, 200));
    EXPECT_EQ(platform::get_focus(), w);
}

}  // namespace
