// Windows: the messages of creation, showing (above all the minimised show that starts a
// batch run through its size message), moving and destruction; the paint region and the
// surface; activation and focus.
#include "platform/shell/windows.h"

#include "platform/shell/backend.h"
#include "platform/shell/drop_files.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// Checks which messages a window procedure receives, in which order and with which values, as
// windows are created, shown, moved, painted, activated and destroyed. A typical test makes a
// window, clears proc_log so that the creation messages do not count, makes one call and compares
// the log. Where the procedure must refuse, work or paint, a lambda takes the place of
// logging_proc; it captures nothing and hands its results out through static variables.
class WindowsTest : public ShellTest {};

TEST_F(WindowsTest, CreationSendsCreateSizeMoveWithTheClientSize) {
    WindowCreate c;
    c.x = 100;
    c.y = 50;
    c.width = 816;
    c.height = 639;
    c.proc = logging_proc;
    c.create_param = 77;
    WindowId w = create_window(c);
    ASSERT_NE(w, 0u);
    // No message loop has run yet, so all three were delivered during create_window itself.
    EXPECT_EQ(logged_messages(), (std::vector<unsigned>{WM_CREATE, WM_SIZE, WM_MOVE}));
    // The lparam of WM_CREATE points to the creation data, which is how create_param reaches the
    // procedure.
    auto* cs = reinterpret_cast<const WindowCreate*>(proc_log()[0].lparam);
    EXPECT_EQ(cs->create_param, 77);
    Rect r = get_client_rect(w);
    EXPECT_EQ(rect_width(r), 800);   // 816 - 2 x 8 frame
    EXPECT_EQ(rect_height(r), 600);  // 639 - 2 x 8 - 23 caption
    EXPECT_EQ(proc_log()[1].wparam, SIZE_RESTORED);
    // The size message packs the client width into the low word and the height into the high word.
    EXPECT_EQ(lo_word(static_cast<WParam>(proc_log()[1].lparam)), 800u);
    EXPECT_EQ(hi_word(static_cast<WParam>(proc_log()[1].lparam)), 600u);
    EXPECT_FALSE(is_window_visible(w));
    Surface* s = window_surface(w);
    ASSERT_NE(s, nullptr);
    // Only a lower bound is checked, so the surface may be larger than the client.
    EXPECT_GE(s->width, 800);
    EXPECT_GE(s->height, 600);
}

TEST_F(WindowsTest, CreateRefusedByTheProcedureLeavesNoWindow) {
    auto refuse = [](WindowId w, unsigned m, WParam wp, LParam lp) -> LResult {
        logging_proc(w, m, wp, lp);
        // Answering WM_CREATE with -1 cancels the window. The procedure still gets WM_DESTROY, but
        // no size or move message, and create_window returns 0.
        return m == WM_CREATE ? -1 : 0;
    };
    EXPECT_EQ(make_window(refuse), 0u);
    EXPECT_EQ(logged_messages(), (std::vector<unsigned>{WM_CREATE, WM_DESTROY}));
    EXPECT_TRUE(window_state.windows.empty());
}

// A main window in batch mode: shown minimised, its size message arms timer 7, whose tick
// starts the work; the message loop then ends with the code the work gives.
TEST_F(WindowsTest, MinimisedShowSendsTheSizeMessageThatStartsTheBatch) {
    static int batch_pending = 1;
    static int work_runs = 0;
    static std::uint32_t started_at = 0;
    // Static initialisers run once per process, so the values are set again in case the test is
    // repeated.
    batch_pending = 1;
    work_runs = 0;
    auto proc = [](WindowId w, unsigned m, WParam wp, LParam lp) -> LResult {
        logging_proc(w, m, wp, lp);
        if (m == WM_SIZE && wp == SIZE_MINIMIZED && batch_pending) {
            // Cleared before the timer is armed, so that minimising the window again would not
            // start a second run.
            batch_pending = 0;
            set_timer(w, 7, 100);
        }
        if (m == WM_TIMER && wp == 7) {
            // A timer keeps ticking until it is killed, and the work must run once.
            kill_timer(w, 7);
            ++work_runs;
            started_at = shell_now_ms();
            destroy_window(w);
        }
        // The chain ends here: the tick destroys the window, this posts the quit message, and
        // get_message then returns 0 and stops the loop below.
        if (m == WM_DESTROY) post_quit_message(0);
        return 0;
    };
    WindowId w = make_window(proc);
    proc_log().clear();
    show_window(w, SW_SHOWMINIMIZED);
    EXPECT_EQ(logged_messages(), (std::vector<unsigned>{WM_WINDOWPOSCHANGED, WM_SIZE}));
    EXPECT_EQ(proc_log()[1].wparam, SIZE_MINIMIZED);
    EXPECT_EQ(proc_log()[1].lparam, 0);
    EXPECT_TRUE(is_iconic(w));
    EXPECT_TRUE(rect_empty(get_client_rect(w)));
    EXPECT_NE(get_foreground_window(), w);  // a minimised show does not activate

    Message m;
    int r;
    while ((r = get_message(m)) > 0) dispatch_message(m);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(work_runs, 1);
    // The test never advances the clock, so waiting in the message loop must carry it from 0 to
    // the tick at 100.
    EXPECT_EQ(started_at, 100u);
}

TEST_F(WindowsTest, RestoringAfterMinimisedSendsTheOldSizeAndRepaints) {
    WindowId w = make_window();
    show_window(w, SW_SHOWMINIMIZED);
    proc_log().clear();
    show_window(w, SW_RESTORE);
    ASSERT_EQ(logged_messages(w),
              (std::vector<unsigned>{WM_WINDOWPOSCHANGED, WM_SIZE, WM_ACTIVATE}));
    EXPECT_EQ(proc_log()[1].wparam, SIZE_RESTORED);
    // The client size from before the minimising comes back: 816 less 16 of frame is 800.
    EXPECT_EQ(lo_word(static_cast<WParam>(proc_log()[1].lparam)), 800u);
    // Nothing here called invalidate_rect, so the restore itself marked the client for painting.
    EXPECT_FALSE(rect_empty(window_state.windows[w].invalid));
    proc_log().clear();
    show_window(w, SW_SHOWNORMAL);  // no change: no messages
    EXPECT_TRUE(proc_log().empty());
}

TEST_F(WindowsTest, MovingSendsMoveAndSizeOnlyForWhatChanged) {
    WindowId w = make_window();
    proc_log().clear();
    // The outer size stays 816 x 639, so only the position is reported.
    move_window(w, 10, 20, 816, 639);
    EXPECT_EQ(logged_messages(), (std::vector<unsigned>{WM_WINDOWPOSCHANGED, WM_MOVE}));
    // WM_MOVE gives the corner of the client, not that of the outer window.
    EXPECT_EQ(lo_word(static_cast<WParam>(proc_log()[1].lparam)), 18u);  // 10 + frame
    proc_log().clear();
    // The position stays and the width grows by 100, so only the size is reported, and the client
    // becomes 916 - 16 = 900 wide.
    move_window(w, 10, 20, 916, 639);
    EXPECT_EQ(logged_messages(), (std::vector<unsigned>{WM_WINDOWPOSCHANGED, WM_SIZE}));
    EXPECT_EQ(rect_width(get_client_rect(w)), 900);
    Point p = client_to_screen(w, Point{5, 6});
    EXPECT_EQ(p.x, 10 + 8 + 5);
    EXPECT_EQ(p.y, 20 + 8 + 23 + 6);
    EXPECT_EQ(screen_to_client(w, p).x, 5);
}

TEST_F(WindowsTest, PaintRegionAccumulatesAndBeginPaintValidatesIt) {
    static std::vector<Rect> presented;
    presented.clear();
    // Takes the place of the backend's present step, to record which area is handed over after a
    // paint.
    shell_backend.window_present = [](WindowRecord&, const Rect& r) { presented.push_back(r); };
    static Rect painted;
    auto proc = [](WindowId w, unsigned m, WParam wp, LParam lp) -> LResult {
        proc_log().push_back(Logged{w, m, wp, lp});
        if (m == WM_PAINT) {
            PaintInfo p = begin_paint(w);
            painted = p.area;
            set_surface_pixel(*p.surface, 12, 12, 0x123456);
            end_paint(w, p);
        }
        return 0;
    };
    WindowId w = make_window(proc);
    Rect a{10, 10, 20, 20}, b{30, 5, 40, 15};
    invalidate_rect(w, &a);
    invalidate_rect(w, &b);
    proc_log().clear();
    update_window(w);  // hidden: no paint
    EXPECT_TRUE(proc_log().empty());
    show_window(w, SW_SHOWNOACTIVATE);
    // Showing a window can mark its client for painting. Clearing that leaves just the two
    // rectangles below to be measured.
    validate_rect(w, nullptr);
    invalidate_rect(w, &a);
    invalidate_rect(w, &b);
    update_window(w);
    // The area is the smallest rectangle around both: left 10 and bottom 20 come from a, top 5 and
    // right 40 from b. It also covers spots that neither of them contains.
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.top, 5);
    EXPECT_EQ(painted.right, 40);
    EXPECT_EQ(painted.bottom, 20);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].right, 40);
    // The pixel was written through the surface that begin_paint gave out, so both ways lead to
    // the same pixels.
    EXPECT_EQ(surface_pixel(*window_surface(w), 12, 12), 0x123456u);
    proc_log().clear();
    update_window(w);  // nothing left to paint
    EXPECT_TRUE(proc_log().empty());
    Rect outside{2000, 2000, 2100, 2100};
    invalidate_rect(w, &outside);  // clipped to the client: nothing
    EXPECT_TRUE(rect_empty(window_state.windows[w].invalid));
}

TEST_F(WindowsTest, AWindowHasNoPixelsUntilItPaintsAndAMinimisedOneNone) {
    // The hidden main window of a batch run is shown minimised and painted once: it must
    // cost no surface (an 800 x 600 client would be 1.9 MB of pixels).
    static Rect painted;
    auto proc = [](WindowId w, unsigned m, WParam, LParam) -> LResult {
        if (m == WM_PAINT) {
            PaintInfo p = begin_paint(w);
            painted = p.area;
            set_surface_pixel(*p.surface, 12, 12, 0x123456);  // outside a 0 x 0 surface
            end_paint(w, p);
        }
        return 0;
    };
    WindowId w = make_window(proc);
    move_window(w, 0, 0, 916, 639);
    // The record is read directly, not through window_surface: in the creation test that call
    // yields an 800-wide surface for a window that never painted, so asking through it would
    // create the pixels.
    EXPECT_EQ(window_state.windows[w].surface.width, 0);
    show_window(w, SW_SHOWMINIMIZED);
    invalidate_rect(w, nullptr);
    update_window(w);
    EXPECT_TRUE(rect_empty(painted));
    EXPECT_EQ(window_state.windows[w].surface.width, 0);
    show_window(w, SW_RESTORE);  // the whole client needs painting now
    update_window(w);
    // The whole client is painted without a call to invalidate_rect: 916 - 16 = 900 wide.
    EXPECT_EQ(painted.right, 900);
    EXPECT_EQ(window_state.windows[w].surface.width, 900);
    EXPECT_EQ(surface_pixel(*window_surface(w), 12, 12), 0x123456u);
}

TEST_F(WindowsTest, ActivationMessagesOnlyWhenTheForegroundChanges) {
    WindowId a = make_window();
    WindowId b = make_window();
    proc_log().clear();
    show_window(a, SW_SHOWNORMAL);
    EXPECT_EQ(get_foreground_window(), a);
    proc_log().clear();
    set_foreground_window(a);
    EXPECT_TRUE(proc_log().empty());
    set_foreground_window(b);
    // The window losing the foreground is told first, then the one gaining it.
    ASSERT_EQ(proc_log().size(), 2u);
    EXPECT_EQ(proc_log()[0].window, a);
    EXPECT_EQ(proc_log()[0].wparam, WA_INACTIVE);
    EXPECT_EQ(proc_log()[1].window, b);
    EXPECT_EQ(proc_log()[1].wparam, WA_ACTIVE);
    // set_focus returns the window that had the focus before, and 0 shows that activation alone
    // gave it to none. The focus then goes to a although b is in the foreground.
    EXPECT_EQ(set_focus(a), 0u);
    EXPECT_EQ(get_focus(), a);
}

TEST_F(WindowsTest, DestroyEndsOwnedWindowsFirstAndDropsTheirMessages) {
    WindowId owner = make_window();
    WindowId owned = make_window(logging_proc, owner);
    set_timer(owner, 5, 500);
    // The queued message and the focus on the owned window give destroy_window something to clean
    // up, which is checked further down.
    post_message(owner, WM_USER, 0, 0);
    set_focus(owned);
    proc_log().clear();
    EXPECT_EQ(destroy_window(owner), 1);
    // The owned window goes first, so its procedure runs before the owner gets its own WM_DESTROY.
    ASSERT_EQ(proc_log().size(), 2u);
    EXPECT_EQ(proc_log()[0].window, owned);
    EXPECT_EQ(proc_log()[0].message, WM_DESTROY);
    EXPECT_EQ(proc_log()[1].window, owner);
    EXPECT_FALSE(is_window(owner));
    EXPECT_FALSE(is_window(owned));
    EXPECT_TRUE(message_state.queue.empty());
    EXPECT_EQ(get_focus(), 0u);
    // A second call finds no such window and returns 0.
    EXPECT_EQ(destroy_window(owner), 0);
}

TEST_F(WindowsTest, TitleAndScreenSettings) {
    use_headless_backend(HeadlessOptions{true, 1280, 1024, 2, false});
    EXPECT_EQ(screen_width(), 1280);
    EXPECT_EQ(screen_height(), 1024);
    EXPECT_EQ(monitor_count(), 2);
    WindowId w = make_window();
    set_window_text(w, "MACHINE - Not Selected");
    EXPECT_EQ(get_window_text(w), "MACHINE - Not Selected");
}

}  // namespace

namespace {

TEST_F(WindowsTest, DroppedFilesArriveByHandleUntilFinished) {
    WindowCreate c;
    c.proc = logging_proc;
    c.accepts_files = true;
    WindowId w = create_window(c);
    WindowId refuses = make_window();
    // make_window leaves accepts_files alone, and without it a drop is refused with 0 as the
    // handle.
    EXPECT_EQ(drop_files_on(refuses, {"/a.nc"}), 0u);
    WParam h = drop_files_on(w, {"/x/m.MTL", "/x/a b.nc"});
    ASSERT_NE(h, 0u);
    Message m;
    // The drop arrives through the message queue, and the wparam carries the handle for asking
    // about the files.
    ASSERT_EQ(peek_message(m, PEEK_REMOVE), 1);
    EXPECT_EQ(m.message, WM_DROPFILES);
    EXPECT_EQ(m.wparam, h);
    EXPECT_EQ(drop_file_count(h), 2);
    EXPECT_EQ(drop_file_name(h, 1), "/x/a b.nc");
    // Indexes start at 0, so with two files 2 is past the end and gives an empty name.
    EXPECT_EQ(drop_file_name(h, 2), "");
    finish_drop(h);
    // The handle is dead after finish_drop, so a receiver must read the names before that call.
    EXPECT_EQ(drop_file_count(h), 0);
}

}  // namespace
