// The main window's title in both languages, with a workpiece, a paused run and a wait.
#include "app/main_title.h"

#include "app_test_fixture.h"
#include "platform/shell/windows.h"

namespace {

// The three definition files carry different folders and extensions, yet the expected titles show
// just mill, fanuc and vmc, so these tests also cover the stripping of path and extension.
class MainTitleTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        machine_definition.machine_name = "VMC-1";
        definition_files.tool.name = "/data/mill.ttl";
        definition_files.controller.name = "fanuc.ctl";
        definition_files.machine.name = "defs/vmc.mtl";
        // The letters depend on the check as well as on the number: here 1, 3 and 2 all give Y and
        // 0 gives N, hence the YYYN at the end of the expected titles.
        check_modes.rapid_check = 1;
        check_modes.arbor_check = 3;
        check_modes.length_check = 2;
        check_modes.tip_check = 0;
    }
};

TEST_F(MainTitleTest, NoProgramInBothLanguages) {
    english_ui = 1;
    EXPECT_EQ(build_main_title(), "VMC-1 - Not Selected(mill,fanuc,vmc)Check-YYYN");
    english_ui = 0;
    EXPECT_EQ(build_main_title(), "VMC-1 - NCデータ未選択(mill,fanuc,vmc) 干渉チェック-YYYN");
}

TEST_F(MainTitleTest, ProgramWorkpieceColourModeAndStep) {
    english_ui = 1;
    set_nc_path("/nc/part.nc");
    work_file_paths.workpiece_path = "/work/b.DMF";
    // A cut workpiece brings the colour mode into the title; the test above leaves the state alone
    // and expects none.
    height_grid.state = MODEL_STATE_CUT;
    EXPECT_EQ(build_main_title(), "VMC-1 - part.nc/b.DMF(mill,fanuc,vmc) Pen ColorCheck-YYYN");
    define_settings.color_mode = 1;
    english_ui = 0;
    EXPECT_EQ(build_main_title(), "VMC-1 - part.nc/b.DMF(mill,fanuc,vmc) 方向色 干渉チェック-YYYN");
}

TEST_F(MainTitleTest, PausedRunShowsItsReasonInTheVisiblePhaseOnly) {
    english_ui = 1;
    height_grid.state = MODEL_STATE_CUT;
    // The flags below are added and none is taken back, so the expectations fix a precedence: the
    // offset alarm wins over the interference, which wins over the plain stop.
    run_state.paused = 1;
    const std::string head = "VMC-1 - Not Selected(mill,fanuc,vmc) Pen Color";
    EXPECT_EQ(build_main_title(), head + " --- STOP! (G or ESC)Check-YYYN");
    run_state.interference_pause = 1;
    EXPECT_EQ(build_main_title(), head + " --- INTERFERENCE! (G or ESC)Check-YYYN");
    controller_definition.compensation_alarm = 1;
    EXPECT_EQ(build_main_title(), head + " --- OFFSET ALARM! (G or ESC)Check-YYYN");
    main_window_state.blink_phase = 1;
    EXPECT_EQ(build_main_title(), head + "Check-YYYN");
}

TEST_F(MainTitleTest, WaitingRunShowsOnlyItsMCode) {
    english_ui = 1;
    height_grid.state = MODEL_STATE_CUT;
    run_state.paused = 1;
    run_state.wait_pending = 1;
    // The index picks the entry of wait_m_codes: entry 1 holds 130, so the title reads M130. The
    // run is also paused, yet the wait text takes the place of file names, colour mode and stop
    // reason.
    run_state.wait_index = 1;
    run_stop_options.wait_m_codes[1] = 130;
    EXPECT_EQ(build_main_title(), "VMC-1 - M130Check-YYYN");
    main_window_state.blink_phase = 1;
    EXPECT_EQ(build_main_title(), "VMC-1Check-YYYN");
}

TEST_F(MainTitleTest, WaitInASynchronisationModeLeavesTheTitle) {
    platform::WindowId w = make_main_window();
    ASSERT_NE(w, 0u);
    // A marker text that the title builder would not produce, so an update that writes nothing can
    // be told from one that writes the same title again.
    platform::set_window_text(w, "kept");
    run_state.wait_pending = 1;
    settings.sync.sync_mode = SYNC_MODE_SYNC;
    update_main_title(w);
    EXPECT_EQ(platform::get_window_text(w), "kept");
    settings.sync.sync_mode = SYNC_MODE_NONE;
    update_main_title(w);
    EXPECT_EQ(platform::get_window_text(w), build_main_title());
}

TEST_F(MainTitleTest, CheckLettersOfEveryMode) {
    struct Case {
        int rapid, arbor, length, tip;
        const char* letters;
    };
    // The same number can mean different letters: 2 is S for rapid, C for arbor and Y for length
    // and tip. The last row holds numbers outside each check's range; 4 is still S for arbor in
    // the row before but already a question mark for length.
    const Case cases[] = {
        {0, 0, 0, 0, "NNNN"}, {1, 1, 1, 1, "YOOO"}, {2, 2, 2, 2, "SCYY"},
        {2, 3, 3, 3, "SYSS"}, {0, 4, 0, 0, "NSNN"}, {7, -1, 4, 9, "????"},
    };
    for (const Case& c : cases) {
        check_modes.rapid_check = c.rapid;
        check_modes.arbor_check = c.arbor;
        check_modes.length_check = c.length;
        check_modes.tip_check = c.tip;
        EXPECT_EQ(check_mode_letters(), c.letters);
    }
}

}  // namespace
