// Data-file lookup; see data_file.h. A candidate counts as found only when it opens for
// reading and is not a folder (a folder opens for reading on Linux but reads nothing).
#include "definitions/data_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/system.h"

namespace {

std::string with_forward_slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool fits_path_limit(const std::string& path) {
    return path.size() < PATH_MAX;
}

// The name made absolute from the current folder, "." and ".." folded; "" on failure.
std::string absolute_name(const std::string& name) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(name, error);
    if (error) return std::string();
    return full.lexically_normal().string();
}

bool opens_for_reading(const std::string& path) {
    if (path.empty() || !fits_path_limit(path)) return false;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    struct stat info {};
    bool is_folder = fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
    std::fclose(file);
    return !is_folder;
}

std::string refuse_over_long(std::string path) {
    return fits_path_limit(path) ? path : std::string();
}

}  // namespace

std::string join_path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string resolve_data_file(const std::string& folder, const std::string& name) {
    std::string file = with_forward_slashes(name);
    std::string dir = with_forward_slashes(folder);
    if (file.empty()) return std::string();
    if (file.find('/') != std::string::npos) return refuse_over_long(absolute_name(file));

    std::string candidate = join_path(dir, file);
    if (opens_for_reading(candidate)) return candidate;

    candidate = absolute_name(file);
    if (opens_for_reading(candidate)) return candidate;

    return refuse_over_long(join_path(platform::program_folder(), file));
}
