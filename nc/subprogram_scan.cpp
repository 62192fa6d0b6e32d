// The sub-program index of a memory run. A physical line arrives from the text reader
// in chunks of at most 255 bytes; the chunks are copied to the image one after the
// other, so the image holds each physical line whole, ended by one zero byte.
#include "nc/subprogram_scan.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "definitions/controller_definition.h"
#include "definitions/subprogram_index.h"
#include "nc/block_text.h"
#include "nc/nc_source.h"
#include "nc/reader_plugin.h"
#include "nc/word_readers.h"

namespace {

// Scan state of the index.
constexpr int SCAN_MAIN = 0;
constexpr int SCAN_BETWEEN = 1;
constexpr int SCAN_INSIDE = 2;

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Position of the first letter, "(", ";" or newline at or after pos (or the end).
std::size_t first_mark(const std::string& line, std::size_t pos) {
    while (pos < line.size()) {
        char c = line[pos];
        if (is_letter(c) || c == '(' || c == ';' || c == '\n') return pos;
        ++pos;
    }
    return pos;
}

bool text_at(const std::string& line, std::size_t pos, const char* word) {
    return line.compare(pos, std::char_traits<char>::length(word), word) == 0;
}

// The end codes among the M words of a line, wherever they stand (comments passed over):
// M30 or M02 ends the main program, M99 a sub-program, by their numbers as the block
// interpreter reads them.
struct LineEndCodes {
    bool program_end = false;
    bool subprogram_end = false;
};

LineEndCodes end_codes_of(const std::string& line) {
    LineEndCodes codes;
    const char* text = line.c_str();
    for (std::size_t p = 0; p < line.size(); ++p) {
        char c = line[p];
        if (c == ';' && semicolon_ends_block()) break;
        if (c == '(') {
            p = line.find(')', p);
            if (p == std::string::npos) break;
        } else if (c == 'M') {
            int q = static_cast<int>(p) + 1;
            int m = parse_int_word(q, text);
            codes.program_end = codes.program_end || m == 30 || m == 2;
            codes.subprogram_end = codes.subprogram_end || m == 99;
            p = static_cast<std::size_t>(q) - 1;
        }
    }
    return codes;
}

struct IndexScan {
    int state = SCAN_MAIN;
    int completing = 0;    // the line being read closes the open entry
    int entry_offset = 0;  // image offset of the open entry's O line
};

// Applies the first mark of a physical line to the scan state.
void scan_line_start(IndexScan& scan, const std::string& line, int line_offset, int line_number) {
    SubprogramIndex& index = subprogram_index;
    std::size_t p = first_mark(line, 0);
    if (p < line.size() && (line[p] == 'N' || line[p] == 'n')) p = first_mark(line, p + 1);
    if (p >= line.size()) return;
    char c = line[p];
    LineEndCodes codes = end_codes_of(line);
    if (c == 'O' && scan.state != SCAN_MAIN) {
        if (index.count >= static_cast<int>(index.o_numbers.size())) return;
        std::size_t slot = static_cast<std::size_t>(index.count);
        index.o_numbers[slot] = std::atoi(line.c_str() + p + 1);
        index.start_lines[slot] = line_number;
        index.offsets[slot] = line_offset;
        scan.entry_offset = line_offset;
        scan.state = SCAN_INSIDE;
    } else if (codes.program_end) {
        scan.state = SCAN_BETWEEN;
    } else if (codes.subprogram_end && scan.state == SCAN_INSIDE) {
        scan.completing = 1;
    } else if (c == 'R' && text_at(line, p + 1, "TS") && scan.state == SCAN_INSIDE &&
               controller_definition.dialect_osp) {
        scan.completing = 1;
    }
}

// Closes the open entry once its end line has been copied whole.
void finish_entry(IndexScan& scan) {
    SubprogramIndex& index = subprogram_index;
    scan.completing = 0;
    scan.state = SCAN_BETWEEN;
    std::size_t slot = static_cast<std::size_t>(index.count);
    index.lengths[slot] = static_cast<int>(index.image.size()) - scan.entry_offset;
    ++index.count;
}

std::int64_t file_time_ns(const std::string& path, bool& ok) {
    std::error_code ec;
    auto t = std::filesystem::last_write_time(path, ec);
    ok = !ec;
    if (ec) return 0;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// Copies the program's lines into the image and records the entries.
void scan_program(platform::TextReader& reader) {
    SubprogramIndex& index = subprogram_index;
    IndexScan scan;
    int line_number = 0;
    bool line_open = false;
    std::string line;
    while (platform::text_read_line(reader, line, NC_BLOCK_MAX_CHARS)) {
        bool first_chunk = !line_open;
        bool ends_line = !line.empty() && line.back() == '\n';
        line_open = !ends_line;
        if (index.count == 0 && scan.state == SCAN_MAIN) {
            index.main_size += static_cast<int>(line.size());
        }
        int length = static_cast<int>(line.size());
        apply_replace_rules(length, line);
        int line_offset = static_cast<int>(index.image.size());
        for (char c : line) index.image.push_back(c == '\n' ? '\0' : c);
        if (first_chunk) scan_line_start(scan, line, line_offset, line_number);
        if (ends_line) {
            ++line_number;
            if (scan.completing) finish_entry(scan);
        }
    }
    if (line_open) {
        index.image.push_back('\0');
        if (scan.completing) finish_entry(scan);
    }
}

}  // namespace

void build_subprogram_index() {
    SubprogramIndex& index = subprogram_index;
    if (reader_registers.active || !subprogram_index_allocated(index)) return;
    bool ok = false;
    std::int64_t time = file_time_ns(nc_source.nc_path, ok);
    if (ok && time == index.image_time && index.image_time != 0) return;
    index.image.clear();
    index.count = 0;
    index.main_size = 0;
    index.image_time = ok ? time : 0;
    set_nc_path(nc_source.nc_path);
    platform::TextReader reader;
    if (!ok || !platform::text_open(reader, nc_source.nc_path)) return;
    std::error_code ec;
    auto size = std::filesystem::file_size(nc_source.nc_path, ec);
    if (!ec) index.image.reserve(static_cast<std::size_t>(size) + 1);
    scan_program(reader);
    platform::text_close(reader);
}

int find_subprogram(int o_number) {
    const SubprogramIndex& index = subprogram_index;
    for (int i = 0; i < index.count; ++i) {
        if (index.o_numbers[static_cast<std::size_t>(i)] == o_number) return i;
    }
    return -1;
}
