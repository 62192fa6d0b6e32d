// Single values of the settings file.
#include "definitions/settings_values.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "definitions/definition_messages.h"
#include "definitions/settings_records.h"
#include "platform/profile.h"

// Fetches single settings as text or integers from the file in settings.location.settings_path and
// converts them. The path is looked up at each call, so it must be set before the first read. The
// string converters take text that was already fetched, while settings_path_text and
// settings_limited_text fetch through settings_text and then adjust or refuse the result.
std::string settings_text(const char* section, const char* key, const char* fallback) {
    return platform::profile_get_string(section, key, fallback, settings.location.settings_path);
}

int settings_int(const char* section, const char* key, int fallback) {
    return platform::profile_get_int(section, key, fallback, settings.location.settings_path);
}

double value_to_double(const std::string& value) {
    return std::strtod(value.c_str(), nullptr);
}

int value_to_int(const std::string& value) {
    // strtoll stops at the first character that is no digit, so "12mm" gives 12, and it saturates
    // on huge input. Clamping before the cast turns "99999999999" into 2147483647 instead of a
    // wrapped number.
    const long long n = std::strtoll(value.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

std::string settings_path_text(const char* section, const char* key, const char* fallback) {
    std::string text = settings_text(section, key, fallback);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

int utf8_char_count(const std::string& text) {
    int count = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the six bytes of
    // "設定" count as 2. The unsigned type keeps the mask test free of sign extension.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string settings_limited_text(const char* section, const char* key, const char* fallback,
                                  int max_chars, const std::string& current) {
    std::string text = settings_text(section, key, fallback);
    // The limit is in characters, not bytes, and a text of exactly max_chars is accepted.
    if (utf8_char_count(text) <= max_chars) return text;
    const std::string n = std::to_string(max_chars);
    show_definition_message("Settings file: the value of [" + std::string(section) + "] " + key +
                                " is longer than " + n + " characters and is not used.",
                            "設定ファイル: [" + std::string(section) + "] " + key + " の値が" + n +
                                "文字を超えているため使用しません。");
    return current;
}
