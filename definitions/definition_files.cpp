// The watched definition files and the file-time lookup their readers share.
#include "definitions/definition_files.h"

#include <sys/stat.h>

// Holds the one shared watch record, and uses stat both to take a file's time and to turn away
// folders before opening.
DefinitionFiles definition_files;

void reset_definition_files() { definition_files = DefinitionFiles{}; }

int read_file_write_time(const std::string& path, FileTime& time) {
    time = FileTime{};
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return 0;
    time.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    time.nanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return 1;
}

int open_definition_file(platform::TextReader& reader, const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a folder is turned away like the folder itself.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return 0;
    return platform::text_open(reader, path) ? 1 : 0;
}
