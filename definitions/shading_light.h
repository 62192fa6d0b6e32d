// The light of the shaded view: a unit vector toward the light and its azimuth and
// elevation. The settings reader sets it from [Define] LIGHT VECTOR; the view's light
// spin and drag change it later. The vector always has length 1.
#pragma once

struct ShadingLight {
    double vector[3] = {0.0, 0.0, 1.0};  // unit vector toward the light
    double azimuth = 0.0;                // degrees, 0..360, from +X toward +Y
    double elevation = 0.0;              // degrees, asin of the vector's horizontal length
    double drag_azimuth = 0.0;           // degrees, view-relative azimuth while dragging
    double drag_elevation = 0.0;         // degrees, view-relative tilt while dragging
    double reference_angle = 0.0;        // degrees, the view's across direction while dragging
    double horizontal_part = 0.0;        // of the vector, along the reference direction
    double vertical_part = 0.0;          // of the vector, in the plane across the view
};

extern ShadingLight shading_light;

// Sets the light from any non-zero vector (normalised here) and derives azimuth and
// elevation. Returns 1, or 0 for a zero-length or non-finite vector (nothing changes).
int set_shading_light(double x, double y, double z);

void reset_shading_light();
