// Span filling of rectangles and even-odd polygons. Every fill ends in paint_row, which
// clips columns; the polygon routines clip rows before walking, so no pixel outside the
// target's clip is ever written. See raster.h for the sampling rule that makes shared edges
// tile exactly and line up with pen outlines.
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

// Row y's pixels [x0, x1) cut to the clip's columns; the row is inside the clip.
inline void paint_row(const RasterTarget& t, int y, int x0, int x1, Color color) {
    if (x0 < t.clip.left) x0 = t.clip.left;
    if (x1 > t.clip.right) x1 = t.clip.right;
    std::uint32_t* row = t.pixels + std::size_t(y) * std::size_t(t.stride);
    for (int x = x0; x < x1; ++x) row[x] = color;
}

// The non-horizontal edges met walking from vertex `top` in direction `dir` (+1 or -1) until
// the lowest row `ymax`; on a polygon whose rows cross it twice they only go down.
inline int collect_chain(const PixelPoint* p, int n, int top, int dir, int ymax, RasterEdge* out) {
    int m = 0, at = top;
    for (int guard = 0; guard < n && p[at].y < ymax; ++guard) {
        int to = at + dir;
        if (to == n) to = 0;
        if (to < 0) to = n - 1;
        if (p[to].y > p[at].y) out[m++] = RasterEdge{p[at].x, p[at].y, p[to].x, p[to].y};
        at = to;
    }
    return m;
}

// Fills rows [y0, y1) between the two chains, each row from the nearer to the farther
// crossing; between chain vertices the loop only steps two walkers.
void walk_chains(const RasterTarget& t, const RasterEdge* a, int na, const RasterEdge* b, int nb,
                 int y0, int y1, Color color) {
    int ia = 0, ib = 0;
    while (ia < na && a[ia].bottom_y <= y0) ++ia;
    while (ib < nb && b[ib].bottom_y <= y0) ++ib;
    if (ia == na || ib == nb) return;
    EdgeWalker ea, eb;
    edge_start(ea, a[ia], y0);
    edge_start(eb, b[ib], y0);
    for (int y = y0; y < y1;) {
        int stop = std::min({ea.y_end, eb.y_end, y1});
        for (; y < stop; ++y) {
            if (ea.x < eb.x) paint_row(t, y, ea.x, eb.x, color);
            else paint_row(t, y, eb.x, ea.x, color);
            edge_step(ea);
            edge_step(eb);
        }
        if (y >= y1) break;
        if (ea.y_end <= y) {
            if (++ia == na) break;
            edge_start(ea, a[ia], y);
        }
        if (eb.y_end <= y) {
            if (++ib == nb) break;
            edge_start(eb, b[ib], y);
        }
    }
}

void fill_two_chains(const RasterTarget& t, const PixelPoint* p, int n, int top, int ymax, int y0,
                     int y1, Color color, RasterScratch& s) {
    RasterEdge local[16];
    RasterEdge* edges = local;
    if (n > 8) {
        s.edges.resize(std::size_t(2 * n));
        edges = s.edges.data();
    }
    int na = collect_chain(p, n, top, 1, ymax, edges);
    int nb = collect_chain(p, n, top, -1, ymax, edges + n);
    walk_chains(t, edges, na, edges + n, nb, y0, y1, color);
}

void fill_general(const RasterTarget& t, const PixelPoint* p, int n, int y0, int y1, Color color,
                  RasterScratch& s) {
    s.edges.clear();
    for (int i = 0; i < n; ++i) {
        PixelPoint a = p[i], b = p[i + 1 == n ? 0 : i + 1];
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        if (b.y <= y0 || a.y >= y1) continue;
        s.edges.push_back(RasterEdge{a.x, a.y, b.x, b.y});
    }
    std::sort(s.edges.begin(), s.edges.end(),
              [](const RasterEdge& l, const RasterEdge& r) { return l.top_y < r.top_y; });
    s.active.clear();
    std::size_t next = 0;
    for (int y = y0; y < y1; ++y) {
        while (next < s.edges.size() && std::max(s.edges[next].top_y, y0) <= y) {
            EdgeWalker w;
            edge_start(w, s.edges[next], y);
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
        for (std::size_t i = 0; i + 1 < s.xs.size(); i += 2) paint_row(t, y, s.xs[i], s.xs[i + 1], color);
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

void edge_start_below_top(EdgeWalker& e, const RasterEdge& edge, int y) {
    // Row y crosses the edge at x0 + k dx / dy with k = y - y0; the first pixel at or right of
    // it is x0 + ceil(k dx / dy). (At the top row k = 0, which edge_start handles itself.)
    std::int64_t num = (std::int64_t(y) - edge.top_y) * (std::int64_t(edge.bottom_x) - edge.top_x);
    std::int64_t q = ceil_div(num, e.den);
    e.rest = int(q * e.den - num);
    e.x = edge.top_x + int(q);
}

void raster_span(const RasterTarget& t, int y, int x0, int x1, Color color) {
    if (y < t.clip.top || y >= t.clip.bottom) return;
    paint_row(t, y, x0, x1, color);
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
    int top = 0, ymin = pts[0].y, ymax = pts[0].y, xmin = pts[0].x, xmax = pts[0].x;
    for (int i = 1; i < count; ++i) {
        if (pts[i].y < ymin) { ymin = pts[i].y; top = i; }
        ymax = std::max(ymax, pts[i].y);
        xmin = std::min(xmin, pts[i].x);
        xmax = std::max(xmax, pts[i].x);
    }
    const PixelPoint* p = pts;
    if (std::min(xmin, ymin) < -RASTER_COORD_LIMIT || std::max(xmax, ymax) > RASTER_COORD_LIMIT) {
        scratch.points.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            scratch.points[std::size_t(i)] = PixelPoint{clamp_coord(pts[i].x), clamp_coord(pts[i].y)};
        p = scratch.points.data();
        xmin = clamp_coord(xmin), xmax = clamp_coord(xmax);
        ymin = clamp_coord(ymin), ymax = clamp_coord(ymax);
    }
    int y0 = std::max(ymin, t.clip.top), y1 = std::min(ymax, t.clip.bottom);
    if (y0 >= y1 || xmax <= t.clip.left || xmin >= t.clip.right) return;
    if (count == 4 && is_axis_rect(p)) {
        raster_fill_rect(t, PixelRect{xmin, ymin, xmax, ymax}, color);
    } else if (rows_cross_twice(p, count)) {
        fill_two_chains(t, p, count, top, ymax, y0, y1, color, scratch);
    } else {
        fill_general(t, p, count, y0, y1, color, scratch);
    }
}

}  // namespace platform
