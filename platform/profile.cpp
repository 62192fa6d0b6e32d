// Profile files: a reader that finds [section] key=value lines and a writer that changes
// exactly one line of the file as it is on disk.
// The file is taken as bytes: lines end with "\n" or "\r\n", names compare without ASCII
// case, and the writer copies every byte it does not change, so comments, blank lines,
// spacing and the line ending chosen by whoever wrote the file survive.
#include "platform/profile.h"


#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/replace_file.h"
#include "platform/text_file.h"

namespace platform {

ProfileState profile_state;

void reset_profile() {
    profile_state = ProfileState{};
}

namespace {

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

// One line of the file: [begin, end) is its text, next is where the following line starts.
struct LineSpan {
    std::size_t begin, end, next;
};

enum class LineKind { OTHER, SECTION, KEY };

struct ParsedLine {
    LineKind kind = LineKind::OTHER;
    std::string_view name;        // section or key name, trimmed
    std::size_t value_begin = 0;  // first byte after "=" and the blanks behind it
    std::size_t value_end = 0;    // end of the line's text
};

// Where a key is, or where it would go.
struct KeyLocation {
    std::size_t section_line = NONE;   // header line of the first matching section
    std::size_t last_key_line = NONE;  // last key line of that section
    std::size_t key_line = NONE;       // first line holding the key
};

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

// The whole file into text. False when it exists but cannot be read; a missing file
// reads as empty with missing set.
bool read_whole_file(const std::string& path, std::string& text, bool& missing) {
    text.clear();
    missing = false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        missing = errno == ENOENT;
        return missing;
    }
    char chunk[8192];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

std::vector<LineSpan> split_lines(const std::string& text) {
    std::vector<LineSpan> lines;
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        std::size_t next = nl == std::string::npos ? text.size() : nl + 1;
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        if (end > at && text[end - 1] == '\r') --end;
        lines.push_back({at, end, next});
        at = next;
    }
    return lines;
}

ParsedLine parse_line(const std::string& text, const LineSpan& span) {
    ParsedLine parsed;
    const std::string_view line =
        trim(std::string_view(text).substr(span.begin, span.end - span.begin));
    if (line.empty() || line.front() == ';') return parsed;
    if (line.front() == '[') {
        const std::size_t close = line.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::SECTION;
            parsed.name = trim(line.substr(1, close - 1));
            return parsed;
        }
    }
    const std::string_view raw = std::string_view(text).substr(span.begin, span.end - span.begin);
    const std::size_t eq_at = raw.find('=');
    if (eq_at == std::string_view::npos) return parsed;
    const std::size_t eq = span.begin + eq_at;
    parsed.name = trim(raw.substr(0, eq_at));
    if (parsed.name.empty()) return parsed;
    parsed.kind = LineKind::KEY;
    parsed.value_begin = eq + 1;
    while (parsed.value_begin < span.end && is_blank(text[parsed.value_begin])) {
        ++parsed.value_begin;
    }
    parsed.value_end = span.end;
    return parsed;
}

KeyLocation locate(const std::string& text, const std::vector<LineSpan>& lines,
                   const std::string& section, const std::string& key) {
    KeyLocation where;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = parse_line(text, lines[i]);
        if (parsed.kind == LineKind::SECTION) {
            if (where.section_line != NONE) break;  // the first matching section ended
            if (same_name(parsed.name, section)) where.section_line = i;
        } else if (parsed.kind == LineKind::KEY && where.section_line != NONE) {
            where.last_key_line = i;
            if (where.key_line == NONE && same_name(parsed.name, key)) where.key_line = i;
        }
    }
    return where;
}

// The value as stored: trimmed, one pair of matching quotes removed.
std::string_view stored_value(const std::string& text, const ParsedLine& parsed) {
    std::string_view v = trim(
        std::string_view(text).substr(parsed.value_begin, parsed.value_end - parsed.value_begin));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    return v;
}

bool has_line_break(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

bool writable_names(const std::string& section, const std::string& key, const std::string& value) {
    if (section.empty() || key.empty()) return false;
    if (has_line_break(section) || has_line_break(key) || has_line_break(value)) return false;
    if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) return false;
    if (trim(section).size() != section.size() || trim(key).size() != key.size()) return false;
    return key.front() != ';' && key.front() != '[';
}

// The line ending the file uses already (its first one), "\n" for a file without one.
std::string line_ending_of(const std::string& text) {
    const std::size_t nl = text.find('\n');
    return (nl != std::string::npos && nl > 0 && text[nl - 1] == '\r') ? "\r\n" : "\n";
}

// The file's text with the one line for [section] key changed or added.
std::string edited_text(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value) {
    const std::vector<LineSpan> lines = split_lines(text);
    const KeyLocation where = locate(text, lines, section, key);
    const std::string eol = line_ending_of(text);
    const std::string pair = key + "=" + value;
    std::string out = text;
    if (where.key_line != NONE) {
        const ParsedLine parsed = parse_line(text, lines[where.key_line]);
        out.replace(parsed.value_begin, parsed.value_end - parsed.value_begin, value);
    } else if (where.section_line != NONE) {
        const std::size_t after =
            where.last_key_line != NONE ? where.last_key_line : where.section_line;
        const LineSpan& line = lines[after];
        if (line.next > line.end) {
            out.insert(line.next, pair + eol);
        } else {
            out.insert(line.end, eol + pair);  // the last line had no line ending
        }
    } else {
        if (!out.empty() && out.back() != '\n') out += eol;
        out += "[" + section + "]" + eol + pair + eol;
    }
    return out;
}

// Replaces path with data through a temporary file beside it (see replace_file.h). The
// test hook fail_write_after_bytes stops the write part-way, as a full disk would.
bool replace_file(const std::string& path, const std::string& data) {
    ReplacementFile out;
    if (!begin_replacement(path, out)) return false;
    std::size_t limit = data.size();
    if (profile_state.fail_write_after_bytes >= 0 &&
        static_cast<std::size_t>(profile_state.fail_write_after_bytes) < limit) {
        limit = static_cast<std::size_t>(profile_state.fail_write_after_bytes);
    }
    if (std::fwrite(data.data(), 1, limit, out.stream) != limit || limit != data.size()) {
        abandon_replacement(out);
        return false;
    }
    return commit_replacement(out) == 1;
}

}  // namespace

std::string profile_get_string(const std::string& section, const std::string& key,
                               const std::string& fallback, const std::string& file) {
    std::string text;
    bool missing = false;
    if (!read_whole_file(file, text, missing) || missing) return fallback;
    const std::vector<LineSpan> lines = split_lines(text);
    const KeyLocation where = locate(text, lines, section, key);
    if (where.key_line == NONE) return fallback;
    const std::string value(stored_value(text, parse_line(text, lines[where.key_line])));
    return is_valid_utf8(value.data(), value.size()) ? value : cp932_to_utf8(value);
}

int profile_get_int(const std::string& section, const std::string& key, int fallback,
                    const std::string& file) {
    const std::string value = profile_get_string(section, key, "", file);
    if (value.empty()) return fallback;
    const long long n = std::strtoll(value.c_str(), nullptr, 10);
    if (n > INT_MAX) return INT_MAX;
    if (n < INT_MIN) return INT_MIN;
    return static_cast<int>(n);
}

bool profile_write_string(const std::string& section, const std::string& key,
                          const std::string& value, const std::string& file) {
    if (!writable_names(section, key, value)) return false;
    std::string text;
    bool missing = false;
    if (!read_whole_file(file, text, missing)) return false;
    return replace_file(file, edited_text(text, section, key, value));
}

}  // namespace platform
