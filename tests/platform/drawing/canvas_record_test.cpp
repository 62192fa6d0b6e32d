// The recording mode: one line per call, in order, in a fixed text form, with or without a
// surface behind it.
#include "platform/drawing/canvas_record.h"

#include <gtest/gtest.h>

#include "tests/platform/drawing/pixel_art.h"

namespace {

using platform::PixelPoint;
using platform::PixelRect;

// Compares the text lines that a RecordingCanvas collects in rec.lines with the canvas calls made
// on rec.canvas. The drawing state is reset before each test. One test runs through the calls
// without a surface and fixes the text form of each; the others check that a surface behind the
// record is still painted and that initialising the canvas again does not detach the record.
class CanvasRecordTest : public ::testing::Test {
protected:
    void SetUp() override { platform::reset_drawing(); }
};

TEST_F(CanvasRecordTest, EveryCallBecomesOneLine) {
    platform::RecordingCanvas rec;
    platform::Canvas& c = rec.canvas;
    platform::canvas_set_pen(c, platform::Pen{platform::PenStyle::dash_dot, 2, 0xFF0000});
    // A null pen is logged without width and colour.
    platform::canvas_set_pen(c, platform::Pen{platform::PenStyle::null, 1, 0});
    platform::canvas_set_brush(c, platform::Brush{platform::BrushStyle::solid, 0x00FF7F});
    platform::canvas_set_background_mode(c, platform::BackgroundMode::transparent);
    platform::canvas_set_text_color(c, 0x0000FF);
    platform::canvas_set_font(c, platform::Font{12, true, "Gothic"});
    platform::canvas_set_clip(c, PixelRect{140, 15, 800, 600});
    const PixelPoint pts[] = {{0, 0}, {4, 0}, {4, 4}, {9, 9}, {9, 12}, {12, 12}};
    // Splits the six points into two triangles, which the record separates with a bar.
    const int counts[] = {3, 3};
    platform::canvas_poly_polygon(c, pts, counts, 2);
    platform::canvas_polygon(c, pts, 3);
    platform::canvas_polyline(c, pts, 2);
    platform::canvas_move_to(c, 1, 2);
    platform::canvas_line_to(c, -3, 4);
    platform::canvas_rectangle(c, 5, 6, 1, 2);  // stored normalised
    platform::canvas_fill_rect(c, PixelRect{0, 0, 140, 600}, platform::Brush{platform::BrushStyle::null, 0});
    // Logged as the ellipse's box with exclusive right and bottom: 10 - 3 = 7 and 10 + 3 + 1 = 14.
    platform::canvas_circle(c, 10, 10, 3);
    platform::canvas_set_pixel(c, 3, 4, 0xABCDEF);
    // Never given a size: the copy is logged from its arguments, whatever the source holds.
    platform::Surface src;
    platform::canvas_copy(c, 140, 15, 660, 585, src, 140, 15);
    // Quotes and backslashes are escaped in the record, as are the tabs of the status text below,
    // so each call stays on one line.
    platform::canvas_text_out(c, 5, 6, "a\"b\\");
    platform::canvas_draw_text(c, PixelRect{0, 0, 50, 15}, "x", platform::TEXT_RIGHT | platform::TEXT_VCENTER);
    platform::canvas_draw_status_text(c, PixelRect{5, 5, 135, 20}, "\t\t%9.3f", platform::StatusStyle::raised);
    platform::canvas_clear_clip(c);
    const std::vector<std::string> want = {
        "pen dash_dot 2 #ff0000",
        "pen null",
        "brush solid #00ff7f",
        "background_mode transparent",
        "text_color #0000ff",
        "font 12 bold \"Gothic\"",
        "clip 140 15 800 600",
        "poly_polygon (0,0) (4,0) (4,4) | (9,9) (9,12) (12,12)",
        "polygon (0,0) (4,0) (4,4)",
        "polyline (0,0) (4,0)",
        "move_to 1 2",
        "line_to -3 4",
        "rectangle 1 2 5 6",
        "fill_rect 0 0 140 600 null",
        "ellipse 7 7 14 14",
        "set_pixel 3 4 #abcdef",
        "copy 140 15 660 585 from 140 15",
        "text_out 5 6 \"a\\\"b\\\\\"",
        "draw_text 0 0 50 15 6 \"x\"",
        "status_text 5 5 135 20 raised \"\\t\\t%9.3f\"",
        "clip off",
    };
    EXPECT_EQ(rec.lines, want);
}

TEST_F(CanvasRecordTest, RecordingOverASurfaceStillDraws) {
    platform::Surface s;
    s.ensure_size(4, 4);
    platform::RecordingCanvas rec(&s);
    platform::canvas_fill_rect(rec.canvas, PixelRect{1, 1, 3, 3}, platform::Brush{platform::BrushStyle::solid, 0xFF});
    // This paints row 0 with the face colour even though the text is empty, which the check at (1,
    // 0) relies on.
    platform::canvas_draw_status_text(rec.canvas, PixelRect{0, 0, 4, 1}, "", platform::StatusStyle::borderless);
    EXPECT_EQ(platform::surface_pixel(s, 2, 2), 0xFFu);
    EXPECT_EQ(platform::surface_pixel(s, 1, 0), platform::STATUS_FACE_COLOR);
    // The pane's own fills are not logged: one call, one line.
    EXPECT_EQ(rec.lines.size(), 2u);
}

TEST_F(CanvasRecordTest, InitKeepsTheRecordAttached) {
    platform::RecordingCanvas rec;
    // Initialising with a null surface must leave the link to rec.lines in place, or the move
    // below would go unrecorded.
    platform::init_canvas(rec.canvas, nullptr);
    platform::canvas_move_to(rec.canvas, 0, 0);
    EXPECT_EQ(rec.lines, std::vector<std::string>{"move_to 0 0"});
}

}  // namespace
