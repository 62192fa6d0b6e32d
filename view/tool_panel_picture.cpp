// The tool picture of the tool panel: profile points, the silhouette, the holder and the
// marks.
#include "view/tool_panel_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "definitions/color_table.h"
#include "view/drawing_resources.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/stamp_result.h"

namespace {

using platform::PixelPoint;
using platform::PixelRect;

// Draws one tool from the side. First the right half of the outline is collected as a chain of
// integer points from the tip upward, by bottom, curve, flank and shank steps that each continue
// where the one before stopped. Then draw_tool_picture sizes the view, sets the clip, draws the
// holder, and strokes the chain and its mirror image over it, followed by the marks and texts.
// Points stay relative to the tip with z upward until the drawing stage adds the origin and flips
// y. The required length and engagement crosses come from shared records.
constexpr double PI = 3.14159265358979323846;
constexpr int MARGIN = 5;               // px between the picture and its rectangle's edges
constexpr int ARC_STEPS = 10;           // 11 points
constexpr int CIRCLE_STEPS = 40;        // 41 points
constexpr int TEXT_HEIGHT = 12;         // px of the picture's texts
constexpr int SECOND_TEXT_OFFSET = 11;  // px below the first text
constexpr platform::Color DIAMETER_YELLOW = 0xFFFF00;
constexpr platform::Color REQUIRED_MAGENTA = 0xFF00FF;
constexpr platform::Color NUMBER_CYAN = 0x00FFFF;

double radians(double degrees) {
    return degrees * PI / 180.0;
}

// Points (cx + R sin t, cz - R cos t) for t from t0 to t1 (radians) in `steps` steps.
void circle_points(PicturePoints& p, double cx, double cz, double radius, double t0, double t1,
                   int steps, double scale) {
    // Angle 0 is the lowest point of the circle and 90 degrees its outermost; both ends are
    // included, so 10 steps give 11 points.
    for (int k = 0; k <= steps; ++k) {
        const double t = t0 + (t1 - t0) * k / steps;
        add_picture_point(p, cx + radius * std::sin(t), cz - radius * std::cos(t), scale);
    }
}

double flank_z(const CutterGeometry& g, double rho) {
    return g.flank_offset + g.flank_slope * rho;
}

void add_bottom(PicturePoints& p, const ToolShape& s, const CutterGeometry& g, double scale) {
    const double rt = s.diameter / 2.0;
    if (s.type == TOOL_TYPE_VERTICAL) {
        // A VERTICAL tool starts at the inner edge of its tip instead of the axis: diameter 20 and
        // tip width 4 give radius 6. A tip wider than the radius is held at 0.
        add_picture_point(p, std::max(0.0, rt - s.tip_width), 0.0, scale);
        add_picture_point(p, g.lower_tangent_radius, 0.0, scale);
        return;
    }
    if (s.type == TOOL_TYPE_RADIUS) {
        add_picture_point(p, 0.0, s.corner_height, scale);
        add_picture_point(p, s.corner_offset, s.corner_height, scale);
        return;
    }
    add_picture_point(p, 0.0, 0.0, scale);
    if (s.type == TOOL_TYPE_OVAL) return;
    if (g.flat_tip_radius > 0.0) add_picture_point(p, g.flat_tip_radius, 0.0, scale);
    const double r1 = g.lower_tangent_radius;
    // The bottom rises linearly beyond the flat tip: flat radius 2, tangent radius 8 and slope 0.1
    // end at height 0.6.
    add_picture_point(p, r1, (r1 - g.flat_tip_radius) * g.bottom_slope, scale);
}

void add_curve(PicturePoints& p, const ToolShape& s, const CutterGeometry& g, double scale) {
    const double rt = s.diameter / 2.0;
    const double r1 = g.lower_tangent_radius;
    if (s.type == TOOL_TYPE_OVAL) {
        tool_arc_points(p, s, r1, scale);
        // The ellipse ends at r1 when corner_offset exceeds the radius, and the corner arc carries
        // on; otherwise it runs to its full quarter.
        if (s.corner_offset > rt) profile_arc_points(p, s, g, scale);
        return;
    }
    if (s.type == TOOL_TYPE_RADIUS) {
        profile_arc_points(p, s, g, scale);
        return;
    }
    // A negative corner_radius marks a concave corner, whose arc runs between the ends of the
    // bottom line and the flank; a derived radius of zero adds no points and leaves a sharp
    // corner.
    if (s.corner_radius < 0.0f) {
        const double r2 = g.upper_tangent_radius;
        holder_arc_points(p, g, r1, (r1 - g.flat_tip_radius) * g.bottom_slope, r2, flank_z(g, r2),
                          scale);
    } else if (g.corner_radius > 0.0) {
        profile_arc_points(p, s, g, scale);
    }
}

// The flank to the cutting radius and up the cutting length.
void add_flank(PicturePoints& p, const ToolShape& s, const CutterGeometry& g, double scale) {
    const double c = g.cutting_radius;
    const double h = s.length;
    if (s.type == TOOL_TYPE_T_THROW && s.second_radius > 0.0f) {
        // The arc starts at this same place, so the repeat is dropped after rounding. It then
        // turns inward to end at height plugin_value_1, which takes the place of the cutting
        // length here.
        add_picture_point(p, s.diameter / 2.0, s.plugin_value_1 - s.second_radius, scale);
        tool_corner_arc_points(p, s, scale);
        return;
    }
    if (g.flank_slope > 0.0) add_picture_point(p, c, flank_z(g, c), scale);
    add_picture_point(p, c, h, scale);
}

void add_shank(PicturePoints& p, const ToolLength& l, const CutterGeometry& g, double top,
               double scale) {
    const double c = g.cutting_radius;
    const double s = g.shank_radius;
    const float* values = l.values;
    const bool two = l.kind == LENGTH_KIND_LENGTH2 || l.kind == LENGTH_KIND_LENGTH2A;
    const bool three = l.kind == LENGTH_KIND_LENGTH3 || l.kind == LENGTH_KIND_LENGTH3A;
    // The stepped shapes apply only to a shank wider than the cutter. With two lengths, cutting
    // radius 5, shank radius 8 and values[1] and values[2] of 30 and 10, the chain runs (5, 30),
    // (8, 40), (8, top). The three-length kinds pass through the neck radius on the way.
    if ((two || three) && s > c) {
        add_picture_point(p, c, values[1], scale);
        if (three) {
            add_picture_point(p, g.neck_radius, values[1] + values[2], scale);
            add_picture_point(p, s, values[1] + g.shank_taper_top, scale);
        } else {
            add_picture_point(p, s, values[1] + values[2], scale);
        }
        add_picture_point(p, s, top, scale);
        return;
    }
    add_picture_point(p, std::max(c, s), top, scale);
}

bool has_holder(const ToolLength& l, const ArborProfile& a) {
    // Holder sections are stacked from values[0], which is why a tool without a length kind gets
    // no holder.
    return a.defined && a.count > 0 && l.kind != LENGTH_KIND_NONE;
}

double holder_top(const ToolLength& l, const ArborProfile& a) {
    double z = l.values[0];
    for (int i = 0; i < a.count; ++i) z += a.lengths[i];
    return z;
}

// Radius at the bottom and the top of holder section i.
void section_radii(const ArborProfile& a, int i, double& bottom, double& top) {
    bottom = a.diameters[i] / 2.0;
    // ARBOR3 reads the diameter after the last section too, so it needs count + 1 diameters;
    // ARBOR2 keeps its last section cylindrical. Three ARBOR2 sections of 40, 50 and 60 give radii
    // 20 to 25, 25 to 30, and 30 to 30.
    const bool conical =
        a.kind == ARBOR_KIND_ARBOR3 || (a.kind == ARBOR_KIND_ARBOR2 && i + 1 < a.count);
    top = conical ? a.diameters[i + 1] / 2.0 : bottom;
}

void draw_holder(platform::Canvas& c, int x0, int y0, const ToolLength& l, const ArborProfile& a,
                 double scale) {
    const platform::Color colour = view_colour(color_table.colors[COLOR_ARBOR]);
    platform::canvas_set_pen(c, platform::Pen{platform::PenStyle::solid, 1, colour});
    platform::canvas_set_brush(c, platform::Brush{platform::BrushStyle::solid, colour});
    double z = l.values[0];
    for (int i = 0; i < a.count; ++i) {
        double rb = 0.0, rtop = 0.0;
        section_radii(a, i, rb, rtop);
        const double z1 = z + a.lengths[i];
        auto px = [&](double rho, double height, int side) {
            // The radius is rounded before the side is applied, so both edges lie equally far from
            // the axis: 12.3 mm at 2 px/mm gives 25 px each way.
            return PixelPoint{x0 + side * static_cast<int>(rho * scale + 0.5),
                              y0 - static_cast<int>(height * scale + 0.5)};
        };
        const PixelPoint quad[4] = {px(rb, z, -1), px(rb, z, 1), px(rtop, z1, 1), px(rtop, z1, -1)};
        platform::canvas_polygon(c, quad, 4);
        z = z1;
    }
}

void draw_centred_text(platform::Canvas& c, const PixelRect& r, const char* text, unsigned align,
                       platform::Color colour) {
    platform::canvas_set_text_color(c, colour);
    platform::canvas_draw_text(c, r, text, align);
}

void draw_texts(platform::Canvas& c, const PixelRect& rect, const ToolPictureInput& t) {
    platform::canvas_set_background_mode(c, platform::BackgroundMode::transparent);
    platform::canvas_set_font(c, platform::Font{TEXT_HEIGHT, false, ""});
    char text[32];
    const double size =
        t.shape->type == TOOL_TYPE_TAPER_BALL ? t.shape->corner_radius : t.shape->diameter;
    PixelRect line{rect.left + 2, rect.top + 2, rect.right - 2, rect.top + 2 + TEXT_HEIGHT};
    std::snprintf(text, sizeof text, "%5.2f", size);
    draw_centred_text(c, line, text, platform::TEXT_CENTER, DIAMETER_YELLOW);
    if (!t.from_nc_program) {
        std::snprintf(text, sizeof text, "%02d", t.tool_number);
        draw_centred_text(c, line, text, platform::TEXT_RIGHT, NUMBER_CYAN);
    }
    line.top += SECOND_TEXT_OFFSET;
    line.bottom += SECOND_TEXT_OFFSET;
    std::snprintf(text, sizeof text, "%5.2f", required_values.projection_length);
    draw_centred_text(c, line, text, platform::TEXT_CENTER, REQUIRED_MAGENTA);
}

// The polyline leaves out its last pixel; the chain's end is set on its own.
void draw_screen_chain(platform::Canvas& c, const PicturePoints& screen) {
    if (screen.empty()) return;
    platform::canvas_polyline(c, screen.data(), static_cast<int>(screen.size()));
    platform::canvas_set_pixel(c, screen.back().x, screen.back().y, c.pen.color);
}

void draw_cross(platform::Canvas& c, int x, int y) {
    for (int d = -2; d <= 2; ++d) {
        platform::canvas_set_pixel(c, x + d, y, PURE_RED);
        platform::canvas_set_pixel(c, x, y + d, PURE_RED);
    }
}

}  // namespace

void add_picture_point(PicturePoints& points, double rho, double z, double scale) {
    // floor rounds negative values to the nearest integer as well: -2.7 becomes -3, where a plain
    // cast after adding 0.5 would give -2.
    const PixelPoint p{static_cast<int>(std::floor(rho * scale + 0.5)),
                       static_cast<int>(std::floor(z * scale + 0.5))};
    // Comparing with the last point alone removes repeats where sections join, yet keeps the
    // closing point of a full circle.
    if (!points.empty() && points.back() == p) return;
    points.push_back(p);
}

void tool_arc_points(PicturePoints& points, const ToolShape& s, double r1, double scale) {
    const double e = s.corner_offset;
    const double f = s.corner_height;
    if (e <= 0.0) return;
    // With D/2 below e the arc stops where the ellipse reaches radius r1: e 10 and r1 5 end at 30
    // degrees. The clamp keeps asin defined if r1 exceeds e.
    const double end = s.diameter / 2.0 < e ? std::asin(std::clamp(r1 / e, -1.0, 1.0)) : PI / 2.0;
    for (int k = 0; k <= ARC_STEPS; ++k) {
        const double t = end * k / ARC_STEPS;
        add_picture_point(points, e * std::sin(t), f - f * std::cos(t), scale);
    }
}

void tool_corner_arc_points(PicturePoints& points, const ToolShape& s, double scale) {
    const double r = s.second_radius;
    if (r <= 0.0) return;
    const double cx = s.diameter / 2.0 - r;
    const double cz = s.plugin_value_1 - r;
    for (int k = 0; k <= ARC_STEPS; ++k) {
        const double t = (PI / 2.0) * k / ARC_STEPS;
        add_picture_point(points, cx + r * std::cos(t), cz + r * std::sin(t), scale);
    }
}

void holder_arc_points(PicturePoints& points, const CutterGeometry& g, double rho1, double z1,
                       double rho2, double z2, double scale) {
    const double cx = g.corner_centre_radius;
    const double cz = g.corner_centre_height;
    const double r = g.corner_radius;
    // The angles are taken from the two end points, but the arc is placed at corner_radius from
    // the centre, so it meets the neighbouring lines only if both ends lie on that circle.
    const double a0 = std::atan2(z1 - cz, rho1 - cx);
    const double a1 = std::atan2(z2 - cz, rho2 - cx);
    for (int k = 0; k <= ARC_STEPS; ++k) {
        const double a = a0 + (a1 - a0) * k / ARC_STEPS;
        add_picture_point(points, cx + r * std::cos(a), cz + r * std::sin(a), scale);
    }
}

void profile_arc_points(PicturePoints& points, const ToolShape& s, const CutterGeometry& g,
                        double scale) {
    const double cx = g.corner_centre_radius;
    const double cz = g.corner_centre_height;
    const double r = std::fabs(s.corner_radius);
    if (s.type == TOOL_TYPE_RADIUS) {
        circle_points(points, cx, cz, r, 0.0, 2.0 * PI, CIRCLE_STEPS, scale);
        return;
    }
    if (s.type == TOOL_TYPE_OVAL) {
        if (r == 0.0) return;
        const double start = std::asin(std::clamp((g.lower_tangent_radius - cx) / r, -1.0, 1.0));
        circle_points(points, cx, cz, r, start, PI / 2.0, ARC_STEPS, scale);
        return;
    }
    // The arc leaves the bottom line and meets the flank along their tangents: bottom angle 10 and
    // taper angle 5 give 10 to 85 degrees in steps of 7.5.
    circle_points(points, cx, cz, g.corner_radius, radians(s.bottom_angle),
                  PI / 2.0 - radians(s.taper_angle), ARC_STEPS, scale);
}

void draw_point_chain(platform::Canvas& c, int x0, int y0, const PicturePoints& points) {
    PicturePoints screen;
    for (const PixelPoint& p : points) screen.push_back(PixelPoint{x0 + p.x, y0 - p.y});
    draw_screen_chain(c, screen);
}

void draw_point_chain_mirrored(platform::Canvas& c, int x0, int y0, const PicturePoints& points) {
    PicturePoints screen;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        screen.push_back(PixelPoint{x0 - it->x, y0 - it->y});
    }
    draw_screen_chain(c, screen);
}

PicturePoints tool_silhouette_points(const ToolShape& s, const ToolLength& l,
                                     const CutterGeometry& g, double top, double scale) {
    PicturePoints p;
    // The order is fixed: each step adds points from where the last one ended, and a swap would
    // draw lines back across the tool.
    add_bottom(p, s, g, scale);
    add_curve(p, s, g, scale);
    add_flank(p, s, g, scale);
    add_shank(p, l, g, top, scale);
    return p;
}

PictureExtent tool_picture_extent(const ToolLength& l, const ArborProfile& a,
                                  const CutterGeometry& g, int picture_mode) {
    // The minimum of 0.001 keeps the scale division away from zero for a tool with no width. Radii
    // 5 and 8 give a width of 16 and, without a holder, a height of 48.
    const double tool_width = std::max(2.0 * std::max(g.cutting_radius, g.shank_radius), 0.001);
    PictureExtent e{tool_width, 3.0 * tool_width};
    if (picture_mode == PICTURE_CUTTING_END) {
        e.height = tool_width;
        return e;
    }
    if (!has_holder(l, a)) return e;
    if (picture_mode == PICTURE_HOLDER_BASE) {
        e.height = std::max(l.values[0] + static_cast<double>(a.lengths[0]), tool_width);
        e.width = std::max(tool_width, static_cast<double>(a.diameters[0]));
        return e;
    }
    e.height = holder_top(l, a);
    // The loop goes one past the last section because a conical holder's top diameter is stored
    // there; ARBOR_MAX_SECTIONS bounds the index.
    for (int i = 0; i <= a.count && i <= ARBOR_MAX_SECTIONS; ++i) {
        e.width = std::max(e.width, static_cast<double>(a.diameters[i]));
    }
    return e;
}

void draw_tool_picture(platform::Canvas& c, const PixelRect& rect, const ToolPictureInput& t) {
    if (!t.shape || !t.length || !t.arbor || !t.geometry || !t.shape->defined) return;
    const PictureExtent e = tool_picture_extent(*t.length, *t.arbor, *t.geometry, t.picture_mode);
    // The tighter direction sets the scale: a 60 by 106 px rectangle leaves 50 by 96, so a 16 by
    // 48 mm view gets min(2, 3.125) = 2 px/mm.
    const double scale = std::min((rect.bottom - rect.top - 2 * MARGIN) / e.height,
                                  (rect.right - rect.left - 2 * MARGIN) / e.width);
    // Written this way round, the test rejects a NaN as well as a rectangle too small for its
    // margins.
    if (!(scale > 0.0)) return;
    const int x0 = (rect.left + rect.right) / 2;
    const int y0 = rect.bottom - MARGIN;
    platform::canvas_set_clip(c, rect);
    const bool holder = has_holder(*t.length, *t.arbor);
    if (holder) draw_holder(c, x0, y0, *t.length, *t.arbor, scale);
    const double shank_top = t.length->kind == LENGTH_KIND_NONE ? e.height : t.length->values[0];
    const PicturePoints chain =
        tool_silhouette_points(*t.shape, *t.length, *t.geometry, std::max(shank_top, 0.0), scale);
    const int pen = std::clamp(t.pen, 0, COLOR_PEN7);
    platform::canvas_set_pen(
        c, platform::Pen{platform::PenStyle::solid, 1, view_colour(color_table.colors[pen])});
    draw_point_chain(c, x0, y0, chain);
    draw_point_chain_mirrored(c, x0, y0, chain);

    // The tip mark and the guide at the effective length.
    platform::canvas_set_pen(c, drawing_pens.grey);
    platform::canvas_set_brush(c, platform::Brush{platform::BrushStyle::solid, 0xFFFFFF});
    platform::canvas_rectangle(c, x0 - 1, y0 - 1, x0 + 2, y0 + 2);
    const int guide_y = y0 - static_cast<int>(t.shape->length * scale + 0.5);
    const int half = static_cast<int>(e.width * scale / 2.0 + 0.5) + 3;
    for (int x = x0 - half; x <= x0 + half; x += 2) {
        platform::canvas_set_pixel(c, x, guide_y, drawing_pens.grey.color);
    }
    draw_texts(c, rect, t);
    // The recorded distances belong to one tool, so the crosses appear just on that tool's
    // picture, on its right half.
    if (engagement_stats.tool_number == t.tool_number) {
        const EngagementStats& s = engagement_stats;
        draw_cross(c, x0 + static_cast<int>(s.min_distance * scale + 0.5),
                   y0 - static_cast<int>(s.min_z_difference * scale + 0.5));
        draw_cross(c, x0 + static_cast<int>(s.max_distance * scale + 0.5),
                   y0 - static_cast<int>(s.max_z_difference * scale + 0.5));
    }
    platform::canvas_clear_clip(c);
}
