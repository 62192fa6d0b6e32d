/*
 * Checks where a data file name leads. A bare name is tried in the configured folder, then in the
 * current one, and otherwise becomes a path in the program folder even when nothing exists there.
 * The fixture makes conf and work side by side and enters work, so where a test creates a file
 * decides the expected path. A name with a folder part skips the search, and a refused name gives
 * an empty string.
 */
#include "definitions/data_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh temporary folder that is also the current folder.
class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_cwd_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "kirnex_data_file_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The system reports the current folder with links resolved, so the root is resolved too;
        // otherwise whole-string comparisons could fail under a linked temporary folder.
        root_ = fs::canonical(pattern);
        fs::create_directory(root_ / "conf");
        fs::create_directory(root_ / "work");
        fs::current_path(root_ / "work");
    }
    void TearDown() override {
        // Leave the folder before deleting it, or the next SetUp would ask for a current folder
        // that no longer exists.
        fs::current_path(saved_cwd_);
        fs::remove_all(root_);
    }
    static void touch(const fs::path& path) { std::ofstream(path) << "x\n"; }

    fs::path saved_cwd_;
    fs::path root_;
};

TEST(JoinPath, Forms) {
    EXPECT_EQ(join_path("", "a.ctl"), "a.ctl");
    EXPECT_EQ(join_path("/etc/kx", "a.ctl"), "/etc/kx/a.ctl");
    EXPECT_EQ(join_path("/etc/kx/", "a.ctl"), "/etc/kx/a.ctl");
}

TEST_F(DataFileTest, ConfiguredFolderComesFirst) {
    std::string conf = (root_ / "conf").string();
    touch(root_ / "conf" / "m.mtl");
    touch(root_ / "work" / "m.mtl");
    EXPECT_EQ(resolve_data_file(conf, "m.mtl"), conf + "/m.mtl");
}

TEST_F(DataFileTest, CurrentFolderWhenNotInConfiguredFolder) {
    std::string conf = (root_ / "conf").string();
    touch(root_ / "work" / "m.mtl");
    EXPECT_EQ(resolve_data_file(conf, "m.mtl"), (root_ / "work" / "m.mtl").string());
}

TEST_F(DataFileTest, ProgramFolderWhenFoundNowhere) {
    std::string conf = (root_ / "conf").string();
    EXPECT_EQ(resolve_data_file(conf, "none.mtl"),
              join_path(platform::program_folder(), "none.mtl"));
    // A folder of that name does not count as the file.
    fs::create_directory(root_ / "work" / "dir.mtl");
    EXPECT_EQ(resolve_data_file("", "dir.mtl"), join_path(platform::program_folder(), "dir.mtl"));
}

TEST_F(DataFileTest, NameWithFolderIsOnlyMadeAbsolute) {
    std::string conf = (root_ / "conf").string();
    touch(root_ / "conf" / "m.mtl");
    // Neither file exists: the lookup does not search further.
    EXPECT_EQ(resolve_data_file(conf, "sub/m.mtl"), (root_ / "work" / "sub" / "m.mtl").string());
    // Backslashes separate folders too, and the ".." is folded away: from work, ..\conf\m.mtl
    // becomes conf/m.mtl under the root.
    EXPECT_EQ(resolve_data_file(conf, "..\\conf\\m.mtl"), (root_ / "conf" / "m.mtl").string());
    EXPECT_EQ(resolve_data_file(conf, "/abs/m.mtl"), "/abs/m.mtl");
}

TEST_F(DataFileTest, OverLongOrEmptyNameIsRefused) {
    std::string long_name = "d/" + std::string(PATH_MAX, 'a');
    EXPECT_EQ(resolve_data_file("", long_name), "");
    // PATH_MAX counts the closing null, so a bare name of exactly that many characters is already
    // too long.
    EXPECT_EQ(resolve_data_file("", std::string(PATH_MAX, 'b')), "");
    EXPECT_EQ(resolve_data_file("/x", ""), "");
}

}  // namespace
