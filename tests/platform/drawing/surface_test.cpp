// Surface growth, pixel access and block copies.
#include "platform/drawing/surface.h"

#include <gtest/gtest.h>

#include "platform/drawing/text.h"

namespace {

using platform::Surface;

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { platform::reset_drawing(); }
};

// ensure_size answers 1 when the surface grew, 0 when it was already large enough and -1 when it
// refuses. Each side grows on its own, so the result is the larger of old and requested size per
// axis: 3 x 2 asked for 5 x 1 becomes 5 x 2.
TEST_F(SurfaceTest, GrowsKeepingPixelsInPlaceAndNeverShrinks) {
    Surface s;
    EXPECT_EQ(s.ensure_size(3, 2), 1);
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(s.stride, 3);
    // At stride 3 this pixel has index 1 * 3 + 2 = 5. A wider stride gives it another index, so
    // growing has to move rows, not just lengthen the buffer.
    platform::set_surface_pixel(s, 2, 1, 0x123456);
    platform::set_surface_pixel(s, 0, 0, 0xABCDEF);

    EXPECT_EQ(s.ensure_size(5, 1), 1);  // wider, not taller: height stays 2
    EXPECT_EQ(s.width, 5);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(platform::surface_pixel(s, 2, 1), 0x123456u);
    EXPECT_EQ(platform::surface_pixel(s, 0, 0), 0xABCDEFu);
    EXPECT_EQ(platform::surface_pixel(s, 4, 1), 0u);  // new area is black

    EXPECT_EQ(s.ensure_size(2, 2), 0);  // smaller request: nothing changes
    EXPECT_EQ(s.width, 5);
    EXPECT_EQ(s.pixels.size(), std::size_t(s.stride) * std::size_t(s.height));
}

TEST_F(SurfaceTest, RefusesNegativeAndHugeSizes) {
    Surface s;
    s.ensure_size(4, 4);
    EXPECT_EQ(s.ensure_size(-1, 5), -1);
    // Width 5 alone would be acceptable, so the unchanged width of 4 below shows that a refused
    // request does not grow one side first.
    EXPECT_EQ(s.ensure_size(5, platform::SURFACE_MAX_SIDE + 1), -1);
    EXPECT_EQ(s.width, 4);
    EXPECT_EQ(s.height, 4);
}

TEST_F(SurfaceTest, PixelAccessOutsideIsHarmless) {
    Surface s;
    s.ensure_size(2, 2);
    // The green fill makes the 0 read at (-1, 0) distinguishable from any stored pixel.
    s.fill(0x00FF00);
    EXPECT_EQ(platform::set_surface_pixel(s, 2, 0, 1), 0);
    EXPECT_EQ(platform::set_surface_pixel(s, 0, -1, 1), 0);
    EXPECT_EQ(platform::surface_pixel(s, -1, 0), 0u);
    // Checks the whole buffer because an unchecked x of 2 in a two-pixel row could land on the
    // first pixel of the next row.
    for (std::uint32_t p : s.pixels) EXPECT_EQ(p, 0x00FF00u);
}

TEST_F(SurfaceTest, CopyTrimsToBothSurfaces) {
    Surface src, dst;
    src.ensure_size(4, 4);
    dst.ensure_size(4, 4);
    // The + 1 keeps source pixel (0, 0) different from the black of the fresh destination.
    // Trimming the source's missing row and column moves both starts by one, to source (0, 0) and
    // destination (3, 3); the destination's edge then cuts the remaining 3 x 3 block to one pixel.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) platform::set_surface_pixel(src, x, y, platform::Color(10 * y + x + 1));
    // Block hangs over the source's top-left and the destination's bottom-right.
    platform::copy_surface_pixels(dst, 2, 2, src, -1, -1, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            platform::Color want = (x == 3 && y == 3) ? 1u : 0u;  // src (0,0) lands at (3,3)
            EXPECT_EQ(platform::surface_pixel(dst, x, y), want) << x << "," << y;
        }
}

TEST_F(SurfaceTest, CopyWithinOneSurfaceHandlesOverlap) {
    Surface s;
    s.ensure_size(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) platform::set_surface_pixel(s, x, y, platform::Color(10 * y + x));
    // The expected values come from this untouched copy, since the block copy overwrites its own
    // source.
    Surface before = s;
    // A plain top-down copy would fail here: (1, 1) receives the value of (0, 0) before it is read
    // for (2, 2). The second copy, up-left, needs the opposite order, so both directions are
    // tested.
    platform::copy_surface_pixels(s, 1, 1, s, 0, 0, 4, 4);  // down-right by one
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(platform::surface_pixel(s, x, y), platform::surface_pixel(before, x - 1, y - 1));
    s = before;
    platform::copy_surface_pixels(s, 0, 0, s, 1, 1, 4, 4);  // up-left by one
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(platform::surface_pixel(s, x, y), platform::surface_pixel(before, x + 1, y + 1));
}

TEST_F(SurfaceTest, RgbPacksRedHigh) {
    // Three different channel values, so swapping any two of them changes the result.
    EXPECT_EQ(platform::rgb(255, 128, 1), 0xFF8001u);
    EXPECT_EQ(platform::red_of(0xFF8001), 255);
    EXPECT_EQ(platform::green_of(0xFF8001), 128);
    EXPECT_EQ(platform::blue_of(0xFF8001), 1);
}

}  // namespace
