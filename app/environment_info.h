// What the program tells the user about the system it runs on: the operating system's name
// from /etc/os-release and uname, the memory figures in kilobytes, numbers grouped by
// commas, and the program's other top-level windows (with an optional list written to
// "otherwin.txt" and opened).
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

constexpr const char* OTHER_WINDOWS_FILE = "otherwin.txt";

// The system's name: PRETTY_NAME of the os-release text (else NAME and VERSION, else the
// kernel's name), then the kernel release and machine in brackets, e.g.
// "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0 x86_64)".
std::string linux_os_name(const std::string& os_release, const std::string& kernel_name,
                          const std::string& kernel_release, const std::string& machine);

// The text of /etc/os-release, "" when it cannot be read.
std::string read_os_release();

struct MemoryFigures {
    double physical_total = 0.0, physical_free = 0.0;  // KB
    double page_total = 0.0, page_free = 0.0;          // KB, the swap space
    double virtual_total = 0.0, virtual_free = 0.0;    // KB, the process's address space
};

// The figures from a /proc/meminfo text and the process's address-space limit and use
// (bytes; a limit of 0 means unlimited: 128 TiB of user address space).
MemoryFigures memory_figures(const std::string& meminfo, double address_limit_bytes,
                             double address_used_bytes);
// The figures of this machine now.
MemoryFigures get_memory_status();

// Digits grouped by commas: 1234567 -> "1,234,567".
std::string group_thousands(long long value);

// The program's windows other than `own`, visible or not. With `list`, each goes into
// "otherwin.txt" in the current folder as its title in double quotes followed by its class
// name, and the file is opened with the shell; the windows are counted also when the file
// cannot be written.
int count_other_windows(platform::WindowId own, bool list);
