// The operating system's name, the memory figures and the window count.
#include "app/environment_info.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/shell/shell_open.h"
#include "platform/shell/windows.h"

namespace {

// Collects facts about the machine and the program's windows for display. Reading and evaluating
// are kept apart: linux_os_name and memory_figures work on text and numbers handed to them, while
// read_os_release and get_memory_status fetch these from the system. A file that cannot be read
// counts as empty text, and a missing key as "" or 0, so gaps show up as blank or zero figures and
// not as errors.
constexpr double KB = 1024.0;
// 128 TiB, used as the total when no address limit is set.
constexpr double USER_ADDRESS_SPACE_BYTES = 128.0 * 1024 * 1024 * 1024 * 1024;

// The value of KEY=value in an os-release text, quotes removed; "" when absent.
std::string os_release_value(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Matching from the line's start and including "=" keeps NAME from finding PRETTY_NAME and
        // VERSION from finding VERSION_ID.
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string v = line.substr(key.size() + 1);
        // The size test keeps a lone quote from passing as a pair.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
            v = v.substr(1, v.size() - 2);
        }
        return v;
    }
    return "";
}

// A "Key:   value kB" line of /proc/meminfo in KB; 0 when absent.
double meminfo_kb(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // atof skips the blanks and stops at the unit, so "MemTotal:   2048 kB" gives 2048.
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
    }
    return 0.0;
}

std::string file_text(const char* path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

// Falls back from PRETTY_NAME to NAME with VERSION, then to the kernel's name. NAME=Foo and
// VERSION=1 on kernel "Linux", release "5", machine "x86_64" give "Foo 1 (Linux 5 x86_64)".
std::string linux_os_name(const std::string& os_release, const std::string& kernel_name,
                          const std::string& kernel_release, const std::string& machine) {
    std::string name = os_release_value(os_release, "PRETTY_NAME");
    if (name.empty()) {
        name = os_release_value(os_release, "NAME");
        const std::string version = os_release_value(os_release, "VERSION");
        if (!name.empty() && !version.empty()) name += " " + version;
    }
    if (name.empty()) name = kernel_name;
    std::string kernel = kernel_name;
    for (const std::string* part : {&kernel_release, &machine}) {
        if (!part->empty()) kernel += (kernel.empty() ? "" : " ") + *part;
    }
    // The comparison avoids "Linux (Linux)" when only the kernel's name is known.
    if (!kernel.empty() && kernel != name) name += (name.empty() ? "" : " ") + ("(" + kernel + ")");
    return name;
}

std::string read_os_release() {
    std::string text = file_text("/etc/os-release");
    return text.empty() ? file_text("/usr/lib/os-release") : text;
}

MemoryFigures memory_figures(const std::string& meminfo, double address_limit_bytes,
                             double address_used_bytes) {
    MemoryFigures f;
    f.physical_total = meminfo_kb(meminfo, "MemTotal");
    f.physical_free = meminfo_kb(meminfo, "MemAvailable");
    f.page_total = meminfo_kb(meminfo, "SwapTotal");
    f.page_free = meminfo_kb(meminfo, "SwapFree");
    // A limit of 0 stands for none.
    const double limit = address_limit_bytes > 0.0 ? address_limit_bytes : USER_ADDRESS_SPACE_BYTES;
    f.virtual_total = limit / KB;
    // Usage at or above the limit gives 0, not a negative figure.
    f.virtual_free = limit > address_used_bytes ? (limit - address_used_bytes) / KB : 0.0;
    return f;
}

MemoryFigures get_memory_status() {
    rlimit r{};
    double limit = 0.0;
    // An unlimited or failed query leaves limit at 0.
    if (getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY) {
        limit = static_cast<double>(r.rlim_cur);
    }
    const double used_kb = meminfo_kb(file_text("/proc/self/status"), "VmSize");
    // VmSize is in KB, but memory_figures expects bytes.
    return memory_figures(file_text("/proc/meminfo"), limit, used_kb * KB);
}

std::string group_thousands(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Works from the right, so an inserted comma does not shift the places still to come: 1234567
    // becomes "1234,567", then "1,234,567". Stopping at 0 keeps 123456 from starting with a comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return negative ? "-" + digits : digits;
}

int count_other_windows(platform::WindowId own, bool list) {
    // If the file cannot be opened, the windows are still counted and only the list is left out.
    std::FILE* file = list ? std::fopen(OTHER_WINDOWS_FILE, "w") : nullptr;
    int count = 0;
    for (const auto& [id, w] : platform::window_state.windows) {
        if (id == own) continue;
        ++count;
        if (file) {
            const char* kind = w.kind == platform::WindowKind::dialog ? "Dialog" : "Window";
            std::fprintf(file, "\"%s\"%s\n", w.title.c_str(), kind);
        }
    }
    if (file) {
        // Closed first, so the program that opens the list finds it complete.
        std::fclose(file);
        platform::shell_open(OTHER_WINDOWS_FILE);
    }
    return count;
}
