// Numeric routines shared by the whole system: 3-vectors, complex numbers, closed-form
// roots of polynomials of degree one to four, bounding boxes of circular arcs (with and
// without a tool radius), the quadrant of a direction and rounding half away from zero.
// Every routine is pure: it reads its arguments, writes only the result records the caller
// passes and keeps no state. Lengths are millimetres, angles inside these routines radians.
#pragma once

#include <cstdint>

struct Vec3 {
    double x = 0.0;  // mm
    double y = 0.0;  // mm
    double z = 0.0;  // mm
};

struct Complex {
    double re = 0.0;  // real part
    double im = 0.0;  // imaginary part
};

// Component `axis` (0 x, 1 y, 2 z) of v; any other axis reads z.
inline double vec3_component(const Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
inline double& vec3_component(Vec3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// out = a + b, a - b and the cross product a x b, component by component.
void vec3_add(const Vec3& a, const Vec3& b, Vec3& out);
void vec3_sub(const Vec3& a, const Vec3& b, Vec3& out);
void vec3_cross(const Vec3& a, const Vec3& b, Vec3& out);
// Scalar product, length of a and distance between two points.
double vec3_dot(const Vec3& a, const Vec3& b);
double vec3_length(const Vec3& a);
double point_distance(const Vec3& a, const Vec3& b);

void complex_add(Complex& out, const Complex& a, const Complex& b);
void complex_sub(Complex& out, const Complex& a, const Complex& b);
double complex_abs(const Complex& z);
// The square root whose imaginary part is positive when z.im > 0 and negative otherwise
// (so the root of -4 + 0i is 0 - 2i); complex_sqrt_neg is the other root (0 + 2i).
Complex complex_sqrt(const Complex& z);
Complex complex_sqrt_neg(const Complex& z);

// Root of a x + b = 0 into out; 0 when a is exactly 0.
void solve_linear(double a, double b, double& out);
// Roots of a x^2 + b x + c. With a = 0 only roots[0] is written (the linear root).
void solve_quadratic(double a, double b, double c, Complex roots[]);
// Roots of a x^3 + b x^2 + c x + d (roots[0] is real whenever a != 0). With a = 0 the
// quadratic of the remaining coefficients fills roots[0..1] and roots[2] is left alone.
void solve_cubic(double a, double b, double c, double d, Complex roots[]);
// Roots of a x^4 + b x^3 + c x^2 + d x + e by Ferrari's method. With a = 0 the cubic of
// the remaining coefficients fills roots[0..2] and roots[3] is left alone.
void solve_quartic(double a, double b, double c, double d, double e, Complex roots[]);

// Quadrant 1..4 of the direction from origin to p (x and y only), 0 when the two points
// are closer than 0.001.
int vector_quadrant(const Vec3& p, const Vec3& origin);

// Bounding box of a circular arc whose plane has the axes i and j and the normal axis n.
// direction 2 is clockwise, anything else counter-clockwise; sweep is the positive arc
// angle in radians. The box goes to box_min and box_max.
void arc_extent_in_plane(int i, int j, int n, int direction, const Vec3& start, const Vec3& end,
                         const Vec3& centre, double radius, double sweep, Vec3& box_min,
                         Vec3& box_max);

// Bounding box of an arc in the x-y components, widened by tool_radius; written into the
// x and y of box_min and box_max. When the start lies within 0.001 of the centre (and the
// arc is not a full circle) nothing is written.
void arc_extent_with_radius(int direction, const Vec3& start, const Vec3& end, const Vec3& centre,
                            double radius, double sweep, double tool_radius, Vec3& box_min,
                            Vec3& box_max);

// x rounded to a 32-bit integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
std::int32_t round_half_away(double x);
