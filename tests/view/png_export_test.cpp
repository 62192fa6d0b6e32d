// PNG pictures: what libpng reads back, and failures that leave nothing behind.
#include "view/png_export.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes small PNG files and decodes them again with libpng, comparing size, format and raw bytes
// with values known in advance. The reader fills a ReadBack whose ok turns 1 as the last step, so
// a test looks at ok before it uses the rows. The tests work in a folder emptied beforehand, and
// counting its entries shows whether a write left anything beside its target.
struct ReadBack {
    int ok = 0;
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0, colour_type = 0, interlace = 0;
    std::vector<std::vector<unsigned char>> rows;
};

void read_png_stream(std::FILE* f, ReadBack& r) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a read error by jumping back here. ok is still 0 then, and the file stays
    // open for the caller to close.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return;
    }
    png_init_io(png, f);
    // No transforms are asked for, so the rows hold the samples as stored in the file.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_get_IHDR(png, info, &r.width, &r.height, &r.bit_depth, &r.colour_type, &r.interlace,
                 nullptr, nullptr);
    png_bytepp rows = png_get_rows(png, info);
    const png_size_t bytes = png_get_rowbytes(png, info);
    // The rows belong to libpng's structures and go with the destroy call below, so their bytes
    // are copied first.
    for (png_uint_32 y = 0; y < r.height; ++y) r.rows.emplace_back(rows[y], rows[y] + bytes);
    png_destroy_read_struct(&png, &info, nullptr);
    r.ok = 1;
}

ReadBack read_png(const std::string& path) {
    ReadBack r;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives ok = 0, the same as one that cannot be decoded.
    if (!f) return r;
    read_png_stream(f, r);
    std::fclose(f);
    return r;
}

class PngExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kirnex_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an interrupted run under the same name would spoil the entry counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Counts files and folders directly inside p, without descending into them.
    static int entries(const fs::path& p) {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(p)) ++n;
        return n;
    }
    fs::path dir;
};

TEST_F(PngExportTest, TwoByTwoCaptureReadsBackPixelForPixel) {
    platform::Surface s;
    ASSERT_EQ(s.ensure_size(4, 3), 1);
    // This colour surrounds the 2 x 2 area, so a capture shifted by one pixel would bring it into
    // the result.
    s.fill(0x123456);
    platform::set_surface_pixel(s, 1, 1, platform::rgb(255, 0, 0));
    platform::set_surface_pixel(s, 2, 1, platform::rgb(0, 255, 0));
    platform::set_surface_pixel(s, 1, 2, platform::rgb(0, 0, 255));
    platform::set_surface_pixel(s, 2, 2, platform::rgb(255, 255, 255));
    const std::string path = (dir / "tmp.png").string();
    ASSERT_EQ(save_window_png(path, s, 1, 1, 2, 2), 1);
    const ReadBack r = read_png(path);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.width, 2u);
    EXPECT_EQ(r.height, 2u);
    EXPECT_EQ(r.bit_depth, 8);
    EXPECT_EQ(r.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(r.interlace, PNG_INTERLACE_NONE);
    ASSERT_EQ(r.rows.size(), 2u);
    // Row 0 is surface row y = 1: red at x = 1, then green at x = 2, three bytes a pixel in the
    // order R, G, B.
    EXPECT_EQ(r.rows[0], (std::vector<unsigned char>{255, 0, 0, 0, 255, 0}));
    EXPECT_EQ(r.rows[1], (std::vector<unsigned char>{0, 0, 255, 255, 255, 255}));
    EXPECT_EQ(entries(dir), 1) << "no temporary file left";
}

TEST_F(PngExportTest, CaptureOutsideTheSurfaceIsBlack) {
    platform::Surface s;
    ASSERT_EQ(s.ensure_size(2, 2), 1);
    s.fill(0xFFFFFF);
    const std::string path = (dir / "edge.png").string();
    // Covers x 1..2 and y -1..0 of a 2 x 2 surface. Row 0 lies above it; in row 1 x = 1 is inside
    // and x = 2 is not, hence one white pixel and one black.
    ASSERT_EQ(save_window_png(path, s, 1, -1, 2, 2), 1);
    const ReadBack r = read_png(path);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.rows[0], (std::vector<unsigned char>(6, 0)));
    EXPECT_EQ(r.rows[1], (std::vector<unsigned char>{255, 255, 255, 0, 0, 0}));
}

TEST_F(PngExportTest, ExistingFileIsReplacedWhole) {
    const std::string path = (dir / "old.png").string();
    {
        // The inner block closes the stream, so the old content is written out before the PNG
        // replaces it.
        std::ofstream f(path, std::ios::binary);
        f << std::string(100000, 'x');
    }
    const unsigned char row[3] = {1, 2, 3};
    const unsigned char* rows[1] = {row};
    ASSERT_EQ(write_png(path, rows, 1, 1), 1);
    const ReadBack r = read_png(path);
    ASSERT_EQ(r.ok, 1);
    EXPECT_EQ(r.rows[0], (std::vector<unsigned char>{1, 2, 3}));
    // The decoder stops at the end of the image and would not notice old bytes behind it, so the
    // size is checked as well.
    EXPECT_LT(fs::file_size(path), 1000u);
}

TEST_F(PngExportTest, FailuresReportZeroAndLeaveNothing) {
    const unsigned char row[6] = {1, 2, 3, 4, 5, 6};
    const unsigned char* rows[1] = {row};
    EXPECT_EQ(write_png((dir / "missing" / "a.png").string(), rows, 2, 1), 0);
    // A missing parent folder is a failure; it is not created on the way.
    EXPECT_FALSE(fs::exists(dir / "missing"));

    fs::create_directories(dir / "taken.png");  // a folder where the file should go
    EXPECT_EQ(write_png((dir / "taken.png").string(), rows, 2, 1), 0);
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
    // The one entry is the folder taken.png itself.
    EXPECT_EQ(entries(dir), 1) << "no temporary file left";

    // Zero width, zero height, a null row and an empty path are refused too, and the entry count
    // stays at 1.
    EXPECT_EQ(write_png((dir / "b.png").string(), rows, 0, 1), 0);
    EXPECT_EQ(write_png((dir / "c.png").string(), rows, 2, 0), 0);
    const unsigned char* none[1] = {nullptr};
    EXPECT_EQ(write_png((dir / "d.png").string(), none, 2, 1), 0);
    EXPECT_EQ(write_png("", rows, 2, 1), 0);
    EXPECT_EQ(entries(dir), 1);
}

}  // namespace
