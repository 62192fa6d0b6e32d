// File and path helpers. Nothing here keeps state; every function works on its arguments.
// Both "/" and "\" split a path, because names in settings and definition files may come
// from Windows; what a caller gets back always uses "/". A name that is not valid UTF-8 is
// taken as CP932, as the text readers take such lines: there a lead byte and the byte
// after it are one character, so a 0x5C trail byte never splits the name.
#include "workpiece/file_utils.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/text_file.h"

namespace {

bool cp932_lead_byte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Index of the last byte of s[0, size) that is one of `wanted`, or std::string::npos;
// CP932 characters are stepped over whole unless s is valid UTF-8.
std::size_t last_byte_of(const char* s, std::size_t size, const char* wanted) {
    if (platform::is_valid_utf8(s, size)) {
        const std::string_view text(s, size);
        return text.find_last_of(wanted);
    }
    std::size_t found = std::string::npos;
    for (std::size_t k = 0; k < size; ++k) {
        if (cp932_lead_byte(static_cast<unsigned char>(s[k]))) {
            ++k;  // the trail byte is part of the character, never compared
        } else if (std::strchr(wanted, s[k]) != nullptr) {
            found = k;
        }
    }
    return found;
}

// Index of the last "/" or "\" in path, or std::string::npos.
std::size_t last_separator(const std::string& path) {
    return last_byte_of(path.data(), path.size(), "/\\");
}

}  // namespace

std::FILE* open_file(const std::string& name, const char* mode) {
    if (name.empty() || mode == nullptr) return nullptr;
    return std::fopen(name.c_str(), mode);
}

int format_double(char* buffer, std::size_t buffer_size, const char* format, double value) {
    if (buffer == nullptr || buffer_size == 0 || format == nullptr) return 0;
    const int wanted = std::snprintf(buffer, buffer_size, format, value);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t room = buffer_size - 1;
    return static_cast<std::size_t>(wanted) > room ? static_cast<int>(room) : wanted;
}

const char* strrchr_dbcs(const char* s, int c) {
    if (s == nullptr || c == 0) return nullptr;
    const char wanted[2] = {static_cast<char>(c), '\0'};
    const std::size_t at = last_byte_of(s, std::strlen(s), wanted);
    return at == std::string::npos ? nullptr : s + at;
}

int get_long_path(const std::string& path, std::string& result, std::size_t result_size) {
    if (path.empty() || path.size() >= result_size) return 0;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(path), error) || error) return 0;
    result = path;
    return 1;
}

std::string to_slash_path(const std::string& name) {
    std::string out = name;
    for (char& ch : out) {
        if (ch == '\\') ch = '/';
    }
    return out;
}

std::string file_name_of(const std::string& path, int with_extension) {
    const std::size_t sep = last_separator(path);
    std::string name = (sep == std::string::npos) ? path : path.substr(sep + 1);
    if (with_extension) return name;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::string directory_of(const std::string& path) {
    const std::size_t sep = last_separator(path);
    if (sep == std::string::npos) return std::string();
    return to_slash_path(path.substr(0, sep + 1));
}
