// Saving the workpiece, called directly on the headless shell: the batch parameter and the
// name choose the form, the dialog's filter does the same, a save without a workpiece or
// one that cannot be written is refused and reported, never as success.
#include "app/model_save_commands.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "app/block_definition.h"
#include "app/file_commands.h"
#include "app_test_fixture.h"
#include "workpiece/dmf_file.h"
#include "workpiece/dmf_reader.h"
#include "workpiece/dmf_writer.h"
#include "workpiece/grid_config.h"
#include "workpiece/lzms_codec.h"
#include "workpiece/model_export.h"

namespace {

namespace fs = std::filesystem;

// Each save is judged by what it leaves behind: the code in batch_request.command_result, the
// calls the headless shell recorded, and the files in the out folder.
class ModelSaveCommandsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_dmf_file();
        reset_work_file_dialogs();
        grid_config = GridConfig{};
        // The expected message texts below are the English ones.
        english_ui = 1;
        fs::create_directories("out");
        // A bare name handed to save_batch lands in this folder, so "o.DMF" is looked for as
        // out/o.DMF.
        settings.dmf.workpiece_dir = "out";
    }
    void TearDown() override {
        reset_dmf_file();
        ShellTest::TearDown();
    }
    // A 5 x 3 block with one cut node (1, 1) at 2.0 and a paint mark on it.
    static void hold_cut_block() {
        // Nodes sit on both ends of a side, so at pitch 1 a length of 4 gives 5 nodes and a width
        // of 2 gives 3.
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{4.0, 2.0, 6.0};
        ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
        // Nodes are stored row by row: (1, 1) is 1 * 5 + 1 = 6, the index the tests read back.
        height_grid.heights[5 + 1] = 2.0f;
        height_grid.attributes[5 + 1] = 1;
        // The height is written straight into the grid, so the state has to be set by hand to
        // match it.
        height_grid.state = MODEL_STATE_CUT;
    }
    // Runs one save with the type as lParam. The result is cleared first, so a code left by an
    // earlier save cannot pass for this one.
    static int save_batch(const std::string& name, platform::LParam type) {
        work_file_paths.output_path = name;
        batch_request.command_result = COMMAND_RESULT_NONE;
        save_work_command(0, CMD_SAVE_WORK, type);
        return batch_request.command_result;
    }
    // Reads in binary mode so that no byte is translated. A file that cannot be opened gives an
    // empty vector.
    static std::vector<char> bytes_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Matches the start of a call only, so a test can leave out its tail. Calls pile up during a
    // test; one that checks for absence must clear them first.
    static bool recorded(const std::string& prefix) {
        return platform::recorded_call_starts_with(prefix) != 0;
    }
};

TEST_F(ModelSaveCommandsTest, SavingWithoutAWorkpieceIsRefused) {
    EXPECT_EQ(save_batch("o.DMF", 1), DMF_SAVE_WRITE_ERROR);
    EXPECT_FALSE(fs::exists("out/o.DMF"));
    EXPECT_TRUE(recorded("message_box Save Work | There is no workpiece to save."));

    // Interactively the dialog is not even offered.
    platform::headless_state.calls.clear();
    // With lParam 0 the command takes the dialog form instead of a batch type.
    save_work_command(0, CMD_SAVE_WORK, 0);
    EXPECT_FALSE(recorded("save_dialog"));
}

// The suffix, in either case, picks the family and the parameter only the variant within it. A
// parameter from another family falls back to a default: .STL with 1 becomes ASCII, .WRL with 2
// becomes faces. An unknown suffix passes the number through, as 8 does for .xyz.
TEST_F(ModelSaveCommandsTest, BatchTypeFollowsNameAndParameter) {
    struct Case {
        const char* name;
        platform::LParam lparam;
        int type;
    };
    const Case cases[] = {
        {"a.STL", 2, EXPORT_STL_ASCII},      {"a.stl", 3, EXPORT_STL_BINARY},
        {"a.STL", 4, EXPORT_STL_BINARY_BIG}, {"a.STL", 1, EXPORT_STL_ASCII},
        {"a.WRL", 5, EXPORT_VRML_FACES},     {"a.wrl", 6, EXPORT_VRML_GRID},
        {"a.WRL", 2, EXPORT_VRML_FACES},     {"a.DMF", 1, SAVE_TYPE_DMF},
        {"a.DMFZ", 3, SAVE_TYPE_DMF},        {"a.xyz", 8, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(batch_save_type(c.name, c.lparam), c.type) << c.name;
}

TEST_F(ModelSaveCommandsTest, BatchWorkpieceFileGoesToTheWorkpieceFolderAndReadsBack) {
    hold_cut_block();
    settings.dmf.save_level = 2;  // with the attribute layer
    ASSERT_EQ(save_batch("o.DMF", 1), DMF_SAVE_OK);
    ASSERT_TRUE(fs::exists("out/o.DMF"));
    // 15 nodes at 5 bytes, height and attribute together, make 75 bytes between header and
    // trailer.
    EXPECT_EQ(fs::file_size("out/o.DMF"), DMF_HEADER_BYTES + 15 * 5 + DMF_TRAILER_BYTES);

    // The grid is emptied so that the values checked below can only come from the file.
    reset_height_grid();
    ASSERT_EQ(load_dmf_workpiece("out/o.DMF"), DMF_READ_OK);
    EXPECT_EQ(height_grid.nx, 5);
    EXPECT_EQ(height_grid.heights[6], 2.0f);
    EXPECT_EQ(height_grid.attributes[6], 1);
    // The uncut neighbour still has the block's top, so the cut height was not shifted or smeared.
    EXPECT_EQ(height_grid.heights[7], 6.0f);
}

TEST_F(ModelSaveCommandsTest, CompressedWorkpieceFileIsPacked) {
    if (!compression_api_available()) GTEST_SKIP() << "no LZMS codec";
    hold_cut_block();
    // Type 1 is also what the plain .DMF save uses; the suffix alone asks for packing.
    ASSERT_EQ(save_batch("sub_free.DMFZ", 1), DMF_SAVE_OK);
    EXPECT_EQ(is_compressed_dmf("out/sub_free.DMFZ"), 1);
    reset_height_grid();
    ASSERT_EQ(load_dmf_workpiece("out/sub_free.DMFZ"), DMF_READ_OK);
    EXPECT_EQ(height_grid.heights[6], 2.0f);
}

TEST_F(ModelSaveCommandsTest, StlAndVrmlByTheBatchParameter) {
    hold_cut_block();
    ASSERT_EQ(save_batch("m.STL", 3), DMF_SAVE_OK);
    const std::vector<char> stl = bytes_of("out/m.STL");
    // The triangle count ends at byte 84, so this must hold before bytes 80 to 83 are indexed.
    ASSERT_GT(stl.size(), 84u);
    // The count is put together low byte first. The casts keep a byte of 0x80 or more from being
    // sign-extended into the higher ones.
    const std::uint32_t triangles =
        static_cast<unsigned char>(stl[80]) | static_cast<unsigned char>(stl[81]) << 8 |
        static_cast<unsigned char>(stl[82]) << 16 | static_cast<unsigned char>(stl[83]) << 24;
    // Each triangle takes 50 bytes, so 100 of them would make 5084. A count written high byte
    // first would not fit the size.
    EXPECT_EQ(stl.size(), 84u + 50u * triangles);  // binary little-endian

    ASSERT_EQ(save_batch("m.WRL", 6), DMF_SAVE_OK);
    const std::vector<char> wrl = bytes_of("out/m.WRL");
    EXPECT_NE(std::string(wrl.begin(), wrl.end()).find("ElevationGrid"), std::string::npos);
}

TEST_F(ModelSaveCommandsTest, FailedWritesAreReportedAndLeaveNoFile) {
    hold_cut_block();
    struct Case {
        const char* name;
        platform::LParam type;
    };
    const Case cases[] = {{"no_such_folder/o.DMF", 1},
                          {"no_such_folder/o.STL", 2},
                          {"o.xyz", 7}};  // no saver plug-in
    for (const Case& c : cases) {
        // Without this, the message of the previous case would satisfy the check for the next.
        platform::headless_state.calls.clear();
        EXPECT_LE(save_batch(c.name, c.type), 0) << c.name;
        EXPECT_TRUE(recorded("message_box")) << c.name;
    }
    EXPECT_TRUE(fs::is_empty("out"));
}

TEST_F(ModelSaveCommandsTest, DialogFilterChoosesTheForm) {
    hold_cut_block();
    // The dialog is offered only the file name of the held workpiece, without its folder.
    work_file_paths.workpiece_path = "work/part.dmf";
    // An answer holds the accept flag, the chosen path and the filter; filter 2 gives ASCII STL,
    // as batch type 2 does.
    platform::headless_state.file_dialog_answers.push_back({1, "out/chosen.stl", 2});
    save_work_command(0, CMD_SAVE_WORK, 0);
    EXPECT_TRUE(recorded("save_dialog Save Work | filter 1 | part.dmf"));
    EXPECT_EQ(batch_request.command_result, DMF_SAVE_OK);
    const std::vector<char> text = bytes_of("out/chosen.stl");
    EXPECT_EQ(std::string(text.begin(), text.begin() + 5), "solid");
    EXPECT_EQ(work_file_dialogs.workpiece_save_filter, 2);

    // The next dialog starts on the remembered filter; cancelling writes nothing.
    batch_request.command_result = COMMAND_RESULT_NONE;
    save_work_command(0, CMD_SAVE_WORK, 0);
    EXPECT_TRUE(recorded("save_dialog Save Work | filter 2 | "));
    // The untouched result shows that a cancel counts neither as a success nor as a failure.
    EXPECT_EQ(batch_request.command_result, COMMAND_RESULT_NONE);
}

}  // namespace
