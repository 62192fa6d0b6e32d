// Test helpers: a surface region as text art (one character per pixel, chosen by colour) and
// a per-pixel paint counter for tiling checks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/drawing/raster.h"
#include "platform/drawing/surface.h"

namespace kirnex_test {

// Rows of the w x h region at (x, y), joined by '\n'; colours not in `chars` show as '?'.
inline std::string pixel_art(const platform::Surface& s, int x, int y, int w, int h,
                             const std::map<platform::Color, char>& chars) {
    std::string out;
    for (int j = y; j < y + h; ++j) {
        if (j > y) out += '\n';
        for (int i = x; i < x + w; ++i) {
            auto it = chars.find(platform::surface_pixel(s, i, j));
            out += it == chars.end() ? '?' : it->second;
        }
    }
    return out;
}

// Joins rows with '\n' so expected art can be written one row per line.
inline std::string art_rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) {
        if (!out.empty()) out += '\n';
        out += r;
    }
    return out;
}

// Counts how often each pixel of a w x h area is painted by polygons filled one at a time.
struct PaintCounter {
    int w, h;
    platform::Surface scratch;
    std::vector<int> counts;
    platform::RasterScratch raster;

    PaintCounter(int width, int height) : w(width), h(height), counts(std::size_t(w * h), 0) {
        scratch.ensure_size(w, h);
    }
    void fill(const platform::PixelPoint* pts, int n) {
        platform::RasterTarget t = platform::raster_target(scratch, platform::PixelRect{0, 0, w, h});
        platform::raster_fill_polygon(t, pts, n, 1u, raster);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (scratch.row(y)[x] == 1u) {
                    ++counts[std::size_t(y * w + x)];
                    scratch.row(y)[x] = 0;
                }
    }
    int at(int x, int y) const { return counts[std::size_t(y * w + x)]; }
};

}  // namespace kirnex_test
