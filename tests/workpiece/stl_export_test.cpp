// STL export: the uncut block's exact file, the three forms agreeing, outward normals and a
// closed solid (its enclosed volume equals the volume under the surface), and failures.
#include "workpiece/stl_export.h"

#include <cmath>
#include <string>

#include "workpiece/model_export.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

class StlExportTest : public WorkpieceFileTest {};

struct Triangle {
    float normal[3];
    float v[3][3];
};

std::uint32_t swap_bits(std::uint32_t v) {
    return __builtin_bswap32(v);
}

// Reads a binary STL (big_endian: every 4-byte value swapped) back into triangles.
std::vector<Triangle> read_binary(const std::vector<std::uint8_t>& f, bool big_endian) {
    std::vector<Triangle> triangles;
    std::uint32_t count = value_at<std::uint32_t>(f, 80);
    if (big_endian) count = swap_bits(count);
    for (std::uint32_t t = 0; t < count; ++t) {
        float values[12];
        for (int k = 0; k < 12; ++k) {
            std::uint32_t bits = value_at<std::uint32_t>(f, 84 + 50 * t + 4 * k);
            if (big_endian) bits = swap_bits(bits);
            std::memcpy(&values[k], &bits, 4);
        }
        Triangle tri;
        std::memcpy(tri.normal, values, sizeof tri.normal);
        std::memcpy(tri.v, values + 3, sizeof tri.v);
        triangles.push_back(tri);
        EXPECT_EQ(value_at<std::uint16_t>(f, 84 + 50 * t + 48), 0);
    }
    return triangles;
}

std::vector<Triangle> export_binary(const std::string& name) {
    EXPECT_EQ(export_model(EXPORT_STL_BINARY, name, 0), 1);
    return read_binary(read_bytes(name), false);
}

// Volume enclosed by the triangles (positive when they face outwards).
double enclosed_volume(const std::vector<Triangle>& triangles) {
    double volume = 0.0;
    for (const Triangle& t : triangles) {
        const float* a = t.v[0];
        const float* b = t.v[1];
        const float* c = t.v[2];
        volume += (a[0] * (double{b[1]} * c[2] - double{b[2]} * c[1]) -
                   a[1] * (double{b[0]} * c[2] - double{b[2]} * c[0]) +
                   a[2] * (double{b[0]} * c[1] - double{b[1]} * c[0])) /
                  6.0;
    }
    return volume;
}

// Volume under the surface when each cell is cut into (P1, P2, P3) and (P4, P3, P2).
double volume_under_surface() {
    const HeightGrid& g = height_grid;
    double volume = 0.0;
    for (int i = 0; i + 1 < g.ny; ++i) {
        for (int j = 0; j + 1 < g.nx; ++j) {
            const double a = node_height(i, j), b = node_height(i, j + 1);
            const double c = node_height(i + 1, j), d = node_height(i + 1, j + 1);
            volume += g.cell_area / 2.0 * ((a + b + c) / 3.0 + (d + c + b) / 3.0 - 2 * g.bottom_z);
        }
    }
    return volume;
}

void expect_unit_normals_from_vertex_order(const std::vector<Triangle>& triangles) {
    for (const Triangle& t : triangles) {
        const double u[3] = {t.v[1][0] - t.v[0][0], t.v[1][1] - t.v[0][1], t.v[1][2] - t.v[0][2]};
        const double w[3] = {t.v[2][0] - t.v[0][0], t.v[2][1] - t.v[0][1], t.v[2][2] - t.v[0][2]};
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                             u[0] * w[1] - u[1] * w[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        ASSERT_GT(length, 0.0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(t.normal[k], n[k] / length, 1e-6);
    }
}

TEST_F(StlExportTest, UncutBlockIsTwelveOutwardTrianglesIn684Bytes) {
    ASSERT_EQ(make_grid(11, 6, 1.0, 2.0, 3.0, -1.0, 4.0), 1);
    ASSERT_EQ(export_model(EXPORT_STL_BINARY, path("block.stl"), 0), 1);
    const std::vector<std::uint8_t> f = read_bytes(path("block.stl"));
    ASSERT_EQ(f.size(), 684u);
    EXPECT_EQ(value_at<std::uint32_t>(f, 80), 12u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 80), "block.stl" + std::string(71, ' '));

    const std::vector<Triangle> triangles = read_binary(f, false);
    expect_unit_normals_from_vertex_order(triangles);
    const double centre[3] = {7.0, 5.5, 1.5};
    for (const Triangle& t : triangles) {
        double out = 0.0;  // normal towards the outside: away from the block's centre
        for (int k = 0; k < 3; ++k)
            out += t.normal[k] * ((t.v[0][k] + t.v[1][k] + t.v[2][k]) / 3.0 - centre[k]);
        EXPECT_GT(out, 0.0);
    }
    EXPECT_NEAR(enclosed_volume(triangles), 10.0 * 5.0 * 5.0, 1e-9);
}

TEST_F(StlExportTest, BigEndianAndAsciiFormsCarryTheSameTriangles) {
    ASSERT_EQ(make_grid(4, 3, 0.5, 0.0, 0.0, 0.0, 2.0), 1);
    set_heights({2, 2, 1.5f, 1, 2, 2, 1.25f, 1, 2, 2, 2, 2});
    const std::vector<Triangle> little = export_binary(path("little.stl"));
    ASSERT_EQ(export_model(EXPORT_STL_BINARY_BIG, path("big.stl"), 0), 1);
    const std::vector<std::uint8_t> big_file = read_bytes(path("big.stl"));
    EXPECT_EQ(big_file.size(), read_bytes(path("little.stl")).size());
    EXPECT_EQ(swap_bits(value_at<std::uint32_t>(big_file, 80)), little.size());
    const std::vector<Triangle> big = read_binary(big_file, true);
    ASSERT_EQ(big.size(), little.size());
    EXPECT_EQ(std::memcmp(big.data(), little.data(), big.size() * sizeof(Triangle)), 0);

    ASSERT_EQ(export_model(EXPORT_STL_ASCII, path("text.stl"), 0), 1);
    const std::vector<std::uint8_t> bytes = read_bytes(path("text.stl"));
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_EQ(text.rfind("solid\n", 0), 0u);
    ASSERT_GE(text.size(), 9u);
    EXPECT_EQ(text.substr(text.size() - 9), "endsolid\n");
    std::size_t facets = 0;
    for (std::size_t at = text.find("  facet normal "); at != std::string::npos;
         at = text.find("  facet normal ", at + 1))
        ++facets;
    EXPECT_EQ(facets, little.size());
    char first[4096];
    const Triangle& t = little[0];
    std::snprintf(first, sizeof first,
                  "solid\n  facet normal %f %f %f\n    outer loop\n      vertex %f %f %f\n"
                  "      vertex %f %f %f\n      vertex %f %f %f\n    endloop\n  endfacet\n",
                  t.normal[0], t.normal[1], t.normal[2], t.v[0][0], t.v[0][1], t.v[0][2],
                  t.v[1][0], t.v[1][1], t.v[1][2], t.v[2][0], t.v[2][1], t.v[2][2]);
    EXPECT_EQ(text.rfind(first, 0), 0u);
}

TEST_F(StlExportTest, MachinedSurfacesAreClosedAndMergedIntoFewTriangles) {
    // A 20 x 12 top at 10 with a pocket floor at 4, a ramp and a single odd cell.
    ASSERT_EQ(make_grid(20, 12, 1.0, -5.0, 0.0, 0.0, 10.0), 1);
    std::vector<float> h(240, 10.0f);
    for (int i = 3; i <= 8; ++i)
        for (int j = 4; j <= 12; ++j) h[i * 20 + j] = 4.0f;
    for (int j = 14; j <= 18; ++j) h[10 * 20 + j] = 10.0f - (j - 13);  // a ramp along a row
    h[1 * 20 + 1] = 9.0f;
    h[2 * 20 + 2] = 8.5f;
    set_heights(h);
    const std::vector<Triangle> triangles = export_binary(path("part.stl"));
    expect_unit_normals_from_vertex_order(triangles);
    EXPECT_NEAR(enclosed_volume(triangles), volume_under_surface(), 1e-6);
    EXPECT_LT(triangles.size(), 2u * 19 * 11 / 2);
}

TEST_F(StlExportTest, ACellWithFourDifferentCornersIsTwoTriangles) {
    ASSERT_EQ(make_grid(2, 2, 1.0, 0.0, 0.0, 0.0, 5.0), 1);
    set_heights({1, 2, 3, 5});
    const std::vector<Triangle> triangles = export_binary(path("cell.stl"));
    EXPECT_EQ(triangles.size(), 12u);  // 2 on top, 2 per wall, 2 below
    int up = 0;
    for (const Triangle& t : triangles)
        if (t.normal[2] > 0.1f) ++up;
    EXPECT_EQ(up, 2);
    EXPECT_NEAR(enclosed_volume(triangles), volume_under_surface(), 1e-6);
}

TEST_F(StlExportTest, WallsDownToTheirBottomEdgeAddNoEmptyTriangles) {
    ASSERT_EQ(make_grid(3, 2, 1.0, 0.0, 0.0, 0.0, 5.0), 1);
    set_heights({0, 5, 5, 0, 5, 5});  // column 0 stands on the bottom
    const std::vector<Triangle> triangles = export_binary(path("edge.stl"));
    expect_unit_normals_from_vertex_order(triangles);  // no zero-area triangle was written
    EXPECT_NEAR(enclosed_volume(triangles), volume_under_surface(), 1e-6);
}

// A 20 x 20 x 10 block with 4 x 4 nodes cut 5 mm through its bottom, in the middle and at
// the left side: the solid keeps 4000 mm³ less 10 mm per node (a side node counts half;
// the hole's rim slopes over one cell, which takes exactly that), nothing lies below the
// bottom face, and the 3 x 3 cells of the hole are open: the faces in the bottom plane all
// face down and cover 400 - 9 mm².
struct ThroughHole {
    int first_column;
    double volume_left;  // mm³
};
const ThroughHole THROUGH_HOLES[] = {{8, 4000.0 - 16 * 10.0}, {0, 4000.0 - 14 * 10.0}};

void cut_through_hole(const ThroughHole& hole) {
    ASSERT_EQ(make_grid(21, 21, 1.0, 0.0, 0.0, 0.0, 10.0), 1);
    std::vector<float> h(21 * 21, 10.0f);
    for (int i = 8; i <= 11; ++i)
        for (int j = hole.first_column; j < hole.first_column + 4; ++j) h[i * 21 + j] = -5.0f;
    set_heights(h);
}

TEST_F(StlExportTest, AThroughHoleIsOpenAndNothingLiesBelowTheBottom) {
    for (const ThroughHole& hole : THROUGH_HOLES) {
        cut_through_hole(hole);
        const std::vector<Triangle> triangles = export_binary(path("hole.stl"));
        expect_unit_normals_from_vertex_order(triangles);
        double bottom_area = 0.0;
        for (const Triangle& t : triangles) {
            for (const auto& v : t.v) EXPECT_GE(v[2], 0.0f);
            if (t.v[0][2] != 0.0f || t.v[1][2] != 0.0f || t.v[2][2] != 0.0f) continue;
            EXPECT_LT(t.normal[2], -0.99f);  // a face in the bottom plane is the bottom
            const double ux = t.v[1][0] - t.v[0][0], uy = t.v[1][1] - t.v[0][1];
            const double vx = t.v[2][0] - t.v[0][0], vy = t.v[2][1] - t.v[0][1];
            bottom_area += std::fabs(ux * vy - uy * vx) / 2.0;
        }
        EXPECT_NEAR(bottom_area, 400.0 - 9.0, 1e-9) << hole.first_column;
        EXPECT_NEAR(enclosed_volume(triangles), hole.volume_left, 1e-6) << hole.first_column;
    }
}

TEST_F(StlExportTest, ALongTitleIsCutToTheHeaderAtACharacterBoundary) {
    ASSERT_EQ(make_grid(2, 2, 1.0), 1);
    const std::string name = std::string(78, 'a') + "\xE5\xBD\xA2.stl";  // 3-byte character at 78
    ASSERT_EQ(export_model(EXPORT_STL_BINARY, path(name), 0), 1);
    const std::vector<std::uint8_t> f = read_bytes(path(name));
    EXPECT_EQ(std::string(f.begin(), f.begin() + 80), std::string(78, 'a') + "  ");
}

TEST_F(StlExportTest, FailedExportsLeaveNoFile) {
    EXPECT_EQ(export_model(EXPORT_STL_BINARY, path("none.stl"), 0), 0);  // no model
    ASSERT_EQ(make_grid(2, 2, 1.0), 1);
    EXPECT_EQ(export_model(EXPORT_STL_BINARY, path("missing/part.stl"), 0), 0);
    EXPECT_EQ(export_model(1, path("type1.stl"), 0), 0);
    EXPECT_EQ(export_model(7, path("type7.stl"), 0), 0);
    EXPECT_TRUE(folder_entries(folder).empty());
}

}  // namespace
