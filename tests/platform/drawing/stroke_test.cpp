// Pen strokes: line pixels, last pixel left out, dash patterns and their gaps, width 2,
// clipping that keeps both pixels and pattern, ellipse bands.
#include "platform/drawing/stroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "platform/drawing/text.h"
#include "tests/platform/drawing/pixel_art.h"

namespace {

using platform::PixelPoint;
using platform::PixelRect;
using platform::StrokeStyle;
using platform::Surface;

// Three distinct colours let the text art tell an inked pixel, an opaque gap and an untouched
// pixel apart. A colour missing from the map passed to pixel_art prints as '?', so a stray colour
// shows up as a mismatch.
constexpr platform::Color INK = 0xFF0000, GAP = 0x0000FF, BG = 0x000000;

// The tests here share one 32 x 8 surface and a helper that draws a single line on it. Tests that
// need other sizes, or two pictures to compare, create their own surfaces.
class StrokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::reset_drawing();
        s.ensure_size(32, 8);
    }
    // Draws one line on a cleared surface and returns the w x h top-left corner as text. The same
    // w and h also form the clip, so a line may run past the art without affecting it.
    std::string line(PixelPoint a, PixelPoint b, const StrokeStyle& st, int w = 32, int h = 8) {
        s.fill(BG);
        // The pattern position starts at 0 for each call, so the dash tests begin with the first
        // pixel of the pattern. stroke_line advances it through the reference, and here the result
        // is dropped.
        long long pos = 0;
        platform::stroke_line(platform::raster_target(s, PixelRect{0, 0, w, h}), a, b, st, pos);
        return kirnex_test::pixel_art(s, 0, 0, w, h, {{BG, '.'}, {INK, '#'}, {GAP, '-'}});
    }
    Surface s;
};

StrokeStyle solid(int width = 1) {
    StrokeStyle st;
    st.color = INK;
    st.width = width;
    return st;
}

// Half-open lines let joined segments paint a shared corner once. The shallow case follows y =
// x/3: x 0 and 1 stay in row 0, x 2 (0.67) to 4 (1.33) fall in row 1, and x 5 (1.67) in row 2; x 6
// is the end and is left out. The steep case holds an exact tie: row 2 gives x = 1 + 2/4 = 1.5,
// which goes to column 2.
TEST_F(StrokeTest, LinesLeaveOutTheirLastPixel) {
    struct Case {
        const char* name;
        PixelPoint a, b;
        std::vector<const char*> rows;
    } const cases[] = {
        {"horizontal", {0, 0}, {5, 0}, {"#####..", "......."}},
        {"horizontal leftwards", {5, 1}, {0, 1}, {".......", ".#####."}},
        {"diagonal", {0, 0}, {4, 4}, {"#......", ".#.....", "..#....", "...#...", "......."}},
        {"shallow, half steps round up", {0, 0}, {6, 2}, {"##.....", "..###..", ".....#."}},
        {"steep", {1, 0}, {2, 4}, {".#.....", ".#.....", "..#....", "..#....", "......."}},
        {"single point draws nothing", {3, 1}, {3, 1}, {".......", "......."}},
    };
    for (const Case& c : cases) {
        // The expected rows set the drawing height, so each case shows exactly as many rows as it
        // lists.
        int h = int(c.rows.size());
        std::string want;
        for (const char* r : c.rows) want += (want.empty() ? "" : "\n") + std::string(r);
        EXPECT_EQ(line(c.a, c.b, solid(), 7, h), want) << c.name;
    }
}

// The dot pattern repeats every 6 px, 3 on and 3 off, so 21 px end on a full dot at 18..20. The
// dash-dot pattern is 9 on, 6 off, 3 on, 6 off, 24 px in all; the last 6 of the 30 px are
// therefore the start of a second dash.
TEST_F(StrokeTest, DashPatternsAndTheirGaps) {
    StrokeStyle dot = solid();
    dot.pattern = platform::dot_pattern();
    EXPECT_EQ(line({0, 0}, {21, 0}, dot, 21, 1), "###...###...###...###");
    // Without opaque gaps the off pixels keep what was on the surface; with them the same pixels
    // are painted in the gap colour. The on pixels must not move between the two modes.
    dot.opaque_gaps = true;
    dot.gap_color = GAP;
    EXPECT_EQ(line({0, 0}, {21, 0}, dot, 21, 1), "###---###---###---###");

    StrokeStyle dash_dot = solid();
    dash_dot.pattern = platform::dash_dot_pattern();
    EXPECT_EQ(line({0, 0}, {30, 0}, dash_dot, 30, 1), "#########......###......######");
}

// A polyline keeps its dashes even across corners only if one position is passed through all its
// segments. The second segment covers x 4..11 at positions 4..11: 4 and 5 finish the gap, 6..8 are
// ink, 9..11 are gap again. Pixel (4, 0) belongs to the second segment alone, so the position
// counts it once.
TEST_F(StrokeTest, PatternPositionCarriesOverBetweenSegments) {
    StrokeStyle dot = solid();
    dot.pattern = platform::dot_pattern();
    s.fill(BG);
    platform::RasterTarget t = platform::raster_target(s, PixelRect{0, 0, 32, 8});
    long long pos = 0;
    platform::stroke_line(t, {0, 0}, {4, 0}, dot, pos);  // 4 px: "###."
    EXPECT_EQ(pos, 4);
    platform::stroke_line(t, {4, 0}, {12, 0}, dot, pos);  // continues at 4: "..###..."
    EXPECT_EQ(kirnex_test::pixel_art(s, 0, 0, 12, 1, {{BG, '.'}, {INK, '#'}}), "###...###...");
}

TEST_F(StrokeTest, TwoPixelPensWidenAcrossTheMajorAxis) {
    EXPECT_EQ(line({1, 1}, {5, 1}, solid(2), 7, 4), ".......\n.####..\n.####..\n.......");
    EXPECT_EQ(line({1, 0}, {1, 3}, solid(2), 4, 4), ".##.\n.##.\n.##.\n....");
}

TEST_F(StrokeTest, ClippingKeepsPixelsAndPattern) {
    // The same dotted lines drawn on a whole surface and through a small clip agree inside
    // the clip, and nothing reaches outside it.
    Surface whole, clipped;
    whole.ensure_size(120, 90);
    clipped.ensure_size(120, 90);
    whole.fill(BG);
    // The clipped surface starts in GAP, not BG, so any write outside the clip is visible, even
    // one that paints black.
    clipped.fill(GAP);
    StrokeStyle dot = solid(2);
    dot.pattern = platform::dot_pattern();
    const PixelRect clip{40, 30, 70, 55};
    // The long lines catch clipping that moves the start point and then recomputes the slope. The
    // third line passes x = 52.5 exactly at y 0 and is still at about 52.499 at y 30, so the
    // slightest rounding drift would shift a column. The second line never enters the clip: it has
    // only reached y 3 or so by x 40.
    const std::pair<PixelPoint, PixelPoint> lines[] = {
        {{-500, -300}, {900, 600}}, {{119, 0}, {-2000, 80}}, {{55, -100000}, {50, 100000}}, {{0, 41}, {120, 41}}};
    for (const auto& [a, b] : lines) {
        long long p1 = 0, p2 = 0;
        platform::stroke_line(platform::raster_target(whole, PixelRect{0, 0, 120, 90}), a, b, dot, p1);
        platform::stroke_line(platform::raster_target(clipped, clip), a, b, dot, p2);
        // The position must advance by the whole line, including the parts that were clipped away;
        // otherwise the dashes of a following segment would depend on the clip.
        EXPECT_EQ(p1, p2);
    }
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            platform::Color want = inside ? platform::surface_pixel(whole, x, y) : GAP;
            if (inside && want == BG) want = GAP;  // untouched pixels keep the clipped surface's fill
            ASSERT_EQ(platform::surface_pixel(clipped, x, y), want) << x << "," << y;
        }
}

// The half-open box 1..6 is 5 px wide, so the centre is pixel (3, 3) and the radius 2. Pixel (2,
// 1) lies sqrt(5) = 2.24 from the centre and is on the band; the box corner (1, 1) lies 2.83 away
// and stays empty.
TEST_F(StrokeTest, CircleBandOfRadiusTwo) {
    s.fill(BG);
    platform::stroke_ellipse(platform::raster_target(s, PixelRect{0, 0, 32, 8}), PixelRect{1, 1, 6, 6}, 1, INK);
    EXPECT_EQ(kirnex_test::pixel_art(s, 0, 0, 7, 7, {{BG, '.'}, {INK, '#'}}),
              kirnex_test::art_rows({".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."}));
}

TEST_F(StrokeTest, CircleBandsAreSymmetricConnectedAndTight) {
    for (int r = 1; r <= 40; ++r) {
        Surface c;
        // An odd side puts the centre on pixel (r, r), so mirroring x to side - 1 - x maps the
        // pixel grid onto itself.
        int side = 2 * r + 1;
        c.ensure_size(side, side);
        platform::stroke_ellipse(platform::raster_target(c, PixelRect{0, 0, side, side}), PixelRect{0, 0, side, side}, 1, INK);
        std::set<std::pair<int, int>> on;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                bool p = platform::surface_pixel(c, x, y) == INK;
                // Left-right, top-bottom and diagonal mirroring together generate all eight
                // symmetries of a circle.
                ASSERT_EQ(p, platform::surface_pixel(c, side - 1 - x, y) == INK) << "r " << r;
                ASSERT_EQ(p, platform::surface_pixel(c, x, side - 1 - y) == INK) << "r " << r;
                ASSERT_EQ(p, platform::surface_pixel(c, y, x) == INK) << "r " << r;
                if (!p) continue;
                double d = std::hypot(x - r, y - r);
                // The limits keep the band about one pixel thick: for r 2 a painted pixel must lie
                // more than 1.0 and at most 2.5 from the centre.
                ASSERT_GT(d, r - 1.0) << "r " << r;
                ASSERT_LE(d, r + 0.5) << "r " << r;
                on.insert({x, y});
            }
        // 8-connected: a walk from one pixel reaches all of them.
        std::set<std::pair<int, int>> seen{*on.begin()};
        std::vector<std::pair<int, int>> todo{*on.begin()};
        // Flood fill over the painted pixels. A pixel is queued only when its insertion into
        // `seen` succeeds, so each enters once and the walk ends.
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (on.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second) todo.push_back({x + dx, y + dy});
        }
        // `seen` only ever receives members of `on`, so equal sizes mean equal sets; a gap in the
        // ring would leave `seen` smaller.
        ASSERT_EQ(seen.size(), on.size()) << "r " << r;
    }
}

TEST_F(StrokeTest, EllipseFillAndBandDoNotOverlap) {
    // Filling inset by the band width and painting the band covers the plain fill exactly once.
    Surface a, b;
    a.ensure_size(40, 30);
    b.ensure_size(40, 30);
    const PixelRect box{3, 2, 36, 27};
    platform::fill_ellipse(platform::raster_target(a, PixelRect{0, 0, 40, 30}), box, 0, INK);
    platform::RasterTarget tb = platform::raster_target(b, PixelRect{0, 0, 40, 30});
    platform::fill_ellipse(tb, box, 2, INK);
    // Fill and band use the same ink, so they go on separate surfaces; on a shared one an overlap
    // could not be seen.
    Surface band;
    band.ensure_size(40, 30);
    platform::stroke_ellipse(platform::raster_target(band, PixelRect{0, 0, 40, 30}), box, 2, INK);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            bool f = platform::surface_pixel(b, x, y) == INK, r = platform::surface_pixel(band, x, y) == INK;
            ASSERT_FALSE(f && r) << x << "," << y;
            // With the overlap ruled out above, this makes the two parts an exact partition of the
            // plain fill: no gap at the seam, and nothing beyond the outer edge.
            ASSERT_EQ(f || r, platform::surface_pixel(a, x, y) == INK) << x << "," << y;
        }
}

}  // namespace
