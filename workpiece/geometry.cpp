// Vector, complex and polynomial-root routines and the arc bounding boxes.
// The solvers follow the closed forms (Cardano in its trigonometric form for three real
// roots, Ferrari through the resolvent cubic) including their order of roots, because
// callers pick roots by index. Tolerances are fixed: 0.001 mm for points that coincide,
// 0.01 rad for a full circle, 0.00001 rad for angles at the ends of an arc.
#include "workpiece/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Finds the roots of polynomials up to degree four and the boxes around arcs, on top of small
// vector and complex helpers. A zero leading coefficient drops a polynomial to the solver one
// degree lower, and the quartic also calls the cubic for its resolvent. Both box routines turn the
// start point into an angle, build the interval the arc covers and test the axis directions
// against it. Results go straight into the caller's records, so whatever a degenerate case does
// not reach keeps its old contents.
constexpr double DOUBLE_EPSILON = 2.220446049250313e-16;
constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr double POINT_TOLERANCE = 0.001;       // mm
constexpr double FULL_CIRCLE_TOLERANCE = 0.01;  // rad
constexpr double ANGLE_TOLERANCE = 0.00001;     // rad

Complex complex_of(double re, double im = 0.0) {
    Complex z;
    z.re = re;
    z.im = im;
    return z;
}

Complex complex_plus(const Complex& a, const Complex& b) {
    return complex_of(a.re + b.re, a.im + b.im);
}

Complex complex_minus(const Complex& a, const Complex& b) {
    return complex_of(a.re - b.re, a.im - b.im);
}

Complex complex_scaled(const Complex& a, double k) {
    return complex_of(a.re * k, a.im * k);
}

// Value of the monic quartic x^4 + k3 x^3 + k2 x^2 + k1 x + k0 at the first root whose
// imaginary part is exactly 0; 0 when no root is real.
double quartic_residual(const Complex roots[], double k3, double k2, double k1, double k0) {
    for (int r = 0; r < 4; ++r) {
        if (roots[r].im == 0.0) {
            const double x = roots[r].re;
            // Horner form of the quartic. For x^4 - 5x^2 + 4 at x = 2 the brackets give 2, -1, -2
            // and finally 0.
            return std::fabs((((x + k3) * x + k2) * x + k1) * x + k0);
        }
    }
    return 0.0;
}

// The four candidate roots of the depressed quartic for one choice of w = sqrt(2z - p),
// shifted back by k3 / 4.
void quartic_candidates(const Complex& w, const Complex& u, double z, const Complex& s, double k3,
                        Complex roots[]) {
    // The quartic splits into y^2 - w y + z + s and y^2 + w y + z - s. Their discriminants are u -
    // 4(z + s) and u - 4(z - s), because w squared is u.
    const Complex inner_plus =
        complex_minus(u, complex_scaled(complex_plus(complex_of(z), s), 4.0));
    const Complex inner_minus =
        complex_minus(u, complex_scaled(complex_minus(complex_of(z), s), 4.0));
    const Complex root_plus = complex_sqrt(inner_plus);
    const Complex root_minus = complex_sqrt(inner_minus);
    const Complex neg_w = complex_scaled(w, -1.0);
    roots[0] = complex_scaled(complex_plus(w, root_plus), 0.5);
    roots[1] = complex_scaled(complex_minus(w, root_plus), 0.5);
    roots[2] = complex_scaled(complex_plus(neg_w, root_minus), 0.5);
    roots[3] = complex_scaled(complex_minus(neg_w, root_minus), 0.5);
    // The roots so far belong to the quartic without its cubic term, where x = y - k3 / 4.
    for (int r = 0; r < 4; ++r) roots[r].re -= k3 / 4.0;
}

// Start angle in [0, 2 pi) of the direction (dx, dy) of length d > 0.
double direction_angle(double dx, double dy, double d) {
    // Rounding can push dx / d slightly past 1 in size, where acos would return NaN; the clamp
    // prevents that.
    double a = std::acos(std::clamp(dx / d, -1.0, 1.0));
    // acos only covers 0 to pi, so directions below the axis are mirrored: (0, -1) gives 90
    // degrees first and 270 after this step.
    if (dy < 0.0) a = TWO_PI - a;
    return a;
}

// Bounds in radians with lo <= hi for a positive sweep. lo may be negative, so one direction can
// appear in the interval as a or as a - 2 pi, and callers have to test both forms.
struct AngleInterval {
    double lo = 0.0;
    double hi = 0.0;
};

// Angle interval covered by an arc that starts at angle s and sweeps `sweep` radians.
AngleInterval arc_interval(int direction, double s, double sweep) {
    AngleInterval iv;
    // Clockwise arcs run down from s, so the start is the upper bound: start 90 degrees with sweep
    // 180 gives -90 to 90.
    if (direction == 2) {
        iv.lo = s - sweep;
        iv.hi = s;
        return iv;
    }
    // A counter-clockwise arc that reaches or passes 2 pi is moved down one turn, so that it
    // contains angle 0 itself. Start 270 degrees with sweep 180 ends at 450 and becomes -90 to 90.
    const double e = s + sweep;
    if (e < TWO_PI) {
        iv.lo = s;
        iv.hi = e;
    } else {
        iv.lo = s - TWO_PI;
        iv.hi = e - TWO_PI;
    }
    return iv;
}

// The tolerance widens both ends, so an arc that starts or stops on an axis still counts as
// touching it despite rounding.
bool angle_inside(const AngleInterval& iv, double a) {
    return a >= iv.lo - ANGLE_TOLERANCE && a <= iv.hi + ANGLE_TOLERANCE;
}

}  // namespace

// out may be a or b here and in vec3_sub, since each component is read before it is written and is
// not needed again.
void vec3_add(const Vec3& a, const Vec3& b, Vec3& out) {
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    out.z = a.z + b.z;
}

void vec3_sub(const Vec3& a, const Vec3& b, Vec3& out) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
}

void vec3_cross(const Vec3& a, const Vec3& b, Vec3& out) {
    const Vec3 r{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    out = r;  // through a temporary so that out may alias a or b
}

double vec3_dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double vec3_length(const Vec3& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

double point_distance(const Vec3& a, const Vec3& b) {
    Vec3 d;
    vec3_sub(a, b, d);
    return vec3_length(d);
}

void complex_add(Complex& out, const Complex& a, const Complex& b) {
    out = complex_plus(a, b);
}

void complex_sub(Complex& out, const Complex& a, const Complex& b) {
    out = complex_minus(a, b);
}

double complex_abs(const Complex& z) {
    return std::sqrt(z.re * z.re + z.im * z.im);
}

// Half-angle form, without trigonometry: for 3 + 4i the modulus is 5, so the parts are sqrt(4) = 2
// and sqrt(1) = 1.
Complex complex_sqrt(const Complex& z) {
    const double m = complex_abs(z);
    const double re = std::sqrt((m + z.re) * 0.5);
    const double im = std::sqrt((m - z.re) * 0.5);
    return complex_of(re, z.im > 0.0 ? im : -im);
}

Complex complex_sqrt_neg(const Complex& z) {
    return complex_scaled(complex_sqrt(z), -1.0);
}

void solve_linear(double a, double b, double& out) {
    out = (a == 0.0) ? 0.0 : -b / a;
}

// Real roots come larger first: x^2 - 3x + 2 gives 2, then 1. A complex pair comes with the
// positive imaginary part first: x^2 + 2x + 5 gives -1 + 2i, then -1 - 2i.
void solve_quadratic(double a, double b, double c, Complex roots[]) {
    if (a == 0.0) {
        double x = 0.0;
        solve_linear(b, c, x);
        roots[0] = complex_of(x);
        return;
    }
    const double p1 = b / a;
    const double p0 = c / a;
    const double q = p1 * p1 - 4.0 * p0;
    if (q >= 0.0) {
        roots[0] = complex_of(-p1 / 2.0 + std::sqrt(q) / 2.0);
        roots[1] = complex_of(-p1 / 2.0 - std::sqrt(q) / 2.0);
    } else {
        roots[0] = complex_of(-p1 / 2.0, std::sqrt(-q) / 2.0);
        roots[1] = complex_of(-p1 / 2.0, -std::sqrt(-q) / 2.0);
    }
}

void solve_cubic(double a, double b, double c, double d, Complex roots[]) {
    if (a == 0.0) {
        solve_quadratic(b, c, d, roots);
        return;
    }
    const double k2 = b / a;
    const double k1 = c / a;
    const double k0 = d / a;
    // With no constant term x factors out, so 0 is always roots[0] here, whatever its size, and
    // the remaining quadratic follows larger root first. x^3 - 3x^2 + 2x gives 0, 2, 1.
    if (k0 == 0.0) {
        roots[0] = complex_of(0.0);
        const double q = k2 * k2 - 4.0 * k1;
        if (q >= 0.0) {
            roots[1] = complex_of((std::sqrt(q) - k2) / 2.0);
            roots[2] = complex_of(-(k2 + std::sqrt(q)) / 2.0);
        } else {
            roots[1] = complex_of(-k2 / 2.0, std::sqrt(-q) / 2.0);
            roots[2] = complex_of(-k2 / 2.0, -std::sqrt(-q) / 2.0);
        }
        return;
    }
    // Substituting x = t - k2 / 3 leaves t^3 + 3Q t + 2R = 0. The sign of delta then tells a
    // repeated root (about 0), one real root (positive) and three real roots (negative) apart; s3
    // undoes the shift.
    const double Q = (3.0 * k1 - k2 * k2) / 9.0;
    const double R = (2.0 * k2 * k2 * k2 - 9.0 * k2 * k1 + 27.0 * k0) / 54.0;
    const double delta = Q * Q * Q + R * R;
    const double s3 = k2 / 3.0;
    if (std::fabs(delta) <= DOUBLE_EPSILON) {
        // The single root comes first and the double root fills the other two slots: x^3 - 3x + 2
        // has Q = -1, R = 1 and u = -1, giving -2, 1, 1.
        const double u = std::cbrt(-R);
        roots[0] = complex_of(2.0 * u - s3);
        roots[1] = complex_of(-u - s3);
        roots[2] = roots[1];
    } else if (delta > DOUBLE_EPSILON) {
        // cbrt accepts negative arguments, so S and T stay real. For x^3 - 1, R = -0.5 and delta =
        // 0.25 give S = 1 and T = 0, hence 1 and -0.5 +/- 0.866i.
        const double S = std::cbrt(std::sqrt(delta) - R);
        const double T = std::cbrt(-(R + std::sqrt(delta)));
        const double half_gap = (S - T) * std::sqrt(3.0) / 2.0;
        roots[0] = complex_of(S + T - s3);
        roots[1] = complex_of(-(S + T) / 2.0 - s3, half_gap);
        roots[2] = complex_of(-(S + T) / 2.0 - s3, -half_gap);
    } else {
        // Negative delta implies Q < 0 and R^2 < -Q^3, so the square roots are real and the acos
        // argument lies within -1 to 1. theta / 3 is then at most 60 degrees, which orders the
        // roots largest, middle, smallest: x^3 - 6x^2 + 11x - 6 gives 3, 2, 1.
        const double theta = std::acos(-R / std::sqrt(-Q * Q * Q));
        const double m = std::sqrt(-Q);
        roots[0] = complex_of(2.0 * m * std::cos(theta / 3.0) - s3);
        roots[1] = complex_of(-2.0 * m * std::cos(theta / 3.0 + PI / 3.0) - s3);
        roots[2] = complex_of(-2.0 * m * std::cos(theta / 3.0 - PI / 3.0) - s3);
    }
}

void solve_quartic(double a, double b, double c, double d, double e, Complex roots[]) {
    if (a == 0.0) {
        solve_cubic(b, c, d, e, roots);
        return;
    }
    const double k3 = b / a;
    const double k2 = c / a;
    const double k1 = d / a;
    const double k0 = e / a;
    // p, q and r are the coefficients of y^4 + p y^2 + q y + r, reached by x = y - k3 / 4.
    const double p = k2 - 3.0 * k3 * k3 / 8.0;
    const double q = k3 * k3 * k3 / 8.0 - k3 * k2 / 2.0 + k1;
    const double r = -3.0 * k3 * k3 * k3 * k3 / 256.0 + k3 * k3 * k2 / 16.0 - k3 * k1 / 4.0 + k0;

    Complex resolvent[3];
    solve_cubic(1.0, -p / 2.0, -r, (4.0 * p * r - q * q) / 8.0, resolvent);
    // The cubic's first root is real in each of its branches, so taking only the real part loses
    // nothing.
    const double z = resolvent[0].re;

    // The resolvent makes 4uv equal q^2, which turns the quartic into a difference of two squares.
    // For x^4 - 5x^2 + 4, z = 2, u = 9 and v = 0, so w = 3 and the roots come out as 2, 1, -1, -2.
    const Complex u = complex_of(2.0 * z - p);
    const Complex v = complex_of(z * z - r);
    const Complex s = complex_sqrt(v);

    Complex first[4];
    quartic_candidates(complex_sqrt(u), u, z, s, k3, first);
    const double first_residual = quartic_residual(first, k3, k2, k1, k0);
    // The split needs 2ws = q, but u and v fix w and s only up to sign; a wrong pairing solves the
    // quartic with -q. The residual exposes that, and the second attempt negates w. With u and v
    // positive, the first attempt fits q > 0 and the second q < 0.
    if (first_residual <= DOUBLE_EPSILON) {
        std::copy(first, first + 4, roots);
        return;
    }
    Complex second[4];
    quartic_candidates(complex_sqrt_neg(u), u, z, s, k3, second);
    const double second_residual = quartic_residual(second, k3, k2, k1, k0);
    // When rounding keeps both residuals above the tolerance, the smaller one wins and a tie keeps
    // the first set.
    if (second_residual <= DOUBLE_EPSILON || second_residual < first_residual) {
        std::copy(second, second + 4, roots);
    } else {
        std::copy(first, first + 4, roots);
    }
}

int vector_quadrant(const Vec3& p, const Vec3& origin) {
    const double dx = p.x - origin.x;
    const double dy = p.y - origin.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < POINT_TOLERANCE) return 0;
    const double a = direction_angle(dx, dy, d);
    // A direction exactly on an axis belongs to the quadrant that begins there: +x is 1, +y is 2,
    // -x is 3 and -y is 4.
    if (a < PI / 2.0) return 1;
    if (a < PI) return 2;
    if (a < 3.0 * PI / 2.0) return 3;
    return 4;
}

// Starts from the box of the two end points and pushes out each side whose axis direction the arc
// crosses. box_min and box_max must not be the start or end record, because those are read again
// after the first writes.
void arc_extent_in_plane(int i, int j, int n, int direction, const Vec3& start, const Vec3& end,
                         const Vec3& centre, double radius, double sweep, Vec3& box_min,
                         Vec3& box_max) {
    // Along the normal only the end points matter, which also covers an arc that climbs steadily
    // from start to end.
    vec3_component(box_min, n) = std::min(vec3_component(start, n), vec3_component(end, n));
    vec3_component(box_max, n) = std::max(vec3_component(start, n), vec3_component(end, n));
    const double ci = vec3_component(centre, i);
    const double cj = vec3_component(centre, j);
    double& min_i = vec3_component(box_min, i);
    double& min_j = vec3_component(box_min, j);
    double& max_i = vec3_component(box_max, i);
    double& max_j = vec3_component(box_max, j);
    // A full circle has to be caught first: its start and end coincide, so the end-point box would
    // be almost empty.
    if (std::fabs(TWO_PI - sweep) < FULL_CIRCLE_TOLERANCE) {
        min_i = ci - radius;
        min_j = cj - radius;
        max_i = ci + radius;
        max_j = cj + radius;
        return;
    }
    min_i = std::min(vec3_component(start, i), vec3_component(end, i));
    max_i = std::max(vec3_component(start, i), vec3_component(end, i));
    min_j = std::min(vec3_component(start, j), vec3_component(end, j));
    max_j = std::max(vec3_component(start, j), vec3_component(end, j));

    const double dx = vec3_component(start, i) - ci;
    const double dy = vec3_component(start, j) - cj;
    const double d = std::sqrt(dx * dx + dy * dy);
    // With the start on the centre there is no direction to measure, so the end-point box stands
    // as the result.
    if (d < POINT_TOLERANCE) return;
    const AngleInterval iv = arc_interval(direction, direction_angle(dx, dy, d), sweep);
    if (angle_inside(iv, 0.0)) max_i = std::max(max_i, ci + radius);
    // Each axis direction is tried in both of its forms, 90 and -270 degrees here. A half circle
    // of radius 10 from (10, 0) to (-10, 0), counter-clockwise about the origin, covers 0 to 180,
    // so max_j grows from 0 to 10.
    if (angle_inside(iv, PI / 2.0) || angle_inside(iv, -3.0 * PI / 2.0))
        max_j = std::max(max_j, cj + radius);
    if (angle_inside(iv, PI) || angle_inside(iv, -PI)) min_i = std::min(min_i, ci - radius);
    if (angle_inside(iv, 3.0 * PI / 2.0) || angle_inside(iv, -PI / 2.0))
        min_j = std::min(min_j, cj - radius);
}

void arc_extent_with_radius(int direction, const Vec3& start, const Vec3& end, const Vec3& centre,
                            double radius, double sweep, double tool_radius, Vec3& box_min,
                            Vec3& box_max) {
    // R is the outermost reach of the tool edge, used for each axis direction the arc crosses.
    const double R = radius + tool_radius;
    if (std::fabs(TWO_PI - sweep) < FULL_CIRCLE_TOLERANCE) {
        box_min.x = centre.x - R;
        box_min.y = centre.y - R;
        box_max.x = centre.x + R;
        box_max.y = centre.y + R;
        return;
    }
    const double dx = start.x - centre.x;
    const double dy = start.y - centre.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < POINT_TOLERANCE) return;
    const double ux = dx / d;
    const double uy = dy / d;
    // The start contributes the tool's diameter along the arc radius; min and max are needed
    // because ux and uy can be negative. Start (10, 0) about the origin with tool radius 2 gives x
    // 8 to 12 and y 0 to 0.
    box_min.x = std::min(start.x + tool_radius * ux, start.x - tool_radius * ux);
    box_max.x = std::max(start.x + tool_radius * ux, start.x - tool_radius * ux);
    box_min.y = std::min(start.y + tool_radius * uy, start.y - tool_radius * uy);
    box_max.y = std::max(start.y + tool_radius * uy, start.y - tool_radius * uy);

    // The tool circle at the end point widens the box on the two sides that face away
    // from the arc's interior in the end point's quadrant.
    const bool clockwise = direction == 2;
    // The widened sides are those the tool is heading towards when it stops: counter-clockwise in
    // quadrant 1 it moves to -x and +y, so min x and max y grow. Quadrant 0, an end on the centre,
    // widens nothing.
    const int q = vector_quadrant(end, centre);
    const bool widen_max_x =
        (clockwise && (q == 1 || q == 2)) || (!clockwise && (q == 3 || q == 4));
    const bool widen_min_x =
        (clockwise && (q == 3 || q == 4)) || (!clockwise && (q == 1 || q == 2));
    const bool widen_max_y =
        (clockwise && (q == 2 || q == 3)) || (!clockwise && (q == 1 || q == 4));
    const bool widen_min_y =
        (clockwise && (q == 1 || q == 4)) || (!clockwise && (q == 2 || q == 3));
    if (widen_max_x) box_max.x = std::max(box_max.x, end.x + tool_radius);
    if (widen_min_x) box_min.x = std::min(box_min.x, end.x - tool_radius);
    if (widen_max_y) box_max.y = std::max(box_max.y, end.y + tool_radius);
    if (widen_min_y) box_min.y = std::min(box_min.y, end.y - tool_radius);

    // ux and uy are already a unit vector, hence the length of 1.
    const AngleInterval iv = arc_interval(direction, direction_angle(ux, uy, 1.0), sweep);
    // Also tests 2 pi, for an interval whose upper bound stops just short of a full turn. Plain
    // assignment is enough in these four lines, because no point of an arc with this radius,
    // widened by the tool, lies beyond centre + R or centre - R.
    if (angle_inside(iv, 0.0) || angle_inside(iv, TWO_PI)) box_max.x = centre.x + R;
    if (angle_inside(iv, PI / 2.0) || angle_inside(iv, -3.0 * PI / 2.0)) box_max.y = centre.y + R;
    if (angle_inside(iv, PI) || angle_inside(iv, -PI)) box_min.x = centre.x - R;
    if (angle_inside(iv, 3.0 * PI / 2.0) || angle_inside(iv, -PI / 2.0)) box_min.y = centre.y - R;
}

std::int32_t round_half_away(double x) {
    // Values beyond the 32-bit range saturate instead of overflowing; NaN gives 0.
    constexpr double LIMIT_HIGH = 2147483647.0;
    constexpr double LIMIT_LOW = -2147483648.0;
    double r = 0.0;
    if (x > 0.0)
        r = std::trunc(x + 0.5);
    else if (x < 0.0)
        r = std::trunc(x - 0.5);
    else
        return 0;
    // The limits must be checked before the cast, since converting a double outside the integer's
    // range is undefined behaviour.
    if (r >= LIMIT_HIGH) return 2147483647;
    // Written as a difference because 2147483648 does not fit a 32-bit int, so the minimum has no
    // direct int literal.
    if (r <= LIMIT_LOW) return -2147483647 - 1;
    return static_cast<std::int32_t>(r);
}
