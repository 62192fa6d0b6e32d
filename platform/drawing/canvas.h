// A canvas draws on one surface with the state a drawing context carries: pen, brush,
// background mode and colour, text colour, font, one rectangular clip and the current
// position of move_to/line_to. Shapes follow the usual desktop conventions: rectangles are
// right/bottom exclusive, polygons fill by the even-odd rule and are then outlined with the
// pen unless it is null, line_to leaves out its last pixel, styled pens continue their dash
// pattern from segment to segment. With `record` set every call also appends one text line
// ("polygon (0,0) (4,0) (0,4)") so tests can check what code drew; with no surface the
// canvas only records. Nothing is ever written outside the surface or the clip.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/pixel_rect.h"
#include "platform/drawing/raster.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/text.h"

namespace platform {

enum class PenStyle { null, solid, dot, dash_dot };

struct Pen {
    PenStyle style = PenStyle::solid;
    int width = 1;    // px (1 or 2 in practice; wider pens grow the same way)
    Color color = 0;  // 0x00RRGGBB
};

enum class BrushStyle { null, solid };

struct Brush {
    BrushStyle style = BrushStyle::solid;
    Color color = 0xFFFFFF;  // 0x00RRGGBB
};

enum class BackgroundMode { transparent, opaque };

struct Canvas {
    Surface* surface = nullptr;  // where pixels go; null: record only
    Pen pen;
    Brush brush;
    BackgroundMode background_mode = BackgroundMode::opaque;  // for pen gaps and text
    Color background_color = 0xFFFFFF;
    Color text_color = 0;
    Font font;
    bool clip_on = false;
    PixelRect clip;              // with clip_on, only pixels inside are drawn, px
    PixelPoint position;         // current position, px
    long long pattern_position = 0;  // px of dash pattern used since the last move_to
    std::vector<std::string>* record = nullptr;  // when set, one line per call
    RasterScratch scratch;
};

// Points `c` at `target` with the start state: black solid 1-px pen, white solid brush,
// opaque white background, black text, default font, no clip, position (0, 0). Keeps `record`.
void init_canvas(Canvas& c, Surface* target);

// A canvas that logs its calls into `lines` (and draws into `target` when not null). Not
// copyable: the canvas points at its own `lines`.
struct RecordingCanvas {
    std::vector<std::string> lines;
    Canvas canvas;
    explicit RecordingCanvas(Surface* target = nullptr);
    RecordingCanvas(const RecordingCanvas&) = delete;
    RecordingCanvas& operator=(const RecordingCanvas&) = delete;
};

void canvas_set_pen(Canvas& c, const Pen& pen);
void canvas_set_brush(Canvas& c, const Brush& brush);
void canvas_set_background_mode(Canvas& c, BackgroundMode mode);
void canvas_set_background_color(Canvas& c, Color color);
void canvas_set_text_color(Canvas& c, Color color);
void canvas_set_font(Canvas& c, const Font& font);

// Limits drawing to `r` (further cut to the surface); canvas_clear_clip lifts the limit.
void canvas_set_clip(Canvas& c, const PixelRect& r);
void canvas_clear_clip(Canvas& c);
// The pixels drawing may reach now: the clip cut to the surface (empty without a surface).
PixelRect canvas_drawable_rect(const Canvas& c);

// Fills `r` with `brush` (a null brush fills nothing); the pen plays no part.
void canvas_fill_rect(Canvas& c, const PixelRect& r, const Brush& brush);
// Fills [left, right) x [top, bottom) with the brush, then outlines its outermost pixels with
// the pen.
void canvas_rectangle(Canvas& c, int left, int top, int right, int bottom);
// One even-odd polygon: brush fill, then the closed outline with the pen.
void canvas_polygon(Canvas& c, const PixelPoint* pts, int count);
// `polygons` polygons, the i-th with counts[i] points, stored one after another. Each is
// filled on its own, so overlapping polygons of one call never cancel; each is outlined.
void canvas_poly_polygon(Canvas& c, const PixelPoint* pts, const int* counts, int polygons);
// Open polyline through the points with the pen; the last point is left out. The position
// ends at the last point.
void canvas_polyline(Canvas& c, const PixelPoint* pts, int count);
void canvas_move_to(Canvas& c, int x, int y);
// Line from the current position to (x, y), without (x, y); the position moves there.
void canvas_line_to(Canvas& c, int x, int y);
// The ellipse touching the sides of [left, right) x [top, bottom): brush inside, pen band.
void canvas_ellipse(Canvas& c, int left, int top, int right, int bottom);
// Circle outline (and brush inside) of radius `radius` px centred on pixel (cx, cy): every
// pixel whose centre lies within radius + 1/2 of the centre pixel's centre.
void canvas_circle(Canvas& c, int cx, int cy, int radius);

// One pixel, clipped; canvas_get_pixel reads 0 outside the surface.
void canvas_set_pixel(Canvas& c, int x, int y, Color color);
Color canvas_get_pixel(const Canvas& c, int x, int y);

// Copies the w x h block at (sx, sy) of `src` to (dx, dy), clipped to the canvas.
void canvas_copy(Canvas& c, int dx, int dy, int w, int h, const Surface& src, int sx, int sy);

// Text through `text_renderer`: one line at (x, y) (top-left), its size, a line placed in a
// rectangle by TEXT_ flags (clipped to it), and a status pane.
void canvas_text_out(Canvas& c, int x, int y, std::string_view text);
TextSize canvas_text_size(const Canvas& c, std::string_view text);
void canvas_draw_text(Canvas& c, const PixelRect& r, std::string_view text, unsigned flags);
void canvas_draw_status_text(Canvas& c, const PixelRect& r, std::string_view text,
                             StatusStyle style);

// The raster target of the canvas's drawable pixels (clip empty without a surface).
RasterTarget canvas_target(Canvas& c);

}  // namespace platform
