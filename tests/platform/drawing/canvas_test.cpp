// Canvas semantics the drawing code relies on: rectangle and polygon outlines, poly-polygons
// that never cancel, open polylines, pattern continuity, the clip for every operation, copies
// and a canvas without a surface.
#include "platform/drawing/canvas.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/drawing/pixel_art.h"

namespace {

using platform::Brush;
using platform::BrushStyle;
using platform::Canvas;
using platform::Pen;
using platform::PenStyle;
using platform::PixelPoint;
using platform::PixelRect;
using platform::Surface;

// Draws small figures on a 12 x 8 surface and compares the pixels with expected pictures, one
// letter per colour. The fixture clears the surface and initialises the canvas on it before each
// test; a test then sets pen, brush, background or clip, which stay in force for its later calls,
// and reads the result through art(). The clip test instead looks for pixels that lost a marker
// colour, and the last test uses a canvas with no surface at all.
constexpr platform::Color BG = 0x000000, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;
const std::map<platform::Color, char> CHARS = {{BG, '.'}, {RED, 'r'}, {GREEN, 'g'}, {BLUE, 'b'}};

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::reset_drawing();
        s.ensure_size(12, 8);
        s.fill(BG);
        // Comes after sizing and filling, so the canvas starts on a surface that already has its
        // 12 x 8 pixels.
        platform::init_canvas(c, &s);
    }
    // Renders the w x h block at the top left corner, with rows separated by newlines. A test may
    // pass a smaller block than the surface, and pixels outside it are then not checked.
    std::string art(int w, int h) { return kirnex_test::pixel_art(s, 0, 0, w, h, CHARS); }
    Surface s;
    Canvas c;
};

TEST_F(CanvasTest, RectangleIsRightBottomExclusiveWithPenBorder) {
    platform::canvas_set_pen(c, Pen{PenStyle::solid, 1, RED});
    platform::canvas_set_brush(c, Brush{BrushStyle::solid, GREEN});
    // Right and bottom are exclusive, so the box covers columns 1 to 4 and rows 1 to 3. The border
    // takes the outer pixels and leaves two green ones, at columns 2 and 3 of row 2.
    platform::canvas_rectangle(c, 1, 1, 5, 4);
    platform::canvas_set_brush(c, Brush{BrushStyle::null, 0});
    platform::canvas_rectangle(c, 6, 1, 9, 4);  // the 3 x 3 square outline: 8 pixels
    platform::canvas_set_pen(c, Pen{PenStyle::null, 1, 0});
    platform::canvas_set_brush(c, Brush{BrushStyle::solid, BLUE});
    platform::canvas_rectangle(c, 1, 5, 4, 7);  // null pen: brush only, full box
    // Uses the brush passed in, not the blue one set on the canvas, and draws no border.
    platform::canvas_fill_rect(c, PixelRect{9, 5, 11, 6}, Brush{BrushStyle::solid, RED});
    EXPECT_EQ(art(12, 8), kirnex_test::art_rows({"............",
                                                  ".rrrr.rrr...",
                                                  ".rggr.r.r...",
                                                  ".rrrr.rrr...",
                                                  "............",
                                                  ".bbb.....rr.",
                                                  ".bbb........",
                                                  "............"}));
}

TEST_F(CanvasTest, PolygonWithPenIsFilledThenOutlined) {
    platform::canvas_set_pen(c, Pen{PenStyle::solid, 1, RED});
    platform::canvas_set_brush(c, Brush{BrushStyle::solid, GREEN});
    // With a pen the corners themselves are painted, so (7,1) and (1,7) are red, unlike the
    // exclusive edges of a rectangle. The slanted side runs through the pixels where x + y = 8.
    const PixelPoint tri[] = {{1, 1}, {7, 1}, {1, 7}};
    platform::canvas_polygon(c, tri, 3);
    EXPECT_EQ(art(9, 8), kirnex_test::art_rows({".........",
                                                 ".rrrrrrr.",
                                                 ".rggggr..",
                                                 ".rgggr...",
                                                 ".rggr....",
                                                 ".rgr.....",
                                                 ".rr......",
                                                 ".r......."}));
}

TEST_F(CanvasTest, OverlappingPolygonsOfOneCallDoNotCancel) {
    platform::canvas_set_pen(c, Pen{PenStyle::null, 1, 0});
    platform::canvas_set_brush(c, Brush{BrushStyle::solid, GREEN});
    // Two boxes, (0,0)-(6,4) and (3,2)-(9,6), that share columns 3 to 5 of rows 2 and 3. Filling
    // by the even-odd rule over both would leave a hole there; the shared part must stay green.
    const PixelPoint pts[] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}, {3, 2}, {9, 2}, {9, 6}, {3, 6}};
    const int counts[] = {4, 4};
    platform::canvas_poly_polygon(c, pts, counts, 2);
    EXPECT_EQ(art(10, 7), kirnex_test::art_rows({"gggggg....",
                                                  "gggggg....",
                                                  "ggggggggg.",
                                                  "ggggggggg.",
                                                  "...gggggg.",
                                                  "...gggggg.",
                                                  ".........."}));
}

TEST_F(CanvasTest, PolylineLeavesOutOnlyItsLastPointAndKeepsThePattern) {
    platform::canvas_set_pen(c, Pen{PenStyle::solid, 1, RED});
    const PixelPoint pts[] = {{0, 0}, {4, 0}, {4, 3}};
    platform::canvas_polyline(c, pts, 3);
    EXPECT_EQ(art(6, 4), kirnex_test::art_rows({"rrrrr.", "....r.", "....r.", "......"}));
    // The end point (4,3) is not painted but still becomes the current position, from which a
    // following line_to would start.
    EXPECT_EQ(c.position, (PixelPoint{4, 3}));

    // A dotted pen runs on from line_to to line_to and starts again at move_to.
    s.fill(BG);
    // Leaves the gaps of the dotted pen unpainted; in opaque mode they would take the background
    // colour.
    platform::canvas_set_background_mode(c, platform::BackgroundMode::transparent);
    platform::canvas_set_pen(c, Pen{PenStyle::dot, 1, RED});
    platform::canvas_move_to(c, 0, 0);
    platform::canvas_line_to(c, 4, 0);
    // The dot pattern is three pixels on, three off. The first line used steps 0 to 3, so this one
    // begins at x = 4 with step 4, still in the gap, and turns red again at x = 6. Restarting at
    // each line_to would paint x = 4 instead.
    platform::canvas_line_to(c, 11, 0);
    platform::canvas_move_to(c, 0, 1);
    platform::canvas_line_to(c, 2, 1);
    // The pattern starts anew at x = 2, so columns 2 to 4 and 8 to 10 are red; column 11 is the
    // end point and stays empty.
    platform::canvas_move_to(c, 2, 2);
    platform::canvas_line_to(c, 11, 2);
    EXPECT_EQ(art(12, 3), kirnex_test::art_rows({"rrr...rrr...", "rr..........", "..rrr...rrr."}));
}

TEST_F(CanvasTest, OpaqueBackgroundPaintsPenGaps) {
    // The background mode is not set here: the test relies on a freshly initialised canvas being
    // opaque.
    platform::canvas_set_background_color(c, BLUE);
    platform::canvas_set_pen(c, Pen{PenStyle::dot, 1, RED});
    platform::canvas_move_to(c, 0, 0);
    platform::canvas_line_to(c, 12, 0);
    EXPECT_EQ(art(12, 1), "rrrbbbrrrbbb");
}

TEST_F(CanvasTest, CircleIsCentredOnItsPixel) {
    platform::canvas_set_pen(c, Pen{PenStyle::solid, 1, RED});
    platform::canvas_set_brush(c, Brush{BrushStyle::solid, GREEN});
    // Radius 2 spans 2 * 2 + 1 = 5 pixels, columns and rows 1 to 5, with the corners left out.
    // Radius 0 in the next call still paints the centre pixel.
    platform::canvas_circle(c, 3, 3, 2);
    platform::canvas_circle(c, 8, 1, 0);
    EXPECT_EQ(art(10, 7), kirnex_test::art_rows({"..........",
                                                  "..rrr...r.",
                                                  ".rgggr....",
                                                  ".rgggr....",
                                                  ".rgggr....",
                                                  "..rrr.....",
                                                  ".........."}));
}

TEST_F(CanvasTest, NoOperationReachesOutsideTheClip) {
    const platform::Color CANARY = 0xC0FFEE;
    // Lets through columns 3 to 8 and rows 2 to 5 only. The shapes below reach or start outside it
    // but also cross it, so each operation has something to draw and something to cut off.
    const PixelRect clip{3, 2, 9, 6};
    Surface src;
    src.ensure_size(12, 8);
    src.fill(RED);
    const PixelPoint big[] = {{-50, -50}, {60, -40}, {30, 90}};
    const PixelPoint pts[] = {{-5, 3}, {20, 4}, {6, -9}, {6, 20}};
    const int counts[] = {3, 1};
    // The lambdas that capture do so by reference, so the source surface and point arrays must
    // outlive this table.
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> ops = {
        {"fill_rect", [](Canvas& k) { platform::canvas_fill_rect(k, PixelRect{-9, -9, 40, 40}, Brush{}); }},
        {"rectangle", [](Canvas& k) { platform::canvas_rectangle(k, -1, -1, 13, 9); }},
        {"polygon", [&](Canvas& k) { platform::canvas_polygon(k, big, 3); }},
        {"poly_polygon", [&](Canvas& k) { platform::canvas_poly_polygon(k, big, counts, 2); }},
        {"polyline", [&](Canvas& k) { platform::canvas_polyline(k, pts, 4); }},
        {"line", [](Canvas& k) { platform::canvas_move_to(k, -100, 7); platform::canvas_line_to(k, 100, 1); }},
        {"ellipse", [](Canvas& k) { platform::canvas_ellipse(k, -4, -3, 15, 11); }},
        {"circle", [](Canvas& k) { platform::canvas_circle(k, 6, 4, 5); }},
        {"pixels", [](Canvas& k) { for (int x = -1; x < 13; ++x) platform::canvas_set_pixel(k, x, 2, RED); }},
        {"copy", [&](Canvas& k) { platform::canvas_copy(k, -2, -2, 20, 20, src, 0, 0); }},
        {"text", [](Canvas& k) { platform::canvas_text_out(k, -3, 0, "WWWWWWWW"); }},
        {"status", [](Canvas& k) { platform::canvas_draw_status_text(k, PixelRect{0, 0, 12, 8}, "ab\tcd\tef", platform::StatusStyle::sunken); }},
    };
    // A pen of width 2 also paints beside the line's own pixels, and the clip must hold for those
    // too.
    for (int width : {1, 2}) {
        for (const auto& [name, op] : ops) {
            s.fill(CANARY);
            // Gives each operation a fresh canvas, so that no state from the one before carries
            // over. The pen and clip have to be set after this call.
            platform::init_canvas(c, &s);
            platform::canvas_set_pen(c, Pen{PenStyle::dash_dot, width, BLUE});
            platform::canvas_set_clip(c, clip);
            op(c);
            // Guards against an empty pass: an operation that drew nothing at all would satisfy
            // the check outside the clip.
            bool drew = false;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 12; ++x) {
                    bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    platform::Color p = platform::surface_pixel(s, x, y);
                    if (!inside) ASSERT_EQ(p, CANARY) << name << " width " << width << " at " << x << "," << y;
                    else drew = drew || p != CANARY;
                }
            EXPECT_TRUE(drew) << name << " drew nothing inside the clip";
        }
    }
}

TEST_F(CanvasTest, CopyPlacesTheSourceBlockAndHonoursTheClip) {
    Surface src;
    src.ensure_size(4, 4);
    src.fill(GREEN);
    platform::set_surface_pixel(src, 1, 1, RED);
    platform::canvas_set_clip(c, PixelRect{0, 0, 5, 8});
    platform::canvas_copy(c, 3, 2, 3, 2, src, 1, 1);  // block (1,1)-(3,2) to (3,2); column 5 clipped
    EXPECT_EQ(art(7, 5), kirnex_test::art_rows({".......", ".......", "...rg..", "...gg..", "......."}));
}

TEST_F(CanvasTest, ExtremeCoordinatesDrawWhatIsVisible) {
    // The lowest int is written as a difference because 2147483648 does not fit in a 32-bit int
    // before the minus sign applies.
    const int LO = -2147483647 - 1, HI = 2147483647;
    platform::canvas_set_pen(c, Pen{PenStyle::null, 1, 0});
    platform::canvas_set_brush(c, Brush{BrushStyle::solid, GREEN});
    // The width HI - LO exceeds the int range, so the box must be cut to the surface without
    // forming that difference in int.
    platform::canvas_rectangle(c, LO, LO, HI, HI);
    std::string all_green = std::string(12, 'g');
    for (int row = 1; row < 8; ++row) all_green += "\n" + std::string(12, 'g');
    EXPECT_EQ(art(12, 8), all_green);
    s.fill(BG);
    // The box edge 6 + HI would overflow an int as well.
    platform::canvas_circle(c, 6, 4, HI);  // a circle far bigger than the surface covers it
    EXPECT_EQ(platform::canvas_get_pixel(c, 0, 0), GREEN);
    s.fill(BG);
    // At width 2 the line at y = 3 paints rows 3 and 4, not row 2.
    platform::canvas_set_pen(c, Pen{PenStyle::solid, 2, RED});
    platform::canvas_move_to(c, LO, 3);
    platform::canvas_line_to(c, HI, 3);
    EXPECT_EQ(art(12, 5), kirnex_test::art_rows({"............", "............", "............", "rrrrrrrrrrrr", "rrrrrrrrrrrr"}));
    // Source and target are the same surface here, so the red line must survive both copies.
    platform::canvas_copy(c, LO, LO, HI, HI, s, HI, HI);  // nothing overlaps: nothing happens
    platform::canvas_copy(c, HI, 0, HI, HI, s, LO, 0);
    EXPECT_EQ(platform::canvas_get_pixel(c, 0, 3), RED);
}

TEST_F(CanvasTest, ACanvasWithoutSurfaceDrawsNothingAndSurvivesEverything) {
    Canvas k;
    platform::init_canvas(k, nullptr);
    const PixelPoint tri[] = {{0, 0}, {5, 0}, {0, 5}};
    platform::canvas_polygon(k, tri, 3);
    platform::canvas_rectangle(k, 0, 0, 4, 4);
    platform::canvas_ellipse(k, 0, 0, 4, 4);
    platform::canvas_move_to(k, 0, 0);
    platform::canvas_line_to(k, 9, 9);
    platform::canvas_set_pixel(k, 1, 1, RED);
    // The source is a real surface; only the target is missing.
    platform::canvas_copy(k, 0, 0, 4, 4, s, 0, 0);
    platform::canvas_text_out(k, 0, 0, "x");
    platform::canvas_draw_status_text(k, PixelRect{0, 0, 20, 15}, "\tx", platform::StatusStyle::raised);
    // The red pixel set above was stored nowhere, so reading it back gives 0.
    EXPECT_EQ(platform::canvas_get_pixel(k, 1, 1), 0u);
    EXPECT_TRUE(platform::pixel_rect_empty(platform::canvas_drawable_rect(k)));
}

}  // namespace
