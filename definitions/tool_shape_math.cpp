// Taper limits, radius-tool flat widths and percentage load values.
#include "definitions/tool_shape_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double PI = 3.14159265358979323846;

double radians(double degrees) { return degrees * PI / 180.0; }

}  // namespace

// For example, value 50 with a diameter of 10 becomes 50 x pi x 100 x 0.0025, about 39.27.
void percent_of_tool_area(float& value, float diameter) {
    value = static_cast<float>(value * PI * diameter * diameter * 0.0025);
}

int has_percent_before_comma(const char* text) {
    const char* percent = std::strchr(text, '%');
    const char* comma = std::strchr(text, ',');
    return (percent != nullptr && comma != nullptr && percent < comma) ? 1 : 0;
}

void taper_tool_limit(float D, float R, float A, float B, float h, float& limit) {
    const double a = radians(A), b = radians(B);
    // At 45 degrees the tangent is set to exactly 1, because std::tan of the rounded angle need
    // not return it.
    const double tan_a = A == 45.0f ? 1.0 : std::tan(a);
    const double tan_b = B == 45.0f ? 1.0 : std::tan(b);
    const double lower = 2.0 * (R * std::sin(b) / std::tan(PI / 4.0 + (a + b) / 2.0) + D / 2.0);
    const double upper = 2.0 * (D / 2.0 + (h - D / 2.0 * tan_a) * tan_b);
    // The upper bound is applied last and so wins when the two cross. With D 10, R 2, A 0, B 45
    // and h 20 the result stays between about 11.17 and 50.
    limit = static_cast<float>(std::min(std::max(static_cast<double>(limit), lower), upper));
}

float radius_tool_flat_width(float D, float R, float h) {
    double w = R;
    if (R > h) {
        // With R 5 and h 2, d is 3 and w is 4, so D 30 leaves a flat of 15 - 5 - 4 = 6.
        const double d = static_cast<double>(R) - h;
        w = std::sqrt(std::max(0.0, static_cast<double>(R) * R - d * d));
    }
    return static_cast<float>(D / 2.0 - R - w);
}
