// Profile files: lookup rules of the reader, and a writer that changes exactly one line of
// a hand-written file, keeps its line ending and never leaves a half-written file.
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A settings file as a person writes it: comments, blank lines, odd spacing, quotes,
// a repeated key and a repeated section.
const char* const HAND_WRITTEN =
    "; settings written by hand\n"
    "orphan=before any section\n"
    "\n"
    "[Define]\n"
    "PITCH(WORK) =  0.5  \n"
    "Quoted = \"  spaced  \"\n"
    "Single='x'\n"
    "Unmatched=\"abc'\n"
    "Inline = 10 ; not a comment\n"
    "Empty =\n"
    "dup=first\n"
    "dup=second\n"
    ";Hidden=1\n"
    "Number = 42\n"
    "Negative=-7\n"
    "Trailing=12abc\n"
    "Word=abc\n"
    "Huge=99999999999\n"
    "\n"
    "  [ Table ]  \n"
    "TTL = tools.ttl\n"
    "[define]\n"
    "Late=ignored\n";

// Each test gets its own new folder, which allows counting leftover files and lets tests run side
// by side. The ini file itself does not exist until a test writes it.
class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::reset_profile();
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kirnex_profile_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/kirnex.ini";
    }
    void TearDown() override {
        // Clears the global profile state again, so a write failure planted by one test cannot
        // reach later code.
        platform::reset_profile();
        fs::remove_all(dir_);
    }

    // Replaces the file with exactly these bytes; binary mode leaves CR LF and CP932 bytes alone.
    // Truncating on open lets the table-driven tests reuse one path for every case.
    void write_file(const std::string& bytes) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string read_file() {
        std::string text;
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        // A marker instead of an empty string, so that a missing file and an empty file fail
        // differently.
        if (f == nullptr) return "<missing>";
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        std::fclose(f);
        return text;
    }
    // Counts the direct entries of the folder; more than the ini file itself means a temporary
    // file was left behind.
    std::size_t files_in_folder() {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    std::string dir_;
    std::string path_;
};

TEST_F(ProfileTest, ReadsValuesByTheLookupRules) {
    write_file(HAND_WRITTEN);
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"define", "pitch(work)", "0.5"},    // case-insensitive, trimmed
        {"DEFINE", "Quoted", "  spaced  "},  // one pair of quotes removed
        {"Define", "Single", "x"},
        {"Define", "Unmatched", "\"abc'"},           // quotes must match to go
        {"Define", "Inline", "10 ; not a comment"},  // no inline comments
        {"Define", "Empty", ""},                     // present but empty
        {"Define", "dup", "first"},                  // first match wins
        {"Define", "Hidden", "<none>"},              // a comment line is no key
        {"Define", "PITCH", "<none>"},               // the whole name must match
        {"Define", "Late", "<none>"},                // only the first [Define] counts
        {"Defin", "dup", "<none>"},
        {"Table", "ttl", "tools.ttl"},  // blanks around the header
        {"Table", "orphan", "<none>"},
        {"Missing", "TTL", "<none>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::profile_get_string(c.section, c.key, "<none>", path_), c.expected)
            << c.section << " / " << c.key;
    }
    // A file that does not exist is treated like a missing key: the default comes back.
    EXPECT_EQ(platform::profile_get_string("Define", "dup", "<none>", dir_ + "/no.ini"), "<none>");
}

// The default of 99 separates three outcomes: a missing key and an empty value both give 99, while
// text without leading digits gives 0. Digits are read up to the first other character, so "12abc"
// is 12, and 99999999999 is held at INT_MAX instead of wrapping.
TEST_F(ProfileTest, ReadsIntegersLikeAtoi) {
    write_file(HAND_WRITTEN);
    const struct {
        const char* key;
        int expected;
    } cases[] = {
        {"Number", 42},    {"Negative", -7}, {"Trailing", 12}, {"Word", 0},
        {"Huge", INT_MAX}, {"Empty", 99},    {"Nothing", 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::profile_get_int("Define", c.key, 99, path_), c.expected) << c.key;
    }
}

TEST_F(ProfileTest, ReadsACp932ValueAsUtf8) {
    // Byte 0x5C occurs twice: first as a real backslash, then as the second half of the pair 83
    // 5C. The decoder must take that pair as one character, which becomes the three UTF-8 bytes E3
    // 82 BD.
    write_file("[Table]\r\nFOLDER=C:\\\x83\x5C\r\n");  // "ソ" has the trail byte 0x5C
    EXPECT_EQ(platform::profile_get_string("Table", "FOLDER", "", path_), "C:\\\xE3\x82\xBD");
}

TEST_F(ProfileTest, ChangingOneKeyKeepsEveryOtherByte) {
    write_file(HAND_WRITTEN);
    ASSERT_TRUE(platform::profile_write_string("DEFINE", "pitch(work)", "0.25", path_));
    std::string expected = HAND_WRITTEN;
    // Replaces five characters, "0.5" and its two trailing blanks, and leaves the newline. The
    // line becomes "PITCH(WORK) =  0.25": the key's spelling and the blanks around '=' stay,
    // although the call used lower case.
    expected.replace(expected.find("0.5  \n"), 5, "0.25");
    EXPECT_EQ(read_file(), expected);
    EXPECT_EQ(files_in_folder(), 1u);  // no temporary file left behind
}

// Only the part after '=' and its blanks is rewritten. The old quotes and the trailing blank go
// with the old value, while the CR LF and the line for y stay.
TEST_F(ProfileTest, ChangingAKeyInACrlfFileKeepsCrlf) {
    write_file("[A]\r\nx = \"old\" \r\ny=2\r\n");
    ASSERT_TRUE(platform::profile_write_string("a", "X", "new", path_));
    EXPECT_EQ(read_file(), "[A]\r\nx = new\r\ny=2\r\n");
}

// The new key goes after the last key line, not at the end of the section, because blank lines and
// comments there usually introduce the next section. If the file lacks a final newline, the old
// last line gains one and the new line takes over the unterminated end.
TEST_F(ProfileTest, AddsAKeyAfterTheSectionsLastKeyLine) {
    const struct {
        const char* what;
        const char* before;
        const char* after;
    } cases[] = {
        {"blank line and comment after the keys stay after the new key",
         "[A]\na=1\nb=2\n\n; about B\n[B]\nc=3\n", "[A]\na=1\nb=2\nnew=v\n\n; about B\n[B]\nc=3\n"},
        {"CRLF file gets a CRLF line", "[A]\r\na=1\r\n\r\n[B]\r\n",
         "[A]\r\na=1\r\nnew=v\r\n\r\n[B]\r\n"},
        {"section without keys: right after its header", "[A]\n\n[B]\nx=1\n",
         "[A]\nnew=v\n\n[B]\nx=1\n"},
        {"last line without newline stays so", "[A]\na=1", "[A]\na=1\nnew=v"},
        {"header as the last line without newline", "[A]", "[A]\nnew=v"},
        {"only the first of two equal sections", "[A]\na=1\n[B]\n[a]\nz=0\n",
         "[A]\na=1\nnew=v\n[B]\n[a]\nz=0\n"},
    };
    for (const auto& c : cases) {
        write_file(c.before);
        ASSERT_TRUE(platform::profile_write_string("A", "new", "v", path_)) << c.what;
        EXPECT_EQ(read_file(), c.after) << c.what;
    }
}

// The new section copies the file's line ending; an empty file has none to copy and gets "\n". An
// unterminated last line is closed first, or the header would be glued to it as "a=1[New]". Unlike
// an added key, the new section always ends with a line ending.
TEST_F(ProfileTest, AppendsANewSectionAtTheEnd) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"[A]\na=1\n", "[A]\na=1\n[New]\nk=v\n"},
        {"[A]\r\na=1\r\n\r\n", "[A]\r\na=1\r\n\r\n[New]\r\nk=v\r\n"},
        {"[A]\r\na=1", "[A]\r\na=1\r\n[New]\r\nk=v\r\n"},
        {"", "[New]\nk=v\n"},
    };
    for (const auto& c : cases) {
        write_file(c.before);
        ASSERT_TRUE(platform::profile_write_string("New", "k", "v", path_));
        EXPECT_EQ(read_file(), c.after) << testing::PrintToString(std::string(c.before));
    }
}

TEST_F(ProfileTest, CreatesAMissingFileAndReadsBackWhatItWrote) {
    ASSERT_TRUE(platform::profile_write_string("Define", "PITCH(WORK)", "AUTO 40000", path_));
    ASSERT_TRUE(platform::profile_write_string("Table", "TTL", "a b.ttl", path_));
    // Finds the existing entry despite the different case, so the value is replaced and no second
    // [define] section appears. The spelling from the first write stays in the file.
    ASSERT_TRUE(platform::profile_write_string("define", "pitch(work)", "2", path_));
    EXPECT_EQ(read_file(), "[Define]\nPITCH(WORK)=2\n[Table]\nTTL=a b.ttl\n");
    EXPECT_EQ(platform::profile_get_int("DEFINE", "Pitch(Work)", 0, path_), 2);
}

// Each refused input would change the file's structure or could not be read back. A line break in
// the value would start new lines, here a whole [Evil] section; ']' would end the header early;
// "a=b" would read back as key "a"; a leading blank would be trimmed off; and ";a" would become a
// comment.
TEST_F(ProfileTest, RefusesNamesAndValuesThatWouldBreakTheFile) {
    write_file("[A]\na=1\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "a", "1\n[Evil]\nx=1"},
        {"A", "a", "1\r"},
        {"A\n", "a", "1"},
        {"A]", "a", "1"},
        {"A", "a=b", "1"},
        {"A", " a", "1"},
        {"A", "", "1"},
        {"", "a", "1"},
        {"A", ";a", "1"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(platform::profile_write_string(c.section, c.key, c.value, path_))
            << testing::PrintToString(std::string(c.section)) << " "
            << testing::PrintToString(std::string(c.key));
    }
    // Checked once after all cases, so it also covers a call that returns false but has already
    // written.
    EXPECT_EQ(read_file(), "[A]\na=1\n");
}

TEST_F(ProfileTest, AFailedWriteLeavesTheOldFileWhole) {
    write_file(HAND_WRITTEN);
    // Ten bytes is far less than the file needs, so the write breaks off in the middle. Writing
    // straight into the old file would leave a ten-byte stump.
    platform::profile_state.fail_write_after_bytes = 10;  // the disk fills up part-way
    EXPECT_FALSE(platform::profile_write_string("Define", "Number", "43", path_));
    EXPECT_EQ(read_file(), HAND_WRITTEN);
    // The unfinished temporary file must be removed on failure as well as on success.
    EXPECT_EQ(files_in_folder(), 1u);

    EXPECT_FALSE(platform::profile_write_string("A", "a", "1", dir_ + "/no/such/folder.ini"));
    EXPECT_FALSE(platform::profile_write_string("A", "a", "1", dir_));  // a folder, not a file
    EXPECT_TRUE(fs::is_directory(dir_));
}

// Replacing a file by renaming a temporary over it would by itself turn the link into a regular
// file and give the result the temporary's mode. The write must therefore go to the link's target
// and carry the old mode over.
TEST_F(ProfileTest, KeepsModeAndSymbolicLinks) {
    write_file("[A]\na=1\n");
    // chmod sets the mode exactly, whereas a mode given at creation would be reduced by the umask.
    ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
    const std::string link = dir_ + "/link.ini";
    ASSERT_EQ(symlink(path_.c_str(), link.c_str()), 0);
    ASSERT_TRUE(platform::profile_write_string("A", "a", "2", link));
    EXPECT_TRUE(fs::is_symlink(link));
    // Read through the real path, not the link, to show that the target itself changed.
    EXPECT_EQ(read_file(), "[A]\na=2\n");
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions and the
    // set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
