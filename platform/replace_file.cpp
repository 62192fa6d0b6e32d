// Temporary file beside the target, then a rename: the rename is atomic within one folder,
// so readers see either the old file or the complete new one. The temporary name carries
// the process id and an attempt number and is created exclusively, so two writers never
// share one. The new file gets the old file's permission bits when it replaces one.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
    const int fd = create_temp_beside(file.target, file.temp);
    if (fd < 0) {
        note_replacement_error(file);
        file.temp.clear();
        return 0;
    }
    struct stat old {};
    if (stat(file.target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)fchmod(fd, old.st_mode & 07777);
    file.stream = fdopen(fd, "w+b");
    if (file.stream == nullptr) {
        note_replacement_error(file);
        close(fd);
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
