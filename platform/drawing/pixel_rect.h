// Integer points and rectangles in surface pixels, as the canvas and the rasteriser take
// them. A rectangle holds the pixels left <= x < right, top <= y < bottom; it is empty when
// right <= left or bottom <= top.
#pragma once

#include <algorithm>

namespace platform {

struct PixelPoint {
    int x = 0;  // px, grows to the right
    int y = 0;  // px, grows downwards
};

struct PixelRect {
    int left = 0;    // px, first column inside
    int top = 0;     // px, first row inside
    int right = 0;   // px, first column outside
    int bottom = 0;  // px, first row outside
};

inline bool pixel_rect_empty(const PixelRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The common part of two rectangles; an empty result is {0, 0, 0, 0}.
inline PixelRect intersect_pixel_rects(const PixelRect& a, const PixelRect& b) {
    PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (pixel_rect_empty(r)) return PixelRect{};
    return r;
}

inline bool operator==(const PixelPoint& a, const PixelPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace platform
