// Reading hand-written text files as lines: each physical line is read whole, its line
// ending reduced to "\n", converted from CP932 when it is not valid UTF-8, and then handed
// out in chunks that fit the caller's line buffer. A chunk never ends inside a UTF-8
// character, so every chunk is valid UTF-8 by itself.
#include "platform/text_file.h"

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

// Length of the UTF-8 sequence starting at p (at most `left` bytes), 0 when invalid.
std::size_t utf8_sequence_length(const unsigned char* p, std::size_t left) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (left < len || p[1] < lo || p[1] > hi) return 0;
    for (std::size_t k = 2; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
    }
    return len;
}

// Reads one physical line (through its "\n", if any) and appends it to out.
// False when nothing was read.
bool read_physical_line(std::FILE* file, std::string& out) {
    out.clear();
    char chunk[4096];
    for (;;) {
        std::size_t n = 0;
        int c = 0;
        while (n < sizeof chunk && (c = getc_unlocked(file)) != EOF) {
            chunk[n++] = static_cast<char>(c);
            if (c == '\n') break;
        }
        out.append(chunk, n);
        if (c == EOF || c == '\n') return !out.empty();
    }
}

// Replaces the line ending by a single "\n" and converts the text before it when it is
// not valid UTF-8.
void normalise_line(std::string& line) {
    bool newline = false;
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        newline = true;
    }
    if (!is_valid_utf8(line.data(), line.size())) line = cp932_to_utf8(line);
    if (newline) line.push_back('\n');
}

// Number of bytes of text[at..] that make up a chunk of at most max_chars bytes without
// cutting a character (at least one whole character).
std::size_t chunk_length(const std::string& text, std::size_t at, std::size_t max_chars) {
    const std::size_t left = text.size() - at;
    if (left <= max_chars) return left;
    std::size_t cut = max_chars;
    while (cut > 0 && (static_cast<unsigned char>(text[at + cut]) & 0xC0) == 0x80) --cut;
    if (cut > 0) return cut;
    // A single character wider than max_chars still goes out whole.
    cut = 1;
    while (cut < left && (static_cast<unsigned char>(text[at + cut]) & 0xC0) == 0x80) ++cut;
    return cut;
}

}  // namespace

bool is_valid_utf8(const char* data, std::size_t size) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    std::size_t at = 0;
    while (at < size) {
        const std::size_t len = utf8_sequence_length(p + at, size - at);
        if (len == 0) return false;
        at += len;
    }
    return true;
}

std::string cp932_to_utf8(const std::string& text) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without the converter keep what is plain ASCII.
        for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        return out;
    }
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char buffer[1024];
    while (in_left > 0) {
        char* dst = buffer;
        std::size_t dst_left = sizeof buffer;
        const std::size_t r = iconv(cd, &in, &in_left, &dst, &dst_left);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // An undecodable byte, or a lead byte cut off at the end: mark it and go on.
        out.push_back('?');
        ++in;
        --in_left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

bool text_open(TextReader& reader, const std::string& path) {
    text_close(reader);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    struct stat st {};
    if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(file);
        return false;
    }
    reader.file = file;
    return true;
}

bool text_read_line(TextReader& reader, std::string& line, std::size_t max_chars) {
    line.clear();
    if (max_chars == 0) max_chars = 1;
    if (reader.pending_at >= reader.pending.size()) {
        reader.pending.clear();
        reader.pending_at = 0;
        if (reader.file == nullptr || !read_physical_line(reader.file, reader.pending)) {
            return false;
        }
        if (reader.at_start) {
            reader.at_start = false;
            if (reader.pending.compare(0, 3, "\xEF\xBB\xBF") == 0) reader.pending.erase(0, 3);
        }
        normalise_line(reader.pending);
        if (reader.pending.empty()) return text_read_line(reader, line, max_chars);
    }
    const std::size_t n = chunk_length(reader.pending, reader.pending_at, max_chars);
    line.assign(reader.pending, reader.pending_at, n);
    reader.pending_at += n;
    return true;
}

void text_close(TextReader& reader) {
    if (reader.file != nullptr) std::fclose(reader.file);
    reader = TextReader{};
}

}  // namespace platform
