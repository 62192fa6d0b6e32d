// File opening, number formatting and path splitting.
#include "workpiece/file_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kirnex_file_utils_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    std::string folder;
};

TEST_F(FileUtilsTest, OpenFileWritesAndReadsBackAndFailsQuietly) {
    const std::string name = folder + "/data.bin";
    std::FILE* out = open_file(name, "wb+");
    ASSERT_NE(out, nullptr);
    std::fputs("kirnex", out);
    std::fclose(out);
    std::FILE* in = open_file(name, "rb");
    ASSERT_NE(in, nullptr);
    char text[16] = {};
    ASSERT_NE(std::fgets(text, sizeof text, in), nullptr);
    std::fclose(in);
    EXPECT_STREQ(text, "kirnex");

    EXPECT_EQ(open_file(folder + "/missing.txt", "rb"), nullptr);
    EXPECT_EQ(open_file("", "rb"), nullptr);
}

TEST(FormatDouble, FormatsInTheCLocaleAndCutsToTheBuffer) {
    char buffer[32];
    EXPECT_EQ(format_double(buffer, sizeof buffer, "%.3f", 1.23456), 5);
    EXPECT_STREQ(buffer, "1.235");
    EXPECT_EQ(format_double(buffer, sizeof buffer, "X%9.3f", -2.5), 10);
    EXPECT_STREQ(buffer, "X   -2.500");

    char small[4];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(format_double(small, sizeof small, "%.3f", 1.23456), 3);
    EXPECT_STREQ(small, "1.2");
    EXPECT_EQ(format_double(small, 0, "%.3f", 1.0), 0);
    EXPECT_EQ(small[0], '1');  // a zero-sized buffer is not touched
}

TEST(StrrchrDbcs, FindsTheLastSeparatorInUtf8Names) {
    const char* name = "データ/ファイル/名前.nc";
    const char* last = strrchr_dbcs(name, '/');
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last, "/名前.nc");
    EXPECT_EQ(strrchr_dbcs("表示.nc", '/'), nullptr);
    EXPECT_EQ(strrchr_dbcs(nullptr, '/'), nullptr);
    // No byte of a multi-byte character is ever taken for an ASCII byte ("ソ" is E3 82 BD).
    EXPECT_EQ(strrchr_dbcs("ソソ", '\\'), nullptr);
}

// A name that is not UTF-8 is CP932: a lead byte takes the byte after it along, so the
// 0x5C trail byte of "表" (95 5C) is no separator, and a lone lead byte at the end ends
// the scan.
TEST(StrrchrDbcs, StepsOverTheTrailBytesOfCp932Names) {
    struct Case {
        const char* name;
        int wanted;
        int expected;  // offset of the result, -1 for none
    };
    const Case cases[] = {
        {"dir\\\x95\x5C.nc", '\\', 3},   // dir\表.nc
        {"\x95\x5C\x95\x5C", '\\', -1},  // 表表
        {"a\\b\x95", '\\', 1},           // a lone lead byte at the end
        {"a/\x82\xA0/b", '/', 4},        // あ between two separators
        {"\x83\x5C/\x95\x5C", '/', 2},   // ソ/表
    };
    for (const Case& c : cases) {
        const char* found = strrchr_dbcs(c.name, c.wanted);
        EXPECT_EQ(found == nullptr ? -1 : static_cast<int>(found - c.name), c.expected) << c.name;
    }
    EXPECT_EQ(file_name_of("dir\\\x95\x5C.nc", 1), "\x95\x5C.nc");
    EXPECT_EQ(directory_of("dir\\\x95\x5C.nc"), "dir/");
    EXPECT_EQ(file_name_of("dir/\x95\x5C.nc", 0), "\x95\x5C");
    EXPECT_EQ(directory_of("データ\\名前.nc"), "データ/");  // UTF-8 keeps its separators
}

TEST_F(FileUtilsTest, GetLongPathChecksExistenceAndRoom) {
    const std::string name = folder + "/prog.nc";
    std::FILE* f = std::fopen(name.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    std::string result = "unchanged";
    EXPECT_EQ(get_long_path(name, result, 256), 1);
    EXPECT_EQ(result, name);
    EXPECT_EQ(get_long_path(folder, result, 256), 1);  // folders count too
    EXPECT_EQ(result, folder);

    result = "unchanged";
    EXPECT_EQ(get_long_path(folder + "/nothing.nc", result, 256), 0);
    EXPECT_EQ(result, "unchanged");
    // The name and its terminating zero must fit: a name of exactly the size is refused.
    EXPECT_EQ(get_long_path(name, result, name.size()), 0);
    EXPECT_EQ(result, "unchanged");
    EXPECT_EQ(get_long_path(name, result, name.size() + 1), 1);
}

TEST(PathSplitting, FileNameAndDirectoryWithBothSeparators) {
    struct Case {
        const char* path;
        const char* base;
        const char* full;
        const char* folder;
    };
    const Case cases[] = {
        {"/home/user/prog/part.nc", "part", "part.nc", "/home/user/prog/"},
        {"C:\\NC\\sub\\part.nc", "part", "part.nc", "C:/NC/sub/"},
        {"mixed/dir\\name.tar.gz", "name.tar", "name.tar.gz", "mixed/dir/"},
        {"part.nc", "part", "part.nc", ""},
        {"/dir/.profile", ".profile", ".profile", "/dir/"},
        {"/dir.d/file", "file", "file", "/dir.d/"},
        {"/dir/", "", "", "/dir/"},
        {"", "", "", ""},
        {"/加工/形状.DMF", "形状", "形状.DMF", "/加工/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_name_of(c.path, 0), c.base) << c.path;
        EXPECT_EQ(file_name_of(c.path, 1), c.full) << c.path;
        EXPECT_EQ(directory_of(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(to_slash_path("a\\b\\c.txt"), "a/b/c.txt");
}

}  // namespace
