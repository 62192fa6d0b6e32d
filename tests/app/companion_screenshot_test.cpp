// The tool panel with a BULL tool and the command bar as real windows on an X server, in
// Japanese and in English. The shots are written as "tool_panel_ja.png", "tool_panel_en.png",
// "command_bar_ja.png" and "command_bar_en.png" in the working folder for a person to look
// at. The Japanese texts must come out as glyphs: two different texts drawn in the
// interface font differ (missing-glyph boxes would look alike). Skips when no X server opens.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/command_bar.h"
#include "app/command_bar_captions.h"
#include "app/tool_panel.h"
#include "x_server_test.h"
#include "tests/view/screen_grab.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "platform/qt/qt_backend.h"
#include "platform/shell/dialogs.h"
#include "view/drawing_resources.h"
#include "view/png_export.h"
#include "view/tool_panel_labels.h"
#include "view/tool_strip.h"
#include "workpiece/current_tool.h"

namespace {

using screen_test::grab_client;
using screen_test::save_shot;

// Keeps both event sources running for about `ms` milliseconds, so a window just shown can be
// mapped and painted before it is shot. The platform queue goes first; Qt's own events are
// processed directly only when that queue is empty, in slices of at most 10 ms, so the time check
// comes round often.
bool pump_for(int ms) {
    const std::uint32_t start = platform::tick_count_ms();
    while (static_cast<int>(platform::tick_count_ms() - start) < ms) {
        platform::Message m;
        if (platform::peek_message(m, platform::PEEK_REMOVE))
            platform::dispatch_message(m);
        else
            QGuiApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// `text` drawn black on white in `font`.
QImage rendered(const QFont& font, const QString& text) {
    // The fixed size and format make two results comparable with plain ==: only the drawn pixels
    // can differ.
    QImage image(120, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(2, 22, text);
    return image;
}

// The pixels of `shot` inside r that are not the colour `face`.
int marked_pixels(const QImage& shot, const platform::PixelRect& r, QRgb face) {
    int n = 0;
    // Two pixels on each side are left out, so a border does not count as marked; a rectangle four
    // pixels or less across gives 0.
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            n += (shot.pixel(x, y) & 0xFFFFFF) != (face & 0xFFFFFF);
    return n;
}

// Three tools, with the BULL tool 3 current, and two helpers that open a window, shoot it and
// destroy it. What a test checks after the window is gone is kept in members.
class CompanionScreenshotTest : public XServerTest {
  protected:
    void SetUp() override {
        XServerTest::SetUp();
        // A skip in the base SetUp() returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        reset_tool_table();
        reset_current_tool();
        reset_tool_panel_view();
        // The limit is set first, then the tables are allocated, and only then filled by the loop
        // below.
        define_settings.max_magazine = 20;
        alloc_tool_tables();
        tool_table.highest_tool_number = 20;
        // Tools 2 and 5 are balls, their corner radius half the diameter (3 of 6). Tool 3 has
        // radius 2 on diameter 10, which leaves a flat of 10 - 2 * 2 = 6. Each tool's pen has its
        // own number.
        for (int n : {2, 3, 5}) {
            ToolShape& s = tool_table.tool_shapes[n];
            s.defined = 1;
            s.type = n == 3 ? TOOL_TYPE_BULL : TOOL_TYPE_BALL;
            s.diameter = n == 3 ? 10.0f : 6.0f;
            s.corner_radius = n == 3 ? 2.0f : 3.0f;
            s.length = 20.0f;
            tool_table.tool_lengths[n].kind = LENGTH_KIND_LENGTH;
            tool_table.tool_lengths[n].values[0] = 40.0f;
            tool_table.tool_pens[n] = n;
        }
        tool_table.current_tool_number = 3;
        tool_table.shown_tool_number = 3;
        select_tool(3, 0, 0.0);
        definition_files.tool.name = "tools.ttl";
    }
    void TearDown() override {
        // After a skip SetUp() never reached the allocation, so there is nothing to free.
        if (!IsSkipped()) free_tool_tables();
        XServerTest::TearDown();
    }
    QImage shoot_tool_panel(const std::string& file) {
        const platform::WindowId panel = create_tool_panel(0);
        EXPECT_NE(panel, 0u);
        platform::set_window_position(panel, 20, 20);
        platform::show_window(panel, platform::SW_SHOWNORMAL);
        pump_for(500);
        // Title and shot are taken before destroy_window(), which ends the panel.
        title_ = platform::get_window_text(panel);
        const QImage shot = grab_client(panel);
        save_shot(shot, (original_folder_ / file).string());
        platform::destroy_window(panel);
        return shot;
    }
    QImage shoot_command_bar(const std::string& file) {
        const platform::WindowId bar = create_command_bar(0);
        EXPECT_NE(bar, 0u);
        platform::set_window_position(bar, 20, 20);
        platform::show_window(bar, platform::SW_SHOWNORMAL);
        pump_for(500);
        auto* first = static_cast<QPushButton*>(platform::find_control(bar, 165)->native);
        // Without a native button the caption stays empty, and the test fails on the text
        // comparison instead of crashing here.
        first_caption_ = first ? first->text().toStdString() : "";
        button_font_ = first ? first->font() : QFont();
        const QImage shot = grab_client(bar);
        save_shot(shot, (original_folder_ / file).string());
        platform::destroy_window(bar);
        return shot;
    }
    std::string title_, first_caption_;
    QFont button_font_;
};

TEST_F(CompanionScreenshotTest, ToolPanelWithABullToolInJapaneseAndEnglish) {
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no Japanese font";
    const QImage ja = shoot_tool_panel("tool_panel_ja.png");
    ASSERT_FALSE(ja.isNull());
    EXPECT_EQ(title_, "ブルエンドミル(保持具定義無し) in tools.ttl 移動ピッチ=1.00");
    // The dimension lines hold text; the picture holds the outline in pen 3's colour.
    const platform::PixelRect first_line{tool_panel_view.picture.right + 5, 5,
                                         tool_panel_view.picture.right + 85, 20};
    // The rectangle is 80 x 15; less the two-pixel rim, 76 x 11 pixels are looked at.
    EXPECT_GT(marked_pixels(ja, first_line, platform::STATUS_FACE_COLOR), 20);
    // Pens count from 1, so COLOR_PEN1 + 2 is pen 3, the pen SetUp() gave tool 3.
    const QRgb pen3 = view_colour(color_table.colors[COLOR_PEN1 + 2]);
    int outline = 0;
    const platform::PixelRect& p = tool_panel_view.picture;
    for (int y = p.top; y < p.bottom; ++y)
        for (int x = p.left; x < p.right; ++x) outline += (ja.pixel(x, y) & 0xFFFFFF) == pen3;
    EXPECT_GT(outline, 50);
    // Japanese labels as glyphs, not boxes.
    QFont interface_font;
    EXPECT_NE(rendered(interface_font, QString::fromUtf8("直径")),
              rendered(interface_font, QString::fromUtf8("角Ｒ")));

    english_ui = 1;
    set_english_tool_panel_labels();
    const QImage en = shoot_tool_panel("tool_panel_en.png");
    EXPECT_EQ(title_, "Bull End mill(None Arbor) in tools.ttl Move Pitch=1.00");
    // first_line was computed from the Japanese panel's picture, so this relies on both languages
    // sharing one layout.
    EXPECT_GT(marked_pixels(en, first_line, platform::STATUS_FACE_COLOR), 20);
}

TEST_F(CompanionScreenshotTest, CommandBarInJapaneseAndEnglish) {
    const QImage ja = shoot_command_bar("command_bar_ja.png");
    ASSERT_FALSE(ja.isNull());
    // The caption table holds the bare text; the bar adds the key, as "Init" becoming "Init(&R)"
    // below shows.
    EXPECT_EQ(first_caption_, "初期(&R)");
    EXPECT_NE(rendered(button_font_, QString::fromUtf8("初期")),
              rendered(button_font_, QString::fromUtf8("最大")));
    command_bar_captions.title = "Menu";
    command_bar_captions.texts[0] = "Init";
    english_ui = 1;
    const QImage en = shoot_command_bar("command_bar_en.png");
    EXPECT_EQ(first_caption_, "Init(&R)");
    // Catches a second bar drawn with the first one's texts.
    EXPECT_NE(ja, en);
}

}  // namespace
