// Reading single values of the settings file. Every read goes to the file in
// settings.location.settings_path through the profile service, so a missing file or key
// gives the default text. Value words are recognised by the prefix rule: the value begins
// with the word, compared without case over the word's length, words tried in table order
// (so a longer word that begins with a shorter one is listed first).
#pragma once

#include <cstddef>
#include <string>

#include "definitions/text_syntax.h"

struct ValueWord {
    const char* word;
    int value;
};

// The value of the first row whose word begins `value`, or `otherwise`.
template <std::size_t N>
int match_value_word(const std::string& value, const ValueWord (&rows)[N], int otherwise) {
    for (std::size_t i = 0; i < N; ++i)
        if (matches_word(value.c_str(), rows[i].word)) return rows[i].value;
    return otherwise;
}

// [section] key of the settings file, or fallback.
std::string settings_text(const char* section, const char* key, const char* fallback);

// [section] key read as a profile integer, or fallback.
int settings_int(const char* section, const char* key, int fallback);

// The word value of [section] key (default text `fallback`) by `rows`, else `otherwise`.
template <std::size_t N>
int settings_word(const char* section, const char* key, const char* fallback,
                  const ValueWord (&rows)[N], int otherwise) {
    return match_value_word(settings_text(section, key, fallback), rows, otherwise);
}

// The decimal conversion of the whole value (0 when it holds no number).
double value_to_double(const std::string& value);

// The integer conversion of the whole value, clamped to the int range (0 for no number).
int value_to_int(const std::string& value);

// A folder or file name read from the settings: "\" taken as "/".
std::string settings_path_text(const char* section, const char* key, const char* fallback);

// [section] key as a text of at most max_chars characters. A longer value is refused with
// a message, and `current` is returned unchanged.
std::string settings_limited_text(const char* section, const char* key, const char* fallback,
                                  int max_chars, const std::string& current);

// Number of UTF-8 characters of text.
int utf8_char_count(const std::string& text);
