// The run's stamps against dense stamps, for every kind of tool the kernel cuts with a
// profile: random straight moves (level, along an axis, oblique, ramped, vertical) and
// level arcs are stepped at the move pitch as a run steps them, and once more by full
// stamps at a twentieth of that spacing. Both results are bounded node by node from the
// tool's profile of revolution over the path:
// - below by the continuous sweep (no stamp may cut deeper than the tool ever reaches);
// - above by the profile taken at the worst distance within half a stamp spacing of any
//   path point, which is how far every path point lies from some stamp: the chord error
//   of the spacing at that node.
// The tools come from select_tool, so the geometry is the one a run uses; only the entry
// points of the stamp are called, so any rewrite of its row scan is checked the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "definitions/define_settings.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "stamp_fixture.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/grid_config.h"

namespace {

constexpr double PITCH = 0.5;       // mm, work pitch and move pitch
constexpr int DENSE_FACTOR = 20;    // dense stamps per run stamp
constexpr double BLOCK = 60.0;      // mm, square block side
constexpr double TOP = 30.0;        // mm, block top
constexpr double TOLERANCE = 2e-4;  // mm, float heights and float profile values
constexpr double INF = std::numeric_limits<double>::infinity();

// One move of the test program: a straight move, or a level arc about centre.
struct Move {
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
    bool arc = false;
    bool clockwise = false;
    double centre[2] = {0, 0};
    double radius = 0.0, start_angle = 0.0, sweep = 0.0;  // mm, radians, signed radians
};

// Point at fraction f of the move (plan and tip), and the move's length in the plan.
void point_at(const Move& m, double f, double p[3]) {
    if (m.arc) {
        const double a = m.start_angle + f * m.sweep;
        p[0] = m.centre[0] + m.radius * std::cos(a);
        p[1] = m.centre[1] + m.radius * std::sin(a);
        p[2] = m.start[2];
        return;
    }
    for (int k = 0; k < 3; ++k) p[k] = m.start[k] + f * (m.end[k] - m.start[k]);
}
double plan_length(const Move& m) {
    if (m.arc) return m.radius * std::fabs(m.sweep);
    return std::hypot(m.end[0] - m.start[0], m.end[1] - m.start[1]);
}
// Stamps a run makes: ceil(L / move pitch), at least 1, L the path length.
int run_stamps(const Move& m) {
    const double dz = m.end[2] - m.start[2];
    const double l = m.arc ? plan_length(m) : std::hypot(plan_length(m), dz);
    return std::max(1, static_cast<int>(std::ceil(l / PITCH - 1e-12)));
}

// Uniform double in [lo, hi) from a generator whose sequence the standard fixes.
struct Random {
    std::mt19937_64 engine{20240611u};
    double uniform(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(engine() >> 11) * 0x1.0p-53;
    }
    int below(int n) { return static_cast<int>(engine() % static_cast<std::uint64_t>(n)); }
};

std::vector<Move> random_program(Random& rnd, int count, double max_depth) {
    std::vector<Move> moves;
    double at[3] = {BLOCK / 2, BLOCK / 2, TOP - 1.0};
    const auto clampxy = [](double v) { return std::clamp(v, 8.0, BLOCK - 8.0); };
    for (int n = 0; n < count; ++n) {
        Move m;
        std::copy(at, at + 3, m.start);
        const int kind = rnd.below(6);
        const double len = rnd.uniform(1.0, 12.0);
        const double z = rnd.uniform(TOP - max_depth, TOP + 1.0);
        m.end[2] = m.start[2];
        if (kind == 0 || kind == 1) {  // level, along x or y, either way
            const double sign = rnd.below(2) ? 1.0 : -1.0;
            m.end[0] = kind == 0 ? clampxy(m.start[0] + sign * len) : m.start[0];
            m.end[1] = kind == 1 ? clampxy(m.start[1] + sign * len) : m.start[1];
        } else if (kind == 2 || kind == 3) {  // oblique, level or ramped
            const double a = rnd.uniform(0.0, 2.0 * M_PI);
            m.end[0] = clampxy(m.start[0] + len * std::cos(a));
            m.end[1] = clampxy(m.start[1] + len * std::sin(a));
            if (kind == 3) m.end[2] = z;
        } else if (kind == 4) {  // vertical
            m.end[0] = m.start[0];
            m.end[1] = m.start[1];
            m.end[2] = z;
        } else {  // level arc about a centre off the start point
            m.arc = true;
            m.clockwise = rnd.below(2) != 0;
            m.radius = rnd.uniform(1.0, 8.0);
            const double a = rnd.uniform(0.0, 2.0 * M_PI);
            m.centre[0] = clampxy(m.start[0] - m.radius * std::cos(a));
            m.centre[1] = clampxy(m.start[1] - m.radius * std::sin(a));
            m.radius = std::hypot(m.start[0] - m.centre[0], m.start[1] - m.centre[1]);
            m.start_angle = std::atan2(m.start[1] - m.centre[1], m.start[0] - m.centre[0]);
            m.sweep = (m.clockwise ? -1.0 : 1.0) * rnd.uniform(0.3, 1.8 * M_PI);
            point_at(m, 1.0, m.end);
        }
        if (m.radius == 0.0 && m.arc) continue;
        moves.push_back(m);
        std::copy(m.end, m.end + 3, at);
    }
    return moves;
}

// The tool's surface above its tip at distance rho (mm), +inf where the stamp never cuts.
class Profile {
  public:
    Profile() {
        const CutterGeometry& g = cutter_geometry;
        radius_tool_ = current_tool.shape.type == TOOL_TYPE_RADIUS;
        if (check_modes.arbor_check == 0) {
            reach_ = g.cutting_radius;
        } else {
            reach_ = current_tool.arbor.defined ? g.holder_radius : g.shank_radius;
        }
    }
    double at(double rho) const {
        if (rho > reach_ + 1e-9) return INF;
        const CutterGeometry& g = cutter_geometry;
        if (radius_tool_ && rho * rho <= g.cutting_radius_sq) {
            if (rho * rho <= g.radius_flat_sq) return current_tool.shape.corner_height;
            const double d = g.corner_centre_radius - rho;
            return g.corner_centre_height - std::sqrt(std::max(0.0, g.corner_radius_sq - d * d));
        }
        return tool_z_at_distance_sq(0.0, g.corner_centre_height, rho * rho);
    }
    // Lowest and highest surface over distances [rho - d, rho + d]. Every profile rises
    // outward except the RADIUS tool's, which falls to its ring and rises beyond it.
    double lowest(double rho, double d) const {
        const double a = std::max(0.0, rho - d);
        const double b = rho + d;
        const double rc = cutter_geometry.corner_centre_radius;
        if (radius_tool_ && a <= rc && rc <= b) return at(rc);
        return radius_tool_ ? std::min(at(a), at(b)) : at(a);
    }
    double highest(double rho, double d) const {
        const double a = std::max(0.0, rho - d);
        return std::max(at(a), at(rho + d));
    }
    double reach() const { return reach_; }

  private:
    bool radius_tool_ = false;
    double reach_ = 0.0;
};

// Node-by-node bounds over the dense samples of the program.
struct Bounds {
    std::vector<double> lower, upper_run, upper_dense;
};

Bounds bounds_of(const std::vector<Move>& moves) {
    const HeightGrid& g = height_grid;
    const Profile profile;
    Bounds b;
    b.lower.assign(g.cells, TOP);
    b.upper_run.assign(g.cells, TOP);
    b.upper_dense.assign(g.cells, TOP);
    for (const Move& m : moves) {
        const int n = run_stamps(m);
        const int dense = n * DENSE_FACTOR;
        const double dz = std::fabs(m.end[2] - m.start[2]);
        // Half spacings in the plan and along the tool axis: every path point lies this
        // close to a run stamp or to a dense sample.
        const double run_d = plan_length(m) / (2.0 * n), run_dz = dz / (2.0 * n);
        const double dense_d = run_d / DENSE_FACTOR, dense_dz = run_dz / DENSE_FACTOR;
        const double reach = profile.reach() + run_d;
        for (int k = 0; k <= dense; ++k) {
            double q[3];
            point_at(m, static_cast<double>(k) / dense, q);
            const int i0 = std::max(0, static_cast<int>(std::ceil((q[0] - reach) / PITCH)));
            const int i1 = std::min(g.nx - 1, static_cast<int>(std::floor((q[0] + reach) / PITCH)));
            const int j0 = std::max(0, static_cast<int>(std::ceil((q[1] - reach) / PITCH)));
            const int j1 = std::min(g.ny - 1, static_cast<int>(std::floor((q[1] + reach) / PITCH)));
            for (int j = j0; j <= j1; ++j) {
                for (int i = i0; i <= i1; ++i) {
                    const double rho = std::hypot(q[0] - i * PITCH, q[1] - j * PITCH);
                    const int idx = j * g.nx + i;
                    b.lower[idx] =
                        std::min(b.lower[idx], q[2] - dense_dz + profile.lowest(rho, dense_d));
                    b.upper_run[idx] =
                        std::min(b.upper_run[idx], q[2] + run_dz + profile.highest(rho, run_d));
                    b.upper_dense[idx] = std::min(b.upper_dense[idx], q[2] + profile.at(rho));
                }
            }
        }
    }
    return b;
}

void stamp_at(const double p[3], const double prev[3], const double inc[3], int move_type,
              int index) {
    HeightGrid& g = height_grid;
    StampContext& c = stamp_context;
    c.move_type = move_type;
    for (int k = 0; k < 3; ++k) {
        c.program_position[k] = p[k];
        c.previous_point[k] = prev[k];
    }
    cut_at_position(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1, g.pitch,
                    g.cell_area, 1, index, inc[0], inc[1], inc[2]);
}

// Cuts the program with `per_stamp` stamps per run stamp; 1 steps it as a run does (with
// the move's increments, so straight moves take their swept strips), more gives full
// stamps at that many times the density.
void cut_program(const std::vector<Move>& moves, int per_stamp) {
    const double zero[3] = {0, 0, 0};
    stamp_at(moves.front().start, moves.front().start, zero, STAMP_MOVE_LINEAR, 1);
    for (const Move& m : moves) {
        const int n = run_stamps(m) * per_stamp;
        const int type = !m.arc        ? STAMP_MOVE_LINEAR
                         : m.clockwise ? STAMP_MOVE_CW_ARC
                                       : STAMP_MOVE_CCW_ARC;
        double prev[3];
        std::copy(m.start, m.start + 3, prev);
        for (int k = 1; k <= n; ++k) {
            double p[3];
            point_at(m, static_cast<double>(k) / n, p);
            const double inc[3] = {p[0] - prev[0], p[1] - prev[1], p[2] - prev[2]};
            stamp_at(p, prev, per_stamp == 1 ? inc : zero, type, k);
            std::copy(p, p + 3, prev);
        }
    }
}

// Tools by their tool-file values; each is selected from slot 1.
struct ToolCase {
    const char* name;
    int type;
    float diameter, corner_radius, taper_angle, length;
    float corner_offset, corner_height;  // RADIUS tool: centre face e and its height f
    int length_kind;
    float length_values[6];
    int arbor_sections;  // stepped holder: sections of 16, 24 mm ... 10 mm long
    int arbor_check;
    double max_depth;  // mm below the top the tip may go
};

void PrintTo(const ToolCase& t, std::ostream* os) {
    *os << t.name;
}

class StampPropertyTest : public StampFixture, public ::testing::WithParamInterface<ToolCase> {
  protected:
    void SetUp() override {
        StampFixture::SetUp();
        reset_define_settings();
        reset_tool_table();
        ASSERT_EQ(alloc_tool_tables(), 1);
        grid_config = GridConfig{};
        grid_config.work_pitch = PITCH;
        const ToolCase& t = GetParam();
        ToolShape& s = tool_table.tool_shapes[1];
        s.defined = 1;
        s.type = t.type;
        s.diameter = t.diameter;
        s.corner_radius = t.corner_radius;
        s.taper_angle = t.taper_angle;
        s.length = t.length;
        s.corner_offset = t.corner_offset;
        s.corner_height = t.corner_height;
        ToolLength& len = tool_table.tool_lengths[1];
        len.kind = t.length_kind;
        std::copy(t.length_values, t.length_values + 6, len.values);
        ArborProfile& arbor = tool_table.tool_arbors[1];
        arbor.defined = t.arbor_sections > 0;
        arbor.count = t.arbor_sections;
        for (int k = 0; k < t.arbor_sections; ++k) {
            arbor.diameters[k] = 16.0f + 8.0f * k;
            arbor.lengths[k] = 10.0f;
        }
        check_modes.arbor_check = t.arbor_check;
        select_tool(1, 0, 0.0);
        stamp_context.plane = 17;
        stamp_context.move_feed = 1000.0;
    }
    void TearDown() override {
        free_tool_tables();
        StampFixture::TearDown();
    }
};

// Nodes outside [lower, upper] (with the float tolerance), described for the failure text.
int count_outside(const std::vector<float>& result, const std::vector<double>& lower,
                  const std::vector<double>& upper, std::string& first) {
    int bad = 0;
    std::ostringstream text;
    for (std::size_t k = 0; k < result.size(); ++k) {
        const double r = result[k];
        if (r >= lower[k] - TOLERANCE && r <= upper[k] + TOLERANCE) continue;
        if (bad++ < 5) {
            text << " (" << (k % height_grid.nx) * PITCH << ", " << (k / height_grid.nx) * PITCH
                 << "): " << r << " not in [" << lower[k] << ", " << upper[k] << "];";
        }
    }
    first = text.str();
    return bad;
}

TEST_P(StampPropertyTest, RunStampsLieWithinTheChordErrorOfTheDenseSweep) {
    Random rnd;
    const std::vector<Move> moves = random_program(rnd, 45, GetParam().max_depth);
    make_block(BLOCK, BLOCK, TOP, PITCH);
    cut_program(moves, 1);
    const std::vector<float> run(height_grid.heights, height_grid.heights + height_grid.cells);
    make_block(BLOCK, BLOCK, TOP, PITCH);
    cut_program(moves, DENSE_FACTOR);
    const std::vector<float> dense(height_grid.heights, height_grid.heights + height_grid.cells);
    const Bounds b = bounds_of(moves);

    std::string where;
    EXPECT_EQ(count_outside(dense, b.lower, b.upper_dense, where), 0) << "dense:" << where;
    EXPECT_EQ(count_outside(run, b.lower, b.upper_run, where), 0) << "run:" << where;
    int cut = 0;
    for (const float h : run) cut += h < TOP - 0.01f;
    EXPECT_GT(cut, 1000);  // the program really cuts
}

const ToolCase TOOLS[] = {
    {"Flat", TOOL_TYPE_FLAT, 10, 0, 0, 20, 0, 0, LENGTH_KIND_NONE, {}, 0, 0, 8},
    {"Ball", TOOL_TYPE_BALL, 10, 5, 0, 20, 0, 0, LENGTH_KIND_NONE, {}, 0, 0, 8},
    {"Bull", TOOL_TYPE_BULL, 10, 2, 0, 20, 0, 0, LENGTH_KIND_NONE, {}, 0, 0, 8},
    // TAPERBALL R2 with a 10 degree taper: D = 2R(cos B + sin B tan B - tan B).
    {"TaperBall",
     TOOL_TYPE_TAPER_BALL,
     3.3563985f,
     2,
     10,
     15,
     0,
     2,
     LENGTH_KIND_NONE,
     {},
     0,
     0,
     10},
    {"Radius", TOOL_TYPE_RADIUS, 10, 2, 0, 20, 1.2679492f, 1, LENGTH_KIND_NONE, {}, 0, 0, 8},
    {"Length2",
     TOOL_TYPE_FLAT,
     6,
     0,
     0,
     10,
     0,
     0,
     LENGTH_KIND_LENGTH2,
     {40, 12, 3, 0, 0, 10},
     0,
     2,
     18},
    {"Length3",
     TOOL_TYPE_BALL,
     6,
     3,
     0,
     10,
     0,
     0,
     LENGTH_KIND_LENGTH3,
     {50, 10, 8, 3, 45, 12},
     0,
     2,
     20},
    {"Holder",
     TOOL_TYPE_FLAT,
     8,
     0,
     0,
     15,
     0,
     0,
     LENGTH_KIND_LENGTH,
     {12, 0, 0, 0, 0, 0},
     2,
     2,
     20},
};

INSTANTIATE_TEST_SUITE_P(EveryToolType, StampPropertyTest, ::testing::ValuesIn(TOOLS),
                         [](const ::testing::TestParamInfo<ToolCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
