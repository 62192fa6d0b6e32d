// The shading light and its angles.
#include "definitions/shading_light.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Holds the one light of the shaded view and keeps its unit vector and two angles in step, since
// set_shading_light derives both from the same input.
ShadingLight shading_light;

int set_shading_light(double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    // Rejects zero, NaN and overflowing lengths before anything is stored.
    if (!std::isfinite(length) || !(length > 0.0)) return 0;
    ShadingLight& light = shading_light;
    light.vector[0] = x / length;
    light.vector[1] = y / length;
    light.vector[2] = z / length;
    const double r =
        std::sqrt(light.vector[0] * light.vector[0] + light.vector[1] * light.vector[1]);
    constexpr double DEGREES = 180.0 / std::numbers::pi;
    // A vertical vector has no azimuth, and dividing by r would fail.
    if (r == 0.0) {
        light.azimuth = 0.0;
        light.elevation = 0.0;
        return 1;
    }
    light.azimuth = std::acos(std::clamp(light.vector[0] / r, -1.0, 1.0)) * DEGREES;
    // acos covers 0..180 only, so negative Y is mirrored: (0,-1,0) gives 90, then 270.
    if (light.vector[1] < 0.0) light.azimuth = 360.0 - light.azimuth;
    light.elevation = std::asin(std::clamp(r, -1.0, 1.0)) * DEGREES;
    return 1;
}

void reset_shading_light() {
    shading_light = ShadingLight{};
}
