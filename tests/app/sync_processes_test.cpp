// Instance synchronisation between real processes: two kirnex batch runs in mode 1 that
// meet at every step of their runs, and a run in mode 2 released step by step by a small
// helper process of the test that plays the partner of the run record.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int RUN_TIMEOUT_S = 60;

class SyncProcessesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kirnex_sync_procs_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        share_ = "kxsyncprocs" + std::to_string(::getpid());
    }
    void TearDown() override {
        fs::remove_all(folder_);
        ::shm_unlink(("/" + share_).c_str());
    }

    // A folder with the settings of one instance and its program.
    fs::path instance(const std::string& name, const std::string& sync_lines,
                      const std::string& program) {
        const fs::path dir = folder_ / name;
        fs::create_directories(dir);
        const std::string fixtures = KIRNEX_FIXTURES;
        std::ofstream(dir / "kirnex.ini")
            << "[Table]\nTOOL_TABLE=" << fixtures << "/run_tools.ttl\nCONTROLLER_TABLE=" << fixtures
            << "/run_plain.ctl\n[Sync]\nSHARE NAME=" << share_ << "\n"
            << sync_lines;
        std::ofstream(dir / "prog.nc") << program;
        return dir;
    }

    // Starts kirnex in dir: a 100 x 100 x 30 block, batch run -X6, the result saved.
    static pid_t start_run(const fs::path& dir) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::chdir(dir.c_str()) != 0) ::_exit(127);
            const int errors = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (errors < 0 || ::dup2(errors, 2) < 0) ::_exit(127);
            ::alarm(RUN_TIMEOUT_S);  // never outlives a broken meeting
            ::execl(KIRNEX_BINARY, KIRNEX_BINARY, "-D(100,100,30,0,0,0)", "-X6", "-O", "out.DMF",
                    "prog.nc", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    // The exit status of pid, -1 when it did not end normally.
    static int finish(pid_t pid) {
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

  public:
    // Height of node (i, j) of the saved workpiece of dir.
    static float height(const fs::path& dir, int i, int j) {
        std::ifstream in(dir / "out.DMF", std::ios::binary);
        const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::int32_t nx = 0;
        if (d.size() < 156) return -1.0f;
        std::memcpy(&nx, d.data() + 112, sizeof nx);
        const std::size_t at = 156 + 4 * static_cast<std::size_t>(j * nx + i);
        float h = -1.0f;
        if (d.size() >= at + 4) std::memcpy(&h, d.data() + at, sizeof h);
        return h;
    }

  protected:
    fs::path folder_;
    std::string share_;
};

// One iteration per block: T1, the first rapid, three per hole at X = 12 i, Y 50, and M30.
std::string hole_program(int holes) {
    std::string p = "T1\nG00 X0 Y50 Z35\n";
    for (int i = 1; i <= holes; ++i)
        p += "G00 X" + std::to_string(12 * i) + " Y50 Z35\nG01 Z25 F300\nG00 Z35\n";
    return p + "M30\n";
}

int holes_cut(const fs::path& dir, int most) {
    int n = 0;
    for (int i = 1; i <= most; ++i) n += SyncProcessesTest::height(dir, 12 * i, 50) == 25.0f;
    return n;
}

// The short run has 2 + 3 x 4 + 1 = 15 iterations. In lockstep the long run passes at most
// one meeting more before the short run's end makes it stop: its 16th iteration is the
// plunge of its 5th hole, so it cuts 4 or 5 of its 8 holes, never all.
TEST_F(SyncProcessesTest, TwoInstancesInModeOneMeetAtEveryStep) {
    const fs::path a = instance("a", "SYNC MODE=SYNC\nSYNC TOTAL=2\nSYNC NO=1\n", hole_program(4));
    const fs::path b = instance("b", "SYNC MODE=SYNC\nSYNC TOTAL=2\nSYNC NO=2\n", hole_program(8));
    const pid_t run_a = start_run(a);
    const pid_t run_b = start_run(b);
    EXPECT_EQ(finish(run_a), 0);
    EXPECT_EQ(finish(run_b), 255) << "the long run was stopped by its partner's end (-1)";
    EXPECT_EQ(holes_cut(a, 8), 4);
    const int b_holes = holes_cut(b, 8);
    EXPECT_GE(b_holes, 4);
    EXPECT_LE(b_holes, 5);
}

// A partner that dies leaves nobody waiting for ever: the meeting ends with a message.
TEST_F(SyncProcessesTest, APartnerThatDiesEndsTheMeeting) {
    const fs::path a = instance("a", "SYNC MODE=SYNC\nSYNC TOTAL=2\nSYNC NO=1\n", hole_program(4));
    const pid_t run_a = start_run(a);
    // a stand-in partner that enters its process id as participant 2 and dies at once
    const pid_t partner = ::fork();
    if (partner == 0) ::_exit(0);
    ASSERT_EQ(finish(partner), 0);
    int fd = -1;
    for (int k = 0; k < 500 && fd < 0; ++k) {
        fd = ::shm_open(("/" + share_).c_str(), O_RDWR, 0600);
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(fd, 0);
    void* map = MAP_FAILED;
    for (int k = 0; k < 500 && map == MAP_FAILED; ++k) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size >= 44)
            map = ::mmap(nullptr, 44, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(map, MAP_FAILED);
    const std::int32_t dead = partner;
    std::memcpy(static_cast<char*>(map) + 16, &dead, sizeof dead);  // participant 2's slot
    EXPECT_EQ(finish(run_a), 255);
    ::munmap(map, 44);
    ::close(fd);
    std::ifstream log(a / "kirnex.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("同期相手2"), std::string::npos) << text;
}

// The helper: opens the record, and at every state 1 writes down the line and position and
// answers 0, until the run writes 2. Returns the positions through a pipe.
struct RecordEntry {
    std::int32_t line;
    double xyz[3];
};

// The run publishes every finished block's line and position and waits for the partner's 0.
TEST_F(SyncProcessesTest, AModeTwoRunIsReleasedStepByStepByItsPartner) {
    const std::string program = "T1\nG00 X10 Y20 Z35\nG01 Z25 F300\nG00 Z35\nG00 X40\nM30\n";
    const fs::path dir = instance("record", "SYNC MODE=MAPFILE\n", program);
    // the partner creates the record first, so it exists before the run starts
    const int fd = ::shm_open(("/" + share_).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 120), 0);
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::alarm(RUN_TIMEOUT_S);
        auto* record = static_cast<std::uint8_t*>(
            ::mmap(nullptr, 120, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
        if (record == MAP_FAILED) ::_exit(2);
        auto* state = reinterpret_cast<std::int32_t*>(record);
        for (;;) {
            const std::int32_t s = __atomic_load_n(state, __ATOMIC_ACQUIRE);
            if (s == 2) ::_exit(0);
            if (s == 1) {
                RecordEntry e{};
                std::memcpy(&e.line, record + 4, 4);
                std::memcpy(e.xyz, record + 8, sizeof e.xyz);
                if (::write(pipe_fds[1], &e, sizeof e) != sizeof e) ::_exit(3);
                // Release only the record just read: an end (2) written meanwhile stays.
                std::int32_t published = 1;
                __atomic_compare_exchange_n(state, &published, 0, false, __ATOMIC_ACQ_REL,
                                            __ATOMIC_ACQUIRE);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ::close(pipe_fds[1]);
    const pid_t run = start_run(dir);
    EXPECT_EQ(finish(run), 0);
    EXPECT_EQ(finish(helper), 0);
    std::vector<RecordEntry> entries;
    RecordEntry e{};
    while (::read(pipe_fds[0], &e, sizeof e) == sizeof e) entries.push_back(e);
    ::close(pipe_fds[0]);
    ::close(fd);
    // Worked from the program: each loop head publishes the main-program lines read so far
    // and the position the last of them left; the run starts at the block's top corner
    // (0, 0, 30). On a loaded machine the end can come one loop head later, which publishes
    // the last position once more.
    const std::vector<RecordEntry> expected = {
        {0, {0, 0, 30}},   {1, {0, 0, 30}},   {2, {10, 20, 35}},
        {3, {10, 20, 25}}, {4, {10, 20, 35}}, {5, {40, 20, 35}},
    };
    ASSERT_GE(entries.size(), expected.size());
    ASSERT_LE(entries.size(), expected.size() + 1);
    if (entries.size() > expected.size()) {
        for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(entries.back().xyz[a], expected.back().xyz[a]);
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(entries[k].line, expected[k].line);
        for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(entries[k].xyz[a], expected[k].xyz[a]);
    }
    EXPECT_EQ(height(dir, 10, 20), 25.0f);  // the plunge was cut
}

}  // namespace
