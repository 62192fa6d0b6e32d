// The run option dialogs filled from scripts on the headless backend: the pitch dialog's
// automatic move pitch, its refusals and its Auto boxes that act at once; the block skip
// switches; the work coordinate dialog's expressions, row labels by dialect and its
// write-back into the controller definition file.
#include "app/dialogs/run_option_dialogs.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/block_definition.h"
#include "app/dialogs/option_dialog_commands.h"
#include "app/setting_commands.h"
#include "app_test_fixture.h"
#include "definitions/definition_files.h"
#include "definitions/offset_memory.h"
#include "definitions/settings_records.h"
#include "nc/nc_source.h"
#include "platform/shell/dialogs.h"
#include "resources/run_option_dialogs.h"

namespace {

using platform::get_dlg_item_text;
using platform::user_click;
using platform::user_edit_text;
using platform::WindowId;

// Tests drive a dialog from inside: a test queues a callback with script(), then calls the
// function or command that opens the dialog, and the headless backend runs the callback against
// the open window. The callback types, clicks and checks the controls, and ends the dialog with OK
// or Cancel. The test then checks the return value, 1 for OK and 0 for Cancel, and the global
// settings the dialog writes to. Those globals carry over from one dialog to the next within a
// test, so later steps often build on values stored earlier. Two derived fixtures add a small
// controller file and offsets in memory that match it.
class RunOptionDialogsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The Modify CTL-File flag lives in this state and outlasts a closed dialog, so a test
        // that switches it off would otherwise change the next one.
        reset_offset_dialog_state();
        // The expected messages and titles are the English ones; the test that looks for the
        // Japanese mark sets this back to 0 itself.
        english_ui = 1;
    }
    // Must be called before the dialog is opened, because the dialog takes its script from this
    // queue. The tests queue one script for one dialog.
    static void script(platform::DialogScript s) {
        platform::headless_state.dialog_scripts.push_back(std::move(s));
    }
    // Matches the beginning of a recorded call, so a test can leave out the tail of a long
    // message. Calls pile up until a test clears them, so an earlier identical message would match
    // too.
    static bool recorded(const std::string& prefix) {
        return platform::recorded_call_starts_with(prefix) != 0;
    }
};

TEST_F(RunOptionDialogsTest, PitchDialogComputesTheMovePitchAndRefusesZeroPitches) {
    using namespace pitch_ids;
    // With this on, the move pitch is the work pitch times the factor and its field is locked: 0.5
    // * 2 gives the 1.000 expected below, at once after typing.
    grid_config.auto_move_pitch = 1;
    script([](WindowId d) {
        EXPECT_FALSE(platform::find_control(d, MOVE_PITCH)->enabled);
        user_edit_text(d, MOVE_FACTOR, "2");
        user_edit_text(d, WORK_PITCH, "0.5");
        EXPECT_EQ(get_dlg_item_text(d, MOVE_PITCH), "1.000");
        // A refused OK must leave the dialog open, which lets the same script correct the value
        // and press OK a second time.
        user_edit_text(d, WORK_PITCH, "0");
        user_click(d, platform::IDOK);
        EXPECT_TRUE(recorded("message_box Warning | The pitch is 0.0 or less."));
        EXPECT_FALSE(platform::find_dialog(d)->ended);  // the dialog stays
        user_edit_text(d, WORK_PITCH, "0.5");
        user_edit_text(d, MOVE_FACTOR, "0");  // a rate of 0 means 1
        EXPECT_EQ(get_dlg_item_text(d, MOVE_PITCH), "0.500");
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_pitch_dialog(0), 1);
    EXPECT_DOUBLE_EQ(grid_config.move_pitch, 0.5);
    // The typed factor 0 is stored as the 1 it stands for, so 0.5 * 1 gives the move pitch of 0.5.
    EXPECT_DOUBLE_EQ(grid_config.move_pitch_factor, 1.0);

    // This dialog opens with what the first one stored. The automatic move pitch is still on, so
    // the click on its box turns it off and the move pitch can be typed by hand.
    script([](WindowId d) {
        // A move pitch of 0 would cut a move in ceil(L / 0) stamps: refused as well.
        user_click(d, AUTO_MOVE_PITCH);
        user_edit_text(d, MOVE_PITCH, "0");
        // The first dialog recorded the very same warning. Without clearing, the check below would
        // pass even if this OK gave no message.
        platform::headless_state.calls.clear();
        user_click(d, platform::IDOK);
        EXPECT_TRUE(recorded("message_box Warning | The pitch is 0.0 or less."));
        EXPECT_FALSE(platform::find_dialog(d)->ended);
        user_edit_text(d, MOVE_PITCH, "0.25");
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_pitch_dialog(0), 1);
    // The work pitch was not touched this time and stays at 0.5, while the move pitch no longer
    // follows it.
    EXPECT_DOUBLE_EQ(grid_config.configured_pitch, 0.5);
    EXPECT_DOUBLE_EQ(grid_config.move_pitch, 0.25);
    EXPECT_EQ(grid_config.auto_move_pitch, 0);
}

TEST_F(RunOptionDialogsTest, PitchAutoBoxesActAtOnceAndMarkProvisionalValues) {
    using namespace pitch_ids;
    // The mark is compared in its Japanese form, so the language is switched before the dialog
    // opens.
    english_ui = 0;
    grid_config.auto_move_pitch = 1;
    script([](WindowId d) {
        EXPECT_EQ(get_dlg_item_text(d, WORK_PROVISIONAL), "");
        EXPECT_FALSE(platform::find_control(d, CELL_LIMIT)->enabled);
        // One click marks both pitches, as the move pitch is automatic here too. It also swaps
        // which field can be edited: the work pitch is locked and the cell limit opened.
        user_click(d, AUTO_PITCH);
        EXPECT_EQ(get_dlg_item_text(d, WORK_PROVISIONAL), "(仮)");
        EXPECT_EQ(get_dlg_item_text(d, MOVE_PROVISIONAL), "(仮)");
        EXPECT_FALSE(platform::find_control(d, WORK_PITCH)->enabled);
        EXPECT_TRUE(platform::find_control(d, CELL_LIMIT)->enabled);
        user_click(d, platform::IDCANCEL);
    });
    EXPECT_EQ(run_pitch_dialog(0), 0);
    EXPECT_EQ(grid_config.auto_pitch, 1);  // Cancel keeps the switch
    // The pitch itself is not changed by the switch; only the choice of automatic pitch outlives
    // Cancel.
    EXPECT_DOUBLE_EQ(grid_config.configured_pitch, 1.0);
}

TEST_F(RunOptionDialogsTest, BlockSkipSwitchesOnACopy) {
    using namespace block_skip_ids;
    ControllerDefinition& c = controller_definition;
    // The array is indexed by the number after the slash, while the controls count from SWITCH_1.
    // Number n is therefore at SWITCH_1 + n - 1: "/2" is SWITCH_1 + 1 and "/5" is SWITCH_1 + 4.
    c.block_skip_switches[2] = 1;
    c.block_skip_on = 1;
    script([](WindowId d) {
        EXPECT_EQ(platform::is_dlg_button_checked(d, SWITCH_1 + 1), 1);  // "/2"
        user_click(d, SWITCH_1 + 4);
        user_click(d, platform::IDCANCEL);
    });
    EXPECT_EQ(run_block_skip_dialog(0), 0);
    EXPECT_EQ(c.block_skip_switches[5], 0);  // Cancel keeps the old switches
    // The clicks toggle, so they depend on the cancelled dialog having changed nothing: "/2" is
    // still on and goes off, "/5" is still off and goes on.
    script([](WindowId d) {
        user_click(d, SWITCH_1 + 1);  // "/2" off, "/5" on
        user_click(d, SWITCH_1 + 4);
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_block_skip_dialog(0), 1);
    EXPECT_EQ(c.block_skip_switches[2], 0);
    EXPECT_EQ(c.block_skip_switches[5], 1);
    // One switch is still on, so block skip as a whole stays on. The next dialog turns off that
    // last switch and the overall flag drops to 0 with it.
    EXPECT_EQ(c.block_skip_on, 1);
    script([](WindowId d) {
        user_click(d, SWITCH_1 + 4);
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_block_skip_dialog(0), 1);
    EXPECT_EQ(c.block_skip_on, 0);  // all off
}

TEST_F(RunOptionDialogsTest, PitchCommandAppliesToTheNextBlockWhileAWorkpieceIsHeld) {
    using namespace pitch_ids;
    auto half = [](WindowId d) {
        user_edit_text(d, WORK_PITCH, "0.5");
        user_click(d, platform::IDOK);
    };
    script(half);
    // Goes through the command, not the dialog function, because the command is what passes the
    // accepted pitch on to the grid.
    pitch_command(0, CMD_PITCH, 0);  // no workpiece: taken at once
    EXPECT_DOUBLE_EQ(grid_config.work_pitch, 0.5);
    EXPECT_DOUBLE_EQ(height_grid.pitch, 0.5);

    // From here on a workpiece is held, which is what makes the second command wait.
    ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
    // A side has one more grid point than it has cells: 100 / 0.5 = 200 cells, so 201 points.
    ASSERT_EQ(height_grid.nx, 201);  // the default 100 mm block at 0.5
    script([](WindowId d) {
        user_edit_text(d, WORK_PITCH, "2");
        user_click(d, platform::IDOK);
    });
    pitch_command(0, CMD_PITCH, 0);
    EXPECT_TRUE(
        recorded("message_box KIRNEX2000 | Work pitch is reflected, When redefining work."));
    EXPECT_DOUBLE_EQ(height_grid.pitch, 0.5);  // the grid keeps its pitch
    // The new value waits here as the configured pitch until a block is defined again, while the
    // grid in use stays at 0.5.
    EXPECT_DOUBLE_EQ(grid_config.configured_pitch, 2.0);
}

// The bytes of the controller definition file.
std::string controller_text() {
    // Binary mode keeps the line ends as they are on disk, so the comparisons also cover CR LF
    // against LF. A file that cannot be opened gives an empty string.
    std::ifstream in(definition_files.controller.name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(RunOptionDialogsTest, OptimizeDialogKeepsOneOutputOnAndNamesTheFiles) {
    using namespace optimize_ids;
    // The automatic names are built from this path: its stem "part" becomes "part.BIN" for the cut
    // data and "part.ONC" for the optimised program.
    set_nc_path("/work/part.nc");
    script([](WindowId d) {
        EXPECT_EQ(get_dlg_item_text(d, platform::IDOK), "GO(&G)");
        // These are the choices a fresh dialog starts with: no cut data, and an optimised program
        // that is written and opened.
        for (int checked : {CUT_OPTIMIZE, AIR_ESCAPE, DATA_NO, NC_OUTPUT_OPEN})
            EXPECT_EQ(platform::is_dlg_button_checked(d, checked), 1) << checked;
        EXPECT_EQ(get_dlg_item_text(d, ESCAPE_HEIGHT), "   3.000");
        EXPECT_EQ(get_dlg_item_text(d, NC_NAME), "OPTNC.NC");
        // Cut-data No: the optimised program cannot be switched off as well.
        for (int control : {NC_NO, DATA_NAME, DATA_AUTO_NAME})
            EXPECT_FALSE(platform::find_control(d, control)->enabled) << control;
        // Choosing a cut-data output unlocks the No button of the optimised program, as one output
        // would then still be left.
        user_click(d, DATA_BINARY);
        EXPECT_TRUE(platform::find_control(d, NC_NO)->enabled);
        EXPECT_EQ(get_dlg_item_text(d, DATA_NAME), "CUTDATA.BIN");
        user_click(d, DATA_AUTO_NAME);
        EXPECT_EQ(get_dlg_item_text(d, DATA_NAME), "part.BIN");
        // The lock now works the other way round. Cut-data No is barred, and the controls that
        // only shape the optimised program are greyed with it.
        user_click(d, NC_NO);
        EXPECT_EQ(platform::is_dlg_button_checked(d, NC_NO), 1);
        for (int control :
             {DATA_NO, ESCAPE_HEIGHT, ESCAPE_LABEL, NC_NAME, NC_AUTO_NAME, CUT_KEEP, CUT_OPTIMIZE,
              CUT_ESCAPE, AIR_KEEP, AIR_ESCAPE, AIR_MAX_OPT, AIR_MAX_MACHINE})
            EXPECT_FALSE(platform::find_control(d, control)->enabled) << control;
        // Asking for the program again lifts both the lock on Cut-data No and the greying.
        user_click(d, NC_OUTPUT);
        EXPECT_TRUE(platform::find_control(d, ESCAPE_HEIGHT)->enabled);
        EXPECT_TRUE(platform::find_control(d, DATA_NO)->enabled);
        user_click(d, platform::IDCANCEL);
    });
    EXPECT_EQ(run_optimize_nc_dialog(0), 0);
    // A reference to the live settings, so the same name shows the values after this Cancel and
    // again after the OK further down.
    const OptimizeSettings& s = settings.optimize;
    EXPECT_EQ(s.cut_data, 0);  // Cancel keeps every value
    EXPECT_EQ(s.cut_data_name_mode, 0);
    // 2 is the setting for output and open, the button found checked at the start; plain output is
    // stored as 1 by the second dialog.
    EXPECT_EQ(s.opt_nc, 2);

    script([](WindowId d) {
        user_click(d, CUT_ESCAPE);
        user_click(d, AIR_MAX_MACHINE);
        user_click(d, DATA_TEXT_OPEN);
        user_click(d, NC_AUTO_NAME);
        EXPECT_EQ(get_dlg_item_text(d, NC_NAME), "part.ONC");
        user_click(d, NC_OUTPUT);
        // A height below zero is refused with a message and not clamped. The dialog stays open,
        // and the choices clicked before it are held back as well until an OK is accepted.
        user_edit_text(d, ESCAPE_HEIGHT, "-1");
        user_click(d, platform::IDOK);
        EXPECT_TRUE(recorded("message_box Warning | The escape height is below 0.0."));
        EXPECT_FALSE(platform::find_dialog(d)->ended);
        EXPECT_EQ(settings.optimize.escape_height, 3.0f);  // nothing stored yet
        user_edit_text(d, ESCAPE_HEIGHT, "5.5");
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_optimize_nc_dialog(0), 1);
    EXPECT_EQ(s.opt_cut, 2);
    EXPECT_EQ(s.opt_aircut, 3);
    EXPECT_EQ(s.cut_data, 2);
    EXPECT_EQ(s.opt_nc, 1);
    EXPECT_EQ(s.opt_nc_name_mode, 1);
    // The automatic data name was clicked only in the cancelled dialog, so the mode is still 0
    // here.
    EXPECT_EQ(s.cut_data_name_mode, 0);
    EXPECT_EQ(s.escape_height, 5.5f);
}

// Gives the work coordinate tests a controller file with one G54 line and the same three values in
// memory. Because the two agree, a test can tell an edit made in the dialog from a value that was
// there before. The resets run before the file name and offsets are set, so these stand when a
// dialog opens.
class WorkCoordinatesDialogTest : public RunOptionDialogsTest {
  protected:
    void SetUp() override {
        RunOptionDialogsTest::SetUp();
        reset_offset_memory();
        reset_definition_files();
        definition_files.controller.name = (folder_ / "machine.ctl").string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before any dialog opens.
        std::ofstream(definition_files.controller.name) << ORIGINAL;
        const double g54[3] = {1.0, 2.0, 3.0};  // as read from the file
        // Entries count from 1: G54 is work_offsets[1] and G55 is work_offsets[2].
        std::copy(g54, g54 + 3, offset_memory.work_offsets[1]);
    }
    // The CR LF is part of the test: the rewritten file must end its lines the same way, the added
    // one included.
    static constexpr const char* ORIGINAL = "MEMORY G54= (1,2,3)\r\n";
};

TEST_F(WorkCoordinatesDialogTest, RowLabelsByDialectAndPages) {
    using namespace work_coordinate_ids;
    script([](WindowId d) {
        // A tab holds ten entries and is named after its first. Tab 19 therefore starts at 19 * 10
        // + 1 = 191, and its tenth row is entry 200.
        EXPECT_EQ(platform::find_control(d, TABS)->items.size(), 20u);
        EXPECT_EQ(platform::find_control(d, TABS)->items[19], "191");
        // Entries 1 to 6 carry the codes G54 to G59. After that the label shows P with the entry
        // number less 6, so 7 is P1 and 200 is P194.
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 1), "1(G54)");
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 6), "6(G59)");
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 7), "7(P1)");
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 10), "10(P4)");
        platform::user_select_tab(d, TABS, 19);
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 10), "200(P194)");
        user_click(d, platform::IDCANCEL);
    });
    run_work_coordinates_dialog(0);
    // Under this dialect the rows carry the bare entry number, without a G or P code.
    controller_definition.dialect = DIALECT_OSP;
    script([](WindowId d) {
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 1), "1");
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 10), "10");
        user_click(d, platform::IDCANCEL);
    });
    run_work_coordinates_dialog(0);
}

TEST_F(WorkCoordinatesDialogTest, ExpressionsCountWhenLeftAcrossTabsAndOnOk) {
    using namespace work_coordinate_ids;
    offset_dialog_state.modify_ctl_file = 0;
    script([](WindowId d) {
        // An expression stays as typed until the field is left, then its result replaces it, in
        // ten places with three decimals.
        user_edit_text(d, FIELD_0, "10+2.5");
        platform::user_leave_field(d, FIELD_0);
        EXPECT_EQ(get_dlg_item_text(d, FIELD_0), "    12.500");
        user_edit_text(d, FIELD_0 + 1, "4*2");  // read when the tab changes
        platform::user_select_tab(d, TABS, 1);
        // The fields run x, y, z row by row, so + 2 is the z of the first row, which on tab 1 is
        // entry 11. The division is a real one: 1/4 must give 0.25, not 0.
        user_edit_text(d, FIELD_0 + 2, "1/4");  // entry 11's z, confirmed without leaving
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_work_coordinates_dialog(0), 1);
    EXPECT_DOUBLE_EQ(offset_memory.work_offsets[1][0], 12.5);
    EXPECT_DOUBLE_EQ(offset_memory.work_offsets[1][1], 8.0);
    EXPECT_DOUBLE_EQ(offset_memory.work_offsets[11][2], 0.25);
    EXPECT_EQ(controller_text(), ORIGINAL);  // Modify CTL-File off: the file untouched
}

TEST_F(WorkCoordinatesDialogTest, ChangedEntriesAreWrittenBackAndAFailedRewriteIsSaid) {
    using namespace work_coordinate_ids;
    // Only memory is changed, so it now differs from the file. OK must still write nothing, which
    // shows that a rewrite is set off by edits in the dialog.
    offset_memory.work_offsets[1][0] = 1.23456;  // more decimals than the field shows
    script([](WindowId d) {
        EXPECT_EQ(get_dlg_item_text(d, FIELD_0), "     1.235");
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_work_coordinates_dialog(0), 1);
    EXPECT_EQ(offset_memory.work_offsets[1][0], 1.23456);  // looked at, not rounded
    EXPECT_EQ(controller_text(), ORIGINAL);                // nothing changed: nothing written
    // Back to the value in the file, so that the G54 line expected after the next rewrite reads
    // 1.000000.
    offset_memory.work_offsets[1][0] = 1.0;

    script([](WindowId d) {
        EXPECT_EQ(platform::is_dlg_button_checked(d, MODIFY_CTL), 1);
        // Three fields to a row, so + 3 is the first field of the second row.
        user_edit_text(d, FIELD_0 + 3, "-7");  // entry 2's x
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_work_coordinates_dialog(0), 1);
    // A rewrite renews the G54 line too, now with six decimals, although it was not edited. Entry
    // 2 had no line, so one is added at the end with its untouched axes as zero.
    EXPECT_EQ(controller_text(),
              "MEMORY G54= (1.000000,2.000000,3.000000)\r\n"
              "MEMORY G55= (-7.000000,0.000000,0.000000)\r\n");

    // The file's folder is missing: the rewrite fails, is said, and nothing is made.
    definition_files.controller.name = (folder_ / "gone" / "machine.ctl").string();
    script([](WindowId d) {
        // The value has to differ from the -7 stored before, as an unchanged entry would not lead
        // to a rewrite at all.
        user_edit_text(d, FIELD_0 + 3, "-8");
        user_click(d, platform::IDOK);
    });
    // The dialog still returns 1: the failed file write does not undo the OK, and the new offset
    // stays in memory.
    ASSERT_EQ(run_work_coordinates_dialog(0), 1);
    EXPECT_TRUE(
        recorded("message_box KIRNEX2000 | The controller definition file could not be "
                 "rewritten"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "gone"));
    EXPECT_DOUBLE_EQ(offset_memory.work_offsets[2][0], -8.0);  // memory holds the value
}

// Gives the offset code tests a file with one D line and two H lines, and memory holding the same
// values. The lines differ in form on purpose of the checks: H02 has a wear value, D01 and H03
// have none.
class OffsetCodesDialogTest : public RunOptionDialogsTest {
  protected:
    void SetUp() override {
        RunOptionDialogsTest::SetUp();
        reset_offset_memory();
        reset_definition_files();
        reset_setting_dialog_state();
        definition_files.controller.name = (folder_ / "machine.ctl").string();
        std::ofstream(definition_files.controller.name) << ORIGINAL;
        // As read from the file.
        offset_memory.d_offsets[1] = 5.0f;
        offset_memory.h_offsets[2] = 1.0f;
        // Has more decimals than a field shows, so a value read back from its field as 0.013 would
        // be noticed.
        offset_memory.h_offsets[3] = 0.0125f;
    }
    static constexpr const char* ORIGINAL =
        "MEMORY D01= 5.0\n"
        "MEMORY H02= 1.0,0.0\n"
        "MEMORY H03= 0.0125\n";
};

TEST_F(OffsetCodesDialogTest, LengthOffsetsWithWearAreEditedAcrossTabsAndWrittenBack) {
    using namespace offset_code_ids;
    controller_definition.offset_memory_type = 3;  // type C: offset and wear
    script([](WindowId d) {
        EXPECT_EQ(platform::get_window_text(d), "Setting of H-CODE");
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 2), "H02");
        EXPECT_EQ(get_dlg_item_text(d, OFFSET_0 + 2), "    1.000");
        EXPECT_EQ(get_dlg_item_text(d, WEAR_0 + 2), "    0.000");
        EXPECT_EQ(get_dlg_item_text(d, OFFSET_0 + 3), "    0.013");  // 0.0125 as shown
        EXPECT_TRUE(platform::find_control(d, WEAR_0 + 20)->enabled);
        user_edit_text(d, OFFSET_0 + 2, "5+0.5");
        user_edit_text(d, WEAR_0 + 2, "0.1");
        // A tab holds twenty numbers, so row 5 of tab 1 is 20 + 5 = 25. The edits on the first tab
        // must survive the change.
        platform::user_select_tab(d, TABS, 1);  // numbers 21 to 40
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 5), "H25");
        user_edit_text(d, OFFSET_0 + 5, "-1");  // confirmed without leaving the field
        user_click(d, platform::IDOK);
    });
    // Opened through the command, so the test also covers that this command id leads to the H
    // table.
    offset_codes_command(0, CMD_H_CODES, 0);
    EXPECT_FLOAT_EQ(offset_memory.h_offsets[2], 5.5f);
    // The second array holds the wear that belongs to the offset of the same number.
    EXPECT_FLOAT_EQ(offset_memory.h_offsets_2[2], 0.1f);
    EXPECT_FLOAT_EQ(offset_memory.h_offsets[25], -1.0f);
    EXPECT_EQ(offset_memory.h_offsets[3], 0.0125f);  // looked at, not typed over: not rounded
    EXPECT_EQ(offset_memory.d_offsets[1], 5.0f);
    // The H lines in their places with the values now held, H25 appended; D01 kept.
    EXPECT_EQ(controller_text(),
              "MEMORY D01= 5.0\n"
              "MEMORY H02= 5.500000,0.100000\n"
              "MEMORY H03= 0.012500,0.000000\n"
              "MEMORY H25= -1.000000,0.000000\n");
}

TEST_F(OffsetCodesDialogTest, TypeAHasNoWearAndTheLastTabEndsAt999) {
    using namespace offset_code_ids;
    controller_definition.offset_memory_type = 1;
    // A wear value the dialog must neither show nor clear; had it been 0, a wrongly cleared entry
    // would go unnoticed.
    offset_memory.d_offsets_2[5] = 0.3f;
    offset_dialog_state.modify_ctl_file = 0;
    script([](WindowId d) {
        EXPECT_EQ(platform::get_window_text(d), "Setting of D-CODE");
        const std::vector<std::string>& tabs = platform::find_control(d, TABS)->items;
        // 999 numbers at twenty to a tab need 50 tabs. The last starts at 49 * 20 + 1 = 981, so
        // its row 19 is D999 and row 20 has no number to show.
        ASSERT_EQ(tabs.size(), 50u);
        EXPECT_EQ(tabs[0], "01");
        EXPECT_EQ(tabs[4], "81");
        EXPECT_EQ(tabs[5], "101");
        EXPECT_EQ(tabs[49], "981");
        for (int row : {1, 20}) {
            EXPECT_FALSE(platform::find_control(d, WEAR_0 + row)->enabled) << row;
            EXPECT_EQ(get_dlg_item_text(d, WEAR_0 + row), "") << row;
        }
        user_edit_text(d, OFFSET_0 + 5, "2.5");
        platform::user_select_tab(d, TABS, 49);
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 1), "D981");
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 19), "D999");
        for (int control : {LABEL_0 + 20, OFFSET_0 + 20, WEAR_0 + 20}) {
            EXPECT_EQ(get_dlg_item_text(d, control), "") << control;
            EXPECT_FALSE(platform::find_control(d, control)->enabled) << control;
        }
        user_edit_text(d, OFFSET_0 + 19, "7");  // D999
        // Going back must bring row 20 to life again, since the same controls serve all tabs. Its
        // wear field stays locked because of the type, not because of the row.
        platform::user_select_tab(d, TABS, 0);
        EXPECT_EQ(get_dlg_item_text(d, LABEL_0 + 20), "D20");
        EXPECT_TRUE(platform::find_control(d, OFFSET_0 + 20)->enabled);
        EXPECT_FALSE(platform::find_control(d, WEAR_0 + 20)->enabled);
        // Typed before two tab changes, so the value was kept outside the field and is now shown
        // in the usual format.
        EXPECT_EQ(get_dlg_item_text(d, OFFSET_0 + 5), "    2.500");
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_offset_codes_dialog(0, OFFSET_KIND_D), 1);
    EXPECT_EQ(offset_memory.d_offsets[5], 2.5f);
    EXPECT_EQ(offset_memory.d_offsets[999], 7.0f);
    EXPECT_EQ(offset_memory.d_offsets_2[5], 0.3f);  // type A keeps no wear: left alone
    EXPECT_EQ(controller_text(), ORIGINAL);         // Modify CTL-File off
}

TEST_F(OffsetCodesDialogTest, CancelDropsTheEditsButKeepsTheSharedModifyFlag) {
    using namespace offset_code_ids;
    script([](WindowId d) {
        EXPECT_EQ(platform::is_dlg_button_checked(d, MODIFY_CTL), 1);
        // Turns the flag off. Unlike the edit below it, this takes effect even though the dialog
        // is cancelled.
        user_click(d, MODIFY_CTL);
        user_edit_text(d, OFFSET_0 + 1, "9");
        user_click(d, platform::IDCANCEL);
    });
    EXPECT_EQ(run_offset_codes_dialog(0, OFFSET_KIND_D), 0);
    EXPECT_EQ(offset_memory.d_offsets[1], 5.0f);
    EXPECT_EQ(offset_dialog_state.modify_ctl_file, 0);
    script([](WindowId d) {
        // The other dialog is opened to show that both read the same flag.
        EXPECT_EQ(platform::is_dlg_button_checked(d, work_coordinate_ids::MODIFY_CTL), 0);
        user_click(d, platform::IDCANCEL);
    });
    run_work_coordinates_dialog(0);
    EXPECT_EQ(controller_text(), ORIGINAL);
}

TEST_F(OffsetCodesDialogTest, AFailedRewriteIsSaidAndTheValuesStayInMemory) {
    using namespace offset_code_ids;
    script([](WindowId d) { user_click(d, platform::IDOK); });
    ASSERT_EQ(run_offset_codes_dialog(0, OFFSET_KIND_D), 1);
    // A missing .bak beside the file is the sign that OK without edits started no rewrite.
    EXPECT_FALSE(std::filesystem::exists(definition_files.controller.name + ".bak"));  // no change

    definition_files.controller.name = (folder_ / "gone" / "machine.ctl").string();
    script([](WindowId d) {
        // Differs from the 5 in memory, so this OK does try to rewrite the file, in a folder that
        // does not exist.
        user_edit_text(d, OFFSET_0 + 1, "6");
        user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_offset_codes_dialog(0, OFFSET_KIND_D), 1);
    EXPECT_TRUE(
        recorded("message_box KIRNEX2000 | The controller definition file could not be "
                 "rewritten"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "gone"));
    EXPECT_EQ(offset_memory.d_offsets[1], 6.0f);
}

}  // namespace
