// STL import: kinds, the rasterised heights worked out by hand, the three file forms giving
// one grid, the refusals and skips that protect the workpiece, the lattice laid over a
// model, the tilt, the pit filter, and the export read back at the grid's own lattice.
#include "workpiece/stl_import.h"

#include <cmath>
#include <string>
#include <vector>

#include "stl_test_support.h"
#include "workpiece/model_export.h"
#include "workpiece/model_rotation.h"

namespace {

using namespace wp_test;

// Tests reach the importer in two ways. Either make_grid sets up a lattice and raster() fills a
// separate height array for it, or load_stl_workpiece lays its own lattice over the model and the
// test reads height_grid afterwards.
class StlImportTest : public WorkpieceFileTest {
  protected:
    // Rasterises the file onto the current grid from base; returns the heights.
    std::vector<float> raster(const std::string& name, float base) {
        // The array takes its size from the current grid, so a test has to call make_grid before
        // raster().
        std::vector<float> heights(static_cast<std::size_t>(height_grid.cells));
        EXPECT_EQ(stl_to_height_map(detect_stl_kind(name), name, heights.data(), base),
                  STL_READ_OK);
        return heights;
    }
    float at(const std::vector<float>& h, int i, int j) {
        // Heights run row by row, with i along X and j along Y: on a grid 7 nodes wide, at(h, 3,
        // 2) is element 2 * 7 + 3 = 17.
        return h[static_cast<std::size_t>(j * height_grid.nx + i)];
    }
};

TEST_F(StlImportTest, KindsOfFiles) {
    const std::vector<TestTriangle> square = flat_square(0, 0, 2, 2, 1);
    std::vector<std::uint8_t> trailing = binary_stl(square, false);
    // Two facets take 84 + 2 * 50 = 184 bytes, so this file ends up with 214. Detection has to
    // accept bytes after the last counted facet.
    trailing.resize(trailing.size() + 30, 0);
    // Read as binary, bytes 80 to 83 would give a facet count of 0x78787878 in either byte order,
    // far more than 200 bytes can hold. With no facet text either, no kind fits.
    std::vector<std::uint8_t> text_no_facet(200, 'x');
    const std::string text = ascii_stl(square);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int kind;
    } cases[] = {
        {"empty.stl", {}, STL_KIND_UNKNOWN},
        {"le.stl", binary_stl(square, false), STL_KIND_BINARY},
        {"be.stl", binary_stl(square, true), STL_KIND_BINARY_BIG},
        {"count0.stl", binary_stl({}, false), STL_KIND_BINARY},
        {"trailing.stl", trailing, STL_KIND_BINARY},
        {"text.stl", std::vector<std::uint8_t>(text.begin(), text.end()), STL_KIND_ASCII},
        {"noise.stl", text_no_facet, STL_KIND_UNKNOWN},
    };
    for (const auto& c : cases) {
        write_bytes(path(c.name), c.bytes);
        EXPECT_EQ(detect_stl_kind(path(c.name)), c.kind) << c.name;
    }
    EXPECT_EQ(detect_stl_kind(path("missing.stl")), STL_KIND_UNKNOWN);
}

TEST_F(StlImportTest, FlatSquareFillsEveryNodeOnOrInsideIt) {
    ASSERT_EQ(make_grid(7, 7, 1.0), 1);
    write_text(path("square.stl"), ascii_stl(flat_square(1, 1, 4, 3, 5)));
    const std::vector<float> h = raster(path("square.stl"), 0.0f);
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 7; ++i) {
            // The edges count as covered, so the 3 x 2 mm square fills 4 x 3 = 12 nodes and the
            // rest keep the base height.
            const bool on = i >= 1 && i <= 4 && j >= 1 && j <= 3;  // diagonal nodes included
            EXPECT_EQ(at(h, i, j), on ? 5.0f : 0.0f) << i << "," << j;
        }
}

TEST_F(StlImportTest, ThreeFormsOfOneSlopeGiveOneGrid) {
    // The plane z = x / 2 over (0,0)-(4,4), with the upward normal many files carry for
    // any facet: it is replaced by the facet's own normal.
    const std::vector<TestTriangle> roof = {
        {{0, 0, 1}, {{0, 0, 0}, {4, 0, 2}, {0, 4, 0}}},
        {{0, 0, 1}, {{4, 4, 2}, {0, 4, 0}, {4, 0, 2}}},
    };
    // The lattice runs to 5 in both directions, one node past the roof, so the last row and column
    // show that uncovered nodes keep the base.
    ASSERT_EQ(make_grid(6, 6, 1.0), 1);
    write_bytes(path("le.stl"), binary_stl(roof, false));
    write_bytes(path("be.stl"), binary_stl(roof, true));
    write_text(path("text.stl"), ascii_stl(roof));
    // A base of -1 tells an uncovered node from the roof's lower edge, whose true height at x = 0
    // is 0.
    const std::vector<float> le = raster(path("le.stl"), -1.0f);
    // The expected heights are multiples of 0.5, which float holds exactly, so an exact comparison
    // is possible; at i = 3 the plane gives 1.5.
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(at(le, i, j), i <= 4 && j <= 4 ? 0.5f * i : -1.0f) << i << "," << j;
    EXPECT_EQ(raster(path("be.stl"), -1.0f), le);
    EXPECT_EQ(raster(path("text.stl"), -1.0f), le);
}

TEST_F(StlImportTest, VerticalFacetAddsNothingAndACornerReachesAHundredthOfAMillimetre) {
    ASSERT_EQ(make_grid(5, 5, 1.0), 1);
    const std::vector<TestTriangle> model = {
        {{1, 0, 0}, {{2, 0, 0}, {2, 4, 0}, {2, 0, 8}}},       // a wall at x = 2
        {{0, 0, 1}, {{1.005f, 1, 3}, {4, 1, 3}, {4, 4, 3}}},  // corner 0.005 right of (1,1)
    };
    write_bytes(path("m.stl"), binary_stl(model, false));
    const std::vector<float> h = raster(path("m.stl"), 0.0f);
    EXPECT_EQ(at(h, 1, 1), 3.0f);  // outside the triangle, within the vertex tolerance
    // Seen from above the wall is only a line. Its upper corner at z = 8 lies right over this
    // node, so a wall that was rasterised would show here.
    EXPECT_EQ(at(h, 2, 0), 0.0f);
    EXPECT_EQ(at(h, 2, 3), 0.0f);  // outside the slanted edge
    EXPECT_EQ(at(h, 3, 2), 3.0f);
}

TEST_F(StlImportTest, IncompleteLoopsAndNonFiniteVerticesAreSkipped) {
    ASSERT_EQ(make_grid(10, 10, 1.0), 1);
    // A whole triangle, then a loop with two vertices: were the third vertex left over from
    // the first loop, the nodes between them would rise toward 9.
    const std::string text =
        "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 5\nvertex 2 0 5\nvertex 0 2 5\n"
        "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex 6 6 9\nvertex 8 6 9\n"
        "endloop\nendfacet\nfacet normal 0 0 1\nouter loop\nvertex 5 0 7\nvertex 9 nan 7\n"
        "vertex 9 4 7\nendloop\nendfacet\nendsolid t\n";
    write_text(path("loops.stl"), text);
    const std::vector<float> h = raster(path("loops.stl"), 0.0f);
    int raised = 0;
    for (float v : h) {
        // With a base of 0, every non-zero node was raised by some facet. The broken loops lie at
        // 7 and 9, so a height taken from them fails the comparison with 5.
        if (v == 0.0f) continue;
        EXPECT_EQ(v, 5.0f);
        ++raised;
    }
    EXPECT_EQ(raised, 6);  // the nodes with i + j <= 2

    std::vector<TestTriangle> model = flat_square(0, 0, 3, 2, 4);
    // The two finite vertices of this facet lie at x = 50. If they entered the bounds, the lattice
    // would grow to 51 columns instead of 4.
    model.push_back({{0, 0, 1}, {{50, 50, 1}, {NAN, 60, 1}, {50, 60, 1}}});
    write_bytes(path("nan.stl"), binary_stl(model, false));
    ASSERT_EQ(load_stl_workpiece(path("nan.stl"), 0), STL_READ_OK);
    EXPECT_EQ(height_grid.nx, 4);  // the bounds of the finite triangles only
    EXPECT_EQ(height_grid.ny, 3);
}

TEST_F(StlImportTest, APartialLastFacetIsNotRead) {
    // The header announces two facets but only one is complete, so the reader must stop by the
    // bytes present and not by the count alone.
    std::vector<std::uint8_t> dme =
        binary_stl({{{0, 0, 1}, {{0, 0, 1}, {3, 0, 1}, {0, 3, 1}}}}, false, 2);
    // These bytes hold the normal and a first x of 100. Using that x would stretch the lattice far
    // beyond the 4 columns expected below.
    for (float f : {0.0f, 0.0f, 1.0f, 100.0f}) put_f32(dme, f, false);  // 16 of 50 bytes
    write_bytes(path("part.dme"), dme);
    ASSERT_EQ(load_stl_workpiece(path("part.dme"), 1), STL_READ_OK);
    EXPECT_EQ(height_grid.nx, 4);
    EXPECT_EQ(height_grid.ny, 4);
    EXPECT_EQ(height_grid.x0, 0.0);
}

TEST_F(StlImportTest, ModelsWithoutTrianglesAreRefusedAndTheWorkpieceKept) {
    ASSERT_EQ(make_grid(3, 3, 1.0), 1);
    set_heights({1, 2, 3, 4, 5, 6, 7, 8, 9});
    write_bytes(path("count0.stl"), binary_stl({}, false));
    write_bytes(path("empty.stl"), {});
    write_text(path("flat_on.stl"), ascii_stl({{{0, 0, 1}, {{0, 0, 1}, {0, 0, 1}, {2, 2, 1}}}}));
    // A file with a zero count is still recognised as binary, so it is refused for having no
    // triangles. The empty and the missing file fail earlier, at detection.
    EXPECT_EQ(load_stl_workpiece(path("count0.stl"), 0), STL_READ_NO_TRIANGLES);
    EXPECT_EQ(load_stl_workpiece(path("empty.stl"), 0), STL_READ_UNKNOWN);
    EXPECT_EQ(load_stl_workpiece(path("missing.stl"), 0), STL_READ_UNKNOWN);
    // After all the refusals the old grid must still be there with its size, state and heights, so
    // a load may not touch it before the model is accepted.
    EXPECT_EQ(height_grid.nx, 3);
    EXPECT_EQ(height_grid.state, MODEL_STATE_CUT);
    EXPECT_EQ(grid_heights(), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(StlImportTest, AModelTooLargeForMemoryIsRefused) {
    ASSERT_EQ(make_grid(3, 3, 1.0), 1);
    // At a 1 mm pitch this square needs about 3e6 x 3e6 = 9e12 nodes, which also overflows a
    // 32-bit node count.
    write_bytes(path("huge.stl"), binary_stl(flat_square(0, 0, 3e6f, 3e6f, 1), false));
    EXPECT_EQ(load_stl_workpiece(path("huge.stl"), 0), STL_READ_TOO_LARGE);
    EXPECT_EQ(height_grid.nx, 3);
    EXPECT_EQ(height_grid.pitch, 1.0);
}

TEST_F(StlImportTest, LatticeOverTheModelEndsWithinAThousandthOfANode) {
    const struct {
        float max_x;
        int nx;
    } cases[] = {{9.998f, 10}, {9.9995f, 11}, {0.3f, 2}};
    // A width of 9.998 misses the node at 10 by 0.002 and stops at 9, giving 10 nodes. 9.9995
    // misses it by only 0.0005, so that node is included, giving 11. A width of 0.3 still gets two
    // nodes, enough for one cell.
    for (const auto& c : cases) {
        write_bytes(path("m.stl"), binary_stl(flat_square(-2, 1, -2 + c.max_x, 4, 6), false));
        ASSERT_EQ(load_stl_workpiece(path("m.stl"), 0), STL_READ_OK);
        const HeightGrid& g = height_grid;
        EXPECT_EQ(g.nx, c.nx) << c.max_x;
        EXPECT_EQ(g.ny, 4);
        EXPECT_EQ(g.x0, -2.0);
        EXPECT_EQ(g.y0, 1.0);
        EXPECT_EQ(g.max_x, -2.0 + (c.nx - 1));
        EXPECT_EQ(g.bottom_z, 6.0);
        EXPECT_EQ(g.top_z, 6.0);
        EXPECT_EQ(g.state, MODEL_STATE_CUT);
        // With four rows, cells / 2 is the first node of row 2, on the model's left edge. It is
        // covered in all three cases, even where the last column lies just past the model.
        EXPECT_EQ(g.heights[g.cells / 2], 6.0f);
    }
}

TEST_F(StlImportTest, TiltOnLoadTurnsTheModel) {
    // A 4 x 2 square turned a quarter about Z through the origin lies over x -2..0, y 0..4.
    write_bytes(path("m.stl"), binary_stl(flat_square(0, 0, 4, 2, 5), false));
    // Sine 1 and cosine 0 map (x, y) to (-y, x), so the corner (4, 2) goes to (-2, 4) and the
    // lattice becomes 3 x 5 nodes.
    model_rotation.axis = ROTATION_AXIS_Z;
    model_rotation.sine = 1.0;
    model_rotation.cosine = 0.0;
    model_rotation.tilt_on_load = 1;
    ASSERT_EQ(load_stl_workpiece(path("m.stl"), 0), STL_READ_OK);
    // The load uses up the request, so the next model is not tilted unless the flag is set again.
    EXPECT_EQ(model_rotation.tilt_on_load, 0);
    EXPECT_EQ(height_grid.nx, 3);
    EXPECT_EQ(height_grid.ny, 5);
    EXPECT_EQ(height_grid.x0, -2.0);
    for (float h : grid_heights()) EXPECT_EQ(h, 5.0f);
}

TEST_F(StlImportTest, PeakFilterFillsSingleNodePits) {
    ASSERT_EQ(make_grid(5, 3, 1.0, 0, 0, 0, 10), 1);
    // The pit at (1,1) has 0 above and below it in its column, so only the comparison along the
    // row can fill it.
    set_heights({0, 0, 10, 0, 0,  //
                 10, 0, 10, 0, 0.05f, 0, 0, 4, 0, 0});
    peak_filter();
    // Row 1: (1,1) lies between 10 and 10; (3,1) between 10 and 0.05, which is not above
    // the bottom by 0.1. Column 2 has 10, 10, 4: no pit. Column 1: 0, 10, 0 is no pit.
    EXPECT_EQ(grid_heights(),
              (std::vector<float>{0, 0, 10, 0, 0, 10, 10, 10, 0, 0.05f, 0, 0, 4, 0, 0}));
    // A pit along a column only: column 1 holds 10, 0, 10.
    set_heights({0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0});
    // Here the pit's row neighbours are both 0, so only the comparison along the column can fill
    // it.
    peak_filter();
    EXPECT_EQ(grid_heights(), (std::vector<float>{0, 10, 0, 0, 0, 0, 10, 0, 0, 0, 0, 10, 0, 0, 0}));
}

TEST_F(StlImportTest, PointInTriangleClassification) {
    StlTriangle t;
    const double v[3][3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    std::memcpy(t.v, v, sizeof v);
    // The corner test comes before the others: (0.005, 0.005) is inside the triangle but only
    // 0.007 from a vertex, so it counts as at the vertex. Outside, 4.009 is still within the 0.01
    // tolerance and 4.02 is not. The point (3, 3) lies within the bounding box but beyond the
    // sloping edge.
    const struct {
        double x, y;
        int where;
    } cases[] = {
        {0.005, 0.005, TRIANGLE_AT_VERTEX}, {2, 0, TRIANGLE_ON_EDGE},
        {2, 2, TRIANGLE_ON_EDGE},           {1, 1, TRIANGLE_INSIDE},
        {3, 3, TRIANGLE_OUTSIDE},           {-1, 1, TRIANGLE_OUTSIDE},
        {4.009, 0, TRIANGLE_AT_VERTEX},     {4.02, 0, TRIANGLE_OUTSIDE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(point_in_triangle_xy(t, c.x, c.y), c.where) << c.x << "," << c.y;
}

TEST_F(StlImportTest, ExportReadBackAtTheGridsLatticeGivesTheHeights) {
    ASSERT_EQ(make_grid(7, 5, 0.5, 10.0, -3.0, -5.0, 10.0), 1);
    std::vector<float> heights;
    // The lowest height is 2 - 0.21 * 16 = -1.36, well above the bottom at -5, so no node is cut
    // through and each has a top surface to read back. The single 8 makes a sharp peak that a
    // shifted or swapped lattice would misplace.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 7; ++i)
            heights.push_back(i == 3 && j == 2 ? 8.0f : 2.0f + 0.37f * i - 0.21f * j * j);
    set_heights(heights);
    for (int type : {EXPORT_STL_ASCII, EXPORT_STL_BINARY, EXPORT_STL_BINARY_BIG}) {
        const std::string name = path("out" + std::to_string(type) + ".stl");
        ASSERT_EQ(export_model(type, name, 0), 1);
        EXPECT_EQ(detect_stl_kind(name), type);  // the export types are the import kinds
        // The file holds a closed solid, so its walls and bottom face are read too and must not
        // replace the top heights. Starting from the bottom height makes a node that no facet
        // reached stand out.
        const std::vector<float> back = raster(name, static_cast<float>(height_grid.bottom_z));
        // The tolerance leaves room for the six decimals of the ASCII form and for heights worked
        // out from the facet planes.
        for (std::size_t k = 0; k < heights.size(); ++k)
            EXPECT_NEAR(back[k], heights[k], 1e-4) << "type " << type << " node " << k;
    }
}

TEST_F(StlImportTest, ByteSwapAndEqualVertices) {
    std::uint32_t values[2] = {0x01020304u, 0xA0B0C0D0u};
    byte_swap_32(values, 2);
    EXPECT_EQ(values[0], 0x04030201u);
    EXPECT_EQ(values[1], 0xD0C0B0A0u);
    // The equal pair is the first and third vertex, which a check of neighbours in order alone
    // would miss. In g those two differ only in z, so all three coordinates have to be compared.
    const float f[3][3] = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}};
    const float g[3][3] = {{1, 2, 3}, {4, 5, 6}, {1, 2, 4}};
    EXPECT_EQ(triangle_has_equal_vertices(f), 1);
    EXPECT_EQ(triangle_has_equal_vertices(g), 0);
}

}  // namespace
