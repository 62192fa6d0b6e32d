// Starting outside programs: arguments reach the program exactly as given (no shell
// string), the start folder is honoured, and headless runs only record the calls.
#include "platform/shell/shell_open.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/drawing/surface.h"
#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// Checks the calls that start programs, open documents and fill the clipboard on the headless
// shell, which notes requests as text in headless_state.calls. One test turns on spawn_processes,
// runs a real child and reads back the file it wrote in a temp folder named after the process id.
// The others compare the noted text and the return codes.
class ShellOpenTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 ("kirnex_shell_open_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        ShellTest::TearDown();
    }
    std::filesystem::path folder;
};

TEST_F(ShellOpenTest, ArgumentsArriveUnchangedInTheGivenFolder) {
    headless_state.spawn_processes = true;
    const std::string tricky = "a b; rm -rf \"$HOME\" `x` 'q'";
    pid_t pid = 0;
    // After sh -c and its script, the next word becomes $0, so the second "sh" fills that place
    // and tricky arrives as $1. The relative out.txt is found below only if the child started in
    // folder.
    ASSERT_EQ(start_program("sh", {"-c", "printf '%s' \"$1\" > out.txt", "sh", tricky},
                            folder.string(), &pid),
              1);
    int status = 0;
    // The file is complete only after the child has ended, so the wait must come before the read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::ifstream in(folder / "out.txt");
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), tricky);
    EXPECT_EQ(start_program("kirnex-no-such-program", {}), 0);
}

TEST_F(ShellOpenTest, HeadlessOnlyRecords) {
    EXPECT_EQ(shell_open("/tmp/interference.txt"), 1);
    EXPECT_EQ(start_program("notepad", {"/nc/a b.nc"}, "/nc"), 1);
    EXPECT_TRUE(shell_exec_state.children.empty());
    ASSERT_EQ(headless_state.calls.size(), 2u);
    EXPECT_EQ(headless_state.calls[0], "shell_open /tmp/interference.txt");
    EXPECT_EQ(headless_state.calls[1], "start_program notepad [/nc/a b.nc] in /nc");
}

TEST_F(ShellOpenTest, ClipboardNeedsASizeInsideThePicture) {
    Surface s;
    s.ensure_size(64, 32);
    // The full size is still allowed; 65 is one column too wide and 0 is empty.
    EXPECT_EQ(clipboard_set_image(s, 64, 32), 1);
    EXPECT_EQ(clipboard_set_image(s, 65, 32), 0);
    EXPECT_EQ(clipboard_set_image(s, 0, 32), 0);
    // The last record is still that of the first call, so refused sizes leave none.
    EXPECT_EQ(headless_state.calls.back(), "clipboard_image 64x32");
}

}  // namespace
