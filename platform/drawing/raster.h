// The span rasteriser: fills rectangles and even-odd polygons into a surface, clipped to a
// rectangle. A pixel is filled when its centre (x + 0.5, y + 0.5) lies inside the shape; a
// centre exactly on a left edge is inside and on a right edge outside, and no centre can lie
// on a horizontal edge (vertices are whole pixels), so shapes that share an edge tile with
// no gap and no pixel painted twice. Edge positions are exact 64-bit integer arithmetic;
// coordinates are clamped to +-RASTER_COORD_LIMIT.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing/pixel_rect.h"
#include "platform/drawing/surface.h"

namespace platform {

// Largest coordinate magnitude the rasteriser takes, px; larger ones are clamped.
constexpr int RASTER_COORD_LIMIT = 1 << 27;

// Where spans go: the surface's pixels and the clip, already inside the surface.
struct RasterTarget {
    std::uint32_t* pixels = nullptr;  // pixel (0, 0)
    int stride = 0;                   // pixels from one row to the next
    PixelRect clip;                   // only pixels inside are written
};

// One polygon edge being walked down the rows: `x` is the first pixel column whose centre
// lies at or right of the edge on the current row.
struct EdgeWalker {
    std::int64_t x = 0;
    std::int64_t rest = 0;   // remainder of the exact crossing, 0 <= rest < den
    std::int64_t den = 0;    // 2 * dy
    std::int64_t whole = 0;  // whole columns x moves per row
    std::int64_t part = 0;   // remainder moved per row, 0 <= part < den
    int y_end = 0;           // first row the edge no longer covers
};

// A polygon edge with its ends ordered top to bottom.
struct RasterEdge {
    PixelPoint top;
    PixelPoint bottom;
};

// Buffers reused from one polygon to the next, so that filling allocates nothing once warm.
struct RasterScratch {
    std::vector<PixelPoint> points;    // clamped copy of a long polygon
    std::vector<RasterEdge> edges;     // general path: edges sorted by top row
    std::vector<EdgeWalker> active;    // general path: edges crossing the current row
    std::vector<std::int64_t> xs;      // general path: crossings of the current row
};

// The target for a whole surface, clipped to `clip` (which may reach outside it).
RasterTarget raster_target(Surface& s, const PixelRect& clip);

// Starts walking the edge from `top` to `bottom` (top.y < bottom.y) at row y.
void edge_start(EdgeWalker& e, PixelPoint top, PixelPoint bottom, int y);
// Moves the walker down one row.
inline void edge_step(EdgeWalker& e) {
    e.x += e.whole;
    e.rest -= e.part;
    if (e.rest < 0) {
        e.rest += e.den;
        e.x += 1;
    }
}

// Paints pixels x0 <= x < x1 of row y with `color`, clipped to the target.
void raster_span(const RasterTarget& t, int y, std::int64_t x0, std::int64_t x1, Color color);

// Fills the rectangle (right/bottom exclusive) with `color`, clipped.
void raster_fill_rect(const RasterTarget& t, const PixelRect& r, Color color);

// Fills the polygon of `count` vertices (closed implicitly) by the even-odd rule. Polygons
// whose rows each cross the outline twice take a fast two-chain walk; others the general
// edge list. Fewer than 3 vertices fill nothing.
void raster_fill_polygon(const RasterTarget& t, const PixelPoint* pts, int count, Color color,
                         RasterScratch& scratch);

}  // namespace platform
