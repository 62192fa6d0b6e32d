// System facts the program asks for: clock, processors, memory, process times, the
// program's own folder and the operating system's name.
// Everything here is stateless apart from the program folder, which is read once into
// `system_state` before main runs (so no thread ever sees it half filled) and again by
// `reset_system`.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Module state: facts looked up once.
struct SystemState {
    std::string program_folder;  // folder of the executable, no trailing "/"; "" if unknown
};
extern SystemState system_state;

// Reads the facts of `system_state` anew.
void reset_system();

// Monotonic milliseconds since an arbitrary start; wraps like a 32-bit tick counter.
std::uint32_t tick_count_ms();

// Number of processors available to this process (its affinity mask; at least 1).
int processor_count();

// 1 when the processor runs AVX2 instructions (x86 only; 0 elsewhere). Safe to call from
// static initialisers.
int processor_has_avx2();

struct MemoryStatus {
    std::uint64_t total_bytes = 0;      // physical memory, bytes
    std::uint64_t available_bytes = 0;  // physical memory available now, bytes
    int load_percent = 0;               // share of physical memory in use, 0..100
};
// Physical memory from /proc/meminfo; all zero when it cannot be read.
MemoryStatus memory_status();

// The process's soft address-space limit (RLIMIT_AS, as "ulimit -v" sets it) in bytes; 0
// when there is none.
std::uint64_t address_space_limit();

struct ProcessTimes {
    double user_seconds = 0;    // CPU time in user mode, s
    double kernel_seconds = 0;  // CPU time in the kernel, s
};
// CPU times of this process so far (all threads).
ProcessTimes process_times();

// Folder of the running executable, without a trailing "/" ("" when it cannot be read).
const std::string& program_folder();

// Short description of the operating system ("Linux 6.1.0 x86_64"); "" if uname fails.
std::string os_description();

// Parses the text of /proc/meminfo (exposed for tests).
MemoryStatus parse_meminfo(const std::string& text);

}  // namespace platform
