// Profile (INI) files with the semantics the settings file relies on:
// sections and keys compare without case over the whole name, the first matching section
// and the first matching key in it win, values are trimmed and lose one pair of
// surrounding quotes, there are no inline comments; a line whose first non-blank is ";"
// is a comment. A value that is not valid UTF-8 is read as CP932.
// A write re-reads the file and replaces or adds exactly one line, keeping every other byte
// and the file's line ending; a missing file or section is created. Files are written
// through a temporary file and a rename, so a failed write leaves the old file whole.
#pragma once

#include <string>

namespace platform {

// Module state: a hook for tests that makes the next profile writes fail part-way.
struct ProfileState {
    long fail_write_after_bytes = -1;  // >= 0: writes stop after this many bytes and fail
};
extern ProfileState profile_state;

// Returns `profile_state` to its start values.
void reset_profile();

// The value of [section] key in file, or fallback when the file, section or key is missing.
// A key that is present with an empty value gives "".
std::string profile_get_string(const std::string& section, const std::string& key,
                               const std::string& fallback, const std::string& file);

// The value read as a leading decimal integer (like atoi, clamped to the int range; text
// that is no number gives 0), or fallback when missing or empty.
int profile_get_int(const std::string& section, const std::string& key, int fallback,
                    const std::string& file);

// Sets [section] key = value in file. Returns true when the file was written; false when
// it could not be read or written, or when a name or the value would break the file's
// lines (a line break anywhere, "]" in the section, "=" in the key, blanks around a name).
bool profile_write_string(const std::string& section, const std::string& key,
                          const std::string& value, const std::string& file);

}  // namespace platform
