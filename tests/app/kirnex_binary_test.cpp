// The built kirnex program, run as a user runs it from a script: in a fresh folder, on the
// headless backend its batch requests choose, checked by its exit status and the files it
// leaves there (the saved workpiece and its heights, the report, the run log, no settings
// file).
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class KirnexBinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        original_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("kirnex_binary_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(original_);
        fs::remove_all(folder_);
    }
    // Runs kirnex with args in the test folder; returns its exit status, -1 when it did not
    // start or end normally.
    static int run_kirnex(const std::vector<std::string>& args) {
        std::vector<std::string> words{KIRNEX_BINARY};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, KIRNEX_BINARY, nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    // Runs kirnex as run_kirnex does, with its address space limited to limit_bytes (as
    // "ulimit -v" does); returns its exit status, -1 when it did not end normally.
    static int run_kirnex_limited(const std::vector<std::string>& args, rlim_t limit_bytes) {
        const pid_t pid = fork();
        if (pid == 0) {
            const rlimit limit{limit_bytes, limit_bytes};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
            std::vector<std::string> words{KIRNEX_BINARY};
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(KIRNEX_BINARY, argv.data());
            _exit(127);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    fs::path folder_;
    fs::path original_;
    static inline int counter_ = 0;
};

// A block given on the command line and saved: 100 x 100 x 30 mm at the default pitch of
// 1 mm is 101 x 101 nodes from the origin.
TEST_F(KirnexBinaryTest, BlockFromTheCommandLineIsSaved) {
    ASSERT_EQ(run_kirnex({"-D(100,100,30,0,0,0)", "-O", "out.DMF"}), 0);
    const std::string dmf = read_bytes("out.DMF");
    ASSERT_GE(dmf.size(), 140u);
    EXPECT_EQ(dmf.substr(0, 6), "KIRNEX");
    std::int32_t nx = 0, ny = 0;
    double pitch_x = 0.0, pitch_y = 0.0;
    std::memcpy(&nx, dmf.data() + 112, sizeof nx);
    std::memcpy(&ny, dmf.data() + 116, sizeof ny);
    std::memcpy(&pitch_x, dmf.data() + 124, sizeof pitch_x);  // after nx, ny and a reserved int
    std::memcpy(&pitch_y, dmf.data() + 132, sizeof pitch_y);
    EXPECT_EQ(nx, 101);
    EXPECT_EQ(ny, 101);
    EXPECT_EQ(pitch_x, 1.0);
    EXPECT_EQ(pitch_y, 1.0);
    EXPECT_FALSE(fs::exists("kirnex.ini"));  // a batch run writes no settings back
    EXPECT_FALSE(fs::exists("kirnex.log"));  // and nothing went wrong
}

// The whole road of a verification run: the block, the tool and controller of the
// settings, the program cut into the block, the result saved and one run-log line. A
// FLAT D10 plunging to Z25 at (50, 50) leaves a 10 mm hole in the 30 mm block.
TEST_F(KirnexBinaryTest, RunCutsTheBlockAndSavesTheResult) {
    const std::string fixtures = KIRNEX_FIXTURES;
    std::ofstream("kirnex.ini") << "[Table]\nTOOL_TABLE=" << fixtures
                                << "/run_tools.ttl\nCONTROLLER_TABLE=" << fixtures
                                << "/run_plain.ctl\n";
    std::ofstream("prog.nc") << "T1\nG00 X50 Y50 Z35\nG01 Z25 F300\nG00 Z35\nM30\n";
    ASSERT_EQ(run_kirnex({"-D(100,100,30,0,0,0)", "-X6", "-O", "out.DMF", "prog.nc"}), 0);
    const std::string dmf = read_bytes("out.DMF");
    std::int32_t nx = 0, ny = 0;
    ASSERT_GE(dmf.size(), 156u);
    std::memcpy(&nx, dmf.data() + 112, sizeof nx);
    std::memcpy(&ny, dmf.data() + 116, sizeof ny);
    ASSERT_EQ(nx, 101);
    ASSERT_EQ(ny, 101);
    ASSERT_GE(dmf.size(), 156u + 4u * 101u * 101u);
    auto height = [&](int i, int j) {
        float h = 0.0f;
        std::memcpy(&h, dmf.data() + 156 + 4 * (j * nx + i), sizeof h);
        return h;
    };
    struct Node {
        int i, j;
        float z;
    };
    const Node nodes[] = {{50, 50, 25.0f}, {54, 50, 25.0f}, {50, 46, 25.0f},
                          {56, 50, 30.0f}, {60, 50, 30.0f}, {0, 0, 30.0f}};
    for (const Node& n : nodes) EXPECT_EQ(height(n.i, n.j), n.z) << n.i << "," << n.j;
    const std::regex line("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}：.*prog\\.nc\n");
    const std::string log = read_bytes("kirnex.log");
    EXPECT_TRUE(std::regex_match(log, line)) << log;
}

// A report run (-V6): the program is pre-scanned and its report written without opening
// it; without a template the fixed summary.
TEST_F(KirnexBinaryTest, ReportRunWritesTheSummaryOfThePrescan) {
    std::ofstream("kirnex.ini") << "[Table]\nCONTROLLER_TABLE=" << KIRNEX_FIXTURES
                                << "/run_plain.ctl\n";
    std::ofstream("rep.nc") << "%\nG00 X100\nG01 X200 F1200\n%\n";
    std::ofstream("kirnex.mes").close();
    ASSERT_EQ(run_kirnex({"-V6", "rep.nc"}), 0);
    const std::string report = read_bytes("verify.txt");
    for (const char* line : {"Length of Rapid Path:    100\n", "Length of Feed Path:    100\n",
                             "Time:      6\n"})
        EXPECT_NE(report.find(line), std::string::npos) << line << report;
    EXPECT_FALSE(fs::exists("kirnex.log"));
}

// A run of a program that does not exist ends with one run-log line and a failure status,
// in the language the message file selects.
TEST_F(KirnexBinaryTest, MissingProgramLeavesOneRunLogLine) {
    struct Case {
        bool message_file;
        const char* text;
    };
    const Case cases[] = {
        {true, "missing.nc - The NC data does not exist."},
        {false, "missing.nc - NCデータが存在しません"},
    };
    for (const Case& c : cases) {
        fs::remove("kirnex.log");
        fs::remove("kirnex.mes");
        if (c.message_file) std::ofstream("kirnex.mes").close();
        EXPECT_EQ(run_kirnex({"-X6", "missing.nc"}), 255) << c.text;
        const std::regex line(std::string("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}：") +
                              c.text + "\n");
        const std::string log = read_bytes("kirnex.log");
        EXPECT_TRUE(std::regex_match(log, line)) << log;
    }
}

// 2000 x 2000 mm at 0.05 mm is 40001 x 40001 nodes, about 28.8 GB of layers: with 4 GB of
// address space the block is refused before anything is allocated, and the run log says
// why. (The sanitizers reserve far more address space than that, so the case is left to
// the plain build.)
TEST_F(KirnexBinaryTest, ABlockOverTheMemoryLimitIsRefusedWithItsReason) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the address space of a sanitizer build cannot be limited";
#endif
    std::ofstream("kirnex.mes").close();
    EXPECT_EQ(run_kirnex_limited({"-D(2000,2000,30,0,0,0)", "-P(0.05,0)", "-O", "out.DMF"},
                                 rlim_t{4} << 30),
              255);
    EXPECT_FALSE(fs::exists("out.DMF"));
    const std::string log = read_bytes("kirnex.log");
    EXPECT_NE(log.find("Memory over! Try again!"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be loaded"), std::string::npos) << log;
}

}  // namespace
