// System facts from Linux: the monotonic clock, the affinity mask, /proc/meminfo,
// getrusage, /proc/self/exe and uname.
// Each query reads the system afresh and keeps nothing, except the program folder in
// `system_state`, which is filled during static initialisation.
#include "platform/system.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The executable's folder, from the link /proc/self/exe.
std::string read_program_folder() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return "";
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(n));
            // A program file replaced while running reads as "<path> (deleted)".
            const std::string deleted = " (deleted)";
            if (path.size() > deleted.size() &&
                path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
                path.resize(path.size() - deleted.size());
            }
            std::size_t slash = path.rfind('/');
            if (slash == std::string::npos) return "";
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
        if (buffer.size() > (1u << 20)) return "";
        buffer.resize(buffer.size() * 2);
    }
}

// The value in kB of the line "name: value kB", or -1 when there is none.
long long meminfo_kb(const std::string& text, const char* name) {
    const std::size_t len = std::strlen(name);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end - at > len && text.compare(at, len, name) == 0 && text[at + len] == ':') {
            return std::strtoll(text.c_str() + at + len + 1, nullptr, 10);
        }
        at = end + 1;
    }
    return -1;
}

}  // namespace

SystemState system_state = {read_program_folder()};

void reset_system() {
    system_state.program_folder = read_program_folder();
}

std::uint32_t tick_count_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

int processor_has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();  // this may run before the constructors that would call it
    return __builtin_cpu_supports("avx2") ? 1 : 0;
#else
    return 0;
#endif
}

int processor_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

MemoryStatus parse_meminfo(const std::string& text) {
    MemoryStatus status;
    const long long total = meminfo_kb(text, "MemTotal");
    if (total <= 0) return status;
    long long available = meminfo_kb(text, "MemAvailable");
    if (available < 0) {
        // Kernels before 3.14 have no MemAvailable; free plus caches is the old estimate.
        const long long parts[] = {meminfo_kb(text, "MemFree"), meminfo_kb(text, "Buffers"),
                                   meminfo_kb(text, "Cached")};
        available = 0;
        for (long long p : parts) available += p > 0 ? p : 0;
    }
    if (available > total) available = total;
    status.total_bytes = static_cast<std::uint64_t>(total) * 1024u;
    status.available_bytes = static_cast<std::uint64_t>(available) * 1024u;
    status.load_percent = static_cast<int>((total - available) * 100 / total);
    return status;
}

MemoryStatus memory_status() {
    std::FILE* f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr) return MemoryStatus{};
    std::string text;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    std::fclose(f);
    return parse_meminfo(text);
}

std::uint64_t address_space_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

ProcessTimes process_times() {
    ProcessTimes times;
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return times;
    times.user_seconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
    times.kernel_seconds = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    return times;
}

const std::string& program_folder() {
    return system_state.program_folder;
}

std::string os_description() {
    utsname names{};
    if (uname(&names) != 0) return "";
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

}  // namespace platform
