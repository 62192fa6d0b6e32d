// Line reader for the text files users write by hand (definition files, settings, NC).
// LF and CRLF both end a line and the line is handed out with a single "\n" at its end;
// a last line without a line ending is handed out as it is. A UTF-8 byte-order mark at
// the start of the file is skipped.
// A physical line that is not valid UTF-8 is taken as CP932 and converted to UTF-8 first;
// then it is cut into chunks of at most max_chars bytes, "\n" included (the tail of a long
// line becomes the next line, as a fixed-size line buffer would do), never inside a UTF-8
// character.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

struct TextReader {
    std::FILE* file = nullptr;
    std::string pending;         // converted physical line not yet handed out
    std::size_t pending_at = 0;  // first byte of `pending` not yet handed out
    bool at_start = true;        // nothing read yet (a byte-order mark may follow)
};

// Opens path for reading. Returns false when it does not open or is a folder.
bool text_open(TextReader& reader, const std::string& path);

// Next line or chunk into `line`: at most max_chars bytes (a chunk always holds at least one
// whole character), ending with the "\n" when the line's end falls within it.
// Returns false, with `line` empty, at the end of the file or on a read error.
bool text_read_line(TextReader& reader, std::string& line, std::size_t max_chars = 1023);

// Closes the file; safe on a reader that is not open.
void text_close(TextReader& reader);

// True when bytes [data, data+size) are valid UTF-8 (shortest forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(const char* data, std::size_t size);

// CP932 (Shift-JIS) text converted to UTF-8; undecodable bytes become "?".
std::string cp932_to_utf8(const std::string& text);

}  // namespace platform
