// Colour values and the colour file reader. Lines are read with a 256-byte buffer, so a
// longer line continues as the next one. Keys are tried in a fixed order in which the
// longer of two keys with a common beginning (WORK COLOR2, WORK COLOR) comes first.
#include "definitions/colour_file.h"

#include <strings.h>
#include <algorithm>

#include "definitions/definition_files.h"
#include "definitions/text_syntax.h"
#include "platform/text_file.h"

namespace {

constexpr std::size_t COLOUR_LINE_MAX_CHARS = 255;

struct ColourKeyRow {
    const char* keyword;
    int index;  // COLOR_* entry
};

constexpr ColourKeyRow COLOUR_FILE_KEYS[] = {
    {"WORK COLOR2", COLOR_DISCOLORATION},
    {"WORK COLOR", COLOR_WORK},
    {"UP-CUT COLOR", COLOR_UP_CUT},
    {"DOWN-CUT COLOR", COLOR_DOWN_CUT},
    {"VERTICAL-CUT COLOR", COLOR_VERTICAL_CUT},
    {"PENKI COLOR", COLOR_PAINT},
    {"TOOL-TOP COLOR", COLOR_TOOL_TOP},
    {"TOOL-SIDE COLOR", COLOR_TOOL_SIDE},
    {"ARBOR COLOR", COLOR_ARBOR},
    {"ATTACHMENT COLOR", COLOR_ATTACHMENT},
    {"TOP-PATH COLOR", COLOR_TOP_PATH},
    {"CUT-PATH COLOR", COLOR_CUT_PATH},
    {"CONTROL-PATH COLOR", COLOR_CONTROL_PATH},
    {"CONSTRUCTION COLOR", COLOR_CONSTRUCTION},
    {"PLUS COLOR", COLOR_PLUS},
    {"MINUS COLOR", COLOR_MINUS},
    {"BACKGROUND COLOR", COLOR_BACKGROUND},
    {"PEN7 COLOR", COLOR_PEN1 + 6},
    {"PEN6 COLOR", COLOR_PEN1 + 5},
    {"PEN5 COLOR", COLOR_PEN1 + 4},
    {"PEN4 COLOR", COLOR_PEN1 + 3},
    {"PEN3 COLOR", COLOR_PEN1 + 2},
    {"PEN2 COLOR", COLOR_PEN1 + 1},
    {"PEN1 COLOR", COLOR_PEN1},
};

int channel_of(double value) {
    return std::clamp(truncate_to_int(value), 0, 255);
}

std::string without_line_end(const std::string& text) {
    std::string value = text;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

}  // namespace

void parse_colour(const std::string& text, Colour& colour) {
    const std::string value = without_line_end(text);
    if (strcasecmp(value.c_str(), "BLACK") == 0) {
        colour = COLOUR_BLACK;
        return;
    }
    if (strcasecmp(value.c_str(), "WHITE") == 0) {
        colour = COLOUR_WHITE;
        return;
    }
    int pos = 0;
    double red = 0.0, green = 0.0, blue = 0.0;
    read_double_at(pos, value.c_str(), red);
    read_next_double(pos, value.c_str(), green);
    read_next_double(pos, value.c_str(), blue);
    colour = make_colour(channel_of(red), channel_of(green), channel_of(blue));
}

int read_colour_file(const std::string& name) {
    platform::TextReader reader;
    if (!open_definition_file(reader, name)) return 0;
    copy_colors_to_pending();
    std::string line;
    while (platform::text_read_line(reader, line, COLOUR_LINE_MAX_CHARS)) {
        const int row = match_keyword(line.c_str(), 0, COLOUR_FILE_KEYS);
        if (row < 0) continue;
        // The value starts one character after the key: that character is the separator.
        const std::size_t start = std::string(COLOUR_FILE_KEYS[row].keyword).size() + 1;
        const std::string value = start < line.size() ? line.substr(start) : std::string();
        parse_colour(value, color_table.pending[COLOUR_FILE_KEYS[row].index]);
    }
    platform::text_close(reader);
    return 1;
}
