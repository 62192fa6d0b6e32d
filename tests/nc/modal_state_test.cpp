// Plane selection through the plane map, work offsets after a controller reading and the
// start values reset_interpreter gives.
#include "nc/modal_state.h"

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/offset_memory.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_table.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/coordinate_transform.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "tests/nc/nc_test_fixture.h"
#include "workpiece/current_tool.h"

namespace {

using ModalStateTest = NcTest;

// select_plane searches the map for the requested code, ignoring signs, and the slot that holds it
// gives the result: slot 0 is 17, slot 1 is 18, slot 2 is 19, with the sign of the entry. In {19,
// 17, 18} a request for 17 is found in slot 1 and gives 18; reading slot 0 directly would give 19.
// A code found nowhere, such as 5, falls to 19.
TEST_F(ModalStateTest, SelectPlaneFollowsThePlaneMap) {
    struct Case {
        int codes[3];
        int requested;
        int plane;
        // The axis order depends on the size of the resulting plane code and not on its sign: 18
        // and -18 both give Z, X, Y.
        int axes[3];
    } cases[] = {
        {{17, 18, 19}, 17, 17, {0, 1, 2}},     {{17, 18, 19}, 18, 18, {2, 0, 1}},
        {{17, 18, 19}, 19, 19, {1, 2, 0}},     {{17, 18, 19}, 5, 19, {1, 2, 0}},
        {{-17, -19, -18}, 17, -17, {0, 1, 2}}, {{-17, -19, -18}, 18, -19, {1, 2, 0}},
        {{-17, -19, -18}, 19, -18, {2, 0, 1}}, {{19, 17, 18}, 17, 18, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        for (int k = 0; k < 3; ++k) controller_definition.plane_codes[k] = c.codes[k];
        // The plane field is both input and output of select_plane, so the request has to be
        // written again for each case.
        nc_modal_state.plane = c.requested;
        select_plane();
        EXPECT_EQ(nc_modal_state.plane, c.plane) << c.requested;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(nc_modal_state.plane_axes[k], c.axes[k]);
    }
}

TEST_F(ModalStateTest, ControllerReadingGivesPlaneAndStartWorkOffset) {
    load_controller(folder,
                    "INITIAL PLANE = ZX\nMEMORY EXOFS= (1,2,3)\nMEMORY G54= (10,20,30)\n"
                    "X-CODE = Y\nY-CODE = X\nZ-CODE = Z\n");
    // Swapping the X and Y letters turns Z-X into Z-Y, the axes of plane 19 in opposite order,
    // hence the minus sign.
    EXPECT_EQ(nc_modal_state.plane, -19);
    EXPECT_EQ(work_coordinates.work_index, 1);
    // The external offset is added to G54: 1 + 10 in X and 3 + 30 in Z.
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 11.0);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[2], 33.0);
    load_controller(folder, "PRODUCT = OSP\nMEMORY EXOFS= (1,2,3)\nMEMORY G54= (10,20,30)\n");
    EXPECT_EQ(work_coordinates.work_index, 0);
    // Under index 0 the external offset stands alone, so Y is 2 and not 22, although G54 is given.
    EXPECT_DOUBLE_EQ(machine_position.work_offset[1], 2.0);
}

TEST_F(ModalStateTest, ResetWorkOffsetByDialect) {
    // Row 0 holds the external offset, row 1 the first work offset.
    offset_memory.work_offsets[0][0] = 1.0;
    offset_memory.work_offsets[1][0] = 10.0;
    reset_work_offset();
    EXPECT_EQ(work_coordinates.work_index, 1);
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 11.0);
    controller_definition.dialect = DIALECT_HEIDENHAIN;
    reset_work_offset();
    EXPECT_EQ(work_coordinates.work_index, 0);
    // Row 0 is now the selected row and is counted once: 1, not 1 + 1.
    EXPECT_DOUBLE_EQ(machine_position.work_offset[0], 1.0);
}

TEST_F(ModalStateTest, ResetInterpreterStartsFromTheToolPosition) {
    controller_definition.initial_plane = 18;
    controller_definition.decimal_point_mode = 3;
    controller_definition.start_code = '%';
    controller_definition.return_level = 0;
    controller_definition.scale_factors[1] = 2.0;
    machine_position.program_position[0] = 5.0;
    machine_position.program_position[2] = 50.0;
    offset_memory.work_offsets[1][2] = -100.0;
    // A reference to the global state, so the checks below read what the reset left there.
    NcModalState& m = nc_modal_state;
    m.incremental = 1;
    m.h_number = 7;
    m.end_state = END_STATE_ENDED;
    m.error_code = 1;
    m.modal_feed = 500.0;
    // A high row, so that clearing just the first few shifts would not pass.
    work_coordinates.local_shifts[200][1] = 3.0;
    work_coordinates.g92_shift[0] = 4.0;
    canned_cycle_buffer.cycle_code = 81;
    canned_cycle_buffer.count = 5;
    compensation_state.state = 3;
    coordinate_transform.rotation_count = 2;
    nc_source.main_line = 40;
    reset_interpreter();
    EXPECT_EQ(m.plane, 18);
    EXPECT_EQ(m.incremental, 0);
    EXPECT_EQ(m.h_number, 7);  // offset numbers are kept
    EXPECT_EQ(m.end_state, END_STATE_RUNNING);
    EXPECT_EQ(m.error_code, 0);
    EXPECT_EQ(m.m_code, -1);
    EXPECT_EQ(m.decimal_mode, 3);
    // With a start code set, the program counts as not started until that code is read.
    EXPECT_EQ(m.started, 0);
    EXPECT_DOUBLE_EQ(m.modal_feed, 0.0);
    EXPECT_DOUBLE_EQ(work_coordinates.local_shifts[200][1], 0.0);
    EXPECT_DOUBLE_EQ(work_coordinates.g92_shift[0], 0.0);
    // The offset is rebuilt from row 1, replacing whatever was in force before.
    EXPECT_DOUBLE_EQ(machine_position.work_offset[2], -100.0);
    EXPECT_EQ(canned_cycle_buffer.cycle_code, CYCLE_NONE);
    EXPECT_EQ(canned_cycle_buffer.defined_cycle, CYCLE_NONE);
    EXPECT_EQ(canned_cycle_buffer.count, 0);
    EXPECT_EQ(canned_cycle_buffer.return_mode, CYCLE_RETURN_R_LEVEL);
    EXPECT_EQ(compensation_state.state, 0);
    EXPECT_EQ(coordinate_transform.rotation_count, 0);
    // The factors restart from the controller's scale_factors, not from 1.
    EXPECT_DOUBLE_EQ(coordinate_transform.axis_factors[1], 2.0);
    EXPECT_EQ(nc_source.main_line, 0);
    EXPECT_DOUBLE_EQ(current_move.end[0], 5.0);
    // Program positions are carried over unchanged: Z stays 50 although the work offset in Z is
    // now -100.
    EXPECT_DOUBLE_EQ(work_coordinates.programmed_position[2], 50.0);
    EXPECT_DOUBLE_EQ(run_state.start_position[2], 50.0);
    EXPECT_DOUBLE_EQ(run_state.previous_point[0], 5.0);
    EXPECT_DOUBLE_EQ(run_state.start_work_offset[2], -100.0);
    // A blank start code means there is nothing to wait for, so the run counts as started at once.
    controller_definition.start_code = ' ';
    reset_interpreter();
    EXPECT_EQ(m.started, 1);
}

TEST_F(ModalStateTest, ResetInterpreterEmptiesTheProgramToolAndTheCallStack) {
    define_settings.max_magazine = 12;
    ASSERT_EQ(alloc_tool_tables(), 1);
    tool_table.tool_shapes[0].type = TOOL_TYPE_BALL;
    tool_table.tool_pens[0] = 3;
    plugin_tool_state.plugin_tool_active = 1;
    write_text_file(folder, "SUB", "X1\n");
    set_nc_path(folder + "/main.nc");
    // The call must succeed, or a depth of 0 after the reset would prove nothing.
    ASSERT_EQ(call_subprogram_file("SUB"), 1);
    reset_interpreter();
    EXPECT_EQ(tool_table.tool_shapes[0].type, -1);
    EXPECT_EQ(tool_table.tool_pens[0], -1);
    EXPECT_FLOAT_EQ(tool_table.tool_shifts[0], TOOL_SHIFT_NOT_GIVEN);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 0);
    EXPECT_EQ(subprogram_stack.depth, 0);
    tool_table.tool_shapes[0].type = TOOL_TYPE_BALL;
    // With both file tool flags set, the same reset must leave slot 0 and the active plugin tool
    // alone.
    plugin_tool_state.file_tool_loaded = 1;
    plugin_tool_state.file_tool_kept = 1;
    plugin_tool_state.plugin_tool_active = 1;
    reset_interpreter();
    EXPECT_EQ(tool_table.tool_shapes[0].type, TOOL_TYPE_BALL);
    EXPECT_EQ(plugin_tool_state.plugin_tool_active, 1);
    // The reset does not release the tables, so the test frees them after its last read.
    free_tool_tables();
}

}  // namespace
