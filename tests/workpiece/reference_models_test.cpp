// Reference models: loads onto the lattice (copied, interpolated, unpacked in memory,
// refused with the grid released), the interpolation checked against planes and corners
// worked by hand, merging, marking rules, difference painting at the margin, spreading
// and the measurement against the reference surface.
#include "workpiece/reference_models.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "stl_test_support.h"
#include "workpiece/dmf_writer.h"

namespace {

using namespace wp_test;

class ReferenceModelsTest : public WorkpieceFileTest {
  protected:
    void SetUp() override {
        WorkpieceFileTest::SetUp();
        reference_message = ReferenceMessage{};
    }
    float basic(int i, int j) { return reference_models.basic_grid[j * height_grid.nx + i]; }
    // Saves the current grid as name, then lays out nx x ny at pitch from (x0, y0) again.
    void save_and_relay(const std::string& name, int nx, int ny, double pitch, double x0 = 0.0,
                        double y0 = 0.0) {
        ASSERT_EQ(save_dmf_workpiece(path(name)), DMF_SAVE_OK);
        ASSERT_EQ(make_grid(nx, ny, pitch, x0, y0), 1);
    }
};

std::vector<float> plane(int nx, int ny, double pitch, double x0, double y0) {
    std::vector<float> h;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            h.push_back(static_cast<float>(1.0 + 2.0 * (x0 + i * pitch) + 3.0 * (y0 + j * pitch)));
    return h;
}

TEST_F(ReferenceModelsTest, SameLatticeIsCopiedAndCompressedFilesUnpackInMemory) {
    ASSERT_EQ(make_grid(4, 3, 1.0), 1);
    const std::vector<float> saved = {0.1f, 1.7f, 2.3f, 9.9f, 4, 5, 6, 7, -1, -2, 3.3f, 0};
    set_heights(saved);
    ASSERT_EQ(save_dmf_workpiece(path("ref.DMFZ")), DMF_SAVE_OK);
    save_and_relay("ref.dmf", 4, 3, 1.0);
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const auto before = folder_entries(folder);
    for (const char* name : {"ref.dmf", "ref.DMFZ"}) {
        ASSERT_EQ(load_reference_model(path(name)), REFERENCE_LOAD_OK) << name;
        EXPECT_EQ(std::vector<float>(reference_models.basic_grid, reference_models.basic_grid + 12),
                  saved)
            << name;
        EXPECT_EQ(reference_models.model_type, REFERENCE_TYPE_DMF);
    }
    EXPECT_EQ(folder_entries(folder), before);  // no temporary file in the current folder
    ASSERT_EQ(chdir(cwd.c_str()), 0);
}

TEST_F(ReferenceModelsTest, OtherLatticeIsInterpolatedAndOutsideStaysEmpty) {
    // The source plane z = 1 + 2x + 3y at pitch 1 over x 0..4, y 0..3; the target at pitch
    // 0.5 from (-1, 0) reaches past the source on every side. Planes are reproduced exactly.
    ASSERT_EQ(make_grid(5, 4, 1.0), 1);
    set_heights(plane(5, 4, 1.0, 0, 0));
    save_and_relay("ref.dmf", 13, 9, 0.5, -1.0, 0.0);
    ASSERT_EQ(load_reference_model(path("ref.dmf")), REFERENCE_LOAD_OK);
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 13; ++i) {
            const double x = -1.0 + 0.5 * i, y = 0.5 * j;
            if (x < 0.0 || x > 4.0 || y > 3.0)
                EXPECT_EQ(basic(i, j), NO_SURFACE) << i << "," << j;
            else
                EXPECT_NEAR(basic(i, j), 1.0 + 2.0 * x + 3.0 * y, 1e-5) << i << "," << j;
        }
}

TEST_F(ReferenceModelsTest, ResampleSplitsEachCellAlongItsDiagonal) {
    // One source cell with a single raised corner (1,1) at 4: the lower triangle is flat 0,
    // the upper one rises to 4 at the corner.
    const float source[4] = {0, 0, 0, 4};
    float target[9];
    resample_height_grid(2, 2, 0, 0, 1.0, source, 3, 3, 0, 0, 0.5, target);
    EXPECT_EQ(target[0], 0.0f);
    EXPECT_EQ(target[4], 0.0f);  // the centre lies on the diagonal: the lower plane
    EXPECT_EQ(target[8], 4.0f);  // on a source node
    EXPECT_EQ(target[5], 2.0f);  // (1, 0.5): 4 + (0 x 4 + -0.5 x 4)
    resample_height_grid(2, 2, 0, 0, 1.0, source, 1, 1, 0.75, 0.75, 1.0, target);
    EXPECT_EQ(target[0], 2.0f);  // 4 + (-0.25 x 4 + -0.25 x 4)
}

TEST_F(ReferenceModelsTest, StlReferenceAndLoadsThatReadNothing) {
    ASSERT_EQ(make_grid(6, 6, 1.0), 1);
    write_bytes(path("square.stl"), binary_stl(flat_square(1, 1, 3, 2, 7), false));
    ASSERT_EQ(load_reference_model(path("square.stl")), REFERENCE_LOAD_OK);
    EXPECT_EQ(reference_models.model_type, 3);  // the STL kind
    EXPECT_EQ(basic(2, 1), 7.0f);
    EXPECT_EQ(basic(4, 4), NO_SURFACE);

    write_bytes(path("empty.stl"), {});
    write_bytes(path("broken.dmf"), {'K', 'I', 'R'});
    for (const char* name : {"empty.stl", "broken.dmf", "missing.dmf"}) {
        EXPECT_EQ(load_reference_model(path(name)), REFERENCE_LOAD_FAILED) << name;
        EXPECT_EQ(reference_models.basic_grid, nullptr) << name;  // never left unfilled
        EXPECT_FALSE(reference_message.text.empty()) << name;
    }
    EXPECT_EQ(load_reference_model(path("model.xyz")), REFERENCE_LOAD_OTHER_KIND);
}

TEST_F(ReferenceModelsTest, MergeAddsOrRemovesMaterialAndKeepsTheBottom) {
    ASSERT_EQ(make_grid(3, 2, 1.0, 0, 0, 0.0, 10.0), 1);
    set_heights({5, 5, 5, 5, 5, 5});
    reference_models.load_target = 1;
    ASSERT_NE(reference_load_target(), nullptr);
    const float merge[6] = {7, 3, NO_SURFACE, -2, 5, 6};
    std::copy(merge, merge + 6, reference_models.merge_grid);
    height_grid.attributes[0] = 0x0F;
    ASSERT_EQ(merge_model_into_workpiece(1), 1);
    EXPECT_EQ(grid_heights(), (std::vector<float>{7, 5, 5, 5, 5, 6}));
    EXPECT_EQ(height_grid.attributes[0], 0);
    EXPECT_EQ(height_grid.top_z, 7.0);
    set_heights({5, 5, 5, 5, 5, 5});
    ASSERT_EQ(merge_model_into_workpiece(-1), 1);
    EXPECT_EQ(grid_heights(), (std::vector<float>{5, 3, 5, 5, 5, 5}));  // -2 lies below bottom 0
    EXPECT_EQ(height_grid.top_z, 5.0);
    EXPECT_EQ(block_box.max_corner.z, 5.0);
}

TEST_F(ReferenceModelsTest, MarkAndUnmarkRules) {
    const MarkColour paint{0, MARK_POSITION_PAINT};
    const MarkColour pen3{1, 3};
    ASSERT_EQ(make_grid(2, 2, 1.0), 1);
    const struct {
        CellAttribute before;
        MarkColour colour;
        bool mark;
        CellAttribute after;
    } cases[] = {
        {0xF0, paint, true, 0xF1},   {0xFF, paint, false, 0xFE},
        {0x4A, pen3, true, 0x06},    {0x86, pen3, false, 0x80},  // pen 3 cleared
        {0x88, pen3, false, 0x88},                               // pen 4 kept
        {0x41, {1, 8}, false, 0x01},                             // position 8 matches bit 6
        {0x30, {1, 8}, true, 0x31},
    };
    for (const auto& c : cases) {
        CellAttribute a = c.before;
        c.mark ? mark_cell(a, c.colour) : unmark_cell(a, c.colour);
        EXPECT_EQ(a, c.after) << int(c.before);
    }
}

TEST_F(ReferenceModelsTest, DifferencePaintingAtTheMargin) {
    ASSERT_EQ(make_grid(4, 2, 1.0), 1);
    set_heights({1.02f, 1.005f, 0.98f, 3.0f, 1, 1, 1, 1});
    ASSERT_EQ(alloc_basic_model_grid(), 1);
    std::fill(reference_models.basic_grid, reference_models.basic_grid + 8, 1.0f);
    reference_models.basic_grid[3] = NO_SURFACE;
    std::vector<int> seeds(8);
    DifferenceOptions o;  // PLUS, 0.01, HEIGHT, paint mark, KEEP SAME COLOR NO
    height_grid.attributes[1] = CELL_PAINT_MARK;
    height_grid.attributes[3] = 0;
    ASSERT_EQ(paint_difference_to_reference(o, seeds.data()), 1);
    EXPECT_EQ(seeds, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(height_grid.attributes[0], CELL_PAINT_MARK);
    EXPECT_EQ(height_grid.attributes[1], 0);  // 0.005 above: unmarked
    EXPECT_EQ(height_grid.attribute_colouring, ATTRIBUTE_COLOURING_SOME);

    o.recolour = 0;  // KEEP SAME COLOR YES
    height_grid.attributes[1] = CELL_PAINT_MARK;
    paint_difference_to_reference(o, seeds.data());
    EXPECT_EQ(height_grid.attributes[1], CELL_PAINT_MARK);

    o.area = -1;  // MINUS with pen 2: the node 0.02 below
    o.colour = {1, 2};
    paint_difference_to_reference(o, seeds.data());
    EXPECT_EQ(seeds, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(cell_pen(height_grid.attributes[2]), 2);

    o = DifferenceOptions{};
    o.direction_normal = 1;  // a flat reference moved up by the margin along its normal
    paint_difference_to_reference(o, seeds.data());
    EXPECT_EQ(seeds, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(ReferenceModelsTest, SpreadingReachesNodesWithinTheRadiusIn3D) {
    ASSERT_EQ(make_grid(5, 5, 1.0), 1);
    std::vector<float> h(25, 0.0f);
    h[2 * 5 + 3] = 1.2f;  // right of the centre, sqrt(1 + 1.44) > 1.5 away
    set_heights(h);
    std::vector<int> seeds(25, 0);
    seeds[12] = 1;
    spread_marks_from_seeds(MARK_POSITION_PAINT, 0.5, seeds.data());
    int marked = 0;
    for (int k = 0; k < 25; ++k) marked += height_grid.attributes[k] & CELL_PAINT_MARK;
    EXPECT_EQ(marked, 1);
    clear_attribute_layers();
    height_grid.attributes[12] = cell_pen_byte(5);
    spread_marks_from_attributes(5, 1.5);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            const bool near = std::abs(i - 2) <= 1 && std::abs(j - 2) <= 1 && !(i == 3 && j == 2);
            EXPECT_EQ(cell_pen(height_grid.attributes[j * 5 + i]), near ? 5 : 0) << i << "," << j;
        }
}

TEST_F(ReferenceModelsTest, MeasureFindsTheNearestReferencePoint) {
    ASSERT_EQ(make_grid(11, 11, 1.0), 1);
    set_heights(std::vector<float>(121, 3.0f));
    ASSERT_EQ(alloc_basic_model_grid(), 1);
    std::fill(reference_models.basic_grid, reference_models.basic_grid + 121, 0.0f);
    for (int j = 0; j < 11; ++j) reference_models.basic_grid[j * 11 + 6] = 3.0f;  // a wall
    reference_models.basic_grid[0] = 2.5f;
    ReferenceMeasure m;
    ASSERT_EQ(measure_against_reference(0, 0, m), MEASURE_DONE);
    EXPECT_DOUBLE_EQ(m.dz, 0.5);
    EXPECT_DOUBLE_EQ(m.distance, 0.5);
    ASSERT_EQ(measure_against_reference(5, 5, m), MEASURE_DONE);
    EXPECT_DOUBLE_EQ(m.dz, 3.0);
    EXPECT_DOUBLE_EQ(m.distance, 1.0);  // to the top of the wall one node away
    EXPECT_EQ(m.reference_point[0], 6.0);
    EXPECT_EQ(m.reference_point[2], 3.0);
    set_heights(std::vector<float>(121, -3.0f));
    ASSERT_EQ(measure_against_reference(2, 2, m), MEASURE_DONE);
    EXPECT_DOUBLE_EQ(m.distance, -3.0);
    EXPECT_EQ(measure_against_reference(11, 0, m), MEASURE_OUTSIDE);
    reference_models.basic_grid[3] = NO_SURFACE;
    EXPECT_EQ(measure_against_reference(3, 0, m), MEASURE_NO_SURFACE);
}

TEST_F(ReferenceModelsTest, MeasureAgainstTheFileMatchesTheLoadedReference) {
    ASSERT_EQ(make_grid(6, 6, 1.0), 1);
    std::vector<float> ref(36, 0.0f);
    for (int j = 0; j < 6; ++j) ref[j * 6 + 4] = 2.0f;
    set_heights(ref);
    save_and_relay("ref.dmf", 6, 6, 1.0);
    set_heights(std::vector<float>(36, 2.5f));
    ReferenceMeasure from_file, from_grid;
    ASSERT_EQ(measure_against_reference_dmf(2, 3, path("ref.dmf"), from_file), MEASURE_DONE);
    ASSERT_EQ(load_reference_model(path("ref.dmf")), REFERENCE_LOAD_OK);
    ASSERT_EQ(measure_against_reference(2, 3, from_grid), MEASURE_DONE);
    EXPECT_EQ(from_file.distance, from_grid.distance);
    EXPECT_DOUBLE_EQ(from_grid.distance, std::sqrt(0.25 + 4.0));  // the wall 2 nodes away
}

}  // namespace
