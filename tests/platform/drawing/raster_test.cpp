// The span rasteriser: exact pixels of small shapes, agreement with a brute-force pixel
// test on random polygons (fast and general paths), tiling of shared edges and clipping.
#include "platform/drawing/raster.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/drawing/text.h"
#include "tests/platform/drawing/pixel_art.h"

namespace {

using platform::PixelPoint;
using platform::PixelRect;
using platform::Surface;

constexpr platform::Color INK = 0x00FF00;

// The rule the rasteriser promises, tested pixel by pixel with exact integers: pixel (x, y)
// is inside when an odd number of the crossings of row y (edges with top <= y < bottom) lie
// at or left of x.
bool pixel_inside(const std::vector<PixelPoint>& p, int x, int y) {
    int crossings = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        PixelPoint a = p[i], b = p[(i + 1) % p.size()];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (y < a.y || y >= b.y) continue;
        std::int64_t dy = b.y - a.y, dx = b.x - a.x, k = y - a.y;
        if (k * dx <= dy * (std::int64_t(x) - a.x)) ++crossings;
    }
    return crossings % 2 == 1;
}

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override { platform::reset_drawing(); }

    std::string fill(int w, int h, std::vector<PixelPoint> pts) {
        Surface s;
        s.ensure_size(w, h);
        platform::RasterTarget t = platform::raster_target(s, PixelRect{0, 0, w, h});
        platform::raster_fill_polygon(t, pts.data(), int(pts.size()), INK, scratch);
        return kirnex_test::pixel_art(s, 0, 0, w, h, {{0, '.'}, {INK, '#'}});
    }
    platform::RasterScratch scratch;
};

struct ShapeCase {
    const char* name;
    int w, h;
    std::vector<PixelPoint> pts;
    std::vector<const char*> rows;
};

TEST_F(RasterTest, SmallShapesHaveExactPixels) {
    const ShapeCase cases[] = {
        {"axis rectangle", 6, 4, {{1, 1}, {4, 1}, {4, 3}, {1, 3}},
         {"......", ".###..", ".###..", "......"}},
        {"rectangle given counter-clockwise", 6, 4, {{1, 1}, {1, 3}, {4, 3}, {4, 1}},
         {"......", ".###..", ".###..", "......"}},
        {"right triangle, hypotenuse pixels excluded", 7, 6, {{0, 0}, {6, 0}, {0, 6}},
         {"######.", "#####..", "####...", "###....", "##.....", "#......"}},
        {"diamond, left-edge pixels included", 7, 6, {{3, 0}, {6, 3}, {3, 6}, {0, 3}},
         {".......", "..##...", ".####..", "######.", ".####..", "..##..."}},
        {"concave U (general path)", 6, 5,
         {{0, 0}, {2, 0}, {2, 3}, {4, 3}, {4, 0}, {6, 0}, {6, 5}, {0, 5}},
         {"##..##", "##..##", "##..##", "######", "######"}},
        {"bow tie, even-odd", 6, 6, {{0, 0}, {6, 6}, {6, 0}, {0, 6}},
         {"......", "#....#", "##..##", "######", "##..##", "#....#"}},
        {"flat sliver paints nothing", 5, 3, {{0, 1}, {5, 1}, {3, 1}}, {".....", ".....", "....."}},
    };
    for (const ShapeCase& c : cases) {
        std::string want;
        for (const char* r : c.rows) want += (want.empty() ? "" : "\n") + std::string(r);
        EXPECT_EQ(fill(c.w, c.h, c.pts), want) << c.name;
    }
}

TEST_F(RasterTest, RandomPolygonsMatchThePixelRule) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> coord(-6, 30);
    std::uniform_int_distribution<int> size(3, 9);
    const int W = 24, H = 24;
    for (int round = 0; round < 600; ++round) {
        int n = round % 3 == 0 ? 4 : (round % 3 == 1 ? 3 : size(rng));
        std::vector<PixelPoint> pts;
        for (int i = 0; i < n; ++i) pts.push_back(PixelPoint{coord(rng), coord(rng)});
        if (round % 7 == 0) {  // axis rectangles take their own fast path
            int l = coord(rng), t = coord(rng), r = coord(rng), b = coord(rng);
            pts = {{l, t}, {r, t}, {r, b}, {l, b}};
        }
        std::string got = fill(W, H, pts);
        std::string want;
        for (int y = 0; y < H; ++y) {
            if (y) want += '\n';
            for (int x = 0; x < W; ++x) want += pixel_inside(pts, x, y) ? '#' : '.';
        }
        ASSERT_EQ(got, want) << "round " << round;
    }
}

// Corners of a jittered grid: the border stays on the square, inner points move by up to
// `reach` px in x and y.
std::vector<PixelPoint> jittered_grid(int n, int pitch, int reach, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> jitter(-reach, reach);
    std::vector<PixelPoint> v;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            bool border = i == 0 || j == 0 || i == n || j == n;
            v.push_back(PixelPoint{i * pitch + (border ? 0 : jitter(rng)), j * pitch + (border ? 0 : jitter(rng))});
        }
    return v;
}

TEST_F(RasterTest, CellsSharingEdgesTileWithoutGapOrOverlap) {
    // Quads may turn concave under the strong jitter and still tile; the triangles get a
    // milder one so that no triangle folds over its neighbour.
    const int n = 11, pitch = 10, side = n * pitch;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::vector<PixelPoint> strong = jittered_grid(n, pitch, 4, seed);
        std::vector<PixelPoint> mild = jittered_grid(n, pitch, 2, seed);
        auto at = [&](int i, int j) { return strong[std::size_t(j * (n + 1) + i)]; };
        auto mat = [&](int i, int j) { return mild[std::size_t(j * (n + 1) + i)]; };
        kirnex_test::PaintCounter quads(side, side), triangles(side, side);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                PixelPoint q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                quads.fill(q, 4);
                // Triangles a and b of a cell, split along the (i+1, j)-(i, j+1) diagonal.
                PixelPoint a[3] = {mat(i, j), mat(i + 1, j), mat(i, j + 1)};
                PixelPoint b[3] = {mat(i + 1, j + 1), mat(i, j + 1), mat(i + 1, j)};
                triangles.fill(a, 3);
                triangles.fill(b, 3);
            }
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                ASSERT_EQ(quads.at(x, y), 1) << "quads, seed " << seed << " at " << x << "," << y;
                ASSERT_EQ(triangles.at(x, y), 1) << "triangles, seed " << seed << " at " << x << "," << y;
            }
    }
}

TEST_F(RasterTest, FanAroundOneVertexTilesAtEveryAngle) {
    // Sixteen triangles around (20, 20) with steep, shallow and exactly diagonal edges.
    const PixelPoint c{20, 20};
    const PixelPoint ring[] = {{40, 20}, {40, 27}, {40, 40}, {27, 40}, {20, 40}, {13, 40}, {0, 40}, {0, 33},
                               {0, 20}, {0, 7},   {0, 0},   {13, 0},  {20, 0},  {33, 0},  {40, 0},  {40, 13}};
    kirnex_test::PaintCounter count(40, 40);
    for (int k = 0; k < 16; ++k) {
        PixelPoint t[3] = {c, ring[k], ring[(k + 1) % 16]};
        count.fill(t, 3);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(count.at(x, y), 1) << x << "," << y;
}

TEST_F(RasterTest, NothingIsWrittenOutsideTheClip) {
    Surface s;
    s.ensure_size(30, 30);
    const platform::Color CANARY = 0xC0FFEE;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-40, 70);
    const PixelRect clip{5, 7, 23, 19};
    for (int round = 0; round < 300; ++round) {
        s.fill(CANARY);
        std::vector<PixelPoint> pts;
        int n = 3 + round % 6;
        for (int i = 0; i < n; ++i) pts.push_back(PixelPoint{coord(rng), coord(rng)});
        platform::RasterTarget t = platform::raster_target(s, clip);
        platform::raster_fill_polygon(t, pts.data(), n, INK, scratch);
        platform::raster_fill_rect(t, PixelRect{coord(rng), coord(rng), coord(rng), coord(rng)}, INK);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                if (inside) continue;
                ASSERT_EQ(platform::surface_pixel(s, x, y), CANARY) << "round " << round << " at " << x << "," << y;
            }
    }
}

TEST_F(RasterTest, HugeCoordinatesAreClampedNotOverflowed) {
    // A triangle reaching far beyond any surface still covers the small surface entirely.
    std::string got = fill(4, 3, {{-2000000000, -2000000000}, {2000000000, -5}, {-5, 2000000000}});
    EXPECT_EQ(got, "####\n####\n####");
    EXPECT_EQ(fill(3, 2, {{-2147483647 - 1, 0}, {2147483647, 0}, {2147483647, 2}, {-2147483647 - 1, 2}}),
              "###\n###");
}

TEST_F(RasterTest, EdgeWalkerStepsLikeTheExactCrossing) {
    // The walker's x after k steps equals the crossing computed afresh for row k.
    const platform::RasterEdge edge{3, -7, -40, 50};
    platform::EdgeWalker step;
    platform::edge_start(step, edge, -7);
    for (int y = -7; y < 50; ++y) {
        platform::EdgeWalker fresh;
        platform::edge_start(fresh, edge, y);
        ASSERT_EQ(step.x, fresh.x) << "row " << y;
        platform::edge_step(step);
    }
}

}  // namespace
