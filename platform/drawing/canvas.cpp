// Canvas state changes and shapes: each call records its line when asked, then turns the
// canvas state into raster calls on the drawable pixels (surface cut to the clip).
#include "platform/drawing/canvas.h"

#include <algorithm>
#include <cstdio>

#include "platform/drawing/canvas_record.h"
#include "platform/drawing/stroke.h"

namespace platform {
namespace {

// Drawing state is stored in the Canvas by the setters and read again by each shape call. Shapes
// fill first through the raster functions and then outline through stroke_chain, so the pen lies
// over the brush. canvas_target supplies the pixels and the clip for both steps, and is made
// afresh for each call because surface and clip may have changed. Dash phase travels as a position
// by reference: closed shapes start their own at 0, while line_to carries on the one kept in the
// canvas.
StrokeStyle pen_stroke(const Canvas& c) {
    StrokeStyle s;
    s.color = c.pen.color;
    s.width = std::max(1, c.pen.width);
    if (c.pen.style == PenStyle::dot) s.pattern = dot_pattern();
    if (c.pen.style == PenStyle::dash_dot) s.pattern = dash_dot_pattern();
    s.opaque_gaps = c.background_mode == BackgroundMode::opaque;
    s.gap_color = c.background_color;
    return s;
}

// Outlines the closed or open chain of points with the pen, the pattern starting at
// `position` and coming back advanced.
void stroke_chain(Canvas& c, const PixelPoint* pts, int count, bool closed, long long& position) {
    // On these early returns the position stays as it was, so a null pen uses up no dash pattern.
    if (c.pen.style == PenStyle::null || count < 2) return;
    RasterTarget t = canvas_target(c);
    if (pixel_rect_empty(t.clip)) return;
    StrokeStyle s = pen_stroke(c);
    for (int i = 0; i + 1 < count; ++i) stroke_line(t, pts[i], pts[i + 1], s, position);
    // Each segment leaves out its last pixel, which the next one draws as its first; the closing
    // segment does this for the last point and ends just short of the first.
    if (closed) stroke_line(t, pts[count - 1], pts[0], s, position);
}

void fill_one_polygon(Canvas& c, const RasterTarget& t, const PixelPoint* pts, int count) {
    // The fill needs three points, so a polygon of two points gets only its outline, drawn there
    // and back.
    if (c.brush.style == BrushStyle::solid)
        raster_fill_polygon(t, pts, count, c.brush.color, c.scratch);
    long long position = 0;
    stroke_chain(c, pts, count, true, position);
}

}  // namespace

void init_canvas(Canvas& c, Surface* target) {
    // Assigning a fresh Canvas would drop the record pointer, so it is carried across; a recording
    // canvas can be started again and still log to the same lines.
    std::vector<std::string>* record = c.record;
    c = Canvas{};
    c.surface = target;
    c.record = record;
}

RecordingCanvas::RecordingCanvas(Surface* target) {
    init_canvas(canvas, target);
    canvas.record = &lines;
}

RasterTarget canvas_target(Canvas& c) {
    if (c.surface == nullptr) return RasterTarget{};
    // A clip may reach beyond the surface here, since raster_target cuts it to the surface.
    PixelRect clip = c.clip_on ? c.clip : PixelRect{0, 0, c.surface->width, c.surface->height};
    return raster_target(*c.surface, clip);
}

PixelRect canvas_drawable_rect(const Canvas& c) {
    if (c.surface == nullptr) return PixelRect{};
    PixelRect whole{0, 0, c.surface->width, c.surface->height};
    return c.clip_on ? intersect_pixel_rects(c.clip, whole) : whole;
}

void canvas_set_pen(Canvas& c, const Pen& pen) {
    if (c.record) record_pen(c, pen);
    c.pen = pen;
}

void canvas_set_brush(Canvas& c, const Brush& brush) {
    if (c.record) c.record->push_back("brush " + brush_text(brush));
    c.brush = brush;
}

void canvas_set_background_mode(Canvas& c, BackgroundMode mode) {
    if (c.record)
        c.record->push_back(mode == BackgroundMode::opaque ? "background_mode opaque"
                                                           : "background_mode transparent");
    c.background_mode = mode;
}

void canvas_set_background_color(Canvas& c, Color color) {
    if (c.record) c.record->push_back("background_color " + color_text(color));
    c.background_color = color;
}

void canvas_set_text_color(Canvas& c, Color color) {
    if (c.record) c.record->push_back("text_color " + color_text(color));
    c.text_color = color;
}

void canvas_set_font(Canvas& c, const Font& font) {
    if (c.record) record_font(c, font);
    c.font = font;
}

void canvas_set_clip(Canvas& c, const PixelRect& r) {
    if (c.record) c.record->push_back("clip " + rect_text(r));
    // The flag, not the rectangle, says whether a clip applies: an empty rectangle set here blocks
    // all drawing, and canvas_clear_clip can leave the old rectangle in place.
    c.clip_on = true;
    c.clip = r;
}

void canvas_clear_clip(Canvas& c) {
    if (c.record) c.record->push_back("clip off");
    c.clip_on = false;
}

void canvas_fill_rect(Canvas& c, const PixelRect& r, const Brush& brush) {
    if (c.record) c.record->push_back("fill_rect " + rect_text(r) + " " + brush_text(brush));
    if (brush.style == BrushStyle::null) return;
    raster_fill_rect(canvas_target(c), r, brush.color);
}

void canvas_rectangle(Canvas& c, int left, int top, int right, int bottom) {
    // Corners may come in either order and are recorded sorted: 10 8 2 3 gives "rectangle 2 3 10
    // 8".
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (c.record) c.record->push_back("rectangle " + rect_text(PixelRect{left, top, right, bottom}));
    auto clamp = [](int v) { return std::clamp(v, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT); };
    // Clamping comes after recording, so the record keeps the caller's values. A rectangle wholly
    // beyond the limit on one side collapses to zero width or height and is dropped by the next
    // test.
    left = clamp(left), top = clamp(top), right = clamp(right), bottom = clamp(bottom);
    if (right == left || bottom == top) return;
    RasterTarget t = canvas_target(c);
    if (c.brush.style == BrushStyle::solid)
        raster_fill_rect(t, PixelRect{left, top, right, bottom}, c.brush.color);
    if (c.pen.style == PenStyle::null) return;
    if (right - left == 1 && bottom - top == 1) {
        // A one-pixel outline has no segment to walk; it is the pattern's first pixel.
        StrokeStyle s = pen_stroke(c);
        if (pattern_on(s.pattern, 0) || s.opaque_gaps)
            raster_fill_rect(t, PixelRect{left, top, right, bottom},
                             pattern_on(s.pattern, 0) ? s.color : s.gap_color);
        return;
    }
    // Right and bottom are exclusive, so the outline runs through the last pixels inside: for 0 0
    // 4 3 the corners are (0,0), (3,0), (3,2) and (0,2).
    PixelPoint corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    long long position = 0;
    stroke_chain(c, corners, 4, true, position);
}

void canvas_polygon(Canvas& c, const PixelPoint* pts, int count) {
    if (c.record) c.record->push_back("polygon" + points_text(pts, count));
    if (count < 2) return;
    fill_one_polygon(c, canvas_target(c), pts, count);
}

void canvas_poly_polygon(Canvas& c, const PixelPoint* pts, const int* counts, int polygons) {
    if (c.record) record_poly_polygon(c, pts, counts, polygons);
    RasterTarget t = canvas_target(c);
    if (pixel_rect_empty(t.clip)) return;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] >= 2) fill_one_polygon(c, t, pts, counts[i]);
        // The pointer also moves past polygons too short to draw, and a negative count moves it by
        // nothing. With counts 3, 1, 4 the third polygon starts at point 4.
        pts += std::max(0, counts[i]);
    }
}

void canvas_polyline(Canvas& c, const PixelPoint* pts, int count) {
    if (c.record) c.record->push_back("polyline" + points_text(pts, count));
    if (count < 1) return;
    long long position = 0;
    stroke_chain(c, pts, count, false, position);
    c.position = pts[count - 1];
    // Position and dash phase are handed on even if nothing was drawn, so a following line_to
    // continues from the last point. The polyline itself starts its pattern at 0, whatever the
    // phase was before.
    c.pattern_position = position;
}

void canvas_move_to(Canvas& c, int x, int y) {
    if (c.record) c.record->push_back("move_to " + std::to_string(x) + " " + std::to_string(y));
    c.position = PixelPoint{x, y};
    c.pattern_position = 0;
}

void canvas_line_to(Canvas& c, int x, int y) {
    if (c.record) c.record->push_back("line_to " + std::to_string(x) + " " + std::to_string(y));
    PixelPoint seg[2] = {c.position, PixelPoint{x, y}};
    // The canvas's own phase is passed by reference, so dashes run on through successive calls
    // until move_to resets it.
    stroke_chain(c, seg, 2, false, c.pattern_position);
    c.position = seg[1];
}

void canvas_ellipse(Canvas& c, int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (c.record) c.record->push_back("ellipse " + rect_text(PixelRect{left, top, right, bottom}));
    auto clamp = [](int v) { return std::clamp(v, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT); };
    left = clamp(left), top = clamp(top), right = clamp(right), bottom = clamp(bottom);
    RasterTarget t = canvas_target(c);
    PixelRect box{left, top, right, bottom};
    bool pen = c.pen.style != PenStyle::null;
    int width = std::max(1, c.pen.width);
    if (c.brush.style == BrushStyle::solid) fill_ellipse(t, box, pen ? width : 0, c.brush.color);
    // Only width and colour are passed on, so a dot or dash_dot pen draws an ellipse as a solid
    // band.
    if (pen) stroke_ellipse(t, box, width, c.pen.color);
}

void canvas_circle(Canvas& c, int cx, int cy, int radius) {
    // A negative radius returns before anything is recorded; other circles appear in the record as
    // an ellipse with clamped sides.
    if (radius < 0) return;
    auto side = [](int centre, long long d) {
        // The sum is formed in long long, so a centre near the ends of int is clamped instead of
        // overflowing.
        long long v = centre + d;
        return int(std::clamp<long long>(v, -RASTER_COORD_LIMIT, RASTER_COORD_LIMIT));
    };
    // The extra 1 makes the exclusive sides symmetric about the centre pixel: cx 10 with radius 3
    // gives 7 to 14, seven columns with 10 in the middle.
    canvas_ellipse(c, side(cx, -radius), side(cy, -radius), side(cx, radius + 1LL), side(cy, radius + 1LL));
}

void canvas_set_pixel(Canvas& c, int x, int y, Color color) {
    if (c.record) {
        c.record->push_back("set_pixel " + std::to_string(x) + " " + std::to_string(y) + " " +
                            color_text(color));
    }
    RasterTarget t = canvas_target(c);
    // The clip lies within the surface, so this test also keeps negative coordinates from reaching
    // the unsigned index below.
    if (x >= t.clip.left && x < t.clip.right && y >= t.clip.top && y < t.clip.bottom)
        t.pixels[std::size_t(y) * std::size_t(t.stride) + std::size_t(x)] = color;
}

Color canvas_get_pixel(const Canvas& c, int x, int y) {
    return c.surface ? surface_pixel(*c.surface, x, y) : 0;
}

void canvas_copy(Canvas& c, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
    if (c.record) {
        char line[160];
        std::snprintf(line, sizeof line, "copy %d %d %d %d from %d %d", dx, dy, w, h, sx, sy);
        c.record->push_back(line);
    }
    if (c.surface == nullptr || w <= 0 || h <= 0) return;
    // Size and position are both bounded before dx + w and dy + h are formed.
    w = std::min(w, 2 * SURFACE_MAX_SIDE);
    h = std::min(h, 2 * SURFACE_MAX_SIDE);
    if (dx < -RASTER_COORD_LIMIT || dy < -RASTER_COORD_LIMIT || dx > RASTER_COORD_LIMIT ||
        dy > RASTER_COORD_LIMIT)
        return;
    PixelRect d = intersect_pixel_rects(PixelRect{dx, dy, dx + w, dy + h}, canvas_drawable_rect(c));
    if (pixel_rect_empty(d)) return;
    // What the clip cuts off at the left or top is skipped in the source too: with dx -3, sx 10
    // and no clip set, copying starts at column 0 from source column 13.
    copy_surface_pixels(*c.surface, d.left, d.top, src, sx + (d.left - dx), sy + (d.top - dy),
                        d.right - d.left, d.bottom - d.top);
}

}  // namespace platform
