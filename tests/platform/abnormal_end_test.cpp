// The program's end on a stop signal and the temporary files of output writes: a process
// stopped by SIGTERM removes the shared-memory object it created and the temporary file it
// was writing and exits with 128 + 15; a write past the file-size limit is a reported write
// error, not a signal; a temporary file whose writing process is gone is removed by the
// next write of the same target, one of a live process is kept.
#include "platform/abnormal_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/replace_file.h"
#include "platform/shared_memory.h"

namespace {

namespace fs = std::filesystem;

class AbnormalEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kirnex_end_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The names in the test folder.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Runs body in a child process and returns its wait status.
    template <typename Body>
    static int in_child(Body body) {
        const pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

    fs::path folder_;
};

TEST_F(AbnormalEndTest, StopSignalRemovesSharesAndTemporaryFilesAndExitsNonZero) {
    const std::string share = "kirnex_end_test_" + std::to_string(getpid());
    const std::string target = (folder_ / "out.dmf").string();
    const int status = in_child([&] {
        platform::install_abnormal_end_handling();
        platform::SharedMapping mapping;
        if (!platform::shared_memory_open(share, 4096, mapping)) _exit(2);
        ReplacementFile file;
        if (!begin_replacement(target, file)) _exit(3);
        std::fputs("half a workpiece", file.stream);
        raise(SIGTERM);
        _exit(4);  // not reached
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(files().empty());
    const int fd = shm_open(("/" + share).c_str(), O_RDONLY, 0);
    EXPECT_LT(fd, 0);
    if (fd >= 0) {
        close(fd);
        shm_unlink(("/" + share).c_str());
    }
}

TEST_F(AbnormalEndTest, WritePastTheFileSizeLimitIsAWriteError) {
    const std::string target = (folder_ / "big.dmf").string();
    const int status = in_child([&] {
        platform::install_abnormal_end_handling();
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<char> data(64 * 1024, 'x');
        int error = 0;
        if (replace_file_contents(target, data.data(), data.size(), &error) != 0) _exit(2);
        _exit(error == EFBIG ? 0 : 3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(files().empty());
}

TEST_F(AbnormalEndTest, TemporaryFilesOfEndedWritersGoWithTheNextWrite) {
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string live = std::to_string(getpid());
    const std::string dead = std::to_string(gone);
    for (const std::string& name :
         {"out.dmf.~" + dead + "-0", "out.dmf.~" + dead + "-3", "out.dmf.~" + live + "-7",
          "other.dmf.~" + dead + "-0", "out.dmf.~" + dead + "-x"}) {
        std::ofstream(folder_ / name) << "left";
    }
    ASSERT_EQ(replace_file_contents((folder_ / "out.dmf").string(), "new", 3, nullptr), 1);
    std::vector<std::string> names = files();
    std::sort(names.begin(), names.end());
    std::vector<std::string> kept = {"other.dmf.~" + dead + "-0", "out.dmf",
                                     "out.dmf.~" + dead + "-x", "out.dmf.~" + live + "-7"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names, kept);
}

}  // namespace
