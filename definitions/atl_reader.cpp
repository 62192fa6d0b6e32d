// Holder value lists and the arbor file reader.
#include "definitions/atl_reader.h"

#include <algorithm>

#include "definitions/definition_files.h"
#include "definitions/text_syntax.h"
#include "definitions/tool_table.h"
#include "platform/text_file.h"

namespace {

struct ArborKeyword {
    const char* keyword;
    int kind;
};

// Longer keywords first: ARBOR3 and ARBOR2 begin with ARBOR.
const ArborKeyword ARBOR_KEYWORDS[] = {
    {"ARBOR3", ARBOR_KIND_ARBOR3},
    {"ARBOR2", ARBOR_KIND_ARBOR2},
    {"ARBOR", ARBOR_KIND_ARBOR},
};

// Takes length and next diameter in turn until a diameter is 0; diameters[0] must already be set.
// After a first diameter of 50, the values 30,63,40,0 give lengths 30 and 40, diameters 50 and 63,
// and count 2. A first diameter of 0 gives no sections.
void read_stepped(int& pos, const char* line, ArborProfile& p) {
    for (int i = 0; p.diameters[i] != 0.0f; ++i) {
        read_next_float(pos, line, p.lengths[i]);
        p.count = i + 1;
        if (p.count == ARBOR_MAX_SECTIONS) return;
        read_next_float(pos, line, p.diameters[i + 1]);
    }
}

// Only a zero length together with a zero next diameter ends this list, so a zero length alone is
// kept as a section. After a first diameter of 40, the values 20,60,0,0 give one section of length
// 20 between diameters 40 and 60.
void read_conical(int& pos, const char* line, ArborProfile& p) {
    for (int i = 0;; ++i) {
        read_next_float(pos, line, p.lengths[i]);
        p.count = i + 1;
        if (p.count == ARBOR_MAX_SECTIONS) return;
        read_next_float(pos, line, p.diameters[i + 1]);
        if (p.lengths[i] == 0.0f && p.diameters[i + 1] == 0.0f) {
            // The closing pair was already counted as a section, so the count steps back.
            p.count = i;
            return;
        }
    }
}

// Values go into locals first, so a closing triple leaves the profile untouched. Each section also
// stores its end diameter: the tenth writes diameters[10], so that array needs one entry more than
// there are sections.
void read_flagged(int& pos, const char* line, ArborProfile& p) {
    for (int i = 0; i < ARBOR_MAX_SECTIONS; ++i) {
        float length = 0.0f, flag = 0.0f, next_diameter = 0.0f;
        read_next_float(pos, line, length);
        read_next_float(pos, line, flag);
        read_next_float(pos, line, next_diameter);
        if (length == 0.0f && next_diameter == 0.0f) return;
        p.lengths[i] = length;
        p.flags[i] = truncate_to_int(flag);
        p.diameters[i + 1] = next_diameter;
        p.count = i + 1;
    }
}

// Completes a name without a folder with the tool file's folder (up to its last "/").
void complete_with_tool_folder(std::string& name) {
    // The caller's string is changed here even when the name already has a folder and nothing is
    // added.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.find('/') != std::string::npos) return;
    std::string tool = definition_files.tool.name;
    std::replace(tool.begin(), tool.end(), '\\', '/');
    const std::size_t slash = tool.rfind('/');
    if (slash == std::string::npos) return;
    // With the tool file "C:\tools\mill.ttl", the name "a.atl" becomes "C:/tools/a.atl".
    name = tool.substr(0, slash + 1) + name;
}

}  // namespace

void read_arbor_values(int kind, int& pos, const char* line, ArborProfile& profile) {
    profile.kind = kind;
    profile.count = 0;
    // Cleared first so that no values of an earlier holder remain behind a shorter list.
    std::fill(std::begin(profile.diameters), std::end(profile.diameters), 0.0f);
    std::fill(std::begin(profile.lengths), std::end(profile.lengths), 0.0f);
    std::fill(std::begin(profile.flags), std::end(profile.flags), 0);
    // Read here for all three kinds, since each list reader starts at the first length.
    read_float_at(pos, line, profile.diameters[0]);
    if (kind == ARBOR_KIND_ARBOR3) {
        read_flagged(pos, line, profile);
    } else if (kind == ARBOR_KIND_ARBOR2) {
        read_conical(pos, line, profile);
    } else {
        read_stepped(pos, line, profile);
    }
}

void read_atl_file(std::string& name, ArborProfile& profile) {
    profile.defined = 0;
    profile.count = 0;
    std::fill(profile.diameters, profile.diameters + ARBOR_MAX_SECTIONS, 0.0f);
    std::fill(std::begin(profile.lengths), std::end(profile.lengths), 0.0f);
    complete_with_tool_folder(name);
    // Compared by address, so reading into a copy of the default holder leaves the watch entry
    // alone.
    const bool is_default = &profile == &tool_table.default_arbor;
    DefinitionFileEntry& entry = definition_files.arbor;
    if (is_default) read_file_write_time(name, entry.time);
    platform::TextReader reader;
    if (!open_definition_file(reader, name)) {
        if (is_default) entry.watch_state = WATCH_NOT_FOUND;
        return;
    }
    if (is_default) entry.watch_state = WATCH_READ;
    std::string line;
    while (platform::text_read_line(reader, line, 1023)) {
        if (line.empty() || line[0] == '#') continue;
        const int row = match_keyword(line.c_str(), 0, ARBOR_KEYWORDS);
        if (row < 0) continue;
        // Starting behind the keyword keeps the 3 of ARBOR3 from being read as the first diameter.
        int pos = static_cast<int>(std::char_traits<char>::length(ARBOR_KEYWORDS[row].keyword));
        read_arbor_values(ARBOR_KEYWORDS[row].kind, pos, line.c_str(), profile);
        profile.defined = 1;
        break;
    }
    platform::text_close(reader);
}
