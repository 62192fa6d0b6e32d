// Small helpers for files and path names used throughout the program.
// Paths are UTF-8 with "/" as the separator; a "\" in a name read from a file counts as a
// separator too (to_slash_path turns it into "/"), so names written on Windows still split.
// Results are std::string; a name too long for a caller's limit is refused, never cut.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Opens name with the standard buffered streams in mode ("rb", "wb+" ...). Returns the
// stream, or nullptr when it does not open; reports nothing.
std::FILE* open_file(const std::string& name, const char* mode);

// Formats one double with a printf-style format (one conversion for a double) into buffer
// of buffer_size bytes, cut to fit and always terminated. Returns the characters written,
// without the terminating zero (0 when buffer_size is 0 or the format fails).
int format_double(char* buffer, std::size_t buffer_size, const char* format, double value);

// Last occurrence of byte c in the terminated string s, or nullptr. In UTF-8 no byte of a
// multi-byte character is an ASCII byte; a string that is not valid UTF-8 is CP932, whose
// lead bytes take the next byte along uncompared (a lone lead byte at the end ends it).
const char* strrchr_dbcs(const char* s, int c);

// 1 and result := path when path names an existing file or folder and its length is below
// result_size (the room a caller has for the name and its terminating zero); otherwise 0
// and result is left untouched. Linux has no short names, so the path comes back as given.
int get_long_path(const std::string& path, std::string& result, std::size_t result_size);

// The name with every "\" replaced by "/".
std::string to_slash_path(const std::string& name);

// The file name of path (after its last "/" or "\"), without its extension when
// with_extension is 0. The extension starts at the name's last "." unless that "." is the
// name's first character (".profile" has no extension).
std::string file_name_of(const std::string& path, int with_extension);

// The folder of path up to and including its last separator, written with "/";
// empty when path holds no separator.
std::string directory_of(const std::string& path);
