// Workpiece geometric edits: thinning counts and sources, the Z cut rules, cropping with
// its node tolerance, quarter turns and mirrors (placement worked by hand, twice-mirrored
// identity), moving and placing, and the upside-down flip with and without the backup.
#include "workpiece/grid_edits.h"

#include <algorithm>
#include <vector>

#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

class GridEditsTest : public WorkpieceFileTest {
  protected:
    void SetUp() override {
        WorkpieceFileTest::SetUp();
        reset_grid_edits();
    }
    // A grid whose node (i, j) holds 100 j + i, so every node tells where it came from.
    void numbered_grid(int nx, int ny, double pitch = 1.0, double x0 = 0.0, double y0 = 0.0) {
        ASSERT_EQ(make_grid(nx, ny, pitch, x0, y0, -10.0, 2000.0), 1);
        std::vector<float> h;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) h.push_back(static_cast<float>(100 * j + i));
        set_heights(h);
    }
    float at(int i, int j) { return height_grid.heights[j * height_grid.nx + i]; }
};

TEST_F(GridEditsTest, ThinningCountsAndSources) {
    const struct {
        int factor, x_end, y_end, nx, ny, last_source;
    } cases[] = {
        {3, 1, 1, 5, 5, 10},  // 0, 3, 6, 9 and the partial end 10
        {3, 0, 0, 4, 4, 9},
        {20, 0, 0, 2, 2, 10},  // a factor beyond the grid keeps both ends
        {5, 1, 1, 3, 3, 10},   // 10 = 2 x 5: no partial end to add
    };
    for (const auto& c : cases) {
        numbered_grid(11, 11);
        grid_edit_settings.thin_factor = c.factor;
        grid_edit_settings.thin_x_end = c.x_end;
        grid_edit_settings.thin_y_end = c.y_end;
        EXPECT_EQ(coarsen_model_grid(), c.ny - 1);
        EXPECT_EQ(height_grid.nx, c.nx);
        EXPECT_EQ(height_grid.ny, c.ny);
        EXPECT_EQ(height_grid.cells, c.nx * c.ny);
        EXPECT_EQ(height_grid.pitch, c.factor);
        EXPECT_EQ(height_grid.max_x, (c.nx - 1) * c.factor);
        const int second = std::min(c.factor, 10);
        EXPECT_EQ(at(1, 1), 100.0f * second + second) << c.factor;
        EXPECT_EQ(at(c.nx - 1, c.ny - 1), 100.0f * c.last_source + c.last_source) << c.factor;
    }
    for (int factor : {1, 0, -3}) {
        numbered_grid(11, 11);
        grid_edit_settings.thin_factor = factor;
        EXPECT_EQ(coarsen_model_grid(), -1);
        EXPECT_EQ(height_grid.nx, 11);
    }
}

TEST_F(GridEditsTest, ZCutRules) {
    ASSERT_EQ(make_grid(3, 2, 1.0, 0, 0, 0.0, 10.0), 1);
    set_heights({12, 8, 0, 2, 5, 10});
    height_grid.attributes[1] = 0x0F;
    grid_edit_settings.cut_level = 8.0f;
    grid_edit_settings.cut_minimum = 1.0f;
    ASSERT_EQ(clip_model_z(), 1);
    EXPECT_EQ(grid_heights(), (std::vector<float>{8, 8, 1, 2, 5, 8}));
    EXPECT_EQ(height_grid.attributes[1], 0x0F);  // kept unchanged
    EXPECT_EQ(height_grid.top_z, 8.0);
    EXPECT_EQ(height_grid.bottom_z, 1.0);

    set_heights({12, 8, 0, 2, 5, 10});
    height_grid.bottom_z = 0.0;
    grid_edit_settings.cut_drop = 1;
    ASSERT_EQ(clip_model_z(), 1);
    // At or above the level to the old bottom (0); then the bottom becomes the minimum.
    EXPECT_EQ(grid_heights(), (std::vector<float>{0, 0, 1, 2, 5, 0}));
    EXPECT_EQ(height_grid.bottom_z, 1.0);
}

TEST_F(GridEditsTest, CropTakesTheNextNodeWithinATenthOfAPitch) {
    numbered_grid(10, 8, 1.0, 5.0, 2.0);
    backup_model();  // the command's backup is the crop's source
    grid_edit_settings.cut_level = 5000.0f;
    grid_edit_settings.cut_minimum = static_cast<float>(height_grid.lowest_z);
    // x from 5 + 1.95 (node 2) to 5 + 6.85 (node 6); y from 2 + 0.5 (node 0) to 2 + 4.0.
    ASSERT_EQ(crop_model_xy(6.95, 2.5, 11.85, 6.0), 1);
    EXPECT_EQ(height_grid.nx, 5);
    EXPECT_EQ(height_grid.ny, 5);
    EXPECT_EQ(height_grid.x0, 7.0);
    EXPECT_EQ(height_grid.y0, 2.0);
    EXPECT_EQ(height_grid.max_x, 11.0);
    EXPECT_EQ(at(0, 0), 2.0f);
    EXPECT_EQ(at(4, 4), 406.0f);
    EXPECT_EQ(height_grid.top_z, 406.0);
    EXPECT_EQ(crop_model_xy(7.0, 2.0, 7.5, 6.0), 0);  // one column only
    EXPECT_EQ(height_grid.nx, 5);
}

TEST_F(GridEditsTest, QuarterTurnOfThreeByTwo) {
    numbered_grid(3, 2);
    backup_model();
    grid_edit_settings.turn_mode = TURN_QUARTER_CCW;
    ASSERT_EQ(rotate_mirror_model(), 1);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.nx, 2);
    EXPECT_EQ(g.ny, 3);
    EXPECT_EQ(g.x0, -1.0);
    EXPECT_EQ(g.y0, 0.0);
    EXPECT_EQ(g.max_x, 0.0);
    EXPECT_EQ(g.max_y, 2.0);
    // Old node (x, y) lies at (-y, x) now: (2, 1) of height 102 at (-1, 2), node (0, 2).
    EXPECT_EQ(at(0, 2), 102.0f);
    EXPECT_EQ(at(1, 0), 0.0f);  // the origin node stays at (0, 0)
    EXPECT_EQ(at(0, 0), 100.0f);
}

TEST_F(GridEditsTest, MirrorsTwiceAreTheIdentityAndHalfTurnsPlaceByHand) {
    for (bool backup : {true, false}) {
        set_grid_data_level(backup ? 1 : 3);
        numbered_grid(4, 3, 0.5, 2.0, -1.0);
        const std::vector<float> before = grid_heights();
        for (int mode : {TURN_MIRROR_X, TURN_MIRROR_Y, TURN_HALF}) {
            grid_edit_settings.turn_mode = mode;
            for (int k = 0; k < 2; ++k) {
                backup_model();
                ASSERT_EQ(rotate_mirror_model(), 1);
                if (mode == TURN_HALF && k == 0) {
                    EXPECT_EQ(height_grid.x0, -3.5);
                    EXPECT_EQ(height_grid.y0, 0.0);
                    EXPECT_EQ(at(0, 0), 203.0f);
                }
            }
            EXPECT_EQ(grid_heights(), before) << mode << backup;
            EXPECT_EQ(height_grid.x0, 2.0);
            EXPECT_EQ(height_grid.y0, -1.0);
        }
    }
}

TEST_F(GridEditsTest, MoveShiftsOrPlaces) {
    ASSERT_EQ(make_grid(3, 2, 1.0, 1.0, 1.0, -5.0, 0.0), 1);
    set_heights({-5, -1, 0, -2, -3, -4});
    height_grid.lowest_z = -5.0;
    backup_model();
    grid_edit_settings.move_mode = 2;
    grid_edit_settings.place[0] = 10.0;
    grid_edit_settings.place[2] = 0.0;
    move_model();
    EXPECT_EQ(grid_heights(), (std::vector<float>{0, 4, 5, 3, 2, 1}));
    EXPECT_EQ(height_grid.x0, 10.0);
    EXPECT_EQ(height_grid.max_x, 12.0);
    EXPECT_EQ(height_grid.bottom_z, 0.0);
    EXPECT_EQ(height_grid.top_z, 5.0);
    backup_model();
    grid_edit_settings.move_mode = MOVE_SHIFT;
    grid_edit_settings.shift[1] = -2.0;
    grid_edit_settings.shift[2] = 1.5;
    move_model();
    EXPECT_EQ(height_grid.y0, -2.0);
    EXPECT_EQ(at(0, 0), 1.5f);
    EXPECT_EQ(height_grid.lowest_z, 1.5);
}

TEST_F(GridEditsTest, FlipTurnsTheModelOverWithOrWithoutTheBackup) {
    for (int level : {1, 3}) {
        set_grid_data_level(level);
        ASSERT_EQ(make_grid(3, 2, 1.0, 0, 0, 0.0, 10.0), 1);
        const std::vector<float> flat = grid_heights();
        ASSERT_EQ(flip_model_z(), 1);
        EXPECT_EQ(grid_heights(), flat);  // T = 20, every 10 stays 10

        set_heights({10, 8, 6, 4, 2, 10});
        height_grid.attributes[0] = 0xFF;
        grid_edit_settings.flip_type = FLIP_ABOUT_Y;
        grid_edit_settings.flip_keep_pen = 1;
        ASSERT_EQ(flip_model_z(), 1);
        EXPECT_EQ(grid_heights(), (std::vector<float>{14, 12, 10, 10, 18, 16})) << level;
        EXPECT_EQ(height_grid.attributes[2], CELL_PEN_MASK);
        grid_edit_settings.flip_type = FLIP_ABOUT_X;
        ASSERT_EQ(flip_model_z(), 1);
        EXPECT_EQ(at(0, 0), 18.0f);  // T = 10 + 0 + 18, less the old (0, 1) of 10
    }
}

}  // namespace
