// Reading STL files triangle by triangle: kind detection, the ASCII keyword scan and the
// binary facet records. A triangle is delivered only when it is whole: an ASCII loop
// needs three vertex lines before its "endloop" (further vertices are ignored), a binary
// facet all of its 50 bytes; a triangle with a non-finite coordinate is skipped.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "workpiece/stl_export.h"
#include "workpiece/stl_import.h"

namespace {

// Works out which STL variant a file holds, then hands out its triangles one per call from an open
// StlReader. Opening leaves the stream at the first line of an ASCII file, or just behind the
// header and facet count of a binary one, and each later call reads on from there. The reader
// carries the stream, the facets still due and the bytes consumed between calls. A result of 1
// means a triangle was delivered, 0 that none is left or nothing is open.
constexpr std::size_t DETECT_BYTES = 256;
// A match at the last position, 249, ends at byte 253, still inside the 256 bytes read for
// detection.
constexpr std::size_t FACET_SEARCH_POSITIONS = 250;
constexpr std::size_t READ_BUFFER_BYTES = std::size_t{1} << 20;
constexpr std::size_t FACET_FLOATS = 12;  // normal and three vertices

// A text that ends before the word fails at its terminator, so terminated text is not read past
// its end. Text without a terminator must hold at least as many characters as the word.
bool starts_with_nocase(const char* text, const char* word) {
    for (; *word != '\0'; ++text, ++word) {
        if (std::tolower(static_cast<unsigned char>(*text)) !=
            std::tolower(static_cast<unsigned char>(*word)))
            return false;
    }
    return true;
}

bool is_number_start(char c) {
    // strchr also finds the terminator of its own string, so '\0' has to be excluded separately.
    return std::strchr("1234567890-.", c) != nullptr && c != '\0';
}

// Reads up to count numbers from text: each starts at the first number character from the
// cursor, the next is searched after the following blank or tab. Returns how many.
int read_numbers(const char* text, double* out, int count) {
    int n = 0;
    const char* p = text;
    while (n < count) {
        while (*p != '\0' && !is_number_start(*p)) ++p;
        if (*p == '\0') break;
        out[n++] = std::strtod(p, nullptr);
        while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    }
    return n;
}

// Tests the vertices only; a non-finite normal does not hold a triangle back.
bool finite_triangle(const StlTriangle& t) {
    for (const auto& v : t.v)
        for (double c : v)
            if (!std::isfinite(c)) return false;
    return true;
}

// Reads one line (any length) into line; false at the end of the file.
bool read_line(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(f)) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    // The newline stays in the line, so a blank line still has length 1 and only the end of the
    // file gives an empty one. A last line without a newline is delivered too.
    return !line.empty();
}

struct AsciiLoop {
    int vertices = 0;
    StlTriangle t;
};

// What one ASCII line does to the loop: 1 when it completed a triangle, -1 at the end of
// the model, else 0.
int scan_ascii_line(const char* line, AsciiLoop& loop) {
    // The first of these letters must begin a keyword, as there is no second search along the
    // line. A "solid" line stops at its s, matches no branch and gives 0.
    const char* k = line;
    while (*k != '\0' && std::strchr("efsovEFSOV", *k) == nullptr) ++k;
    if (*k == '\0') return 0;
    if (starts_with_nocase(k, "endloop") || starts_with_nocase(k, "end loop")) {
        // The count restarts even after an incomplete loop, so its vertices cannot complete the
        // next one.
        const bool whole = loop.vertices == 3;
        loop.vertices = 0;
        return whole ? 1 : 0;
    }
    if (starts_with_nocase(k, "endsolid") || starts_with_nocase(k, "end solid")) return -1;
    if (starts_with_nocase(k, "endfacet") || starts_with_nocase(k, "end facet")) return 0;
    if (starts_with_nocase(k, "facet")) {
        const char* after = k + 5;
        while (*after == ' ' || *after == '\t') ++after;
        while (*after != '\0' && *after != ' ' && *after != '\t') ++after;  // the word "normal"
        // Numbers absent from the line stay 0: "facet normal 0 1" gives the normal (0, 1, 0).
        double n[3] = {0.0, 0.0, 0.0};
        read_numbers(after, n, 3);
        for (int i = 0; i < 3; ++i) loop.t.normal[i] = n[i];
    } else if (starts_with_nocase(k, "outer")) {
        loop.vertices = 0;
    } else if (starts_with_nocase(k, "vertex")) {
        if (loop.vertices >= 3) return 0;
        double v[3] = {0.0, 0.0, 0.0};
        // A faulty line still takes its slot. The loop then reaches three vertices and
        // finite_triangle drops it whole, instead of a triangle being built from the wrong points.
        if (read_numbers(k + 6, v, 3) < 3) v[0] = v[1] = v[2] = NAN;  // never a whole vertex
        for (int i = 0; i < 3; ++i) loop.t.v[loop.vertices][i] = v[i];
        ++loop.vertices;
    }
    return 0;
}

int next_ascii_triangle(StlReader& r, StlTriangle& t) {
    std::string line;
    AsciiLoop loop;
    while (read_line(r.stream, line)) {
        r.bytes_read += line.size();
        const int done = scan_ascii_line(line.c_str(), loop);
        if (done < 0) return 0;
        // A loop with a non-finite vertex is passed over and reading goes on, so t is written only
        // on success.
        if (done > 0 && finite_triangle(loop.t)) {
            t = loop.t;
            return 1;
        }
    }
    return 0;
}

// Fills t before testing it, so after a result of 0 its content may come from a rejected facet.
int next_binary_triangle(StlReader& r, StlTriangle& t) {
    unsigned char record[STL_RECORD_BYTES];
    while (r.facets_left > 0) {
        // The header may promise more facets than the file holds. Clearing the count makes later
        // calls return 0 without reading again.
        if (std::fread(record, 1, sizeof record, r.stream) != sizeof record) {
            r.facets_left = 0;
            return 0;
        }
        --r.facets_left;
        r.bytes_read += STL_RECORD_BYTES;
        float values[FACET_FLOATS];
        // Copies the 48 bytes of the twelve floats; the last two bytes of the record are not used.
        std::memcpy(values, record, sizeof values);
        if (r.kind == STL_KIND_BINARY_BIG) byte_swap_32(values, FACET_FLOATS);
        for (int i = 0; i < 3; ++i) t.normal[i] = values[i];
        // Values 0 to 2 are the normal, so vertex k starts at 3 + 3k: vertex 1 is values 6 to 8.
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) t.v[k][i] = values[3 + 3 * k + i];
        if (finite_triangle(t)) return 1;
    }
    return 0;
}

}  // namespace

// Reverses each 4-byte group in place, floats and integers alike; count is in values, not bytes.
void byte_swap_32(void* values, std::size_t count) {
    auto* p = static_cast<unsigned char*>(values);
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        std::swap(p[0], p[3]);
        std::swap(p[1], p[2]);
    }
}

int detect_stl_kind(const std::string& path) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (f == nullptr) return STL_KIND_UNKNOWN;
    unsigned char head[DETECT_BYTES] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    const bool sized = fseeko(f, 0, SEEK_END) == 0;
    const off_t end = sized ? ftello(f) : -1;
    std::fclose(f);
    if (end <= 0) return STL_KIND_UNKNOWN;
    const std::uint64_t size = static_cast<std::uint64_t>(end);
    // Whole records that fit behind the first 84 bytes: 284 bytes give 200 / 50 = 4, and so do
    // 300. The floor of 84 keeps the unsigned subtraction from wrapping on short files.
    const std::uint64_t n = ((size < 84 ? 84 : size) - 84) / STL_RECORD_BYTES;
    std::uint32_t c = 0;
    std::memcpy(&c, head + STL_HEADER_BYTES, sizeof c);
    std::uint32_t swapped = c;
    byte_swap_32(&swapped, 1);
    // The size match comes before the text search, so a binary file whose header text contains
    // "facet" is still taken as binary.
    if (n == c) return STL_KIND_BINARY;
    if (n == swapped) return STL_KIND_BINARY_BIG;
    const std::size_t positions = got < FACET_SEARCH_POSITIONS ? got : FACET_SEARCH_POSITIONS;
    for (std::size_t i = 0; i + 5 <= got && i < positions; ++i)
        if (starts_with_nocase(reinterpret_cast<const char*>(head) + i, "facet"))
            return STL_KIND_ASCII;
    // Accepts data behind the last facet: 684 bytes have room for 12 records, so a stored count of
    // 10 passes.
    if (c != 0 && n != 0 && n >= c) return STL_KIND_BINARY;
    return STL_KIND_UNKNOWN;
}

// Closes whatever the reader held first, so its stream must be null or open on entry. After a
// failure the stream is null and next_stl_triangle returns 0.
int open_stl_reader(StlReader& reader, const std::string& path, int kind) {
    close_stl_reader(reader);
    reader.kind = kind;
    reader.bytes_read = 0;
    reader.facets_left = 0;
    if (kind != STL_KIND_ASCII && kind != STL_KIND_BINARY && kind != STL_KIND_BINARY_BIG &&
        kind != STL_KIND_DME)
        return 0;
    reader.stream =
        path.empty() ? nullptr : std::fopen(path.c_str(), kind == STL_KIND_ASCII ? "r" : "rb");
    if (reader.stream == nullptr) return 0;
    // The buffer has to be set before the first read from the stream.
    std::setvbuf(reader.stream, nullptr, _IOFBF, READ_BUFFER_BYTES);
    if (kind == STL_KIND_ASCII) return 1;
    unsigned char header[STL_HEADER_BYTES + 4];
    if (std::fread(header, 1, sizeof header, reader.stream) != sizeof header) {
        close_stl_reader(reader);
        return 0;
    }
    std::memcpy(&reader.facets_left, header + STL_HEADER_BYTES, 4);
    if (kind == STL_KIND_BINARY_BIG) byte_swap_32(&reader.facets_left, 1);
    reader.bytes_read = sizeof header;
    return 1;
}

// May be called repeatedly, since the stream is nulled; kind and bytes_read keep their values.
void close_stl_reader(StlReader& reader) {
    if (reader.stream != nullptr) std::fclose(reader.stream);
    reader.stream = nullptr;
    reader.facets_left = 0;
}

int next_stl_triangle(StlReader& reader, StlTriangle& t) {
    if (reader.stream == nullptr) return 0;
    return reader.kind == STL_KIND_ASCII ? next_ascii_triangle(reader, t)
                                         : next_binary_triangle(reader, t);
}
