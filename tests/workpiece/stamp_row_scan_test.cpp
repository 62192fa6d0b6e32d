// The kernel's row scan against the plain scan that visits every node of every half row
// (bench/reference_row_scan.cpp, the scan the kernel had before it searched for nodes):
// sequences of stamps into a rough block, each stamp cut by both scans from the same grid,
// must leave the same heights, attribute bytes and line tags bit for bit, and the same
// stamp result, engagement and required values. The cases cover the forms the scan treats
// apart (flat and ball chords, the general profile, a ball whose arc starts below its tip,
// shank and holder zones beyond the cutting radius), the check modes, the clearance tool,
// the swept strips of straight moves, fine and coarse pitches and tools near the grid edge,
// in batch runs and with the display, each with every lane pass this processor runs. Also
// the level that the row search compares float heights with, and the lane passes against
// the definition of a cut node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "reference_row_scan.h"
#include "stamp_fixture.h"
#include "workpiece/chord_lanes.h"
#include "workpiece/stamp_checks.h"
#include "workpiece/stamp_simd.h"

namespace {

constexpr double TOP = 30.0;  // mm

struct GridCopy {
    std::vector<float> heights;
    std::vector<CellAttribute> attributes;
    std::vector<std::int32_t> line_tags;
};

GridCopy copy_grid() {
    const HeightGrid& g = height_grid;
    GridCopy c;
    c.heights.assign(g.heights, g.heights + g.cells);
    c.attributes.assign(g.attributes, g.attributes + g.cells);
    c.line_tags.assign(g.line_tags, g.line_tags + g.cells);
    return c;
}

void restore_grid(const GridCopy& c) {
    const HeightGrid& g = height_grid;
    std::memcpy(g.heights, c.heights.data(), c.heights.size() * sizeof(float));
    std::memcpy(g.attributes, c.attributes.data(), c.attributes.size());
    std::memcpy(g.line_tags, c.line_tags.data(), c.line_tags.size() * sizeof(std::int32_t));
}

// Everything a stamp reports, with its heights compared by bits.
struct StampOutcome {
    GridCopy grid;
    StampResult result;
    EngagementStats engagement;
    RequiredValues required;
    int colouring = 0;
};

StampOutcome outcome() {
    return {copy_grid(), stamp_result, engagement_stats, required_values,
            height_grid.attribute_colouring};
}

// Outcomes whose grids were left out (empty) compare everything else.
void expect_same(const StampOutcome& a, const StampOutcome& b, int stamp) {
    ASSERT_EQ(a.grid.heights.size(), b.grid.heights.size());
    if (!a.grid.heights.empty()) {
        ASSERT_EQ(std::memcmp(a.grid.heights.data(), b.grid.heights.data(),
                              a.grid.heights.size() * sizeof(float)),
                  0)
            << "heights after stamp " << stamp;
    }
    ASSERT_EQ(a.grid.attributes, b.grid.attributes) << "attributes after stamp " << stamp;
    ASSERT_EQ(a.grid.line_tags, b.grid.line_tags) << "line tags after stamp " << stamp;
    const StampResult& r = a.result;
    const StampResult& s = b.result;
    EXPECT_EQ(r.holder_contact, s.holder_contact) << stamp;
    EXPECT_EQ(r.shank_contact, s.shank_contact) << stamp;
    EXPECT_EQ(r.length_contact, s.length_contact) << stamp;
    EXPECT_EQ(r.tip_contact, s.tip_contact) << stamp;
    EXPECT_EQ(r.beyond_holder_contact, s.beyond_holder_contact) << stamp;
    EXPECT_EQ(r.material_removed, s.material_removed) << stamp;
    EXPECT_EQ(r.cut_state, s.cut_state) << stamp;
    EXPECT_EQ(r.cut_kind, s.cut_kind) << stamp;
    EXPECT_EQ(r.removed_volume, s.removed_volume) << stamp;
    EXPECT_EQ(r.removed_moment, s.removed_moment) << stamp;
    EXPECT_EQ(a.engagement.min_distance, b.engagement.min_distance) << stamp;
    EXPECT_EQ(a.engagement.min_z_difference, b.engagement.min_z_difference) << stamp;
    EXPECT_EQ(a.engagement.max_distance, b.engagement.max_distance) << stamp;
    EXPECT_EQ(a.engagement.max_z_difference, b.engagement.max_z_difference) << stamp;
    EXPECT_EQ(a.required.projection_length, b.required.projection_length) << stamp;
    EXPECT_EQ(a.required.effective_length, b.required.effective_length) << stamp;
    EXPECT_EQ(a.required.neck_length, b.required.neck_length) << stamp;
    EXPECT_EQ(a.required.total_length, b.required.total_length) << stamp;
    EXPECT_EQ(a.colouring, b.colouring) << stamp;
}

enum ToolKind { FLAT, BALL, BULL, BALL_SHANK, BALL_HOLDER, BALL_LOW_ARC };

struct ScanCase {
    const char* name;
    ToolKind tool;
    double pitch;  // mm
    int arbor_check;
    int length_check;
    int optimise;  // also turns the clearance tool on
    int batch;     // a batch run without a load limit: cuts write only bytes, tags and heights
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.name;
}

// The lane passes this build has and this processor runs.
std::vector<ChordLanePassEntry> lane_passes() {
    int n = 0;
    const ChordLanePassEntry* passes = chord_lane_passes(&n);
    return std::vector<ChordLanePassEntry>(passes, passes + n);
}

class StampRowScanTest : public StampFixture,
                         public ::testing::WithParamInterface<std::tuple<ScanCase, int>> {
  protected:
    void SetUp() override {
        StampFixture::SetUp();
        const ScanCase& c = std::get<0>(GetParam());
        const std::vector<ChordLanePassEntry> passes = lane_passes();
        const int pass = std::get<1>(GetParam());
        if (pass >= static_cast<int>(passes.size())) GTEST_SKIP() << "no such lane pass here";
        chord_lane_pass = passes[static_cast<std::size_t>(pass)].pass;
        make_block(12.0, 12.0, TOP, c.pitch);
        select(c.tool);
        check_modes.arbor_check = c.arbor_check;
        check_modes.length_check = c.length_check;
        check_modes.optimise = c.optimise;
        current_tool.tool_clearance = 0.3;
        if (c.batch) {
            batch_mode = 1;
        } else {
            current_tool.limit.kind = LIMIT_KIND_LIMIT;  // the stamps sum their volume
            stamp_context.torque_volume = 1;
        }
        stamp_context.plane = 17;
        roughen();
    }
    void TearDown() override {
        chord_lane_pass = lane_passes().back().pass;
        StampFixture::TearDown();
    }

    static void select(ToolKind kind) {
        switch (kind) {
            case FLAT:
                flat_tool(4.0);
                break;
            case BALL:
                ball_tool(4.0);
                break;
            case BULL:
                cylinder_tool(TOOL_TYPE_BULL, 4.0, 0.8, 1);
                break;
            case BALL_SHANK:
                ball_tool(4.0);
                add_length2_shank(3.0, 1.0, 3.0);
                break;
            case BALL_HOLDER:
                ball_tool(4.0);
                add_length2_shank(3.0, 1.0, 2.5);
                current_tool.arbor.defined = 1;
                current_tool.arbor.kind = ARBOR_KIND_ARBOR;
                current_tool.arbor.count = 1;
                cutter_geometry.holder_radius = 3.5;
                cutter_geometry.holder_section_radius[1] = 3.5;
                cutter_geometry.holder_section_height[0] = 4.0;
                squares();
                break;
            case BALL_LOW_ARC:
                // A corner centre below the radius: the arc starts under the tip, so the
                // surface falls from the axis node to its neighbours.
                ball_tool(4.0);
                cutter_geometry.corner_centre_height = 1.5;
                break;
        }
        current_tool.tool_clearance = 0.3;
    }

    // Heights in [TOP - 3, TOP] that rise and fall over a few pitches, with single nodes
    // far below and at the top; attribute bytes of every value, so that a cut must keep
    // and replace the right bits.
    static void roughen() {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> noise(-0.4, 0.4);
        std::uniform_int_distribution<int> byte(0, 255);
        const HeightGrid& g = height_grid;
        for (int j = 0; j < g.ny; ++j) {
            for (int i = 0; i < g.nx; ++i) {
                const double x = i * g.pitch, y = j * g.pitch;
                const double z = TOP - 1.5 + std::sin(x * 1.3) * std::cos(y * 0.9) + noise(random);
                height_at(i, j) = static_cast<float>(std::min(z, TOP));
                g.attributes[j * g.nx + i] = static_cast<CellAttribute>(byte(random));
            }
        }
    }

    // One stamp by both scans from the same grid; the grid keeps the kernel's result.
    static void stamp_both(double x, double y, double z, double px, double py, double du, double dv,
                           int count) {
        const GridCopy before = copy_grid();
        const RequiredValues required_before = required_values;
        const int colouring_before = height_grid.attribute_colouring;
        stamp_row_scan = reference_scan_stamp_rows;
        stamp(x, y, z, px, py, du, dv);
        const StampOutcome reference = outcome();
        restore_grid(before);
        required_values = required_before;
        height_grid.attribute_colouring = colouring_before;
        stamp_row_scan = scan_stamp_rows;
        stamp(x, y, z, px, py, du, dv);
        expect_same(reference, outcome(), count);
    }
};

TEST_P(StampRowScanTest, CutsWhatTheScanOfEveryNodeCuts) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(-1.0, 13.0);
    std::uniform_real_distribution<double> depth(TOP - 3.5, TOP - 0.2);
    const double pitch = std::get<0>(GetParam()).pitch;
    int count = 0;
    // Plunges and short moves in every direction, every other one with the axis on a node,
    // some beyond the grid's edge.
    for (int k = 0; k < 40; ++k) {
        double x = place(random), y = place(random);
        if (k % 2 == 0) {
            x = std::round(x / pitch) * pitch;
            y = std::round(y / pitch) * pitch;
        }
        const double z = depth(random);
        const double a = k * 0.7;
        stamp_both(x, y, z, x - std::cos(a), y - std::sin(a), 0.0, 0.0, ++count);
        stamp_both(x, y, z - 0.1, x, y, 0.0, 0.0, ++count);
        if (HasFatalFailure()) return;
    }
    // Straight level moves along +u, -u, +v and -v at the node pitch and at half of it:
    // the swept strips.
    const double steps[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.5, 0}, {0, -0.5}};
    for (const auto& d : steps) {
        const double du = d[0] * pitch, dv = d[1] * pitch;
        double x = 6.0 - 20 * du + 0.013, y = 6.0 - 20 * dv + 0.029;
        const double z = depth(random);
        for (int k = 0; k < 40; ++k, x += du, y += dv) {
            stamp_both(x, y, z, x - du, y - dv, du, dv, ++count);
            if (HasFatalFailure()) return;
        }
    }
}

// Whole moves as a run steps them, stamps numbered 1, 2, ... along a ramp, each cut into
// what the stamps before it left: the move cut by the scan of every node and, from the
// same grid, by the kernel must give the same outcome after every stamp and the same grid
// after the move. Ramps up and down along u, v and the diagonals, steep and shallow (a tip
// sinking by half a micrometre a stamp), a plunge and a lift, stamps one node and a third
// of a node apart.
TEST_P(StampRowScanTest, MovesCutWhatTheScanOfEveryNodeCuts) {
    const double pitch = std::get<0>(GetParam()).pitch;
    struct Move {
        double x, y, z;     // the first stamp's tip
        double du, dv, dw;  // per stamp, in node pitches (du, dv) and mm (dw)
        int stamps;
    };
    const Move moves[] = {
        {2.013, 6.029, TOP - 1.0, 1.0, 0.0, -0.01, 60},
        {10.01, 5.97, TOP - 2.5, -1.0, 0.0, 0.02, 60},
        {6.02, 2.03, TOP - 1.5, 0.0, 1.0, -0.03, 60},
        {5.97, 10.04, TOP - 2.0, 0.0, -1.0, 0.005, 60},
        {2.5, 2.5, TOP - 1.0, 0.7, 0.7, -0.02, 60},
        {9.5, 3.0, TOP - 3.0, -0.7, 0.7, 0.04, 60},
        {3.0, 7.0, TOP - 1.2, 0.33, -0.1, -0.002, 90},
        {6.0, 6.0, TOP - 0.5, 0.0, 0.0, -0.05, 30},
        {6.5, 5.5, TOP - 3.2, 0.0, 0.0, 0.05, 30},
        {1.0, 11.0, TOP - 1.0, 1.0, -1.0, -0.2, 20},
        {8.0, 9.8, TOP - 0.8, 0.5, 0.0, -0.0005, 60},
    };
    int count = 0;
    for (const Move& m : moves) {
        const GridCopy before = copy_grid();
        const RequiredValues required_before = required_values;
        const int colouring_before = height_grid.attribute_colouring;
        const EngagementStats engagement_before = engagement_stats;
        std::vector<StampOutcome> reference;
        const double du = m.du * pitch, dv = m.dv * pitch;
        for (int pass = 0; pass < 2; ++pass) {
            stamp_row_scan = pass == 0 ? reference_scan_stamp_rows : scan_stamp_rows;
            if (pass == 1) {
                reference.push_back(outcome());  // the reference's grid after the move
                restore_grid(before);
                required_values = required_before;
                height_grid.attribute_colouring = colouring_before;
                engagement_stats = engagement_before;  // a stamp without contact keeps its z
            }
            for (int i = 1; i <= m.stamps; ++i) {
                const double x = m.x + i * du, y = m.y + i * dv, z = m.z + i * m.dw;
                stamp(x, y, z, x - du, y - dv, du, dv, m.dw, 1, i);
                StampOutcome o = outcome();
                o.grid = GridCopy{};  // grids are compared after the move
                if (pass == 0) {
                    reference.push_back(o);
                } else {
                    expect_same(reference[static_cast<std::size_t>(i - 1)], o, ++count);
                }
            }
        }
        expect_same(reference.back(), outcome(), count);
        if (HasFatalFailure()) return;
    }
}

const ScanCase SCAN_CASES[] = {
    {"flat_arbor0", FLAT, 0.1, 0, 0, 0, 0},
    {"flat_arbor3_length2", FLAT, 0.05, 3, 2, 0, 0},
    {"ball_arbor0", BALL, 0.1, 0, 0, 0, 0},
    {"ball_arbor3_fine", BALL, 0.03, 3, 0, 0, 0},
    {"ball_coarse_length1", BALL, 0.5, 3, 1, 0, 0},
    {"ball_optimise_clearance", BALL, 0.1, 0, 0, 1, 0},
    {"bull_general_profile", BULL, 0.1, 3, 0, 0, 0},
    {"ball_shank_arbor3", BALL_SHANK, 0.1, 3, 0, 0, 0},
    {"ball_shank_arbor1", BALL_SHANK, 0.1, 1, 0, 0, 0},
    {"ball_holder_arbor2", BALL_HOLDER, 0.1, 2, 0, 0, 0},
    {"ball_low_arc", BALL_LOW_ARC, 0.1, 0, 0, 0, 0},
    {"flat_batch", FLAT, 0.1, 0, 0, 0, 1},
    {"ball_batch", BALL, 0.1, 3, 0, 0, 1},
    {"ball_batch_fine", BALL, 0.04, 0, 0, 0, 1},
    {"ball_batch_coarse", BALL, 0.5, 0, 0, 0, 1},
};

std::string scan_case_name(const ::testing::TestParamInfo<std::tuple<ScanCase, int>>& info) {
    static const char* const PASS_NAMES[] = {"first_pass", "second_pass", "third_pass"};
    return std::string(std::get<0>(info.param).name) + "_" + PASS_NAMES[std::get<1>(info.param)];
}

// Lane passes by index into lane_passes(): scalar, then SSE2 and AVX2 where there are.
INSTANTIATE_TEST_SUITE_P(Cases, StampRowScanTest,
                         ::testing::Combine(::testing::ValuesIn(SCAN_CASES),
                                            ::testing::Range(0, 3)),
                         scan_case_name);

// A tool and a row for the lane passes' test: the stretch's first column lies column_offset
// columns on, so that large coordinates make large float roundings.
struct ChordCase {
    const char* name;
    int ball;
    double pitch, column_offset, axis_offset;  // axis_offset: of the axis from its column
    double corner_z, r_sq, c_sq, dv_sq;
    float flat;  // the surface on the axis
};

// Every lane pass against the definition of a cut node, worked node by node with the
// stamp's own surface: a node of the stretch is cut when its rho² is within the cutting
// radius and its surface lies below its height. Stretches of every length from one node to
// a full one, toward and away from the axis, and of rows cut whole (up to two stretches
// long) holding the axis or beside it, by each distance rule, for the flat and the ball
// form, with heights one and two float steps above, on and below the surface, at the row's
// ends; tools and rows far from the origin, high and deep, fine and coarse, surfaces near
// zero, whose float steps are smallest against the roundings of rho², axes midway between
// two columns, a ball cutting beyond its arc, a tip below the arc, and rows through the
// axis.
TEST(ChordLanePasses, EveryPassMarksTheNodesWhoseSurfaceLiesBelowTheirHeight) {
    const ChordCase cases[] = {
        {"flat D6", 0, 0.05, 0, 0.013, 23.0, 9.0, 9.0, 1.21, 20.0f},
        {"ball D6", 1, 0.05, 0, 0.013, 23.0, 9.0, 9.0, 1.21, 20.0f},
        {"ball whose arc reaches beyond its cutting radius", 1, 0.05, 0, 0.013, 23.2, 10.24, 9.0,
         1.21, 20.0f},
        {"ball D6 through the axis", 1, 0.05, 0, 0.0, 23.0, 9.0, 9.0, 0.0, 20.0f},
        {"ball D6 midway between two columns", 1, 0.05, 0, 0.025, 23.0, 9.0, 9.0, 0.0, 20.0f},
        {"ball far out and deep, midway between two columns", 1, 0.02, 60000, 0.01, -950.0, 0.25,
         0.25, 0.0, -950.5f},
        {"ball far out and high", 1, 0.25, 8000, 0.07, 480.0, 4.0, 4.0, 0.5, 478.0f},
        {"ball far out and deep", 1, 0.02, 60000, 0.003, -950.0, 0.25, 0.25, 0.01, -950.5f},
        {"ball D50 coarse", 1, 0.5, 300, 0.11, 125.0, 625.0, 625.0, 37.0, 100.0f},
        {"ball D6 with its tip at zero", 1, 0.05, 0, 0.013, 3.0, 9.0, 9.0, 0.0121, 0.0f},
        {"ball D50 coarse with its tip at zero", 1, 0.5, 300, 0.11, 25.0, 625.0, 625.0, 0.0121,
         0.0f},
        {"ball cutting beyond its arc", 1, 0.05, 0, 0.013, 23.0, 9.0, 10.24, 1.21, 20.0f},
        {"ball with its tip below the arc", 1, 0.05, 0, 0.0, 23.0, 9.0, 9.0, 0.0, 19.8f},
        {"flat far out and deep", 0, 0.1, 20000, 0.02, -700.0, 1.0, 16.0, 3.0, -700.0f},
    };
    const int nx = 2 * CHORD_ROW_STRETCH + 9;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> pick(0, 7);
    for (const ChordLanePassEntry& entry : lane_passes()) {
        for (const ChordCase& c : cases) {
            for (int rule = DISTANCE_FULL; rule <= DISTANCE_DU_ONLY; ++rule) {
                // 0: a right half row, 1: a left one, 2 to 4: a row cut whole, the
                // stretch holding the axis, wholly below it or wholly above it.
                for (int layout = 0; layout <= 4; ++layout) {
                    const int axis_above = layout == 1 ? 1 : 0;
                    const bool whole = layout >= 2;
                    StampParams p;
                    p.profile_form = c.ball ? PROFILE_FORM_BALL : PROFILE_FORM_FLAT;
                    p.flat_surface = c.flat;
                    p.corner_radius_sq = c.r_sq;
                    p.corner_z = c.corner_z;
                    const int offset = static_cast<int>(c.column_offset);
                    const int axis = offset + (whole ? nx / 2 : axis_above ? nx - 1 : 0);
                    ChordRow q;
                    q.u = axis * c.pitch + (axis_above ? c.axis_offset : -c.axis_offset);
                    q.pitch = c.pitch;
                    if (whole) q.axis_column = chord_axis_column(q, offset + nx);
                    q.dv_sq = c.dv_sq;
                    q.distance_rule = rule;
                    q.axis_above = axis_above;
                    q.c_sq = c.c_sq;
                    q.ball = c.ball;
                    q.corner_z = c.corner_z;
                    q.r_sq = c.r_sq;
                    q.flat = c.flat;
                    std::vector<float> row(static_cast<std::size_t>(offset + nx));
                    for (int n = 1; n <= (whole ? CHORD_ROW_STRETCH : CHORD_STRETCH); ++n) {
                        const int first = layout == 2   ? axis - n / 2
                                          : layout == 3 ? axis - 3 - n
                                          : layout == 4 ? axis + 3
                                                        : offset + (axis_above ? nx - n : 0);
                        for (int i = offset; i < offset + nx; ++i) {
                            const float s = cutting_surface(p, chord_rho_sq(q, i));
                            const float up = std::nextafter(s, HUGE_VALF);
                            const float down = std::nextafter(s, -HUGE_VALF);
                            const float heights[] = {up,
                                                     s,
                                                     down,
                                                     std::nextafter(up, HUGE_VALF),
                                                     std::nextafter(down, -HUGE_VALF),
                                                     s + 0.5f,
                                                     s - 0.5f,
                                                     static_cast<float>(c.corner_z + 10.0)};
                            row[static_cast<std::size_t>(i)] = heights[pick(random)];
                        }
                        float surface[CHORD_ROW_STRETCH];
                        double rho_sq[CHORD_ROW_STRETCH];
                        int base = 0;
                        std::uint64_t words[2];
                        entry.pass(q, row.data(), first, n, surface, rho_sq, &base, words);
                        ASSERT_LE(base, first);
                        ASSERT_GE(base, whole ? first : first - 7);
                        const auto cut_bit = [&words](int k) {
                            return words[k / 64] >> (k % 64) & 1;
                        };
                        // No bit for a node outside the stretch.
                        for (int k = 0; k < CHORD_ROW_STRETCH; ++k) {
                            const bool inside = k >= first - base && k < first - base + n;
                            ASSERT_TRUE(inside || !cut_bit(k))
                                << entry.name << " n " << n << " k " << k;
                        }
                        for (int i = first; i < first + n; ++i) {
                            const int k = i - base;
                            const double r = chord_rho_sq(q, i);
                            const float s = cutting_surface(p, r);
                            const bool cut = r <= q.c_sq && s < row[static_cast<std::size_t>(i)];
                            ASSERT_EQ(cut_bit(k) != 0, cut)
                                << entry.name << " " << c.name << " rule " << rule << " layout "
                                << layout << " n " << n << " k " << k;
                            if (!cut) continue;
                            ASSERT_EQ(surface[k], s) << entry.name << " n " << n << " k " << k;
                            ASSERT_EQ(rho_sq[k], r) << entry.name << " n " << n << " k " << k;
                        }
                    }
                }
            }
        }
    }
}

// The row's column of least du² against the columns around it: axes on a column, near one,
// midway between two (where rounding can make either the less), and beyond either end of the
// row, near the origin and far from it, where the roundings are largest.
TEST(ChordLanePasses, TheAxisColumnHasTheLeastRhoSquaredOfTheRow) {
    const int nx = 40;
    int rounded_away = 0;  // axes whose nearest column as rounded has not the least
    for (const double pitch : {0.02, 0.05, 0.1, 0.25}) {
        for (const int offset : {0, 60000}) {
            for (int axis = -2; axis <= nx + 1; ++axis) {
                for (const double fraction : {-0.5, -0.25, 0.0, 0.01, 0.5}) {
                    for (int ulps = -2; ulps <= 2; ++ulps) {
                        ChordRow q;
                        q.pitch = pitch;
                        q.u = (offset + axis + fraction) * pitch;
                        for (int k = 0; k < std::abs(ulps); ++k)
                            q.u = std::nextafter(q.u, ulps > 0 ? HUGE_VAL : -HUGE_VAL);
                        // The row's columns far from the axis (below offset) cannot hold the
                        // least.
                        const int row_end = offset + nx;
                        const int column = chord_axis_column(q, row_end);
                        double least = HUGE_VAL;
                        for (int i = std::max(offset - 4, 0); i < row_end; ++i)
                            least = std::min(least, chord_rho_sq(q, i));
                        ASSERT_EQ(chord_rho_sq(q, column), least)
                            << "pitch " << pitch << " axis " << offset + axis << " + " << fraction
                            << " ulps " << ulps;
                        const double nearest = std::floor(q.u / pitch + 0.5);
                        if (nearest >= offset && nearest < row_end &&
                            chord_rho_sq(q, static_cast<int>(nearest)) > least)
                            ++rounded_away;
                    }
                }
            }
        }
    }
    EXPECT_GT(rounded_away, 0) << "no axis here tells the least from the nearest as rounded";
}

// For a float h and a double x, h > x exactly when h > level_below(x): x on a float, just
// above and below one, between two, near zero of either sign, and beyond the float range.
TEST(RowSearchLevel, FloatHeightsAboveTheLevelAreThoseAboveTheDouble) {
    const double inf = std::numeric_limits<double>::infinity();
    const double xs[] = {29.5,         29.5 + 1e-12, 29.5 - 1e-12, 0.1,    -0.1,
                         -7.3 + 1e-13, 0.0,          -0.0,         1e-300, -1e-300,
                         1e300,        -1e300,       1e-46,        -1e-46, 3.4e38 * 1.0001};
    for (const double x : xs) {
        const float level = level_below(x);
        EXPECT_LE(static_cast<double>(level), x) << x;
        float h = static_cast<float>(x);
        for (int k = 0; k < 6; ++k) h = std::nextafter(h, -std::numeric_limits<float>::infinity());
        for (int k = 0; k < 12;
             ++k, h = std::nextafter(h, std::numeric_limits<float>::infinity())) {
            EXPECT_EQ(h > x, h > level) << "x " << x << " h " << h;
        }
        EXPECT_EQ(static_cast<float>(inf) > x, static_cast<float>(inf) > level) << x;
    }
}

// The search finds the first node above the level in either direction, however far, and
// never one that is only equal to it or not a number.
TEST(RowSearchLevel, SearchFindsTheFirstNodeAboveInEitherDirection) {
    std::vector<float> row(70, 1.0f);
    row[3] = std::nanf("");
    row[40] = 1.5f;
    row[41] = 2.0f;
    row[66] = 2.0f;
    EXPECT_EQ(next_above_upward(row.data(), 0, 69, 1.0f), 40);
    EXPECT_EQ(next_above_upward(row.data(), 41, 69, 1.5f), 41);
    EXPECT_EQ(next_above_upward(row.data(), 42, 69, 1.5f), 66);
    EXPECT_EQ(next_above_upward(row.data(), 42, 65, 1.5f), 66);  // none: one past the end
    EXPECT_EQ(next_above_downward(row.data(), 69, 0, 1.0f), 66);
    EXPECT_EQ(next_above_downward(row.data(), 65, 0, 1.0f), 41);
    EXPECT_EQ(next_above_downward(row.data(), 39, 0, 1.0f), -1);
    EXPECT_EQ(next_above_downward(row.data(), 65, 42, 1.0f), 41);
}

}  // namespace
