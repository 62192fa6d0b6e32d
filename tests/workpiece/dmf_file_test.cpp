// Opening and checking workpiece files: compatibility with the current lattice for a
// reference model, and whole-file packing and unpacking.
#include "workpiece/dmf_file.h"

#include "workpiece/dmf_writer.h"
#include "workpiece_file_test_support.h"

namespace {

using namespace wp_test;

// The compatibility tests write a small reference file from the global height grid and then
// compare that file with the grid, which serves first as the source and afterwards as the lattice
// to match. The reference therefore has to be written before the grid fields are changed. The
// packing test leaves the grid alone and works from file to file, comparing bytes and result
// codes.
class DmfFileTest : public WorkpieceFileTest {};

TEST_F(DmfFileTest, CompatibilityWithTheCurrentLattice) {
    ASSERT_EQ(make_grid(4, 3, 0.5, 2.0, 3.0, 0.0, 5.0), 1);
    set_heights({1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2});
    ASSERT_EQ(write_dmf_file(path("ref.dmf")), DMF_SAVE_OK);
    struct Case {
        double x0, y0, pitch;
        int nx, ny;
        int result;
    };
    const Case cases[] = {
        {2.0, 3.0, 0.5, 4, 3, DMF_COMPATIBLE},
        {2.001, 3.0, 0.5, 4, 3, DMF_COMPATIBLE},  // exactly the tolerance
        {2.0, 2.999, 0.5, 4, 3, DMF_COMPATIBLE},
        {2.002, 3.0, 0.5, 4, 3, DMF_INCOMPATIBLE_ORIGIN},
        {2.0, 3.0, 0.5, 5, 3, DMF_INCOMPATIBLE_SIZE},
        {2.0, 3.0, 0.25, 4, 3, DMF_INCOMPATIBLE_PITCH},
    };
    for (const Case& c : cases) {
        // The fields are overwritten in place without a new make_grid, so with nx 5 they no longer
        // describe the 12 nodes that were allocated. Nothing that walks the nodes may run after
        // this in the test.
        height_grid.x0 = c.x0;
        height_grid.y0 = c.y0;
        height_grid.pitch = c.pitch;
        height_grid.nx = c.nx;
        height_grid.ny = c.ny;
        EXPECT_EQ(check_dmf_compatible(path("ref.dmf")), c.result) << c.x0 << " " << c.nx;
        EXPECT_EQ(dmf_stream.stream, nullptr);
    }
    EXPECT_EQ(check_dmf_compatible(path("missing.dmf")), DMF_INCOMPATIBLE_UNREADABLE);
    // Two bytes end inside the header: the file exists but gives no lattice, which counts the same
    // as a missing file.
    write_bytes(path("short.dmf"), {'K', 'I'});
    EXPECT_EQ(check_dmf_compatible(path("short.dmf")), DMF_INCOMPATIBLE_UNREADABLE);
}

TEST_F(DmfFileTest, CompatibilityOfACompressedReference) {
    ASSERT_EQ(make_grid(4, 3, 0.5, 2.0, 3.0, 0.0, 5.0), 1);
    set_heights({1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2});
    ASSERT_EQ(save_dmf_workpiece(path("ref.dmfz")), DMF_SAVE_OK);
    EXPECT_EQ(check_dmf_compatible(path("ref.dmfz")), DMF_COMPATIBLE);
    // The packed header says 0.5, so a pitch mismatch here shows that the lattice inside the
    // container is what gets compared.
    height_grid.pitch = 1.0;
    EXPECT_EQ(check_dmf_compatible(path("ref.dmfz")), DMF_INCOMPATIBLE_PITCH);
}

TEST_F(DmfFileTest, WholeFilesArePackedAndUnpacked) {
    const std::vector<std::uint8_t> image = read_bytes(fixture("dmf_cut_3x2_level3.dmf"));
    ASSERT_EQ(compress_file(fixture("dmf_cut_3x2_level3.dmf"), path("packed.dmfz")), LZMS_OK);
    EXPECT_EQ(is_compressed_dmf(path("packed.dmfz")), 1);
    ASSERT_EQ(decompress_file(path("packed.dmfz"), path("unpacked.dmf")), LZMS_OK);
    EXPECT_EQ(read_bytes(path("unpacked.dmf")), image);

    EXPECT_EQ(compress_file(path("missing.dmf"), path("x.dmfz")), LZMS_FAILED);
    EXPECT_EQ(decompress_file(fixture("dmf_cut_3x2_level3.dmf"), path("x.dmf")), LZMS_FAILED);
    EXPECT_EQ(compress_file(fixture("dmf_cut_3x2_level3.dmf"), path("no/x.dmfz")), LZMS_FAILED);
    // Setting both flags by hand makes the codec count as looked for and absent. It has to follow
    // the packing above, which needs the codec.
    compression_service.probed = 1;
    compression_service.available = 0;
    EXPECT_EQ(compress_file(fixture("dmf_cut_3x2_level3.dmf"), path("x.dmfz")), LZMS_MISSING);
    EXPECT_EQ(decompress_file(path("packed.dmfz"), path("x.dmf")), LZMS_MISSING);
    // The two entries are packed.dmfz and unpacked.dmf, so none of the failed calls may leave an
    // output file behind.
    EXPECT_EQ(folder_entries(folder).size(), 2u);
}

}  // namespace
