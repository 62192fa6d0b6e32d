// Text for the drawing layer: QPainter on a QImage that wraps the canvas's surface
// (Format_RGB32, the same 0x00RRGGBB words), in the interface font. Painting sets the top
// byte of the pixels it touches; it is cleared again so surfaces keep 0x00RRGGBB.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "platform/drawing/canvas.h"
#include "platform/qt/qt_internal.h"

namespace platform {

namespace {

QString qt_text(std::string_view t) {
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

QColor qt_color(Color c) {
    return QColor(red_of(c), green_of(c), blue_of(c));
}

TextSize qt_measure_text(const Font& font, std::string_view text) {
    QFontMetrics fm(qt_font_for(font));
    return TextSize{fm.horizontalAdvance(qt_text(text)), fm.height()};
}

void clear_top_bytes(Surface& s, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::uint32_t* row = s.row(y);
        for (int x = r.left(); x <= r.right(); ++x) row[x] &= 0x00FFFFFFu;
    }
}

void qt_draw_text(Canvas& c, int x, int y, std::string_view text) {
    if (!c.surface || text.empty()) return;
    PixelRect clip = canvas_drawable_rect(c);
    if (pixel_rect_empty(clip)) return;
    Surface& s = *c.surface;
    QImage img(reinterpret_cast<uchar*>(s.pixels.data()), s.width, s.height,
               static_cast<qsizetype>(s.stride) * 4, QImage::Format_RGB32);
    QFont qf = qt_font_for(c.font);
    QFontMetrics fm(qf);
    QString str = qt_text(text);
    QRect clip_rect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    QRect box = QRect(x, y, fm.horizontalAdvance(str), fm.height()) & clip_rect;
    if (box.isEmpty()) return;
    {
        QPainter p(&img);
        p.setClipRect(clip_rect);
        if (c.background_mode == BackgroundMode::opaque) {
            p.fillRect(box, qt_color(c.background_color));
        }
        p.setPen(qt_color(c.text_color));
        p.setFont(qf);
        p.drawText(x, y + fm.ascent(), str);
    }
    clear_top_bytes(s, box);
}

}  // namespace

QFont qt_font_for(const Font& f) {
    QFont q(f.face.empty() ? qt_state.font_family : QString::fromStdString(f.face));
    // The font height is the line's cell height; the glyphs' pixel size leaves the usual
    // internal leading inside it.
    q.setPixelSize(std::max(1, f.height * 7 / 8));
    q.setBold(f.bold);
    return q;
}

void install_text_hooks() {
    text_renderer.measure_text = qt_measure_text;
    text_renderer.draw_text = qt_draw_text;
    text_renderer.draw_status_text = standard_draw_status_text;
}

}  // namespace platform
