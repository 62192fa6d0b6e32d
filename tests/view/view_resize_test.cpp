// Resizing the main window with a workpiece, through the real window procedure on the
// headless backend with a virtual clock: during a burst of size changes every paint only
// copies the memory picture, and the one full render comes from the resize redraw
// (timer 6) 350 ms after the last change, with or without [Define] UPDATE.
#include "view/view_hooks.h"

#include <map>

#include "app/main_timers.h"
#include "app/main_window.h"
#include "app/menu_command.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "tests/app/app_test_fixture.h"
#include "view/drawing_resources.h"
#include "view/view_state.h"

namespace {

constexpr platform::Color WORK = platform::rgb(127, 127, 255);
constexpr platform::Color PAINT = platform::rgb(255, 127, 0);

class ViewResizeTest : public ShellTest {
  protected:
    // The main window with a block 100 x 100 x 30 at pitch 1, painted once.
    platform::WindowId make_window_with_block() {
        view_create_resources();
        platform::WindowId w = make_main_window();
        if (!w) return 0;
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{100.0, 100.0, 30.0};
        send_block_load(w);
        pump();
        return w;
    }
    // Dispatches what is queued, paints and due timers included.
    static void pump() {
        platform::Message m;
        while (platform::peek_message(m, platform::PEEK_REMOVE)) platform::dispatch_message(m);
    }
    // Lets ms pass on the virtual clock in 10 ms steps, dispatching as it goes.
    static void wait_ms(std::uint32_t ms) {
        for (std::uint32_t t = 0; t < ms; t += 10) {
            platform::advance_virtual_clock(10);
            pump();
        }
    }
    // How many pixels of colour c the window shows inside the view rectangle.
    static int shown(platform::WindowId w, platform::Color c) {
        const platform::Surface* surface = platform::window_surface(w);
        const ViewBitmap& b = view_bitmap;
        int n = 0;
        for (int y = b.view_top; y < b.view_bottom; ++y) {
            const std::uint32_t* row = surface->row(y);
            for (int x = b.view_left; x < b.view_right; ++x) n += row[x] == c;
        }
        return n;
    }
};

TEST_F(ViewResizeTest, BurstOfSizeChangesRendersOnceAfterItSettles) {
    for (const int update : {0, 1}) {
        SCOPED_TRACE(update ? "UPDATE on" : "UPDATE off");
        reset_shell_modules();
        define_settings.update = update;
        const platform::WindowId w = make_window_with_block();
        ASSERT_NE(w, 0u);
        ASSERT_GT(shown(w, WORK), 1000);
        ASSERT_EQ(redraw_flags.stale, 0);
        // Paint marks on every node: only a full render shows them.
        for (int k = 0; k < height_grid.cells; ++k) height_grid.attributes[k] = CELL_PAINT_MARK;
        height_grid.state = MODEL_STATE_CUT;
        const double scale_before = view_state.scale;

        for (int k = 1; k <= 6; ++k) {  // a change every 100 ms, each one painted
            platform::move_window(w, 0, 0, 900 + 40 * k, 650 + 20 * k);
            pump();
            EXPECT_EQ(redraw_flags.stale, 0) << k;
            EXPECT_EQ(main_window_state.resize_redraw_pending, 1) << k;
            EXPECT_GT(shown(w, WORK), 1000) << k;  // the old picture, copied
            EXPECT_EQ(shown(w, PAINT), 0) << k;
            wait_ms(100);
        }
        if (update) {
            EXPECT_NE(view_state.scale, scale_before);  // fitted to each new size
        } else {
            EXPECT_DOUBLE_EQ(view_state.scale, scale_before);
        }
        wait_ms(200);  // 300 ms after the last change: still the copied picture
        EXPECT_EQ(shown(w, PAINT), 0);
        EXPECT_TRUE(platform::timer_armed(w, TIMER_RESIZE_REDRAW));

        wait_ms(100);  // past 350 ms: timer 6 renders in full, once
        EXPECT_EQ(main_window_state.resize_redraw_pending, 0);
        EXPECT_FALSE(platform::timer_armed(w, TIMER_RESIZE_REDRAW));
        EXPECT_EQ(redraw_flags.stale, 0);
        EXPECT_GT(shown(w, PAINT), 1000);
        EXPECT_EQ(shown(w, WORK), 0);
        EXPECT_DOUBLE_EQ(view_state.screen_centre[0],
                         (view_bitmap.view_left + view_bitmap.view_right) / 2 + 0.5);
    }
}

TEST_F(ViewResizeTest, RestoringFromIconicAtTheSameSizeKeepsThePicture) {
    const platform::WindowId w = make_window_with_block();
    ASSERT_NE(w, 0u);
    platform::show_window(w, platform::SW_SHOWMINIMIZED);
    pump();
    platform::show_window(w, platform::SW_RESTORE);
    pump();
    EXPECT_EQ(redraw_flags.stale, 0);
    EXPECT_EQ(main_window_state.resize_redraw_pending, 0);
    EXPECT_GT(shown(w, WORK), 1000);
}

}  // namespace
