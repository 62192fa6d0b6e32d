// The ball line's row passes against the exact surface offered to every node of the grid:
// the capsule's row spans and the float pass may leave out only nodes that the exact
// surface does not lower, so with either lanes the sweep must leave the grid exactly as
// the exact evaluation of every node does, bit for bit, on a surface whose nodes lie
// above, below and (after the previous move of a chain) level with the new surface.
#include "workpiece/ball_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "stamp_fixture.h"
#include "workpiece/ball_line_avx2.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/grid_config.h"
#include "workpiece/machine_position.h"
#include "workpiece/move_sweep.h"
#include "workpiece/sweep_lanes.h"

namespace {

// The plan distance from (u, v) to the segment from (0, 0) to (du, dv), worked directly.
double segment_distance(double du, double dv, double u, double v) {
    const double l_sq = du * du + dv * dv;
    const double t = l_sq > 0.0 ? std::clamp((u * du + v * dv) / l_sq, 0.0, 1.0) : 0.0;
    return std::hypot(u - t * du, v - t * dv);
}

TEST(CapsuleRowSpan, HoldsExactlyThePointsWithinTheRadiusOfTheSegment) {
    struct Case {
        double du, dv, radius;
    };
    const Case cases[] = {{0.5, 0.0, 5.0},  {0.0, -3.0, 2.0},  {4.0, 3.0, 1.5},
                          {-2.0, 7.0, 3.0}, {0.01, 0.02, 4.0}, {0.0, 0.0, 2.5}};
    for (const Case& c : cases) {
        for (double av = -9.0; av <= 12.0; av += 0.173) {
            double low = 0.0, high = 0.0;
            const int found = capsule_row_span(c.du, c.dv, c.radius, av, low, high);
            bool any_inside = false;
            for (double u = -12.0; u <= 12.0; u += 0.01) {
                const double d = segment_distance(c.du, c.dv, u, av);
                if (d < c.radius - 1e-9) {
                    any_inside = true;
                    EXPECT_TRUE(found && u >= low && u <= high)
                        << c.du << "," << c.dv << " row " << av << " u " << u;
                } else if (d > c.radius + 1e-9 && found) {
                    EXPECT_TRUE(u < low || u > high)
                        << c.du << "," << c.dv << " row " << av << " u " << u;
                }
            }
            if (!any_inside && found) {
                EXPECT_NEAR(low, high, 0.05) << "row " << av;
            }
        }
    }
}

class BallLineTest : public StampFixture {
  protected:
    static constexpr double SIZE = 24.0;  // mm
    static constexpr double PITCH = 0.1;  // mm

    void SetUp() override {
        StampFixture::SetUp();
        reset_move_sweep();
        reset_sweep_lanes();
        machine_position = MachinePosition{};
    }
    void TearDown() override {
        reset_move_sweep();
        reset_sweep_lanes();
        StampFixture::TearDown();
    }

    // A block whose top is a wavy surface between z 24 and 28.
    static void make_wavy_block() {
        make_block(SIZE, SIZE, 30.0, PITCH);
        HeightGrid& g = height_grid;
        for (int j = 0; j < g.ny; ++j) {
            for (int i = 0; i < g.nx; ++i) {
                const double x = i * PITCH, y = j * PITCH;
                g.heights[j * g.nx + i] =
                    static_cast<float>(26.0 + 2.0 * std::sin(x / 3.0) * std::cos(y / 4.0));
            }
        }
    }

    static int sweep_line(const Vec3& s, const Vec3& e) {
        SweepMove& m = sweep_move;
        m = SweepMove{};
        m.type = STAMP_MOVE_LINEAR;
        m.feed = 1000.0;
        for (int k = 0; k < 3; ++k) {
            m.start[k] = vec3_component(s, k);
            m.end[k] = vec3_component(e, k);
        }
        HeightGrid& g = height_grid;
        return sweep_move_fast(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1,
                               g.pitch, 1);
    }

    // The move's exact surface offered to every node of the grid whose plan distance from
    // the segment is within the cutting radius (block origin 0, no offsets, no tool shift).
    static void exact_cut(std::vector<float>& heights, const Vec3& s, const Vec3& e) {
        const CutterGeometry& g = cutter_geometry;
        SweepFrame f;
        f.s[0] = s.x, f.s[1] = s.y, f.s[2] = s.z;
        f.e[0] = e.x, f.e[1] = e.y, f.e[2] = e.z;
        f.corner_height = g.corner_centre_height;
        f.corner_radius = g.corner_radius;
        f.r_cut = g.cutting_radius;
        f.r_cut_sq = g.cutting_radius_sq;
        f.ball_form = cutting_part_is_ball(g) ? 1 : 0;
        const BallSegment b = ball_segment(f);
        const int nx = height_grid.nx;
        for (int j = 0; j < height_grid.ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                const double au = i * PITCH - f.s[0], av = j * PITCH - f.s[1];
                if (plan_segment_distance_sq(b, au, av) > f.r_cut_sq) continue;
                double z = 0.0, d2 = 0.0;
                if (!ball_line_height(f, b, au, av, z, d2)) continue;
                float& h = heights[j * nx + i];
                h = std::min(h, static_cast<float>(z));
            }
        }
    }
};

TEST_F(BallLineTest, EitherLanesCutWhatTheExactSurfaceOfEveryNodeCuts) {
    struct Tool {
        const char* name;
        double diameter, corner;
    };
    // A one-ball tool takes the closed-form sphere; a BALL whose corner does not reach its
    // cutting radius takes the tool's profile at the end balls.
    const Tool tools[] = {
        {"ball D10", 10.0, 5.0}, {"ball D6", 6.0, 3.0}, {"BALL r4 D10", 10.0, 4.0}};
    struct Move {
        const char* name;
        Vec3 s, e;
    };
    const Move moves[] = {
        {"ramp down +u", {4.0, 12.0, 25.5}, {4.5, 12.0, 25.3}},
        {"ramp up oblique", {6.13, 7.07, 24.2}, {15.71, 13.33, 27.9}},
        {"steep ramp", {12.0, 12.0, 28.5}, {12.03, 11.96, 23.0}},
        {"plunge", {9.05, 15.55, 29.0}, {9.05, 15.55, 24.5}},
        {"nearly a plunge", {15.0, 6.0, 28.0}, {15.0 + 1e-7, 6.0 - 2e-7, 24.8}},
        {"across the edge", {-3.0, 20.0, 24.0}, {10.0, 26.0, 25.0}},
        {"beside the grid", {-8.0, 5.0, 24.0}, {-6.5, 19.0, 25.0}},
    };
    for (const Tool& tool : tools) {
        for (const Move& move : moves) {
            SetUp();
            make_wavy_block();
            cylinder_tool(TOOL_TYPE_BALL, tool.diameter, tool.corner, 2);
            const std::vector<float> block(height_grid.heights,
                                           height_grid.heights + height_grid.cells);
            std::vector<float> expected = block;
            exact_cut(expected, move.s, move.e);
            for (const int lanes : {SWEEP_LANES_PORTABLE, widest_sweep_lanes()}) {
                make_wavy_block();
                sweep_lanes.kind = lanes;
                ASSERT_EQ(sweep_line(move.s, move.e), SWEEP_DONE);
                const float* h = height_grid.heights;
                EXPECT_EQ(0, std::memcmp(h, expected.data(), expected.size() * sizeof(float)))
                    << tool.name << ", " << move.name << ", lanes " << lanes;
                int pen = 0;
                for (int k = 0; k < height_grid.cells; ++k) {
                    if (height_grid.attributes[k] == current_tool.pen_colour) ++pen;
                }
                int lowered = 0;
                for (std::size_t k = 0; k < expected.size(); ++k) {
                    if (expected[k] != block[k]) ++lowered;
                }
                EXPECT_EQ(pen, lowered) << tool.name << ", " << move.name;
            }
        }
    }
}

// A raster of short ramps, each starting where the last one ended: the nodes behind each
// start lie level with its start ball up to rounding, where only the exact evaluation
// tells whether a node goes down by a last float step.
TEST_F(BallLineTest, ChainedRampsEqualTheExactSurfaceOfEveryNode) {
    std::vector<Vec3> path;
    for (int row = 0; row < 3; ++row) {
        for (int step = 0; step <= 30; ++step) {
            const double x = 4.0 + (row % 2 == 0 ? step : 30 - step) * 0.5;
            const double y = 8.0 + 0.5 * row;
            path.push_back(Vec3{x, y, 25.0 + 1.5 * std::sin(x / 2.7) * std::cos(y / 3.1)});
        }
    }
    for (const double diameter : {10.0, 6.0}) {
        SetUp();
        make_wavy_block();
        ball_tool(diameter);
        std::vector<float> expected(height_grid.heights, height_grid.heights + height_grid.cells);
        for (std::size_t k = 1; k < path.size(); ++k) {
            ASSERT_NE(path[k - 1].z, path[k].z);  // every step is a ball line
            exact_cut(expected, path[k - 1], path[k]);
        }
        for (const int lanes : {SWEEP_LANES_PORTABLE, widest_sweep_lanes()}) {
            make_wavy_block();
            sweep_lanes.kind = lanes;
            for (std::size_t k = 1; k < path.size(); ++k) {
                ASSERT_EQ(sweep_line(path[k - 1], path[k]), SWEEP_DONE);
            }
            EXPECT_EQ(0, std::memcmp(height_grid.heights, expected.data(),
                                     expected.size() * sizeof(float)))
                << "D" << diameter << ", lanes " << lanes;
        }
    }
}

// The lanes' double pass against ball_line_height node by node, compared as doubles, so
// that a difference of one rounding shows even where it would vanish in the float grid.
TEST(BallLineLanes, SurfacesEqualTheScalarEvaluationAsDoubles) {
    if (widest_sweep_lanes() != SWEEP_LANES_AVX2) GTEST_SKIP() << "no AVX2 on this processor";
    struct Segment {
        double s[3], e[3];
    };
    const Segment segments[] = {{{4.0, 12.0, 25.5}, {4.5, 12.0, 25.3}},
                                {{6.13, 7.07, 24.2}, {15.71, 13.33, 27.9}},
                                {{12.0, 12.0, 28.5}, {12.03, 11.96, 23.0}},
                                {{15.0, 6.0, 28.0}, {15.0 + 1e-7, 6.0 - 2e-7, 24.8}}};
    SweepFrame f;
    f.pitch = 0.1;
    f.corner_height = 5.0;
    f.corner_radius = 5.0;
    f.r_cut = 5.0;
    f.r_cut_sq = 25.0;
    f.ball_form = 1;
    std::vector<std::int32_t> columns(240);
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c] = static_cast<std::int32_t>(c);
    std::vector<double> z(columns.size() + 4), d2(columns.size() + 4);
    long reached = 0;
    for (const Segment& seg : segments) {
        std::copy(seg.s, seg.s + 3, f.s);
        std::copy(seg.e, seg.e + 3, f.e);
        const BallSegment b = ball_segment(f);
        for (int j = 0; j < 240; ++j) {
            const int n = static_cast<int>(columns.size()) - j % 5;  // every partial group
            ball_surfaces_avx2(f, b, j, columns.data(), n, z.data(), d2.data());
            const double av = j * f.pitch - f.s[1];
            for (int m = 0; m < n; ++m) {
                const double au = columns[m] * f.pitch - f.s[0];
                double z_ref = 0.0, d2_ref = 0.0;
                const bool cut = plan_segment_distance_sq(b, au, av) <= f.r_cut_sq &&
                                 ball_line_height(f, b, au, av, z_ref, d2_ref);
                if (!cut) {
                    ASSERT_TRUE(std::isinf(z[m])) << "row " << j << " column " << m;
                    continue;
                }
                ++reached;
                ASSERT_EQ(z[m], z_ref) << "row " << j << " column " << m;
                ASSERT_EQ(d2[m], d2_ref) << "row " << j << " column " << m;
            }
        }
    }
    EXPECT_GT(reached, 40000);  // the segments reach most of the rows
}

}  // namespace
