// Single stamps into a rough surface against the profile of revolution, node by node: a
// node within the tool's reach, above the tip and above the profile at its distance ends
// at exactly that profile value (float), every other node keeps its height and attribute
// byte, and the removed volume is the sum over the cut nodes. The profile comes from
// tool_z_at_distance_sq, evaluated here for every node of the grid, so any form of the
// stamp's row scan (its half rows, its pre-test, the scan beyond the cutting radius, a
// fine pitch with long rows) is checked against a second evaluation for every zone shape
// a tool file gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "stamp_fixture.h"
#include "workpiece/cutter_profile.h"

namespace {

constexpr double BLOCK = 14.0;  // mm, square block side
constexpr double TOP = 30.0;    // mm
constexpr double ROUGH = 12.0;  // mm, heights lie in [TOP - ROUGH, TOP]

struct SurfaceCase {
    const char* name;
    int type;
    float diameter, corner_radius, corner_offset, corner_height;
    float bottom_angle, bottom_angle_limit, taper_angle;
    int length_kind;
    float length_values[6];
    int arbor_check;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class StampSurfaceTest : public StampFixture, public ::testing::WithParamInterface<SurfaceCase> {
  protected:
    void SetUp() override {
        StampFixture::SetUp();
        reset_tool_table();
        ASSERT_EQ(alloc_tool_tables(), 1);
        const SurfaceCase& c = GetParam();
        ToolShape& s = tool_table.tool_shapes[1];
        s.defined = 1;
        s.type = c.type;
        s.diameter = c.diameter;
        s.corner_radius = c.corner_radius;
        s.corner_offset = c.corner_offset;
        s.corner_height = c.corner_height;
        s.bottom_angle = c.bottom_angle;
        s.bottom_angle_limit = c.bottom_angle_limit;
        s.taper_angle = c.taper_angle;
        s.length = 20.0f;
        ToolLength& len = tool_table.tool_lengths[1];
        len.kind = c.length_kind;
        std::copy(c.length_values, c.length_values + 6, len.values);
        check_modes.arbor_check = c.arbor_check;
        select_tool(1, 0, 0.0);
        current_tool.limit.kind = LIMIT_KIND_LIMIT;  // the stamp then sums the volume
        stamp_context.plane = 17;
    }
    void TearDown() override {
        free_tool_tables();
        StampFixture::TearDown();
    }
};

struct Expected {
    std::vector<float> heights;
    std::vector<std::uint8_t> cut;
    double volume = 0.0;
};

// What a plunge with the tip at (u, v, w) must leave: reach_sq bounds the nodes the tool
// may cut (the cutting radius, or the shank when the shank cuts).
Expected expected_plunge(double u, double v, double w, double reach_sq) {
    const HeightGrid& g = height_grid;
    const double corner_z = w + cutter_geometry.corner_centre_height;
    Expected e;
    e.heights.assign(g.heights, g.heights + g.cells);
    e.cut.assign(static_cast<std::size_t>(g.cells), 0);
    for (int j = 0; j < g.ny; ++j) {
        const double dv = v - j * g.pitch;
        for (int i = 0; i < g.nx; ++i) {
            const double du = u - i * g.pitch;
            const double rho_sq = du * du + dv * dv;
            const std::size_t k = static_cast<std::size_t>(j) * g.nx + i;
            const float h = e.heights[k];
            if (rho_sq > reach_sq || !(h > w)) continue;
            const float s = tool_z_at_distance_sq(w, corner_z, rho_sq);
            if (!(s < h)) continue;
            double weight = g.cell_area;
            if (j == 0 || j == g.ny - 1) weight *= 0.5;
            if (i == 0 || i == g.nx - 1) weight *= 0.5;
            e.volume += (static_cast<double>(h) - s) * weight;
            e.heights[k] = s;
            e.cut[k] = 1;
        }
    }
    return e;
}

TEST_P(StampSurfaceTest, EveryNodeEndsAtTheProfileOrKeepsItsHeight) {
    const CutterGeometry& cg = cutter_geometry;
    const double reach_sq =
        GetParam().arbor_check == 0 ? cg.cutting_radius_sq : cg.shank_radius_sq;
    std::mt19937_64 engine(77u);
    const auto uniform = [&engine](double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(engine() >> 11) * 0x1.0p-53;
    };
    // A fine pitch gives chords longer than one pass of the row scan; an odd one puts the
    // tool between nodes.
    for (const double pitch : {0.05, 0.37}) {
        reset_height_grid();
        make_block(BLOCK, BLOCK, TOP, pitch);
        HeightGrid& g = height_grid;
        for (int k = 0; k < g.cells; ++k) {
            g.heights[k] = static_cast<float>(TOP - uniform(0.0, ROUGH));
            g.attributes[k] = static_cast<CellAttribute>(k % 2 ? 0x80 : 0x01);
        }
        int cut_nodes = 0;
        for (int n = 0; n < 12; ++n) {
            // Some stamps exactly over a node, some partly beside the grid.
            double u = uniform(-3.0, BLOCK + 3.0);
            double v = uniform(-3.0, BLOCK + 3.0);
            if (n % 4 == 0) {
                u = std::round(u / pitch) * pitch;
                v = std::round(v / pitch) * pitch;
            }
            const double w = TOP - uniform(2.0, ROUGH);
            const Expected e = expected_plunge(u, v, w, reach_sq);
            const std::vector<CellAttribute> before(g.attributes, g.attributes + g.cells);
            plunge(u, v, w);
            int wrong_height = 0, wrong_byte = 0;
            for (int k = 0; k < g.cells; ++k) {
                const std::size_t i = static_cast<std::size_t>(k);
                wrong_height += g.heights[k] != e.heights[i];
                const CellAttribute keep = before[i];
                const bool byte_ok = e.cut[i] ? (g.attributes[k] & 0x0E) == current_tool.pen_colour
                                              : g.attributes[k] == keep;
                wrong_byte += !byte_ok;
                cut_nodes += e.cut[i];
            }
            SCOPED_TRACE(::testing::Message() << "pitch " << pitch << ", stamp " << n << " at ("
                                              << u << ", " << v << ", " << w << ")");
            EXPECT_EQ(wrong_height, 0);
            EXPECT_EQ(wrong_byte, 0);
            EXPECT_NEAR(stamp_result.removed_volume, e.volume,
                        1e-9 * (1.0 + std::fabs(e.volume)));
        }
        EXPECT_GT(cut_nodes, 200);  // the stamps really cut
    }
}

const SurfaceCase SURFACES[] = {
    {"Flat", TOOL_TYPE_FLAT, 10, 0, 0, 0, 0, 0, 0, LENGTH_KIND_NONE, {}, 0},
    {"Ball", TOOL_TYPE_BALL, 10, 5, 0, 0, 0, 0, 0, LENGTH_KIND_NONE, {}, 0},
    {"Bull", TOOL_TYPE_BULL, 10, 2, 0, 0, 0, 0, 0, LENGTH_KIND_NONE, {}, 0},
    {"ConeWithCorner", TOOL_TYPE_GENERAL, 10, 1, 0, 0, 20, 0, 0, LENGTH_KIND_NONE, {}, 0},
    {"FlatTipCone", TOOL_TYPE_GENERAL, 10, 0.5f, 0, 0, 30, 2, 0, LENGTH_KIND_NONE, {}, 0},
    {"TaperedFlank", TOOL_TYPE_GENERAL, 10, 1, 0, 0, 0, 0, 10, LENGTH_KIND_NONE, {}, 0},
    {"InvertedCorner", TOOL_TYPE_GENERAL, 10, -2, 0, 2, 0, 0, 0, LENGTH_KIND_NONE, {}, 0},
    {"Oval", TOOL_TYPE_OVAL, 10, 0, 5, 1.5f, 0, 0, 0, LENGTH_KIND_NONE, {}, 0},
    {"Vertical", TOOL_TYPE_VERTICAL, 10, 0, 0, 0, 0, 0, 0, LENGTH_KIND_NONE, {}, 0},
    // The shank cuts with arbor check 2: the scan goes on beyond the cutting radius.
    {"Length2Shank", TOOL_TYPE_BALL, 6, 3, 0, 0, 0, 0, 0, LENGTH_KIND_LENGTH2,
     {40, 4, 3, 0, 0, 10}, 2},
};

INSTANTIATE_TEST_SUITE_P(EveryZoneShape, StampSurfaceTest, ::testing::ValuesIn(SURFACES),
                         [](const ::testing::TestParamInfo<SurfaceCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
