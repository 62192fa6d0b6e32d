// Line dispatch of the tool file: the start-tool line "I<n>", comments, the default
// holder before the first MAGAZINE line, MAGAZINE lines that open a slot and the lines
// that continue it. A MAGAZINE number outside 1..MAX MAGAZINE ends the reading there.
#include "definitions/ttl_reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "definitions/atl_reader.h"
#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/text_syntax.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_keywords.h"
#include "platform/switches.h"
#include "platform/text_file.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/grid_config.h"

namespace {

constexpr int MAGAZINE_NUMBER_AT = 8;  // the number follows the eight letters
constexpr int MAGAZINE_SCAN_AT = 10;   // the keyword scan of a MAGAZINE line starts here

struct ArborKeyword {
    const char* keyword;
    int kind;  // ARBOR_KIND_*, or -1 for ATL
};

const ArborKeyword TOP_LEVEL_KEYWORDS[] = {
    {"ATL", -1},
    {"ARBOR3", ARBOR_KIND_ARBOR3},
    {"ARBOR2", ARBOR_KIND_ARBOR2},
    {"ARBOR", ARBOR_KIND_ARBOR},
};

bool is_magazine_number(int n) { return n >= 1 && n <= tool_table.max_magazine; }

// Start-tool line: "I" and a number; a number outside the magazine is ignored.
void read_start_tool_line(const char* line) {
    int pos = 1;
    float value = 0.0f;
    read_float_at(pos, line, value);
    const int n = truncate_to_int(value);
    if (!is_magazine_number(n)) return;
    tool_table.current_tool_number = n;
    tool_table.shown_tool_number = n;
}

// A top-level ATL or ARBOR line before the first MAGAZINE line. Returns false when the
// line is none of them.
bool read_default_arbor_line(const char* line) {
    const int row = match_keyword(line, 0, TOP_LEVEL_KEYWORDS);
    if (row < 0) return false;
    int pos = static_cast<int>(std::char_traits<char>::length(TOP_LEVEL_KEYWORDS[row].keyword));
    ArborProfile& arbor = tool_table.default_arbor;
    if (TOP_LEVEL_KEYWORDS[row].kind >= 0) {
        read_arbor_values(TOP_LEVEL_KEYWORDS[row].kind, pos, line, arbor);
        arbor.defined = 1;
        return true;
    }
    DefinitionFileEntry& entry = definition_files.arbor;
    std::optional<std::string> name = arbor_file_name_at(pos, line);
    if (!name) {  // an over-long name is refused like a file that does not open
        entry.name.clear();
        entry.watch_state = WATCH_NOT_FOUND;
        arbor.defined = 0;
        arbor.count = 0;
        return true;
    }
    entry.name = *name;
    read_atl_file(entry.name, arbor);
    return true;
}

// The slot number of a MAGAZINE line (integer conversion after the eight letters), or -1
// when it is not a number of the magazine.
int magazine_number(const char* line) {
    errno = 0;
    const long n = std::strtol(line + MAGAZINE_NUMBER_AT, nullptr, 10);
    if (errno == ERANGE || n < 1 || n > INT_MAX) return -1;
    return is_magazine_number(static_cast<int>(n)) ? static_cast<int>(n) : -1;
}

void open_slot(int n) {
    ToolTable& t = tool_table;
    t.highest_tool_number = std::max(t.highest_tool_number, n);
    t.tool_shapes[n].defined = 1;
    t.tool_lengths[n].kind = LENGTH_KIND_NONE;
    if (t.default_arbor.defined) {
        t.tool_arbors[n] = t.default_arbor;
    } else {
        t.tool_arbors[n].defined = 0;
    }
    t.tool_shifts[n] = 0.0f;
    t.tool_pens[n] = 0;
    for (FeedTable& table : t.tool_feeds[n].tables) table.enabled = 0;
}

void read_tool_lines(platform::TextReader& reader) {
    std::string line;
    int slot = -1;  // last opened slot; -1 before the first MAGAZINE line
    while (platform::text_read_line(reader, line, 1023)) {
        const char* text = line.c_str();
        if (text[0] == 'I') {
            read_start_tool_line(text);
        } else if (text[0] == '#') {
            continue;
        } else if (slot < 0 && read_default_arbor_line(text)) {
            continue;
        } else if (matches_word(text, "MAGAZINE")) {
            const int n = magazine_number(text);
            if (n < 0) return;  // the rest of the file is ignored
            open_slot(n);
            slot = n;
            scan_tool_line(slot, text, MAGAZINE_SCAN_AT);
        } else if (slot >= 0) {
            scan_tool_line(slot, text, 0);
        }
    }
}

void clear_all_slots() {
    for (int n = 0; n < tool_table.slot_count; ++n) clear_tool_slot(n);
}

// A scriber has no length record, and a slot without a length record has no holder.
void drop_holders_without_length() {
    ToolTable& t = tool_table;
    for (int n = 0; n < t.slot_count; ++n) {
        if (t.tool_shapes[n].type == TOOL_TYPE_SCRIBER) t.tool_lengths[n].kind = LENGTH_KIND_NONE;
        if (t.tool_lengths[n].kind == LENGTH_KIND_NONE) t.tool_arbors[n].defined = 0;
    }
}

// What TOOL BASE POINT adds to the shift of slot n.
float base_point_offset(int n, int mode) {
    const ToolShape& s = tool_table.tool_shapes[n];
    switch (mode) {
        case TOOL_BASE_BALL_CENTER:
            return (s.type == TOOL_TYPE_BALL || s.type == TOOL_TYPE_TAPER_BALL) ? s.corner_radius
                                                                                : 0.0f;
        case TOOL_BASE_F_CENTER:
            select_tool(n, 1, 0.0);
            return static_cast<float>(cutter_geometry.corner_centre_height);
        case TOOL_BASE_R_HEIGHT:
            return s.bottom_angle == 0.0f ? s.corner_radius : 0.0f;
        case TOOL_BASE_LENGTH_TOP:
            return tool_table.tool_lengths[n].values[0];
        case TOOL_BASE_ARBOR_TOP:
            select_tool(n, 1, 0.0);
            return static_cast<float>(cutter_geometry.holder_top);
        default:
            return 0.0f;
    }
}

void apply_tool_base_point() {
    const int mode = define_settings.tool_base_point;
    if (mode == TOOL_BASE_BOTTOM) return;
    for (int n = 0; n < tool_table.slot_count; ++n) {
        // Cleared slots add nothing; their derived geometry would be the previous tool's.
        if (!tool_table.tool_shapes[n].defined) continue;
        tool_table.tool_shifts[n] += base_point_offset(n, mode);
    }
}

void select_start_tool() {
    ToolTable& t = tool_table;
    const int start = batch_request.start_tool;  // 0 when the command line named none
    if (start > 0 && is_magazine_number(start)) {
        t.current_tool_number = start;
        t.shown_tool_number = start;
    }
    select_tool(t.current_tool_number, 1, 0.0);
    select_tool(t.current_tool_number, 0, grid_config.work_pitch);
    plugin_tool_state.file_tool_kept = 0;
    tool_display_requests.reset_tool_panel_picture = 1;
}

}  // namespace

void read_ttl_file() {
    ToolTable& t = tool_table;
    DefinitionFileEntry& entry = definition_files.tool;
    clear_all_slots();
    engagement_stats.tool_number = -1;
    definition_files.arbor.watch_state = WATCH_NOT_WATCHED;
    t.current_tool_number = t.shown_tool_number = 1;
    t.highest_tool_number = lowest_highest_tool_number();
    read_file_write_time(entry.name, entry.time);
    platform::TextReader reader;
    if (!open_definition_file(reader, entry.name)) {
        entry.watch_state = WATCH_NOT_FOUND;
        return;
    }
    entry.watch_state = WATCH_READ;
    t.default_arbor.defined = 0;
    read_tool_lines(reader);
    drop_holders_without_length();
    platform::text_close(reader);
    if (!batch_mode) tool_display_requests.alloc_tool_mesh = 1;
    apply_tool_base_point();
    select_start_tool();
}
