// Arcs of the sweep. A plan arc visits, row by row, the one or two runs of columns that
// the annulus |rho - r| <= Rs leaves; a node whose angle from the start (in the arc's
// sense) lies within the arc takes the profile at |rho - r|, one past the end but nearer
// the end than the start takes the profile at its distance from the end, one nearer the
// start is left (the tool was there already). An upright arc walks each line of nodes
// parallel to its plane and lowers each node to the lowest of three tool surfaces: the
// ball resting at either end and the envelope of the ball's sections along the arc.
#include "workpiece/sweep_arc.h"

#include <algorithm>
#include <cmath>

#include "workpiece/cell_range.h"
#include "workpiece/geometry.h"
#include "workpiece/move_sweep.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

// Below this distance from the centre a node is taken as the centre itself (mm).
constexpr double CENTRE_TOLERANCE = 1.0e-9;

// Angle from the start radius to the node's radius, measured in the arc's sense.
double angle_from_start(const SweepArc& arc, double du, double dv, double rho) {
    if (rho < CENTRE_TOLERANCE) return 0.0;  // every point of the arc is equally near
    const double ux = du / rho;
    const double uy = dv / rho;
    const double dot = std::clamp(arc.start_unit[0] * ux + arc.start_unit[1] * uy, -1.0, 1.0);
    double a = std::acos(dot);
    const double cross = arc.start_unit[0] * uy - arc.start_unit[1] * ux;
    if ((arc.clockwise && cross > 0.0) || (!arc.clockwise && cross < 0.0)) a = TWO_PI - a;
    return a;
}

// Candidate of a plan arc at node (i, j); returns 0 when the node lies outside the
// swept area.
int level_arc_candidate(const SweepFrame& f, const SweepArc& arc, int i, int j, float& z,
                        double& d2) {
    const double du = i * f.pitch - f.c[0];
    const double dv = j * f.pitch - f.c[1];
    const double rho = std::sqrt(du * du + dv * dv);
    const double d = std::fabs(rho - arc.radius);
    if (d > f.r_sweep) return 0;
    const double a = angle_from_start(arc, du, dv, rho);
    if (a <= arc.angle) {
        z = sweep_profile(f, f.e[2], d);
        d2 = d * d;
        return 1;
    }
    if (a - arc.angle > TWO_PI - a) return 0;  // nearer the start
    const double eu = i * f.pitch - f.e[0];
    const double ev = j * f.pitch - f.e[1];
    d2 = eu * eu + ev * ev;
    if (d2 > f.r_sweep_sq) return 0;
    z = sweep_profile_sq(f, f.e[2], d2);
    return 1;
}

// Columns low .. high (mm) of row j, within first .. last. A run ends at the first node
// outside once one was taken, when the arc is at most a half circle: then the swept part
// of a run is one stretch. A longer arc may leave a run, cross the gap between its end
// and its start and come back, so its runs are scanned whole.
void level_arc_run(SweepFrame& f, const SweepArc& arc, int j, double low, double high, int first,
                   int last) {
    const int i0 = std::max(first_index(low, f.pitch), first);
    const int i1 = std::min(centre_index(high, f.pitch), last);
    const bool stop_early = arc.angle <= PI;
    int taken = 0;
    for (int i = i0; i <= i1; ++i) {
        float z = 0.0f;
        double d2 = 0.0;
        if (level_arc_candidate(f, arc, i, j, z, d2)) {
            sweep_offer(f, i, j, z, d2);
            taken = 1;
        } else if (taken && stop_early) {
            break;
        }
    }
}

// Lowest point of the ball's section circle of radius rho centred at (centre_h, centre_w)
// above h, when it reaches h.
void rest_candidate(double h, double centre_h, double centre_w, double rho, double& z, int& found) {
    const double dh = h - centre_h;
    const double q = rho * rho - dh * dh;
    if (q < 0.0) return;
    const double zc = centre_w - std::sqrt(q);
    if (!found || zc < z) {
        z = zc;
        found = 1;
    }
}

// One end of an upright arc as the line walk reads it.
struct ArcEnd {
    double h = 0.0;       // mm, along the plane's horizontal axis
    double ball_w = 0.0;  // mm, ball-centre height
    double cosine = 0.0;  // (h - centre h) / distance from the centre
};

struct UprightArc {
    ArcEnd left, right;     // the ends at the low and the high end of the extent
    double centre_h = 0.0;  // mm
    double centre_w = 0.0;  // mm, ball-centre height over the arc's centre
    double radius = 0.0;    // mm
    int over = 1;           // 1 over the centre, -1 under it
};

ArcEnd arc_end(const SweepFrame& f, const double point[3], int h_axis) {
    ArcEnd e;
    e.h = point[h_axis];
    e.ball_w = point[2] + f.corner_height;
    const double dh = point[h_axis] - f.c[h_axis];
    const double dw = point[2] - f.c[2];
    const double dist = std::sqrt(dh * dh + dw * dw);
    e.cosine = dist > 0.0 ? dh / dist : 0.0;
    return e;
}

// Lowest tool surface above h on a line whose ball section has radius rho.
int upright_height(const UprightArc& a, double h, double rho, double& z) {
    int found = 0;
    rest_candidate(h, a.left.h, a.left.ball_w, rho, z, found);
    rest_candidate(h, a.right.h, a.right.ball_w, rho, z, found);
    // The envelope: sections touching it at distance rho toward (over) or away from
    // (under) the centre, while that point lies within the arc. Over an arc of radius at
    // most rho the touching point is no minimum and the ends decide.
    if (a.over > 0 && !(rho < a.radius)) return found;
    const double low = a.left.h - a.over * rho * a.left.cosine;
    const double high = a.right.h - a.over * rho * a.right.cosine;
    if (h < low || h > high) return found;
    const double env_r = a.radius - a.over * rho;
    const double dh = h - a.centre_h;
    const double q = env_r * env_r - dh * dh;
    if (q < 0.0) return found;
    const double ze = a.centre_w + a.over * std::sqrt(q);
    if (!found || ze < z) {
        z = ze;
        found = 1;
    }
    return found;
}

}  // namespace

void sweep_level_arc(SweepFrame& f, const SweepArc& arc) {
    if (f.s[2] > f.top_z) return;
    const double rs = f.r_sweep;
    const double outer = arc.radius + rs;
    Vec3 low{f.c[0] - outer, f.c[1] - outer, 0.0};
    Vec3 high{f.c[0] + outer, f.c[1] + outer, 0.0};
    const Vec3 start{f.s[0], f.s[1], f.s[2]};
    const Vec3 end{f.e[0], f.e[1], f.e[2]};
    const Vec3 centre{f.c[0], f.c[1], f.c[2]};
    arc_extent_with_radius(arc.clockwise ? 2 : 3, start, end, centre, arc.radius, arc.angle, rs,
                           low, high);
    int i0, i1, j0, j1;
    if (!sweep_node_range(f, low.x, high.x, low.y, high.y, i0, i1, j0, j1)) return;
    const double inner = arc.radius - rs;
    for (int j = j0; j <= j1; ++j) {
        const double dv = j * f.pitch - f.c[1];
        const double outer_sq = outer * outer - dv * dv;
        if (outer_sq < 0.0) continue;
        const double half_outer = std::sqrt(outer_sq);
        const double inner_sq = inner > 0.0 ? inner * inner - dv * dv : -1.0;
        if (inner_sq <= 0.0) {
            level_arc_run(f, arc, j, f.c[0] - half_outer, f.c[0] + half_outer, i0, i1);
            continue;
        }
        const double half_inner = std::sqrt(inner_sq);
        level_arc_run(f, arc, j, f.c[0] - half_outer, f.c[0] - half_inner, i0, i1);
        level_arc_run(f, arc, j, f.c[0] + half_inner, f.c[0] + half_outer, i0, i1);
    }
}

int sweep_upright_arc(SweepFrame& f, const SweepArc& arc, int normal_axis, double box_low_h,
                      double box_high_h, double box_low_w, int over) {
    if (box_low_w > f.top_z) return SWEEP_DONE;
    const int h_axis = 1 - normal_axis;
    const double r = f.r_cut;
    double low[2], high[2];
    low[h_axis] = box_low_h - r;
    high[h_axis] = box_high_h + r;
    low[normal_axis] = f.s[normal_axis] - r;
    high[normal_axis] = f.s[normal_axis] + r;
    int i0, i1, j0, j1;
    if (!sweep_node_range(f, low[0], high[0], low[1], high[1], i0, i1, j0, j1)) return SWEEP_DONE;
    if (over == 0) return SWEEP_REFUSED;
    UprightArc a;
    const bool toward_low = f.e[h_axis] <= f.s[h_axis];
    a.left = arc_end(f, toward_low ? f.e : f.s, h_axis);
    a.right = arc_end(f, toward_low ? f.s : f.e, h_axis);
    a.centre_h = f.c[h_axis];
    a.centre_w = f.c[2] + f.corner_height;
    a.radius = arc.radius;
    a.over = over;
    const int n0 = normal_axis == 0 ? i0 : j0, n1 = normal_axis == 0 ? i1 : j1;
    const int m0 = normal_axis == 0 ? j0 : i0, m1 = normal_axis == 0 ? j1 : i1;
    const double rb_sq = f.corner_radius * f.corner_radius;
    for (int n = n0; n <= n1; ++n) {
        const double t = std::fabs(n * f.pitch - f.s[normal_axis]);
        if (t > r || t * t > rb_sq) continue;
        const double rho = std::sqrt(rb_sq - t * t);
        for (int m = std::max(m0, first_index(a.left.h - rho, f.pitch)); m <= m1; ++m) {
            const double h = m * f.pitch;
            if (h > a.right.h + rho) break;  // a node at the ball's edge is cut, as a stamp cuts it
            double z = 0.0;
            if (!upright_height(a, h, rho, z)) continue;
            const int i = normal_axis == 0 ? n : m;
            const int j = normal_axis == 0 ? m : n;
            sweep_offer(f, i, j, static_cast<float>(z), 0.0);
        }
    }
    return SWEEP_DONE;
}
