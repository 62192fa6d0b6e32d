// The whole-move sweep against the stamp it replaces: the nodes it lowers and their
// heights (the exact envelope of the tool along the move, never above the stepped stamps
// and within one move pitch's scallop of them), the moves it refuses, and everything a
// cut writes besides the height.
#include "workpiece/move_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "stamp_fixture.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/grid_config.h"
#include "workpiece/machine_position.h"

namespace {

constexpr double PI = 3.14159265358979323846;
// Marks a node the tool does not reach. It compares higher than any real height, so a minimum
// search passes over it without a separate flag.
constexpr double INF = std::numeric_limits<double>::infinity();

// A move in machine coordinates as the fast run hands it over.
struct TestMove {
    int type = STAMP_MOVE_LINEAR;
    int plane = 17;  // 17 XY, 18 ZX, 19 YZ
    // Start, end and arc centre. Straight moves pass an empty centre, because is_arc keeps the
    // point and length calculations away from it.
    Vec3 s, e, c;
};

// Fills axes with the plane's first axis, its second axis and its normal. The order is cyclic, so
// ZX starts with Z: angle 0 points along +Z and a quarter turn counter-clockwise leads to +X. A
// plane number other than 18 or 19 is treated as XY.
void plane_axes_of(int plane, int axes[3]) {
    const int xy[3] = {0, 1, 2}, zx[3] = {2, 0, 1}, yz[3] = {1, 2, 0};
    const int* a = plane == 18 ? zx : (plane == 19 ? yz : xy);
    for (int k = 0; k < 3; ++k) axes[k] = a[k];
}

double comp(const Vec3& v, int k) {
    return vec3_component(v, k);
}

bool is_arc(const TestMove& m) {
    return m.type == STAMP_MOVE_CW_ARC || m.type == STAMP_MOVE_CCW_ARC;
}

// Start angle, signed swept angle and radius of an arc in its plane (counter-clockwise
// turns from the plane's first axis to its second).
void arc_angles(const TestMove& m, double& start, double& signed_sweep, double& radius) {
    // Only the two in-plane components are used. The radius comes from the start point alone, so
    // an end point off that circle affects the angle but not the radius.
    int a[3];
    plane_axes_of(m.plane, a);
    const double s0 = comp(m.s, a[0]) - comp(m.c, a[0]), s1 = comp(m.s, a[1]) - comp(m.c, a[1]);
    const double e0 = comp(m.e, a[0]) - comp(m.c, a[0]), e1 = comp(m.e, a[1]) - comp(m.c, a[1]);
    radius = std::hypot(s0, s1);
    start = std::atan2(s1, s0);
    double sweep = std::atan2(e1, e0) - start;
    // A clockwise sweep is flipped to positive, wrapped into one turn and given its sign back on
    // return. From 90 to 0 degrees clockwise, the raw -90 becomes 90 and is returned as -90. Equal
    // start and end give 0, which the first loop lifts to a full circle.
    if (m.type == STAMP_MOVE_CW_ARC) sweep = -sweep;
    while (sweep <= 1.0e-12) sweep += 2.0 * PI;
    while (sweep > 2.0 * PI + 1.0e-12) sweep -= 2.0 * PI;
    signed_sweep = m.type == STAMP_MOVE_CW_ARC ? -sweep : sweep;
}

// The point of the move at fraction tau (machine coordinates).
Vec3 move_point(const TestMove& m, double tau) {
    if (!is_arc(m)) {
        return Vec3{m.s.x + tau * (m.e.x - m.s.x), m.s.y + tau * (m.e.y - m.s.y),
                    m.s.z + tau * (m.e.z - m.s.z)};
    }
    int a[3];
    plane_axes_of(m.plane, a);
    double start, sweep, r;
    arc_angles(m, start, sweep, r);
    const double phi = start + tau * sweep;
    // Starting from the start point keeps the coordinate along the plane's normal constant, so
    // arcs are followed as level in their plane and a helical rise is not modelled.
    Vec3 p = m.s;
    vec3_component(p, a[0]) = comp(m.c, a[0]) + r * std::cos(phi);
    vec3_component(p, a[1]) = comp(m.c, a[1]) + r * std::sin(phi);
    return p;
}

// Length of the tool's path, from which step_move derives its stamp count and scallop its window.
// For an arc this is the in-plane length, radius times swept angle.
double move_length(const TestMove& m) {
    if (!is_arc(m)) return point_distance(m.s, m.e);
    double start, sweep, r;
    arc_angles(m, start, sweep, r);
    return r * std::fabs(sweep);
}

// The fixture cuts one move in two ways on the same global grid: sweep runs the whole-move code,
// while step_move lays down single stamps as the reference. A third, independent answer comes from
// envelope, which searches for the lowest tool surface numerically. Tests save the grid with
// heights and put it back with restore between the two cuts.
class MoveSweepTest : public StampFixture {
  protected:
    // Tests with a table of cases call this again for every case, with no TearDown in between, so
    // it has to bring back the starting state by itself. machine_position is reset here because
    // the offset cases change it.
    void SetUp() override {
        StampFixture::SetUp();
        reset_move_sweep();
        machine_position = MachinePosition{};
    }
    // The hooks are reset so that fake_projection does not stay installed for later tests. The
    // base fixture is torn down last, the reverse of SetUp.
    void TearDown() override {
        reset_display_hooks();
        reset_move_sweep();
        StampFixture::TearDown();
    }

    // Fills the global sweep_move, which sweep_move_fast reads in addition to its arguments. For a
    // quarter arc from (50, 70) to (70, 50) about (50, 50) this gives radius 20, start_unit (0,
    // 1), end_unit (1, 0) and arc_angle pi / 2. The angle is unsigned, since the direction is
    // carried by the type.
    static void set_sweep_move(const TestMove& m, double feed = 1000.0) {
        SweepMove& s = sweep_move;
        s = SweepMove{};
        s.type = m.type;
        s.feed = feed;
        for (int k = 0; k < 3; ++k) {
            s.start[k] = comp(m.s, k);
            s.end[k] = comp(m.e, k);
            s.centre[k] = comp(m.c, k);
        }
        plane_axes_of(m.plane, s.plane_axes);
        // A straight move keeps the default radii, angle and unit vectors of a fresh SweepMove.
        if (!is_arc(m)) return;
        double start, sweep, r;
        arc_angles(m, start, sweep, r);
        s.start_radius = r;
        s.end_radius = r;
        s.arc_angle = std::fabs(sweep);
        for (int k = 0; k < 3; ++k) {
            // The component along the plane's normal stays at its default. A helical case has
            // different start and end heights, and that difference must not leak into the unit
            // vectors.
            if (k == s.plane_axes[2]) continue;
            s.start_unit[k] = (comp(m.s, k) - comp(m.c, k)) / r;
            s.end_unit[k] = (comp(m.e, k) - comp(m.c, k)) / r;
        }
    }

    // Sets up the move and sweeps it over the whole global grid. A test that alters sweep_move by
    // hand must call sweep_move_fast directly, because this helper fills the struct anew.
    static int sweep(const TestMove& m, int run_mode = 1, double feed = 1000.0) {
        set_sweep_move(m, feed);
        HeightGrid& g = height_grid;
        return sweep_move_fast(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1,
                               g.pitch, run_mode);
    }

    // One stamp with the tool at machine point p, coming from q.
    static void stamp_at(const Vec3& p, const Vec3& q, int type, const Vec3& inc) {
        HeightGrid& g = height_grid;
        StampContext& c = stamp_context;
        // Index k counts grid axes and m is the machine axis mapped to it, so positions are
        // reordered into grid order before the block origin is taken off. Work offset and tool
        // shift are not applied here, whereas grid_point adds and subtracts them itself.
        const double origin[3] = {g.x0, g.y0, 0.0};
        double d[3];
        for (int k = 0; k < 3; ++k) {
            const int m = grid_axis_map.axis[k];
            c.program_position[k] = comp(p, m) - origin[k];
            c.previous_point[k] = comp(q, m) - origin[k];
            d[k] = comp(inc, m);
        }
        c.move_type = type;
        cut_at_position(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1, g.pitch,
                        g.cell_area, 1, 1, d[0], d[1], d[2]);
    }

    // A stamp with no travel: it cuts the full tool footprint at p. Tests use it at the start of a
    // move, since neither step_move nor a level sweep cuts the part of the footprint behind the
    // start.
    static void plunge_at(const Vec3& p) { stamp_at(p, p, STAMP_MOVE_LINEAR, Vec3{}); }

    // The move cut as the normal run cuts it: ceil(L / pitch) stamps, the last at the end.
    static void step_move(const TestMove& m, double pitch) {
        // The small subtraction keeps rounding from adding a stamp when the length is a whole
        // multiple of the pitch: a length of 60 at pitch 1 gives 60 stamps, not 61. A move of zero
        // length still gets one stamp.
        const int n = std::max(1, static_cast<int>(std::ceil(move_length(m) / pitch - 1.0e-9)));
        Vec3 prev = m.s;
        const Vec3 inc{(m.e.x - m.s.x) / n, (m.e.y - m.s.y) / n, (m.e.z - m.s.z) / n};
        for (int k = 1; k <= n; ++k) {
            // The last stamp uses the end point itself, so rounding in the interpolation cannot
            // shift where the tool stops. The first stamp is already one step past the start.
            const Vec3 p = k == n ? m.e : move_point(m, static_cast<double>(k) / n);
            // Arcs pass a zero increment because their direction changes from step to step.
            // Straight moves pass the constant step vector.
            stamp_at(p, prev, m.type, is_arc(m) ? Vec3{} : inc);
            prev = p;
        }
    }

    static std::vector<float> heights() {
        return std::vector<float>(height_grid.heights, height_grid.heights + height_grid.cells);
    }
    // The vector must come from heights() on a grid of the same size, since its whole length is
    // copied into the grid. The attributes are cleared rather than brought back, so a test that
    // needs them must read them before restoring.
    static void restore(const std::vector<float>& h) {
        std::copy(h.begin(), h.end(), height_grid.heights);
        clear_attribute_layers();
    }

    // Grid coordinates (u, v, tip w) of a machine point.
    static void grid_point(const Vec3& p, double out[3]) {
        // The third entry is the tool shift, so out[2] becomes the tip height. In the ramp with
        // offsets, a programmed z of 28.4 with work offset 1.5 and shift 1.25 puts the tip at
        // 28.65.
        const double origin[3] = {height_grid.x0, height_grid.y0, current_tool.shift};
        for (int k = 0; k < 3; ++k) {
            const int m = grid_axis_map.axis[k];
            out[k] = comp(p, m) + machine_position.work_offset[m] - origin[k];
        }
    }

    // The tool surface above node (i, j) with the tool at fraction tau; INF out of reach.
    static double surface(const TestMove& m, double tau, int i, int j) {
        double g[3];
        grid_point(move_point(m, tau), g);
        const double du = i * height_grid.pitch - g[0];
        const double dv = j * height_grid.pitch - g[1];
        const double rho_sq = du * du + dv * dv;
        // Working with squared distances avoids a square root. A node exactly on the cutting
        // radius still counts as reached.
        if (rho_sq > cutter_geometry.cutting_radius_sq) return INF;
        return tool_z_at_distance_sq(g[2], g[2] + cutter_geometry.corner_centre_height, rho_sq);
    }

    // The move sampled densely, in grid coordinates.
    static constexpr int SAMPLES = 1200;
    // The path does not depend on the node, so it is computed once per move and shared by the
    // envelope search of every node. Both ends are included, which makes SAMPLES + 1 points.
    static std::vector<std::array<double, 3>> sample_path(const TestMove& m) {
        std::vector<std::array<double, 3>> path(SAMPLES + 1);
        for (int k = 0; k <= SAMPLES; ++k) {
            grid_point(move_point(m, static_cast<double>(k) / SAMPLES), path[k].data());
        }
        return path;
    }

    // The same height as surface(), but read from a stored path point instead of recomputing the
    // move. Here x and y are grid lengths, not node indices.
    static double sample_surface(const std::vector<std::array<double, 3>>& path, int k, double x,
                                 double y) {
        const double du = x - path[k][0], dv = y - path[k][1];
        const double rho_sq = du * du + dv * dv;
        if (rho_sq > cutter_geometry.cutting_radius_sq) return INF;
        const double w = path[k][2];
        return tool_z_at_distance_sq(w, w + cutter_geometry.corner_centre_height, rho_sq);
    }

    // Lowest tool surface above (i, j) over the whole move, and where it is reached: the
    // best sample, refined by golden section between its neighbours.
    static double envelope(const TestMove& m, const std::vector<std::array<double, 3>>& path, int i,
                           int j, double& tau_best) {
        const double x = i * height_grid.pitch, y = j * height_grid.pitch;
        double best = INF;
        int k_best = 0;
        // The strict comparison keeps the first of several equal samples, so k_best marks the
        // beginning of a flat stretch and the loop further down can look for its end.
        for (int k = 0; k <= SAMPLES; ++k) {
            const double z = sample_surface(path, k, x, y);
            if (z < best) {
                best = z;
                k_best = k;
            }
        }
        // Here tau_best is left unset, so callers initialise it themselves and must not use it
        // when the result is INF.
        if (best == INF) return INF;
        // A flat bottom is lowest over a whole stretch of the move: take its middle.
        int k_last = k_best;
        while (k_last < SAMPLES && sample_surface(path, k_last + 1, x, y) <= best) ++k_last;
        tau_best = 0.5 * (k_best + k_last) / SAMPLES;
        // A stretch of at least three equal samples is a real plateau, and refining it could not
        // lower the height. Shorter runs go on to the golden section.
        if (k_last - k_best >= 2) return best;
        // The bracket reaches one sample beyond the best on each side, clamped to the ends of the
        // move. The search relies on the surface having a single low point inside it.
        double lo = std::max(0.0, (k_best - 1.0) / SAMPLES);
        double hi = std::min(1.0, (k_last + 1.0) / SAMPLES);
        // Each round keeps about 0.618 of the bracket, so 60 rounds shrink it by a factor of
        // roughly 3e-13, far below what a float height can show.
        for (int it = 0; it < 60; ++it) {
            const double a = lo + (hi - lo) * 0.381966, b = hi - (hi - lo) * 0.381966;
            if (surface(m, a, i, j) < surface(m, b, i, j))
                hi = b;
            else
                lo = a;
        }
        const double mid = 0.5 * (lo + hi);
        const double z = surface(m, mid, i, j);
        // The refined value counts only if it beats the best sample. At the rim, where the surface
        // jumps to INF, the search may settle on a worse point, and the sample is then kept.
        if (z < best) {
            best = z;
            tau_best = mid;
        }
        return best;
    }

    // How much higher the tool surface gets within half a move pitch along the move of
    // the place where it is lowest; INF when the tool leaves the node in that window.
    static double scallop(const TestMove& m, int i, int j, double tau, double z, double pitch) {
        // Half a pitch as a fraction of the move: pitch 0.5 on a length of 60 gives 0.25 / 60,
        // about 0.0042. Stamps lie at most one pitch apart, so with the plunge at the start some
        // tool position falls within this distance of the lowest point. That is what makes the
        // result an upper bound for the stepped cut.
        const double half = 0.5 * pitch / move_length(m);
        double worst = 0.0;
        for (int k = -10; k <= 10; ++k) {
            // Clamping keeps the window on the move when the lowest point is at or near one of its
            // ends.
            const double t = std::clamp(tau + half * k / 10.0, 0.0, 1.0);
            worst = std::max(worst, surface(m, t, i, j) - z);
        }
        return worst;
    }
};

// ---------------------------------------------------------------------------------------

TEST_F(MoveSweepTest, FlatBandLowersTheSameNodesAsSteppedStamps) {
    // The tool radius is 5 and the tip runs 1 below the block top. The band is 61 columns (20 to
    // 80) by 11 rows (45 to 55), 671 nodes. The half disc past the end adds 9 + 9 + 9 + 7 + 1 =
    // 35, making 706.
    make_block(100.0, 100.0, 30.0, 1.0);
    flat_tool(10.0);
    const TestMove move{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 29.0}, {80.0, 50.0, 29.0}, {}};
    const std::vector<float> block = heights();

    EXPECT_EQ(sweep(move), SWEEP_DONE);
    EXPECT_EQ(count_heights(29.0f), 706);
    int band = 0, past_end = 0;
    for (int j = 0; j < height_grid.ny; ++j) {
        for (int i = 0; i < height_grid.nx; ++i) {
            if (height_at(i, j) != 29.0f) continue;
            // Without a plunge nothing behind the start may be cut. That half disc belongs to the
            // previous move, which ended there.
            EXPECT_GE(i, 20) << "behind the start " << i << "," << j;
            (i <= 80 ? band : past_end) += 1;
        }
    }
    EXPECT_EQ(band, 671);
    EXPECT_EQ(past_end, 35);

    // The plunge adds the 35 nodes of the half disc behind the start, so the count rises from 706
    // to 741 and the stepped stamps, run after the same plunge, can be compared node by node.
    restore(block);
    plunge_at(move.s);
    EXPECT_EQ(sweep(move), SWEEP_DONE);
    const std::vector<float> swept = heights();
    EXPECT_EQ(count_heights(29.0f), 741);

    restore(block);
    plunge_at(move.s);
    step_move(move, 1.0);
    EXPECT_EQ(count_heights(29.0f), 741);
    EXPECT_EQ(heights(), swept);
}

TEST_F(MoveSweepTest, MovesAlongAGridAxisEqualSteppedStampsExactly) {
    struct Case {
        const char* name;
        bool ball;
        Vec3 s, e;
    };
    const Case cases[] = {
        {"flat +u", false, {20.3, 50.6, 28.0}, {70.1, 50.6, 28.0}},
        {"flat -v", false, {40.5, 80.2, 27.5}, {40.5, 22.7, 27.5}},
        {"ball -u", true, {75.2, 33.3, 26.4}, {25.6, 33.3, 26.4}},
        {"ball +v", true, {60.7, 20.1, 27.2}, {60.7, 79.4, 27.2}},
    };
    // Both cuts begin with the same plunge from the same block. The comparison is bit for bit,
    // with no tolerance, so the sweep must reach the same float values as the stamps and not just
    // come close.
    for (const Case& c : cases) {
        SetUp();
        make_block(100.0, 100.0, 30.0, 0.5);
        if (c.ball)
            ball_tool(10.0);
        else
            flat_tool(10.0);
        const TestMove move{STAMP_MOVE_LINEAR, 17, c.s, c.e, {}};
        const std::vector<float> block = heights();
        plunge_at(move.s);
        ASSERT_EQ(sweep(move), SWEEP_DONE) << c.name;
        const std::vector<float> swept = heights();
        restore(block);
        plunge_at(move.s);
        step_move(move, 0.5);
        EXPECT_EQ(heights(), swept) << c.name;
    }
}

// Every variant: after a plunge at the start (where the previous move left the tool) the
// sweep leaves each node at the exact envelope of the tool along the move, never above
// the stepped stamps and within the scallop of one move pitch below them.
TEST_F(MoveSweepTest, SweepIsTheEnvelopeAndBoundsTheSteppedStamps) {
    enum Tool { FLAT, BALL, BULL };
    struct Case {
        const char* name;
        Tool tool;
        TestMove move;
        int swap_xy = 0;  // grid u along machine Y
        int offsets = 0;  // block origin, work offset and tool shift not zero
    };
    const double r1 = 25.3, r2 = 20.7, rz = 18.7;
    const Vec3 c1{50.2, 49.7, 26.6}, c2{50.4, 50.1, 27.3};
    // The height of the centre is copied, so these arcs are level. The full circle case passes the
    // same angle twice, which arc_angles reads as one complete turn.
    auto on_circle = [](const Vec3& c, double r, double deg) {
        return Vec3{c.x + r * std::cos(deg * PI / 180.0), c.y + r * std::sin(deg * PI / 180.0),
                    c.z};
    };
    // In ZX angles are measured from +Z, so the counter-clockwise arc from the low x side starts
    // at -90 degrees and passes 0 at the top: the tip rises from 8.2 to 26.9. In YZ angles are
    // measured from +Y, and the same path over the centre has to be clockwise.
    const Case cases[] = {
        {"flat oblique", FLAT, {STAMP_MOVE_LINEAR, 17, {20.3, 30.7, 27.2}, {71.9, 58.4, 27.2}, {}}},
        {"ball oblique", BALL, {STAMP_MOVE_LINEAR, 17, {24.6, 70.2, 26.1}, {76.3, 41.7, 26.1}, {}}},
        {"bull rapid oblique",
         BULL,
         {STAMP_MOVE_RAPID, 17, {15.2, 15.9, 28.1}, {60.4, 80.3, 28.1}, {}}},
        {"ball level -v",
         BALL,
         {STAMP_MOVE_LINEAR, 17, {40.3, 80.2, 27.5}, {40.3, 22.6, 27.5}, {}}},
        {"ball ramp", BALL, {STAMP_MOVE_LINEAR, 17, {20.2, 20.9, 29.4}, {70.7, 60.1, 20.3}, {}}},
        {"ball ramp +u", BALL, {STAMP_MOVE_LINEAR, 17, {20.1, 50.3, 22.2}, {80.6, 50.3, 28.7}, {}}},
        {"ball ramp -v", BALL, {STAMP_MOVE_LINEAR, 17, {50.4, 80.2, 28.3}, {50.4, 20.7, 21.1}, {}}},
        {"ball plunge", BALL, {STAMP_MOVE_LINEAR, 17, {50.3, 50.6, 34.0}, {50.3, 50.6, 21.5}, {}}},
        {"flat cw quarter",
         FLAT,
         {STAMP_MOVE_CW_ARC, 17, on_circle(c1, r1, 90.0), on_circle(c1, r1, 0.0), c1}},
        {"ball ccw three quarters",
         BALL,
         {STAMP_MOVE_CCW_ARC, 17, on_circle(c2, r2, 30.0), on_circle(c2, r2, 300.0), c2}},
        {"bull ccw full circle",
         BULL,
         {STAMP_MOVE_CCW_ARC, 17, on_circle(c2, 15.3, 10.0), on_circle(c2, 15.3, 10.0), c2}},
        {"ball cw arc inside the tool",
         BALL,
         {STAMP_MOVE_CW_ARC, 17, on_circle(c2, 3.1, 80.0), on_circle(c2, 3.1, 240.0), c2}},
        {"ball zx over",
         BALL,
         {STAMP_MOVE_CCW_ARC,
          18,
          {50.3 - rz, 50.4, 8.2},
          {50.3 + rz, 50.4, 8.2},
          {50.3, 50.4, 8.2}}},
        {"ball zx under quarter",
         BALL,
         {STAMP_MOVE_CW_ARC,
          18,
          {50.3 - rz, 50.4, 27.9},
          {50.3, 50.4, 27.9 - rz},
          {50.3, 50.4, 27.9}}},
        {"ball zx over a small radius",
         BALL,
         {STAMP_MOVE_CCW_ARC, 18, {47.0, 50.4, 20.2}, {53.6, 50.4, 20.2}, {50.3, 50.4, 20.2}}},
        {"ball yz over",
         BALL,
         {STAMP_MOVE_CW_ARC,
          19,
          {50.6, 50.3 - rz, 8.4},
          {50.6, 50.3 + rz, 8.4},
          {50.6, 50.3, 8.4}}},
        {"ball yz under",
         BALL,
         {STAMP_MOVE_CCW_ARC,
          19,
          {50.6, 50.3 + rz * std::cos(250.0 * PI / 180.0),
           28.1 + rz * std::sin(250.0 * PI / 180.0)},
          {50.6, 50.3 + rz * std::cos(320.0 * PI / 180.0),
           28.1 + rz * std::sin(320.0 * PI / 180.0)},
          {50.6, 50.3, 28.1}}},
        {"ball ccw arc, axes exchanged",
         BALL,
         {STAMP_MOVE_CCW_ARC, 17, on_circle(c2, r2, 200.0), on_circle(c2, r2, 20.0), c2},
         1},
        {"ball ramp with offsets",
         BALL,
         {STAMP_MOVE_LINEAR, 17, {-10.2, 30.9, 28.4}, {40.7, 75.1, 21.3}, {}},
         0,
         1},
        {"flat cw arc with offsets",
         FLAT,
         {STAMP_MOVE_CW_ARC, 17, {5.1, 80.4, 25.2}, {30.3, 55.2, 25.2}, {5.1, 55.2, 25.2}},
         0,
         1},
    };
    const double pitch = 0.5;
    for (const Case& c : cases) {
        SetUp();
        // The block keeps its 100 by 100 size but no longer starts at the machine origin. Origin,
        // work offset and tool shift all differ, so leaving one out or applying it twice would
        // move the cut away from the envelope.
        if (c.offsets) {
            block_box.min_corner = Vec3{-30.0, 10.0, 0.0};
            block_box.max_corner = Vec3{70.0, 110.0, 30.0};
            height_grid.pitch = 1.0;
            ASSERT_EQ(lay_out_block_grid(), 1);
            ASSERT_EQ(alloc_height_grid(1), 1);
            height_grid.allocated = 1;
            init_block_and_fit_view();
            clear_attribute_layers();
            machine_position.work_offset[0] = 5.5;
            machine_position.work_offset[1] = -3.25;
            machine_position.work_offset[2] = 1.5;
        } else {
            make_block(100.0, 100.0, 30.0, 1.0);
        }
        // The envelope and the stamps both go through grid_axis_map, so the exchanged axes are
        // carried into each reference.
        if (c.swap_xy) grid_axis_map.axis[0] = 1, grid_axis_map.axis[1] = 0;
        if (c.tool == FLAT) flat_tool(10.1);
        if (c.tool == BALL) ball_tool(10.1);
        if (c.tool == BULL) cylinder_tool(TOOL_TYPE_BULL, 10.1, 2.2, 1);
        if (c.offsets) current_tool.shift = 1.25f;
        const std::vector<float> block = heights();
        plunge_at(c.move.s);
        const std::vector<float> plunged = heights();
        ASSERT_EQ(sweep(c.move), SWEEP_DONE) << c.name;
        const std::vector<float> swept = heights();
        // Going back to the plunged grid and not to the bare block gives both cuts the same
        // starting surface.
        restore(plunged);
        step_move(c.move, pitch);
        const std::vector<float> stepped = heights();
        const auto path = sample_path(c.move);
        const float top = static_cast<float>(height_grid.top_z);
        int lowered = 0, bounded = 0;
        for (int j = 0; j < height_grid.ny; ++j) {
            for (int i = 0; i < height_grid.nx; ++i) {
                const int k = j * height_grid.nx + i;
                // The sweep covers every tool position and the stamps only some of them, so a
                // stamp may leave more material but not less. The small tolerance is for float
                // rounding alone.
                ASSERT_LE(swept[k], stepped[k] + 1.0e-5f)
                    << c.name << " above stamps " << i << "," << j;
                double tau = 0.0;
                const double env = envelope(c.move, path, i, j, tau);
                // A node ends at the lowest of three heights: what the plunge left, the block top
                // and the envelope. An envelope of INF drops out of the minimum, so untouched
                // nodes are checked too.
                const double expected = std::min<double>(plunged[k], std::min<double>(top, env));
                ASSERT_NEAR(swept[k], expected, 2.0e-4) << c.name << " envelope " << i << "," << j;
                lowered += swept[k] < block[k];
                // Where the moving tool stays at or above the block top there is no cut to bound.
                // At the rim scallop returns INF, because a stamp half a pitch away may miss the
                // node completely.
                if (env >= top) continue;
                const double s = scallop(c.move, i, j, tau, env, pitch);
                if (s == INF) continue;
                ASSERT_LE(stepped[k] - swept[k], s + 2.0e-4)
                    << c.name << " scallop " << i << "," << j;
                ++bounded;
            }
        }
        // These counts keep a case from passing without testing anything, for example when the
        // tool misses the block or all nodes are skipped above.
        EXPECT_GT(lowered, 60) << c.name;
        EXPECT_GT(bounded, 40) << c.name;
    }
}

TEST_F(MoveSweepTest, BallLinesOverACutSurfaceLowerExactlyTheNodesAboveTheEnvelope) {
    // Heights set just above and just below the envelope of the moving ball: the sweep must
    // lower every node above it to it and leave every node below it untouched, so a node
    // it passes over without evaluating is one it could not have cut.
    const TestMove moves[] = {
        {STAMP_MOVE_LINEAR, 17, {20.2, 20.9, 25.4}, {70.7, 60.1, 20.3}, {}},  // long ramp
        {STAMP_MOVE_LINEAR, 17, {40.1, 50.3, 22.0}, {40.6, 50.3, 22.3}, {}},  // short step
        {STAMP_MOVE_LINEAR, 17, {50.4, 60.2, 26.3}, {49.9, 57.7, 20.1}, {}},  // steep descent
    };
    for (const TestMove& m : moves) {
        SetUp();
        make_block(100.0, 100.0, 30.0, 1.0);
        ball_tool(10.1);
        // No plunge comes first, so the envelope includes the tool standing at fraction 0 and the
        // sweep has to cut that part by itself.
        const auto path = sample_path(m);
        std::vector<double> env(static_cast<std::size_t>(height_grid.cells), INF);
        int k = 0;
        for (int j = 0; j < height_grid.ny; ++j) {
            for (int i = 0; i < height_grid.nx; ++i, ++k) {
                double tau = 0.0;
                env[k] = envelope(m, path, i, j, tau);
                // Nodes out of reach keep the block height and an envelope of INF. They land in
                // the branch below that demands an unchanged height, but are not counted as kept.
                if (env[k] == INF) continue;
                // 0.02 to 0.09 mm above or below, alternating in a pattern across the grid
                const double offset = 0.02 + 0.01 * ((i * 7 + j * 3) % 8);
                // The smallest offset, 0.02, is a hundred times the tolerance of 2e-4 used below,
                // so a node that was skipped or cut by mistake cannot pass for a correct one.
                height_at(i, j) =
                    static_cast<float>(env[k] + ((i + 2 * j) % 3 == 0 ? -offset : offset));
            }
        }
        const std::vector<float> before = heights();
        ASSERT_EQ(sweep(m), SWEEP_DONE);
        int lowered = 0, kept = 0;
        for (k = 0; k < height_grid.cells; ++k) {
            const float h = height_grid.heights[k];
            // The expected outcome is decided from the height as stored in float, the value the
            // sweep itself sees, and not from the double it was made from.
            if (env[k] < before[k]) {
                ASSERT_NEAR(h, env[k], 2.0e-4) << "node " << k;
                ++lowered;
            } else {
                ASSERT_EQ(h, before[k]) << "node " << k;
                kept += env[k] != INF;
            }
        }
        EXPECT_GT(lowered, 50);
        EXPECT_GT(kept, 25);
    }
}

TEST_F(MoveSweepTest, QuarterArcSweepsTheAnnulusAndTheEndDiscOnly) {
    make_block(100.0, 100.0, 30.0, 1.0);
    flat_tool(6.0);
    const TestMove move{
        STAMP_MOVE_CW_ARC, 17, {50.0, 70.0, 27.0}, {70.0, 50.0, 27.0}, {50.0, 50.0, 27.0}};
    // The arc has radius 20 and the tool radius 3, so the annulus runs from 17 to 23 in the
    // quadrant where both offsets are positive. The half disc at (70, 50) reaches below that
    // quadrant, and nodes shared by both are counted for the annulus only.
    EXPECT_EQ(sweep(move), SWEEP_DONE);
    int annulus = 0, end_disc = 0;
    for (int j = 0; j < height_grid.ny; ++j) {
        for (int i = 0; i < height_grid.nx; ++i) {
            const double du = i - 50.0, dv = j - 50.0;
            const double rho = std::hypot(du, dv);
            const bool in_quarter = du >= 0.0 && dv >= 0.0 && std::fabs(rho - 20.0) <= 3.0;
            const bool near_end = std::hypot(i - 70.0, dv) <= 3.0;
            annulus += in_quarter;
            end_disc += near_end && !in_quarter;
            const float expected = (in_quarter || near_end) ? 27.0f : 30.0f;
            ASSERT_EQ(height_at(i, j), expected) << i << "," << j;
        }
    }
    EXPECT_GT(annulus, 150);
    EXPECT_GT(end_disc, 10);
    // This node is 2 from the start point and so under the tool there, but it lies on the side the
    // move leads away from.
    EXPECT_EQ(height_at(48, 70), 30.0f);  // the half disc behind the start is left
}

TEST_F(MoveSweepTest, UprightArcsFollowTheBallEnvelope) {
    // Counter-clockwise half circle in ZX over its centre (centre x 50, tip at z 5, r 20)
    // with a ball of R 5: in the arc's row the circle of radius r - R about the centre's
    // ball-centre height, then the ball resting at the nearer end.
    make_block(100.0, 100.0, 30.0, 1.0);
    ball_tool(10.0);
    const TestMove over{
        STAMP_MOVE_CCW_ARC, 18, {30.0, 50.0, 5.0}, {70.0, 50.0, 5.0}, {50.0, 50.0, 5.0}};
    EXPECT_EQ(sweep(over), SWEEP_DONE);
    for (int i = 0; i < height_grid.nx; ++i) {
        const double x = std::fabs(i - 50.0);
        double z = 30.0;
        // The ball centre runs 5 above the tip, so heights are measured from 10. At the middle the
        // inner circle gives 10 + 15 = 25, equal to the tip at the top of the arc (5 + 20). At x =
        // 15 both branches give 10, so the profile has no step.
        if (x < 15.0)
            z = 10.0 + std::sqrt(15.0 * 15.0 - x * x);
        else if (x <= 25.0)
            z = 10.0 - std::sqrt(std::max(0.0, 25.0 - (x - 20.0) * (x - 20.0)));
        EXPECT_NEAR(height_at(i, 50), std::min(z, 30.0), 1.0e-5) << i;
    }
    // The same half circle in YZ, counter-clockwise from y 30 to y 70 about a centre at
    // tip height 25: it runs under its centre, and the row of the plane follows the outer
    // circle of radius r + R.
    SetUp();
    make_block(100.0, 100.0, 30.0, 1.0);
    ball_tool(10.0);
    const TestMove under{
        STAMP_MOVE_CCW_ARC, 19, {40.0, 30.0, 25.0}, {40.0, 70.0, 25.0}, {40.0, 50.0, 25.0}};
    EXPECT_EQ(sweep(under), SWEEP_DONE);
    for (int j = 0; j < height_grid.ny; ++j) {
        const double y = j - 50.0;
        // The ball centre turns about height 25 + 5 = 30 and the outer circle has radius 20 + 5 =
        // 25. At y = 0 this gives 30 - 25 = 5, and at 25 from the centre it meets the block top.
        const double z = std::fabs(y) < 25.0 ? 30.0 - std::sqrt(625.0 - y * y) : 30.0;
        EXPECT_NEAR(height_at(40, j), std::min(z, 30.0), 1.0e-5) << j;
    }
    EXPECT_FLOAT_EQ(height_at(40, 50), 5.0f);
}

TEST_F(MoveSweepTest, RefusedMovesCutNothing) {
    struct Case {
        const char* name;
        int tool_type;
        TestMove move;
    };
    // In the first case ZX angles start at +Z, so the clockwise arc goes from -90 to 0 degrees the
    // long way round, 270 degrees. The YZ case turns 270 degrees counter-clockwise, from -90 to
    // 180.
    const Case cases[] = {
        {"zx three quarters",
         TOOL_TYPE_BALL,
         {STAMP_MOVE_CW_ARC, 18, {30.0, 50.0, 20.0}, {50.0, 50.0, 40.0}, {50.0, 50.0, 20.0}}},
        {"yz three quarters",
         TOOL_TYPE_BALL,
         {STAMP_MOVE_CCW_ARC, 19, {50.0, 50.0, 0.0}, {50.0, 30.0, 20.0}, {50.0, 50.0, 20.0}}},
        {"zx arc, flat tool",
         TOOL_TYPE_FLAT,
         {STAMP_MOVE_CCW_ARC, 18, {30.0, 50.0, 20.0}, {70.0, 50.0, 20.0}, {50.0, 50.0, 20.0}}},
        {"ramp, flat tool",
         TOOL_TYPE_FLAT,
         {STAMP_MOVE_LINEAR, 17, {20.0, 20.0, 29.0}, {60.0, 60.0, 25.0}, {}}},
        {"helical arc",
         TOOL_TYPE_BALL,
         {STAMP_MOVE_CW_ARC, 17, {50.0, 70.0, 28.0}, {70.0, 50.0, 26.0}, {50.0, 50.0, 28.0}}},
        {"nurbs",
         TOOL_TYPE_BALL,
         {STAMP_MOVE_NURBS, 17, {20.0, 20.0, 28.0}, {60.0, 60.0, 28.0}, {}}},
        {"radius tool",
         TOOL_TYPE_RADIUS,
         {STAMP_MOVE_LINEAR, 17, {20.0, 20.0, 28.0}, {60.0, 60.0, 28.0}, {}}},
    };
    for (const Case& c : cases) {
        SetUp();
        make_block(100.0, 100.0, 30.0, 1.0);
        ball_tool(10.0);
        // Only the type is replaced, and the geometry stays that of the ball. A refusal of the
        // flat or radius tool therefore depends on the type and not on its dimensions.
        current_tool.shape.type = c.tool_type;
        const std::vector<float> block = heights();
        // A refused move must leave the grid as it was, so that the caller can still cut it with
        // stamps.
        EXPECT_EQ(sweep(c.move), SWEEP_REFUSED) << c.name;
        EXPECT_EQ(heights(), block) << c.name;
        EXPECT_EQ(stamp_result.material_removed, 0) << c.name;
        EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT) << c.name;
    }
}

TEST_F(MoveSweepTest, NothingIsCutAboveTheBlockOrBesideTheGrid) {
    // These moves are handled and simply remove nothing, hence SWEEP_DONE and not SWEEP_REFUSED.
    // Among them is a move about 0.00006 long deep in the block, which counts as no travel. In the
    // third case the rim ends at x = -15, still outside the grid.
    const TestMove cases[] = {
        {STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 30.5}, {80.0, 50.0, 30.5}, {}},
        {STAMP_MOVE_LINEAR, 17, {20.0, 150.0, 20.0}, {80.0, 170.0, 20.0}, {}},
        {STAMP_MOVE_LINEAR, 17, {-40.0, 50.0, 20.0}, {-20.0, 50.0, 20.0}, {}},
        {STAMP_MOVE_LINEAR, 17, {50.0, 50.0, 20.0}, {50.00005, 50.00003, 20.0}, {}},
        {STAMP_MOVE_CW_ARC, 17, {50.0, 70.0, 30.5}, {70.0, 50.0, 30.5}, {50.0, 50.0, 30.5}},
        {STAMP_MOVE_CCW_ARC, 18, {30.0, 50.0, 30.5}, {70.0, 50.0, 30.5}, {50.0, 50.0, 30.5}},
        {STAMP_MOVE_CCW_ARC, 18, {30.0, 150.0, 5.0}, {70.0, 150.0, 5.0}, {50.0, 150.0, 5.0}},
    };
    for (const TestMove& m : cases) {
        SetUp();
        make_block(100.0, 100.0, 30.0, 1.0);
        ball_tool(10.0);
        // All flags start at 1 so that the checks below prove the sweep clears them even when it
        // cuts nothing.
        stamp_result.material_removed = stamp_result.shank_contact = 1;
        stamp_result.holder_contact = stamp_result.tip_contact = 1;
        EXPECT_EQ(sweep(m), SWEEP_DONE) << m.s.x << " " << m.s.y << " " << m.s.z;
        EXPECT_EQ(count_heights(30.0f), height_grid.cells) << m.s.x << " " << m.s.y;
        EXPECT_EQ(stamp_result.material_removed, 0);
        EXPECT_EQ(stamp_result.shank_contact + stamp_result.holder_contact, 0);
        EXPECT_EQ(stamp_result.tip_contact, 0);
        EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    }
}

TEST_F(MoveSweepTest, BandsEndingLeftOfNodeZeroLeaveItAlone) {
    // A band whose far edge lies at u = -0.3 must not reach column 0, and a move toward
    // smaller v that starts just below row 0 has row 0 behind it.
    make_block(20.0, 20.0, 10.0, 1.0);
    flat_tool(10.0);
    // The tool radius is 5, so the band ends at -5.3 + 5 = -0.3. Plain conversion to int would
    // turn that into 0, which is a real column.
    EXPECT_EQ(sweep({STAMP_MOVE_LINEAR, 17, {-5.3, 2.0, 5.0}, {-5.3, 18.0, 5.0}, {}}), SWEEP_DONE);
    EXPECT_EQ(count_heights(10.0f), height_grid.cells);
    // At its start the disc covers rows up to v = 4.5, but all of them are behind the direction of
    // travel. The next move checks the same for columns.
    EXPECT_EQ(sweep({STAMP_MOVE_LINEAR, 17, {10.0, -0.5, 5.0}, {10.0, -20.0, 5.0}, {}}),
              SWEEP_DONE);
    EXPECT_EQ(count_heights(10.0f), height_grid.cells);
    EXPECT_EQ(sweep({STAMP_MOVE_LINEAR, 17, {-0.5, 10.0, 5.0}, {-20.0, 10.0, 5.0}, {}}),
              SWEEP_DONE);
    EXPECT_EQ(count_heights(10.0f), height_grid.cells);
}

TEST_F(MoveSweepTest, HolderSectionWidensTheBandAndReportsContacts) {
    // FLAT D10 in a holder of radius 8 whose face lies 3 above the tip.
    auto holder_tool = [] {
        flat_tool(10.0, 2);
        current_tool.arbor.defined = 1;
        current_tool.arbor.count = 1;
        cutter_geometry.holder_section_height[0] = 3.0;
        cutter_geometry.holder_section_radius[1] = 8.0;
        cutter_geometry.holder_radius = 8.0;
        squares();
    };
    for (const int arbor_check : {2, 3}) {
        SetUp();
        make_block(100.0, 100.0, 30.0, 1.0);
        holder_tool();
        check_modes.arbor_check = arbor_check;
        EXPECT_EQ(sweep({STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 25.0}, {80.0, 50.0, 25.0}, {}}),
                  SWEEP_DONE);
        // The tip runs at 25 and the holder face at 25 + 3 = 28. The node 5 away is still under
        // the cutter, the one 8 away is exactly on the holder's edge, and the one 9 away is
        // untouched.
        EXPECT_FLOAT_EQ(height_at(50, 50), 25.0f);
        EXPECT_FLOAT_EQ(height_at(50, 55), 25.0f);
        EXPECT_FLOAT_EQ(height_at(50, 58), 28.0f);  // the holder face cuts out to 8
        EXPECT_FLOAT_EQ(height_at(50, 59), 30.0f);
        const CellAttribute outer = attribute_at(50, 57);
        // The ring cut by the holder carries the paint mark in both modes, on top of the pen byte.
        // Nodes cut by the cutter itself hold the plain pen byte.
        EXPECT_EQ(outer & CELL_PAINT_MARK, CELL_PAINT_MARK) << arbor_check;
        EXPECT_EQ(outer & ~CELL_PAINT_MARK, cell_pen_byte(2));
        EXPECT_EQ(attribute_at(50, 53), cell_pen_byte(2)) << arbor_check;
        // Mode 2 marks only what the holder cuts. Mode 3 also reports the contact, marks
        // neighbouring nodes that were not cut and records the engagement figures.
        if (arbor_check == 2) {
            EXPECT_EQ(stamp_result.holder_contact, 0);
            EXPECT_EQ(attribute_at(50, 59) & CELL_PAINT_MARK, 0);  // no neighbour marks
            EXPECT_EQ(height_grid.attribute_colouring, ATTRIBUTE_COLOURING_NONE);
        } else {
            EXPECT_EQ(stamp_result.holder_contact, 1);
            EXPECT_EQ(stamp_result.shank_contact, 0);
            EXPECT_EQ(attribute_at(50, 59) & CELL_PAINT_MARK, CELL_PAINT_MARK);
            EXPECT_EQ(height_grid.attribute_colouring, ATTRIBUTE_COLOURING_SOME);
            EXPECT_DOUBLE_EQ(engagement_stats.max_distance, 8.0);
            EXPECT_DOUBLE_EQ(engagement_stats.max_z_difference, 3.0);
        }
    }
}

TEST_F(MoveSweepTest, RapidCutsAndCompensationAlarmsPaint) {
    struct Case {
        const char* name;
        TestMove move;
        double feed;
        int rapid_check, alarm;
        bool painted;
    };
    const TestMove rapid{STAMP_MOVE_RAPID, 17, {20.0, 50.0, 28.0}, {60.0, 50.0, 28.0}, {}};
    const TestMove line{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 28.0}, {60.0, 50.0, 28.0}, {}};
    const TestMove arc{
        STAMP_MOVE_CW_ARC, 17, {50.0, 70.0, 28.0}, {70.0, 50.0, 28.0}, {50.0, 50.0, 28.0}};
    // A straight move whose feed equals rapid_feedrate is painted like a rapid, but only with
    // rapid_check on. An arc at the same feed is not, and is painted only through the compensation
    // alarm.
    const Case cases[] = {
        {"rapid", rapid, 1000.0, 1, 0, true},
        {"rapid, check off", rapid, 1000.0, 0, 0, false},
        {"line at rapid feed", line, 5000.0, 1, 0, true},
        {"line", line, 1000.0, 1, 0, false},
        {"arc at rapid feed", arc, 5000.0, 1, 0, false},
        {"arc with compensation alarm", arc, 1000.0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SetUp();
        make_block(100.0, 100.0, 30.0, 1.0);
        flat_tool(6.0);
        check_modes.rapid_check = c.rapid_check;
        stamp_context.rapid_feedrate = 5000.0;
        // Alarm painting is enabled in every case, so the alarm flag itself is what separates the
        // last case from the others.
        stamp_context.paint_compensation_alarm = 1;
        stamp_context.compensation_alarm = c.alarm;
        EXPECT_EQ(sweep(c.move, 1, c.feed), SWEEP_DONE);
        int cut = 0, painted = 0, painted_uncut = 0;
        for (int k = 0; k < height_grid.cells; ++k) {
            const bool lowered = height_grid.heights[k] < 30.0f;
            const bool mark = (height_grid.attributes[k] & CELL_PAINT_MARK) != 0;
            cut += lowered;
            painted += lowered && mark;
            painted_uncut += !lowered && mark;
        }
        EXPECT_GT(cut, 100) << c.name;
        // Painting is all or nothing: either every lowered node carries the mark or none does.
        EXPECT_EQ(painted, c.painted ? cut : 0) << c.name;
        EXPECT_EQ(painted_uncut > 0, c.painted) << c.name;  // the neighbours around the cut
    }
}

TEST_F(MoveSweepTest, CutNodesTakePenByteLineTagAndWatchedCell) {
    make_block(100.0, 100.0, 30.0, 1.0);
    flat_tool(6.0, 3);
    // A recognisable byte is placed in all cells first. It shows that a cut replaces the whole
    // attribute and that cells outside the band are not written.
    std::fill(height_grid.attributes, height_grid.attributes + height_grid.cells, 0xB1);
    stamp_context.move_line = 77;
    stamp_context.compensated = 1;
    watched_cell.index = 50 * height_grid.nx + 40;
    watched_cell.exact_height = 1;
    // The picked height equals the node's height before the cut, so lowering this node has to
    // raise measured_point_cut.
    watched_cell.height = 30.0f;
    const TestMove move{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 28.0}, {60.0, 50.0, 28.0}, {}};
    EXPECT_EQ(sweep(move), SWEEP_DONE);
    EXPECT_EQ(attribute_at(40, 50), cell_pen_byte(3));  // the whole byte
    EXPECT_EQ(attribute_at(40, 60), 0xB1);
    // The tag is the move's line number, negative here because compensated is set.
    EXPECT_EQ(height_grid.line_tags[50 * height_grid.nx + 40], -77);
    EXPECT_EQ(height_grid.line_tags[60 * height_grid.nx + 40], 0);
    EXPECT_EQ(stamp_result.material_removed, 1);
    EXPECT_EQ(stamp_result.measured_point_cut, 1);
    EXPECT_EQ(height_grid.state, MODEL_STATE_CUT);

    // The watched node no longer has its picked height, or the run is a batch run.
    watched_cell.height = 29.0f;
    // The first sweep left the node at 28, so the picked height of 29 does not match. The flag was
    // 1 after that sweep, so reading 0 here also shows that each sweep starts it afresh.
    const TestMove deeper{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 27.0}, {60.0, 50.0, 27.0}, {}};
    EXPECT_EQ(sweep(deeper), SWEEP_DONE);
    EXPECT_EQ(stamp_result.measured_point_cut, 0);
    watched_cell.exact_height = 0;
    batch_mode = 1;
    const TestMove deepest{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 26.0}, {60.0, 50.0, 26.0}, {}};
    EXPECT_EQ(sweep(deepest), SWEEP_DONE);
    EXPECT_EQ(stamp_result.measured_point_cut, 0);
    EXPECT_FLOAT_EQ(height_at(40, 50), 26.0f);

    // Without the line layer no tag is written.
    batch_mode = 0;
    grid_config.line_layer_enabled = 0;
    // This row was not cut before, so its tag is still 0 and a stray write would show.
    const TestMove other{STAMP_MOVE_LINEAR, 17, {20.0, 20.0, 28.0}, {60.0, 20.0, 28.0}, {}};
    EXPECT_EQ(sweep(other), SWEEP_DONE);
    EXPECT_FLOAT_EQ(height_at(40, 20), 28.0f);
    EXPECT_EQ(height_grid.line_tags[20 * height_grid.nx + 40], 0);
}

// The kernel's grid view that the sweep leaves behind keeps the grid's line layer (none
// without it), so whatever cuts through that view next still tags its nodes.
TEST_F(MoveSweepTest, KernelGridViewKeepsTheLineLayer) {
    make_block(100.0, 100.0, 30.0, 1.0);
    flat_tool(6.0);
    const TestMove move{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 28.0}, {60.0, 50.0, 28.0}, {}};
    ASSERT_NE(height_grid.line_tags, nullptr);
    EXPECT_EQ(sweep(move), SWEEP_DONE);
    EXPECT_EQ(cut_grid.line_tags, height_grid.line_tags);
    EXPECT_EQ(cut_grid.heights, height_grid.heights);
    // Only the setting changes and the layer stays allocated. The view must follow the setting and
    // not the pointer it was given.
    grid_config.line_layer_enabled = 0;
    const TestMove deeper{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 27.0}, {60.0, 50.0, 27.0}, {}};
    EXPECT_EQ(sweep(deeper), SWEEP_DONE);
    EXPECT_EQ(cut_grid.line_tags, nullptr);
}

// A stand-in for the view's projection: node (i, j) at height z lands on pixel (i, j + z).
struct ProjectionLog {
    // The number of projected nodes and the rectangle they should give, which fake_projection
    // widens alongside the real one.
    int calls = 0;
    DirtyRect expected;
};
// A global, because fake_projection receives no context argument through which a test could hand
// it a log.
ProjectionLog projection_log;

// Works for a first point only if the rectangle starts inverted, with its minima above its maxima,
// as a default DirtyRect must here. Otherwise the old bounds survive.
void widen(DirtyRect* r, int x, int y) {
    r->max_x = std::max(r->max_x, x);
    r->max_y = std::max(r->max_y, y);
    r->min_x = std::min(r->min_x, x);
    r->min_y = std::min(r->min_y, y);
}

void fake_projection(int column, int row, int index, float height, DirtyRect* rect) {
    ++projection_log.calls;
    // Reading the grid through the index checks two things at once: that index and height belong
    // together, and that the node was stored before the hook ran.
    EXPECT_EQ(height_grid.heights[index], height);  // the height is written first
    widen(rect, column, row + static_cast<int>(height));
    widen(&projection_log.expected, column, row + static_cast<int>(height));
}

TEST_F(MoveSweepTest, RunModeTwoReprojectsEveryLoweredNode) {
    make_block(100.0, 100.0, 30.0, 1.0);
    flat_tool(6.0);
    display_hooks.update_node_projection = fake_projection;
    const TestMove move{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 28.0}, {60.0, 50.0, 28.0}, {}};

    // A leftover maximum of 500 would survive widening, since the cut reaches only column 60 + 3 =
    // 63. The check on max_x therefore fails unless the sweep empties the rectangle first.
    dirty_rect = DirtyRect{500, 500, 400, 400};  // stale: run mode 2 starts it empty
    projection_log = ProjectionLog{};
    EXPECT_EQ(sweep(move, 2), SWEEP_DONE);
    // One call per lowered node is expected: a node must be neither left out nor projected twice.
    const int lowered = height_grid.cells - count_heights(30.0f);
    EXPECT_EQ(projection_log.calls, lowered);
    EXPECT_EQ(dirty_rect.min_x, projection_log.expected.min_x);
    EXPECT_EQ(dirty_rect.max_x, projection_log.expected.max_x);
    EXPECT_EQ(dirty_rect.min_y, projection_log.expected.min_y);
    EXPECT_EQ(dirty_rect.max_y, projection_log.expected.max_y);
    EXPECT_EQ(dirty_rect.min_x, 20);  // nothing behind the start
    EXPECT_EQ(dirty_rect.max_x, 63);

    // Run mode 1 neither projects nor resets the rectangle; batch mode never projects.
    const DirtyRect stale{500, 500, 400, 400};
    dirty_rect = stale;
    projection_log = ProjectionLog{};
    const TestMove deeper{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 27.0}, {60.0, 50.0, 27.0}, {}};
    EXPECT_EQ(sweep(deeper, 1), SWEEP_DONE);
    EXPECT_EQ(projection_log.calls, 0);
    EXPECT_EQ(dirty_rect.max_x, 500);
    batch_mode = 1;
    const TestMove deepest{STAMP_MOVE_LINEAR, 17, {20.0, 50.0, 26.0}, {60.0, 50.0, 26.0}, {}};
    EXPECT_EQ(sweep(deepest, 2), SWEEP_DONE);
    EXPECT_EQ(projection_log.calls, 0);
    // Batch mode is checked in the wrapper as well, so a direct call does not reach the hook
    // either.
    update_node_projection(1, 1, 101, 5.0f);
    EXPECT_EQ(projection_log.calls, 0);
    EXPECT_FLOAT_EQ(height_at(40, 50), 26.0f);
}

TEST_F(MoveSweepTest, NegativeStartRadiusTurnsTheRadiusVectors) {
    make_block(100.0, 100.0, 30.0, 1.0);
    ball_tool(8.0);
    const TestMove move{
        STAMP_MOVE_CCW_ARC, 17, {70.0, 50.0, 27.0}, {50.0, 70.0, 27.0}, {50.0, 50.0, 27.0}};
    const std::vector<float> block = heights();
    EXPECT_EQ(sweep(move), SWEEP_DONE);
    const std::vector<float> plain = heights();
    restore(block);
    // The struct is filled and then altered by hand, so sweep_move_fast is called directly. Going
    // through sweep() would overwrite the negated values.
    set_sweep_move(move);
    SweepMove& m = sweep_move;
    // Radius -20 with unit vector (-1, 0) describes the same start point as 20 with (1, 0), so the
    // cut has to come out identical.
    m.start_radius = -m.start_radius;
    m.end_radius = -m.end_radius;
    for (int k = 0; k < 3; ++k) {
        m.start_unit[k] = -m.start_unit[k];
        m.end_unit[k] = -m.end_unit[k];
    }
    HeightGrid& g = height_grid;
    EXPECT_EQ(sweep_move_fast(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1,
                              g.pitch, 1),
              SWEEP_DONE);
    EXPECT_EQ(heights(), plain);
    // m refers to the global sweep_move, so these lines check that the sweep stored the positive
    // radii and turned vectors back into it and did not merely use them internally.
    EXPECT_DOUBLE_EQ(m.start_radius, 20.0);
    EXPECT_DOUBLE_EQ(m.end_radius, 20.0);
    EXPECT_DOUBLE_EQ(m.start_unit[0], 1.0);
    EXPECT_DOUBLE_EQ(m.end_unit[1], 1.0);
}

}  // namespace
