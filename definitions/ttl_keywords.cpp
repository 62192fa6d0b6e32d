// The scan loop of a tool file slot line and its keywords other than the shapes: the
// length records, holders, arbor files, shift, pen, load limits, feed tables and NAME=.
// After each keyword (or one skipped character) the scan moves to the next letter, "("
// or newline; the line is done there when none is left or the last character is reached.
#include "definitions/ttl_keywords.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "definitions/atl_reader.h"
#include "definitions/tool_shape_math.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_line_scan.h"

namespace {

constexpr int MAX_PEN = 7;
constexpr std::size_t ATL_NAME_MAX_CHARS = 255;

// KEYWORD_GO_ON lets scan_tool_line continue from s.pos; KEYWORD_LINE_DONE makes it return at
// once, ignoring the rest of the line.
enum KeywordResult { KEYWORD_GO_ON, KEYWORD_LINE_DONE };

int slot_type(const LineScan& s) { return tool_table.tool_shapes[s.slot].type; }
ToolLength& length_of(const LineScan& s) { return tool_table.tool_lengths[s.slot]; }

// Sets the length kind, unless the slot is a scriber; vertical and radius-form tools take
// the plain kind in place of the A kind.
void set_length_kind(const LineScan& s, int kind, int plain_kind) {
    // The type is the one the slot holds when the keyword is met; a type set afterwards does not
    // change a kind already chosen. For a scriber the kind is left alone, though the callers still
    // read and store the values.
    const int type = slot_type(s);
    if (type == TOOL_TYPE_SCRIBER) return;
    length_of(s).kind = (type == TOOL_TYPE_VERTICAL || type == TOOL_TYPE_RADIUS) ? plain_kind : kind;
}

// The fourth value of the short form goes to index 5, not 3, so the last value has the same place
// in both forms. Indices 3 and 4 then keep whatever they held before.
void read_length_values(LineScan& s, bool all_six) {
    float* values = length_of(s).values;
    ValueList v{s};
    values[0] = v.next();
    values[1] = v.next();
    values[2] = v.next();
    if (all_six) {
        values[3] = v.next();
        values[4] = v.next();
    }
    values[5] = v.next();
}

int kw_length2a(LineScan& s) {
    set_length_kind(s, LENGTH_KIND_LENGTH2A, LENGTH_KIND_LENGTH2);
    read_length_values(s, false);
    return KEYWORD_GO_ON;
}
int kw_length2(LineScan& s) {
    set_length_kind(s, LENGTH_KIND_LENGTH2, LENGTH_KIND_LENGTH2);
    read_length_values(s, false);
    return KEYWORD_GO_ON;
}
int kw_length3a(LineScan& s) {
    set_length_kind(s, LENGTH_KIND_LENGTH3A, LENGTH_KIND_LENGTH3);
    read_length_values(s, true);
    return KEYWORD_GO_ON;
}
int kw_length3(LineScan& s) {
    set_length_kind(s, LENGTH_KIND_LENGTH3, LENGTH_KIND_LENGTH3);
    read_length_values(s, true);
    return KEYWORD_GO_ON;
}
int kw_length(LineScan& s) {
    set_length_kind(s, LENGTH_KIND_LENGTH, LENGTH_KIND_LENGTH);
    read_float_at(s.pos, s.line, length_of(s).values[0]);
    return KEYWORD_GO_ON;
}

void read_slot_arbor(LineScan& s, int kind) {
    ArborProfile& arbor = tool_table.tool_arbors[s.slot];
    read_arbor_values(kind, s.pos, s.line, arbor);
    // A scriber's holder values are read like any other, but the holder is not marked as defined.
    if (slot_type(s) != TOOL_TYPE_SCRIBER) arbor.defined = 1;
}
int kw_arbor3(LineScan& s) {
    read_slot_arbor(s, ARBOR_KIND_ARBOR3);
    return KEYWORD_GO_ON;
}
int kw_arbor2(LineScan& s) {
    read_slot_arbor(s, ARBOR_KIND_ARBOR2);
    return KEYWORD_GO_ON;
}
int kw_arbor(LineScan& s) {
    read_slot_arbor(s, ARBOR_KIND_ARBOR);
    return KEYWORD_GO_ON;
}

int kw_atl(LineScan& s) {
    std::optional<std::string> name = arbor_file_name_at(s.pos, s.line);
    ArborProfile& arbor = tool_table.tool_arbors[s.slot];
    if (name) {
        // The name runs to the end of the line, so no keyword can follow it. A name that is too
        // long drops the slot's holder instead, including one read earlier on the same line.
        read_atl_file(*name, arbor);
    } else {
        arbor.defined = 0;
        arbor.count = 0;
    }
    return KEYWORD_LINE_DONE;
}

int kw_shift(LineScan& s) {
    read_float_at(s.pos, s.line, tool_table.tool_shifts[s.slot]);
    return KEYWORD_GO_ON;
}

int kw_pen(LineScan& s) {
    float pen = 0.0f;
    read_float_at(s.pos, s.line, pen);
    // Out-of-range pens are moved to the nearest end: 9 is stored as 7 and -2 as 0.
    tool_table.tool_pens[s.slot] = std::clamp(truncate_to_int(pen), 0, MAX_PEN);
    return KEYWORD_GO_ON;
}

// A percentage is turned into a load with the diameter the slot holds at this moment, so the
// diameter has to be set before the limit is read; with diameter 0 the load becomes 0. The
// caller's value is not changed, since this works on a copy.
float as_load(float value, bool percent, int slot) {
    if (percent) percent_of_tool_area(value, tool_table.tool_shapes[slot].diameter);
    return value;
}

void read_limit(LineScan& s, int kind, int p_kind) {
    ToolLoadLimit& limit = tool_table.tool_limits[s.slot];
    // A P directly after the keyword, in either case, selects the second kind. It is stepped over
    // before the number is read.
    const bool p = s.pos < s.len && std::toupper(static_cast<unsigned char>(s.line[s.pos])) == 'P';
    limit.kind = p ? p_kind : kind;
    if (p) ++s.pos;
    float value = 0.0f;
    read_float_at(s.pos, s.line, value);
    // Without a comma after the first number, that one load fills all four values.
    if (std::strchr(s.line + s.pos, ',') == nullptr) {
        const float v = as_load(value, std::strchr(s.line + s.pos, '%') != nullptr, s.slot);
        std::fill(std::begin(limit.values), std::end(limit.values), v);
        return;
    }
    for (int k = 0; k < 4; ++k) {
        if (k > 0) read_next_float(s.pos, s.line, value);
        const char* text = s.line + s.pos;
        // For the first three fields the "%" must come before the next comma, otherwise it belongs
        // to a later field. No comma is expected after the fourth, so there a "%" alone decides.
        // In "10%,20,30%,40" the first and third are percentages.
        const bool percent = k < 3 ? has_percent_before_comma(text) != 0
                                   : std::strchr(text, '%') != nullptr;
        limit.values[k] = as_load(value, percent, s.slot);
    }
}
int kw_limits(LineScan& s) {
    read_limit(s, LIMIT_KIND_LIMITS, LIMIT_KIND_LIMITSP);
    return KEYWORD_GO_ON;
}
int kw_limit(LineScan& s) {
    read_limit(s, LIMIT_KIND_LIMIT, LIMIT_KIND_LIMITP);
    return KEYWORD_GO_ON;
}

int feed_table_index(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'D': return FEED_TABLE_DOWN_CUT;
        case 'U': return FEED_TABLE_UP_CUT;
        case 'V': return FEED_TABLE_VERTICAL;
        default: return FEED_TABLE_GENERAL;
    }
}

int kw_opt_f(LineScan& s) {
    // s.pos stands just behind OPT-F, so this skips one character. The bound keeps it on the
    // terminating zero at the end of the line, which selects the general table.
    s.pos = std::min(s.pos + 1, s.len);  // the second character after OPT-F selects
    FeedTable& table = tool_table.tool_feeds[s.slot].tables[feed_table_index(s.line[s.pos])];
    table.enabled = 1;
    read_float_at(s.pos, s.line, table.feeds[0]);
    int count = 0;
    // Loads and feeds alternate after the base feed, and the feed for loads[k] is stored in
    // feeds[k + 1]. Values 500, 10, 400, 20, 300 give feeds 500, 400, 300, loads 10, 20 and count
    // 2. A zero load or feed ends the list, and a load without its feed is not counted.
    for (int k = 0; k < FEED_TABLE_MAX_LOADS; ++k) {
        float load = 0.0f, feed = 0.0f;
        read_next_float(s.pos, s.line, load);
        if (load == 0.0f) break;
        table.loads[k] = load;
        read_next_float(s.pos, s.line, feed);
        if (feed == 0.0f) break;
        table.feeds[k + 1] = feed;
        count = k + 1;
    }
    table.count = count;
    return KEYWORD_GO_ON;
}

// Ending the line here keeps the letters of the name from being taken as keywords. The name itself
// is not stored by this handler.
int kw_name(LineScan&) { return KEYWORD_LINE_DONE; }

struct OtherRow {
    const char* keyword;
    int (*handle)(LineScan&);
};

// Longer keywords before their prefixes: LENGTH2A before LENGTH2 before LENGTH.
const OtherRow OTHER_KEYWORDS[] = {
    {"LENGTH2A", kw_length2a}, {"LENGTH2", kw_length2}, {"LENGTH3A", kw_length3a},
    {"LENGTH3", kw_length3},   {"LENGTH", kw_length},   {"ARBOR3", kw_arbor3},
    {"ARBOR2", kw_arbor2},     {"ARBOR", kw_arbor},     {"ATL", kw_atl},
    {"SHIFT", kw_shift},       {"PEN", kw_pen},         {"LIMITS", kw_limits},
    {"LIMIT", kw_limit},       {"OPT-F", kw_opt_f},     {"NAME=", kw_name},
};

// Digits, signs and separators are not stops, so what a handler leaves of its numbers is passed
// over.
bool is_scan_stop(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '(' || c == '\n';
}

}  // namespace

// An empty name is returned as an empty string; only one longer than ATL_NAME_MAX_CHARS after
// trimming gives no value.
std::optional<std::string> arbor_file_name_at(int& pos, const char* line) {
    skip_separators(pos, line);
    std::string name(line + pos);
    const std::size_t end = name.find('\n');
    if (end != std::string::npos) name.erase(end);
    // Trailing blanks are not part of a file name.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r')) {
        name.pop_back();
    }
    if (name.size() > ATL_NAME_MAX_CHARS) return std::nullopt;
    return name;
}

void scan_tool_line(int slot, const char* line, int start) {
    LineScan s;
    s.slot = slot;
    s.line = line;
    s.len = static_cast<int>(std::strlen(line));
    s.pos = std::clamp(start, 0, s.len);
    skip_blanks_equals(s.pos, line);
    while (s.pos < s.len) {
        // Shape keywords are tried first, but no longer once drill_seen is set; from then on only
        // the table below is searched.
        bool matched = !s.drill_seen && try_shape_keyword(s);
        if (!matched) {
            const int row = match_keyword(line, s.pos, OTHER_KEYWORDS);
            if (row >= 0) {
                // Handlers rely on s.pos being at the first character after their keyword.
                s.pos += static_cast<int>(std::strlen(OTHER_KEYWORDS[row].keyword));
                if (OTHER_KEYWORDS[row].handle(s) == KEYWORD_LINE_DONE) return;
                matched = true;
            }
        }
        // Stepping over one character guarantees progress, and the next letter is tried in turn,
        // so an unknown letter in front of PEN does not hide it. After a match nothing is skipped
        // here, because the handler may have stopped right at the next keyword.
        if (!matched) ++s.pos;
        while (s.pos < s.len && !is_scan_stop(line[s.pos])) ++s.pos;
        // One remaining character, usually the newline, is too short for any keyword in
        // OTHER_KEYWORDS.
        if (s.pos >= s.len - 1) return;
    }
}
