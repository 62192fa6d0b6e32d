// The tilted load: an untilted pass reproduces the stored grid about every axis, quarter
// turns put every node where the rotation sends it, and unsound results keep the workpiece.
#include "workpiece/dmf_tilted_reader.h"

#include <unistd.h>

#include <cmath>
#include <limits>

#include "workpiece/dmf_file.h"
#include "workpiece/dmf_reader.h"
#include "workpiece/dmf_writer.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

class DmfTiltedReaderTest : public WorkpieceFileTest {};

const std::vector<float> CUT_4X3 = {5, 6, 7, 8, 4, 3, 6.5f, 9, 2, 2.5f, 3, 8.75f};

void make_cut_4x3() {
    ASSERT_EQ(make_grid(4, 3, 1.0, 2.0, -1.0, 0.0, 9.0), 1);
    set_heights(CUT_4X3);
    height_grid.attributes[5] = 0x13;
    height_grid.line_tags[5] = 77;
    height_grid.lowest_z = 0.0;
}

void tilt(int axis, double sine, double cosine) {
    model_rotation.axis = axis;
    model_rotation.sine = sine;
    model_rotation.cosine = cosine;
    model_rotation.tilt_on_load = 1;
}

TEST_F(DmfTiltedReaderTest, AnUntiltedPassReproducesTheGridAboutEveryAxis) {
    for (int axis : {ROTATION_AXIS_X, ROTATION_AXIS_Y, ROTATION_AXIS_Z}) {
        reset_height_grid();
        make_cut_4x3();
        ASSERT_EQ(write_dmf_file(path("work.dmf")), DMF_SAVE_OK);
        ASSERT_EQ(make_grid(2, 2, 3.0), 1);
        tilt(axis, 0.0, 1.0);
        ASSERT_EQ(load_dmf_workpiece(path("work.dmf")), DMF_READ_OK) << axis;
        const HeightGrid& g = height_grid;
        EXPECT_EQ(g.nx, 4) << axis;
        EXPECT_EQ(g.ny, 3) << axis;
        EXPECT_EQ(g.x0, 2.0) << axis;
        EXPECT_EQ(g.y0, -1.0) << axis;
        EXPECT_EQ(g.bottom_z, 0.0) << axis;
        EXPECT_EQ(g.top_z, 9.0) << axis;
        EXPECT_EQ(g.state, MODEL_STATE_CUT);
        for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(g.heights[k], CUT_4X3[k]) << axis << " " << k;
        EXPECT_EQ(g.attributes[5], 0) << axis;  // a tilted model keeps heights only
        EXPECT_EQ(g.line_tags[5], 0) << axis;
        EXPECT_EQ(model_rotation.tilt_on_load, 0);
    }
}

TEST_F(DmfTiltedReaderTest, AQuarterTurnAboutYStandsTheBlockOnItsSide) {
    // A block 4 long, 2 deep and 2 high turned about Y through the origin: x' = z, z' = -x.
    ASSERT_EQ(make_grid(5, 3, 1.0, 0.0, 0.0, 0.0, 2.0), 1);
    ASSERT_EQ(write_dmf_file(path("block.dmf")), DMF_SAVE_OK);
    tilt(ROTATION_AXIS_Y, 1.0, 0.0);
    ASSERT_EQ(load_dmf_workpiece(path("block.dmf")), DMF_READ_OK);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.nx, 3);
    EXPECT_EQ(g.ny, 3);
    EXPECT_EQ(g.x0, 0.0);
    EXPECT_EQ(g.bottom_z, -4.0);
    EXPECT_EQ(g.lowest_z, -4.0);
    EXPECT_EQ(g.top_z, 0.0);
    EXPECT_EQ(grid_heights(), std::vector<float>(9, 0.0f));
    EXPECT_EQ(block_box.min_corner.z, -4.0);
    EXPECT_EQ(block_box.max_corner.x, 2.0);
}

TEST_F(DmfTiltedReaderTest, AQuarterTurnAboutXLaysTheFrontOnTop) {
    // Turned about X through (0, 0, 0): y' = -z, z' = y. The stored back face (y = 2) is the top.
    ASSERT_EQ(make_grid(3, 3, 1.0, 0.0, 0.0, 0.0, 1.0), 1);
    set_heights({1, 1, 1, 1, 1, 1, 1, 1, 1});
    height_grid.lowest_z = 0.0;
    ASSERT_EQ(write_dmf_file(path("block.dmf")), DMF_SAVE_OK);
    tilt(ROTATION_AXIS_X, 1.0, 0.0);
    ASSERT_EQ(load_dmf_workpiece(path("block.dmf")), DMF_READ_OK);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.nx, 3);
    EXPECT_EQ(g.ny, 2);
    EXPECT_EQ(g.y0, -1.0);
    EXPECT_EQ(g.bottom_z, 0.0);
    EXPECT_EQ(g.top_z, 2.0);
    EXPECT_EQ(grid_heights(), std::vector<float>(6, 2.0f));
}

TEST_F(DmfTiltedReaderTest, AQuarterTurnAboutZMovesEveryNode) {
    // About Z through the origin: (x, y) -> (-y, x). New node (column c, row k) is stored
    // node (column k, row 1 - c).
    ASSERT_EQ(make_grid(3, 2, 1.0, 0.0, 0.0, 0.0, 9.0), 1);
    const std::vector<float> stored = {1, 2, 3, 4, 5, 6};
    set_heights(stored);
    ASSERT_EQ(write_dmf_file(path("work.dmf")), DMF_SAVE_OK);
    tilt(ROTATION_AXIS_Z, 1.0, 0.0);
    ASSERT_EQ(load_dmf_workpiece(path("work.dmf")), DMF_READ_OK);
    const HeightGrid& g = height_grid;
    ASSERT_EQ(g.nx, 2);
    ASSERT_EQ(g.ny, 3);
    EXPECT_EQ(g.x0, -1.0);
    EXPECT_EQ(g.y0, 0.0);
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 2; ++c)
            EXPECT_FLOAT_EQ(g.heights[k * 2 + c], stored[(1 - c) * 3 + k]) << k << " " << c;
}

TEST_F(DmfTiltedReaderTest, ASmallGridTiltedStillHasTwoNodesEachWay) {
    ASSERT_EQ(make_grid(2, 2, 1.0, 0.0, 0.0, 0.0, 0.5), 1);
    ASSERT_EQ(write_dmf_file(path("tiny.dmf")), DMF_SAVE_OK);
    for (int axis : {ROTATION_AXIS_X, ROTATION_AXIS_Y, ROTATION_AXIS_Z}) {
        tilt(axis, std::sin(0.5), std::cos(0.5));
        model_rotation.centre[0] = 0.5;
        ASSERT_EQ(load_dmf_workpiece(path("tiny.dmf")), DMF_READ_OK) << axis;
        EXPECT_GE(height_grid.nx, 2) << axis;
        EXPECT_GE(height_grid.ny, 2) << axis;
        for (int k = 0; k < height_grid.cells; ++k) {
            EXPECT_GE(height_grid.heights[k], height_grid.lowest_z) << axis;
            EXPECT_LE(height_grid.heights[k], height_grid.top_z + 1e-6) << axis;
        }
    }
}

TEST_F(DmfTiltedReaderTest, ATiltThatWouldNotFitKeepsTheWorkpiece) {
    make_cut_4x3();
    ASSERT_EQ(write_dmf_file(path("work.dmf")), DMF_SAVE_OK);
    const std::vector<float> before = grid_heights();
    // The 4 x 3 grid fits; stood on its side it is 10 x 3 nodes, which does not.
    grid_config.max_grid_bytes = grid_bytes_needed(4, 3) + 200;
    ASSERT_GT(grid_bytes_needed(10, 3), grid_config.max_grid_bytes);
    tilt(ROTATION_AXIS_Y, 1.0, 0.0);
    EXPECT_EQ(load_dmf_workpiece(path("work.dmf")), DMF_READ_NO_MEMORY);
    EXPECT_EQ(dmf_stream.message.text, "Memory over! Try again!");
    EXPECT_EQ(grid_heights(), before);
    EXPECT_EQ(height_grid.nx, 4);
    EXPECT_EQ(model_rotation.tilt_on_load, 0);

    write_bytes(path("bad.dmf"), {'K', 'I', 'R', 'N', 'E', 'X'});
    tilt(ROTATION_AXIS_Y, 0.0, 1.0);
    EXPECT_EQ(load_dmf_workpiece(path("bad.dmf")), DMF_READ_BROKEN);
    EXPECT_EQ(grid_heights(), before);

    // An infinite height would stretch the turned bounds without end.
    std::vector<std::uint8_t> infinite = read_bytes(path("work.dmf"));
    put_value<float>(infinite, 156 + 4, std::numeric_limits<float>::infinity());
    write_bytes(path("infinite.dmf"), infinite);
    grid_config.max_grid_bytes = 0;
    tilt(ROTATION_AXIS_Y, 0.0, 1.0);
    EXPECT_EQ(load_dmf_workpiece(path("infinite.dmf")), DMF_READ_BROKEN);
    EXPECT_EQ(dmf_stream.message.text, "Broken Data?");
    EXPECT_EQ(grid_heights(), before);
}

TEST_F(DmfTiltedReaderTest, AModelInTheGridIsTiltedThroughMemory) {
    make_cut_4x3();
    dmf_stream.value_type_int = 1;  // the tilt keeps the float heights all the same
    tilt(ROTATION_AXIS_X, 0.0, 1.0);
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const int result = tilt_loaded_model();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    ASSERT_EQ(result, DMF_READ_OK);
    EXPECT_TRUE(folder_entries(folder).empty());
    for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(height_grid.heights[k], CUT_4X3[k]) << k;
    EXPECT_EQ(height_grid.attributes[5], 0);
    EXPECT_EQ(model_rotation.tilt_on_load, 0);

    reset_height_grid();  // nothing to tilt: a write error, as for a failed save
    tilt(ROTATION_AXIS_X, 0.0, 1.0);
    EXPECT_EQ(tilt_loaded_model(), DMF_SAVE_WRITE_ERROR);
    EXPECT_EQ(dmf_stream.message.text, "Write Error");
}

}  // namespace
