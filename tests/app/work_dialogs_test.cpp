// The workpiece definition and edit dialogs filled from scripts on the headless backend,
// and what their commands then do: the XYZ cut's limit correction and spin buttons, the
// thin estimates and their timer, the control point choice that survives Cancel, the
// offset dialog's enabling rules, the tilt without a Z axis for workpiece files, the
// reverse choices, and the rotate, move and offset commands acting on the grid.
#include "app/dialogs/work_dialogs.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/block_definition.h"
#include "app/workpiece_commands.h"
#include "app/workpiece_edit_commands.h"
#include "app_test_fixture.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "resources/work_dialogs.h"
#include "workpiece/machine_position.h"
#include "workpiece/model_rotation.h"

namespace {

using platform::get_dlg_item_text;
using platform::is_dlg_button_checked;
using platform::user_click;
using platform::user_edit_text;
using platform::user_leave_field;
using platform::WindowId;

class WorkDialogsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_work_dialog_values();
        reset_model_rotation();
        machine_position = MachinePosition{};
        english_ui = 1;
        std::ofstream("kirnex.ini") << "[Define]\nSPECIFIED POINT=(0,0,100)\n";
        settings.location.settings_path = (folder_ / "kirnex.ini").string();
    }
    void TearDown() override {
        machine_position = MachinePosition{};
        reset_model_rotation();
        ShellTest::TearDown();
    }
    // An uncut block between the corners at pitch, made as the command line makes it.
    void make_block(Vec3 low, Vec3 high, double pitch) {
        grid_config.configured_pitch = pitch;
        grid_config.work_pitch = pitch;
        block_box.min_corner = low;
        block_box.max_corner = high;
        ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
        backup_model();
    }
    static void script(platform::DialogScript s) {
        platform::headless_state.dialog_scripts.push_back(std::move(s));
    }
    static bool recorded(const std::string& prefix) {
        return platform::recorded_call_starts_with(prefix) != 0;
    }
    static std::string text(WindowId d, int id) { return get_dlg_item_text(d, id); }
    static bool enabled(WindowId d, int id) { return platform::find_control(d, id)->enabled; }
    // Every pending message, timer ticks included, as the modal loop would take them.
    static void pump() {
        platform::Message m;
        while (platform::peek_message(m, platform::PEEK_REMOVE)) platform::dispatch_message(m);
    }
};

TEST(CutLimitCorrection, SnapsToTheGridAndKeepsOnePitchBetweenTheLimits) {
    struct Case {
        double v;
        bool maximum;
        double other;
        double expected;
    };
    // Axis 0 .. 20 at pitch 0.5, worked by hand from the correction rules.
    const Case cases[] = {
        {10.3, true, 0.0, 10.5},    // snapped: 0.5 x int(20.6 + 0.5)
        {10.2, true, 0.0, 10.0},    // snapped down
        {0.2, true, 0.0, 0.5},      // not above the minimum plus one pitch
        {25.0, true, 0.0, 20.0},    // above the edge
        {-3.0, false, 20.0, 0.0},   // below the edge
        {19.8, false, 20.0, 19.5},  // above the maximum minus one pitch
        {7.26, false, 20.0, 7.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(correct_cut_limit(c.v, c.maximum, c.other, 0.0, 20.0, 0.5), c.expected)
            << c.v;
}

TEST_F(WorkDialogsTest, XyzCutCorrectsTypedLimitsAndCropsTheWorkpiece) {
    make_block({0, 0, 0}, {20, 20, 10}, 0.5);
    using namespace xyz_cut_ids;
    script([](WindowId d) {
        EXPECT_FALSE(enabled(d, LIMIT_FIELD[0]));  // limits start switched off
        EXPECT_EQ(text(d, LIMIT_FIELD[0]), "   20.000");
        EXPECT_EQ(text(d, CUT_LEVEL), "    10.00000");
        user_click(d, LIMIT_CHECK[0]);
        // Up at the grid's edge: refused with the message, the value stays.
        platform::user_spin(d, LIMIT_SPIN[0], 1);
        EXPECT_TRUE(recorded("message_box KIRNEX2000 | It cannot enlarge."));
        EXPECT_EQ(text(d, LIMIT_FIELD[0]), "   20.000");
        user_edit_text(d, LIMIT_FIELD[0], "10.3");
        user_leave_field(d, LIMIT_FIELD[0]);
        EXPECT_EQ(text(d, LIMIT_FIELD[0]), "   10.500");
        platform::user_spin(d, LIMIT_SPIN[0], -1);
        EXPECT_EQ(text(d, LIMIT_FIELD[0]), "   10.000");
        // The X minimum's spin stops one pitch below the maximum.
        user_click(d, LIMIT_CHECK[2]);
        user_edit_text(d, LIMIT_FIELD[2], "9.4");
        user_leave_field(d, LIMIT_FIELD[2]);
        EXPECT_EQ(text(d, LIMIT_FIELD[2]), "    9.500");
        platform::user_spin(d, LIMIT_SPIN[2], 1);
        platform::user_spin(d, LIMIT_SPIN[2], 1);
        EXPECT_EQ(text(d, LIMIT_FIELD[2]), "    9.500");
        user_edit_text(d, LIMIT_FIELD[2], "2");  // corrected on OK as well
        user_click(d, platform::IDOK);
    });
    xyz_cut_command(0, CMD_XYZ_CUT, 0);
    EXPECT_DOUBLE_EQ(height_grid.x0, 2.0);
    EXPECT_DOUBLE_EQ(height_grid.max_x, 10.0);
    EXPECT_EQ(height_grid.nx, 17);  // (10 - 2) / 0.5 + 1
    EXPECT_DOUBLE_EQ(height_grid.max_y, 20.0);

    // Switching a limit off puts it back on the edge; an unchanged OK cuts nothing.
    script([](WindowId d) {
        user_click(d, LIMIT_CHECK[1]);
        user_edit_text(d, LIMIT_FIELD[1], "5");
        user_click(d, LIMIT_CHECK[1]);
        EXPECT_EQ(text(d, LIMIT_FIELD[1]), "   20.000");
        user_click(d, platform::IDOK);
    });
    xyz_cut_command(0, CMD_XYZ_CUT, 0);
    EXPECT_EQ(height_grid.nx, 17);
    EXPECT_DOUBLE_EQ(height_grid.max_y, 20.0);
}

TEST(ThinEstimates, SizesOfTheThinnedFiles) {
    // 101 x 101 nodes, every 5th kept, ends added: 101 / 5 + 1 + 1 = 22 nodes each way;
    // 22 x 22 x 4 + 168 = 2104; v = 30 / 5 + 1 = 7: ((22 + 7) 22 + 22 x 7) 30 + 152 = 23912.
    ThinEstimate e = estimate_thinned_sizes(101, 101, 5, 1, 1, 1, 30.0);
    EXPECT_EQ(e.dmf_bytes, 2104);
    EXPECT_EQ(e.dme_bytes, 23912);
    // Ends cut: 21 nodes; save level 3 keeps 9 bytes a node: 21 x 21 x 9 + 168 = 4137.
    e = estimate_thinned_sizes(101, 101, 5, 0, 0, 3, 30.0);
    EXPECT_EQ(e.dmf_bytes, 4137);
    // A count dividing the nodes adds nothing: 100 / 5 + 1 = 21 either way.
    EXPECT_EQ(estimate_thinned_sizes(100, 100, 5, 1, 1, 2, 30.0).dmf_bytes, 21 * 21 * 5 + 168);
    // Never fewer than 2 nodes, and a count of 0 reads as 1 (3 / 1 + 1 nodes).
    EXPECT_EQ(estimate_thinned_sizes(3, 3, 50, 0, 0, 1, 0.0).dmf_bytes, 2 * 2 * 4 + 168);
    EXPECT_EQ(estimate_thinned_sizes(3, 3, 0, 0, 0, 1, 0.0).dmf_bytes, 4 * 4 * 4 + 168);
}

TEST_F(WorkDialogsTest, ThinShowsItsEstimatesEveryTenthSecondAndRefusesACountBelowTwo) {
    make_block({0, 0, 0}, {100, 100, 30}, 1.0);
    ASSERT_EQ(height_grid.nx, 101);
    using namespace thin_ids;
    script([](WindowId d) {
        EXPECT_EQ(text(d, DMF_SIZE), "2,104");
        EXPECT_EQ(text(d, DME_SIZE), "23,912");
        user_edit_text(d, COUNT, "10");
        EXPECT_EQ(text(d, DMF_SIZE), "2,104");  // not before the timer
        platform::advance_virtual_clock(100);
        pump();
        // 12 x 12 x 4 + 168; v = 4: ((12 + 4) 12 + 12 x 4) 30 + 152.
        EXPECT_EQ(text(d, DMF_SIZE), "744");
        EXPECT_EQ(text(d, DME_SIZE), "7,352");
        user_edit_text(d, COUNT, "1");
        user_click(d, platform::IDOK);
        EXPECT_TRUE(recorded("message_box Thin Count Error | Please set 2 or more."));
        EXPECT_EQ(text(d, COUNT), "2");
        EXPECT_FALSE(platform::find_dialog(d)->ended);
        platform::user_spin(d, COUNT_SPIN, -1);  // never below 2
        EXPECT_EQ(text(d, COUNT), "2");
        platform::user_spin(d, COUNT_SPIN, 1);
        user_click(d, X_CUT);
        user_click(d, platform::IDOK);
    });
    thin_work_command(0, CMD_THIN_WORK, 0);
    EXPECT_EQ(define_settings.thin_count, 3);
    EXPECT_EQ(define_settings.thin_x_edge, 0);
    EXPECT_EQ(define_settings.thin_y_edge, 1);
    EXPECT_EQ(height_grid.nx, 34);                      // 101 / 3 + 1, the partial end cut
    EXPECT_EQ(height_grid.ny, 35);                      // and added
    EXPECT_TRUE(platform::timer_state.timers.empty());  // the estimate timer is gone
}

TEST_F(WorkDialogsTest, TwoPointBlockTakesItsFieldsAndTheControlPointChoiceSurvivesCancel) {
    define_settings.new_control_point = CONTROL_POINT_BOX_TOP;
    using namespace block_ids;
    script([](WindowId d) {
        user_click(d, POINT_CURRENT);
        user_edit_text(d, MAX_X, "50");
        user_click(d, platform::IDCANCEL);
    });
    accept_next_dialog();  // nothing else: the block keeps its default corners
    EXPECT_EQ(run_two_point_block_dialog(0), 0);
    EXPECT_EQ(define_settings.new_control_point, CONTROL_POINT_CURRENT);
    EXPECT_DOUBLE_EQ(block_box.max_corner.x, 100.0);
    platform::headless_state.dialog_scripts.clear();

    // The point button edits SPECIFIED POINT through dialog 155 and writes it at once.
    script([](WindowId d) {
        EXPECT_EQ(text(d, POINT_TEXT), "( 0.000, 0.000, 100.000 )");
        user_edit_text(d, MAX_X, "40");
        user_edit_text(d, MIN_X + 2, "-12.5");
        user_edit_text(d, PITCH, "0.5");
        user_click(d, SET_POINT);
        EXPECT_EQ(text(d, POINT_TEXT), "( 1.500, -2.000, 7.250 )");
        user_click(d, platform::IDCANCEL);
    });
    script([](WindowId d) {
        EXPECT_EQ(text(d, 1189), "X :");
        EXPECT_EQ(text(d, 158), "  100.000");
        user_edit_text(d, 156, "1.5");
        user_edit_text(d, 157, "-2");
        user_edit_text(d, 158, "7.25");
        user_click(d, platform::IDOK);
    });
    EXPECT_EQ(run_two_point_block_dialog(0), 0);
    EXPECT_DOUBLE_EQ(define_settings.specified_point[2], 7.25);
    std::ifstream in("kirnex.ini");
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("SPECIFIED POINT=(1.500,-2.000,7.250)"), std::string::npos);
    EXPECT_DOUBLE_EQ(block_box.max_corner.x, 100.0);  // cancelled: the corners stay

    script([](WindowId d) {
        user_edit_text(d, MAX_X, "40");
        user_edit_text(d, MIN_X + 2, "-12.5");
        user_edit_text(d, PITCH, "0.5");
        user_click(d, platform::IDOK);
    });
    define_work_two_points_command(0, CMD_DEFINE_WORK_2POINTS, 0);
    EXPECT_EQ(height_grid.nx, 81);  // 40 / 0.5 + 1
    EXPECT_DOUBLE_EQ(height_grid.bottom_z, -12.5);
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], 30.0);  // CURRENT, raised to the top
}

TEST_F(WorkDialogsTest, BlockByOriginKeepsItsRadioChoicesUntilOk) {
    using namespace block_ids;
    BlockPlacement& p = settings.dmf.placement;
    script([](WindowId d) {
        user_click(d, SIDE_LOW + 1);       // X centre
        user_click(d, SIDE_LOW + 10 + 2);  // Y back
        user_click(d, platform::IDCANCEL);
    });
    EXPECT_EQ(run_block_by_origin_dialog(0), 0);
    EXPECT_EQ(p.side[0], PLACE_MIN_SIDE);
    script([](WindowId d) {
        EXPECT_EQ(is_dlg_button_checked(d, SIDE_LOW), 1);
        user_click(d, SIDE_LOW + 1);
        user_edit_text(d, SIZE, "40");
        user_edit_text(d, HIGH_MARGIN + 20, "1");
        user_click(d, platform::IDOK);
    });
    define_work_by_origin_command(0, CMD_DEFINE_WORK_ORIGIN, 0);
    EXPECT_EQ(p.side[0], PLACE_CENTER);
    EXPECT_DOUBLE_EQ(height_grid.x0, -20.0);
    EXPECT_DOUBLE_EQ(height_grid.max_x, 20.0);
    EXPECT_DOUBLE_EQ(height_grid.top_z, 51.0);  // height 50 plus the top margin
}

TEST_F(WorkDialogsTest, OffsetDialogEnablingAndItsBoxesActAtOnce) {
    make_block({0, 0, 0}, {10, 10, 5}, 1.0);
    using namespace offset_ids;
    script([](WindowId d) {
        EXPECT_EQ(is_dlg_button_checked(d, NORMAL), 1);
        EXPECT_FALSE(enabled(d, SPREAD_OUTSIDE));
        user_click(d, ONLY_PAINTED);
        EXPECT_TRUE(enabled(d, SPREAD_OUTSIDE));
        user_click(d, SPREAD_OUTSIDE);
        user_click(d, ALONG_Z);
        EXPECT_FALSE(enabled(d, SPREAD_OUTSIDE));
        user_click(d, HORIZONTAL);
        user_click(d, ONLY_PAINTED);  // unchecking also clears the spread
        EXPECT_EQ(is_dlg_button_checked(d, SPREAD_OUTSIDE), 0);
        user_click(d, ONLY_PAINTED);
        user_click(d, platform::IDCANCEL);
    });
    offset_work_command(0, CMD_OFFSET_WORK, 0);
    EXPECT_EQ(work_dialog_values.offset_only_painted, 1);  // kept although cancelled
    EXPECT_EQ(work_dialog_values.offset_spread, 0);
    EXPECT_EQ(work_dialog_values.offset_mode, 1);

    // Along Z by 2.5 over the whole (unpainted) block raises every node by 2.5.
    work_dialog_values.offset_only_painted = 0;
    script([](WindowId d) {
        EXPECT_EQ(text(d, VALUE), "   5.000");
        user_click(d, ALONG_Z);
        user_edit_text(d, VALUE, "2.5");
        user_click(d, platform::IDOK);
    });
    offset_work_command(0, CMD_OFFSET_WORK, 0);
    EXPECT_FLOAT_EQ(define_settings.offset_value, 2.5f);
    EXPECT_FLOAT_EQ(height_grid.heights[0], 7.5f);
    EXPECT_FLOAT_EQ(height_grid.heights[height_grid.cells - 1], 7.5f);

    // Without a backup copy the normal offset cannot run: it starts on Z.
    set_grid_data_level(3);
    script([](WindowId d) {
        EXPECT_FALSE(enabled(d, NORMAL));
        EXPECT_EQ(is_dlg_button_checked(d, ALONG_Z), 1);
        user_click(d, platform::IDCANCEL);
    });
    EXPECT_EQ(run_offset_work_dialog(0), 0);
}

TEST_F(WorkDialogsTest, OffsetValueBeyondTheFloatRangeIsRefused) {
    make_block({0, 0, 0}, {10, 10, 5}, 1.0);
    script([](WindowId d) {
        user_edit_text(d, offset_ids::VALUE, "1e300");  // no float holds it
        user_click(d, platform::IDOK);
        EXPECT_TRUE(recorded("message_box Input error | The value is out of range."));
    });
    run_offset_work_dialog(0);
    EXPECT_FLOAT_EQ(define_settings.offset_value, 5.0f);
}

TEST_F(WorkDialogsTest, TiltOffersNoZAxisForWorkpieceFiles) {
    using namespace tilt_ids;
    model_rotation.axis = ROTATION_AXIS_Z;
    work_file_dialogs.workpiece_open_filter = 1;
    script([](WindowId d) {
        EXPECT_FALSE(platform::find_control(d, AXIS_Z)->visible);
        EXPECT_EQ(is_dlg_button_checked(d, AXIS_X), 1);  // Z fell back to X
        EXPECT_FALSE(enabled(d, CENTRE_X));
        user_click(d, AXIS_Y);
        EXPECT_TRUE(enabled(d, CENTRE_X));
        EXPECT_FALSE(enabled(d, CENTRE_Y));
        user_edit_text(d, CENTRE_X, "0.1");
        user_edit_text(d, ANGLE, "30");
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_load_tilt_dialog(0), 1);
    EXPECT_EQ(model_rotation.axis, ROTATION_AXIS_Y);
    EXPECT_EQ(model_rotation.centre[0], static_cast<double>(0.1f));  // single precision
    EXPECT_NEAR(model_rotation.sine, 0.5, 1e-12);
    EXPECT_NEAR(model_rotation.cosine, std::sqrt(3.0) / 2.0, 1e-12);
    work_file_dialogs.workpiece_open_filter = 6;  // a loader plug-in's model: no Z either
    script([](WindowId d) {
        EXPECT_FALSE(platform::find_control(d, AXIS_Z)->visible);
        user_click(d, platform::IDCANCEL);
    });
    run_load_tilt_dialog(0);
}

TEST_F(WorkDialogsTest, ReverseChoicesAndNoAttributesForStl) {
    using namespace reverse_ids;
    work_file_dialogs.workpiece_open_filter = 2;
    script([](WindowId d) {
        EXPECT_FALSE(enabled(d, KEEP_PAINT));
        EXPECT_FALSE(enabled(d, KEEP_DIRECTION));
        user_click(d, platform::IDCANCEL);
    });
    EXPECT_EQ(run_load_reverse_dialog(0), 0);
    work_file_dialogs.workpiece_open_filter = 1;
    script([](WindowId d) {
        user_click(d, AXIS_Y);
        user_click(d, KEEP_PEN);
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_load_reverse_dialog(0), 1);
    EXPECT_EQ(batch_request.reverse_axis, REVERSE_AXIS_Y);
    EXPECT_EQ(batch_request.reverse_keep[0], 0);
    EXPECT_EQ(batch_request.reverse_keep[1], 1);
}

TEST_F(WorkDialogsTest, RotateAndMoveByTheirDialogs) {
    make_block({0, 0, 0}, {4, 2, 5}, 1.0);  // 5 x 3 nodes
    height_grid.heights[0] = 1.0f;          // mark node (0, 0)
    script([](WindowId d) {
        EXPECT_EQ(is_dlg_button_checked(d, rotate_ids::TURN_90), 1);
        user_click(d, rotate_ids::TURN_180);
        user_click(d, platform::IDOK);
    });
    rotate_work_command(0, CMD_ROTATE_MIRROR, 0);
    // A half turn about the origin takes node (0, 0) to the opposite corner.
    EXPECT_FLOAT_EQ(height_grid.heights[height_grid.cells - 1], 1.0f);
    EXPECT_FLOAT_EQ(height_grid.heights[0], 5.0f);

    using namespace move_ids;
    script([](WindowId d) {
        EXPECT_TRUE(enabled(d, SHIFT_X));
        EXPECT_FALSE(enabled(d, MIN_X));
        user_click(d, POSITION);
        EXPECT_FALSE(enabled(d, SHIFT_X));
        EXPECT_EQ(text(d, MIN_X), "  -4.000");  // the turned grid's origin
        user_edit_text(d, MIN_X, "10");
        user_edit_text(d, MIN_Y, "-3");
        user_edit_text(d, SHIFT_X, "99");  // disabled: not typed, not stored
        user_click(d, platform::IDOK);
    });
    move_work_command(0, CMD_MOVE_WORK, 0);
    EXPECT_DOUBLE_EQ(height_grid.x0, 10.0);
    EXPECT_DOUBLE_EQ(height_grid.y0, -3.0);
    EXPECT_DOUBLE_EQ(work_dialog_values.shift[0], 0.0);
}

}  // namespace
