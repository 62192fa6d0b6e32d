// Text hooks: headless metrics, glyph boxes, placement in rectangles, status panes with their
// frames and tab rules, and replacing the hooks.
#include "platform/drawing/text.h"

#include <gtest/gtest.h>

#include "platform/drawing/canvas.h"
#include "tests/platform/drawing/pixel_art.h"

namespace {

using platform::Canvas;
using platform::PixelRect;
using platform::StatusStyle;
using platform::Surface;

constexpr platform::Color BG = 0x000000, INK = 0xFF0000;

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::reset_drawing();
        s.ensure_size(60, 20);
        s.fill(BG);
        platform::init_canvas(c, &s);
        platform::canvas_set_text_color(c, INK);
        platform::canvas_set_background_mode(c, platform::BackgroundMode::transparent);
        platform::canvas_set_font(c, platform::Font{8, false, ""});  // 4-px cells, 8-px lines
    }
    // Columns of row y that hold text ink, as a string of '#' and '.'.
    std::string ink_row(int y, int w = 60) {
        return kirnex_test::pixel_art(s, 0, y, w, 1, {{BG, '.'}, {INK, '#'}, {platform::STATUS_FACE_COLOR, '.'},
                                                     {platform::STATUS_SHADOW_COLOR, 's'},
                                                     {platform::STATUS_HIGHLIGHT_COLOR, 'h'}});
    }
    Surface s;
    Canvas c;
};

TEST_F(TextTest, CellsCountBytesOfTheLegacyCodePage) {
    EXPECT_EQ(platform::text_cells("abc"), 3);
    EXPECT_EQ(platform::text_cells("直径"), 4);        // full width: two cells each
    EXPECT_EQ(platform::text_cells("ｼﾝｸﾞﾙ"), 5);       // half-width katakana: one each
    EXPECT_EQ(platform::text_cells("a\tb"), 2);        // control characters take no room
    EXPECT_EQ(platform::text_cells("\xFF\xC3"), 2);    // invalid bytes: one cell each
    EXPECT_EQ(platform::text_cells("Ｆ高=  1.00"), 11);
    platform::TextSize size = platform::headless_measure_text(platform::Font{16, false, ""}, "直径=");
    EXPECT_EQ(size.width, 40);
    EXPECT_EQ(size.height, 16);
}

TEST_F(TextTest, HeadlessGlyphsAreBoxesAndBlanksAreEmpty) {
    platform::canvas_text_out(c, 2, 0, "a b");
    EXPECT_EQ(ink_row(1, 16), "................");  // boxes start 2 px below the top
    EXPECT_EQ(ink_row(2, 16), "...##......##...");
    EXPECT_EQ(ink_row(5, 16), "...##......##...");
    EXPECT_EQ(ink_row(6, 16), "................");
    // Opaque background fills the whole line box first.
    platform::canvas_set_background_mode(c, platform::BackgroundMode::opaque);
    platform::canvas_set_background_color(c, 0x0000FF);
    platform::canvas_text_out(c, 20, 10, " ");
    EXPECT_EQ(platform::canvas_get_pixel(c, 20, 10), 0x0000FFu);
    EXPECT_EQ(platform::canvas_get_pixel(c, 23, 17), 0x0000FFu);
    EXPECT_EQ(platform::canvas_get_pixel(c, 24, 17), BG);
}

TEST_F(TextTest, DrawTextPlacesAndClipsToItsRectangle) {
    const PixelRect r{10, 4, 30, 16};
    platform::canvas_draw_text(c, r, "ab", platform::TEXT_RIGHT | platform::TEXT_VCENTER);
    // 8 px wide at x 22..29, line box at y 6..13 (glyph boxes 8..11).
    EXPECT_EQ(ink_row(8, 32), "......................." "##..##" "...");
    EXPECT_EQ(platform::canvas_get_pixel(c, 23, 7), BG);
    s.fill(BG);
    platform::canvas_draw_text(c, r, "abcdefgh", platform::TEXT_CENTER);  // 32 px into 20: both ends cut
    EXPECT_EQ(ink_row(6, 34), ".........." "#..##..##..##..##..#" "....");
}

struct StatusCase {
    const char* text;
    int x[3];  // expected left x of the left, centred and right pieces
};

TEST_F(TextTest, StatusTabsCentreAndRightAlign) {
    // Pane (5, 5, 135, 20): frame 1 px, so the inner rectangle is (6, 6, 134, 19); the left
    // piece starts 3 px inside.
    const PixelRect pane{5, 5, 135, 20};
    const StatusCase cases[] = {
        {"abc", {9, 0, 0}},
        {"\tControl Point", {9, 9 + (125 - 52) / 2, 0}},
        {"\t\t  123.456", {9, 0, 134 - 36}},
        {"\tWork\t", {9, 9 + (125 - 16) / 2, 134}},
        {"L\tC\tR\tlost", {9, 9 + (125 - 4) / 2, 130}},
    };
    for (const StatusCase& k : cases) {
        platform::StatusTextLayout lay = platform::layout_status_text(c.font, pane, k.text, StatusStyle::sunken);
        EXPECT_EQ(lay.inner, (PixelRect{6, 6, 134, 19})) << k.text;
        EXPECT_EQ(lay.y, 6 + (13 - 8) / 2) << k.text;
        for (int i = 0; i < 3; ++i) {
            if (!lay.pieces[i].empty()) {
                EXPECT_EQ(lay.x[i], k.x[i]) << k.text << " piece " << i;
            }
        }
    }
    platform::StatusTextLayout lay = platform::layout_status_text(c.font, pane, "L\tC\tR\tlost", StatusStyle::sunken);
    EXPECT_EQ(lay.pieces[2], "R");
    platform::StatusTextLayout flat = platform::layout_status_text(c.font, pane, "x", StatusStyle::borderless);
    EXPECT_EQ(flat.inner, pane);
}

TEST_F(TextTest, StatusPanesDrawFrameFaceAndText) {
    platform::canvas_draw_status_text(c, PixelRect{1, 1, 21, 13}, "\t\tab", StatusStyle::sunken);
    EXPECT_EQ(ink_row(1, 22), "." + std::string(20, 's') + ".");  // top edge: shadow
    EXPECT_EQ(ink_row(12, 22), ".hhhhhhhhhhhhhhhhhhhh.");
    EXPECT_EQ(ink_row(6, 22), ".s..........." "##..##" ".h.");  // right-aligned: 8 px ending at 20
    platform::canvas_draw_status_text(c, PixelRect{30, 1, 50, 13}, "", StatusStyle::raised);
    EXPECT_EQ(platform::canvas_get_pixel(c, 30, 1), platform::STATUS_HIGHLIGHT_COLOR);
    EXPECT_EQ(platform::canvas_get_pixel(c, 49, 12), platform::STATUS_SHADOW_COLOR);
    EXPECT_EQ(platform::canvas_get_pixel(c, 40, 6), platform::STATUS_FACE_COLOR);
    EXPECT_EQ(c.background_mode, platform::BackgroundMode::transparent);  // state restored
}

int g_draw_calls = 0;
platform::TextSize wide_measure(const platform::Font&, std::string_view text) {
    return platform::TextSize{int(text.size()) * 10, 12};
}
void count_draw(Canvas&, int, int, std::string_view) { ++g_draw_calls; }

TEST_F(TextTest, HooksCanBeReplacedAndReset) {
    platform::text_renderer.measure_text = wide_measure;
    platform::text_renderer.draw_text = count_draw;
    g_draw_calls = 0;
    EXPECT_EQ(platform::canvas_text_size(c, "abc").width, 30);
    platform::canvas_draw_status_text(c, PixelRect{0, 0, 60, 15}, "a\tb\tc", StatusStyle::sunken);
    EXPECT_EQ(g_draw_calls, 3);  // the standard pane drawing goes through the draw hook
    platform::reset_drawing();
    EXPECT_EQ(platform::canvas_text_size(c, "abc").width, 12);
}

}  // namespace
