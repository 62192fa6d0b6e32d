// The colour settings dialog as a real window on an X server, in Japanese and in English,
// written as "color_dialog_ja.png" and "color_dialog_en.png" in the working folder for a
// person to look at. Every text must fit its control (no clipped texts) and every
// character of it must be in the interface font or a Japanese font (no missing glyphs);
// the swatches show their colours. Skips when no X server opens.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/dialogs/color_dialog.h"
#include "x_server_test.h"
#include "platform/qt/qt_backend.h"
#include "platform/shell/dialogs.h"
#include "resources/color_dialog.h"
#include "view/drawing_resources.h"
#include "view/png_export.h"

namespace {

using namespace color_dialog_ids;

QImage grab_client(platform::WindowId w) {
    const platform::Point origin = platform::client_to_screen(w, platform::Point{0, 0});
    const platform::Rect client = platform::get_client_rect(w);
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x, origin.y, client.right, client.bottom)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

void save_shot(const QImage& shot, const std::string& path) {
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

// What one look at the open dialog found.
struct DialogShot {
    QImage image;
    std::string title;
    std::vector<std::string> clipped;        // texts wider or taller than their control
    std::vector<std::string> missing_glyph;  // texts with a character no font has
    int texts = 0;                           // controls with a text that were checked
};

// True when `c` is in the widget's font or in one of the Japanese fonts.
bool has_glyph(const QFont& font, char32_t c) {
    if (QFontMetrics(font).inFontUcs4(c)) return true;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese))
        if (QFontMetrics(QFont(family)).inFontUcs4(c)) return true;
    return false;
}

void check_texts(platform::WindowId d, DialogShot& shot) {
    for (const platform::DialogControl& c : platform::find_dialog(d)->controls) {
        auto* widget = static_cast<QWidget*>(c.native);
        if (!widget) continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(widget)) text = b->text();
        if (auto* l = qobject_cast<QLabel*>(widget)) text = l->text();
        if (text.isEmpty()) continue;
        ++shot.texts;
        const QFontMetrics metrics(widget->font());
        if (widget->sizeHint().width() > widget->width() || metrics.height() > widget->height())
            shot.clipped.push_back(text.toStdString());
        for (char32_t ch : text.toUcs4())
            if (ch != U' ' && ch != U'&' && !has_glyph(widget->font(), ch)) {
                shot.missing_glyph.push_back(text.toStdString());
                break;
            }
    }
}

// Opens the dialog, looks at it once it is on the screen, then presses Cancel.
DialogShot shoot_color_dialog(const std::string& path) {
    DialogShot shot;
    QTimer::singleShot(800, [&shot, path] {
        for (auto& [window, dialog] : platform::dialog_state.dialogs) {
            if (dialog.description->id != DIALOG) continue;
            shot.title = platform::get_window_text(window);
            shot.image = grab_client(window);
            save_shot(shot.image, path);
            check_texts(window, shot);
            platform::post_user_action(window, platform::IDCANCEL, platform::UserAction::click);
        }
    });
    run_color_dialog(0);
    return shot;
}

// The colour of the shot at the centre of entry k's swatch.
QRgb swatch_colour(const QImage& shot, int k) {
    const platform::DialogRow& row = COLOR_DIALOG.rows[2 * k];
    const platform::Rect s = platform::dialog_units_to_pixels(row.x, row.y, row.width, row.height);
    return shot.pixel((s.left + s.right) / 2, (s.top + s.bottom) / 2) & 0xFFFFFF;
}

class ColorDialogScreenshotTest : public XServerTest {
  protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (IsSkipped()) return;
        reset_color_table();
        reset_color_dialog_state();
        create_gdi_resources();
    }
    void TearDown() override {
        XServerTest::TearDown();
    }
};

TEST_F(ColorDialogScreenshotTest, ColourDialogInJapaneseAndEnglish) {
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no Japanese font";
    for (int english : {0, 1}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        english_ui = english;
        const DialogShot shot = shoot_color_dialog(
            (original_folder_ / (english ? "color_dialog_en.png" : "color_dialog_ja.png"))
                .string());
        ASSERT_FALSE(shot.image.isNull()) << "the dialog was not seen";
        EXPECT_EQ(shot.title, english ? "Setting of Color" : "色の設定");
        EXPECT_EQ(shot.texts, ENTRIES + 3);  // the buttons, the mode box, OK and Cancel
        EXPECT_TRUE(shot.clipped.empty()) << shot.clipped.front();
        EXPECT_TRUE(shot.missing_glyph.empty()) << shot.missing_glyph.front();
        EXPECT_EQ(swatch_colour(shot.image, 0), qRgb(127, 127, 255) & 0xFFFFFF);  // work
        EXPECT_EQ(swatch_colour(shot.image, 1), qRgb(0, 255, 0) & 0xFFFFFF);      // pen 1
        EXPECT_EQ(swatch_colour(shot.image, 22), qRgb(255, 0, 0) & 0xFFFFFF);     // minus
    }
}

}  // namespace
