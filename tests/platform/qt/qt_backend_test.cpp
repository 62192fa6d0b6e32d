// The Qt backend under the offscreen platform: real windows with a menu bar built from a
// menu description whose actions post their command ids, the client that shows the
// window surface, input and closing as messages, timers on the real clock, dialog widgets
// that report into the dialog record, message boxes and file dialogs inside the program's
// own loop, and text drawn into surfaces.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/drawing/canvas.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_internal.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/drop_files.h"
#include "platform/shell/file_dialogs.h"
#include "platform/shell/headless.h"
#include "platform/shell/keys.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"
#include "platform/system.h"

using namespace platform;

namespace {

using K = MenuRowKind;

// The first column is the depth: a row belongs to the nearest earlier row of smaller depth. So
// 32864 at depth 2 sits in the popup at depth 1, which sits in the second bar entry, and the two
// rows at depth 0 are the two actions the bar must hold. Popups carry id 0, so only items can be
// looked up by id.
const MenuRow MENU[] = {
    {0, K::popup, 0, "NCデータ(&N)", nullptr},
    {1, K::item, 32771, "選択（&S）", nullptr},
    {1, K::separator},
    {1, K::item, 105, "終了（&X）", nullptr},
    {0, K::popup, 0, "オプション(&O)", nullptr},
    {1, K::item, 32794, "音の出力(&S)", nullptr},
    {1, K::popup, 0, "保存レベル", nullptr},
    {2, K::item, 32864, "レベル&1", nullptr, MENU_ROW_CHECKED},
};

// Filled by recording_proc in the order messages reach it and emptied in SetUp, so received.back()
// is the newest one. Tests that wait for a message an earlier step may also have caused must clear
// it first.
std::vector<Message> received;

// Records before the default handling runs, so a WM_CLOSE is still in the list after that handling
// has destroyed the window.
LResult recording_proc(WindowId w, unsigned m, WParam wp, LParam lp) {
    Message r;
    r.window = w;
    r.message = m;
    r.wparam = wp;
    r.lparam = lp;
    received.push_back(r);
    return default_window_proc(w, m, wp, lp);
}

// Runs the message loop (without blocking) until done() holds or ms pass.
bool pump_until(const std::function<bool()>& done, int ms = 2000) {
    // The difference is taken in unsigned arithmetic, so it stays right when the tick counter
    // wraps: from 0xFFFFFFF0 to 0x10 it is 32 ms.
    std::uint32_t start = tick_count_ms();
    // done() is asked before the time is checked, so a condition that already holds succeeds
    // without pumping anything.
    while (!done()) {
        if (static_cast<int>(tick_count_ms() - start) > ms) return false;
        Message m;
        // One message per pass: done() is asked again after each dispatch, so the loop stops close
        // to the message that satisfied it. Tests rely on this when they read received.back()
        // right after a wait.
        if (peek_message(m, PEEK_REMOVE)) {
            translate_message(m);
            dispatch_message(m);
        } else {
            // Takes in pending Qt events for up to 10 ms but does not sleep for new ones, so the
            // time limit is still checked while nothing happens.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    return true;
}

// The default 0xFFFFFFFF accepts any wparam; it cannot be mistaken for a 16-bit low word. For
// WM_COMMAND the low word is the command or control id, and the notification code in the high word
// is ignored.
bool received_message(unsigned message, WParam wparam_low = 0xFFFFFFFF) {
    for (const Message& m : received) {
        if (m.message == message && (wparam_low == 0xFFFFFFFF || lo_word(m.wparam) == wparam_low)) {
            return true;
        }
    }
    return false;
}

// Looks through everything below root first, then through the popups of the whole backend, which
// need not belong to root. An action without data reads as 0, so 0 is no usable id to search for.
QAction* action_with_id(QWidget* root, int id) {
    for (QAction* a : root->findChildren<QAction*>()) {
        if (a->data().toInt() == id) return a;
    }
    for (auto& [menu_id, menu] : qt_state.popups) {
        if (!menu) continue;
        for (QAction* a : menu->actions()) {
            if (a->data().toInt() == id) return a;
        }
    }
    return nullptr;
}

// Closes any dialog of the kind still open after 5 s, so a test that fails cannot hang.
template <typename Dialog>
void close_dialogs_later() {
    // Nothing cancels this timer when the test ends: it fires in whatever event loop runs 5 s
    // later and rejects the dialogs of this type open at that moment.
    QTimer::singleShot(5000, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<Dialog*>(top)) QMetaObject::invokeMethod(d, "reject");
        }
    });
}

class QtBackendTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A process can hold only one QApplication, so an existing one is kept.
        if (QApplication::instance()) return;
        // Qt reads this variable when the application object is constructed, so it has to be set
        // before the first use_qt_backend call.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Static because QApplication keeps referring to argc and argv for its whole life, well
        // past the end of this function.
        static int argc = 1;
        static char name[] = "qt_backend_tests";
        static char* argv[] = {name, nullptr};
        ASSERT_EQ(use_qt_backend(argc, argv), 1);
    }
    void SetUp() override {
        reset_shell();
        static int argc = 1;
        static char name[] = "qt_backend_tests";
        static char* argv[] = {name, nullptr};
        ASSERT_EQ(use_qt_backend(argc, argv), 1);
        received.clear();
    }
    void TearDown() override {
        reset_shell();
        // Runs the Qt events still pending after the reset, so they are not left for the next
        // test.
        QCoreApplication::processEvents();
    }
    WindowId make_window(MenuId menu = 0, WindowProc proc = recording_proc) {
        WindowCreate c;
        c.title = "KIRNEX";
        c.x = 20;
        c.y = 20;
        c.width = 640;
        c.height = 480;
        c.proc = proc;
        c.menu = menu;
        c.accepts_files = true;
        return create_window(c);
    }
};

TEST_F(QtBackendTest, MenuBarFromDescriptionAndActionsPostTheirIds) {
    MenuId menu = build_menu(MENU, std::size(MENU), true);
    WindowId w = make_window(menu);
    ASSERT_NE(w, 0u);
    show_window(w, SW_SHOWNORMAL);
    KxFrame* f = frame_of(w);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->menuBar(), nullptr);
    QList<QAction*> top = f->menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QString::fromUtf8("NCデータ(&N)"));
    EXPECT_EQ(top[1]->text(), QString::fromUtf8("オプション(&O)"));

    QAction* sound = action_with_id(f, 32794);
    ASSERT_NE(sound, nullptr);
    sound->trigger();
    // 32794 is 0x801A, above the signed 16-bit range: an id sign-extended on its way would arrive
    // as -32742 and never match.
    ASSERT_TRUE(pump_until([] { return received_message(WM_COMMAND, 32794); }));
    EXPECT_EQ(received.back().window, w);

    // Marks and greying reach the actions once the loop takes Qt events in.
    check_menu_item(menu, 32794, MenuBy::command, true);
    enable_menu_item(menu, 105, MenuBy::command, false);
    QCoreApplication::processEvents();
    // PEEK_NOREMOVE lets the loop look without taking a message out, and the result does not
    // matter here. The actions are then looked up afresh, so the checks hold even if the update
    // replaced them.
    Message m;
    peek_message(m, PEEK_NOREMOVE);
    sound = action_with_id(f, 32794);
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isChecked());
    QAction* exit = action_with_id(f, 105);
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->isEnabled());
    // No call in this test marks this item: its check comes from MENU_ROW_CHECKED in the table and
    // must survive the changes to the other items.
    QAction* level = action_with_id(f, 32864);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isChecked());
}

TEST_F(QtBackendTest, PopupMenuChoicePostsToItsOwner) {
    const MenuRow tools[] = {{0, K::item, 257, "rotate"}, {0, K::item, 261, "light"}};
    MenuId popup = build_menu(tools, 2, false);
    WindowId w = make_window();
    show_window(w, SW_SHOWNORMAL);
    // The position is in screen coordinates. The call returns while the menu is still open, and
    // the choice arrives later as a WM_COMMAND to the owner.
    track_popup_menu(popup, client_to_screen(w, Point{30, 30}), w);
    // Indexing adds an empty entry when the id is unknown, so a popup that was not built shows up
    // as the null pointer tested next.
    QMenu* q = qt_state.popups[popup].data();
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->isVisible());
    ASSERT_EQ(q->actions().size(), 2);
    q->actions()[1]->trigger();
    ASSERT_TRUE(pump_until([] { return received_message(WM_COMMAND, 261); }));
    // Triggering an action from code does not close its menu, so it is hidden by hand.
    q->hide();
}

TEST_F(QtBackendTest, ResizeAndDroppedFilesBecomeMessages) {
    WindowId w = make_window();
    show_window(w, SW_SHOWNORMAL);
    QCoreApplication::processEvents();
    // Showing the window may itself report a size; clearing here ties the WM_SIZE awaited below to
    // the resize.
    received.clear();
    KxFrame* f = frame_of(w);
    f->resize(700, 520);
    ASSERT_TRUE(pump_until([] { return received_message(WM_SIZE); }));
    EXPECT_EQ(rect_width(get_client_rect(w)), f->client->width());
    EXPECT_EQ(rect_height(get_client_rect(w)), f->client->height());
    EXPECT_GE(window_surface(w)->width, f->client->width());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/nc/part.NC"), QUrl::fromLocalFile("/nc/atc.TTL")});
    // The event only points at the mime data, which must outlive it. It is delivered through
    // QObject, where event() is public; in QWidget it is protected.
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Handed to the widget directly: the offscreen platform runs no drag and drop.
    static_cast<QObject*>(f->client)->event(&drop);
    ASSERT_TRUE(pump_until([] { return received_message(WM_DROPFILES); }));
    // The wparam of WM_DROPFILES is the handle to the file list. Names count from 0, so index 1 is
    // the second of the two.
    WParam handle = received.back().wparam;
    EXPECT_EQ(drop_file_count(handle), 2);
    EXPECT_EQ(drop_file_name(handle, 1), "/nc/atc.TTL");
}

// Maximised by the desktop, not by the program: the placement still says maximised and
// keeps the place the window had before.
TEST_F(QtBackendTest, PlacementOfAWindowTheDesktopMaximised) {
    WindowId w = make_window();
    show_window(w, SW_SHOWNORMAL);
    QCoreApplication::processEvents();
    KxFrame* f = frame_of(w);
    const QRect before = f->geometry();
    f->showMaximized();
    ASSERT_TRUE(pump_until([f] { return f->isMaximized(); }));
    const WindowPlacement p = get_window_placement(w);
    EXPECT_EQ(p.show_state, SW_SHOWMAXIMIZED);
    EXPECT_EQ(p.normal.left, before.left());
    EXPECT_EQ(p.normal.top, before.top());
    EXPECT_EQ(rect_width(p.normal), before.width());
    EXPECT_EQ(rect_height(p.normal), before.height());
}

TEST_F(QtBackendTest, ClientShowsTheWindowSurface) {
    static bool painted = false;
    // Static so that a lambda without captures can reach it, and reset here so that a repeated run
    // in one process starts from false.
    painted = false;
    auto proc = [](WindowId w, unsigned m, WParam wp, LParam lp) -> LResult {
        if (m != WM_PAINT) return recording_proc(w, m, wp, lp);
        PaintInfo p = begin_paint(w);
        // Three different channel values, so a swap of red and blue on the way to the screen would
        // show: red 0x12, green 0x34, blue 0x56.
        p.surface->fill(0x123456);
        end_paint(w, p);
        painted = true;
        return 0;
    };
    WindowId w = make_window(0, proc);
    show_window(w, SW_SHOWNORMAL);
    ASSERT_TRUE(pump_until([] { return painted; }));
    QImage shot = frame_of(w)->client->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(0x12, 0x34, 0x56));
}

TEST_F(QtBackendTest, InputAndClosingBecomeMessages) {
    WindowId w = make_window();
    show_window(w, SW_SHOWNORMAL);
    QWidget* client = frame_of(w)->client;
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QTest::keyClick(client, Qt::Key_G);
    // WM_CHAR is the last message awaited; the click and the key-down must have been recorded by
    // then. The key-down carries the key 'G', the character message the unshifted 'g'.
    ASSERT_TRUE(pump_until([] { return received_message(WM_CHAR); }));
    bool down = false, up = false, key = false;
    for (const Message& m : received) {
        if (m.message == WM_LBUTTONDOWN) {
            down = true;
            EXPECT_EQ(lo_signed(m.lparam), 10);
            EXPECT_EQ(hi_signed(m.lparam), 20);
            EXPECT_TRUE(m.wparam & MK_LBUTTON);
        }
        if (m.message == WM_LBUTTONUP) up = true;
        if (m.message == WM_KEYDOWN && m.wparam == 'G') key = true;
        if (m.message == WM_CHAR) {
            EXPECT_EQ(m.wparam, static_cast<WParam>('g'));
        }
    }
    EXPECT_TRUE(down && up && key);

    // The key state is asked straight after each Qt event, with no message pumped in between.
    QTest::keyPress(client, Qt::Key_Escape);
    EXPECT_EQ(key_is_down(VK_ESCAPE), 1);
    QTest::keyRelease(client, Qt::Key_Escape);
    EXPECT_EQ(key_is_down(VK_ESCAPE), 0);

    received.clear();
    frame_of(w)->close();
    ASSERT_TRUE(pump_until([] { return received_message(WM_CLOSE); }));
    // The condition never holds, so this simply pumps for 50 ms to let the closing finish; its
    // false result is expected.
    pump_until([] { return false; }, 50);
    EXPECT_FALSE(is_window(w));  // the default handling destroyed it
}

TEST_F(QtBackendTest, TimersTickOnTheRealClock) {
    WindowId w = make_window();
    std::uint32_t start = tick_count_ms();
    set_timer(w, 7, 30);
    Message m;
    // The message is taken directly, without dispatching, and the first one to come out must be
    // the timer's. The clock was read before set_timer, so the measured time cannot be less than
    // the 30 ms period.
    ASSERT_EQ(get_message(m), 1);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wparam, 7u);
    EXPECT_GE(tick_count_ms() - start, 30u);
}

// Each row gives id, kind, position, size and text. The tests find controls by these ids, and the
// native widget types they cast to must match the kinds given here.
const DialogRow DIALOG_ROWS[] = {
    {1, ControlKind::default_button, 10, 60, 40, 14, "OK"},
    {1014, ControlKind::edit, 10, 10, 60, 12, ""},
    {1181, ControlKind::check_box, 10, 30, 80, 10, "カット部を最下点まで下げる"},
};
const DialogDescription DIALOG{216, "XYZ値カット", "XYZ-Cut", 120,         80,
                               0,   nullptr,       9,         DIALOG_ROWS, std::size(DIALOG_ROWS)};

TEST_F(QtBackendTest, DialogWidgetsReportIntoTheDialogRecord) {
    static int ok_clicks = 0, edits = 0;
    ok_clicks = edits = 0;
    auto proc = [](WindowId, unsigned m, WParam wp, LParam) -> LResult {
        if (m == WM_COMMAND && lo_word(wp) == 1) ++ok_clicks;
        if (m == WM_COMMAND && lo_word(wp) == 1014 && hi_word(wp) == EN_CHANGE) ++edits;
        return 0;
    };
    WindowId owner = make_window();
    WindowId d = create_dialog(owner, DIALOG, proc, 0);
    ASSERT_NE(d, 0u);
    show_window(d, SW_SHOWNORMAL);
    // The cast is unchecked: control 1014 must stay an edit row for this to be a QLineEdit.
    auto* edit = static_cast<QLineEdit*>(find_control(d, 1014)->native);
    ASSERT_NE(edit, nullptr);
    set_dlg_item_text(d, 1014, "  30.00000");
    EXPECT_EQ(edit->text(), QString("  30.00000"));
    edit->clear();
    QTest::keyClicks(edit, "12");
    // Two typed characters make two EN_CHANGE reports, one for each key.
    ASSERT_TRUE(pump_until([] { return edits == 2; }));
    EXPECT_EQ(get_dlg_item_text(d, 1014), "12");
    // Clicked before OK, so once the OK report has come through, the check box state must already
    // be in the dialog record.
    static_cast<QAbstractButton*>(find_control(d, 1181)->native)->click();
    static_cast<QPushButton*>(find_control(d, 1)->native)->click();
    ASSERT_TRUE(pump_until([] { return ok_clicks == 1; }));
    EXPECT_EQ(is_dlg_button_checked(d, 1181), 1);
}

TEST_F(QtBackendTest, MessageBoxKeepsTheProgramsTimersRunning) {
    static int ticks = 0;
    ticks = 0;
    auto proc = [](WindowId w, unsigned m, WParam wp, LParam lp) -> LResult {
        if (m == WM_TIMER) ++ticks;
        return default_window_proc(w, m, wp, lp);
    };
    WindowId w = make_window(0, proc);
    set_timer(w, 1, 20);
    // Has to be set up before message_box, which does not return until the box is answered; its
    // own loop runs this timer.
    QTimer::singleShot(250, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top)) {
                if (box->isVisible()) box->button(QMessageBox::No)->click();
            }
        }
    });
    close_dialogs_later<QMessageBox>();
    int answer = message_box(w, "Detail Display?", "Skip Displaying",
                             MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
    EXPECT_EQ(answer, IDNO);
    // A 20 ms timer could tick about 12 times in the 250 ms before the answer; asking for 3 leaves
    // room for a slow machine.
    EXPECT_GE(ticks, 3);
}

TEST_F(QtBackendTest, FileDialogReturnsPathAndFilterNumber) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kirnex_qt_dialog_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "part.stl") << "solid x\n";
    std::string chosen = (dir / "part.stl").string();
    QTimer::singleShot(250, [chosen] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dlg = qobject_cast<QFileDialog*>(top)) {
                if (!dlg->isVisible()) continue;
                // Qt counts filters from 0 and the result from 1, so at(1), the STL filter, must
                // come back as 2.
                dlg->selectNameFilter(dlg->nameFilters().at(1));
                // Typed into the name field, as a user would.
                if (auto* name = dlg->findChild<QLineEdit*>("fileNameEdit")) {
                    name->setText(QString::fromStdString(chosen));
                }
                // Invoked by name because QFileDialog declares accept() protected.
                QMetaObject::invokeMethod(dlg, "accept");
            }
        }
    });
    close_dialogs_later<QFileDialog>();
    FileDialogRequest q;
    q.title = "DMF";
    q.filters = {{"DMF(*.DMF)", "*.DMF"},
                 {"STL Format(*.STL)", "*.STL"},
                 {"MODEL(*.DMF;*.STL)", "*.DMF;*.STL"}};
    // Starts on another filter than the one chosen, so the 2 in the result can only come from the
    // dialog.
    q.filter_index = 3;
    q.folder = dir.string();
    FileDialogResult r;
    ASSERT_EQ(choose_file(q, r), 1);
    EXPECT_EQ(r.path, chosen);
    EXPECT_EQ(r.filter_index, 2);
    EXPECT_EQ(r.folder, dir.string() + "/");
    std::filesystem::remove_all(dir);
}

TEST_F(QtBackendTest, TextIsDrawnIntoSurfacesInsideTheClip) {
    // A Qt application on Unix takes its locale from the environment; numbers must still be read
    // and written with a decimal point. Passing null only asks for the current setting.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(screen_width(), QGuiApplication::primaryScreen()->geometry().width());
    EXPECT_GE(monitor_count(), 1);
    Surface s;
    s.ensure_size(200, 40);
    s.fill(0xFFFFFF);
    Canvas c;
    init_canvas(c, &s);
    canvas_set_text_color(c, 0x000000);
    canvas_set_background_mode(c, BackgroundMode::transparent);
    // The right edge is exclusive: columns 0 to 99 may change and column 100 may not, which is
    // where the counts below divide.
    canvas_set_clip(c, PixelRect{0, 0, 100, 40});
    canvas_text_out(c, 2, 2, "KIRNEX 加工中 KIRNEX 加工中");
    int dark_inside = 0, changed_outside = 0, top_bytes = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            std::uint32_t p = surface_pixel(s, x, y);
            // Surface pixels keep their top byte at 0, so an opaque alpha of 0xFF left by the text
            // drawing would be counted.
            if (p >> 24) ++top_bytes;
            // The text is black on white, so one channel is enough; the 0x80 limit leaves out the
            // pale pixels of smoothed edges.
            if (x < 100 && (p & 0xFF) < 0x80) ++dark_inside;
            if (x >= 100 && p != 0xFFFFFF) ++changed_outside;
        }
    }
    EXPECT_GT(dark_inside, 20);
    EXPECT_EQ(changed_outside, 0);
    EXPECT_EQ(top_bytes, 0);
    TextSize size = canvas_text_size(c, "KIRNEX");
    EXPECT_GT(size.width, 20);
    EXPECT_GT(size.height, 8);
}

}  // namespace
