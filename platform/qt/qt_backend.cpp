// Selecting the Qt backend: the application, the C locale for numbers, the interface font,
// and the hooks through which the shell's own message loop takes Qt's events in.
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <clocale>
#include <cstdlib>

#include "platform/drawing/text.h"
#include "platform/qt/qt_internal.h"
#include "platform/shell/alsa_player.h"
#include "platform/shell/headless.h"
#include "platform/shell/shell_clock.h"

namespace platform {

// Connects the shell to Qt by filling one ShellBackend table, whose poll and wait entries run Qt's
// event processing when the shell calls them. qt_state is shared by the code here: the
// application, the wake timer and the menu maps are set up or cleared in use_qt_backend, used by
// the hooks, and released in end_qt_backend. The application must exist before fonts, screens and
// the timer are touched, and it is deleted last.
QtBackendState qt_state;

namespace {

// Fonts that draw the Japanese interface, best first.
const char* const INTERFACE_FONTS[] = {"IPAPGothic", "IPAGothic", "Noto Sans CJK JP", "VL PGothic",
                                       "TakaoPGothic"};

// The first installed name in the list wins; with none installed, the application's current family
// is kept.
QString pick_interface_font() {
    QStringList families = QFontDatabase::families();
    for (const char* name : INTERFACE_FONTS) {
        if (families.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
    }
    return QApplication::font().family();
}

void qt_poll_events() {
    flush_menus();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Zero handles what is pending and returns, a negative timeout waits without limit, and a positive
// one is bounded by the single-shot timer: with 50, the timer's own event ends the wait after
// about 50 ms.
void qt_wait_events(std::int32_t timeout_ms) {
    flush_menus();
    if (timeout_ms == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    if (timeout_ms > 0) qt_state.wake->start(timeout_ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // Another event may have ended the wait first; a timer left running would wake a later wait
    // too early.
    qt_state.wake->stop();
}

int qt_clipboard_image(const Surface& s, int width, int height) {
    QImage img(reinterpret_cast<const uchar*>(s.pixels.data()), width, height,
               static_cast<qsizetype>(s.stride) * 4, QImage::Format_RGB32);
    // img only borrows the surface's pixels, so the clipboard gets a deep copy that stays valid
    // when the surface changes or goes away.
    QGuiApplication::clipboard()->setImage(img.copy());
    return 1;
}

// QApplication ends the process when it cannot open a display, so the environment is checked
// beforehand. A variable set to an empty string counts as unset.
bool display_available() {
    const char* names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v) return true;
    }
    return false;
}

}  // namespace

int use_qt_backend(int& argc, char** argv) {
    if (!QApplication::instance()) {
        if (!display_available()) return 0;
        qt_state.app = new QApplication(argc, argv);
        qt_state.own_app = true;
    } else {
        // An instance that is only a QCoreApplication gives null here and cannot show widgets.
        // own_app is left as it was, so an application made elsewhere is not deleted at the end.
        qt_state.app = qobject_cast<QApplication*>(QApplication::instance());
        if (!qt_state.app) return 0;
    }
    // Qt sets the locale from the environment; numbers are always read and written in C.
    std::setlocale(LC_NUMERIC, "C");
    qt_state.app->setQuitOnLastWindowClosed(false);
    qt_state.font_family = pick_interface_font();
    QFont ui = QApplication::font();
    ui.setFamily(qt_state.font_family);
    QApplication::setFont(ui);
    // Menus mirrored for an earlier selection (a reset shell numbers its menus anew).
    for (auto& [id, menu] : qt_state.popups) delete menu.data();
    qt_state.popups.clear();
    qt_state.bars.clear();
    qt_state.menu_window.clear();
    qt_state.dirty_menus.clear();
    if (!qt_state.wake) {
        qt_state.wake = new QTimer();
        qt_state.wake->setSingleShot(true);
    }

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        window_state.screen_width = screen->geometry().width();
        window_state.screen_height = screen->geometry().height();
    }
    window_state.monitor_count = static_cast<int>(QGuiApplication::screens().size());

    ShellBackend b;
    b.name = "qt";
    b.native = true;
    b.poll_events = qt_poll_events;
    b.wait_events = qt_wait_events;
    b.clipboard_set_image = qt_clipboard_image;
    b.system_alarm = [] { QApplication::beep(); };
    if (alsa_player_available()) {
        b.play_sound = alsa_play;
        b.stop_sound = alsa_stop;
    }
    install_window_hooks(b);
    install_menu_hooks(b);
    install_dialog_hooks(b);
    install_print_hooks(b);
    // The table is copied whole, so the install calls must fill b before this line.
    shell_backend = b;
    install_text_hooks();
    use_virtual_clock(false);
    return 1;
}

void end_qt_backend() {
    reset_shell();
    reset_drawing();
    for (auto& [id, menu] : qt_state.popups) delete menu.data();
    delete qt_state.wake;
    // Saved before qt_state is cleared, because the widgets and the timer must be gone before the
    // application is deleted.
    QApplication* app = qt_state.own_app ? qt_state.app : nullptr;
    qt_state = QtBackendState{};
    if (app) {
        QCoreApplication::processEvents();
        delete app;
    }
}

}  // namespace platform
