// Text forms of canvas calls for the recording mode: colours as "#rrggbb", rectangles as
// "left top right bottom", points as " (x,y)" each, texts in double quotes with tab, line
// feed, quote and backslash escaped by a backslash. One canvas call gives one line.
#pragma once

#include <string>
#include <string_view>

#include "platform/drawing/canvas.h"

namespace platform {

std::string color_text(Color color);
std::string rect_text(const PixelRect& r);
std::string brush_text(const Brush& brush);
std::string pen_text(const Pen& pen);
std::string points_text(const PixelPoint* pts, int count);
std::string quoted_text(std::string_view text);

void record_pen(Canvas& c, const Pen& pen);
void record_font(Canvas& c, const Font& font);
// "poly_polygon" and each polygon's points, polygons separated by " |".
void record_poly_polygon(Canvas& c, const PixelPoint* pts, const int* counts, int polygons);

}  // namespace platform
