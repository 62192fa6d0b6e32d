// The main window: what its creation sets up, where it is placed, resizing from iconic,
// closing, the companions' places, the accelerators through the loop, the old wheel, and
// the view it shows: a new block painted into the window, the fit on resizing, a window
// refused when its memory picture cannot be made.
#include "app/main_window.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/main_timers.h"
#include "app/main_window_lifecycle.h"
#include "app_test_fixture.h"
#include "definitions/ttl_reader.h"
#include "platform/drawing/surface.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/keys.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"
#include "view/drawing_resources.h"
#include "view/view_state.h"

namespace {

class MainWindowTest : public ShellTest {
  protected:
    // The main window as the start-up makes it, with the view's drawing resources, and a
    // block 100 x 100 x 30 at pitch 1 made through the load command.
    platform::WindowId make_window_with_block() {
        // The resources are made before the block is loaded, because the load command repaints at
        // once and has to draw with them.
        view_create_resources();
        platform::WindowId w = make_main_window();
        // A window that could not be made is passed on as 0, so callers assert on the result
        // before they use the view.
        if (!w) return 0;
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{100.0, 100.0, 30.0};
        send_block_load(w);
        return w;
    }
    // How many pixels of each colour the window shows inside the view rectangle.
    static std::map<platform::Color, int> view_colours(platform::WindowId w) {
        // Returned as a plain map on purpose: indexing it with a colour that was not seen gives 0
        // instead of failing, which the pixel expectations rely on. The window must exist, since
        // its surface is used without a test.
        std::map<platform::Color, int> counts;
        const platform::Surface* surface = platform::window_surface(w);
        const ViewBitmap& b = view_bitmap;
        // Right and bottom are exclusive, so the counts add up to view width times view height.
        for (int y = b.view_top; y < b.view_bottom; ++y) {
            const std::uint32_t* row = surface->row(y);
            for (int x = b.view_left; x < b.view_right; ++x) ++counts[row[x]];
        }
        return counts;
    }
};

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
    // The memory picture is sized by the screen and not by the window, so a window widened to the
    // whole screen still fits into it.
    EXPECT_GE(view_bitmap.picture.width, platform::screen_width());
    EXPECT_EQ(view_bitmap.window, w);
    EXPECT_EQ(cursor_set.window, w);
}

TEST_F(MainWindowTest, NewBlockIsPaintedIntoTheWindow) {
    view_create_resources();
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    // Carries out the outstanding paint first; the pixels read next would otherwise not have to
    // show the empty view yet.
    platform::update_window(w);
    std::map<platform::Color, int> empty = view_colours(w);
    // White must account for the whole area of the view, so a single pixel of another colour fails
    // the test.
    EXPECT_EQ(empty[platform::rgb(255, 255, 255)],
              view_bitmap.view_width * view_bitmap.view_height);  // only the background
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{100.0, 100.0, 30.0};
    send_block_load(w);
    ASSERT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    // The command repaints at once: the top face, the two front walls and the background
    // around the fitted block.
    std::map<platform::Color, int> shown = view_colours(w);
    // The limits are far below the real areas on purpose: they prove that a face was painted
    // without tying the test to the exact projection or scale.
    EXPECT_GT(shown[platform::rgb(127, 127, 255)], 1000);
    EXPECT_GT(shown[platform::rgb(50, 50, 102)], 1000);
    EXPECT_GT(shown[platform::rgb(255, 255, 255)], 1000);
    EXPECT_EQ(redraw_flags.stale, 0);
}

TEST_F(MainWindowTest, ResizingRefitsTheViewOnlyWhenUpdateAsksForIt) {
    for (int update : {0, 1}) {
        // The fixture's SetUp runs once for the whole test, so the second round needs its own
        // reset; otherwise it would start with the window, block and scale of the first.
        reset_shell_modules();
        define_settings.update = update;
        platform::WindowId w = make_window_with_block();
        ASSERT_NE(w, 0u);
        // The scale fitted to the first window size, kept as the reference for both outcomes after
        // resizing.
        const double fitted = view_state.scale;
        platform::move_window(w, 0, 0, 1600, 1100);
        EXPECT_EQ(view_bitmap.view_right, platform::find_window(w)->client_width);
        // The centre follows the new window size in both rounds, whatever the update setting is. A
        // view from 140 to 1500 has its centre at 820.5.
        EXPECT_DOUBLE_EQ(view_state.screen_centre[0],
                         (view_bitmap.view_left + view_bitmap.view_right) / 2 + 0.5);
        if (update) {
            // The larger window must enlarge the fitted block clearly; the factor 1.2 keeps a tiny
            // change of scale from passing as a new fit.
            EXPECT_GT(view_state.scale, fitted * 1.2);
        } else {
            EXPECT_DOUBLE_EQ(view_state.scale, fitted);
        }
        EXPECT_TRUE(platform::timer_armed(w, TIMER_RESIZE_REDRAW));
    }
}

TEST_F(MainWindowTest, NoWindowWithoutItsMemoryPicture) {
    // One pixel more than a surface may have on a side. The picture is at least as wide as the
    // screen, so it cannot be created.
    platform::window_state.screen_width = platform::SURFACE_MAX_SIDE + 1;
    // The start-up steps are called one by one here, so that the result of the creation itself can
    // be tested.
    get_os_name();
    register_main_class(0);
    EXPECT_EQ(create_main_window(0, platform::SW_SHOWNORMAL), 0);
    // The refusal must leave no half-made window behind, neither in the platform's list nor as a
    // set created flag.
    EXPECT_TRUE(platform::window_state.windows.empty());
    EXPECT_EQ(main_window_state.created, 0);
    EXPECT_FALSE(std::filesystem::exists("kirnex.ini"));  // nothing written back
}

TEST_F(MainWindowTest, BatchModeShowsItMinimisedAndPumpsNothing) {
    // Has to be set before the window is made, because the creation itself decides on the
    // minimised show state, the pump and the mouse tool menu.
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
    // A width of 2500 is refused on one monitor but taken on two, where the place may reach onto
    // the second screen. A width of 0 is refused even with two, as it describes no window at all.
    const Case cases[] = {
        {100, 50, 800, 600, 1, true},   {100, 50, 2500, 600, 1, false},
        {100, 50, 2500, 600, 2, true},  {2000, 50, 800, 600, 1, false},
        {-900, 50, 800, 600, 1, false}, {100, 50, 0, 600, 2, false},
    };
    for (const Case& c : cases) {
        reset_shell_modules();
        platform::window_state.monitor_count = c.monitors;
        settings.save.display = 1;
        // The stored state is maximised while the command given below is minimised, so whether the
        // window is iconic tells which of the two was applied.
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
        // Position and width are compared as one condition: a used place must match in both, and a
        // refused one must not.
        EXPECT_EQ(frame.left == c.x && platform::rect_width(frame) == c.wide, c.used);
        // A used place takes [Save] SHOW; the default place the given show command.
        EXPECT_EQ(platform::is_iconic(w), c.used ? 0 : 1);
    }
}

TEST_F(MainWindowTest, RestoringAtTheSameSizeRedrawsNothing) {
    platform::WindowId w = make_main_window();
    height_grid.state = MODEL_STATE_UNCUT;
    platform::show_window(w, platform::SW_SHOWMINIMIZED);
    // Minimising remembers the view width. Restoring compares against it, finds the same size,
    // skips the redraw and puts the stored width back to 0.
    EXPECT_GT(main_window_state.saved_view_width, 0);
    platform::show_window(w, platform::SW_RESTORE);
    EXPECT_EQ(main_window_state.resize_redraw_pending, 0);
    EXPECT_FALSE(platform::timer_armed(w, TIMER_RESIZE_REDRAW));
    EXPECT_EQ(main_window_state.saved_view_width, 0);
    // The counter-check: a real change of size does arm the timer, so the unarmed timer above
    // comes from the unchanged size and not from a timer that never starts.
    platform::move_window(w, 10, 10, 700, 500);
    EXPECT_TRUE(platform::timer_armed(w, TIMER_RESIZE_REDRAW));
}

// A maximised window is kept as maximised with the place it had before, so the next
// start opens maximised and a restore goes back there, not to the whole screen.
TEST_F(MainWindowTest, AMaximisedWindowKeepsItsRestoredPlace) {
    platform::WindowId w = make_main_window();
    // Gives the restored place expected below: right is 120 + 900 = 1020 and bottom is 80 + 700 =
    // 780.
    platform::move_window(w, 120, 80, 900, 700);
    platform::show_window(w, platform::SW_SHOWMAXIMIZED);
    // Plays the platform's report of the full-screen frame. The stored place must not take it
    // over, or the restored size would be lost at exit.
    platform::native_frame_moved(w, platform::Rect{0, 0, 1920, 1080}, platform::Point{0, 20});
    WindowPlacementAtExit p = window_placement_at_exit(w);
    EXPECT_EQ(p.show_state, platform::SW_SHOWMAXIMIZED);
    EXPECT_EQ(p.left, 120);
    EXPECT_EQ(p.top, 80);
    EXPECT_EQ(p.right, 1020);
    EXPECT_EQ(p.bottom, 780);

    platform::show_window(w, platform::SW_RESTORE);
    platform::native_frame_moved(w, platform::Rect{120, 80, 1020, 780}, platform::Point{120, 100});
    // After the restore, moves count again: right becomes 200 + 640 = 840.
    platform::move_window(w, 200, 100, 640, 480);
    p = window_placement_at_exit(w);
    EXPECT_EQ(p.show_state, platform::SW_SHOWNORMAL);
    EXPECT_EQ(p.left, 200);
    EXPECT_EQ(p.right, 840);
}

TEST_F(MainWindowTest, CloseDestroysAtOnce) {
    platform::WindowId w = make_main_window();
    // Sent and not posted, so the close is handled before the call returns and the window can be
    // tested without running the message loop.
    platform::send_message(w, platform::WM_CLOSE, 0, 0);
    EXPECT_FALSE(platform::is_window(w));
    EXPECT_TRUE(platform::message_state.quit_posted);
    EXPECT_EQ(main_window_state.main_window, 0u);
}

// The progress box sits at the view's top-left corner and follows the main window when it
// is moved, not only when it is resized.
TEST_F(MainWindowTest, ProgressBoxFollowsTheWindowWhenItMoves) {
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    open_progress_box(w, PROGRESS_MODE_COUNT, 10, "", "加工中", "Cutting");
    ASSERT_NE(platform::find_dialog(progress_box.window), nullptr);
    const platform::Rect frame = platform::get_window_rect(w);
    struct Place {
        int x, y, width, height;
    };
    // The first place keeps the size and only shifts the frame, so handling of size changes alone
    // would leave the box behind. The second changes position and size together.
    const Place places[] = {{frame.left + 300, frame.top + 200, platform::rect_width(frame),
                             platform::rect_height(frame)},
                            {20, 10, 900, 700}};
    for (const Place& p : places) {
        platform::move_window(w, p.x, p.y, p.width, p.height);
        // Worked out after the move, from the view's corner in client coordinates, so it is the
        // place where the box should now be. No messages are pumped in between: the box has to
        // follow within the move itself.
        const platform::Point corner = platform::client_to_screen(
            w, platform::Point{view_bitmap.view_left, view_bitmap.view_top});
        const platform::Rect box = platform::get_window_rect(progress_box.window);
        EXPECT_EQ(box.left, corner.x) << p.x;
        EXPECT_EQ(box.top, corner.y) << p.x;
    }
    close_progress_box();
}

TEST_F(MainWindowTest, CompanionsDockInTheBottomRightCorner) {
    platform::Rect frame{100, 50, 1100, 850};
    // With these numbers the command bar lands at 974, 544 and the tool panel at 779, 694. The
    // panel's right edge is 779 + 200 = 979, so it reaches 5 pixels over the bar's left edge,
    // which is the difference between the 7 and the 2. The frame's left and top do not enter.
    CompanionPlaces p = companion_places(frame, 8, 2, 7, 120, 300, 200, 150);
    EXPECT_EQ(p.command_bar.x, 1100 - 120 + 2 - 8);
    EXPECT_EQ(p.command_bar.y, 850 - 300 + 2 - 8);
    EXPECT_EQ(p.tool_panel.x, 1100 - 120 - 200 + 7 - 8);
    EXPECT_EQ(p.tool_panel.y, 850 - 150 + 2 - 8);
}

TEST_F(MainWindowTest, VersionKeysWorkWhateverWindowHasTheFocus) {
    platform::WindowId w = make_main_window();
    platform::WindowCreate c;
    // The companion answers 0 to everything and handles no keys, so the version command can only
    // come from the message loop looking at the key before it is dispatched.
    c.proc = [](platform::WindowId, unsigned, platform::WParam,
                platform::LParam) -> platform::LResult { return 0; };
    c.owner = w;
    platform::WindowId companion = platform::create_window(c);
    platform::post_message(companion, platform::WM_SYSCHAR, '?', 0);
    // Queued after the key, because the close ends the loop; in the other order the key might
    // never be reached.
    platform::post_message(w, platform::WM_CLOSE, 0, 0);
    EXPECT_EQ(run_message_loop(), 0);
    EXPECT_EQ(command_dispatch_state.last_command, CMD_VERSION_INFO);
}

TEST_F(MainWindowTest, OldWheelDriverMessageBecomesAWheelMessage) {
    platform::WindowId w = make_main_window();
    main_window_state.wheel_kind = WHEEL_OLD_DRIVER;
    // The number of a registered message is given out at run time, so the window recognises the
    // old driver's message by the value stored here.
    main_window_state.wheel_roll_message = platform::register_window_message("MSWHEEL_ROLLMSG");
    // Creating the window may leave messages queued; without the clearing, the size and the front
    // entry tested below would not have to belong to the wheel.
    platform::message_state.queue.clear();
    // The old message carries only the roll, so the state of the control key has to be read from
    // the keyboard and added to the new message.
    platform::set_key_down(platform::VK_CONTROL, true);
    // The old form holds the roll in the low word: -120 becomes 0xFF88. The new message carries it
    // in the high word, with the key flags below it, and it must read as -120 again there.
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

// Activation runs the definition watcher once the window exists, but not under a paused
// run, whose tool and controller must stay those it started with.
TEST_F(MainWindowTest, ActivationReadsAChangedToolFileExceptUnderARun) {
    settings.location.current_folder = std::filesystem::current_path().string();
    std::ofstream("watch.ttl") << "MAGAZINE 1 FLAT 10, 25 LENGTH 60\n";
    definition_files.tool.name = (std::filesystem::current_path() / "watch.ttl").string();
    // The file is read once before the window exists, so the watcher has a known file time to
    // compare with.
    read_ttl_file();
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    EXPECT_EQ(definition_files.watch_ready, 1);
    auto later = std::filesystem::last_write_time("watch.ttl") + std::chrono::seconds(1);
    // The time is set forward by hand, since rewriting the file at once could leave it with the
    // same time stamp on a coarse file system. The content stays the same, so the time alone
    // counts as the change.
    std::filesystem::last_write_time("watch.ttl", later);
    // Counts the recorded platform calls that contain the reload message, as a running total: the
    // later expectation of 1 covers the whole test.
    const auto changed_messages = [] {
        int n = 0;
        for (const std::string& c : platform::headless_state.calls)
            n += c.find("工具設定ファイルが更新されているので読み込みます。") != std::string::npos;
        return n;
    };
    run_state.run_mode = RUN_MODE_REAL;  // a paused run
    platform::send_message(w, platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
    EXPECT_EQ(changed_messages(), 0);
    run_state.run_mode = RUN_MODE_IDLE;
    // Two activations but one message: the first reads the file and takes over its time, the
    // second finds nothing newer. It also shows that the activation during the run left the change
    // pending and did not use it up.
    platform::send_message(w, platform::WM_ACTIVATE, platform::WA_CLICKACTIVE, 0);
    platform::send_message(w, platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
    EXPECT_EQ(changed_messages(), 1);
}
