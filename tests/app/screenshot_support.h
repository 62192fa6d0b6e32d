// What the screenshot tests under an X server share: grabbing a window's client area from
// the screen and writing a grabbed picture as a PNG file for a person to look at.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <string>
#include <vector>

#include "platform/shell/windows.h"
#include "view/png_export.h"

// The client area of w as the screen shows it now.
inline QImage grab_client(platform::WindowId w) {
    const platform::Point origin = platform::client_to_screen(w, platform::Point{0, 0});
    const platform::Rect client = platform::get_client_rect(w);
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x, origin.y, client.right, client.bottom)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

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
