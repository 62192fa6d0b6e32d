// Workpiece file writer: exact layout (against a file built independently from the format),
// layer codes by save level, integer heights, compressed saves, and failures that must
// never leave a half file or report success.
#include "workpiece/dmf_writer.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "workpiece/dmf_file.h"
#include "workpiece/grid_config.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

// Saves small grids held in the global height_grid and checks the files as raw bytes at fixed
// offsets, so a layout change shows even where a matching reader would hide it. The tests fill the
// grid, set the options in dmf_stream and call write_dmf_file, or save_dmf_workpiece where the
// message text or the compressed format matters. Write errors are provoked in two ways: a stdio
// stream over FailingSink for the lower routines, and a file size limit on the process for a
// complete save. That limit and the current folder belong to the whole process, so they are put
// back before the results are checked.
class DmfWriterTest : public WorkpieceFileTest {};

// The cut 3 x 2 grid of the fixture dmf_cut_3x2_level3.dmf.
void make_fixture_grid() {
    // The arguments are columns, rows, pitch, X0, Y0, bottom and top. ASSERT macros need a
    // function returning void, and a failed one leaves only this helper, not the calling test.
    ASSERT_EQ(make_grid(3, 2, 0.5, 10.0, 20.0, -5.0, 3.0), 1);
    set_heights({1.0f, 1.5f, 2.0f, 2.5f, 3.0f, -1.0f});
    // The six values all differ, so a layer written in another cell order cannot match. 0x81 uses
    // the top bit of its byte, and INT_MAX is the largest tag an int32 holds.
    const CellAttribute attributes[] = {0x00, 0x03, 0x12, 0x24, 0x3E, 0x81};
    const std::int32_t tags[] = {0, 7, 8, 9, 100, INT_MAX};
    std::memcpy(height_grid.attributes, attributes, sizeof attributes);
    // At data level 2 the grid has no line tag array, so the copy has to be skipped.
    if (height_grid.line_tags != nullptr) std::memcpy(height_grid.line_tags, tags, sizeof tags);
    height_grid.lowest_z = -5.0;
}

// A stream that accepts `room` bytes and then fails every write with `error`.
struct FailingSink {
    // data never grows past room: a write that would cross the limit is refused whole, not cut to
    // fit.
    std::size_t room;
    int error;
    std::vector<std::uint8_t> data;
};

ssize_t failing_write(void* cookie, const char* buffer, std::size_t size) {
    auto* sink = static_cast<FailingSink*>(cookie);
    if (sink->data.size() + size > sink->room) {
        // A cookie write function reports failure by returning 0, never a negative value, and
        // errno carries the reason up through stdio to the code under test.
        errno = sink->error;
        return 0;
    }
    sink->data.insert(sink->data.end(), buffer, buffer + size);
    return static_cast<ssize_t>(size);
}

std::FILE* open_failing_sink(FailingSink& sink) {
    // Hooks left null are allowed: this stream cannot seek or read, and fclose has nothing of the
    // sink to release. The stream keeps the sink's address, so the sink must outlive it.
    cookie_io_functions_t functions{};
    functions.write = failing_write;
    std::FILE* f = fopencookie(&sink, "wb", functions);
    setvbuf(f, nullptr, _IONBF, 0);  // every fwrite reaches the sink at once
    return f;
}

TEST_F(DmfWriterTest, UncutBlockAtLevelThreeIs177BytesWithUniformLayers) {
    // The 10201 cells shrink to one entry per layer; stored in full, the same layers would take
    // 91977 bytes.
    ASSERT_EQ(make_grid(101, 101, 1.0, -3.0, 4.0, -2.0, 30.0), 1);
    // A uniform layer is represented by cell 0, so these two values are the ones that must appear
    // at bytes 160 and 161.
    height_grid.attributes[0] = 0x05;
    height_grid.line_tags[0] = 42;
    dmf_stream.save_level = 3;
    ASSERT_EQ(save_dmf_workpiece(path("block.dmf")), DMF_SAVE_OK);
    EXPECT_EQ(dmf_stream.message.text, "");

    const std::vector<std::uint8_t> f = read_bytes(path("block.dmf"));
    ASSERT_EQ(f.size(), 177u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 16), "KIRNEX          ");
    EXPECT_EQ(value_at<double>(f, 16), 1.0);
    EXPECT_EQ(value_at<double>(f, 16 + 8 * 4), 1.0);
    EXPECT_EQ(value_at<double>(f, 16 + 8 * 9), -3.0);   // X0
    EXPECT_EQ(value_at<double>(f, 16 + 8 * 10), 4.0);   // Y0
    EXPECT_EQ(value_at<double>(f, 16 + 8 * 11), 0.0);
    EXPECT_EQ(value_at<std::int32_t>(f, 112), 101);
    EXPECT_EQ(value_at<std::int32_t>(f, 116), 101);
    EXPECT_EQ(value_at<std::int32_t>(f, 120), 2);
    EXPECT_EQ(value_at<double>(f, 124), 1.0);
    EXPECT_EQ(value_at<double>(f, 132), 1.0);
    EXPECT_EQ(value_at<double>(f, 140), 0.0);
    EXPECT_EQ(value_at<std::int32_t>(f, 148), DMF_LAYERS_ALL);
    EXPECT_EQ(value_at<std::int32_t>(f, 152), DMF_GRID_UNIFORM);
    // From here the sizes add up to the total: 156 header bytes, a 4-byte height, a 1-byte
    // attribute, a 4-byte tag, two 4-byte integers and the 4-byte bottom make 177.
    EXPECT_EQ(value_at<float>(f, 156), 30.0f);
    EXPECT_EQ(f[160], 0x05);
    EXPECT_EQ(value_at<std::int32_t>(f, 161), 42);
    EXPECT_EQ(value_at<std::int32_t>(f, 165), 0);
    EXPECT_EQ(value_at<std::int32_t>(f, 169), 1);
    EXPECT_EQ(value_at<float>(f, 173), -2.0f);
}

TEST_F(DmfWriterTest, CutGridMatchesTheIndependentlyBuiltFileByteForByte) {
    make_fixture_grid();
    dmf_stream.save_level = 3;
    ASSERT_EQ(write_dmf_file(path("cut.dmf")), DMF_SAVE_OK);
    EXPECT_EQ(read_bytes(path("cut.dmf")), read_bytes(fixture("dmf_cut_3x2_level3.dmf")));
}

TEST_F(DmfWriterTest, SaveLevelChoosesTheLayers) {
    struct Case {
        int save_level, data_level;
        int layer_code;
        std::size_t bytes;
    };
    // Each size is the 156-byte header, then 6 heights of 4 bytes, 6 attributes of 1 byte and 6
    // tags of 4 bytes as far as the level includes them, then 12 closing bytes. Level 7 shows that
    // a level out of range falls back to heights only.
    const Case cases[] = {
        {1, 1, DMF_LAYERS_HEIGHTS, 156 + 24 + 12},
        {2, 1, DMF_LAYERS_ATTRIBUTES, 156 + 24 + 6 + 12},
        {3, 1, DMF_LAYERS_ALL, 156 + 24 + 6 + 24 + 12},
        {3, 2, DMF_LAYERS_ATTRIBUTES, 156 + 24 + 6 + 12},  // the grid keeps no line tags
        {7, 1, DMF_LAYERS_HEIGHTS, 156 + 24 + 12},
    };
    for (const Case& c : cases) {
        reset_height_grid();
        // The data level has to be in place before the grid is made, because it decides whether
        // the grid gets line tags at all.
        set_grid_data_level(c.data_level);
        make_fixture_grid();
        dmf_stream.save_level = c.save_level;
        ASSERT_EQ(write_dmf_file(path("levels.dmf")), DMF_SAVE_OK);
        const std::vector<std::uint8_t> f = read_bytes(path("levels.dmf"));
        EXPECT_EQ(value_at<std::int32_t>(f, 148), c.layer_code) << c.save_level;
        EXPECT_EQ(value_at<std::int32_t>(f, 152), DMF_GRID_FULL);
        EXPECT_EQ(f.size(), c.bytes) << c.save_level << " " << c.data_level;
        EXPECT_EQ(value_at<float>(f, f.size() - 4), -5.0f);
    }
}

TEST_F(DmfWriterTest, IntegerHeightsAreCountsOfTheQuantumRoundedHalfAwayFromZero) {
    ASSERT_EQ(make_grid(3, 2, 1.0), 1);
    // 0.0005f is exactly half the quantum, which is the float 0.001 widened to double, so it tests
    // the rounding rule itself. 1e12 would be about 1e15 counts and must stop at the largest int32
    // instead of overflowing.
    set_heights({0.0005f, -0.0005f, 0.0f, -2.0f, 7.25f, 1e12f});
    // Divided by the stored quantum this is about -1000.49995, just short of the half, hence -1000
    // and not -1001.
    height_grid.lowest_z = -1.0005;
    dmf_stream.value_type_int = 1;
    ASSERT_EQ(write_dmf_file(path("int.dmf")), DMF_SAVE_OK);
    const std::vector<std::uint8_t> f = read_bytes(path("int.dmf"));
    EXPECT_EQ(value_at<double>(f, 140), 0.0010000000474974513);
    const std::int32_t expected[] = {1, -1, 0, -2000, 7250, INT32_MAX};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(value_at<std::int32_t>(f, 156 + 4 * k), expected[k]) << k;
    EXPECT_EQ(value_at<std::int32_t>(f, f.size() - 4), -1000);  // the bottom as a count too
}

TEST_F(DmfWriterTest, RobustWritesReportAStreamThatStopsTakingData) {
    const std::vector<std::int32_t> values(300, 7);
    // 300 integers of 4 bytes plus the 3 bytes of text make the 1203 bytes expected below.
    FailingSink roomy{10000, ENOSPC, {}};
    std::FILE* f = open_failing_sink(roomy);
    EXPECT_EQ(write_ints_robust(values.data(), values.size(), f), 1);
    EXPECT_EQ(write_bytes_robust("abc", 3, f), 1);
    std::fclose(f);
    EXPECT_EQ(roomy.data.size(), 1203u);

    FailingSink tight{100, ENOSPC, {}};
    f = open_failing_sink(tight);
    EXPECT_EQ(write_ints_robust(values.data(), values.size(), f), 0);
    std::fclose(f);
}

TEST_F(DmfWriterTest, ImageWriteFailuresKeepTheErrorThatExplainsThem) {
    make_fixture_grid();
    for (int error : {ENOSPC, ENOMEM}) {
        // The header ends at byte 156 and the six heights at 180, so a limit of 170 lets the
        // header through and stops the image inside the heights.
        FailingSink sink{170, error, {}};
        std::FILE* f = open_failing_sink(sink);
        int seen = 0;
        EXPECT_EQ(write_dmf_image(f, dmf_save_options(), seen), 0);
        // The error number has to be picked up when the write fails, since later library calls may
        // change errno.
        EXPECT_EQ(seen, error);
        std::fclose(f);
    }
}

TEST_F(DmfWriterTest, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
    make_fixture_grid();
    ASSERT_EQ(write_dmf_file(path("work.dmf")), DMF_SAVE_OK);
    const std::vector<std::uint8_t> good = read_bytes(path("work.dmf"));

    ASSERT_EQ(make_grid(60, 60, 1.0), 1);
    std::vector<float> heights(3600, 4.0f);
    // One differing height keeps the grid from being stored as uniform; a uniform file would be
    // under 200 bytes and fit below the limit.
    heights[100] = 1.0f;
    set_heights(heights);
    // Files of this process may not grow past 1000 bytes: the save runs out of room.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 1000;
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error the
    // writer can report.
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = save_dmf_workpiece(path("work.dmf"));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(result, DMF_SAVE_WRITE_ERROR);
    EXPECT_EQ(dmf_stream.message.text, "Write Error");
    EXPECT_EQ(dmf_stream.message.caption, "Disk Over?");
    // The old bytes survive only if the target is not opened for writing until the new image is
    // complete.
    EXPECT_EQ(read_bytes(path("work.dmf")), good);
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"work.dmf"});
}

TEST_F(DmfWriterTest, TargetsThatCannotBeWrittenAreReportedAndLeftAlone) {
    make_fixture_grid();
    EXPECT_EQ(save_dmf_workpiece(path("missing/work.dmf")), DMF_SAVE_WRITE_ERROR);
    EXPECT_EQ(dmf_stream.message.text, "Write Error");
    ASSERT_TRUE(std::filesystem::create_directory(path("folder.dmf")));
    // A folder already holds the target name, so the save must fail, keep the folder and remove
    // whatever it had written beside it.
    EXPECT_EQ(save_dmf_workpiece(path("folder.dmf")), DMF_SAVE_WRITE_ERROR);
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.dmf")));
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"folder.dmf"});

    reset_height_grid();  // no model: nothing is written
    EXPECT_EQ(save_dmf_workpiece(path("none.dmf")), DMF_SAVE_WRITE_ERROR);
    EXPECT_FALSE(std::filesystem::exists(path("none.dmf")));
}

TEST_F(DmfWriterTest, CompressedSavePacksTheImageInMemory) {
    make_fixture_grid();
    dmf_stream.save_level = 3;
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(folder.c_str()), 0);  // a temporary file in the current folder would show
    const int result = save_dmf_workpiece(path("work.dmfz"));
    // The folder is changed back before result is checked, because a failed ASSERT returns at once
    // and would leave later tests in the wrong folder.
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    ASSERT_EQ(result, DMF_SAVE_OK);
    EXPECT_EQ(folder_entries(folder), std::vector<std::string>{"work.dmfz"});

    const std::vector<std::uint8_t> packed = read_bytes(path("work.dmfz"));
    ASSERT_GE(packed.size(), LZMS_HEADER_BYTES);
    EXPECT_EQ(packed[0], 0x0A);
    EXPECT_EQ(packed[1], 0x51);
    EXPECT_EQ(packed[2], 0xE5);
    EXPECT_EQ(packed[3], 0xC0);
    EXPECT_EQ(packed[7], LZMS_ALGORITHM);
    // This is the size before packing: 156 + 24 + 6 + 24 + 12 bytes for the cut 3 x 2 grid with
    // all layers.
    EXPECT_EQ(value_at<std::uint64_t>(packed, 8), 222u);
    std::vector<std::uint8_t> image;
    ASSERT_EQ(lzms_decompress_buffer(packed.data(), packed.size(), 1 << 20, image), LZMS_OK);
    // The unpacked image must equal the plain file, so both kinds of save share one layout.
    EXPECT_EQ(image, read_bytes(fixture("dmf_cut_3x2_level3.dmf")));
}

TEST_F(DmfWriterTest, CompressedSaveWithoutTheCodecWritesNothing) {
    make_fixture_grid();
    compression_service.probed = 1;
    compression_service.available = 0;
    // The extension in capitals still selects a compressed save; taken as a plain name, it would
    // have produced a file.
    EXPECT_EQ(save_dmf_workpiece(path("work.DMFZ")), DMF_SAVE_NO_COMPRESSION);
    EXPECT_EQ(dmf_stream.message.text, "Please run on Windows 8 or later.");
    EXPECT_EQ(dmf_stream.message.caption, "Compress DMF?");
    EXPECT_TRUE(folder_entries(folder).empty());
}

}  // namespace
