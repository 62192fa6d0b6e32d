// Offset-memory write-back; see offset_writeback.h. The file is read whole as bytes and
// cut at its newlines, so lines the rewrite does not touch are copied byte for byte
// (their line ends, their code page). New and rewritten lines take the line end of the
// file's first line. Entry numbers are recognised exactly as the reader reads them.
// Replacing the file: name.new is created afresh (a stale entry of that name is removed,
// never followed), written and synced, the old file is linked (or copied) to name.bak,
// then name.new is renamed over the name; any failure removes name.new. A controller file
// reached through a symbolic link is replaced at the file the link points to, so the
// link stays and its target does not go stale.
#include "definitions/offset_writeback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/definition_files.h"
#include "definitions/offset_memory.h"
#include "definitions/text_syntax.h"

namespace {

constexpr int TOOL_NUMBERS = OFFSET_NUMBERS;       // D/H numbers 0..999; appended from 1
constexpr int WORK_ENTRIES = WORK_OFFSET_ENTRIES;  // WK 0..200; appended from 1

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool read_whole_file(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// The file's lines, each with its own line end ("\n" or "\r\n"; the last may have none).
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = (end == std::string::npos) ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

std::string line_end_of(const std::vector<std::string>& lines) {
    if (!lines.empty() && lines[0].size() >= 2 &&
        lines[0].compare(lines[0].size() - 2, 2, "\r\n") == 0) {
        return "\r\n";
    }
    return "\n";
}

// The formatted line, however long the numbers make it.
std::string format_line(const char* format, int number, double a, double b, double c) {
    const int length = std::snprintf(nullptr, 0, format, number, a, b, c);
    if (length < 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, number, a, b, c);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Position after "MEMORY" and the blanks and "=" that follow, or -1 for another line.
int memory_entry_position(const std::string& line) {
    if (!matches_word(line.c_str(), "MEMORY")) return -1;
    int pos = 6;
    skip_blanks_equals(pos, line.c_str());
    return pos;
}

// The D or H number of a MEMORY line or a short offset line of that letter, or -1.
int tool_line_number(const std::string& line, char letter) {
    int pos = memory_entry_position(line);
    if (pos < 0) pos = 0;
    if (upper(line[pos]) != letter) return -1;
    ++pos;
    int number = read_digit_run(pos, line.c_str());
    return number < TOOL_NUMBERS ? number : -1;
}

// The line for tool offset n, "" when its values are zero.
std::string tool_line(int which, int n, const std::string& eol) {
    const OffsetMemory& m = offset_memory;
    float value = which == 0 ? m.d_offsets[n] : m.h_offsets[n];
    float second = which == 0 ? m.d_offsets_2[n] : m.h_offsets_2[n];
    if (controller_definition.offset_memory_type == 1) {
        if (value == 0.0f) return std::string();
        const char* format = which == 0 ? "MEMORY D%02d= %f" : "MEMORY H%02d= %f";
        return format_line(format, n, value, 0.0, 0.0) + eol;
    }
    if (value == 0.0f && second == 0.0f) return std::string();
    const char* format = which == 0 ? "MEMORY D%02d= %f,%f" : "MEMORY H%02d= %f,%f";
    return format_line(format, n, value, second, 0.0) + eol;
}

bool work_entry_is_zero(int entry) {
    const double* xyz = offset_memory.work_offsets[entry];
    return xyz[0] == 0.0 && xyz[1] == 0.0 && xyz[2] == 0.0;
}

// The WK (g5 false) or G5 (g5 true) line of a work-offset entry, "" when it is zero.
std::string work_line(int entry, bool g5, const std::string& eol) {
    if (work_entry_is_zero(entry)) return std::string();
    const double* xyz = offset_memory.work_offsets[entry];
    if (g5) return format_line("MEMORY G5%d= (%f,%f,%f)", entry + 3, xyz[0], xyz[1], xyz[2]) + eol;
    return format_line("MEMORY WK%d= (%f,%f,%f)", entry, xyz[0], xyz[1], xyz[2]) + eol;
}

// The work-offset entry of a MEMORY WK/G5 line and whether it is a G5 line; -1 otherwise.
int work_line_entry(const std::string& line, bool& g5) {
    int pos = memory_entry_position(line);
    if (pos < 0) return -1;
    g5 = matches_word(line.c_str() + pos, "G5");
    if (!g5 && !matches_word(line.c_str() + pos, "WK")) return -1;
    pos += 2;
    int number = read_digit_run(pos, line.c_str());
    if (g5) return (number >= 3 && number <= 9) ? number - 3 : -1;
    return number < WORK_ENTRIES ? number : -1;
}

// Creates path as a new file (never through a link, never over an existing entry) and
// writes text to it; every write, the sync and the close are checked. A file it created
// and could not complete is removed.
bool write_all(const std::string& path, const std::string& text, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0 && errno != EINVAL) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// name.bak := the current file, by a hard link or else a copy; the file itself stays.
bool keep_backup(const std::string& name, const std::string& backup) {
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
    if (::link(name.c_str(), backup.c_str()) == 0) return true;
    std::error_code error;
    return std::filesystem::copy_file(name, backup,
                                      std::filesystem::copy_options::overwrite_existing, error) &&
           !error;
}

// Removes a name.new left by an earlier rewrite; the entry itself, whatever it is, never
// the file a link there points to. False when something that is not a file stands there.
bool remove_stale_new(const std::string& fresh) {
    struct stat info {};
    if (::lstat(fresh.c_str(), &info) != 0) return errno == ENOENT;
    if (S_ISDIR(info.st_mode)) return false;
    return ::unlink(fresh.c_str()) == 0;
}

// Replaces the controller definition by `text`. Returns 1 on success, 0 (file untouched).
int replace_controller_file(const std::string& link_name, const std::string& text) {
    struct stat info {};
    if (::stat(link_name.c_str(), &info) != 0) return 0;
    std::error_code error;
    const std::string name = std::filesystem::canonical(link_name, error).string();
    if (error) return 0;
    const std::string fresh = name + ".new";
    const std::string backup = name + ".bak";
    if (!remove_stale_new(fresh)) return 0;
    if (!write_all(fresh, text, info.st_mode & 07777)) return 0;
    if (!keep_backup(name, backup) || std::rename(fresh.c_str(), name.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return 0;
    }
    read_file_write_time(link_name, definition_files.controller.time);
    return 1;
}

// The controller definition's lines and its line end; false when it cannot be read.
bool load_controller_file(std::vector<std::string>& lines, std::string& eol) {
    std::string text;
    const std::string& name = definition_files.controller.name;
    if (name.empty() || !read_whole_file(name, text)) return false;
    lines = split_lines(text);
    eol = line_end_of(lines);
    return true;
}

// Ends `out` with a line end before lines are appended to it.
void end_last_line(std::string& out, const std::string& eol) {
    if (!out.empty() && out.back() != '\n') out += eol;
}

}  // namespace

int save_tool_offset_memories(int which) {
    if (which != 0 && which != 1) return 0;
    std::vector<std::string> lines;
    std::string eol;
    if (!load_controller_file(lines, eol)) return 0;
    const char letter = which == 0 ? 'D' : 'H';
    std::vector<char> written(TOOL_NUMBERS, 0);
    std::string out;
    for (const std::string& line : lines) {
        int n = tool_line_number(line, letter);
        if (n < 0) {
            out += line;
            continue;
        }
        out += tool_line(which, n, eol);
        written[n] = 1;
    }
    std::string appended;
    for (int n = 1; n < TOOL_NUMBERS; ++n) {
        if (!written[n]) appended += tool_line(which, n, eol);
    }
    if (!appended.empty()) end_last_line(out, eol);
    return replace_controller_file(definition_files.controller.name, out + appended);
}

int save_work_offset_memories() {
    std::vector<std::string> lines;
    std::string eol;
    if (!load_controller_file(lines, eol)) return 0;
    std::vector<char> written(WORK_ENTRIES, 0);
    std::string out;
    for (const std::string& line : lines) {
        bool g5 = false;
        int entry = work_line_entry(line, g5);
        if (entry < 0) {
            out += line;
            continue;
        }
        out += work_line(entry, g5, eol);
        written[entry] = 1;
    }
    bool g5_names = controller_definition.dialect == DIALECT_DEFAULT;
    std::string appended;
    for (int entry = 1; entry < WORK_ENTRIES; ++entry) {
        if (!written[entry]) appended += work_line(entry, g5_names && entry <= 6, eol);
    }
    if (!appended.empty()) end_last_line(out, eol);
    return replace_controller_file(definition_files.controller.name, out + appended);
}
