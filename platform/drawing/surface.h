// A picture in memory: 32-bit pixels 0x00RRGGBB, row after row, `stride` pixels apart.
// Surfaces are the memory picture of the desktop's size, the window surface and the panel.
// A surface only ever grows: `ensure_size` keeps every pixel where it was and fills the new
// area with black, so pointers into rows stay valid only until the next growth.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A colour as 0x00RRGGBB (the top byte is always zero in stored pixels).
using Color = std::uint32_t;

// Builds 0x00RRGGBB from red, green and blue (each 0..255; higher bits are dropped).
constexpr Color rgb(int r, int g, int b) {
    return (Color(r & 0xFF) << 16) | (Color(g & 0xFF) << 8) | Color(b & 0xFF);
}
constexpr int red_of(Color c) { return int((c >> 16) & 0xFF); }
constexpr int green_of(Color c) { return int((c >> 8) & 0xFF); }
constexpr int blue_of(Color c) { return int(c & 0xFF); }
// Converts a colour stored red-in-the-low-byte (0x00BBGGRR, as colour settings hold them).
constexpr Color color_from_bgr(std::uint32_t bgr) {
    return rgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Largest side a surface may have, px (keeps width*height far from overflow).
constexpr int SURFACE_MAX_SIDE = 32768;

struct Surface {
    int width = 0;                      // px
    int height = 0;                     // px
    int stride = 0;                     // pixels from one row to the next (>= width)
    std::vector<std::uint32_t> pixels;  // stride * height pixels, 0x00RRGGBB

    // Grows to at least w x h px (never shrinks); the old pixels keep their places and the
    // new area is black. Returns 1 if the size changed, 0 if it was big enough already,
    // -1 if w or h is negative or above SURFACE_MAX_SIDE (the surface is then unchanged).
    int ensure_size(int w, int h);

    // Paints every pixel (the whole width x height) with `color`.
    void fill(Color color);

    // Start of row y (0 <= y < height); no check.
    std::uint32_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(stride); }
    const std::uint32_t* row(int y) const {
        return pixels.data() + std::size_t(y) * std::size_t(stride);
    }
};

// Pixel at (x, y), or 0 when it lies outside the surface.
Color surface_pixel(const Surface& s, int x, int y);

// Sets the pixel at (x, y) when it lies inside the surface; returns 1 if written, else 0.
int set_surface_pixel(Surface& s, int x, int y, Color color);

// Copies the w x h block whose top-left is (sx, sy) in `src` to (dx, dy) in `dst`, pixel for
// pixel. Parts of the block outside either surface are left out; `src` and `dst` may be the
// same surface, even with overlapping blocks.
void copy_surface_pixels(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy,
                         int w, int h);

}  // namespace platform
