// Span filling of rectangles and even-odd polygons. Every fill ends in raster_span, which
// clips columns; the polygon routines clip rows before walking, so no pixel outside the
// target's clip is ever written. See raster.h for the sampling rule that makes shared edges
// tile exactly.
#include "platform/drawing/raster.h"

#include <algorithm>

namespace platform {
namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t d) {  // d > 0
    std::int64_t q = a / d;
    return (a % d != 0 && a < 0) ? q - 1 : q;
}

std::int64_t ceil_div(std::int64_t a, std::int64_t d) { return -floor_div(-a, d); }

int clamp_coord(int v) { return std::clamp(v, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT); }

// True when the outline turns between going down and going up at most twice, so that every
// row between its top and bottom crosses it exactly twice.
bool rows_cross_twice(const PixelPoint* p, int n) {
    int changes = 0, first = 0, last = 0;
    for (int i = 0; i < n; ++i) {
        int dy = p[i + 1 == n ? 0 : i + 1].y - p[i].y;
        int s = (dy > 0) - (dy < 0);
        if (s == 0) continue;
        if (first == 0) first = s;
        else if (s != last) ++changes;
        last = s;
    }
    if (last != first) ++changes;
    return changes <= 2;
}

// One side of a polygon whose rows cross it twice: the vertices from the top one, walked in
// one direction.
struct Chain {
    const PixelPoint* p = nullptr;
    int n = 0;
    int from = 0;  // vertex where the next edge to consider starts
    int dir = 1;   // +1 or -1 through the vertex list
    EdgeWalker e;
};

// Makes the chain's walker cover row y (the chain's vertices only go down).
void chain_seek(Chain& c, int y) {
    for (int guard = 0; c.e.y_end <= y && guard < c.n; ++guard) {
        int to = c.from + c.dir;
        if (to == c.n) to = 0;
        if (to < 0) to = c.n - 1;
        if (c.p[to].y > y) edge_start(c.e, c.p[c.from], c.p[to], y);
        c.from = to;
    }
}

void fill_two_chains(const RasterTarget& t, const PixelPoint* p, int n, int top, int y0, int y1,
                     Color color) {
    Chain a{p, n, top, 1, {}};
    Chain b{p, n, top, -1, {}};
    a.e.y_end = b.e.y_end = p[top].y;
    for (int y = y0; y < y1; ++y) {
        chain_seek(a, y);
        chain_seek(b, y);
        if (a.e.x < b.e.x) raster_span(t, y, a.e.x, b.e.x, color);
        else raster_span(t, y, b.e.x, a.e.x, color);
        edge_step(a.e);
        edge_step(b.e);
    }
}

void fill_general(const RasterTarget& t, const PixelPoint* p, int n, int y0, int y1, Color color,
                  RasterScratch& s) {
    s.edges.clear();
    for (int i = 0; i < n; ++i) {
        PixelPoint a = p[i], b = p[i + 1 == n ? 0 : i + 1];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (b.y <= y0 || a.y >= y1) continue;
        s.edges.push_back(RasterEdge{a, b});
    }
    std::sort(s.edges.begin(), s.edges.end(),
              [](const RasterEdge& l, const RasterEdge& r) { return l.top.y < r.top.y; });
    s.active.clear();
    std::size_t next = 0;
    for (int y = y0; y < y1; ++y) {
        while (next < s.edges.size() && std::max(s.edges[next].top.y, y0) <= y) {
            EdgeWalker w;
            edge_start(w, s.edges[next].top, s.edges[next].bottom, y);
            s.active.push_back(w);
            ++next;
        }
        s.xs.clear();
        for (std::size_t i = 0; i < s.active.size();) {
            if (s.active[i].y_end <= y) {
                s.active[i] = s.active.back();
                s.active.pop_back();
                continue;
            }
            s.xs.push_back(s.active[i].x);
            edge_step(s.active[i]);
            ++i;
        }
        std::sort(s.xs.begin(), s.xs.end());
        for (std::size_t i = 0; i + 1 < s.xs.size(); i += 2) raster_span(t, y, s.xs[i], s.xs[i + 1], color);
    }
}

bool is_axis_rect(const PixelPoint* p) {
    return (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y) ||
           (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x);
}

}  // namespace

RasterTarget raster_target(Surface& s, const PixelRect& clip) {
    RasterTarget t;
    t.pixels = s.pixels.data();
    t.stride = s.stride;
    t.clip = intersect_pixel_rects(clip, PixelRect{0, 0, s.width, s.height});
    return t;
}

void edge_start(EdgeWalker& e, PixelPoint top, PixelPoint bottom, int y) {
    // The crossing of row y's centre line is x0 + (k + 1/2) dx / dy with k = y - y0; the
    // first pixel whose centre is at or right of it is ceil(x0 + ((2k + 1) dx - dy) / (2 dy)).
    std::int64_t dy = std::int64_t(bottom.y) - top.y;
    std::int64_t dx = std::int64_t(bottom.x) - top.x;
    std::int64_t k = std::int64_t(y) - top.y;
    std::int64_t num = (2 * k + 1) * dx - dy;
    e.den = 2 * dy;
    std::int64_t q = ceil_div(num, e.den);
    e.rest = q * e.den - num;
    e.x = top.x + q;
    e.whole = floor_div(2 * dx, e.den);
    e.part = 2 * dx - e.whole * e.den;
    e.y_end = bottom.y;
}

void raster_span(const RasterTarget& t, int y, std::int64_t x0, std::int64_t x1, Color color) {
    if (y < t.clip.top || y >= t.clip.bottom) return;
    if (x0 < t.clip.left) x0 = t.clip.left;
    if (x1 > t.clip.right) x1 = t.clip.right;
    if (x0 >= x1) return;
    std::uint32_t* row = t.pixels + std::size_t(y) * std::size_t(t.stride);
    std::fill(row + x0, row + x1, color);
}

void raster_fill_rect(const RasterTarget& t, const PixelRect& r, Color color) {
    PixelRect c = intersect_pixel_rects(r, t.clip);
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t* row = t.pixels + std::size_t(y) * std::size_t(t.stride);
        std::fill(row + c.left, row + c.right, color);
    }
}

void raster_fill_polygon(const RasterTarget& t, const PixelPoint* pts, int count, Color color,
                         RasterScratch& scratch) {
    if (count < 3 || pixel_rect_empty(t.clip)) return;
    PixelPoint local[8];
    PixelPoint* p = local;
    if (count > 8) {
        scratch.points.resize(std::size_t(count));
        p = scratch.points.data();
    }
    int top = 0, ymin = 0, ymax = 0, xmin = 0, xmax = 0;
    for (int i = 0; i < count; ++i) {
        p[i] = PixelPoint{clamp_coord(pts[i].x), clamp_coord(pts[i].y)};
        if (i == 0 || p[i].y < ymin) { ymin = p[i].y; top = i; }
        if (i == 0 || p[i].y > ymax) ymax = p[i].y;
        if (i == 0 || p[i].x < xmin) xmin = p[i].x;
        if (i == 0 || p[i].x > xmax) xmax = p[i].x;
    }
    int y0 = std::max(ymin, t.clip.top), y1 = std::min(ymax, t.clip.bottom);
    if (y0 >= y1 || xmax <= t.clip.left || xmin >= t.clip.right) return;
    if (count == 4 && is_axis_rect(p)) {
        raster_fill_rect(t, PixelRect{xmin, ymin, xmax, ymax}, color);
    } else if (rows_cross_twice(p, count)) {
        fill_two_chains(t, p, count, top, y0, y1, color);
    } else {
        fill_general(t, p, count, y0, y1, color, scratch);
    }
}

}  // namespace platform
