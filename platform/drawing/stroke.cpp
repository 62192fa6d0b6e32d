// Pen strokes: Bresenham lines with width and dash pattern, and ellipse bands. Line pixel i
// (0 <= i < n, n = max(|dx|, |dy|)) lies i steps along the major axis and
// round-half-up(i * |d_minor| / n) along the minor one; the walk starts at the first step
// inside the clip, computed directly, so its cost is bounded by the clip's size.
#include "platform/drawing/stroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// Turns pen strokes into clipped pixels of a RasterTarget. Lines are walked step by step:
// major_range cuts the walk to the clip, pattern_on picks the pen or gap colour, and put_pixel
// checks each pixel again. Ellipses go row by row: ellipse_row solves the columns and raster_span
// paints them. The one state carried between calls is the caller's dash position, so the segments
// of an outline must be drawn in order with the same variable.
const int DOT_LENGTHS[] = {3, 3};
const int DASH_DOT_LENGTHS[] = {9, 6, 3, 6};

inline void put_pixel(const RasterTarget& t, std::int64_t x, std::int64_t y, Color c) {
    if (x < t.clip.left || x >= t.clip.right || y < t.clip.top || y >= t.clip.bottom) return;
    t.pixels[std::size_t(y) * std::size_t(t.stride) + std::size_t(x)] = c;
}

// Steps i of the line whose major coordinate a + i*dir lies in [lo, hi), cut to [0, n).
void major_range(int a, int dir, int lo, int hi, int n, int& i0, int& i1) {
    // Both ends are solved so that i1 is exclusive. Walking down from a = 10 with [lo, hi) = [0,
    // 8) gives i0 = 3 (coordinate 7) and i1 = 11 (the last step, 10, is coordinate 0).
    if (dir > 0) {
        i0 = lo - a;
        i1 = hi - a;
    } else {
        i0 = a - hi + 1;
        i1 = a - lo + 1;
    }
    i0 = std::max(i0, 0);
    i1 = std::min(i1, n);
}

}  // namespace

DashPattern dot_pattern() { return DashPattern{DOT_LENGTHS, 2, 6}; }
DashPattern dash_dot_pattern() { return DashPattern{DASH_DOT_LENGTHS, 4, 24}; }

bool pattern_on(const DashPattern& p, long long position) {
    if (p.lengths == nullptr || p.period <= 0) return true;
    // The remainder keeps the sign of position, so negatives are shifted up by one period: -1 in
    // the dotted pattern becomes 5, which falls in the gap.
    long long at = position % p.period;
    if (at < 0) at += p.period;
    for (int k = 0; k < p.count; ++k) {
        if (at < p.lengths[k]) return k % 2 == 0;
        at -= p.lengths[k];
    }
    return false;
}

void stroke_line(const RasterTarget& t, PixelPoint a, PixelPoint b, const StrokeStyle& s,
                 long long& position) {
    a = PixelPoint{std::clamp(a.x, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT),
                   std::clamp(a.y, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT)};
    b = PixelPoint{std::clamp(b.x, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT),
                   std::clamp(b.y, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT)};
    int dx = b.x - a.x, dy = b.y - a.y;
    bool x_major = std::abs(dx) >= std::abs(dy);
    int n = std::max(std::abs(dx), std::abs(dy));
    // The position advances before the early returns, so a segment that is clipped away still
    // moves the dash phase on for the next one.
    long long start = position;
    position += n;
    if (n == 0 || pixel_rect_empty(t.clip)) return;
    int width = std::max(1, s.width);
    // An even width puts its extra pixel on the higher side: width 4 covers offsets -1 to 2, width
    // 3 covers -1 to 1.
    int off_lo = -((width - 1) / 2), off_hi = width / 2;
    int ma = x_major ? a.x : a.y, na = x_major ? a.y : a.x;
    int mdir = (x_major ? dx : dy) > 0 ? 1 : -1;
    int dminor = x_major ? dy : dx;
    int ndir = dminor >= 0 ? 1 : -1;
    std::int64_t dm = std::abs(dminor), two_n = 2 * std::int64_t(n);
    int i0 = 0, i1 = 0;
    if (x_major) major_range(ma, mdir, t.clip.left, t.clip.right, n, i0, i1);
    else major_range(ma, mdir, t.clip.top, t.clip.bottom, n, i0, i1);
    if (i0 >= i1) return;
    // The added n is the half that rounds. With n = 10, dm = 3 and i0 = 5, acc is 40 and two_n 20,
    // so 1.5 becomes 2. Clamped ends keep acc within 64 bits.
    std::int64_t acc = 2 * std::int64_t(i0) * dm + n;  // minor offset = acc / (2n)
    std::int64_t minor = acc / two_n, err = acc % two_n;
    for (int i = i0; i < i1; ++i) {
        bool on = pattern_on(s.pattern, start + i);
        if (on || s.opaque_gaps) {
            Color c = on ? s.color : s.gap_color;
            std::int64_t m = std::int64_t(ma) + std::int64_t(i) * mdir;
            std::int64_t mn = na + ndir * minor;
            for (int o = off_lo; o <= off_hi; ++o) {
                if (x_major) put_pixel(t, m, mn + o, c);
                else put_pixel(t, mn + o, m, c);
            }
        }
        // dm never exceeds n, so one step carries into minor at most once and a single subtraction
        // is enough.
        err += 2 * dm;
        if (err >= two_n) {
            err -= two_n;
            ++minor;
        }
    }
}

bool ellipse_row(const PixelRect& box, int inset, int y, int& x0, int& x1) {
    double l = double(box.left) + inset, r = double(box.right) - inset;
    double t = double(box.top) + inset, b = double(box.bottom) - inset;
    // An inset that uses up the box ends here, which also keeps ay above zero for the division
    // below.
    if (r <= l || b <= t) return false;
    double cx = (l + r) / 2, cy = (t + b) / 2, ax = (r - l) / 2, ay = (b - t) / 2;
    double v = (y + 0.5 - cy) / ay;
    if (v < -1 || v > 1) return false;
    double hw = ax * std::sqrt(1 - v * v);
    // Column x counts by its centre, x + 0.5. For a 4 x 4 box at the origin, row 0 has hw of about
    // 1.32, giving columns 1 to 2.
    x0 = int(std::ceil(cx - hw - 0.5));
    x1 = int(std::floor(cx + hw - 0.5));
    return x0 <= x1;
}

void fill_ellipse(const RasterTarget& t, const PixelRect& box, int inset, Color color) {
    int y0 = std::max(box.top, t.clip.top), y1 = std::min(box.bottom, t.clip.bottom);
    for (int y = y0; y < y1; ++y) {
        int x0 = 0, x1 = 0;
        if (ellipse_row(box, inset, y, x0, x1)) raster_span(t, y, x0, x1 + 1, color);
    }
}

void stroke_ellipse(const RasterTarget& t, const PixelRect& box, int width, Color color) {
    int y0 = std::max(box.top, t.clip.top), y1 = std::min(box.bottom, t.clip.bottom);
    for (int y = y0; y < y1; ++y) {
        int o0 = 0, o1 = 0, i0 = 0, i1 = 0;
        if (!ellipse_row(box, 0, y, o0, o1)) continue;
        // Where the inner ellipse has no pixels, near the top and bottom or when the pen fills the
        // box, the whole outer span is painted. Otherwise the band is o0 to i0 - 1 and i1 + 1 to
        // o1.
        if (ellipse_row(box, std::max(1, width), y, i0, i1)) {
            raster_span(t, y, o0, i0, color);
            raster_span(t, y, i1 + 1, o1 + 1, color);
        } else {
            raster_span(t, y, o0, o1 + 1, color);
        }
    }
}

}  // namespace platform
