// Line reader: line endings, CP932 lines converted before they are cut, chunks that never
// split a UTF-8 character, and the ends of files.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kirnex_text_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write_file(const std::string& bytes) {
        const std::string path = dir_ + "/input.txt";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }

    std::vector<std::string> read_all(const std::string& bytes, std::size_t max_chars) {
        platform::TextReader reader;
        std::vector<std::string> lines;
        EXPECT_TRUE(platform::text_open(reader, write_file(bytes)));
        std::string line;
        while (platform::text_read_line(reader, line, max_chars)) lines.push_back(line);
        EXPECT_TRUE(line.empty());
        platform::text_close(reader);
        return lines;
    }

    std::string dir_;
};

struct LineCase {
    const char* what;
    std::string bytes;
    std::size_t max_chars;
    std::vector<std::string> lines;
};

TEST_F(TextFileTest, SplitsLinesAsTheTableSays) {
    const LineCase cases[] = {
        {"LF", "a\nbb\n", 1023, {"a\n", "bb\n"}},
        {"CRLF becomes LF", "a\r\nbb\r\n", 1023, {"a\n", "bb\n"}},
        {"empty lines", "\n\r\n\n", 1023, {"\n", "\n", "\n"}},
        {"last line without newline", "a\r\nlast", 1023, {"a\n", "last"}},
        {"a lone CR inside a line stays", "a\rb\n", 1023, {"a\rb\n"}},
        {"empty file", "", 1023, {}},
        {"long line cut into chunks", "abcdefghij\n", 4, {"abcd", "efgh", "ij\n"}},
        {"line and newline fit exactly", "abc\n", 4, {"abc\n"}},
        {"newline that does not fit goes alone", "abcd\r\n", 4, {"abcd", "\n"}},
        {"long last line without newline", "abcdef", 4, {"abcd", "ef"}},
        {"UTF-8 character not split",
         "a\xE3\x81\x82\xE3\x81\x84\n",
         4,
         {"a\xE3\x81\x82", "\xE3\x81\x84\n"}},
        {"a character wider than the chunk goes whole",
         "\xE3\x81\x82\n",
         1,
         {"\xE3\x81\x82", "\n"}},
        {"byte-order mark skipped", "\xEF\xBB\xBFMAGAZINE 1\n", 1023, {"MAGAZINE 1\n"}},
        {"only the first line may carry the mark",
         "a\n\xEF\xBB\xBF"
         "b\n",
         1023,
         {"a\n",
          "\xEF\xBB\xBF"
          "b\n"}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(read_all(c.bytes, c.max_chars), c.lines) << c.what;
    }
}

TEST_F(TextFileTest, ConvertsEachCp932LineBeforeCutting) {
    const LineCase cases[] = {
        // "あい" in CP932; in UTF-8 it takes six bytes.
        {"CP932 line", "\x82\xA0\x82\xA2\r\n", 1023, {"\xE3\x81\x82\xE3\x81\x84\n"}},
        // Converted first, then cut: three-byte characters, never four raw CP932 bytes.
        {"CP932 line cut after conversion",
         "\x82\xA0\x82\xA2\x82\xA4\n",
         4,
         {"\xE3\x81\x82", "\xE3\x81\x84", "\xE3\x81\x86\n"}},
        // A trail byte 0x5C is part of the character, not a path separator.
        {"trail byte 0x5C", "C:\\d\\\x83\x5C.ttl\n", 1023, {"C:\\d\\\xE3\x82\xBD.ttl\n"}},
        {"half-width katakana", "\xB1\n", 1023, {"\xEF\xBD\xB1\n"}},
        // Lines are judged one by one: a UTF-8 line next to a CP932 line stays as it is.
        {"mixed files", "\xE6\x97\xA5\n\x93\xFA\n", 1023, {"\xE6\x97\xA5\n", "\xE6\x97\xA5\n"}},
        {"lead byte cut off at the line end", "A\x82\n", 1023, {"A?\n"}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(read_all(c.bytes, c.max_chars), c.lines) << c.what;
    }
}

TEST_F(TextFileTest, ReadsAPhysicalLineLongerThanAnyBufferWhole) {
    // 5000 CP932 characters: a reader that judged the line in pieces would cut a character
    // at a piece boundary and mark it as undecodable.
    std::string cp932;
    std::string utf8;
    for (int i = 0; i < 5000; ++i) {
        cp932 += i % 2 ? "\x82\xA0" : "x";
        utf8 += i % 2 ? "\xE3\x81\x82" : "x";
    }
    const std::vector<std::string> chunks = read_all(cp932 + "\nnext\n", 1023);
    ASSERT_GE(chunks.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i + 1 < chunks.size(); ++i) {
        EXPECT_LE(chunks[i].size(), 1023u);
        EXPECT_TRUE(platform::is_valid_utf8(chunks[i].data(), chunks[i].size()));
        joined += chunks[i];
    }
    EXPECT_EQ(joined, utf8 + "\n");
    EXPECT_EQ(chunks.back(), "next\n");
}

TEST_F(TextFileTest, OpenRefusesMissingFilesAndFolders) {
    platform::TextReader reader;
    EXPECT_FALSE(platform::text_open(reader, dir_ + "/missing.txt"));
    EXPECT_FALSE(platform::text_open(reader, dir_));
    std::string line = "old";
    EXPECT_FALSE(platform::text_read_line(reader, line));
    EXPECT_EQ(line, "");
    platform::text_close(reader);  // closing a reader that never opened is harmless
}

TEST(Utf8Check, AcceptsOnlyWellFormedText) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xE3\x81\x82", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE3\x81", false},          // cut off
        {"\x82\xA0", false},          // CP932
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::is_valid_utf8(c.bytes.data(), c.bytes.size()), c.valid)
            << testing::PrintToString(c.bytes);
    }
}

}  // namespace
