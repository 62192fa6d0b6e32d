// Loading the workpiece on the headless shell, called directly: the lookup of a stored
// name (its folder, the current folder, ".NC" appended, the program folder after a
// question), the block of the command line, workpiece files from the dialog and from
// stored names, and every failure: reported, never success, the old workpiece kept.
#include "app/file_commands.h"

#include "resources/work_dialogs.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/batch_driver.h"
#include "app/block_definition.h"
#include "app/command_line.h"
#include "app/model_save_commands.h"
#include "app/nc_select_command.h"
#include "app/workpiece_commands.h"
#include "app_test_fixture.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "nc/modal_state.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "workpiece/dmf_file.h"
#include "workpiece/dmf_reader.h"
#include "workpiece/dmf_writer.h"
#include "workpiece/grid_config.h"
#include "workpiece/machine_position.h"
#include "workpiece/model_rotation.h"

namespace {

namespace fs = std::filesystem;

// Many tests here write and check process-wide state: the height grid, the machine position, the
// settings and the headless shell's call list. SetUp therefore puts each test on fresh values, and
// a test that needs a model makes one through the helpers below. Relative paths such as
// "work/a.nc" rely on folder_ being the current folder.
class FileCommandsTest : public ShellTest {
  protected:
    // The base class goes first, because the program folder set below is built from its folder_.
    void SetUp() override {
        ShellTest::SetUp();
        reset_modal_state();
        reset_dmf_file();
        reset_model_rotation();
        reset_run_log();
        reset_work_file_dialogs();
        machine_position = MachinePosition{};
        grid_config = GridConfig{};
        english_ui = 1;
        fs::create_directories("program");
        fs::create_directories("work");
        // system_state outlives the test, so the old folder is kept here and put back in TearDown.
        saved_program_folder_ = platform::system_state.program_folder;
        platform::system_state.program_folder = (folder_ / "program").string();
        settings.dmf.workpiece_dir = "work";
    }
    // Undoes what SetUp changed before the base class takes down its own part.
    void TearDown() override {
        platform::system_state.program_folder = saved_program_folder_;
        reset_dmf_file();
        reset_run_log();
        reset_model_rotation();
        machine_position = MachinePosition{};
        ShellTest::TearDown();
    }
    // Writes a 6 x 4 workpiece file with one cut node (2, 1) at 4.5 and bottom 1.
    static void write_workpiece(const std::string& path) {
        // The 2.5 x 1.5 footprint at pitch 0.5 gives 2.5 / 0.5 + 1 = 6 nodes in X and 1.5 / 0.5 +
        // 1 = 4 in Y. The odd origin (100, 200) lets a load be told from a block that starts at
        // zero.
        block_box.min_corner = Vec3{100.0, 200.0, 1.0};
        block_box.max_corner = Vec3{102.5, 201.5, 9.0};
        grid_config.configured_pitch = 0.5;
        ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
        // Heights lie row by row, so node (2, 1) is element 1 * 6 + 2 = 8. The value 4.5 lies
        // between the bottom 1 and the top 9.
        height_grid.heights[1 * height_grid.nx + 2] = 4.5f;
        // Laying out the block leaves it uncut, and writing a height directly does not change
        // that, so the state is set by hand before saving.
        height_grid.state = MODEL_STATE_CUT;
        ASSERT_EQ(save_dmf_workpiece(path), DMF_SAVE_OK);
        // Grid and pitch are wiped so that whatever a test finds later must have come out of the
        // file. A caller that needs its own grid_config has to set it after this call.
        reset_height_grid();
        grid_config = GridConfig{};
    }
    // A 3 x 3 block held as the current workpiece.
    static void hold_small_block() {
        // With the default pitch of 1 the side of 2 gives 3 nodes. The width of 3 differs from the
        // 6 of write_workpiece, so nx alone shows whether the old block or the file is in the
        // grid.
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{2.0, 2.0, 3.0};
        ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
    }
    // Runs the load command on a stored name: file_given makes it take workpiece_path in place of
    // a dialog. The result is cleared first, so a value left by an earlier load cannot pass for
    // the outcome of this one.
    static void load_stored(const std::string& name, MenuCommand id = CMD_LOAD_WORK) {
        work_file_paths.workpiece_path = name;
        main_window_state.file_given = 1;
        batch_request.command_result = COMMAND_RESULT_NONE;
        load_work_command(0, static_cast<platform::WParam>(id), 0);
    }
    // Compares just the start of a recorded call, so expectations may leave off the tail of a long
    // message. Calls pile up during a test; clear the list first where an earlier call could match
    // too.
    static bool recorded(const std::string& prefix) {
        return platform::recorded_call_starts_with(prefix) != 0;
    }
    std::string saved_program_folder_;
};

TEST_F(FileCommandsTest, StoredNamesAreFoundWhereTheyLie) {
    // Each name exists in one place, so the path that comes back shows which step of the lookup
    // found it.
    std::ofstream("work/a.nc") << "x";
    std::ofstream("b.nc") << "x";
    std::ofstream("work/c.NC") << "x";
    std::ofstream("program/d.nc") << "x";
    std::ofstream("program/e.NC") << "x";
    fs::create_directories("work/f.nc");  // a folder is no file
    struct Case {
        const char* name;
        int where;
        std::string found;
    };
    const std::string program = (folder_ / "program").string();
    // A hit in the kind's folder comes back relative, as "work" was passed in, while the other
    // hits are absolute. "c" and "e" have no suffix and are found by the appended ".NC".
    const Case cases[] = {
        {"a.nc", DATA_FILE_FOUND, "work/a.nc"},
        {"b.nc", DATA_FILE_FOUND, (folder_ / "b.nc").string()},
        {"c", DATA_FILE_FOUND, "work/c.NC"},
        {"d.nc", DATA_FILE_PROGRAM_SIDE, program + "/d.nc"},
        {"e", DATA_FILE_PROGRAM_SIDE, program + "/e.NC"},
        {"f.nc", DATA_FILE_MISSING, ""},
        {"sub/d.nc", DATA_FILE_MISSING, ""},  // a name with a folder is not looked for elsewhere
        {"", DATA_FILE_MISSING, ""},
    };
    for (const Case& c : cases) {
        std::string found;
        EXPECT_EQ(locate_data_file("work", c.name, ".NC", found), c.where) << c.name;
        // For a missing file the content of found is left unchecked.
        if (c.where != DATA_FILE_MISSING) {
            EXPECT_EQ(found, c.found) << c.name;
        }
    }
    std::string found;
    // A null suffix means nothing is appended, so "c" is missing although work/c.NC exists.
    EXPECT_EQ(locate_data_file("work", "c", nullptr, found), DATA_FILE_MISSING);
    // When the kind's folder is the program folder, its file is no program-side copy.
    EXPECT_EQ(locate_data_file(program, "d.nc", nullptr, found), DATA_FILE_FOUND);
}

TEST_F(FileCommandsTest, EmptyStoredNameMakesTheCommandLineBlock) {
    // A side of 100 at the default pitch 1 gives 101 nodes, and the top at 30 is the height each
    // uncut node should carry.
    block_box.min_corner = Vec3{0.0, 0.0, 0.0};
    block_box.max_corner = Vec3{100.0, 100.0, 30.0};
    batch_request.model_given = 1;
    batch_request.block_given = 1;
    // The value -7 is neither the bottom 0 nor the top 30 of the block, so a move to the top
    // cannot be missed.
    machine_position.program_position[2] = -7.0;
    load_stored("");
    EXPECT_EQ(batch_request.command_result, 1);
    EXPECT_EQ(main_window_state.file_given, 0);
    const HeightGrid& g = height_grid;
    ASSERT_EQ(g.state, MODEL_STATE_UNCUT);
    EXPECT_EQ(g.nx, 101);
    EXPECT_EQ(g.ny, 101);
    // Row 50, column 50 of a 101-wide grid: the node in the middle of the block.
    EXPECT_EQ(g.heights[50 * 101 + 50], 30.0f);
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], 30.0);  // BOX-TOP

    batch_request.control_point_given = 1;  // the command line placed it: kept
    // The first load moved Z to 30, so the marker value has to be set again.
    machine_position.program_position[2] = -7.0;
    load_stored("");
    EXPECT_DOUBLE_EQ(machine_position.program_position[2], -7.0);
}

TEST_F(FileCommandsTest, StoredWorkpieceFileLoadsWithItsPitchAndBackup) {
    write_workpiece("work/part.dmf");
    settings.dmf.bottom_filter = 1;
    // These settings must follow write_workpiece, which ends by resetting grid_config.
    grid_config.auto_move_pitch = 1;
    grid_config.move_pitch_factor = 2.0;
    load_stored("part.dmf");
    ASSERT_EQ(batch_request.command_result, 1);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.nx, 6);
    EXPECT_EQ(g.ny, 4);
    EXPECT_DOUBLE_EQ(g.x0, 100.0);
    EXPECT_EQ(g.heights[1 * 6 + 2], 4.5f);
    EXPECT_DOUBLE_EQ(grid_config.work_pitch, 0.5);
    // The automatic move pitch is the file's pitch times the factor: 0.5 * 2.0 = 1.0.
    EXPECT_DOUBLE_EQ(grid_config.move_pitch, 1.0);
    // The stored name is replaced by the path where the file was found, while the picture name
    // loses both folder and suffix.
    EXPECT_EQ(work_file_paths.workpiece_path, "work/part.dmf");
    EXPECT_EQ(work_file_paths.picture_name, "part");
    EXPECT_EQ(work_file_paths.model_type, MODEL_TYPE_DMF);
    EXPECT_DOUBLE_EQ(machine_position.program_position[0], 100.0);
    // The backup is the loaded model: nothing removed yet.
    removed_volume();
    // The file already holds a node cut down to 4.5, yet the volume is 0, because removal counts
    // from the loaded model and not from the full block.
    EXPECT_DOUBLE_EQ(removed_volume_result, 0.0);
}

TEST_F(FileCommandsTest, FailedLoadsAreReportedAndKeepTheWorkpiece) {
    std::ofstream("work/broken.dmf") << "not a workpiece file at all";
    std::ofstream("work/plain.DMFZ") << "KIRNEX          but not packed";
    // An STL text with a header and an end but no facet, which has its own message and the result
    // 0 in place of -2.
    std::ofstream("work/model.stl") << "solid x\nendsolid x\n";
    struct Case {
        const char* name;
        const char* message;
        int result;
    };
    const Case cases[] = {
        {"missing.dmf", "message_box missing.dmf | The Work data does not exist.", 0},
        {"broken.dmf", "message_box Warning | Broken Data?", -2},
        {"plain.DMFZ", "message_box Warning | Broken Data?", -2},
        {"model.stl", "message_box Data error | Data Destroyed!", 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh 3 x 3 block, so the checks on state and nx prove that this
        // very load left it alone.
        hold_small_block();
        work_file_paths.workpiece_path.clear();
        // Two cases expect the same "Broken Data?" text; without clearing, the box of the first
        // would satisfy the second.
        platform::headless_state.calls.clear();
        load_stored(c.name);
        EXPECT_TRUE(recorded(c.message)) << c.name;
        EXPECT_EQ(batch_request.command_result, c.result) << c.name;
        EXPECT_EQ(main_window_state.file_given, 0);
        EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT) << c.name;
        EXPECT_EQ(height_grid.nx, 3);
        EXPECT_EQ(model_rotation.tilt_on_load, 0);
    }
}

// A valid plain workpiece file named ".DMFZ" is refused: the name promises a packed file.
TEST_F(FileCommandsTest, APlainWorkpieceFileNamedDmfzIsRefused) {
    write_workpiece("work/plain.dmf");
    std::filesystem::rename("work/plain.dmf", "work/plain.DMFZ");
    // Because the reader accepts the content, the refusal below must come from the load command
    // and its look at the name. This call also puts the 6 x 4 model into the grid.
    ASSERT_EQ(load_dmf_workpiece("work/plain.DMFZ"), DMF_READ_OK);  // the reader takes it
    // Replaces the model just read, so that nx = 3 afterwards means the refused file was not
    // taken.
    hold_small_block();
    platform::headless_state.calls.clear();
    load_stored("plain.DMFZ");
    EXPECT_TRUE(recorded("message_box Warning | Broken Data?"));
    EXPECT_EQ(batch_request.command_result, DMF_READ_BROKEN);
    EXPECT_EQ(height_grid.nx, 3);  // the block held before stays

    // The same refusal in a batch run: the result stays the same, and the message is looked for in
    // the log file.
    batch_mode = 1;
    batch_request.run_mode = 6;
    load_stored("plain.DMFZ");
    EXPECT_EQ(batch_request.command_result, DMF_READ_BROKEN);
    EXPECT_EQ(height_grid.nx, 3);
    std::ifstream in("kirnex.log");
    // Reads the whole log, so the entry may stand on any line.
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("plain.DMFZ - Broken Data?"), std::string::npos) << log;
}

TEST_F(FileCommandsTest, MissingWorkpieceOfABatchRunGoesToTheRunLog) {
    batch_mode = 1;
    batch_request.run_mode = 6;
    load_stored("gone.dmf");
    EXPECT_EQ(batch_request.command_result, 0);
    // In a batch run the log entry takes the place of the message box.
    EXPECT_FALSE(recorded("message_box"));
    std::ifstream in("kirnex.log");
    std::string line;
    // Just the first line is read, so the message has to be the first thing logged.
    std::getline(in, line);
    EXPECT_NE(line.find("gone.dmf - The Work data does not exist."), std::string::npos) << line;
}

TEST_F(FileCommandsTest, ProgramSideCopyIsTakenOnlyWhenAccepted) {
    write_workpiece("program/side.dmf");
    // Answers are queued before the command runs, because the headless message box takes its
    // answer while the command is still inside the call.
    platform::headless_state.message_box_answers.push_back(platform::IDNO);
    load_stored("side.dmf");
    EXPECT_TRUE(recorded("message_box KIRNEX2000 | Is the one of the program side folder"));
    // write_workpiece left the grid empty, and a declined copy must leave it so. The result 0 is
    // the same as for a missing file.
    EXPECT_EQ(height_grid.state, MODEL_STATE_NONE);
    EXPECT_EQ(batch_request.command_result, 0);

    platform::headless_state.message_box_answers.push_back(platform::IDYES);
    load_stored("side.dmf");
    EXPECT_EQ(batch_request.command_result, 1);
    EXPECT_EQ(height_grid.nx, 6);
}

TEST_F(FileCommandsTest, DialogLoadMakesTheFileTheReferenceShape) {
    write_workpiece("work/part.dmf");
    // The answer holds the outcome (1 for accepted), the chosen path and the filter number,
    // counted from 1.
    platform::headless_state.file_dialog_answers.push_back({1, "work/part.dmf", 1});
    load_work_command(0, CMD_LOAD_WORK, 0);
    // The dialog opens on filter 3; the filter 1 that came back with the answer is what gets
    // remembered.
    EXPECT_TRUE(recorded("open_dialog DMF | filter 3 | "));
    EXPECT_EQ(height_grid.nx, 6);
    EXPECT_EQ(reference_models.reference_path, "work/part.dmf");
    EXPECT_EQ(work_file_dialogs.workpiece_open_filter, 1);

    // A reference named by the settings stays.
    settings.dmf.basic_model_named = 1;
    reference_models.reference_path = "basis.dmf";
    platform::headless_state.file_dialog_answers.push_back({1, "work/part.dmf", 1});
    load_work_command(0, CMD_LOAD_WORK, 0);
    EXPECT_EQ(reference_models.reference_path, "basis.dmf");

    // A cancelled dialog changes nothing.
    reset_height_grid();
    // No answer is queued, which the headless dialog treats as a cancel. The grid was emptied
    // before, so a load would show.
    load_work_command(0, CMD_LOAD_WORK, 0);
    EXPECT_EQ(height_grid.state, MODEL_STATE_NONE);
}

TEST_F(FileCommandsTest, TiltedLoadTurnsTheModelAndForgetsTheReference) {
    write_workpiece("work/part.dmf");
    // A reference is set beforehand so that its removal by the tilted load can be seen.
    reference_models.reference_path = "basis.dmf";
    // 90 degrees about Z through the origin, chosen in the tilt dialog; the model filter
    // (3) keeps the Z axis on offer.
    platform::headless_state.file_dialog_answers.push_back({1, "work/part.dmf", 3});
    platform::headless_state.dialog_scripts.push_back([](platform::WindowId d) {
        // The axis is picked before the check on the centre: a turn about Z does not change Z, so
        // the field for the Z centre is disabled.
        platform::user_click(d, tilt_ids::AXIS_Z);
        EXPECT_FALSE(platform::find_control(d, tilt_ids::CENTRE_Z)->enabled);
        platform::user_edit_text(d, tilt_ids::ANGLE, "90");
        platform::user_click(d, platform::IDOK);
    });
    load_work_command(0, CMD_LOAD_WORK_ROTARY, 0);
    EXPECT_TRUE(recorded("dialog_box 235"));
    EXPECT_EQ(model_rotation.axis, ROTATION_AXIS_Z);
    // The sine is computed from the typed 90 degrees, hence the small tolerance.
    EXPECT_NEAR(model_rotation.sine, 1.0, 1e-12);
    EXPECT_TRUE(recorded("open_dialog DMF"));
    ASSERT_EQ(height_grid.state, MODEL_STATE_CUT);
    EXPECT_EQ(height_grid.nx, 4);  // the 6 x 4 lattice turned a quarter
    EXPECT_EQ(height_grid.ny, 6);
    EXPECT_TRUE(reference_models.reference_path.empty());
    EXPECT_EQ(model_rotation.tilt_on_load, 0);

    // Cancelled: the tilt switch does not stay on for the next load.
    platform::headless_state.file_dialog_answers.push_back({1, "work/part.dmf", 3});
    // No dialog script is queued this time, so nothing confirms the tilt, though a file answer is
    // waiting.
    load_work_command(0, CMD_LOAD_WORK_ROTARY, 0);
    EXPECT_EQ(model_rotation.tilt_on_load, 0);
}

// Upper and lower case count the same, the packed suffix shares the DMF type, and ".obj" comes out
// as the STL type.
TEST_F(FileCommandsTest, ModelTypeBySuffix) {
    EXPECT_EQ(model_type_of_name("a.dmf"), MODEL_TYPE_DMF);
    EXPECT_EQ(model_type_of_name("a.DmFz"), MODEL_TYPE_DMF);
    EXPECT_EQ(model_type_of_name("a.dme"), MODEL_TYPE_DME);
    EXPECT_EQ(model_type_of_name("a.stl"), MODEL_TYPE_STL);
    EXPECT_EQ(model_type_of_name("a.obj"), MODEL_TYPE_STL);
}

// The batch road of a block, a program and a workpiece file: the commands of this module
// behind a main window, with the run standing in as a FLAT D10 plunge to Z25 at (50, 50).
platform::LResult batch_window_proc(platform::WindowId w, unsigned message, platform::WParam wparam,
                                    platform::LParam lparam) {
    if (message != platform::WM_COMMAND)
        return platform::default_window_proc(w, message, wparam, lparam);
    // The command id sits in the low word of wparam.
    switch (platform::lo_word(wparam)) {
        case CMD_LOAD_WORK:
            load_work_command(w, wparam, lparam);
            break;
        case CMD_SELECT_NC:
            select_nc_command(w, wparam, lparam);
            break;
        case CMD_SAVE_WORK:
            save_work_command(w, wparam, lparam);
            break;
        case CMD_RUN_RESULT: {
            HeightGrid& g = height_grid;
            for (int j = 0; j < g.ny; ++j)
                for (int i = 0; i < g.nx; ++i) {
                    const double dx = g.x0 + i * g.pitch - 50.0, dy = g.y0 + j * g.pitch - 50.0;
                    // D10 means a radius of 5, so nodes with a squared distance up to 25 from (50,
                    // 50) drop to 25. Node (60, 50) has 100 and keeps the block top of 30.
                    if (dx * dx + dy * dy <= 25.0) g.heights[j * g.nx + i] = 25.0f;
                }
            // Marks the grid as cut, since writing heights directly does not do so.
            g.state = MODEL_STATE_CUT;
            break;
        }
        default:
            break;
    }
    return 0;
}

TEST_F(FileCommandsTest, BatchBlockProgramAndOutputLeaveTheCutInTheFile) {
    // SetUp pointed the workpiece folder at "work"; without it the output name o.DMF means the
    // current folder, where the file is read back below.
    settings.dmf.workpiece_dir.clear();
    std::ofstream("p.nc") << "G0X50Y50\nG1Z25F100\n";
    // The driver and command line state are cleared before parsing, so nothing from an earlier run
    // mixes with the new line.
    reset_batch_driver();
    reset_command_line_plugins();
    parse_command_line("-D(100,100,30,0,0,0) -P(1,1) -X6 -O o.DMF p.nc");
    platform::WindowCreate c;
    c.proc = batch_window_proc;
    // The window has to exist before the batch run starts, because the commands arrive at
    // batch_window_proc through it.
    main_window_state.main_window = platform::create_window(c);
    run_batch_commands();
    EXPECT_EQ(batch_driver_state.failed, 0);
    EXPECT_EQ(nc_source.nc_path, "p.nc");

    // Empties the grid so that the heights checked next come from the file and not from the run.
    reset_height_grid();
    ASSERT_EQ(load_dmf_workpiece("o.DMF"), DMF_READ_OK);
    ASSERT_EQ(height_grid.nx, 101);
    EXPECT_EQ(height_grid.heights[50 * 101 + 50], 25.0f);
    // Ten nodes from the centre, outside the radius of 5, so still at the block top.
    EXPECT_EQ(height_grid.heights[50 * 101 + 60], 30.0f);
    reset_batch_driver();
}

}  // namespace
