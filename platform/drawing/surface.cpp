// Surface growth, fill and single-pixel access. Rows are copied on growth so a pixel keeps
// its (x, y) whatever the new stride is.
#include "platform/drawing/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

int Surface::ensure_size(int w, int h) {
    if (w < 0 || h < 0 || w > SURFACE_MAX_SIDE || h > SURFACE_MAX_SIDE) return -1;
    if (w <= width && h <= height) return 0;
    int nw = std::max(w, width);
    int nh = std::max(h, height);
    std::vector<std::uint32_t> grown(std::size_t(nw) * std::size_t(nh), 0u);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = row(y);
        std::copy(src, src + width, grown.data() + std::size_t(y) * std::size_t(nw));
    }
    pixels.swap(grown);
    width = nw;
    height = nh;
    stride = nw;
    return 1;
}

void Surface::fill(Color color) {
    for (int y = 0; y < height; ++y) std::fill(row(y), row(y) + width, color);
}

Color surface_pixel(const Surface& s, int x, int y) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
    return s.row(y)[x];
}

int set_surface_pixel(Surface& s, int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
    s.row(y)[x] = color;
    return 1;
}

void copy_surface_pixels(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy,
                         int w, int h) {
    // Trim the block to the source, then to the destination, moving both corners together
    // (in 64 bits, so far-off corners cannot overflow).
    long long x0 = dx, y0 = dy, u0 = sx, v0 = sy, cw = w, ch = h;
    if (u0 < 0) { cw += u0; x0 -= u0; u0 = 0; }
    if (v0 < 0) { ch += v0; y0 -= v0; v0 = 0; }
    if (x0 < 0) { cw += x0; u0 -= x0; x0 = 0; }
    if (y0 < 0) { ch += y0; v0 -= y0; y0 = 0; }
    cw = std::min({cw, src.width - u0, dst.width - x0});
    ch = std::min({ch, src.height - v0, dst.height - y0});
    if (cw <= 0 || ch <= 0) return;
    // Rows go bottom-up when the block moves down inside one surface, so no row is read after
    // it was overwritten; memmove handles the overlap within a row.
    bool upward = &dst == &src && y0 > v0;
    for (long long i = 0; i < ch; ++i) {
        long long k = upward ? ch - 1 - i : i;
        std::memmove(dst.row(int(y0 + k)) + x0, src.row(int(v0 + k)) + u0,
                     std::size_t(cw) * sizeof(std::uint32_t));
    }
}

}  // namespace platform
