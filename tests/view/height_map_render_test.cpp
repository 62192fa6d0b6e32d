// Full renders by their pixels on the headless surface and by the calls they make.
#include "view/height_map_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "view_test_support.h"

namespace {

using platform::rgb;
using view_test::ViewTest;

// All three channels are equal, so the value is the same in either channel order.
constexpr platform::Color WHITE = 0xFFFFFF;

// Tests check either pixels or the drawing calls, which the surface writes as text into lines once
// record() has been called.
class HeightMapRenderTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        make_view(940, 615);
    }
    void TearDown() override {
        // The surface holds a pointer to this fixture's lines, so it is detached before the
        // fixture goes away.
        view_bitmap.memory.record = nullptr;
        ViewTest::TearDown();
    }
    // Called after the fit, so that a test sees just the calls of the render itself. It does not
    // clear lines already collected.
    void record() { view_bitmap.memory.record = &lines; }
    int count_prefix(const std::string& prefix) const {
        // rfind with position 0 matches only at the start of a line, so "polygon " does not count
        // the poly_polygon calls.
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    // Point counts of each polygon of the recorded poly-polygon calls, call by call.
    std::vector<std::vector<int>> batches() const {
        std::vector<std::vector<int>> out;
        for (const std::string& l : lines) {
            if (l.rfind("poly_polygon", 0) != 0) continue;
            std::vector<int> counts{0};
            // Each '(' opens a point and each '|' starts the next polygon: a line with three
            // points, a bar and four points gives {3, 4}.
            for (char ch : l) {
                if (ch == '(') ++counts.back();
                if (ch == '|') counts.push_back(0);
            }
            out.push_back(counts);
        }
        return out;
    }
    std::vector<std::string> lines;
};

TEST_F(HeightMapRenderTest, UncutBlockIsThreeShadedFaces) {
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    render_view_picture(1);
    // The top has the full work colour, ramp entry 25. The walls have the darkest entry, 40 %
    // truncated: 127 x 0.4 = 50.8 gives 50 and 255 x 0.4 gives 102.
    EXPECT_EQ(pixel_at_model(50.0, 50.0, 30.0), rgb(127, 127, 255));
    EXPECT_EQ(pixel_at_model(50.0, 0.0, 15.0), rgb(50, 50, 102));
    EXPECT_EQ(pixel_at_model(100.0, 50.0, 15.0), rgb(50, 50, 102));
    EXPECT_EQ(picture_pixel(141, 16), WHITE);
    EXPECT_EQ(picture_pixel(20, 300), WHITE) << "the whole picture is cleared";
}

TEST_F(HeightMapRenderTest, CutSurfaceOfTheSameBlockLooksTheSame) {
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    // The heights are still flat; only the state differs from the test above, so the same pixels
    // are expected from the cut surface.
    height_grid.state = MODEL_STATE_CUT;
    render_view_picture(1);
    EXPECT_EQ(pixel_at_model(50.0, 50.0, 30.0), rgb(127, 127, 255));
    EXPECT_EQ(pixel_at_model(50.0, 0.0, 15.0), rgb(50, 50, 102));
    EXPECT_EQ(pixel_at_model(100.0, 50.0, 15.0), rgb(50, 50, 102));
    EXPECT_EQ(picture_pixel(141, 16), WHITE);
}

TEST_F(HeightMapRenderTest, WithoutAWorkpieceOnlyTheBackground) {
    color_table.colors[COLOR_BACKGROUND] = make_colour(1, 2, 3);
    // The background pen takes its colour when the resources are created, so the table is changed
    // first.
    create_gdi_resources();
    render_view_picture(1);
    for (int y = 0; y < 615; y += 50)
        for (int x = 0; x < 940; x += 50) ASSERT_EQ(picture_pixel(x, y), rgb(1, 2, 3));
}

TEST_F(HeightMapRenderTest, PaintedUncutBlockIsDrawnAsAHeightMap) {
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    // Paints a patch of 21 x 21 nodes around the centre. (50, 50) lies inside it and (20, 20)
    // outside, so both colours must appear on one top face.
    for (int j = 40; j <= 60; ++j)
        for (int i = 40; i <= 60; ++i)
            height_grid.attributes[static_cast<std::size_t>(j) * height_grid.nx + i] =
                CELL_PAINT_MARK;
    height_grid.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    // Guards the premise: the block still counts as uncut, so the patch can show only if the paint
    // leads to drawing by cells.
    ASSERT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    render_view_picture(1);
    EXPECT_EQ(pixel_at_model(50.0, 50.0, 30.0), rgb(255, 127, 0));
    EXPECT_EQ(pixel_at_model(20.0, 20.0, 30.0), rgb(127, 127, 255));
}

TEST_F(HeightMapRenderTest, PaintOnNodeZeroPaintsTheWholeUncutTop) {
    make_block(100.0, 100.0, 30.0, 1.0);
    fit_at(315.0f, 45.0f);
    // Just one corner node is marked, yet the pixel checked is far from it: an uncut top is one
    // face and takes its colour from node 0.
    height_grid.attributes[0] = 1;
    render_view_picture(1);
    EXPECT_EQ(pixel_at_model(80.0, 70.0, 30.0), rgb(255, 127, 0));
}

TEST_F(HeightMapRenderTest, FrontWallsAtExactAzimuths) {
    make_block(40.0, 30.0, 10.0, 1.0);
    height_grid.state = MODEL_STATE_CUT;
    // At multiples of 90 degrees the viewer faces a single wall and the neighbouring ones are
    // edge-on; at the diagonals two walls show.
    const struct {
        float azimuth;
        int walls;
    } cases[] = {{90.0f, 1}, {0.0f, 1}, {270.0f, 1}, {180.0f, 1}, {315.0f, 2}, {135.0f, 2}};
    for (const auto& c : cases) {
        fit_at(c.azimuth, 45.0f);
        // Cleared after fit_at(), because the recorder is still attached from the previous case
        // and counts must not carry over.
        lines.clear();
        record();
        render_view_picture(0);
        EXPECT_EQ(count_prefix("polygon "), c.walls) << c.azimuth;
    }
}

TEST_F(HeightMapRenderTest, FlatCellsGoInBatchesOfQuadrilaterals) {
    make_block(60.0, 40.0, 10.0, 1.0);
    height_grid.state = MODEL_STATE_CUT;
    fit_at(315.0f, 45.0f);
    record();
    render_view_picture(0);
    const auto b = batches();
    ASSERT_FALSE(b.empty());
    int quads = 0;
    for (const auto& batch : b) {
        int points = 0;
        for (int n : batch) {
            EXPECT_EQ(n, 4);
            points += n;
            ++quads;
        }
        // A four-point cell added at one point below the limit ends at the limit + 3, so a batch
        // may exceed it by that much.
        EXPECT_LE(points, BATCH_POINT_LIMIT + 3);
    }
    // Each cell is drawn exactly once: a grid of n columns and m rows of nodes has (n - 1) x (m -
    // 1) cells.
    EXPECT_EQ(quads, (projected_grid.columns - 1) * (projected_grid.rows - 1));
}

TEST_F(HeightMapRenderTest, CellWithATriangleFacingAwayDrawsOnlyTheOther) {
    make_block(1.0, 1.0, 10.0, 1.0);  // one cell
    height_grid.heights[0] = 110.0f;  // seen from -y triangle a now leans away
    height_grid.state = MODEL_STATE_CUT;
    fit_at(0.0f, 45.0f);
    record();
    render_view_picture(0);
    const auto b = batches();
    ASSERT_EQ(b.size(), 1u);
    // One polygon of three points: the cell is neither drawn as a quadrilateral nor as two
    // triangles.
    EXPECT_EQ(b[0], std::vector<int>{3});
}

TEST_F(HeightMapRenderTest, SplitCellsAreDrawnAsTriangles) {
    make_block(20.0, 20.0, 10.0, 1.0);
    // A twisted surface, falling from 10 along both axes to 10 - 0.02 x 400 = 2 at the far corner.
    // The four corners of a cell are not in one plane, so a single flat quadrilateral cannot
    // represent it.
    shape_surface([](double x, double y) { return static_cast<float>(10.0 - 0.02 * x * y); });
    fit_at(315.0f, 45.0f);
    record();
    render_view_picture(0);
    int triangles = 0;
    for (const auto& batch : batches())
        for (int n : batch) triangles += n == 3;
    EXPECT_GT(triangles, 0);
}

TEST_F(HeightMapRenderTest, WireframeInMeshMode) {
    make_block(30.0, 20.0, 10.0, 1.0);
    define_settings.mesh_mode = 1;
    fit_at(315.0f, 45.0f);
    record();
    render_view_picture(0);
    const ProjectedGrid& p = projected_grid;
    EXPECT_EQ(count_prefix("polyline"), p.rows + p.columns + 1);
    EXPECT_EQ(count_prefix("line_to"), 4);
    // (10, 10) is a node and so lies on grid lines; (10.5, 10.5) is the middle of a cell and must
    // stay background, which shows that cells are not filled.
    EXPECT_EQ(pixel_at_model(10.0, 10.0, 10.0), rgb(127, 127, 255));
    EXPECT_EQ(pixel_at_model(10.5, 10.5, 10.0), WHITE);
    EXPECT_EQ(count_prefix("clip off"), 1);
}

TEST_F(HeightMapRenderTest, DrawingStaysInsideTheView) {
    make_block(100.0, 100.0, 30.0, 1.0);
    height_grid.state = MODEL_STATE_CUT;
    fit_at(315.0f, 45.0f);
    view_state.scale *= 8.0;  // the grid reaches far past every edge
    // The scale was changed after the fit, so the step and the projected nodes are renewed before
    // drawing; otherwise the render would use the old positions.
    set_display_step(1);
    project_grid_nodes();
    render_view_picture(0);
    for (int y = 0; y < 615; ++y) {
        // The view starts at px (140, 15), so column 139 and row 14 are the first pixels outside
        // it.
        ASSERT_EQ(picture_pixel(139, y), WHITE) << y;
        ASSERT_EQ(picture_pixel(100, y), WHITE) << y;
    }
    for (int x = 0; x < 940; ++x) ASSERT_EQ(picture_pixel(x, 14), WHITE) << x;
}

}  // namespace
