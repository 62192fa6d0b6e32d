// Temporary file beside the target, then a rename: the rename is atomic within one folder,
// so readers see either the old file or the complete new one. The temporary name carries
// the process id and an attempt number and is created exclusively, so two writers never
// share one. The new file gets the old file's permission bits when it replaces one.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/abnormal_end.h"

namespace {

constexpr int TEMP_NAME_ATTEMPTS = 100;

// The file a write must replace: the target of a symbolic link, else the path itself.
std::string write_target(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;
    std::string target(real);
    std::free(real);
    return target;
}

// The process id in a temporary name of target ("<target name>.~<pid>-<n>"), 0 when
// name is not one.
long temp_owner(const std::string& name, const std::string& target_name) {
    const std::string prefix = target_name + ".~";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return 0;
    if (rest.find_first_not_of("0123456789") != dash ||
        rest.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
        return 0;
    }
    return std::strtol(rest.c_str(), nullptr, 10);
}

// Removes temporary files of target whose writing process is gone (killed before its
// commit or abandon). A process id that now names another live process keeps its file.
void remove_stale_temps(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path path(target);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string target_name = path.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const long pid = temp_owner(it->path().filename().string(), target_name);
        if (pid <= 0 || pid > INT_MAX) continue;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlink(it->path().c_str());
    }
}

int create_temp_beside(const std::string& path, std::string& temp) {
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        temp = path + ".~" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

void note_replacement_error(ReplacementFile& file) {
    if (file.error == 0) file.error = errno != 0 ? errno : EIO;
}

int begin_replacement(const std::string& path, ReplacementFile& file) {
    file = ReplacementFile{};
    if (path.empty()) {
        file.error = ENOENT;
        return 0;
    }
    file.target = write_target(path);
    remove_stale_temps(file.target);
    const int fd = create_temp_beside(file.target, file.temp);
    if (fd < 0) {
        note_replacement_error(file);
        file.temp.clear();
        return 0;
    }
    file.cleanup_slot = platform::track_for_cleanup(platform::CLEANUP_FILE, file.temp.c_str());
    struct stat old {};
    if (stat(file.target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)fchmod(fd, old.st_mode & 07777);
    file.stream = fdopen(fd, "w+b");
    if (file.stream == nullptr) {
        note_replacement_error(file);
        close(fd);
        platform::untrack_cleanup(file.cleanup_slot);
        file.cleanup_slot = -1;
        unlink(file.temp.c_str());
        file.temp.clear();
        return 0;
    }
    return 1;
}

int commit_replacement(ReplacementFile& file) {
    if (file.stream == nullptr) {
        if (file.error == 0) file.error = EBADF;
        return 0;
    }
    bool ok = true;
    errno = 0;
    if (std::ferror(file.stream) || std::fflush(file.stream) != 0 ||
        fsync(fileno(file.stream)) != 0) {
        note_replacement_error(file);
        ok = false;
    }
    errno = 0;
    if (std::fclose(file.stream) != 0 && ok) {
        note_replacement_error(file);
        ok = false;
    }
    file.stream = nullptr;
    platform::untrack_cleanup(file.cleanup_slot);
    file.cleanup_slot = -1;
    errno = 0;
    if (ok && std::rename(file.temp.c_str(), file.target.c_str()) != 0) {
        note_replacement_error(file);
        ok = false;
    }
    if (!ok) unlink(file.temp.c_str());
    file.temp.clear();
    return ok ? 1 : 0;
}

void abandon_replacement(ReplacementFile& file) {
    if (file.stream != nullptr) std::fclose(file.stream);
    file.stream = nullptr;
    platform::untrack_cleanup(file.cleanup_slot);
    file.cleanup_slot = -1;
    if (!file.temp.empty()) unlink(file.temp.c_str());
    file.temp.clear();
}

int replace_file_contents(const std::string& path, const void* data, std::size_t size,
                          int* error_out) {
    ReplacementFile file;
    int ok = begin_replacement(path, file);
    if (ok && size > 0 && std::fwrite(data, 1, size, file.stream) != size) {
        note_replacement_error(file);
        abandon_replacement(file);
        ok = 0;
    } else if (ok) {
        ok = commit_replacement(file);
    }
    if (error_out != nullptr) *error_out = ok ? 0 : file.error;
    return ok;
}
