// Stamps left out of a move because their footprint cannot reach the grid: the workpiece
// must be the one that cutting every stamp gives (the same program on a block wide enough
// for every stamp to land on it), a holder that reaches the grid while the cutter does not
// must still be seen, and moves of billions of stamps must run to their end.
#include <string>
#include <vector>

#include "nc/move_stepping.h"
#include "nc/stamp_ranges.h"
#include "tests/nc/run_test_support.h"

namespace {

int stamps_cut = 0;
void count_stamp(int index) {
    if (index > 0) ++stamps_cut;
}

class StampRangesTest : public RunTest {
  protected:
    // A block from (x0, y0, bottom) to (x1, y1, top) at the pitch, like make_block.
    static void make_block_at(double x0, double y0, double x1, double y1, double pitch,
                              double move_pitch) {
        block_box.min_corner = Vec3{x0, y0, -30.0};
        block_box.max_corner = Vec3{x1, y1, 0.0};
        grid_config.work_pitch = pitch;
        grid_config.move_pitch = move_pitch;
        height_grid.pitch = pitch;
        ASSERT_EQ(lay_out_block_grid(), 1);
        ASSERT_EQ(alloc_height_grid(1), 1);
        height_grid.allocated = 1;
        init_block_and_fit_view();
        clear_line_number_layer();
        clear_attribute_layers();
        backup_model();
    }

    struct Cut {
        std::vector<float> heights;
        std::vector<CellAttribute> attributes;
        int stamps = 0;
    };

    // Runs the program on the block from (bx0, by0) to (bx1, by1) and returns the nodes of
    // the window 0..WINDOW in x and y.
    Cut run_on_block(const std::vector<std::string>& program, double bx0, double by0, double bx1,
                     double by1) {
        make_block_at(bx0, by0, bx1, by1, PITCH, MOVE_PITCH);
        select_program(program);
        stamps_cut = 0;
        run_shell_hooks.show_position_panes = count_stamp;
        run_to_end(RUN_COMMAND_SKIP);
        EXPECT_EQ(machining_run.outcome_reason, 0);
        Cut cut;
        cut.stamps = stamps_cut;
        const HeightGrid& g = height_grid;
        for (double y = 0.0; y <= WINDOW + 1e-9; y += PITCH) {
            for (double x = 0.0; x <= WINDOW + 1e-9; x += PITCH) {
                const long i = std::lround((x - g.x0) / g.pitch);
                const long j = std::lround((y - g.y0) / g.pitch);
                cut.heights.push_back(g.heights[j * g.nx + i]);
                cut.attributes.push_back(g.attributes[j * g.nx + i]);
            }
        }
        return cut;
    }

    static constexpr double PITCH = 0.5;
    static constexpr double MOVE_PITCH = 0.3;
    static constexpr double WINDOW = 40.0;  // the small block is 0..40 in x and y
};

// Straight moves in any direction and along one axis (the swept-strip stamps), full
// circles and a helix, with a flat and a ball end mill, each leaving the 40 x 40 block
// and coming back over it.
TEST_F(StampRangesTest, LeftOutStampsChangeNothingOfTheWorkpiece) {
    const std::vector<std::string> program = {
        "T1",
        "G00 X-25 Y8 Z5",
        "G01 Z-1 F300",
        "G01 X70 Y13",
        "G01 Y33",
        "G01 X-30",
        "G02 X-30 Y33 I50 J-13",
        "G00 Z5",
        "T2",
        "G00 X20 Y-12",
        "G01 Z-2",
        "G03 X20 Y-12 Z-4 I0 J32",
        "G01 X55 Y55 Z-1.5",
        "G01 X-20 Y-20",
        "G00 Z5",
        "M30",
    };
    const Cut small = run_on_block(program, 0.0, 0.0, WINDOW, WINDOW);
    reset_all();
    load_definitions("run_tools.ttl", "run_plain.ctl", "");
    const Cut wide = run_on_block(program, -60.0, -60.0, 100.0, 100.0);
    ASSERT_EQ(small.heights.size(), wide.heights.size());
    int cut_nodes = 0;
    for (std::size_t k = 0; k < small.heights.size(); ++k) {
        ASSERT_EQ(small.heights[k], wide.heights[k]) << "node " << k;
        ASSERT_EQ(small.attributes[k], wide.attributes[k]) << "node " << k;
        if (small.heights[k] < 0.0f) ++cut_nodes;
    }
    EXPECT_GT(cut_nodes, 1000);                // the moves did cut the small block
    EXPECT_LT(small.stamps, wide.stamps / 2);  // and most stamps off it were left out
}

// The cutter passes 18 mm beside the block, its holder 20 mm from the axis sweeps over it:
// stamps far off the block are left out, the ones where the holder meets the block are not.
TEST_F(StampRangesTest, AHolderOverTheBlockIsFoundBesideIt) {
    reset_all();
    load_definitions("run_holder_tools.ttl", "run_plain.ctl", "");
    stamps_cut = 0;
    run_shell_hooks.show_position_panes = count_stamp;
    check_modes.arbor_check = 3;
    make_block_at(0.0, 0.0, 40.0, 40.0, 1.0, 1.0);
    select_program({"T1", "G00 X-18 Y-300 Z5", "G00 Z-55", "G01 Y300 F300", "G00 Z5", "M30"});
    run_to_end(RUN_COMMAND_SKIP);
    EXPECT_EQ(machining_run.outcome_reason, 2);  // "Arbor interfered."
    EXPECT_LT(stamps_cut, 100);                  // of the 960 stamps of the three moves
}

// Moves of billions of stamps: only the stamps over the block are cut, the slot is the
// tool's width along the whole block; a full circle of radius 1e26 mm needs more stamps than
// a move may have and ends the run with its NC error.
TEST_F(StampRangesTest, HugeMovesRunToTheirEnd) {
    make_block(100, 100, 0, -30, 1);
    select_program({"T1", "G00 X50 Y50 Z5", "G01 Z-2 F300", "G01 X2147483647", "G00 Z5", "M30"});
    run_to_end(RUN_COMMAND_SKIP);
    EXPECT_EQ(machining_run.outcome_reason, 0);
    EXPECT_EQ(nc_modal_state.error_code, 0);
    EXPECT_EQ(height_at(44, 50), 0.0f);  // the plunge's circle of radius 5 around X50
    EXPECT_EQ(height_at(46, 50), -2.0f);
    for (const int x : {50, 75, 100}) {
        EXPECT_EQ(height_at(x, 46), -2.0f) << x;
        EXPECT_EQ(height_at(x, 54), -2.0f) << x;
        EXPECT_EQ(height_at(x, 56), 0.0f) << x;
    }

    reset_all();
    load_definitions("run_tools.ttl", "run_plain.ctl", "");
    make_block(100, 100, 0, -30, 1);
    select_program({"T1", "G00 X50 Y50 Z5", "G01 Z-2 F300",
                    "G02 X50 Y50 I100000000000000000000000000.", "G00 Z5", "M30"});
    run_to_end(RUN_COMMAND_SKIP);
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_MOVE_TOO_LONG);
    EXPECT_EQ(machining_run.outcome_reason, 100 + NC_ERROR_MOVE_TOO_LONG);
}

// The halving itself on a straight row of stamp points 1 mm apart along x from -1000:
// a grid of 0..40 keeps the first and last stamp and one range around the block.
TEST_F(StampRangesTest, RangesHoldTheStampsNearTheGridAndBothEnds) {
    make_block(40, 40, 0, -30, 1);
    const auto point = [](int i, double out[3]) {
        out[0] = -1000.0 + i;
        out[1] = 20.0;
        out[2] = -1.0;
    };
    const double reach = 5.0;
    const std::vector<StampRange> ranges = reachable_stamp_ranges(2000, 1.0, reach, point);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].first, 1);
    EXPECT_EQ(ranges[0].last, 1);
    EXPECT_EQ(ranges[2].first, 2000);
    EXPECT_EQ(ranges[2].last, 2000);
    // Stamps at x = -5 .. 45 (i = 995 .. 1045) can touch the nodes; the range may be wider.
    EXPECT_LE(ranges[1].first, 995);
    EXPECT_GE(ranges[1].last, 1045);
    EXPECT_GT(ranges[1].first, 900);
    EXPECT_LT(ranges[1].last, 1140);
}

}  // namespace
