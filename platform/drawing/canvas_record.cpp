// Formatting of recorded canvas calls. Only called when a canvas has a record attached, so
// none of this costs anything while drawing normally.
#include "platform/drawing/canvas_record.h"

#include <cstdio>

namespace platform {

std::string color_text(Color color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", unsigned(color & 0xFFFFFFu));
    return buf;
}

std::string rect_text(const PixelRect& r) {
    // Four numbers of up to 11 characters, three blanks and the end mark take 48 bytes at most.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %d %d %d", r.left, r.top, r.right, r.bottom);
    return buf;
}

std::string brush_text(const Brush& brush) {
    return brush.style == BrushStyle::null ? "null" : "solid " + color_text(brush.color);
}

std::string pen_text(const Pen& pen) {
    // Indexed by the value of PenStyle, so the names must stay in the order of that enum.
    static const char* const NAMES[] = {"null", "solid", "dot", "dash_dot"};
    if (pen.style == PenStyle::null) return "null";
    return std::string(NAMES[int(pen.style)]) + " " + std::to_string(pen.width) + " " +
           color_text(pen.color);
}

std::string points_text(const PixelPoint* pts, int count) {
    std::string out;
    char buf[32];
    for (int i = 0; i < count; ++i) {
        // The leading blank lets callers append the result straight to a word; no points give an
        // empty string.
        std::snprintf(buf, sizeof buf, " (%d,%d)", pts[i].x, pts[i].y);
        out += buf;
    }
    return out;
}

std::string quoted_text(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        switch (ch) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        // Other bytes pass unchanged, so UTF-8 text stays readable and a carriage return is not
        // escaped.
        default: out += ch;
        }
    }
    return out + "\"";
}

void record_pen(Canvas& c, const Pen& pen) { c.record->push_back("pen " + pen_text(pen)); }

void record_font(Canvas& c, const Font& font) {
    std::string line = "font " + std::to_string(font.height) + (font.bold ? " bold" : " normal");
    // Appended in two steps: " " + a temporary string here trips a false -Wrestrict of
    // GCC 12 in optimised builds.
    if (!font.face.empty()) {
        line += ' ';
        line += quoted_text(font.face);
    }
    c.record->push_back(line);
}

void record_poly_polygon(Canvas& c, const PixelPoint* pts, const int* counts, int polygons) {
    std::string line = "poly_polygon";
    for (int i = 0; i < polygons; ++i) {
        if (i > 0) line += " |";
        // A negative count is taken as 0, the same rule by which canvas_poly_polygon advances, so
        // record and drawing read the same points. An empty polygon still gets its separator.
        int n = counts[i] > 0 ? counts[i] : 0;
        line += points_text(pts, n);
        pts += n;
    }
    c.record->push_back(line);
}

}  // namespace platform
