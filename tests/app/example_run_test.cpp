// The bundled example set-up run as scripts/run-example runs it: a copy of examples/ in a
// fresh folder, each example program verified by the built kirnex program on a block given
// on the command line, checked by the files the run leaves: the cut workpiece and its
// heights where the program cuts and where it does not, the run-log line, the program's own
// report, no interference log (the programs never rapid into material) and the settings
// file left as it was.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const char* const BLOCK_ARG = "-D(100,100,30,0,0,0)";  // 100 x 100 x 30 mm from the origin
constexpr float BLOCK_TOP = 30.0f;                       // mm
constexpr double EXAMPLE_PITCH = 0.5;                    // PITCH(WORK) of examples/kirnex.ini
constexpr std::size_t DMF_GRID_MODE_AT = 152;  // 1: one height for the whole (uncut) block
constexpr std::size_t DMF_HEIGHTS_AT = 156;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs kirnex with args in the current folder; returns its exit status, -1 when it did not
// start or end normally.
int run_kirnex(const std::vector<std::string>& args) {
    std::vector<std::string> words{KIRNEX_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, KIRNEX_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The height layer of a saved workpiece file, with its node counts and pitch.
struct SavedGrid {
    std::int32_t nx = 0, ny = 0;
    double pitch = 0.0;  // mm
    bool uniform = false;  // an uncut block, saved as one height
    std::string bytes;
    // Height (mm) of the node at (x, y) mm from the block's origin.
    float height_at(double x, double y) const {
        const std::size_t i = static_cast<std::size_t>(x / pitch + 0.5);
        const std::size_t j = static_cast<std::size_t>(y / pitch + 0.5);
        const std::size_t node = uniform ? 0 : j * static_cast<std::size_t>(nx) + i;
        float h = 0.0f;
        std::memcpy(&h, bytes.data() + DMF_HEIGHTS_AT + 4 * node, sizeof h);
        return h;
    }
};

bool read_saved_grid(const fs::path& path, SavedGrid& grid) {
    grid.bytes = read_bytes(path);
    if (grid.bytes.size() < DMF_HEIGHTS_AT) return false;
    std::memcpy(&grid.nx, grid.bytes.data() + 112, sizeof grid.nx);
    std::memcpy(&grid.ny, grid.bytes.data() + 116, sizeof grid.ny);
    std::memcpy(&grid.pitch, grid.bytes.data() + 124, sizeof grid.pitch);
    std::int32_t grid_mode = 0;
    std::memcpy(&grid_mode, grid.bytes.data() + DMF_GRID_MODE_AT, sizeof grid_mode);
    grid.uniform = grid_mode == 1;
    const std::size_t nodes = grid.uniform ? 1 : static_cast<std::size_t>(grid.nx) * grid.ny;
    return grid.nx > 0 && grid.ny > 0 && grid.pitch > 0.0 &&
           grid.bytes.size() >= DMF_HEIGHTS_AT + 4 * nodes;
}

struct Node {
    double x, y;  // mm from the block's front left corner
    float z;      // expected height, mm
};

struct ExampleCase {
    const char* program;
    const char* report_tools;  // the report's line of the T codes used
    std::vector<Node> nodes;
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.program; }

const ExampleCase EXAMPLE_CASES[] = {
    // The pocket X30-70 Y35-65 with R8 corners, 5 deep, and the D20 recess 2 deeper; the
    // wall nodes 0.5 mm inside it are cut only by the finishing pass.
    {"pocket.nc",
     "   T : 01\n",
     {{50, 50, 23}, {45, 50, 23}, {35, 50, 25}, {30.5, 50, 25}, {69.5, 50, 25},
      {50, 35.5, 25}, {50, 64.5, 25}, {29.5, 50, BLOCK_TOP}, {50, 65.5, BLOCK_TOP},
      {31, 36, BLOCK_TOP}, {10, 10, BLOCK_TOP}}},
    // Five holes 10 deep at Y15 and four 20 deep at Y85; the drill point is at the centre.
    {"drilling.nc",
     "   T : 07\n",
     {{20, 15, 20}, {50, 15, 20}, {80, 15, 20}, {20, 85, 10}, {40, 85, 10}, {80, 85, 10},
      {27.5, 15, BLOCK_TOP}, {30, 85, BLOCK_TOP}, {50, 50, BLOCK_TOP}}},
    // The sub-program file O0100 cuts a 12 x 12 pocket, 3 deep, at each of four places.
    {"subprogram.nc",
     "   T : 02\n",
     {{12, 35, 27}, {12, 65, 27}, {88, 65, 27}, {88, 35, 27}, {6.5, 35, 27}, {17.5, 35, 27},
      {5.5, 35, BLOCK_TOP}, {12, 41.5, BLOCK_TOP}, {12, 50, BLOCK_TOP}, {50, 50, BLOCK_TOP}}},
};

// A fresh folder holding a copy of every file of examples/, made the current folder.
class ExampleFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        original_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("kirnex_example_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path examples = fs::path(KIRNEX_FIXTURES) / ".." / ".." / "examples";
        for (const fs::directory_entry& e : fs::directory_iterator(examples))
            if (e.is_regular_file()) fs::copy_file(e.path(), folder_ / e.path().filename());
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(original_);
        fs::remove_all(folder_);
    }
    fs::path folder_;
    fs::path original_;
    static inline int counter_ = 0;
};

class ExampleRunTest : public ExampleFolderTest,
                       public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(ExampleRunTest, VerificationLeavesTheCutWorkpieceTheRunLogAndTheReport) {
    const ExampleCase& c = GetParam();
    const std::string name = fs::path(c.program).stem().string();
    const std::string settings_before = read_bytes("kirnex.ini");
    ASSERT_EQ(run_kirnex({BLOCK_ARG, "-X6", "-VA", "-O", name + ".DMF", c.program}), 0);

    SavedGrid grid;
    ASSERT_TRUE(read_saved_grid(name + ".DMF", grid));
    EXPECT_EQ(grid.nx, 201);
    EXPECT_EQ(grid.ny, 201);
    ASSERT_EQ(grid.pitch, EXAMPLE_PITCH);
    for (const Node& n : c.nodes)
        EXPECT_EQ(grid.height_at(n.x, n.y), n.z) << "node at X" << n.x << " Y" << n.y;

    const std::string program_path = (fs::current_path() / c.program).string();
    const std::regex entry("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}：(.*)\n");
    const std::string log = read_bytes("kirnex.log");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(log, m, entry)) << log;
    EXPECT_EQ(m[1].str(), program_path);  // the path alone: no run messages

    const std::string report = read_bytes(name + "_verify.txt");
    EXPECT_NE(report.find(" NC program        : " + program_path + "\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find(c.report_tools), std::string::npos) << report;
    EXPECT_FALSE(fs::exists("verify.txt"));  // named after the program, not the fixed name

    EXPECT_FALSE(fs::exists("interference.txt"));
    EXPECT_EQ(read_bytes("kirnex.ini"), settings_before);  // a batch run writes nothing back
}

INSTANTIATE_TEST_SUITE_P(Programs, ExampleRunTest, ::testing::ValuesIn(EXAMPLE_CASES),
                         [](const ::testing::TestParamInfo<ExampleCase>& info) {
                             return fs::path(info.param.program).stem().string();
                         });

// The second step of the example script: the saved workpiece converted to a text STL. Its
// vertices lie at the block's bottom and top and on the two floors of the pocket.
TEST_F(ExampleFolderTest, SavedPocketConvertsToAnStl) {
    ASSERT_EQ(run_kirnex({BLOCK_ARG, "-X6", "-O", "pocket.DMF", "pocket.nc"}), 0);
    ASSERT_EQ(run_kirnex({"-D", "pocket.DMF", "-O", "pocket.STL"}), 0);
    std::ifstream stl("pocket.STL");
    std::string word;
    ASSERT_TRUE(stl >> word);
    EXPECT_EQ(word, "solid");
    std::set<double> heights;
    while (stl >> word) {
        double x = 0.0, y = 0.0, z = 0.0;
        if (word == "vertex" && stl >> x >> y >> z) heights.insert(z);
    }
    EXPECT_EQ(heights, (std::set<double>{0.0, 23.0, 25.0, 30.0}));
}

}  // namespace
