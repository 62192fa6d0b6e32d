// Vector, complex and root-solver routines, arc boxes, quadrants and rounding.
#include "workpiece/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Checks the numeric helpers with inputs whose results can be worked out by hand. Exact comparison
// is used where the arithmetic leaves no rounding, and a tolerance where roots or trigonometry
// come in. The solver tests fix the order of the roots as well as their values, and poly_value
// puts roots back into the polynomial where no list of expected roots is given. Output arguments
// are often filled with marker values beforehand, to show which ones a routine leaves unwritten.
// The arc tests compare x and y through expect_box and look at z separately where it matters.
constexpr double PI = std::numbers::pi;

// Each step multiplies the value so far by x and adds the next coefficient. For {1, -3, 2} at x =
// 2 the value runs 1, -1, 0, so 2 is a root. An empty list gives 0.
Complex poly_value(const std::vector<double>& coefficients, const Complex& x) {
    // Horner in complex arithmetic, highest coefficient first.
    Complex v{0.0, 0.0};
    for (double c : coefficients) {
        // Both parts need the old v, so the product is built in t first; assigning v.re directly
        // would spoil v.im.
        const Complex t{v.re * x.re - v.im * x.im + c, v.re * x.im + v.im * x.re};
        v = t;
    }
    return v;
}

TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
    struct Case {
        double x;
        int expected;
    };
    // 2.5 and -2.5 tell this rule from its neighbours: rounding to even gives 2 and -2, and
    // floor(x + 0.5) gives -2 for the second. Values beyond int stop at its limits. The smallest
    // int is written as a difference because the literal 2147483648 does not fit an int.
    const Case cases[] = {
        {0.5, 1}, {-0.5, -1}, {0.49999, 0}, {2.5, 3},           {-2.5, -3},
        {0.0, 0}, {1.4, 1},   {-1.6, -2},   {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const Case& c : cases) EXPECT_EQ(round_half_away(c.x), c.expected) << c.x;
}

TEST(Vec3, ArithmeticCrossAndLengths) {
    const Vec3 a{1.0, 2.0, 3.0};
    const Vec3 b{4.0, -5.0, 6.0};
    Vec3 out;
    vec3_add(a, b, out);
    EXPECT_EQ(out.x, 5.0);
    EXPECT_EQ(out.y, -3.0);
    EXPECT_EQ(out.z, 9.0);
    vec3_sub(a, b, out);
    EXPECT_EQ(out.x, -3.0);
    EXPECT_EQ(out.y, 7.0);
    EXPECT_EQ(out.z, -3.0);
    vec3_cross(a, b, out);
    EXPECT_EQ(out.x, 2.0 * 6.0 - 3.0 * -5.0);
    EXPECT_EQ(out.y, 3.0 * 4.0 - 1.0 * 6.0);
    EXPECT_EQ(out.z, 1.0 * -5.0 - 2.0 * 4.0);
    EXPECT_EQ(vec3_dot(a, b), 4.0 - 10.0 + 18.0);
    EXPECT_DOUBLE_EQ(vec3_length(Vec3{3.0, 4.0, 12.0}), 13.0);
    EXPECT_DOUBLE_EQ(point_distance(Vec3{1.0, 1.0, 1.0}, Vec3{4.0, 5.0, 1.0}), 5.0);

    Vec3 x{1.0, 0.0, 0.0};
    // Writing straight into the result would clear x.x first and then compute z as 0 * 1 - 0 * 0 =
    // 0, so the routine must finish reading its arguments before it stores.
    vec3_cross(x, Vec3{0.0, 1.0, 0.0}, x);  // the result may overwrite an argument
    EXPECT_EQ(x.x, 0.0);
    EXPECT_EQ(x.y, 0.0);
    EXPECT_EQ(x.z, 1.0);
}

TEST(Complex, SquareRootsPickTheSignOfTheImaginaryPart) {
    const Complex minus_four{-4.0, 0.0};
    // The imaginary part of the root follows the sign of the input's, and an imaginary part of
    // zero counts as negative here, giving -2i. complex_sqrt_neg returns the opposite root.
    EXPECT_EQ(complex_sqrt(minus_four).re, 0.0);
    EXPECT_EQ(complex_sqrt(minus_four).im, -2.0);
    // 0.0 and -0.0 compare equal, so this does not pin down the sign of the zero.
    EXPECT_EQ(complex_sqrt_neg(minus_four).re, -0.0);
    EXPECT_EQ(complex_sqrt_neg(minus_four).im, 2.0);
    // With |z| = 5 the parts are sqrt((5 + 3) / 2) = 2 and sqrt((5 - 3) / 2) = 1.
    const Complex z = complex_sqrt(Complex{3.0, 4.0});
    EXPECT_DOUBLE_EQ(z.re, 2.0);
    EXPECT_DOUBLE_EQ(z.im, 1.0);
    const Complex w = complex_sqrt(Complex{3.0, -4.0});
    EXPECT_DOUBLE_EQ(w.im, -1.0);
    EXPECT_DOUBLE_EQ(complex_abs(Complex{3.0, -4.0}), 5.0);
    Complex sum;
    complex_add(sum, Complex{1.0, 2.0}, Complex{3.0, -5.0});
    EXPECT_EQ(sum.re, 4.0);
    EXPECT_EQ(sum.im, -3.0);
    complex_sub(sum, Complex{1.0, 2.0}, Complex{3.0, -5.0});
    EXPECT_EQ(sum.re, -2.0);
    EXPECT_EQ(sum.im, 7.0);
}

TEST(SolveLinearAndQuadratic, DegenerateAndComplexCases) {
    double x = 7.0;
    // The equation is a x + b = 0. With a = 0 the answer is set to 0, whatever x held before, so
    // callers cannot tell this case from a real root at 0.
    solve_linear(0.0, 3.0, x);
    EXPECT_EQ(x, 0.0);
    solve_linear(2.0, -3.0, x);
    EXPECT_EQ(x, 1.5);

    Complex roots[2] = {{9.0, 9.0}, {9.0, 9.0}};
    // With both leading coefficients zero the call ends as the linear case: one value of 0 is
    // written, although 5 = 0 has no solution.
    solve_quadratic(0.0, 0.0, 5.0, roots);
    EXPECT_EQ(roots[0].re, 0.0);
    EXPECT_EQ(roots[0].im, 0.0);
    EXPECT_EQ(roots[1].re, 9.0);  // not written

    // The root with the plus sign comes first: (3 + 1) / 2 = 2, then (3 - 1) / 2 = 1. The complex
    // pair below keeps the same order, +2i before -2i.
    solve_quadratic(1.0, -3.0, 2.0, roots);  // (x - 2)(x - 1)
    EXPECT_EQ(roots[0].re, 2.0);
    EXPECT_EQ(roots[1].re, 1.0);
    solve_quadratic(1.0, 2.0, 5.0, roots);  // -1 +- 2i
    EXPECT_EQ(roots[0].re, -1.0);
    EXPECT_EQ(roots[0].im, 2.0);
    EXPECT_EQ(roots[1].im, -2.0);
}

TEST(SolveCubic, EachBranchGivesItsRootsInOrder) {
    Complex r[3];
    // The polynomial is (x + 2)(x - 1)^2; the single root comes first, then the double root twice.
    // The order therefore depends on the branch and is not always by size.
    solve_cubic(1.0, 0.0, -3.0, 2.0, r);  // double root, delta 0
    EXPECT_DOUBLE_EQ(r[0].re, -2.0);
    EXPECT_DOUBLE_EQ(r[1].re, 1.0);
    EXPECT_DOUBLE_EQ(r[2].re, 1.0);

    solve_cubic(1.0, 0.0, -1.0, 0.0, r);  // k0 = 0: x (x^2 - 1)
    EXPECT_EQ(r[0].re, 0.0);
    EXPECT_EQ(r[1].re, 1.0);
    EXPECT_EQ(r[2].re, -1.0);

    // The leading 2 checks that the coefficients are scaled before the closed form is applied.
    solve_cubic(2.0, -12.0, 22.0, -12.0, r);  // 2 (x-1)(x-2)(x-3): three real roots
    EXPECT_NEAR(r[0].re, 3.0, 1e-12);
    EXPECT_NEAR(r[1].re, 2.0, 1e-12);
    EXPECT_NEAR(r[2].re, 1.0, 1e-12);

    // The real root takes the first place, followed by the pair with the positive imaginary part
    // ahead.
    solve_cubic(1.0, 0.0, 0.0, -1.0, r);  // x^3 - 1: one real root and a complex pair
    EXPECT_NEAR(r[0].re, 1.0, 1e-12);
    EXPECT_EQ(r[0].im, 0.0);
    EXPECT_NEAR(r[1].re, -0.5, 1e-12);
    EXPECT_NEAR(r[1].im, std::sqrt(3.0) / 2.0, 1e-12);
    EXPECT_NEAR(r[2].im, -std::sqrt(3.0) / 2.0, 1e-12);

    // Only two roots exist once the cubic term is gone, so the third entry must keep its marker.
    Complex q[3] = {{}, {}, {5.0, 5.0}};
    solve_cubic(0.0, 1.0, -3.0, 2.0, q);  // falls through to the quadratic
    EXPECT_EQ(q[0].re, 2.0);
    EXPECT_EQ(q[1].re, 1.0);
    EXPECT_EQ(q[2].re, 5.0);
}

TEST(SolveQuartic, FourRealRootsComeOutLargestFirst) {
    Complex r[4];
    solve_quartic(1.0, -10.0, 35.0, -50.0, 24.0, r);  // (x-1)(x-2)(x-3)(x-4)
    const double expected[] = {4.0, 3.0, 2.0, 1.0};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(r[k].re, expected[k], 1e-9) << k;
        EXPECT_NEAR(r[k].im, 0.0, 1e-9) << k;
    }
}

TEST(SolveQuartic, EveryRootSatisfiesThePolynomial) {
    // Coefficients run from the highest power down, the order both solve_quartic and poly_value
    // expect.
    const std::vector<std::vector<double>> polys = {
        {1.0, 0.0, 0.0, 0.0, 1.0},      // x^4 + 1: no real root
        {1.0, 0.0, -5.0, 0.0, 4.0},     // (x^2 - 1)(x^2 - 4)
        {2.0, -4.0, 6.0, -8.0, 3.0},    // mixed
        {1.0, 2.0, 3.0, 4.0, 5.0},      // two complex pairs
        {-3.0, 1.0, 10.0, -2.0, -0.5},  // negative leading coefficient
    };
    for (const auto& p : polys) {
        Complex r[4];
        solve_quartic(p[0], p[1], p[2], p[3], p[4], r);
        // The square roots of the closed form keep about half the digits where a term
        // nearly vanishes ((x^2 - 1)(x^2 - 4) gets roots off by 4e-8), hence 1e-6.
        for (int k = 0; k < 4; ++k) {
            const Complex v = poly_value(p, r[k]);
            EXPECT_LT(complex_abs(v), 1e-6) << "poly " << p[0] << " " << p[1] << " root " << k;
        }
    }
}

TEST(SolveQuartic, ZeroLeadingCoefficientIsTheCubic) {
    // The cubic x^3 - 3x + 2 fills three entries in the order solve_cubic gives them; the marker
    // 42 shows that the fourth is left alone.
    Complex r[4] = {{}, {}, {}, {42.0, 42.0}};
    solve_quartic(0.0, 1.0, 0.0, -3.0, 2.0, r);
    EXPECT_DOUBLE_EQ(r[0].re, -2.0);
    EXPECT_DOUBLE_EQ(r[1].re, 1.0);
    EXPECT_DOUBLE_EQ(r[2].re, 1.0);
    EXPECT_EQ(r[3].re, 42.0);
    EXPECT_EQ(r[3].im, 42.0);
}

TEST(VectorQuadrant, QuadrantsAxesAndCoincidentPoints) {
    struct Case {
        double x, y;
        int expected;
    };
    // Each half axis belongs to the quadrant that starts there counter-clockwise: +x to 1, +y to
    // 2, -x to 3, -y to 4. A point 0.0005 away still counts as coincident and gives 0.
    const Case cases[] = {{1, 1, 1}, {-1, 1, 2}, {-1, -1, 3}, {1, -1, 4},     {1, 0, 1},
                          {0, 1, 2}, {-1, 0, 3}, {0, -1, 4},  {0.0005, 0, 0}, {0, 0, 0}};
    const Vec3 origin{10.0, 20.0, 0.0};
    for (const Case& c : cases) {
        // The offset origin shows that the difference of the points decides, and z = 99 against 0
        // that height plays no part.
        const Vec3 p{origin.x + c.x, origin.y + c.y, 99.0};
        EXPECT_EQ(vector_quadrant(p, origin), c.expected) << c.x << "," << c.y;
    }
}

struct Box2 {
    double min_x, min_y, max_x, max_y;
};

void expect_box(const Vec3& lo, const Vec3& hi, const Box2& want) {
    EXPECT_NEAR(lo.x, want.min_x, 1e-9);
    EXPECT_NEAR(lo.y, want.min_y, 1e-9);
    EXPECT_NEAR(hi.x, want.max_x, 1e-9);
    EXPECT_NEAR(hi.y, want.max_y, 1e-9);
}

TEST(ArcExtentInPlane, QuarterArcGivesTheSameBoxInBothDirections) {
    // The first three arguments are the indices of the two plane axes and the normal axis, then
    // the direction, 3 for counter-clockwise and 2 for clockwise, then start, end, centre, radius
    // and swept angle.
    Vec3 lo, hi;
    arc_extent_in_plane(0, 1, 2, 3, Vec3{10, 0, 5}, Vec3{0, 10, 7}, Vec3{0, 0, 0}, 10.0, PI / 2, lo,
                        hi);
    expect_box(lo, hi, {0, 0, 10, 10});
    EXPECT_EQ(lo.z, 5.0);  // the normal axis spans the two end points
    EXPECT_EQ(hi.z, 7.0);
    arc_extent_in_plane(0, 1, 2, 2, Vec3{0, 10, 0}, Vec3{10, 0, 0}, Vec3{0, 0, 0}, 10.0, PI / 2, lo,
                        hi);
    expect_box(lo, hi, {0, 0, 10, 10});
}

TEST(ArcExtentInPlane, ExtremesPassedByTheArcWidenTheBox) {
    Vec3 lo, hi;
    // Counter-clockwise half circle over the top.
    arc_extent_in_plane(0, 1, 2, 3, Vec3{10, 0, 0}, Vec3{-10, 0, 0}, Vec3{0, 0, 0}, 10.0, PI, lo,
                        hi);
    expect_box(lo, hi, {-10, 0, 10, 10});
    // Clockwise the same way round goes under the centre.
    arc_extent_in_plane(0, 1, 2, 2, Vec3{10, 0, 0}, Vec3{-10, 0, 0}, Vec3{0, 0, 0}, 10.0, PI, lo,
                        hi);
    expect_box(lo, hi, {-10, -10, 10, 0});
    // Counter-clockwise through angle 0 from 300 to 60 degrees (the interval wraps).
    const double h = 10.0 * std::sin(PI / 3);
    // The arc covers 120 degrees and starts at a larger angle than it ends. It passes angle 0, so
    // max x is the radius 10 instead of 5, while y stays at the end points because 90 and 270
    // degrees are not reached.
    arc_extent_in_plane(0, 1, 2, 3, Vec3{5, -h, 0}, Vec3{5, h, 0}, Vec3{0, 0, 0}, 10.0, 2 * PI / 3,
                        lo, hi);
    expect_box(lo, hi, {5, -h, 10, h});
}

TEST(ArcExtentInPlane, FullCircleToleranceAndOtherPlanes) {
    Vec3 lo, hi;
    // Plane ZX: i = Z, j = X, normal Y.
    arc_extent_in_plane(2, 0, 1, 3, Vec3{1, 4, 0}, Vec3{1, 6, 0}, Vec3{1, 0, 2}, 2.0,
                        2 * PI - 0.005, lo, hi);
    // Centre z = 2 and x = 1 with radius 2 give z from 0 to 4 and x from -1 to 3. Start and end
    // coincide in the plane, so the swept angle is what marks this as a full circle.
    EXPECT_EQ(lo.z, 0.0);
    EXPECT_EQ(hi.z, 4.0);
    EXPECT_EQ(lo.x, -1.0);
    EXPECT_EQ(hi.x, 3.0);
    EXPECT_EQ(lo.y, 4.0);
    EXPECT_EQ(hi.y, 6.0);
    // With the gap of the arc across angle 0, only a full circle reaches x = 2:
    // 2 pi - 0.005 counts as one, 2 pi - 0.02 does not.
    const Vec3 start{2 * std::cos(0.01), 2 * std::sin(0.01), 0};
    const Vec3 end{2 * std::cos(-0.01), 2 * std::sin(-0.01), 0};
    arc_extent_in_plane(0, 1, 2, 3, start, end, Vec3{0, 0, 0}, 2.0, 2 * PI - 0.005, lo, hi);
    expect_box(lo, hi, {-2, -2, 2, 2});
    arc_extent_in_plane(0, 1, 2, 3, start, end, Vec3{0, 0, 0}, 2.0, 2 * PI - 0.02, lo, hi);
    // Without the full-circle rule max x comes from the end points, about 1.9999, which differs
    // from 2 by far more than the tolerance of expect_box.
    expect_box(lo, hi, {-2, -2, 2 * std::cos(0.01), 2});
}

TEST(ArcExtentInPlane, StartOnTheCentreKeepsTheEndPointBox) {
    Vec3 lo, hi;
    arc_extent_in_plane(0, 1, 2, 3, Vec3{0.0005, 0, 0}, Vec3{3, 4, 0}, Vec3{0, 0, 0}, 5.0, PI / 2,
                        lo, hi);
    // A start this close to the centre gives no usable start angle, so no extremes are added and
    // the box simply spans the two points.
    expect_box(lo, hi, {0.0005, 0, 3, 4});
}

TEST(ArcExtentWithRadius, QuarterArcWithAndWithoutToolRadius) {
    Vec3 lo, hi;
    arc_extent_with_radius(3, Vec3{10, 0, 0}, Vec3{0, 10, 0}, Vec3{0, 0, 0}, 10.0, PI / 2, 0.0, lo,
                           hi);
    expect_box(lo, hi, {0, 0, 10, 10});
    arc_extent_with_radius(2, Vec3{0, 10, 0}, Vec3{10, 0, 0}, Vec3{0, 0, 0}, 10.0, PI / 2, 0.0, lo,
                           hi);
    expect_box(lo, hi, {0, 0, 10, 10});
    // Tool radius 1: the start is widened radially, the end toward -x, the extremes to R = 11.
    arc_extent_with_radius(3, Vec3{10, 0, 0}, Vec3{0, 10, 0}, Vec3{0, 0, 0}, 10.0, PI / 2, 1.0, lo,
                           hi);
    // min y stays 0: the start grows only outward along its radius, to x = 11, and not sideways.
    expect_box(lo, hi, {-1, 0, 11, 11});
    // Clockwise from (0, 10) to (10, 0): end in quadrant 1 widens max x and min y.
    arc_extent_with_radius(2, Vec3{0, 10, 0}, Vec3{10, 0, 0}, Vec3{0, 0, 0}, 10.0, PI / 2, 1.0, lo,
                           hi);
    expect_box(lo, hi, {0, -1, 11, 11});
}

TEST(ArcExtentWithRadius, FullCircleAndDegenerateStart) {
    // Marker values reveal which components the routine writes.
    Vec3 lo{7, 7, 7}, hi{8, 8, 8};
    arc_extent_with_radius(2, Vec3{5, 0, 0}, Vec3{5, 0, 0}, Vec3{0, 0, 0}, 5.0, 2 * PI, 1.5, lo,
                           hi);
    expect_box(lo, hi, {-6.5, -6.5, 6.5, 6.5});
    EXPECT_EQ(lo.z, 7.0);  // only x and y are written

    Vec3 untouched_lo{7, 7, 7}, untouched_hi{8, 8, 8};
    arc_extent_with_radius(3, Vec3{0.0001, 0, 0}, Vec3{3, 4, 0}, Vec3{0, 0, 0}, 5.0, PI / 2, 1.0,
                           untouched_lo, untouched_hi);
    // Here a start on the centre leaves the box unwritten, unlike arc_extent_in_plane, so a caller
    // needs valid values in it beforehand.
    expect_box(untouched_lo, untouched_hi, {7, 7, 8, 8});
}

}  // namespace
