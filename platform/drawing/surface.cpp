// Surface growth, fill and single-pixel access. Rows are copied on growth so a pixel keeps
// its (x, y) whatever the new stride is.
#include "platform/drawing/surface.h"

#include <algorithm>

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

}  // namespace platform
