// Dialogs as real windows on an X server, in Japanese and in English: the block definition
// by two corners and the pitch dialog are shot as "block_dialog_ja.png", "block_dialog_en.png",
// "pitch_dialog_ja.png" and "pitch_dialog_en.png" in the working folder for a person to look
// at, and the display, hand-tool and marking dialogs are opened the same way. In each, every
// text of a control must come out as glyphs of the interface font or its fallbacks (no glyph
// 0, the missing-glyph box) and fit its control in the font the control draws with (no
// clipped label, button, box or field value). Skips when no X server opens.
#include <QAbstractButton>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/display_dialogs.h"
#include "app/dialogs/run_option_dialogs.h"
#include "app/dialogs/work_dialogs.h"
#include "x_server_test.h"
#include "platform/qt/qt_backend.h"
#include "platform/shell/dialogs.h"
#include "resources/run_option_dialogs.h"
#include "resources/work_dialogs.h"
#include "tests/view/screen_grab.h"

namespace {

using screen_test::grab_client;
using screen_test::save_shot;

// The text a control shows: "&X" draws X underlined, "&&" draws "&".
QString shown_text(const std::string& text) {
    const QString raw = QString::fromStdString(text);
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&' && i + 1 < raw.size()) ++i;
        out += raw[i];
    }
    return out.trimmed();
}

// Characters of text that font (with Qt's fallbacks) draws as the missing-glyph box.
int missing_glyphs(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes()) missing += glyph == 0;
    return missing;
}

// Pixels the text needs across inside its widget, beside the widget's width.
bool text_fits(QWidget* w, const QString& text) {
    const QFontMetrics fm = w->fontMetrics();
    const int advance = fm.horizontalAdvance(text);
    if (auto* label = qobject_cast<QLabel*>(w))
        return advance <= label->contentsRect().width() && fm.height() <= w->height();
    if (auto* field = qobject_cast<QLineEdit*>(w)) return advance + 8 <= field->width();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->minimumSizeHint().width() <= group->width();
    if (qobject_cast<QPushButton*>(w)) {
        const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
        return advance + 2 * margin <= w->width() && fm.height() + 2 <= w->height();
    }
    if (auto* box = qobject_cast<QAbstractButton*>(w))  // check boxes and radio buttons
        return box->sizeHint().width() <= w->width() && fm.height() <= w->height();
    return true;
}

struct DialogLook {
    QImage shot;
    std::vector<std::string> problems;  // "id: text" of each text missing glyphs or clipped
    int texts = 0;                      // the texts looked at
};

void look_at_controls(platform::WindowId dialog, DialogLook& look) {
    for (const platform::DialogControl& c : platform::find_dialog(dialog)->controls) {
        auto* w = static_cast<QWidget*>(c.native);
        const QString text = shown_text(c.text);
        if (!w || !c.visible || text.isEmpty()) continue;
        ++look.texts;
        const std::string name = std::to_string(c.id) + ": " + c.text;
        if (missing_glyphs(w->font(), text) > 0)
            look.problems.push_back(name + " (missing glyphs)");
        if (!text_fits(w, text)) look.problems.push_back(name + " (clipped)");
    }
}

class DialogScreenshotTest : public XServerTest {
  protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (IsSkipped()) return;
        reset_work_dialog_values();
        reset_marking_dialog_values();
    }
    void TearDown() override {
        XServerTest::TearDown();
    }
    // Opens the dialog through run, looks at it once the screen shows it, then cancels it.
    DialogLook open_and_look(int dialog_id, const std::function<int()>& run) {
        DialogLook look;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [dialog_id, &look] {
            for (auto& [window, d] : platform::dialog_state.dialogs) {
                if (d.description->id != dialog_id || d.ended) continue;
                look.shot = grab_client(window);
                look_at_controls(window, look);
                platform::end_dialog(window, 0);
                return;
            }
        });
        timer.start(400);
        EXPECT_EQ(run(), 0) << dialog_id;
        EXPECT_FALSE(look.shot.isNull()) << "dialog " << dialog_id << " was not shown";
        return look;
    }
    void shoot(int dialog_id, const std::function<int()>& run, const std::string& file) {
        const DialogLook look = open_and_look(dialog_id, run);
        if (!look.shot.isNull()) save_shot(look.shot, (original_folder_ / file).string());
        EXPECT_GT(look.texts, 8) << dialog_id;
        for (const std::string& p : look.problems) ADD_FAILURE() << file << " " << p;
        // A drawn dialog holds more than its face colour.
        const QRgb face = look.shot.isNull() ? 0 : look.shot.pixel(1, 1);
        int marked = 0;
        for (int y = 0; y < look.shot.height(); ++y)
            for (int x = 0; x < look.shot.width(); ++x) marked += look.shot.pixel(x, y) != face;
        EXPECT_GT(marked, 500) << file;
    }
};

TEST_F(DialogScreenshotTest, BlockDefinitionAndPitchInJapaneseAndEnglish) {
    ASSERT_FALSE(QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) << "no Japanese font";
    for (int english : {0, 1}) {
        english_ui = english;
        const std::string language = english ? "en" : "ja";
        shoot(
            block_ids::TWO_POINTS_DIALOG, [] { return run_two_point_block_dialog(0); },
            "block_dialog_" + language + ".png");
        shoot(
            pitch_ids::DIALOG, [] { return run_pitch_dialog(0); },
            "pitch_dialog_" + language + ".png");
    }
}

TEST_F(DialogScreenshotTest, DisplayAndMarkingDialogTextsFitInBothLanguages) {
    int pen = 0;
    const std::pair<int, std::function<int()>> dialogs[] = {
        {127, [] { return run_auto_resize_dialog(0); }},
        {162, [] { return run_expand_rate_dialog(0); }},
        {137, [] { return run_tool_parameter_dialog(0); }},
        {207, [] { return run_initial_condition_dialog(0); }},
        {217, [] { return run_discoloration_dialog(0); }},
        {220, [] { return run_cutting_volume_dialog(0, "-1234567.800 (Cubic mm)"); }},
        {219, [&pen] { return run_clear_pen_dialog(0, pen); }},
        {272, [] { return run_emphasis_pen_dialog(0); }},
        {271, [] { return run_difference_paint_dialog(0); }},
    };
    for (int english : {0, 1}) {
        english_ui = english;
        for (const auto& [id, run] : dialogs) {
            const DialogLook look = open_and_look(id, run);
            EXPECT_GT(look.texts, 2) << id;
            for (const std::string& p : look.problems)
                ADD_FAILURE() << "dialog " << id << (english ? " en " : " ja ") << p;
        }
    }
}

}  // namespace
