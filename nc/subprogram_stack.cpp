// Sub-program call stack operations and the lookup of sub-program files by name.
#include "nc/subprogram_stack.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/subprogram_index.h"
#include "nc/nc_source.h"
#include "nc/run_hooks.h"
#include "nc/subprogram_scan.h"

// Keeps the nesting of sub-program calls and finds their files on disk. A call fills the level
// above the current depth and raises the depth only once nothing can fail any more, so a refused
// call leaves the caller's level current. return_from_subprogram either restarts the current level
// for its next run or clears it and steps back to the caller. File names go through
// resolve_subprogram_path, which walks the folders one component at a time.
SubprogramStack subprogram_stack;

namespace {

namespace fs = std::filesystem;

// Folds only the ASCII letters a to z; other bytes, such as those of Japanese file names, must
// match exactly.
bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The components of name split at "/", or false when the name may not be used.
bool split_subprogram_name(const std::string& raw, std::vector<std::string>& parts) {
    std::string name = raw;
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    // The second character is tested for ":" to refuse drive names such as C:SUB, which do not
    // begin with a slash.
    if (name.empty() || name[0] == '/' || (name.size() > 1 && name[1] == ':')) return false;
    std::size_t start = 0;
    // The bound includes name.size() so that a trailing slash yields one empty part, which is
    // dropped: "A//B/./C/" gives A, B, C.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        std::string part = name.substr(start, slash - start);
        // Only a whole component ".." is refused; a name such as "A..B" passes.
        if (part == "..") return false;
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    return !parts.empty();
}

// The entry of folder dir named part, exactly or else in any letter case ("" when none).
// Among several case variants the lexically first one is taken.
std::string find_entry(const std::string& dir, const std::string& part, bool last) {
    std::error_code ec;
    fs::path exact = fs::path(dir.empty() ? "." : dir) / part;
    fs::file_status st = fs::status(exact, ec);
    // dir is empty or ends in "/", so plain concatenation gives the path. An exact match of the
    // right kind returns without reading the folder.
    if (!ec && (last ? fs::is_regular_file(st) : fs::is_directory(st))) return dir + part;
    std::string best;
    fs::directory_iterator it(dir.empty() ? "." : dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (!same_ignoring_case(entry, part)) continue;
        // A separate error code, so that one entry whose type cannot be read is skipped without
        // ending the loop, which stops on ec.
        std::error_code sec;
        bool kind_ok = last ? it->is_regular_file(sec) : it->is_directory(sec);
        // The order of a directory listing is unspecified; keeping the smallest name makes the
        // choice repeatable.
        if (kind_ok && (best.empty() || entry < best)) best = entry;
    }
    return best.empty() ? std::string() : dir + best;
}

// Sets up level `level` of the stack as a fresh level.
void clear_level(SubprogramLevel& level) {
    // The reader must be closed before the next line replaces it, or its open file would be lost.
    if (level.file_open) platform::text_close(level.file);
    level.file = platform::TextReader{};
    level.file_open = 0;
    level.in_memory = 0;
    level.entry = 0;
    level.offset = 0;
    level.line = 0;
    level.line_open = 0;
    level.runs_left = 0;
    level.name.clear();
    level.path.clear();
}

// Counts the runs after the current one: 3 gives 2, while 1, 0, negative counts and 10000 give 0,
// that is a single run.
int runs_after_first(int runs) {
    return (runs > 1 && runs <= SUBPROGRAM_MAX_RUNS) ? runs - 1 : 0;
}

// Starts the next run of a level that has runs left; false when it has none (or its file
// no longer opens).
bool start_next_run(SubprogramLevel& level) {
    // return_from_subprogram takes false as the sign to leave the level, so a file that fails to
    // open again ends the repeats early.
    if (level.runs_left <= 0) return false;
    --level.runs_left;
    level.offset = 0;
    level.line_open = 0;
    // An in-memory level has no file to reopen: resetting the offset and the line counter is
    // enough, since entry stays the same.
    if (level.in_memory) {
        level.line = subprogram_index.start_lines[static_cast<std::size_t>(level.entry)];
        return true;
    }
    level.line = 0;
    if (level.file_open) platform::text_close(level.file);
    level.file = platform::TextReader{};
    level.file_open = platform::text_open(level.file, level.path) ? 1 : 0;
    return level.file_open == 1;
}

std::string file_name_of(const std::string& name) {
    std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::string resolve_subprogram_path(const std::string& folder, const std::string& name) {
    std::vector<std::string> parts;
    if (!split_subprogram_name(name, parts)) return std::string();
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        // Each step continues from the spelling found on disk, not from the one in the program.
        // All parts but the last must be folders, and the last a regular file.
        std::string found = find_entry(dir, parts[i], last);
        if (found.empty()) return std::string();
        dir = last ? found : found + "/";
    }
    return dir;
}

int call_subprogram_file(const std::string& name, int runs) {
    SubprogramStack& s = subprogram_stack;
    if (s.depth >= SUBPROGRAM_MAX_DEPTH) return 0;
    std::string path = resolve_subprogram_path(nc_source.nc_folder, name);
    if (path.empty()) return 0;
    // The depth test above keeps this index at 4 or less, the last element of levels.
    SubprogramLevel& level = s.levels[s.depth + 1];
    clear_level(level);
    if (!platform::text_open(level.file, path)) return 0;
    level.file_open = 1;
    level.name = file_name_of(name);
    level.path = path;
    level.runs_left = runs_after_first(runs);
    s.called_start_line = 0;
    ++s.depth;
    return 1;
}

int call_subprogram_memory(int o_number, int runs) {
    SubprogramStack& s = subprogram_stack;
    if (s.depth >= SUBPROGRAM_MAX_DEPTH || !controller_definition.memory_run) return 0;
    int entry = find_subprogram(o_number);
    if (entry < 0) return 0;
    SubprogramLevel& level = s.levels[s.depth + 1];
    clear_level(level);
    char name[32];
    // Pads to four digits: 12 becomes O0012 and 12345 stays O12345.
    std::snprintf(name, sizeof name, o_number < 1000 ? "O%04d" : "O%d", o_number);
    level.name = name;
    level.in_memory = 1;
    level.runs_left = runs_after_first(runs);
    level.entry = entry;
    level.offset = 0;
    level.line = subprogram_index.start_lines[static_cast<std::size_t>(entry)];
    s.called_start_line = level.line;
    ++s.depth;
    return 1;
}

void return_from_subprogram() {
    SubprogramStack& s = subprogram_stack;
    // The order matters: depth 0 has no level to restart, and the level is cleared below only when
    // start_next_run found no further run.
    if (s.depth < 1 || start_next_run(s.levels[s.depth])) return;
    clear_level(s.levels[s.depth]);
    --s.depth;
    if (s.depth == 0) {
        nc_source.display_line = nc_source.main_line;
        notify_editor_line(nc_source.main_line, EDITOR_LINE_SUBPROGRAM, 1);
        return;
    }
    SubprogramLevel& back = s.levels[s.depth];
    nc_source.display_line = back.line;
    // The editor is told of the line only for a caller read from the image; for a file level only
    // display_line changes.
    if (back.in_memory) notify_editor_line(back.line, EDITOR_LINE_SUBPROGRAM, 1);
}

void clear_subprogram_stack() {
    // Goes over the whole array, not just up to depth, so no level keeps a file open.
    for (SubprogramLevel& level : subprogram_stack.levels) clear_level(level);
    subprogram_stack.depth = 0;
    subprogram_stack.called_start_line = 0;
}
