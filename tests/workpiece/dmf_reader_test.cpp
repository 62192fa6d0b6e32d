// Workpiece file reader: files built independently from the format, round trips at every
// save level and height type, compressed files, and files that must be refused before
// the workpiece is touched.
#include "workpiece/dmf_reader.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <limits>

#include "workpiece/dmf_file.h"
#include "workpiece/dmf_writer.h"
#include "workpiece/grid_config.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

// Loads go into the one global height grid, so the tests work by contrast: a helper puts a known
// workpiece there, a snapshot copies it by value, a file is loaded, and the grid is compared with
// what was saved or with what was there before. A successful load must replace the unrelated
// workpiece completely, and a refused one must leave it exactly as it was. The stream settings and
// the codec flags are global too, so a test sets them before the save or load they are meant to
// affect. Damaged files are made by patching bytes of a sound image at fixed offsets.
class DmfReaderTest : public WorkpieceFileTest {};

// Holds copies, not pointers, because a later load or reset may replace the grid's arrays.
struct GridSnapshot {
    int nx, ny, state;
    double x0, y0, pitch, bottom_z, lowest_z, top_z;
    std::vector<float> heights;
    std::vector<CellAttribute> attributes;
    std::vector<std::int32_t> tags;
};

GridSnapshot snapshot() {
    const HeightGrid& g = height_grid;
    // The initialiser goes by position, so its order has to follow the member order of
    // GridSnapshot; a swap among the doubles would still compile.
    GridSnapshot s{g.nx, g.ny, g.state, g.x0, g.y0, g.pitch, g.bottom_z, g.lowest_z, g.top_z,
                   grid_heights(), {}, {}};
    s.attributes.assign(g.attributes, g.attributes + g.cells);
    // A grid that keeps no line tags has a null pointer here and gives an empty vector, which
    // compares unequal to a vector of zero tags.
    if (g.line_tags != nullptr) s.tags.assign(g.line_tags, g.line_tags + g.cells);
    return s;
}

// Values are compared exactly, with no tolerance, since a load has to reproduce the stored numbers
// and a refusal must not alter any. lowest_z is not compared here; the round trip test checks it
// against the bottom.
void expect_same_grid(const GridSnapshot& a, const GridSnapshot& b, const std::string& what) {
    EXPECT_EQ(a.nx, b.nx) << what;
    EXPECT_EQ(a.ny, b.ny) << what;
    EXPECT_EQ(a.state, b.state) << what;
    EXPECT_EQ(a.x0, b.x0) << what;
    EXPECT_EQ(a.y0, b.y0) << what;
    EXPECT_EQ(a.pitch, b.pitch) << what;
    EXPECT_EQ(a.bottom_z, b.bottom_z) << what;
    EXPECT_EQ(a.top_z, b.top_z) << what;
    EXPECT_EQ(a.heights, b.heights) << what;
    EXPECT_EQ(a.attributes, b.attributes) << what;
    EXPECT_EQ(a.tags, b.tags) << what;
}

// A cut 3 x 2 grid with attributes and line tags on every node.
void make_cut_grid() {
    // A failed ASSERT in this helper returns from the helper alone, and the calling test goes on.
    // There is also no reset here, so a caller that already has a grid resets it first.
    ASSERT_EQ(make_grid(3, 2, 0.25, -4.0, 6.5, -3.0, 9.0), 1);
    // The first node is at the top of the block, which the round trip test relies on when it takes
    // the top from heights[0]. The last is half of the 0.001 count step, so it exercises rounding
    // in integer files.
    set_heights({9.0f, 8.5f, 7.125f, -1.5f, 0.0f, 0.0005f});
    for (int k = 0; k < 6; ++k) {
        // Gives 0x01, 0x12, 0x23 and so on up to 0x56: no two nodes share a value, so a shifted or
        // repeated layer shows up in the comparison.
        height_grid.attributes[k] = static_cast<CellAttribute>(0x11 * k + 1);
        height_grid.line_tags[k] = 1000 + k;
    }
    height_grid.lowest_z = -3.0;
}

// Some other workpiece, so that a load visibly replaces it (or leaves it alone).
void make_other_workpiece() {
    // Size, pitch, origin and heights all differ from the cut grid, so a field left over from this
    // workpiece can be told from a loaded one.
    reset_height_grid();
    ASSERT_EQ(make_grid(5, 4, 2.0, 1.0, 1.0, 0.0, 20.0), 1);
    std::vector<float> heights(20, 20.0f);
    heights[7] = 12.0f;
    set_heights(heights);
    height_grid.attributes[3] = 0x22;
}

TEST_F(DmfReaderTest, ReadsAFileBuiltFromTheLayout) {
    make_other_workpiece();
    ASSERT_EQ(load_dmf_workpiece(fixture("dmf_cut_3x2_level3.dmf")), DMF_READ_OK);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.allocated, 1);
    EXPECT_EQ(g.nx, 3);
    EXPECT_EQ(g.ny, 2);
    EXPECT_EQ(g.cells, 6);
    EXPECT_EQ(g.x0, 10.0);
    EXPECT_EQ(g.y0, 20.0);
    EXPECT_EQ(g.pitch, 0.5);
    EXPECT_EQ(g.cell_area, 0.25);
    // The far edge is the last node and not one pitch beyond it: 10 + (3 - 1) * 0.5 = 11, and in y
    // 20 + (2 - 1) * 0.5 = 20.5.
    EXPECT_EQ(g.max_x, 11.0);
    EXPECT_EQ(g.max_y, 20.5);
    EXPECT_EQ(g.state, MODEL_STATE_CUT);
    EXPECT_EQ(g.top_z, 3.0);
    EXPECT_EQ(g.bottom_z, -5.0);
    // The lowest point starts at the block bottom, although the lowest height in the file is -1.
    EXPECT_EQ(g.lowest_z, -5.0);
    EXPECT_EQ(grid_heights(), (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f, 3.0f, -1.0f}));
    EXPECT_EQ(std::vector<CellAttribute>(g.attributes, g.attributes + 6),
              (std::vector<CellAttribute>{0x00, 0x03, 0x12, 0x24, 0x3E, 0x81}));
    EXPECT_EQ(std::vector<std::int32_t>(g.line_tags, g.line_tags + 6),
              (std::vector<std::int32_t>{0, 7, 8, 9, 100, INT_MAX}));
    // Node coordinates are relative to the origin: 2 * 0.5 = 1, where the absolute x would be 11.
    EXPECT_EQ(g.node_coordinates[2], 1.0);
    EXPECT_EQ(block_box.min_corner.x, 10.0);
    EXPECT_EQ(block_box.min_corner.y, 20.0);
    EXPECT_EQ(block_box.min_corner.z, -5.0);
    EXPECT_EQ(block_box.max_corner.x, 11.0);
    EXPECT_EQ(block_box.max_corner.y, 20.5);
    EXPECT_EQ(block_box.max_corner.z, 3.0);
    EXPECT_EQ(dmf_stream.stream, nullptr);  // closed again
}

TEST_F(DmfReaderTest, MatrixPlacementGivesTheTranslationAsOriginAndCountsAreScaled) {
    ASSERT_EQ(load_dmf_workpiece(fixture("dmf_matrix_origin.dmf")), DMF_READ_OK);
    const HeightGrid& g = height_grid;
    EXPECT_EQ(g.x0, 5.0);
    EXPECT_EQ(g.y0, 7.0);
    EXPECT_EQ(dmf_stream.integer_z, 1);
    EXPECT_EQ(dmf_stream.z_quantum, 0.01f);
    const std::int32_t counts[] = {100, 150, -25, 0, 1, 2};
    // The expected value is computed in single precision, as count times 0.01f, because the
    // comparison is exact; a product taken in double could differ in the last bits.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(g.heights[k], static_cast<float>(counts[k]) * 0.01f);
    EXPECT_EQ(g.bottom_z, static_cast<double>(-300.0f * 0.01f));
    EXPECT_EQ(g.top_z, static_cast<double>(150.0f * 0.01f));
    // A file without these layers still gives a grid that has both of them, filled with zeros.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(g.attributes[k], 0);  // heights-only file
        EXPECT_EQ(g.line_tags[k], 0);
    }
    // A later integer-height save uses the quantum of this file.
    dmf_stream.value_type_int = 1;
    // The quantum is stored as a double at offset 140. It is the single precision 0.01f widened,
    // which is not equal to the double 0.01, so the check casts in the same way.
    ASSERT_EQ(write_dmf_file(path("again.dmf")), DMF_SAVE_OK);
    EXPECT_EQ(value_at<double>(read_bytes(path("again.dmf")), 140), static_cast<double>(0.01f));
}

TEST_F(DmfReaderTest, RoundTripsAtEverySaveLevelAndHeightType) {
    struct Case {
        int save_level, integer;
        bool attributes_kept, tags_kept;
    };
    const Case cases[] = {
        {1, 0, false, false}, {2, 0, true, false}, {3, 0, true, true},
        {1, 1, false, false}, {2, 1, true, false}, {3, 1, true, true},
    };
    for (const Case& c : cases) {
        const std::string what = "level " + std::to_string(c.save_level) + " int " +
                                 std::to_string(c.integer);
        // Both resets are needed on each pass: the grid for make_cut_grid, and the file state so
        // that the settings of the previous case do not carry over.
        reset_height_grid();
        reset_dmf_file();
        make_cut_grid();
        // Taken before the other workpiece replaces the grid, as the file's content is compared
        // with it after the load.
        GridSnapshot expected = snapshot();
        dmf_stream.save_level = c.save_level;
        dmf_stream.value_type_int = c.integer;
        ASSERT_EQ(write_dmf_file(path("trip.dmf")), DMF_SAVE_OK) << what;
        make_other_workpiece();
        ASSERT_EQ(load_dmf_workpiece(path("trip.dmf")), DMF_READ_OK) << what;
        // Integer files round heights to whole counts of 0.001, so the expectation takes the same
        // path: 8.5 becomes 8500 counts and then 8500 * 0.001f. The stored height need not come
        // back bit for bit, hence the conversion in place of a tolerance.
        if (c.integer) {
            for (float& h : expected.heights)
                h = dmf_height_from_count(dmf_count_from_height(h, 0.001f), 0.001f);
            // Read after the loop, so this is the converted 9.0, the highest node of the grid.
            expected.top_z = expected.heights[0];
            expected.bottom_z = dmf_height_from_count(dmf_count_from_height(-3.0, 0.001f), 0.001f);
        }
        // Layers that the save level drops come back as zeros. The workpiece loaded over has 0x22
        // on node 3, so an attribute layer that was not cleared would be noticed.
        if (!c.attributes_kept) expected.attributes.assign(6, 0);
        if (!c.tags_kept) expected.tags.assign(6, 0);
        expect_same_grid(snapshot(), expected, what);
        EXPECT_EQ(height_grid.lowest_z, expected.bottom_z) << what;
    }
}

TEST_F(DmfReaderTest, UncutBlockLoadsUniformAndInShareModeAsCut) {
    ASSERT_EQ(make_grid(11, 6, 1.0, 0.0, 0.0, -2.0, 15.0), 1);
    // Marking one node is enough: an uncut block stores a single attribute for the whole grid,
    // taken from node 0, and the load below spreads it over all 66 nodes.
    height_grid.attributes[0] = 0x01;
    dmf_stream.save_level = 2;
    ASSERT_EQ(write_dmf_file(path("block.dmf")), DMF_SAVE_OK);
    // An uncut block takes 173 bytes whatever its node count: the 156-byte header, one height of 4
    // bytes, one attribute byte and the 12-byte trailer.
    ASSERT_EQ(read_bytes(path("block.dmf")).size(), 156u + 4 + 1 + 12);

    make_other_workpiece();
    ASSERT_EQ(load_dmf_workpiece(path("block.dmf")), DMF_READ_OK);
    EXPECT_EQ(height_grid.state, MODEL_STATE_UNCUT);
    EXPECT_EQ(grid_heights(), std::vector<float>(66, 15.0f));
    EXPECT_EQ(std::vector<CellAttribute>(height_grid.attributes, height_grid.attributes + 66),
              std::vector<CellAttribute>(66, 0x01));
    EXPECT_EQ(height_grid.top_z, 15.0);

    reset_height_grid();
    grid_config.share_mode = 1;
    // The process id keeps the shared name apart from that of another test process running at the
    // same time.
    grid_config.share_name = "KIRNEXDMFTEST" + std::to_string(getpid());
    ASSERT_EQ(load_dmf_workpiece(path("block.dmf")), DMF_READ_OK);
    // The same file loads as cut in share mode. The heights then sit in a mapping and are written
    // out for the nodes, so the last one, index 65, must hold the block top as well.
    EXPECT_EQ(height_grid.state, MODEL_STATE_CUT);
    EXPECT_NE(height_grid.map_heights.data, nullptr);
    EXPECT_EQ(height_grid.heights[65], 15.0f);
}

TEST_F(DmfReaderTest, LineTagsInTheFileAreSkippedWhenTheGridKeepsNone) {
    // Level 2 keeps attributes but no line tags, while the file holds 6 tags of 4 bytes. The
    // reader has to step over those 24 bytes to reach the trailer.
    set_grid_data_level(2);
    ASSERT_EQ(load_dmf_workpiece(fixture("dmf_cut_3x2_level3.dmf")), DMF_READ_OK);
    EXPECT_EQ(height_grid.line_tags, nullptr);
    EXPECT_EQ(height_grid.attributes[5], 0x81);
    EXPECT_EQ(height_grid.bottom_z, -5.0);  // the trailer after the skipped layer
}

// Patches of a sound file, each of which must be refused with the workpiece kept.
TEST_F(DmfReaderTest, UnsoundFilesAreRefusedAndTheWorkpieceIsKept) {
    const std::vector<std::uint8_t> good = read_bytes(fixture("dmf_cut_3x2_level3.dmf"));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        void (*patch)(std::vector<std::uint8_t>&);
        int result;
    };
    // The patches are plain function pointers, so their lambdas cannot capture a local; a static
    // can be used without a capture.
    static double bad_value;
    const Case cases[] = {
        {"nx 1", [](std::vector<std::uint8_t>& f) { put_value<std::int32_t>(f, 112, 1); },
         DMF_READ_BROKEN},
        {"ny negative", [](std::vector<std::uint8_t>& f) { put_value<std::int32_t>(f, 116, -3); },
         DMF_READ_BROKEN},
        {"nodes beyond int",
         [](std::vector<std::uint8_t>& f) {
             // 50000 * 50000 is 2.5e9, above the int limit of 2147483647, so the product has to be
             // tested before it is used as a node count.
             put_value<std::int32_t>(f, 112, 50000);
             put_value<std::int32_t>(f, 116, 50000);
         },
         DMF_READ_BROKEN},
        {"too short for its grid",
         [](std::vector<std::uint8_t>& f) { put_value<std::int32_t>(f, 112, 4); },
         DMF_READ_BROKEN},
        {"cut before the trailer", [](std::vector<std::uint8_t>& f) { f.pop_back(); },
         DMF_READ_BROKEN},
        {"header only", [](std::vector<std::uint8_t>& f) { f.resize(100); }, DMF_READ_BROKEN},
        {"pitch 0", [](std::vector<std::uint8_t>& f) { put_value<double>(f, 132, 0.0); },
         DMF_READ_BROKEN},
        {"pitch negative", [](std::vector<std::uint8_t>& f) { put_value<double>(f, 132, -0.5); },
         DMF_READ_BROKEN},
        {"pitch not a number",
         [](std::vector<std::uint8_t>& f) { put_value<double>(f, 132, bad_value); },
         DMF_READ_BROKEN},
        {"quantum below single precision",
         [](std::vector<std::uint8_t>& f) { put_value<double>(f, 140, 1e-60); }, DMF_READ_BROKEN},
        {"origin infinite",
         [](std::vector<std::uint8_t>& f) { put_value<double>(f, 16 + 72, bad_value); },
         DMF_READ_BROKEN},
        {"bottom not a number",
         [](std::vector<std::uint8_t>& f) {
             // The bottom height is the last float of the trailer, hence an offset counted from
             // the end of the file.
             put_value<float>(f, f.size() - 4, std::numeric_limits<float>::quiet_NaN());
         },
         DMF_READ_BROKEN},
        // The file holds 3 x 2 nodes: a header that announces fewer leaves bytes over,
        // which would otherwise be read as the trailer at the computed offset.
        {"nx one short", [](std::vector<std::uint8_t>& f) { put_value<std::int32_t>(f, 112, 2); },
         DMF_READ_BROKEN},
        {"longer than its layout", [](std::vector<std::uint8_t>& f) { f.push_back(0); },
         DMF_READ_BROKEN},
        {"height not a number",
         [](std::vector<std::uint8_t>& f) {
             // Heights start at offset 156 with 4 bytes each, so this is node 1.
             put_value<float>(f, 156 + 4, std::numeric_limits<float>::quiet_NaN());
         },
         DMF_READ_BROKEN},
        {"height infinite",
         [](std::vector<std::uint8_t>& f) {
             // Node 5, the last of the layer: the height check has to reach the end of it.
             put_value<float>(f, 156 + 20, -std::numeric_limits<float>::infinity());
         },
         DMF_READ_BROKEN},
        {"height absurd", [](std::vector<std::uint8_t>& f) { put_value<float>(f, 156, 1e38f); },
         DMF_READ_BROKEN},
        {"bottom absurd",
         [](std::vector<std::uint8_t>& f) { put_value<float>(f, f.size() - 4, -1e38f); },
         DMF_READ_BROKEN},
        // Counts of a huge quantum: every stored height becomes absurd.
        {"quantum making heights absurd",
         [](std::vector<std::uint8_t>& f) { put_value<double>(f, 140, 1e20); }, DMF_READ_BROKEN},
        {"origin absurd",
         [](std::vector<std::uint8_t>& f) { put_value<double>(f, 16 + 72, 1e300); },
         DMF_READ_BROKEN},
        {"pitch tiny", [](std::vector<std::uint8_t>& f) { put_value<double>(f, 132, 1e-300); },
         DMF_READ_BROKEN},
        {"pitch below the minimum work pitch",
         [](std::vector<std::uint8_t>& f) { put_value<double>(f, 132, 0.0005); }, DMF_READ_BROKEN},
        {"pitch huge", [](std::vector<std::uint8_t>& f) { put_value<double>(f, 132, 1e300); },
         DMF_READ_BROKEN},
        {"uniform grid over the memory limit",
         [](std::vector<std::uint8_t>& f) {
             // 1.6e9 nodes still fit in an int, but their heights alone need 6.4e9 bytes, well
             // above the 1 GiB limit set below.
             put_value<std::int32_t>(f, 112, 40000);
             put_value<std::int32_t>(f, 116, 40000);
             f.resize(156 + 4 + 1 + 4 + 12);  // one value per layer, then the trailer
             // After the cut to 177 bytes the last four hold leftovers of the height layer, so a
             // valid bottom is written back. The file must be sound in all but its memory need, or
             // it would be refused as broken first.
             put_value<float>(f, f.size() - 4, -5.0f);
             // With this flag one value per layer is the correct length, and the short file is not
             // taken for a truncated one.
             put_value<std::int32_t>(f, 152, DMF_GRID_UNIFORM);
         },
         DMF_READ_NO_MEMORY},
    };
    grid_config.max_grid_bytes = std::uint64_t{1} << 30;
    for (const Case& c : cases) {
        // The value is chosen by the text of the case name: "origin infinite" gets infinity and
        // the others get NaN. Renaming a case can therefore change what it tests.
        bad_value = std::string(c.what).find("infinite") != std::string::npos ? inf : nan;
        // Rebuilt for each case, so that damage done by one load cannot be taken for the starting
        // state of the next.
        make_other_workpiece();
        const GridSnapshot before = snapshot();
        std::vector<std::uint8_t> f = good;
        c.patch(f);
        write_bytes(path("bad.dmf"), f);
        EXPECT_EQ(load_dmf_workpiece(path("bad.dmf")), c.result) << c.what;
        if (c.result == DMF_READ_BROKEN) {
            EXPECT_EQ(dmf_stream.message.text, "Broken Data?") << c.what;
            EXPECT_EQ(dmf_stream.message.caption, "Warning") << c.what;
        } else {
            EXPECT_EQ(dmf_stream.message.text, "Memory over! Try again!") << c.what;
            EXPECT_EQ(dmf_stream.message.caption, "Work Size") << c.what;
        }
        expect_same_grid(snapshot(), before, c.what);
        // A refusal has to close the file too, whichever check stopped the load.
        EXPECT_EQ(dmf_stream.stream, nullptr) << c.what;
    }
    // One snapshot serves the three refusals that follow, since none of them may change the grid.
    make_other_workpiece();
    const GridSnapshot before = snapshot();
    EXPECT_EQ(load_dmf_workpiece(fixture("dmf_short_attributes.dmf")), DMF_READ_BROKEN);
    expect_same_grid(snapshot(), before, "announced attributes missing");
    EXPECT_EQ(load_dmf_workpiece(path("no such file.dmf")), DMF_READ_CANNOT_OPEN);
    EXPECT_EQ(dmf_stream.message.caption, path("no such file.dmf"));
    // A folder exists but is no file, and must be reported as not opened rather than as broken
    // data.
    EXPECT_EQ(load_dmf_workpiece(folder), DMF_READ_CANNOT_OPEN);
    expect_same_grid(snapshot(), before, "not opened");
}

TEST_F(DmfReaderTest, CompressedFilesLoadWhateverTheirNameAndNeverTouchTheCurrentFolder) {
    make_cut_grid();
    const GridSnapshot saved = snapshot();
    // Level 3 keeps attributes and line tags, without which the loaded grid could not equal the
    // snapshot.
    dmf_stream.save_level = 3;
    ASSERT_EQ(save_dmf_workpiece(path("work.DMFZ")), DMF_SAVE_OK);
    // The two copies swap name and content: packed data under .dmf and plain data under .dmfz. The
    // content has to decide how a file is read, while the extension decides, in either case, how
    // it is saved.
    std::filesystem::copy_file(path("work.DMFZ"), path("packed.dmf"));
    ASSERT_EQ(save_dmf_workpiece(path("plain.dmf")), DMF_SAVE_OK);
    std::filesystem::copy_file(path("plain.dmf"), path("plain.dmfz"));
    EXPECT_EQ(is_compressed_dmf(path("work.DMFZ")), 1);
    EXPECT_EQ(is_compressed_dmf(path("plain.dmfz")), 0);
    EXPECT_EQ(is_compressed_dmf(path("missing.dmfz")), 0);

    const std::string cwd = std::filesystem::current_path().string();
    // Run from inside the test folder, so that an unpacked copy written to the current folder
    // would be counted below.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    for (const char* name : {"work.DMFZ", "packed.dmf", "plain.dmfz"}) {
        make_other_workpiece();
        // EXPECT and not ASSERT inside this loop: an early return would skip the chdir back, and
        // the current folder is shared by the whole process.
        EXPECT_EQ(load_dmf_workpiece(path(name)), DMF_READ_OK) << name;
        expect_same_grid(snapshot(), saved, name);
    }
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    // The four are work.DMFZ, packed.dmf, plain.dmf and plain.dmfz.
    EXPECT_EQ(folder_entries(folder).size(), 4u);  // no unpacked copy was left anywhere
}

TEST_F(DmfReaderTest, BrokenCompressedFilesGiveBrokenDataAndKeepTheWorkpiece) {
    make_cut_grid();
    ASSERT_EQ(save_dmf_workpiece(path("work.dmfz")), DMF_SAVE_OK);
    const std::vector<std::uint8_t> packed = read_bytes(path("work.dmfz"));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"first byte not 0x0A", packed});
    cases.back().data[0] = 0x0B;
    cases.push_back({"block cut short", packed});
    // The container header stays whole and still announces a block that now ends three bytes
    // early.
    cases.back().data.resize(packed.size() - 3);
    cases.push_back({"container header only", packed});
    cases.back().data.resize(LZMS_HEADER_BYTES);
    cases.push_back({"total size other than the blocks'", packed});
    // The total unpacked size is the 64-bit value at offset 8. The real image is larger than 100,
    // as its header alone takes 156 bytes.
    put_value<std::uint64_t>(cases.back().data, 8, 100);
    // A sound container whose image holds a height that is not a number: the unpacked
    // image goes through the same checks as a plain file.
    std::vector<std::uint8_t> image = read_bytes(fixture("dmf_cut_3x2_level3.dmf"));
    // Node 2 of the height layer. The codec has nothing to object to here, so the refusal must
    // come from the checks on the image.
    put_value<float>(image, 156 + 8, std::numeric_limits<float>::quiet_NaN());
    cases.push_back({"image with a height that is not a number", {}});
    ASSERT_EQ(lzms_compress_buffer(image.data(), image.size(), cases.back().data), LZMS_OK);
    // The first byte is right but nothing usable follows, so that byte alone must not be enough to
    // start unpacking.
    cases.push_back({"not a container", {0x0A, 'K', 'I', 'R'}});
    for (const Case& c : cases) {
        make_other_workpiece();
        const GridSnapshot before = snapshot();
        write_bytes(path("bad.dmfz"), c.data);
        EXPECT_EQ(load_dmf_workpiece(path("bad.dmfz")), DMF_READ_BROKEN) << c.what;
        EXPECT_EQ(dmf_stream.message.text, "Broken Data?") << c.what;
        expect_same_grid(snapshot(), before, c.what);
    }
}

TEST_F(DmfReaderTest, CompressedFileWithoutTheCodecIsNotLoaded) {
    make_cut_grid();
    ASSERT_EQ(save_dmf_workpiece(path("work.dmfz")), DMF_SAVE_OK);
    make_other_workpiece();
    const GridSnapshot before = snapshot();
    // Switched off after the save, which needs the codec itself. The result has its own code and
    // message, because the file is sound and just cannot be unpacked here.
    compression_service.probed = 1;
    compression_service.available = 0;
    EXPECT_EQ(load_dmf_workpiece(path("work.dmfz")), DMF_READ_NO_COMPRESSION);
    EXPECT_EQ(dmf_stream.message.text, "Please run on Windows 8 or later.");
    EXPECT_EQ(dmf_stream.message.caption, "Compressed DMF?");
    expect_same_grid(snapshot(), before, "no codec");
}

TEST_F(DmfReaderTest, HeightsAloneForAReferenceModel) {
    ASSERT_EQ(make_grid(4, 3, 0.5, 2.0, 3.0, 0.0, 5.0), 1);
    set_heights({1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2});
    ASSERT_EQ(write_dmf_file(path("ref.dmf")), DMF_SAVE_OK);
    // The calls depend on each other: open, then the header, then the heights, then close. The
    // caller closes the file itself here, unlike with load_dmf_workpiece.
    ASSERT_EQ(open_dmf_file(path("ref.dmf")), DMF_READ_OK);
    double origin[3];
    int nx = 0, ny = 0;
    ASSERT_EQ(read_dmf_header(origin, nx, ny), DMF_READ_OK);
    EXPECT_EQ(origin[0], 2.0);
    EXPECT_EQ(origin[1], 3.0);
    EXPECT_EQ(nx, 4);
    EXPECT_EQ(ny, 3);
    // No height in the file is negative, so a node that was not filled would still show -1.
    std::vector<float> heights(12, -1.0f);
    double pitch = 0.0;
    // 5 * 3 would be 15 heights for a buffer of 12, so the size has to be refused before anything
    // is written. The refusal must also leave the open file usable, as the next call reads from
    // it.
    EXPECT_EQ(read_dmf_heights(5, 3, pitch, heights.data()), 0);  // not the file's size
    ASSERT_EQ(read_dmf_heights(4, 3, pitch, heights.data()), 1);
    close_dmf_file();
    EXPECT_EQ(pitch, 0.5);
    EXPECT_EQ(heights, (std::vector<float>{1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2}));
}

}  // namespace
