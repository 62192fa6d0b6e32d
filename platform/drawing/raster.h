// The span rasteriser: fills rectangles and even-odd polygons into a surface, clipped to a
// rectangle. Pixel (x, y) stands for the point (x, y), as lines address it, so fills and pen
// outlines line up. Row y is covered by the edges with top <= y < bottom, and a pixel is
// filled from the first column at or right of a left crossing up to (not including) the first
// at or right of the right crossing; so shapes that share an edge tile with no gap and no
// pixel painted twice, and rectangles exclude their right and bottom sides. Crossings are
// exact 64-bit integer arithmetic; coordinates are clamped to +-RASTER_COORD_LIMIT.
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

// One polygon edge being walked down the rows: `x` is the first pixel column at or right of
// the edge on the current row. All fields fit 32 bits because coordinates are clamped.
struct EdgeWalker {
    int x = 0;
    int rest = 0;   // remainder of the exact crossing, 0 <= rest < den
    int den = 1;    // dy of the edge
    int whole = 0;  // whole columns x moves per row
    int part = 0;   // remainder moved per row, 0 <= part < den
    int y_end = 0;  // first row the edge no longer covers
};

// A polygon edge with its ends ordered top to bottom, px. Left without initialisers on
// purpose: arrays of it are filled before use and must cost nothing to declare.
struct RasterEdge {
    int top_x, top_y, bottom_x, bottom_y;
};

// Buffers reused from one polygon to the next, so that filling allocates nothing once warm.
struct RasterScratch {
    std::vector<PixelPoint> points;    // clamped copy of a polygon reaching past the limit
    std::vector<RasterEdge> edges;     // two chains of a long polygon, or the general path's
                                       // edges sorted by top row
    std::vector<EdgeWalker> active;    // general path: edges crossing the current row
    std::vector<int> xs;               // general path: crossings of the current row
};

// The target for a whole surface, clipped to `clip` (which may reach outside it).
RasterTarget raster_target(Surface& s, const PixelRect& clip);

// Starts walking the edge (top_y < bottom_y) at row y (top_y <= y < bottom_y).
void edge_start_below_top(EdgeWalker& e, const RasterEdge& edge, int y);
inline void edge_start(EdgeWalker& e, const RasterEdge& edge, int y) {
    int dy = edge.bottom_y - edge.top_y, dx = edge.bottom_x - edge.top_x;
    e.den = dy;
    e.x = edge.top_x;
    e.rest = 0;
    e.whole = dx / dy;
    e.part = dx % dy;
    if (e.part < 0) {
        e.part += dy;
        e.whole -= 1;
    }
    e.y_end = edge.bottom_y;
    if (y != edge.top_y) edge_start_below_top(e, edge, y);
}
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
void raster_span(const RasterTarget& t, int y, int x0, int x1, Color color);

// Fills the rectangle (right/bottom exclusive) with `color`, clipped.
void raster_fill_rect(const RasterTarget& t, const PixelRect& r, Color color);

// Fills the polygon of `count` vertices (closed implicitly) by the even-odd rule. Polygons
// whose rows each cross the outline twice take a fast two-chain walk; others the general
// edge list. Fewer than 3 vertices fill nothing.
void raster_fill_polygon(const RasterTarget& t, const PixelPoint* pts, int count, Color color,
                         RasterScratch& scratch);

}  // namespace platform
