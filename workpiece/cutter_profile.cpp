// Profile of revolution of the current tool, zone by zone. The first zone whose squared
// limit holds gives the result: bottom, corner, flank, shank, then the holder sections.
#include "workpiece/cutter_profile.h"

#include <cmath>

#include "workpiece/current_tool.h"

namespace {

// Square root of a value that rounding may have pushed just below zero.
double root_nonneg(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }

// Heights grow from the tip `t` at the axis. The oval bottom is a quarter ellipse: at rho_sq /
// a_sq = 0.75 the root is 0.5, so the surface is half of oval_height above the tip.
double bottom_z(const CutterGeometry& g, double t, double rho, double rho_sq) {
    if (g.bottom_slope == 0.0) return t;
    if (current_tool.shape.type == TOOL_TYPE_OVAL) {
        const double a_sq = g.oval_radius_sq;
        // Keeps the root's argument above zero, and catches a zero radius before the division.
        if (rho_sq >= a_sq) return t + g.oval_height;
        return t + (1.0 - std::sqrt(1.0 - rho_sq / a_sq)) * g.oval_height;
    }
    if (g.flat_tip_radius == 0.0) return t + g.bottom_slope * rho;
    // Measuring from the rim of the flat makes the cone start at exactly `t`, so there is no step.
    if (rho_sq > g.flat_tip_radius_sq) return t + g.bottom_slope * (rho - g.flat_tip_radius);
    return t;
}

// In section the corner is an arc around height `zc`. With r = 5 and rc = 10, rho = 13 gives d = 3
// and zc - 4 for a convex corner.
double corner_z_at(const CutterGeometry& g, double zc, double rho, double rho_sq) {
    const double r = g.corner_radius;
    const double r_sq = g.corner_radius_sq;
    const double rc = g.corner_centre_radius;
    if (rc == 0.0) {
        if (rho_sq >= r_sq) return zc;
        return zc - root_nonneg(r_sq - rho_sq);
    }
    if (current_tool.shape.corner_radius <= 0.0f) {  // inverted corner, cut concave
        // The concave arc is centred at radius rc + r and height zc - r, so `d` is measured inward
        // from there. With r = 5 and rc = 10, rho = 12 gives d = 3 and zc - 5 + 4 = zc - 1.
        const double d = (rc + r) - rho;
        if (d >= r) return zc - r;
        return zc - r + root_nonneg(r_sq - d * d);
    }
    const double d = rho - rc;
    if (d >= r) return zc;
    return zc - root_nonneg(r_sq - d * d);
}

double shank_z(const CutterGeometry& g, double t, double rho, double rho_sq) {
    const ToolLength& len = current_tool.length;
    if (len.kind == LENGTH_KIND_LENGTH3) {
        if (rho_sq <= g.neck_radius_sq) {
            return t + len.values[1] + (rho - g.cutting_radius) * g.neck_slope;
        }
        return t + len.values[1] + len.values[2] + (rho - g.neck_radius) * g.shank_slope;
    }
    return t + len.values[1] + (rho - g.cutting_radius) * g.shank_slope;
}

// The clamped count bounds the table reads; the ARBOR3 loop goes one further, so the radius tables
// need count + 2 entries.
double holder_z(const CutterGeometry& g, double t, double rho, double rho_sq) {
    const ArborProfile& arbor = current_tool.arbor;
    const double* radius = g.holder_section_radius;
    const double* radius_sq = g.holder_section_radius_sq;
    const double* height = g.holder_section_height;
    const int count = arbor.count < 0 ? 0 : (arbor.count > ARBOR_MAX_SECTIONS
                                                 ? ARBOR_MAX_SECTIONS : arbor.count);
    if (arbor.kind == ARBOR_KIND_ARBOR3) {
        for (int i = 1; i <= count + 1; ++i) {
            if (rho_sq > radius_sq[i]) continue;
            if (i == 1) return t + height[0];
            if (arbor.flags[i - 2] == 0) return t + height[i - 1];
            // The failed test of the previous radius puts rho above radius[i - 1], so the divisor
            // is positive. Radii 10 to 20 with heights 50 to 70 give t + 60 at rho = 15.
            return t + height[i - 2] + (height[i - 1] - height[i - 2]) * (rho - radius[i - 1]) /
                                           (radius[i] - radius[i - 1]);
        }
        return 0.0;
    }
    if (arbor.kind == ARBOR_KIND_ARBOR2) {
        if (rho_sq <= radius_sq[0]) return t + height[0];
        for (int i = 1; i <= count; ++i) {
            if (rho_sq > radius_sq[i]) continue;
            return t + height[i - 1] + (height[i] - height[i - 1]) * (rho - radius[i - 1]) /
                                           (radius[i] - radius[i - 1]);
        }
        return 0.0;
    }
    // Other kinds are plain steps, each section flat at its own height.
    for (int i = 1; i <= count; ++i) {
        if (rho_sq <= radius_sq[i]) return t + height[i - 1];
    }
    return 0.0;
}

// Zones are tested from the axis outward, so a point on a shared limit belongs to the inner zone.
double profile_z(double t, double zc, double rho, double rho_sq) {
    const CutterGeometry& g = cutter_geometry;
    if (rho_sq <= g.lower_tangent_radius_sq) return bottom_z(g, t, rho, rho_sq);
    if (rho_sq <= g.upper_tangent_radius_sq) return corner_z_at(g, zc, rho, rho_sq);
    // flank_offset is the flank line's height at the axis, hence the full rho here.
    if (rho_sq <= g.cutting_radius_sq) return t + g.flank_offset + g.flank_slope * rho;
    if (rho_sq <= g.shank_radius_sq) return shank_z(g, t, rho, rho_sq);
    if (current_tool.arbor.defined == 0 || rho_sq > g.holder_radius_sq) {
        return t + g.flank_offset + g.flank_slope * rho;
    }
    return holder_z(g, t, rho, rho_sq);
}

}  // namespace

// `rho` and `rho_sq` must agree: one picks the zone, the other feeds the slopes.
float tool_z_at_distance(double tip_z, double corner_z, double rho, double rho_sq) {
    return static_cast<float>(profile_z(tip_z, corner_z, rho, rho_sq));
}

float tool_z_at_distance_sq(double tip_z, double corner_z, double rho_sq) {
    return static_cast<float>(profile_z(tip_z, corner_z, std::sqrt(rho_sq), rho_sq));
}

bool cutting_part_is_ball(const CutterGeometry& g) {
    // The last test lets the corner zone reach the cutting radius, leaving no flank between.
    return g.bottom_slope == 0.0 && g.lower_tangent_radius_sq == 0.0 &&
           g.corner_centre_radius == 0.0 && g.upper_tangent_radius_sq >= g.cutting_radius_sq;
}
