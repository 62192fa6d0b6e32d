// The block-definition commands (two corners, around the work origin) and the removed
// volume, called directly on the headless shell: the refused blocks and their messages,
// the grid, backup, control point and settings key a new block leaves, and the volume text.
#include "app/workpiece_commands.h"

#include <fstream>
#include <sstream>

#include "app/block_definition.h"
#include "app/work_paths.h"
#include "app_test_fixture.h"
#include "nc/modal_state.h"
#include "nc/run_state.h"
#include "platform/shell/message_ids.h"
#include "resources/display_dialogs.h"
#include "workpiece/grid_config.h"
#include "workpiece/machine_position.h"

namespace {

// The commands work on globals, so the modal state, machine position and grid configuration are
// reset before each test; otherwise a test would start from the offsets and grid step an earlier
// one left.
class WorkpieceCommandsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_modal_state();
        machine_position = MachinePosition{};
        grid_config = GridConfig{};
        english_ui = 1;
        // The file starts with BOX-TOP, so a CURRENT found in it later must have been written by
        // the command. The temporary stream closes at the end of this statement, which puts the
        // text on disk before a command runs.
        std::ofstream("kirnex.ini") << "[Define]\nNEW CONTROL POINT=BOX-TOP\n";
        settings.location.settings_path = (folder_ / "kirnex.ini").string();
    }
    void TearDown() override {
        machine_position = MachinePosition{};
        ShellTest::TearDown();
    }
    static bool recorded(const std::string& prefix) {
        return platform::recorded_call_starts_with(prefix) != 0;
    }
    std::string settings_text() const {
        std::ifstream in(folder_ / "kirnex.ini");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(WorkpieceCommandsTest, TwoPointBlockWithReversedCornersIsRefused) {
    struct Case {
        BlockBox box;
        const char* message;
    };
    // Each box spoils one bound of the default block and leaves the other two axes alone, so the
    // message has to name exactly that axis.
    BlockBox x_reversed, y_reversed, z_flat;
    x_reversed.min_corner.x = 200.0;
    y_reversed.max_corner.y = -1.0;
    z_flat.max_corner.z = 0.0;
    const Case cases[] = {
        {x_reversed,
         "message_box KIRNEX2000 | The maximum and the minimum of X value are reversed."},
        {y_reversed,
         "message_box KIRNEX2000 | The maximum and the minimum of Y value are reversed."},
        {z_flat, "message_box KIRNEX2000 | The maximum and the minimum of Z value are reversed."},
    };
    for (const Case& c : cases) {
        // The search covers the whole record, so it is emptied before each case to keep earlier
        // messages out of the check.
        platform::headless_state.calls.clear();
        block_box = c.box;
        accept_next_dialog();
        define_work_two_points_command(0, CMD_DEFINE_WORK_2POINTS, 0);
        EXPECT_TRUE(recorded(c.message)) << c.message;
        EXPECT_EQ(height_grid.state, MODEL_STATE_NONE);
    }
}

TEST_F(WorkpieceCommandsTest, TwoPointBlockMakesTheWorkpieceAndItsStart) {
    work_file_paths.workpiece_path = "old.dmf";
    define_settings.new_control_point = CONTROL_POINT_CURRENT;
    machine_position.program_position[2] = 5.0;
    machine_position.work_offset[0] = 7.0;  // replaced by the fresh start's offset
    block_box.min_corner = Vec3{10.0, 20.0, -5.0};
    // The X length is 20.4, but the grid holds whole steps of 1: 20 cells need 21 nodes, and the
    // far edge lands at 10 + 20 = 30.0 instead of 30.4.
    block_box.max_corner = Vec3{30.4, 40.0, 25.0};
    accept_next_dialog();
    define_work_two_points_command(0, CMD_DEFINE_WORK_2POINTS, 0);

    const HeightGrid& g = height_grid;
    ASSERT_EQ(g.state, MODEL_STATE_UNCUT);
    EXPECT_EQ(g.nx, 21);
    EXPECT_DOUBLE_EQ(g.max_x, 30.0);
    EXPECT_DOUBLE_EQ(g.x0, 10.0);
    EXPECT_DOUBLE_EQ(g.bottom_z, -5.0);
    EXPECT_EQ(g.heights[g.cells - 1], 25.0f);
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], 25.0);  // raised to the top
    EXPECT_DOUBLE_EQ(run_state.start_position[2], 25.0);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 0.0);
    EXPECT_TRUE(work_file_paths.workpiece_path.empty());
    EXPECT_NE(settings_text().find("NEW CONTROL POINT=CURRENT"), std::string::npos);

    // The backup holds the fresh block: lowering one inner node removes one cell.
    g.heights[g.nx + 1] -= 1.0f;
    std::string shown;
    // The volume text exists while the dialog is open, so this script copies it out from inside.
    // It captures shown by reference, which must therefore outlive the command call.
    platform::headless_state.dialog_scripts.push_back([&shown](platform::WindowId d) {
        shown = platform::get_dlg_item_text(d, cutting_volume_ids::VOLUME);
    });
    removed_volume_command(0, CMD_REMOVED_VOLUME, 0);
    // One inner node lowered by 1 on a grid with step 1 takes away 1 x 1 x 1, and removed material
    // counts as negative.
    EXPECT_DOUBLE_EQ(removed_volume_result, -1.0);
    EXPECT_EQ(shown, "-1.000 (Cubic mm)");
}

TEST_F(WorkpieceCommandsTest, BlockAroundTheOriginSitsOnTheWorkOffset) {
    BlockPlacement& p = settings.dmf.placement;
    // X is centred on offset 100 with size 40, giving 80 to 120. Y starts at the origin and its
    // low margin of 2 moves the edge to -2, so 22 steps need 23 nodes. Z hangs below offset -50 by
    // 10, down to -60, and the high margin lifts the top to -49.
    p.side[0] = PLACE_CENTER;
    p.side[1] = PLACE_MIN_SIDE;
    p.side[2] = PLACE_MAX_SIDE;
    p.size[0] = 40.0;
    p.size[1] = 20.0;
    p.size[2] = 10.0;
    p.low_margin[1] = 2.0;
    p.high_margin[2] = 1.0;
    machine_position.work_offset[0] = 100.0;
    machine_position.work_offset[2] = -50.0;
    define_settings.new_control_point = CONTROL_POINT_BOX_TOP;
    accept_next_dialog();
    define_work_by_origin_command(0, CMD_DEFINE_WORK_ORIGIN, 0);

    const HeightGrid& g = height_grid;
    ASSERT_EQ(g.state, MODEL_STATE_UNCUT);
    EXPECT_DOUBLE_EQ(g.x0, 80.0);
    EXPECT_DOUBLE_EQ(g.max_x, 120.0);
    EXPECT_DOUBLE_EQ(g.y0, -2.0);
    EXPECT_EQ(g.ny, 23);
    EXPECT_DOUBLE_EQ(g.bottom_z, -60.0);
    EXPECT_DOUBLE_EQ(g.top_z, -49.0);
    // The work offset is kept: this definition does not return it to its start.
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 100.0);
    // The box-top control point takes the low X edge and the top of the block, margin included.
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 80.0);
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], -49.0);

    p.size[1] = 0.0;  // a block without depth is refused, the grid stays
    p.low_margin[1] = 0.0;
    accept_next_dialog();
    define_work_by_origin_command(0, CMD_DEFINE_WORK_ORIGIN, 0);
    EXPECT_TRUE(recorded("message_box KIRNEX2000 | The maximum and the minimum of Y value"));
    // g refers to the global grid, so this sees the state after the refused command.
    EXPECT_EQ(g.ny, 23);
}

TEST_F(WorkpieceCommandsTest, RemovedVolumeNeedsAWorkpieceAndTheBackup) {
    removed_volume_command(0, CMD_REMOVED_VOLUME, 0);
    EXPECT_FALSE(recorded("dialog_box 220"));

    // The level is set before the block is defined, since the new grid is then made without the
    // backup that the volume is measured against.
    set_grid_data_level(3);  // no backup pair
    accept_next_dialog();
    define_work_two_points_command(0, CMD_DEFINE_WORK_2POINTS, 0);
    ASSERT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    removed_volume_command(0, CMD_REMOVED_VOLUME, 0);
    EXPECT_FALSE(recorded("dialog_box 220"));
}

TEST_F(WorkpieceCommandsTest, RemovedVolumeTextByUnitAndLanguage) {
    english_ui = 1;
    // The second argument picks the unit: 0 prints cubic millimetres with three decimals, 1
    // divides by 1e9 and prints six, so -2.5e9 becomes -2.500000.
    EXPECT_EQ(removed_volume_text(-1234.5678, 0), "-1234.568 (Cubic mm)");
    EXPECT_EQ(removed_volume_text(-2.5e9, 1), "-2.500000 (Cubic m)");
    english_ui = 0;
    EXPECT_EQ(removed_volume_text(0.0, 0), "0.000 (立法mm)");
    EXPECT_EQ(removed_volume_text(1e9, 1), "1.000000 (立方m)");
}

}  // namespace
