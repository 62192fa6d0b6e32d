// Dropped files: the six passes, their order, the Ctrl reference shape, a colour file
// that recolours the view, a loader plug-in's suffix and the refusal inside long work.
#include "app/dropped_files.h"

#include <fstream>
#include <vector>

#include "app_test_fixture.h"
#include "definitions/plugin_host.h"
#include "platform/shell/drop_files.h"
#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "view/drawing_resources.h"

namespace {

// Command ids in the order recording_proc receives them, so a test can check which passes fired
// and in what sequence. SetUp clears the list because it outlives a single test.
std::vector<int> sent_commands;
// Runs in step with sent_commands: entry i is main_window_state.file_given at the moment command i
// arrived, since the flag may have changed again by the time the drop has been handled.
std::vector<int> file_given_at_send;

// Records commands without carrying them out, so the file names stored by the drop stay in the
// global state where the tests can read them.
platform::LResult recording_proc(platform::WindowId, unsigned message, platform::WParam wparam,
                                 platform::LParam) {
    if (message == platform::WM_COMMAND) {
        sent_commands.push_back(static_cast<int>(platform::lo_word(wparam)));
        file_given_at_send.push_back(main_window_state.file_given);
    }
    return 0;
}

class DroppedFilesTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        sent_commands.clear();
        file_given_at_send.clear();
        platform::WindowCreate c;
        c.proc = recording_proc;
        c.accepts_files = true;
        window_ = platform::create_window(c);
    }
    // ASSERT_NE leaves only this helper, so after a zero handle the calling test still goes on to
    // its own checks. The handle is queried once more after the handler has run, where a count of
    // 0 shows that the drop was closed.
    void drop(const std::vector<std::string>& names) {
        platform::WParam handle = platform::drop_files_on(window_, names);
        ASSERT_NE(handle, 0u);
        handle_dropped_files(window_, handle);
        EXPECT_EQ(platform::drop_file_count(handle), 0);  // the drop is finished
    }
    platform::WindowId window_ = 0;
};

TEST_F(DroppedFilesTest, SetIsAppliedMachineToolWorkpieceProgram) {
    // The program stands first in the list and the machine last, so handling the names in list
    // order would give the wrong command sequence.
    drop({"part.nc", "t.TTL", "b.DMF", "m.mtl"});
    EXPECT_EQ(sent_commands,
              (std::vector<int>{CMD_SELECT_MTL, CMD_SELECT_TTL, CMD_LOAD_WORK, CMD_SELECT_NC}));
    EXPECT_EQ(file_given_at_send, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(definition_files.machine.name, "m.mtl");
    EXPECT_EQ(definition_files.tool.name, "t.TTL");
    EXPECT_EQ(work_file_paths.workpiece_path, "b.DMF");
    EXPECT_EQ(nc_source.nc_path, "part.nc");
    EXPECT_EQ(main_window_state.dropping, 0);
}

TEST_F(DroppedFilesTest, EachPassTakesOnlyTheFirstMatch) {
    // Six names yield three commands. Where two names compete for one pass the earlier in the list
    // wins, as x.stl does over y.dmfz.
    drop({"a.nc", "B.CTL", "second.nc", "c.ctl", "x.stl", "y.dmfz"});
    EXPECT_EQ(sent_commands, (std::vector<int>{CMD_SELECT_CTL, CMD_LOAD_WORK, CMD_SELECT_NC}));
    EXPECT_EQ(nc_source.nc_path, "a.nc");
    EXPECT_EQ(definition_files.controller.name, "B.CTL");
    EXPECT_EQ(work_file_paths.workpiece_path, "x.stl");
}

TEST_F(DroppedFilesTest, CtrlMakesAModelTheReferenceShapeOnlyWithAWorkpiece) {
    platform::set_key_down(platform::VK_CONTROL, true);
    drop({"ref.STL"});
    EXPECT_TRUE(sent_commands.empty());  // no workpiece: ignored
    EXPECT_TRUE(reference_models.reference_path.empty());
    // The second drop differs from the first only in this state, so the presence of a workpiece
    // alone decides whether the reference shape is taken.
    height_grid.state = MODEL_STATE_UNCUT;
    drop({"ref.STL"});
    EXPECT_EQ(sent_commands, (std::vector<int>{CMD_REFERENCE_SHAPE}));
    EXPECT_EQ(reference_models.reference_path, "ref.STL");
    // A name taken as the reference shape must not be taken again as the workpiece.
    EXPECT_TRUE(work_file_paths.workpiece_path.empty());
}

TEST_F(DroppedFilesTest, ColourFileRecoloursTheWorkShades) {
    view_create_resources();
    // Kept from before the drop, to prove that the shade did not already have the colour the file
    // asks for.
    const platform::Color old_work = shade_brushes.brushes[RAMP_WORK + 25];
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the drop reads it.
    std::ofstream("work.ctc") << "WORK COLOR=(100,0,200)\n";
    // Cleared here so that the 1 checked at the end can only come from the drop.
    redraw_flags.stale = 0;
    drop({"work.ctc"});
    EXPECT_TRUE(sent_commands.empty());
    EXPECT_EQ(color_table.colors[COLOR_WORK], make_colour(100, 0, 200));
    EXPECT_NE(old_work, platform::rgb(100, 0, 200));
    EXPECT_EQ(shade_brushes.brushes[RAMP_WORK + 25], platform::rgb(100, 0, 200));
    EXPECT_EQ(redraw_flags.stale, 1);
}

TEST_F(DroppedFilesTest, LoaderPluginSuffixMakesAModel) {
    // The folder has to be set before load_plugins searches it; canonical throws if it does not
    // exist.
    plugin_table.module_folder =
        std::filesystem::canonical(std::string(KIRNEX_TEST_PLUGINS) + "/mixed").string();
    load_plugins();
    ASSERT_EQ(plugin_table.loader_count, 1);
    drop({"part.nc", "shape.KXM"});
    EXPECT_EQ(sent_commands, (std::vector<int>{CMD_LOAD_WORK, CMD_SELECT_NC}));
    EXPECT_EQ(work_file_paths.workpiece_path, "shape.KXM");
    EXPECT_EQ(nc_source.nc_path, "part.nc");
    unload_plugins();
}

TEST_F(DroppedFilesTest, SuffixesCompareWithoutCase) {
    EXPECT_TRUE(has_suffix_nocase("A.DmFz", ".DMFZ"));
    EXPECT_TRUE(has_suffix_nocase("link.LNK", ".lnk"));
    // The name has three characters and the suffix four, so a name shorter than the suffix must
    // give false.
    EXPECT_FALSE(has_suffix_nocase("DMF", ".DMF"));
    EXPECT_FALSE(has_suffix_nocase("a.dmf.bak", ".DMF"));
}

// Through the real main window, whose commands for definition files and the reference
// shape have no handler yet: no drop leaves a file name waiting for the next command.
TEST_F(DroppedFilesTest, NoDropLeavesTheFileGivenFlagForTheNextCommand) {
    const platform::WindowId main = make_main_window();
    ASSERT_NE(main, 0u);
    height_grid.state = MODEL_STATE_UNCUT;  // for the reference shape
    struct Case {
        std::vector<std::string> names;
        bool ctrl;
    };
    // Only the reference shape needs Ctrl. No file is created here for these names, so the flag
    // must also be cleared when there is nothing to load.
    const Case cases[] = {{{"t.TTL"}, false},
                          {{"c.ctl"}, false},
                          {{"m.MTL"}, false},
                          {{"ref.dmf"}, true},
                          {{"missing.dmf"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[0]);
        platform::set_key_down(platform::VK_CONTROL, c.ctrl);
        handle_dropped_files(main, platform::drop_files_on(main, c.names));
        // Checked after each drop, so that a flag left set by one case cannot be hidden by the
        // next.
        EXPECT_EQ(main_window_state.file_given, 0);
    }
    platform::set_key_down(platform::VK_CONTROL, false);
    // The next selection asks for its file instead of taking a name nobody stored.
    platform::headless_state.calls.clear();
    platform::send_message(main, platform::WM_COMMAND, CMD_SELECT_NC, 0);
    EXPECT_TRUE(platform::recorded_call_starts_with("open_dialog"));
    EXPECT_FALSE(platform::recorded_call_starts_with("message_box"));
}

TEST_F(DroppedFilesTest, RefusedWhileLongWorkPumps) {
    // A depth above zero puts the handler in the position of being called from inside long work.
    pump_state.dispatch_depth = 1;
    platform::WParam handle = platform::drop_files_on(window_, {"part.nc", "m.mtl"});
    handle_dropped_files(window_, handle);
    EXPECT_TRUE(sent_commands.empty());
    EXPECT_TRUE(definition_files.machine.name.empty());
    // A refused drop must still be finished, or its handle would stay open.
    EXPECT_EQ(platform::drop_file_count(handle), 0);
}

}  // namespace
