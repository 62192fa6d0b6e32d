// Test support for the tests that show a real window on an X server: pumping the shell's
// messages and Qt's events until a condition holds, letting the server show a frame, the
// screen's pixels under a window's client area, and a grab saved as PNG for a person to
// look at.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/system.h"
#include "view/png_export.h"

namespace screen_test {

// Dispatches the shell's messages, and Qt's events while none are queued, until done()
// holds (true) or ms milliseconds have passed (false).
inline bool pump_until(const std::function<bool()>& done, int ms = 3000) {
    const std::uint32_t start = platform::tick_count_ms();
    while (!done()) {
        if (static_cast<int>(platform::tick_count_ms() - start) > ms) return false;
        platform::Message m;
        if (platform::peek_message(m, platform::PEEK_REMOVE))
            platform::dispatch_message(m);
        else
            QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the X server show what the window painted (Qt events only: the shell's own
// messages stay queued, as they do during a run).
inline void let_screen_settle(int ms = 300) {
    const std::uint32_t start = platform::tick_count_ms();
    while (static_cast<int>(platform::tick_count_ms() - start) < ms)
        QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The screen's pixels under the window's client area.
inline QImage grab_client(platform::WindowId w) {
    const platform::Point origin = platform::client_to_screen(w, platform::Point{0, 0});
    const platform::Rect client = platform::get_client_rect(w);
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x, origin.y, client.right, client.bottom)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Writes the grab as an 8-bit RGB PNG.
inline void save_shot(const QImage& shot, const std::string& path) {
    std::vector<std::vector<unsigned char>> rows(static_cast<std::size_t>(shot.height()));
    std::vector<const unsigned char*> pointers;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            rows[y].insert(rows[y].end(), {static_cast<unsigned char>(qRed(p)),
                                           static_cast<unsigned char>(qGreen(p)),
                                           static_cast<unsigned char>(qBlue(p))});
        }
        pointers.push_back(rows[y].data());
    }
    write_png(path, pointers.data(), shot.width(), shot.height());
}

// Copies the example set-up (settings, tool, controller and machine files, programs) into
// folder, so that a real window starts with its definition files and shows no message box
// about missing ones.
inline void copy_example_set_up(const std::filesystem::path& examples,
                                const std::filesystem::path& folder) {
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(examples))
        if (e.is_regular_file()) std::filesystem::copy_file(e.path(), folder / e.path().filename());
}

}  // namespace screen_test
