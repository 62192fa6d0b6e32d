// The recorded strokes written as NC: the three-point example worked by hand, points in
// work coordinates with the offset taken off, no file without points, and a file that
// cannot be made.
#include "workpiece/strokes_nc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/stroke_list.h"

namespace {

// Fills the global stroke list point by point and compares the NC text made from it, read back
// from a file or taken straight as a string. SetUp allocates the stroke buffers after the reset,
// and add() writes directly into them, so the allocation has to come first. The temporary folder
// is made anew for each test and deleted with its contents in TearDown.
class StrokesNcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_height_grid();
        reset_stroke_list();
        ASSERT_EQ(alloc_stroke_buffers(), 1);
        // mkdtemp replaces the six X in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/kirnex_strokes_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        reset_stroke_list();
        reset_height_grid();
        std::filesystem::remove_all(folder);
    }
    // Point and pen value share the index count, which moves on after both are stored. In the
    // expected text a point with pen 1 is approached by a rapid move, one with pen 0 is cut to
    // from the point before.
    void add(float x, float y, float z, int pen) {
        StrokeList& s = stroke_list;
        s.points[s.count] = StrokePoint{x, y, z};
        s.pen_down[s.count] = static_cast<std::uint8_t>(pen);
        ++s.count;
    }
    std::string folder;
};

// The rapid approach ends 5 above the point: (-1 + 5) x 1000 gives Z4000, (-2 + 5) x 1000 gives
// Z3000.
TEST_F(StrokesNcTest, ThreePointsGiveTheThirteenLines) {
    add(10.0f, 20.0f, -1.0f, 1);
    add(11.0f, 20.0f, -1.0f, 0);
    add(30.0f, 40.0f, -2.0f, 1);
    const std::string path = folder + "/strokes.nc";
    ASSERT_EQ(write_strokes_nc(path, 1000, 50.0, '%'), STROKES_NC_WRITTEN);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "%\n"
              "G92X0Y0Z50000\n"
              "G00X10000Y20000\n"
              "Z4000\n"
              "G01X10000Y20000Z-1000\n"
              "X11000Y20000Z-1000\n"
              "G00Z50000\n"
              "X30000Y40000\n"
              "Z3000\n"
              "G01X30000Y40000Z-2000\n"
              "G00Z50000\n"
              "X0Y0\n"
              "%\n");
}

// A blank as start code drops both % lines. Factor 100 turns 12.3 into 1230, and the approach
// height is (0.5 + 5) x 100 = 550.
TEST_F(StrokesNcTest, NoStartCodeAndAnotherUnit) {
    add(1.5f, -2.25f, 0.5f, 1);
    EXPECT_EQ(strokes_nc_text(100, 12.3, ' '),
              "G92X0Y0Z1230\n"
              "G00X150Y-225\n"
              "Z550\n"
              "G01X150Y-225Z50\n"
              "G00Z1230\n"
              "X0Y0\n");
}

TEST_F(StrokesNcTest, RecordedPointsAreInWorkCoordinates) {
    height_grid.pitch = 0.5;
    height_grid.x0 = 100.0;
    height_grid.y0 = -20.0;
    machine_position.work_offset[0] = 10.0;
    machine_position.work_offset[1] = 5.0;
    machine_position.work_offset[2] = -3.0;
    const StrokePoint p = stroke_point_at_node(4, 6, 7.0);
    EXPECT_EQ(p.x, 92.0f);   // 4 x 0.5 + 100 - 10
    EXPECT_EQ(p.y, -22.0f);  // 6 x 0.5 - 20 - 5
    EXPECT_EQ(p.z, 10.0f);   // 7 + 3
}

TEST_F(StrokesNcTest, NothingRecordedMakesNoFile) {
    const std::string path = folder + "/none.nc";
    EXPECT_EQ(write_strokes_nc(path, 1000, 50.0, '%'), STROKES_NC_EMPTY);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The point is needed, since an empty list would give STROKES_NC_EMPTY instead.
TEST_F(StrokesNcTest, AFileThatCannotBeMadeIsAFailure) {
    add(1.0f, 1.0f, 1.0f, 1);
    EXPECT_EQ(write_strokes_nc(folder + "/missing/strokes.nc", 1000, 50.0, '%'),
              STROKES_NC_WRITE_FAILED);
}

}  // namespace
