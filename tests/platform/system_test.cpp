// System facts: the clock moves forward, memory figures parse as the kernel writes them,
// and the program folder is the folder of the running executable.
#include "platform/system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Compares the system queries with what the machine itself can confirm: a sleep, sysconf,
// processor time used and the link to the running executable. Live values differ from run to run,
// so they are checked against bounds, while the memory parser gets fixed text and exact results.
TEST(SystemTest, TickCountAdvancesInMilliseconds) {
    const std::uint32_t before = platform::tick_count_ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Unsigned subtraction stays right across the wrap: from 0xFFFFFFF0 to 0x0000000E is 30.
    const std::uint32_t elapsed = platform::tick_count_ms() - before;  // wraps like the tick
    // One millisecond of slack below, and no upper bound, since a sleep may last longer than
    // asked.
    EXPECT_GE(elapsed, 29u);
}

TEST(SystemTest, ProcessorCountIsWithinTheMachine) {
    const int n = platform::processor_count();
    EXPECT_GE(n, 1);
    // This counts the configured processors, including any that are offline, so it is an upper
    // limit.
    EXPECT_LE(n, static_cast<int>(sysconf(_SC_NPROCESSORS_CONF)));
}

TEST(SystemTest, ParsesMeminfo) {
    // The load is the share not available: 6000000 of 8000000 kB is 75 percent. Without
    // MemAvailable, 100 + 50 + 250 = 400 of 1000 kB count as available, which gives 60. Without
    // MemTotal all three figures are 0, although MemFree is present.
    const struct {
        const char* what;
        const char* text;
        std::uint64_t total, available;
        int load;
    } cases[] = {
        {"MemAvailable used",
         "MemTotal:        8000000 kB\nMemFree:  100 kB\nMemAvailable:    2000000 kB\n",
         8000000ull * 1024, 2000000ull * 1024, 75},
        {"old kernel: free plus caches",
         "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n", 1000ull * 1024,
         400ull * 1024, 60},
        {"a name that only begins like MemTotal does not count",
         "MemTotalX: 5 kB\nMemTotal: 200 kB\nMemAvailable: 200 kB\n", 200ull * 1024, 200ull * 1024,
         0},
        {"no MemTotal", "MemFree: 100 kB\n", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const platform::MemoryStatus s = platform::parse_meminfo(c.text);
        EXPECT_EQ(s.total_bytes, c.total) << c.what;
        EXPECT_EQ(s.available_bytes, c.available) << c.what;
        EXPECT_EQ(s.load_percent, c.load) << c.what;
    }
    const platform::MemoryStatus live = platform::memory_status();
    EXPECT_GT(live.total_bytes, 0u);
    EXPECT_LE(live.available_bytes, live.total_bytes);
}

TEST(SystemTest, ProcessTimesGrowWithWork) {
    const platform::ProcessTimes start = platform::process_times();
    // volatile keeps the compiler from removing the loop that uses up processor time.
    volatile double sink = 0;
    // Processor times can advance in coarse steps, so the loop works until the sum of user and
    // kernel time grows. The deadline turns a figure that never moves into a failure instead of a
    // hang.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform::process_times().user_seconds + platform::process_times().kernel_seconds <=
               start.user_seconds + start.kernel_seconds &&
           std::chrono::steady_clock::now() < give_up) {
        for (int i = 0; i < 100000; ++i) sink = sink + i * 0.5;
    }
    const platform::ProcessTimes end = platform::process_times();
    EXPECT_GT(end.user_seconds + end.kernel_seconds, start.user_seconds + start.kernel_seconds);
}

TEST(SystemTest, ProgramFolderHoldsTheRunningExecutable) {
    platform::reset_system();
    const std::string& folder = platform::program_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    // equivalent compares the files themselves, not the spelling of their paths.
    EXPECT_TRUE(fs::equivalent(fs::path(folder) / exe.filename(), exe));
    // The result refers to the string kept in system_state and is not a copy.
    EXPECT_EQ(&folder, &platform::system_state.program_folder);
}

TEST(SystemTest, DescribesTheOperatingSystem) {
    const std::string os = platform::os_description();
    EXPECT_EQ(os.rfind("Linux ", 0), 0u) << os;
    // Two spaces mean three words, the first being Linux.
    EXPECT_EQ(std::count(os.begin(), os.end(), ' '), 2) << os;
}

}  // namespace
