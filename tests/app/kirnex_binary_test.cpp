// The built kirnex program, run as a user runs it from a script: in a fresh folder, on the
// headless backend its batch requests choose, checked by its exit status and the files it
// leaves there (the saved workpiece and its heights, the report, the run log, no settings
// file).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
    // Runs kirnex with args in the test folder, its standard error written to
    // "stderr.txt" and its address space limited to limit_bytes (as "ulimit -v" does);
    // returns its exit status, -1 when it did not start or end normally.
    static int run_kirnex(const std::vector<std::string>& args,
                          rlim_t limit_bytes = RLIM_INFINITY) {
        std::vector<std::string> words{KIRNEX_BINARY};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (errors < 0 || dup2(errors, 2) < 0) _exit(127);
            const rlimit limit{limit_bytes, limit_bytes};
            if (limit_bytes != RLIM_INFINITY && setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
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
        {true, "The NC data does not exist."},
        {false, "NCデータが存在しません"},
    };
    for (const Case& c : cases) {
        fs::remove("kirnex.log");
        fs::remove("kirnex.mes");
        if (c.message_file) std::ofstream("kirnex.mes").close();
        EXPECT_EQ(run_kirnex({"-X6", "missing.nc"}), 255) << c.text;
        const std::regex line(std::string("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}：") +
                              "missing.nc - " + c.text + "\n");
        const std::string log = read_bytes("kirnex.log");
        EXPECT_TRUE(std::regex_match(log, line)) << log;
        // The same, once, as a line for the terminal or the CI log.
        EXPECT_EQ(read_bytes("stderr.txt"), std::string("kirnex: missing.nc: ") + c.text + "\n");
    }
}

// The corners of -D( given the wrong way round still make the block they span: the first
// three numbers are the maximum corner, but no run is made on a block upside down.
TEST_F(KirnexBinaryTest, SwappedBlockCornersMakeTheBlockTheySpan) {
    ASSERT_EQ(run_kirnex({"-D(0,0,0,100,100,30)", "-O", "out.DMF"}), 0);
    const std::string dmf = read_bytes("out.DMF");
    ASSERT_GE(dmf.size(), 160u);
    std::int32_t nx = 0, ny = 0;
    float top = 0.0f;
    std::memcpy(&nx, dmf.data() + 112, sizeof nx);
    std::memcpy(&ny, dmf.data() + 116, sizeof ny);
    std::memcpy(&top, dmf.data() + 156, sizeof top);
    EXPECT_EQ(nx, 101);
    EXPECT_EQ(ny, 101);
    EXPECT_EQ(top, 30.0f);
}

// Batch requests that cannot do what they ask end with a failure status, one run-log line
// and one line on standard error that says why; none of them exits 0.
TEST_F(KirnexBinaryTest, RequestsThatCannotBeCarriedOutFail) {
    const std::string fixtures = KIRNEX_FIXTURES;
    std::ofstream("prog.nc") << "T1\nG00 X50 Y50 Z35\nG01 Z25 F300\nG00 Z35\nM30\n";
    std::ofstream("part.DMF").close();
    std::ofstream("blocker").close();     // a file where an output folder would be made
    std::ofstream("kirnex.mes").close();  // English messages
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> args;
        const char* says;  // on standard error
    };
    const std::string tools = "[Table]\nTOOL_TABLE=" + fixtures +
                              "/run_tools.ttl\nCONTROLLER_TABLE=" + fixtures + "/run_plain.ctl\n";
    const Case cases[] = {
        {"flat block",
         tools,
         {"-D(100,100,30,0,0,30)", "-X6", "prog.nc"},
         "The maximum and the minimum of Z value are reversed."},
        {"no simulation plug-in",
         tools,
         {"-D(100,100,30,0,0,0)", "-X6s1 ", "prog.nc"},
         "The simulation plug-in 1 is not loaded."},
        {"optimised program not written",
         tools + "[Optimize]\nOPT-NC=YES\nTarget_OPT-NCdir=blocker/none\n",
         {"-D(100,100,30,0,0,0)", "-X7", "prog.nc"},
         "The optimised NC program could not be written."},
        {"report not written",
         tools + "[OUTPUTdata]\nTarget_VERIFYdir=blocker/none\n",
         {"-D(100,100,30,0,0,0)", "-X6", "-VA", "prog.nc"},
         "The verification report could not be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream("kirnex.ini") << c.settings;
        fs::remove("kirnex.log");
        EXPECT_NE(run_kirnex(c.args), 0);
        const std::string errors = read_bytes("stderr.txt");
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
        EXPECT_EQ(errors.rfind("kirnex: ", 0), 0u) << errors;
        const std::regex entry("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}：.* - .*\n");
        const std::string log = read_bytes("kirnex.log");
        EXPECT_TRUE(std::regex_match(log, entry)) << log;
    }
}

// -I appends ".INI" when the name has no suffix; the file is found whatever the case of its
// suffix, and a settings file named explicitly that does not exist is warned about (the
// run then goes on with the defaults). PITCH(WORK)=0.5 of the file shows that it was read:
// the 100 mm block gets 201 nodes a side instead of 101.
TEST_F(KirnexBinaryTest, SettingsFileNamedWithoutItsSuffix) {
    std::ofstream("kirnex.mes").close();
    std::ofstream("other.ini") << "[Define]\nPITCH(WORK)=0.5\n";
    ASSERT_EQ(run_kirnex({"-Iother", "-D(100,100,30,0,0,0)", "-O", "out.DMF"}), 0);
    const std::string dmf = read_bytes("out.DMF");
    ASSERT_GE(dmf.size(), 120u);
    std::int32_t nx = 0;
    std::memcpy(&nx, dmf.data() + 112, sizeof nx);
    EXPECT_EQ(nx, 201);
    EXPECT_EQ(read_bytes("stderr.txt"), "");

    ASSERT_EQ(run_kirnex({"-Imissing", "-D(100,100,30,0,0,0)", "-O", "out.DMF"}), 0);
    const std::string errors = read_bytes("stderr.txt");
    EXPECT_NE(errors.find("kirnex: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("missing.INI"), std::string::npos) << errors;
    // The default kirnex.ini may be missing without a word.
    ASSERT_EQ(run_kirnex({"-D(100,100,30,0,0,0)", "-O", "out.DMF"}), 0);
    EXPECT_EQ(read_bytes("stderr.txt"), "");
}

// A binary STL of the plane z = x / 2 over 4 x 4 mm, written here byte by byte.
std::string roof_stl(std::uint32_t count_in_header) {
    const float facets[2][12] = {{0, 0, 1, 0, 0, 0, 4, 0, 2, 0, 4, 0},
                                 {0, 0, 1, 4, 4, 2, 0, 4, 0, 4, 0, 2}};
    std::string out(80, ' ');
    out.append(reinterpret_cast<const char*>(&count_in_header), 4);
    for (std::uint32_t f = 0; f < count_in_header && f < 2; ++f) {
        out.append(reinterpret_cast<const char*>(facets[f]), sizeof facets[f]);
        out.append(2, '\0');
    }
    return out;
}

// A conversion of an STL model into a workpiece file (-D model.STL -O part.DMF): the model
// laid onto 5 x 5 nodes at the default pitch of 1 mm, each node at x / 2.
TEST_F(KirnexBinaryTest, StlModelIsConvertedIntoAWorkpieceFile) {
    std::ofstream("model.STL", std::ios::binary) << roof_stl(2);
    ASSERT_EQ(run_kirnex({"-D", "model.STL", "-O", "part.DMF"}), 0);
    const std::string dmf = read_bytes("part.DMF");
    ASSERT_EQ(dmf.size(), 156u + 4u * 25u + 12u);
    std::int32_t nx = 0, ny = 0;
    std::memcpy(&nx, dmf.data() + 112, sizeof nx);
    std::memcpy(&ny, dmf.data() + 116, sizeof ny);
    ASSERT_EQ(nx, 5);
    ASSERT_EQ(ny, 5);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            float h = -1.0f;
            std::memcpy(&h, dmf.data() + 156 + 4 * (j * 5 + i), sizeof h);
            EXPECT_EQ(h, 0.5f * i) << i << "," << j;
        }
    float bottom = -1.0f;
    std::memcpy(&bottom, dmf.data() + dmf.size() - 4, sizeof bottom);
    EXPECT_EQ(bottom, 0.0f);
    EXPECT_FALSE(fs::exists("kirnex.log"));
}

// An STL without a triangle is refused: no output file, a failure status and a log line.
TEST_F(KirnexBinaryTest, StlWithoutTrianglesFailsTheConversion) {
    std::ofstream("empty.STL", std::ios::binary) << roof_stl(0);
    EXPECT_EQ(run_kirnex({"-D", "empty.STL", "-O", "part.DMF"}), 255);
    EXPECT_FALSE(fs::exists("part.DMF"));
    EXPECT_NE(read_bytes("kirnex.log").find("empty.STL"), std::string::npos);
}

// The heights of a saved workpiece file (float heights), row by row; nx and ny returned.
std::vector<float> dmf_heights(const std::string& dmf, int& nx, int& ny, double& x0) {
    nx = ny = 0;
    if (dmf.size() < 156) return {};
    std::memcpy(&nx, dmf.data() + 112, sizeof nx);
    std::memcpy(&ny, dmf.data() + 116, sizeof ny);
    std::memcpy(&x0, dmf.data() + 16 + 9 * 8, sizeof x0);
    std::vector<float> h(static_cast<std::size_t>(nx) * ny);
    if (dmf.size() < 156 + 4 * h.size()) return {};
    std::memcpy(h.data(), dmf.data() + 156, 4 * h.size());
    return h;
}

// Workpiece operations of the command line on the roof model (node (i, j) at i / 2 over
// 5 x 5 nodes), each value worked out by hand: turned over about Y (T = 10 + 0 + 2, so
// 12 - (4 - i) / 2), a quarter turn (old column j becomes row j at x0 = -4, so j / 2), a
// raise along Z by 1.5, and a merge keeping the higher of a 1 mm block and the roof.
TEST_F(KirnexBinaryTest, WorkpieceOperationsOfTheCommandLine) {
    std::ofstream("roof.STL", std::ios::binary) << roof_stl(2);
    struct Case {
        std::vector<std::string> args;
        double x0;
        float (*height)(int i, int j);
    };
    const Case cases[] = {
        {{"-DPX", "roof.STL", "-O", "out.DMF"}, 0.0, [](int i, int) { return 10.0f + 0.5f * i; }},
        {{"-D", "roof.STL", "-XR1", "-O", "out.DMF"}, -4.0, [](int, int j) { return 0.5f * j; }},
        {{"-D", "roof.STL", "-XOZ1.5", "-O", "out.DMF"},
         0.0,
         [](int i, int) { return 0.5f * i + 1.5f; }},
        {{"-D(4,4,1,0,0,0)", "-XAH", "roof.STL", "-O", "out.DMF"},
         0.0,
         [](int i, int) { return i >= 2 ? 0.5f * i : 1.0f; }},
    };
    for (const Case& c : cases) {
        fs::remove("out.DMF");
        ASSERT_EQ(run_kirnex(c.args), 0) << c.args[0] << " " << c.args[1];
        int nx = 0, ny = 0;
        double x0 = 99.0;
        const std::vector<float> h = dmf_heights(read_bytes("out.DMF"), nx, ny, x0);
        ASSERT_EQ(nx, 5) << c.args[0];
        ASSERT_EQ(ny, 5);
        EXPECT_EQ(x0, c.x0) << c.args[0];
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(h[j * 5 + i], c.height(i, j)) << c.args[0] << " " << i << "," << j;
    }
    EXPECT_FALSE(fs::exists("kirnex.log"));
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
    EXPECT_EQ(run_kirnex({"-D(2000,2000,30,0,0,0)", "-P(0.05,0)", "-O", "out.DMF"},
                                 rlim_t{4} << 30),
              255);
    EXPECT_FALSE(fs::exists("out.DMF"));
    const std::string log = read_bytes("kirnex.log");
    EXPECT_NE(log.find("Memory over! Try again!"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be loaded"), std::string::npos) << log;
    EXPECT_NE(read_bytes("stderr.txt").find("Memory over! Try again!"), std::string::npos);
}

}  // namespace

namespace {

// Whether process pid holds a file named name open.
bool holds_open(pid_t pid, const std::string& name) {
    std::error_code error;
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (fs::directory_iterator it(fds, error), end; !error && it != end; it.increment(error)) {
        std::error_code link_error;
        if (fs::read_symlink(it->path(), link_error).filename() == name) return true;
    }
    return false;
}

}  // namespace

// A run stopped by SIGTERM ends its run-log entry with the reason and exits non-zero. The
// program zigzags 200 times across a fine grid, so it is still running when told to stop;
// the run has started once the program holds its log open.
TEST_F(KirnexBinaryTest, StopSignalEndsTheRunLogLineAndExitsNonZero) {
    const std::string fixtures = KIRNEX_FIXTURES;
    std::ofstream("kirnex.ini") << "[Table]\nTOOL_TABLE=" << fixtures
                                << "/run_tools.ttl\nCONTROLLER_TABLE=" << fixtures
                                << "/run_plain.ctl\n";
    {
        std::ofstream nc("prog.nc");
        nc << "T1\nG00 X0 Y0 Z35\nG01 Z25 F300\n";
        for (int k = 0; k < 200; ++k) nc << (k % 2 == 0 ? "G01 X100 Y100\n" : "G01 X0 Y0\n");
        nc << "G00 Z35\nM30\n";
    }
    std::vector<std::string> words{KIRNEX_BINARY, "-D(100,100,30,0,0,0)", "-P(0.05,0.01)", "-X6",
                                   "prog.nc"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, KIRNEX_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    for (int tries = 0; tries < 2000 && !holds_open(pid, "kirnex.log"); ++tries) ::usleep(10000);
    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const std::regex line(
        "\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}：.*prog\\.nc - シグナル 15 で終了しました\n");
    const std::string log = read_bytes("kirnex.log");
    EXPECT_TRUE(std::regex_match(log, line)) << log;
}
