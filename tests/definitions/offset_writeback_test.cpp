#include "definitions/offset_writeback.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <filesystem>
#include <string>

#include "definition_test_folder.h"
#include "definitions/controller_definition.h"
#include "definitions/ctl_reader.h"
#include "definitions/definition_files.h"
#include "definitions/offset_memory.h"
#include "definitions/subprogram_index.h"

namespace {

class OffsetWritebackTest : public DefinitionTestFolder {
  protected:
    void SetUp() override {
        DefinitionTestFolder::SetUp();
        reset_controller_definition();
        reset_offset_memory();
        reset_definition_files();
        name_ = path("offsets.ctl");
        definition_files.controller.name = name_;
    }
    void TearDown() override {
        free_subprogram_index();
        DefinitionTestFolder::TearDown();
    }
    // Writes the file and reads it as the controller definition.
    void load(const std::string& text) {
        write_file("offsets.ctl", text);
        read_ctl_file();
    }
    std::string name_;
    OffsetMemory& m = offset_memory;
};

TEST_F(OffsetWritebackTest, ToolOffsetsRewrittenInPlaceAndAppended) {
    const std::string original = read_text(std::string(KIRNEX_FIXTURES) + "/ctl_writeback.ctl");
    load(original);
    ASSERT_FLOAT_EQ(m.d_offsets[5], 2.5f);
    m.d_offsets[5] = 3.0f;
    m.d_offsets[120] = 1.5f;

    ASSERT_EQ(save_tool_offset_memories(0), 1);

    std::string expected = original;
    expected.replace(expected.find("MEMORY D05= 2.5,0.0\n"), 20, "MEMORY D05= 3.000000,0.000000\n");
    expected += "MEMORY D120= 1.500000,0.000000\n";
    EXPECT_EQ(read_text(name_), expected);
    EXPECT_EQ(read_text(name_ + ".bak"), original);
    EXPECT_FALSE(exists(name_ + ".new"));

    FileTime now;
    ASSERT_EQ(read_file_write_time(name_, now), 1);
    EXPECT_TRUE(definition_files.controller.time == now) << "the watcher stays quiet";

    reset_offset_memory();
    read_ctl_file();
    EXPECT_FLOAT_EQ(m.d_offsets[5], 3.0f);
    EXPECT_FLOAT_EQ(m.d_offsets[120], 1.5f);
    EXPECT_FLOAT_EQ(m.h_offsets[1], 100.0f);
    EXPECT_FLOAT_EQ(m.h_offsets_2[1], 0.5f);
    EXPECT_DOUBLE_EQ(m.work_offsets[1][2], 30.0);
}

TEST_F(OffsetWritebackTest, OffsetMemoryTypeOneWritesOneValue) {
    load("TOOL OFFSET MEMORY = A\nMEMORY D05= 2.5\nH02 1.0\n");
    m.d_offsets[5] = 0.0f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    EXPECT_EQ(read_text(name_), "TOOL OFFSET MEMORY = A\nH02 1.0\n")
        << "a cleared value drops its line";

    m.d_offsets[5] = 3.0f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    EXPECT_EQ(read_text(name_), "TOOL OFFSET MEMORY = A\nH02 1.0\nMEMORY D05= 3.000000\n");
}

TEST_F(OffsetWritebackTest, ShortFormLinesAreRewrittenToo) {
    load("D05 2.5\nD-CODE VALUE = AUTO\nh07= 1.0,0.5\nD07 4.0\n");
    m.d_offsets[5] = 0.0f;
    m.d_offsets[7] = 0.0f;
    m.d_offsets_2[7] = 0.2f;
    m.h_offsets[7] = 0.0f;
    m.h_offsets_2[7] = 0.0f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    EXPECT_EQ(read_text(name_),
              "D-CODE VALUE = AUTO\nh07= 1.0,0.5\nMEMORY D07= 0.000000,0.200000\n");
    ASSERT_EQ(save_tool_offset_memories(1), 1);
    EXPECT_EQ(read_text(name_), "D-CODE VALUE = AUTO\nMEMORY D07= 0.000000,0.200000\n");
    read_ctl_file();
    EXPECT_FLOAT_EQ(m.d_offsets[5], 0.0f) << "a cleared value is really cleared";
    EXPECT_FLOAT_EQ(m.h_offsets[7], 0.0f);
}

TEST_F(OffsetWritebackTest, WorkOffsetsKeepTheirFormAndDialect) {
    load("MEMORY G54= (1,2,3)\nMEMORY WK2= (4,5,6)\nMEMORY EXOFS= (9,9,9)\nMEMORY G57= (1,1,1)\n");
    m.work_offsets[1][0] = 10.0;
    for (double& v : m.work_offsets[4]) v = 0.0;
    m.work_offsets[3][2] = -5.5;
    m.work_offsets[7][1] = 7.0;
    m.work_offsets[0][0] = 123.0;  // EXOFS lines belong to another memory
    ASSERT_EQ(save_work_offset_memories(), 1);
    EXPECT_EQ(read_text(name_),
              "MEMORY G54= (10.000000,2.000000,3.000000)\n"
              "MEMORY WK2= (4.000000,5.000000,6.000000)\n"
              "MEMORY EXOFS= (9,9,9)\n"
              "MEMORY G56= (0.000000,0.000000,-5.500000)\n"
              "MEMORY WK7= (0.000000,7.000000,0.000000)\n");

    load("PRODUCT = OSP\n");
    m.work_offsets[1][0] = 1.0;
    ASSERT_EQ(save_work_offset_memories(), 1);
    EXPECT_EQ(read_text(name_), "PRODUCT = OSP\nMEMORY WK1= (1.000000,0.000000,0.000000)\n");
}

TEST_F(OffsetWritebackTest, LineEndsOfTheFileAreKept) {
    // A file written on the old system: CRLF line ends and a CP932 comment.
    const std::string cp932_comment = "; \x8D\x48\x8B\xEF\r\n";
    load("NAME(MAX20)= CRLF\r\n" + cp932_comment + "MEMORY D01= 1.0,0.0\r\nLAST LINE WITHOUT END");
    m.d_offsets[1] = 2.0f;
    m.d_offsets[2] = 3.0f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    EXPECT_EQ(read_text(name_), "NAME(MAX20)= CRLF\r\n" + cp932_comment +
                                    "MEMORY D01= 2.000000,0.000000\r\nLAST LINE WITHOUT END\r\n"
                                    "MEMORY D02= 3.000000,0.000000\r\n");
}

TEST_F(OffsetWritebackTest, TwoRewritesKeepOnlyThePreviousFile) {
    load("MEMORY D01= 1.0\n");
    m.d_offsets[1] = 2.0f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    std::string first = read_text(name_);
    m.d_offsets[1] = 3.0f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    EXPECT_EQ(read_text(name_ + ".bak"), first);
}

// Caps the size of files this process writes; a write past it fails with EFBIG instead of
// raising SIGXFSZ. The previous limit and signal handling come back at the end of scope.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// A name.new left behind is removed, never written through: a link there to another file
// leaves that file as it was, and the controller file stays a regular file.
TEST_F(OffsetWritebackTest, AStaleNewFileIsRemovedNeverFollowed) {
    load("MEMORY D01= 1.0\n");
    m.d_offsets[1] = 2.0f;
    write_file("victim.txt", "keep me\n");
    ASSERT_EQ(::symlink(path("victim.txt").c_str(), (name_ + ".new").c_str()), 0);
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    EXPECT_EQ(read_text(path("victim.txt")), "keep me\n");
    EXPECT_FALSE(std::filesystem::is_symlink(name_));
    EXPECT_EQ(read_text(name_), "MEMORY D01= 2.000000,0.000000\n");
    EXPECT_FALSE(exists(name_ + ".new"));

    write_file("offsets.ctl.new", "half a file from a crash");
    m.d_offsets[1] = 3.0f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    EXPECT_EQ(read_text(name_), "MEMORY D01= 3.000000,0.000000\n");
    EXPECT_FALSE(exists(name_ + ".new"));
}

// A controller file reached through a symbolic link: the file it points to is rewritten,
// with its .new and .bak beside it, and the link stays a link.
TEST_F(OffsetWritebackTest, ALinkedControllerFileIsRewrittenAtItsTarget) {
    std::filesystem::create_directories(path("real"));
    write_file("real/offsets.ctl", "MEMORY D01= 1.0\n");
    ASSERT_EQ(::symlink(path("real/offsets.ctl").c_str(), name_.c_str()), 0);
    read_ctl_file();
    m.d_offsets[1] = 2.0f;
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(name_));
    EXPECT_EQ(read_text(path("real/offsets.ctl")), "MEMORY D01= 2.000000,0.000000\n");
    EXPECT_EQ(read_text(path("real/offsets.ctl.bak")), "MEMORY D01= 1.0\n");
    EXPECT_FALSE(exists(name_ + ".bak"));
    EXPECT_FALSE(exists(path("real/offsets.ctl.new")));
}

// Values of any size are written whole: "%f" of 1e300 has 301 digits before the point.
TEST_F(OffsetWritebackTest, LargeValuesAreWrittenWhole) {
    load("MEMORY WK1= (1,2,3)\n");
    for (double& v : m.work_offsets[1]) v = 1e300;
    ASSERT_EQ(save_work_offset_memories(), 1);
    // 1e300 is not exact in binary: take its digits from the double itself.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%f", 1e300);
    EXPECT_EQ(std::string(digits).size(), 301u + 7u);
    const std::string v(digits);
    EXPECT_EQ(read_text(name_), "MEMORY WK1= (" + v + "," + v + "," + v + ")\n");
}

TEST_F(OffsetWritebackTest, FailuresKeepTheOriginal) {
    const std::string original = "MEMORY D01= 1.0\n";
    load(original);
    m.d_offsets[1] = 2.0f;

    // Writes of name.new fail once it holds 8 bytes (a full disk).
    {
        FileSizeLimit limit(8);
        EXPECT_EQ(save_tool_offset_memories(0), 0);
    }
    EXPECT_EQ(read_text(name_), original);
    EXPECT_FALSE(exists(name_ + ".new")) << "name.new is removed";
    EXPECT_FALSE(exists(name_ + ".bak"));

    // The backup cannot be made: a folder stands where name.bak goes.
    std::filesystem::create_directories(name_ + ".bak/keep");
    EXPECT_EQ(save_tool_offset_memories(0), 0);
    EXPECT_EQ(read_text(name_), original);
    EXPECT_FALSE(exists(name_ + ".new"));

    // A missing file is not created.
    definition_files.controller.name = path("missing.ctl");
    EXPECT_EQ(save_work_offset_memories(), 0);
    EXPECT_FALSE(exists(path("missing.ctl")));
    EXPECT_FALSE(exists(path("missing.ctl.new")));
}

TEST_F(OffsetWritebackTest, NumbersOutsideTheTablesAreCopied) {
    load("MEMORY D1000= 5\nMEMORY D= 4\nMEMORY WK300= (1,1,1)\nMEMORY G51= (1,1,1)\n");
    ASSERT_EQ(save_tool_offset_memories(0), 1);
    ASSERT_EQ(save_work_offset_memories(), 1);
    EXPECT_EQ(read_text(name_),
              "MEMORY D1000= 5\nMEMORY D= 4\nMEMORY WK300= (1,1,1)\nMEMORY G51= (1,1,1)\n");
}

}  // namespace
